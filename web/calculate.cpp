/*
 * Carries a press of "Calculate!" from the page's fields to a finished report. CalculateClick
 * first has both persons' fields checked, then reads them into two charts and hands the page to a
 * report builder, which answers through the page's link or memo. The readings here are lenient and
 * put defaults in place of text they cannot parse, so the checks must come before them. The chosen
 * town is kept apart from the fields, and its name goes into a chart while the coordinates still
 * agree with it.
 */
#include "web/calculate.h"

#include "base/numbers.h"
#include "base/text.h"
#include "web/birth_fields.h"
#include "web/toolkit/form.h"
#include "web/toolkit/session.h"
#include "web/toolkit/visitor_error.h"

std::int32_t ReadWholeNumber(std::string_view text, std::int32_t def) {
  std::int32_t value = 0;
  return ParseInt(text, value) ? value : def;
}

// "9:30" becomes the packed number 9.30, hours and minutes rather than a decimal fraction. A list
// index other than 1, also that of no choice, counts as the first half of the day.
double ReadClockTime(std::string_view text, int pm) {
  double hour12 = DefaultClockTime;
  ParseRealDef(RemoveChar(ReplaceFirst(":", ".", text), ' '), hour12, DefaultClockTime);
  return HourFrom12(pm == 1 ? 1 : 0, hour12);
}

// Side 1 is the second entry of the list, south or west, and makes the value negative: "51:30"
// with side 1 gives -51.30, still in packed form. The time zone is read the same way.
double ReadCoordinate(std::string_view text, int side) {
  double value = 0;
  ParseRealDef(ReplaceFirst(":", ".", RemoveChar(text, ' ')), value, 0.0);
  return side == 1 ? -value : value;
}

double ReadCoordinate(const TIWEdit& edit, const TIWComboBox& side) {
  return ReadCoordinate(edit.Text, side.ItemIndex);
}

bool TownStillChosen(const TPersonFields& p) {
  // The test for a negative index matters: without it, a choice of no town would equal a town list
  // with nothing selected.
  return p.Choice != nullptr && p.Choice->Index >= 0 && p.Town->ItemIndex == p.Choice->Index;
}

// Compares the numbers as read, so "51:30" and "51.30" agree. The comparison is exact: any edit
// that changes the value makes the place the visitor's own.
bool FieldsHoldTownPlace(const TPersonFields& p) {
  return TownStillChosen(p) && ReadCoordinate(*p.Latitude, *p.LatSide) == p.Choice->Latitude &&
         ReadCoordinate(*p.Longitude, *p.LonSide) == p.Choice->Longitude;
}

// Unlike the place, the zone is compared as text: "1" typed over "1.0000" no longer counts as the
// town's. An empty ZoneText marks a town that gives no zone.
bool FieldsHoldTownZone(const TPersonFields& p) {
  return TownStillChosen(p) && !p.Choice->ZoneText.empty() && p.Zone->Text == p.Choice->ZoneText &&
         p.ZoneSide->ItemIndex == p.Choice->ZoneSide;
}

std::string PersonFieldsProblem(const TPersonFields& p) {
  // All six checks run before the loop starts; their order in this list decides which problem the
  // visitor is told first.
  for (std::string problem :
       {NameProblem(p.Name->Text), DateProblem(p.Year->Text, p.Month->ItemIndex, p.Day->Text),
        ClockTimeProblem(p.Time->Text), PackedFieldProblem(TPackedField::Latitude, p.Latitude->Text),
        PackedFieldProblem(TPackedField::Longitude, p.Longitude->Text),
        PackedFieldProblem(TPackedField::Zone, p.Zone->Text)})
    if (!problem.empty()) return problem;
  return {};
}

std::string CalculateRefusal(const TPersonFields& person1, const TPersonFields& person2) {
  if (std::string problem = PersonFieldsProblem(person1); !problem.empty()) return "First person: " + problem;
  if (std::string problem = PersonFieldsProblem(person2); !problem.empty()) return "Second person: " + problem;
  return {};
}

void ReadPersonFields(const TPersonFields& p, TChartRec& chart) {
  TBirthData& b = chart.Birth;
  b.Year = ReadWholeNumber(p.Year->Text, DefaultYear);
  // The list counts from 0 and the chart from 1. With no month chosen this would give 0, which
  // DateProblem refuses beforehand.
  b.Month = p.Month->ItemIndex + 1;
  b.Day = ReadWholeNumber(p.Day->Text, DefaultDay);
  b.Time = ReadClockTime(p.Time->Text, p.AmPm->ItemIndex);
  b.Latitude = ReadCoordinate(*p.Latitude, *p.LatSide);
  b.Longitude = ReadCoordinate(*p.Longitude, *p.LonSide);
  b.Zone = ReadCoordinate(*p.Zone, *p.ZoneSide);
  // Once the coordinates are edited the town's name is dropped, so the chart does not name a place
  // it isn't computed for.
  b.TownName = FieldsHoldTownPlace(p) ? p.Choice->Name : std::string();
  chart.PersonName = PersonNameOf(p.Name->Text);
}

