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
  TChartRec charts[2];
  std::uint8_t sex[2] = {SexMale, SexFemale};
  std::string link;
  std::vector<std::string> memo;

  TChartRec& ReportChart(int n) override { return charts[n == 2]; }
  std::uint8_t& ReportPersonSex(int n) override { return sex[n == 2]; }
  void ShowReportLink(const std::string& address) override { link = address; }
  void ShowReportMessage(const std::vector<std::string>& lines) override { memo = lines; }
};

#include <gtest/gtest.h>

#include "report/template.h"

// The data folder shipped with the service.
inline std::string ShippedDataFolder() { return std::string(SYN_SOURCE_DIR) + "/data/"; }

// Whole reports on a data folder, written into a report folder of their own.
class ReportOnData {
 public:
  explicit ReportOnData(const std::string& dataFolder) {
    settings.DataFolder = dataFolder;
    settings.ReportFolder = reports.prefix();
  }
  // The report file the page's charts give.
  std::string Report(const TChartComputer& compute, unsigned sections = ReportAllSections) {
    return ReadWholeFile(reports.path() / BuildReport(page, sections, settings, compute));
  }

  ScratchFolder reports;
  TServiceConfig settings;
  TestPage page;
};

// A template and the lines a run of it gives, as a row of a table of cases.
struct TemplateCase {
  const char* name;
  std::vector<std::string> templ;
  std::vector<std::string> out;
};

inline void PrintTo(const TemplateCase& c, std::ostream* os) { *os << c.name; }

// Template runs over the report's charts against one knowledge file.
class TemplateRunTest : public testing::Test {
 protected:
  // Every line of the template once through, as a section is written.
  std::vector<std::string> Run(const std::vector<std::string>& templ) {
    std::vector<std::string> out;
    EXPECT_EQ(ProcessTemplate(report, 1, 2, templ, out, 0, static_cast<int>(templ.size()) - 1, knowledge), 0);
    return out;
  }
  // Adam's section of a report on Adam and Eve.
  void AdamsSection(TChartRec& adam, TChartRec& eve) {
    report.Charts = {nullptr, &adam, &eve};
    report.PersonSex = {0, SexMale, SexFemale};
    report.ReportName1 = "Adam";
    report.ReportName2 = report.ReportNameOther = report.ReportOther = "Eve";
    SetPersonPronouns(report.ReportPronouns, SexMale);
  }

  std::string knowledge;
  TReportRun report;
};
