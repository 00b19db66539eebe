// Charts, pages and runs for the report tests.
#pragma once

#include <initializer_list>
#include <utility>

#include "engine/chart_record.h"
#include "tests/scratch_files.h"

// EqualHouseChart and TypedBirthChart: the charts of the fixed report cases.
#include "tools/report_digests/report_cases.h"
using report_cases::EqualHouseChart;
using report_cases::TypedBirthChart;

#include <vector>

#include "report/report.h"

// A page that holds two charts and keeps what the report tells it.
class TestPage : public TReportPage {
 public:
  TChartRec Charts[2];
  std::uint8_t Sex[2] = {SexMale, SexFemale};
  std::string Link;
  std::vector<std::string> Memo;

  TChartRec& ReportChart(int n) override { return Charts[n == 2]; }
  std::uint8_t& ReportPersonSex(int n) override { return Sex[n == 2]; }
  void ShowReportLink(const std::string& address) override { Link = address; }
  void ShowReportMessage(const std::vector<std::string>& lines) override { Memo = lines; }
};

#include <gtest/gtest.h>

#include "report/template.h"

// The data folder shipped with the service.
inline std::string ShippedDataFolder() { return std::string(SYN_SOURCE_DIR) + "/data/"; }

// Whole reports on a data folder, written into a report folder of their own.
class ReportOnData {
 public:
  explicit ReportOnData(const std::string& dataFolder) {
    Settings.DataFolder = dataFolder;
    Settings.ReportFolder = Reports.prefix();
  }
  // The report file the page's charts give.
  std::string Report(const TChartComputer& compute, unsigned sections = ReportAllSections) {
    return ReadWholeFile(Reports.path() / BuildReport(Page, sections, Settings, compute));
  }

  ScratchFolder Reports;
  TServiceConfig Settings;
  TestPage Page;
};

// A template and the lines a run of it gives, as a row of a table of cases.
struct TemplateCase {
  const char* Name;
  std::vector<std::string> Templ;
  std::vector<std::string> Out;
};

inline void PrintTo(const TemplateCase& c, std::ostream* os) { *os << c.Name; }

// Template runs over the report's charts against one knowledge file.
class TemplateRunTest : public testing::Test {
 protected:
  // Every line of the template once through, as a section is written.
  std::vector<std::string> Run(const std::vector<std::string>& templ) {
    std::vector<std::string> out;
    EXPECT_EQ(ProcessTemplate(Report, 1, 2, templ, out, 0, static_cast<int>(templ.size()) - 1, Knowledge), 0);
    return out;
  }
  // Adam's section of a report on Adam and Eve.
  void AdamsSection(TChartRec& adam, TChartRec& eve) {
    Report.Charts = {nullptr, &adam, &eve};
    Report.PersonSex = {0, SexMale, SexFemale};
    Report.ReportName1 = "Adam";
    Report.ReportName2 = Report.ReportNameOther = Report.ReportOther = "Eve";
    SetPersonPronouns(Report.ReportPronouns, SexMale);
  }

  std::string Knowledge;
  TReportRun Report;
};
