// The main page: the title, both persons' birth-data fields with their atlas pickers (Region,
// Country, Town), "Buy service", "Calculate!", and the report link and message lines. One page per
// session. The pickers share one atlas, but each person's lists keep the selection made in them:
// the atlas is brought to a person's region and country again whenever that person's lists need
// it, so that one person's choice never moves the other's.
#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <string>

#include "engine/chart_record.h"
#include "engine/idle_holders.h"
#include "report/service_config.h"
#include "web/calculate.h"
#include "web/toolkit/form.h"

class T_Towns;
class TCreditCardPayment;
class TReportQuota;

// The page's title, also that of the toolkit's own pages.
inline constexpr const char* MainPageTitle = "Hallard Synastry Report";
// What a visitor is told when the atlas cannot be read.
inline constexpr const char* AtlasFailedText = "The atlas could not be read; please try again.";

// What the page takes from its surroundings.
struct TMainPageOptions {
  TServiceConfig Config;             // the atlas, the report and its address
  std::function<std::time_t()> Now;  // empty: the system clock
  std::string PaymentsFolder;        // where "Payments.htm" goes; empty: the data folder
  // The service's bounds on report writing; null: none.
  std::shared_ptr<TReportQuota> Reports = nullptr;
};

class TformMain : public TIWAppForm {
 public:
  TformMain(TIWSession& session, TMainPageOptions options);
  ~TformMain() override;

  // One person's controls; person 2's bear person 1's names with the suffix "A".
  struct TPerson {
    TIWLabel* Heading;
    TIWEdit* Name;          // IWEdit5
    TIWComboBox* Sex;       // IWComboBox5
    TIWEdit* Year;          // IWEdit4
    TIWComboBox* Month;     // IWComboBox1
    TIWEdit* Day;           // IWEdit2
    TIWEdit* Time;          // IWEdit3
    TIWComboBox* AmPm;      // IWComboBox8
    TIWComboBox* Region;    // IWComboBox2
    TIWComboBox* Country;   // IWComboBox3
    TIWComboBox* Town;      // IWComboBox4
    TIWEdit* Latitude;      // IWEdit1
    TIWComboBox* LatSide;   // IWComboBox12: "N", "S"
    TIWEdit* Longitude;     // IWEdit6
    TIWComboBox* LonSide;   // IWComboBox13: "E", "W"
    TIWEdit* Zone;          // IWEdit7
    TIWComboBox* ZoneSide;  // IWComboBox14: "E", "W"
  };

  void IWAppFormCreate(TIWControl* Sender);
  void IWAppFormDestroy(TIWControl* Sender);
  void SetupPage();
  void IWComboBox2Change(TIWControl& Sender);
  void IWComboBox3Change(TIWControl& Sender);
  void IWComboBox4Change(TIWControl& Sender);
  void IWComboBox2AChange(TIWControl& Sender);
  void IWComboBox3AChange(TIWControl& Sender);
  void IWComboBox4AChange(TIWControl& Sender);
  void IWButton7Click(TIWControl& Sender);  // "Buy service"
  void IWButton1Click(TIWControl& Sender);  // "Calculate!"
  // Person n's fields as "Calculate!" reads them.
  TPersonFields Fields(int n);
  // How the report is made; empty: the service's report. Tests replace it.
  TReportBuilder MakeReport;
  const TServiceConfig& Config() const { return FOptions.Config; }
  // Writes |x| as D.MMSS text into the edit and the side into the list (index 0 when x > 0).
  static void ShowCoordinate(TIWEdit& edit, TIWComboBox& list, double x);

  TPerson& Person(int n) { return n == 1 ? FPerson1 : FPerson2; }
  // What person n chose in their own atlas lists.
  struct TAtlasPick {
    int Region = -1;       // the region whose countries the Country list shows
    int Country = -1;      // the country whose towns the Town list shows
    std::string TownLine;  // the atlas line of the town chosen
    TTownChoice Town;
  };
  const TAtlasPick& Pick(int n) const { return FPicks[static_cast<std::size_t>(n == 1 ? 0 : 1)]; }
  // Writes into each person's zone field the zone in force at noon of the date now typed, where a
  // town is still chosen and the field still holds what choosing it wrote.
  void TakeTownZones();
  TChartRec& Chart(int n) { return Charts[static_cast<std::size_t>(n == 1 ? 0 : 1)]; }

  TIWRectangle* IWRectangle1;
  TIWButton* IWButton7;  // "Buy service"
  TIWButton* IWButton1;  // "Calculate!"
  TIWURL* IWURL2;
  TIWMemo* IWMemo1;

  bool CalculateBusy = false;
  int ReportsWritten = 0;  // by this page's "Calculate!", for the session's bound
  std::array<TChartRec, 2> Charts{};
  std::array<std::uint8_t, 2> PersonSex{};
  std::unique_ptr<T_Towns> Atlas;
  std::unique_ptr<TSingleEventsList> SingleEvents;    // nothing fills it
  std::array<std::unique_ptr<TObjectGrid>, 2> Grids;  // stay empty
  TCreditCardPayment* Payment = nullptr;              // owned by the session

 private:
  std::string DataFolder() const;
  TPerson MakePerson(const std::string& suffix, int left, const std::string& heading);
  TAtlasPick& PickOf(int n) { return FPicks[static_cast<std::size_t>(n == 1 ? 0 : 1)]; }
  void RegionChanged(int n);
  void CountryChanged(int n);
  void TownChanged(int n);
  // Brings the atlas's current lists to the pick's region (and country, with towns).
  void HoldInAtlas(const TAtlasPick& pick, bool towns);
  // The town of the pick at moment T: its coordinates and zone, as the atlas gives them.
  bool LookUpTown(const TAtlasPick& pick, double T, std::string& name, double& lat, double& lon, double& zone);
  TMainPageOptions FOptions;
  TPerson FPerson1{}, FPerson2{};
  std::array<TAtlasPick, 2> FPicks;
  // Which region's countries and which country's towns the atlas holds now; -1: none known.
  int FAtlasRegion = -1, FAtlasCountry = -1;
};
