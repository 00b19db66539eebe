// "Calculate!": the readings of typed fields, the two chart records and sexes it fills, the busy
// flag on every way out, and a report written from the page's fields.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "tests/web/test_files.h"
#include "web/calculate.h"
#include "web/toolkit/form.h"
#include "web/toolkit/session.h"

namespace {

namespace fs = std::filesystem;

TEST(CalculateReadings, WholeNumbers) {
  struct TCase {
    const char* Text;
    std::int32_t Def, Expected;
  };
  const TCase cases[] = {
      {"1985", DefaultYear, 1985}, {"19x5", DefaultYear, 2006},
      {"", DefaultYear, 2006},     {" 1985 ", DefaultYear, 1985},
      {"", DefaultDay, 1},         {"31", DefaultDay, 31},
      {"-44", DefaultYear, -44},   {"99999999999", DefaultYear, 2006},
  };
  for (const TCase& c : cases) EXPECT_EQ(ReadWholeNumber(c.Text, c.Def), c.Expected) << '"' << c.Text << '"';
}

TEST(CalculateReadings, ClockTimes) {
  struct TCase {
    const char* Text;
    int Pm;
    double Expected;
  };
  const TCase cases[] = {
      {"9:30", 1, 21.30}, {"9:30", 0, 9.30},   {"12:15", 0, 0.15}, {"12:15", 1, 12.15}, {"9:05", 1, 21.05},
      {"9.05", 1, 21.05}, {"abc", 0, 0.0},     {"abc", 1, 12.0},   {"", 1, 12.0},       {" 9:30 ", 0, 9.30},
      {"9,30", 0, 9.30},  {"11:59", 1, 23.59}, {"9 30", 0, 918.0},  // reads as 930; the 12-hour step takes 12 off
                                                                    // anything from 12 up
  };
  for (const TCase& c : cases)
    EXPECT_NEAR(ReadClockTime(c.Text, c.Pm), c.Expected, 1e-9) << '"' << c.Text << "\" pm " << c.Pm;
}

TEST(CalculateReadings, CoordinatesAndZones) {
  struct TCase {
    const char* Text;
    int Side;
    double Expected;
  };
  const TCase cases[] = {
      {"40.43", 0, 40.43}, {"40.43", 1, -40.43}, {"74:00", 1, -74.0}, {"5", 1, -5.0},
      {"5", 0, 5.0},       {"40 43", 0, 4043.0}, {"40,43", 0, 40.43}, {" 40:43 ", 0, 40.43},
      {"abc", 1, 0.0},     {"", 0, 0.0},         {"-3.30", 0, -3.30}, {"1e3", 0, 1000.0},
  };
  for (const TCase& c : cases)
    EXPECT_NEAR(ReadCoordinate(c.Text, c.Side), c.Expected, 1e-9) << '"' << c.Text << "\" side " << c.Side;
}

// A page with both persons' fields, named as on the main page.
class TFieldsPage : public TIWAppForm {
 public:
  explicit TFieldsPage(TIWSession& s) : TIWAppForm(s, "Fields") {
    Link = &Add<TIWURL>("IWURL2");
    Link->Visible = false;
    Memo = &Add<TIWMemo>("IWMemo1");
    Memo->Visible = false;
    for (const char* suffix : {"", "A"}) {
      auto edit = [&](const char* name, const char* text) {
        TIWEdit& e = Add<TIWEdit>(name + std::string(suffix));
        e.Text = text;
        return &e;
      };
      auto list = [&](const char* name, std::vector<std::string> items, int index) {
        TIWComboBox& c = Add<TIWComboBox>(name + std::string(suffix));
        c.Items = std::move(items);
        c.ItemIndex = index;
        return &c;
      };
      TPersonFields p{};
      p.Name = edit("IWEdit5", "Your Name");
      p.Sex = list("IWComboBox5", {"Female", "Male"}, *suffix ? 0 : 1);
      p.Year = edit("IWEdit4", "2006");
      p.Month = list("IWComboBox1",
                     {"Jan", "Feb", "Mar", "Apr", "May", "June", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"}, 9);
      p.Day = edit("IWEdit2", "1");
      p.Time = edit("IWEdit3", "9:00");
      p.AmPm = list("IWComboBox8", {"AM", "PM"}, 0);
      p.Town = list("IWComboBox4", {}, -1);
      p.Latitude = edit("IWEdit1", "40.43");
      p.LatSide = list("IWComboBox12", {"N", "S"}, 0);
      p.Longitude = edit("IWEdit6", "74.00");
      p.LonSide = list("IWComboBox13", {"E", "W"}, 1);
      p.Zone = edit("IWEdit7", "5");
      p.ZoneSide = list("IWComboBox14", {"E", "W"}, 1);
      (*suffix ? Person2 : Person1) = p;
    }
  }
  TIWEdit& Edit(const std::string& name) { return *static_cast<TIWEdit*>(FindControl(name)); }
  TIWComboBox& List(const std::string& name) { return *static_cast<TIWComboBox*>(FindControl(name)); }

  TPersonFields Person1{}, Person2{};
  TIWURL* Link;
  TIWMemo* Memo;
  bool Busy = false;
  std::array<TChartRec, 2> Charts{};
  std::array<std::uint8_t, 2> Sexes{};
};

class CalculateRequest : public ::testing::Test {
 protected:
  CalculateRequest()
      : Page(Session.CreateForm<TFieldsPage>()),
        Calc(Page.Busy, Page.Charts, Page.Sexes, Page.Person1, Page.Person2, *Page.Link, *Page.Memo) {}
  TIWSession Session{"test"};
  TFieldsPage& Page;
  TCalculatePage Calc;
};

TEST_F(CalculateRequest, FieldsIntoBothChartsAndSexes) {
  Page.Edit("IWEdit5").Text = "Ann";
  Page.Edit("IWEdit4").Text = "19x5";
  Page.Edit("IWEdit2").Text = "";
  Page.Edit("IWEdit3").Text = "12:15";
  Page.List("IWComboBox12").ItemIndex = 1;
  Page.Edit("IWEdit5A").Text = std::string(300, 'b');
  Page.Edit("IWEdit4A").Text = "1977";
  Page.List("IWComboBox1A").ItemIndex = 0;
  Page.Edit("IWEdit2A").Text = "17";
  Page.Edit("IWEdit3A").Text = "9:05";
  Page.List("IWComboBox8A").ItemIndex = 1;
  Page.Edit("IWEdit1A").Text = "55:45";
  Page.Edit("IWEdit6A").Text = "37.37";
  Page.List("IWComboBox13A").ItemIndex = 0;
  Page.Edit("IWEdit7A").Text = "3";
  Page.List("IWComboBox14A").ItemIndex = 0;
  Page.List("IWComboBox4A").Items = {std::string(100, 'M')};
  Page.List("IWComboBox4A").ItemIndex = 0;
  Page.Charts[1].Lon[0] = 123;  // chart 2 starts over as a copy of chart 1

  int runs = 0;
  CalculateClick(Calc, [&](TReportPage& report) {
    ++runs;
    EXPECT_TRUE(Page.Busy);
    EXPECT_EQ(&report.ReportChart(1), &Page.Charts[0]);
    EXPECT_EQ(&report.ReportPersonSex(2), &Page.Sexes[1]);
  });
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(Page.Busy);

  const TBirthData& b1 = Page.Charts[0].Birth;
  EXPECT_EQ(Page.Charts[0].PersonName, "Ann");
  EXPECT_EQ(b1.Year, 2006);
  EXPECT_EQ(b1.Month, 10);
  EXPECT_EQ(b1.Day, 1);
  EXPECT_NEAR(b1.Time, 0.15, 1e-12);
  EXPECT_NEAR(b1.Latitude, -40.43, 1e-12);
  EXPECT_NEAR(b1.Longitude, -74.0, 1e-12);
  EXPECT_NEAR(b1.Zone, -5.0, 1e-12);
  EXPECT_EQ(b1.TownName, "");  // no town chosen: the typed coordinates stand alone

  const TBirthData& b2 = Page.Charts[1].Birth;
  EXPECT_EQ(Page.Charts[1].PersonName.size(), 255u);
  EXPECT_EQ(b2.Year, 1977);
  EXPECT_EQ(b2.Month, 1);
  EXPECT_EQ(b2.Day, 17);
  EXPECT_NEAR(b2.Time, 21.05, 1e-12);
  EXPECT_NEAR(b2.Latitude, 55.45, 1e-12);
  EXPECT_NEAR(b2.Longitude, 37.37, 1e-12);
  EXPECT_NEAR(b2.Zone, 3.0, 1e-12);
  EXPECT_EQ(b2.TownName, std::string(78, 'M'));
  EXPECT_EQ(Page.Charts[1].Lon[0], 0.0);

  EXPECT_EQ(Page.Sexes[0], 1);
  EXPECT_EQ(Page.Sexes[1], 0);
  // Person 2 carries the selection the request gave chart 1.
  EXPECT_EQ(Page.Charts[0].ObjectFlags, Page.Charts[1].ObjectFlags);
  for (int obj = 0; obj < ObjectCount; ++obj) {
    const bool selected = obj <= ocPluto || (obj >= CuspObject(1) && obj <= CuspObject(12)) || obj == ocNorthNode;
    EXPECT_EQ(Page.Charts[0].ObjectFlags[obj], selected ? 1 : 0) << obj;
  }
}

TEST_F(CalculateRequest, ClickWhileBusyDoesNothing) {
  Page.Busy = true;
  Page.Charts[0].PersonName = "kept";
  CalculateClick(Calc, [](TReportPage&) { FAIL() << "ran while busy"; });
  EXPECT_TRUE(Page.Busy);
  EXPECT_EQ(Page.Charts[0].PersonName, "kept");
}

TEST_F(CalculateRequest, ErrorPassesOnAndLeavesItUsable) {
  int runs = 0;
  auto failing = [&](TReportPage&) {
    ++runs;
    throw std::runtime_error("I/O error 2");
  };
  EXPECT_THROW(CalculateClick(Calc, failing), std::runtime_error);
  EXPECT_FALSE(Page.Busy);
  EXPECT_THROW(CalculateClick(Calc, failing), std::runtime_error);
  EXPECT_EQ(runs, 2);
  EXPECT_FALSE(Page.Busy);
}

fs::path FreshFolder(const std::string& name) { return ::FreshFolder("calculate_" + name); }

TReportBuilder BuilderWith(const TServiceConfig& settings) {
  return [settings](TReportPage& page) { BuildReport(page, ReportAllSections, settings, EngineChartComputer()); };
}

TEST_F(CalculateRequest, ReportFromTheFieldsShowsLinkAndMessages) {
  const fs::path reports = FreshFolder("reports");
  TServiceConfig settings;
  settings.DataFolder = std::string(SYN_SOURCE_DIR) + "/data/";
  settings.ReportFolder = reports.string() + "/";
  settings.ReportBaseUrl = "/exe/Brellin/";
  Page.Edit("IWEdit5").Text = "Zoe Quill";
  Page.List("IWComboBox5").ItemIndex = 0;  // person 1 the woman: the report puts the man first
  Page.Edit("IWEdit5A").Text = "Max Ombra";
  Page.List("IWComboBox5A").ItemIndex = 1;
  CalculateClick(Calc, BuilderWith(settings));
  EXPECT_FALSE(Page.Busy);

  std::vector<fs::path> files(fs::directory_iterator(reports), fs::directory_iterator{});
  ASSERT_EQ(files.size(), 1u);
  const std::string name = files[0].filename().string();
  EXPECT_TRUE(Page.Link->Visible);
  EXPECT_EQ(Page.Link->URL, "/exe/Brellin/" + name);
  EXPECT_TRUE(Page.Memo->Visible);
  EXPECT_EQ(Page.Memo->Lines,
            (std::vector<std::string>{"Your report is ready. You can get it by clicking the link above.",
                                      "Also you can get it by using this link /exe/Brellin/" + name,
                                      "It will be available on our website for one month."}));
  const std::string report = ReadWholeFile(files[0]);
  ASSERT_NE(report.find("Max Ombra"), std::string::npos);
  ASSERT_NE(report.find("Zoe Quill"), std::string::npos);
  EXPECT_LT(report.find("Max Ombra"), report.find("Zoe Quill"));
  EXPECT_EQ(Page.Charts[0].PersonName, "Max Ombra");
  EXPECT_EQ(Page.Sexes[0], 1);
  // Person 2's record keeps the selection the request copied from chart 1; the report sets only
  // chart 1's again, before it puts the man first.
  TChartRec request{};
  SetCalculateObjectFlags(request);
  EXPECT_EQ(Page.Charts[0].ObjectFlags, request.ObjectFlags);
  EXPECT_NE(Page.Charts[1].ObjectFlags, request.ObjectFlags);
  fs::remove_all(reports);
}

TEST_F(CalculateRequest, MissingTemplateIsAnErrorAndASecondClickRunsAgain) {
  const fs::path empty = FreshFolder("empty");
  TServiceConfig settings;
  settings.DataFolder = empty.string() + "/";
  settings.ReportFolder = empty.string() + "/";
  for (int click = 0; click < 2; ++click) {
    EXPECT_THROW(CalculateClick(Calc, BuilderWith(settings)), std::exception);
    EXPECT_FALSE(Page.Busy);
  }
  EXPECT_FALSE(Page.Link->Visible);
  fs::remove_all(empty);
}

TEST(ReportReachableAt, AWholeAddressStandsAndAPathFollowsTheServiceAddress) {
  const struct {
    const char* Base;
    const char* Service;
    const char* Address;
  } cases[] = {
      {"/exe/Brellin/", "https://example.org", "https://example.org/exe/Brellin/"},
      {"/exe/Brellin/", "http://127.0.0.1:8080", "http://127.0.0.1:8080/exe/Brellin/"},
      {"reports/", "http://example.org", "http://example.org/reports/"},
      {"https://cdn.example.net/r/", "http://example.org", "https://cdn.example.net/r/"},
      {"/exe/Brellin/", "", "/exe/Brellin/"},  // not known: the path as before
  };
  for (const auto& c : cases)
    EXPECT_EQ(ReportReachableAt(c.Base, c.Service), c.Address) << c.Base << " " << c.Service;
}

}  // namespace