void SetCalculateObjectFlags(TChartRec& chart) {
  // Clears the whole selection first, so that flags left by an earlier press don't remain.
  chart.ObjectFlags.fill(FlagNotSelected);
  for (int obj = ocSun; obj <= ocPluto; ++obj) chart.ObjectFlags[obj] = FlagAllAspects;
  for (int house = 1; house <= 12; ++house) chart.ObjectFlags[CuspObject(house)] = FlagAllAspects;
  chart.ObjectFlags[ocNorthNode] = FlagAllAspects;
}

TCalculatePage::TCalculatePage(bool& busy, std::array<TChartRec, 2>& charts, std::array<std::uint8_t, 2>& sexes,
                               const TPersonFields& person1, const TPersonFields& person2, TIWURL& link,
                               TIWMemo& memo)
    : Busy(busy), Charts(charts), Sexes(sexes), Person1(person1), Person2(person2), Link(link), Memo(memo) {}

// Any number other than 2 means the first person, which keeps the index within the array.
TChartRec& TCalculatePage::ReportChart(int n) { return Charts[n == 2 ? 1 : 0]; }
std::uint8_t& TCalculatePage::ReportPersonSex(int n) { return Sexes[n == 2 ? 1 : 0]; }

void TCalculatePage::ShowReportLink(const std::string& address) {
  Link.URL = address;
  Link.Visible = true;
}

void TCalculatePage::ShowReportMessage(const std::vector<std::string>& lines) {
  Memo.Lines = lines;
  Memo.Visible = true;
}

void TCalculatePage::Alert(const std::string& text) { Link.Owner().Session().ShowMessage(text); }

std::string ReportReachableAt(const std::string& reportBaseUrl, const std::string& serviceAddress) {
  // A full address stays as it is. Otherwise the service address goes in front, with a slash added
  // if the base lacks one: "exe/" and "/exe/" give the same result. The service address should not
  // end in a slash itself.
  if (reportBaseUrl.find("://") != std::string::npos || serviceAddress.empty()) return reportBaseUrl;
  return serviceAddress + (reportBaseUrl.starts_with("/") ? "" : "/") + reportBaseUrl;
}

TReportBuilder ServiceReportBuilder(const TServiceConfig& config) {
  return [config](TCalculatePage& page) {
    // The service address belongs to the session of the page, so each build works on its own copy
    // and leaves the captured settings unchanged.
    TServiceConfig reached = config;
    reached.ReportBaseUrl = ReportReachableAt(config.ReportBaseUrl, page.Link.Owner().Session().ServiceAddress);
    BuildReport(page, ReportAllSections, reached, EngineChartComputer());
  };
}

void CalculateClick(TCalculatePage& page, const TReportBuilder& build) {
  // Returns before the guard below exists, so an ignored press cannot clear the flag of the one
  // still running.
  if (page.Busy) return;
  page.Busy = true;
  // Clears the flag on each way out from here, a refusal or an exception included; otherwise one
  // failed report would block the button from then on.
  struct TClearBusy {
    bool& Busy;
    ~TClearBusy() { Busy = false; }
  } clear{page.Busy};

  // A refused field changes nothing on the page: the visitor mends it and presses again.
  if (const std::string refusal = CalculateRefusal(page.Person1, page.Person2); !refusal.empty()) {
    page.Alert(refusal);
    return;
  }
  WithVisitorText(ReportFailedText, [&] {
    // Must come before the fields are read, so that the charts get the zones as this call leaves
    // them.
    if (page.TakeTownZones) page.TakeTownZones();
    TChartRec& chart1 = page.Charts[0];
    TChartRec& chart2 = page.Charts[1];
    SetCalculateObjectFlags(chart1);
    ReadPersonFields(page.Person1, chart1);
    page.Sexes[0] = static_cast<std::uint8_t>(page.Person1.Sex->ItemIndex == 1 ? 1 : 0);
    // Hands the object selection on to the second chart. The first person's birth data and name
    // come along too and are overwritten by the next reading.
    chart2 = chart1;
    ReadPersonFields(page.Person2, chart2);
    page.Sexes[1] = static_cast<std::uint8_t>(page.Person2.Sex->ItemIndex == 1 ? 1 : 0);
    build(page);
  });
}
