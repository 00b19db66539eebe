// "Calculate!": checks both persons' typed fields, reads them into the page's two chart records and
// their sexes, and hands over to the report, which computes the charts, writes the report file and
// shows its link and message lines on the page. A field that the readings would take for another
// value than the visitor meant is refused with one alert naming the person and the field; then
// nothing is computed or written and the page stays as it was. While a calculation of the page
// runs, a further click does nothing.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/chart_record.h"
#include "report/report.h"
#include "web/toolkit/controls.h"

inline constexpr std::int32_t DefaultYear = 2006;
inline constexpr std::int32_t DefaultDay = 1;
inline constexpr double DefaultClockTime = 12.0;

// A whole decimal number, or the default.
std::int32_t ReadWholeNumber(std::string_view text, std::int32_t def);
// Clock time typed as H:MM (or H.MM) on the 12-hour clock; pm is the AM/PM list's index (1 PM).
// Packed hours H.MM on the 24-hour clock: "9:30" with PM gives 21.30.
double ReadClockTime(std::string_view text, int pm);
// A coordinate or zone typed as D.MM or D:MM; side is the hemisphere list's index, 1 ("S" or "W")
// negates. Unreadable text gives 0.
double ReadCoordinate(std::string_view text, int side);
double ReadCoordinate(const TIWEdit& edit, const TIWComboBox& side);

// A town a person chose from the atlas lists, and what choosing it wrote into the fields.
struct TTownChoice {
  int Index = -1;                      // its entry in the person's Town list; -1: none chosen
  std::string Name;                    // the atlas entry's name
  double Latitude = 0, Longitude = 0;  // the coordinates as the fields read them after the choice
  std::string ZoneText;                // what it wrote into the zone field; empty: nothing
  int ZoneSide = -1;
};

// One person's fields on the page; person 2's controls bear person 1's names with the suffix "A".
struct TPersonFields {
  const TIWEdit* Name;                  // IWEdit5
  const TIWComboBox* Sex;               // IWComboBox5: "Female", "Male"
  const TIWEdit* Year;                  // IWEdit4
  const TIWComboBox* Month;             // IWComboBox1: "Jan" .. "Dec"
  const TIWEdit* Day;                   // IWEdit2
  const TIWEdit* Time;                  // IWEdit3
  const TIWComboBox* AmPm;              // IWComboBox8
  const TIWComboBox* Town;              // IWComboBox4
  const TIWEdit* Latitude;              // IWEdit1
  const TIWComboBox* LatSide;           // IWComboBox12: "N", "S"
  const TIWEdit* Longitude;             // IWEdit6
  const TIWComboBox* LonSide;           // IWComboBox13: "E", "W"
  const TIWEdit* Zone;                  // IWEdit7
  const TIWComboBox* ZoneSide;          // IWComboBox14: "E", "W"
  const TTownChoice* Choice = nullptr;  // the town chosen in the person's lists, if any
};

// The town of the person's Town list is still the one chosen.
bool TownStillChosen(const TPersonFields& person);
// ... and the fields still hold its coordinates, or its zone as choosing it wrote it.
bool FieldsHoldTownPlace(const TPersonFields& person);
bool FieldsHoldTownZone(const TPersonFields& person);

// The first field of the person that is refused, in plain words ("there is no 31 February."); empty
// when every field passes.
std::string PersonFieldsProblem(const TPersonFields& person);
// The alert for a refused calculation ("First person: ..."), or empty when both persons pass.
std::string CalculateRefusal(const TPersonFields& person1, const TPersonFields& person2);
// What a visitor is told when the report fails for a reason of the server's.
inline constexpr const char* ReportFailedText = "The report could not be written; please try again.";

// The person's birth data and name into the chart; the rest of the record is left as it is. The
// town's name goes with the place only while the fields hold the chosen town's coordinates.
void ReadPersonFields(const TPersonFields& person, TChartRec& chart);
// Sun to Pluto, the twelve cusps and the first lunar node selected, nothing else.
void SetCalculateObjectFlags(TChartRec& chart);

// What "Calculate!" works on: the page's state and controls. As the report's page it hands out the
// two charts and sexes and shows the link and the message lines.
class TCalculatePage : public TReportPage {
 public:
  TCalculatePage(bool& busy, std::array<TChartRec, 2>& charts, std::array<std::uint8_t, 2>& sexes,
                 const TPersonFields& person1, const TPersonFields& person2, TIWURL& link, TIWMemo& memo);

  TChartRec& ReportChart(int n) override;
  std::uint8_t& ReportPersonSex(int n) override;
  void ShowReportLink(const std::string& address) override;
  void ShowReportMessage(const std::vector<std::string>& lines) override;
  // Shows the text as an alert with the page.
  void Alert(const std::string& text);

  // Runs once the fields passed their checks, before they are read: the page writes into the
  // zone fields what the towns still chosen give for the dates now typed.
  std::function<void()> TakeTownZones;
  bool& Busy;
  std::array<TChartRec, 2>& Charts;
  std::array<std::uint8_t, 2>& Sexes;
  TPersonFields Person1, Person2;
  TIWURL& Link;
  TIWMemo& Memo;
};

// Runs the report over the page; the service's runs BuildReport on the service's configuration with
// all three sections, its link a whole address (ReportReachableAt).
using TReportBuilder = std::function<void(TCalculatePage&)>;
TReportBuilder ServiceReportBuilder(const TServiceConfig& config);

// The report folder's address as a visitor can keep it: a whole address ("https://host/...") is
// used as it stands; a path is put after the address the visitor reached the service at, when that
// is known.
std::string ReportReachableAt(const std::string& reportBaseUrl, const std::string& serviceAddress);

// The click: nothing while busy; else the checks (a refusal is an alert and the end), the towns'
// zones, the fields into the charts (chart 2 a copy of chart 1 before person 2's fields), then the
// report. Busy is cleared on every way out; an error passes on as a TIWVisitorError with
// ReportFailedText unless it is one already.
void CalculateClick(TCalculatePage& page, const TReportBuilder& build);
