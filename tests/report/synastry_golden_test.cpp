// A whole report on the shipped templates and knowledge file, from two births that the chart
// engine computes, compared byte for byte with the expected file. After an intended change of the
// data or of the report, SYN_UPDATE_GOLDEN=1 rewrites the expected file; read its diff before
// committing it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>

#include "report/report.h"
#include "tests/report/test_util.h"

namespace {

TChartRec Born(const char* name, int y, int m, int d, double time, double zone, const char* town, double lat,
               double lon) {
  return TypedBirthChart(name, town, y, m, d, time, zone, lat, lon);
}

class ShippedReportTest : public testing::Test, protected ReportOnData {
 protected:
  ShippedReportTest() : ReportOnData(ShippedDataFolder()) {
    // Person 1 is the woman: the report puts the man first.
    Page.Sex[0] = SexFemale;
    Page.Sex[1] = SexMale;
    Page.Charts[0] = Born("Anna", 1984, 3, 21, 8.40, 3.00, "Moscow", 55.4500, 37.3700);
    Page.Charts[1] = Born("Oliver O'Neill", 1981, 9, 2, 23.15, 1.00, "London", 51.3000, -0.0730);
    File = Report(EngineChartComputer());
  }
  std::string File;
};

TEST_F(ShippedReportTest, MatchesTheExpectedFile) {
  const auto golden = std::filesystem::path(SYN_TEST_DIR) / "fixtures" / "synastry" / "shipped_report.htm";
  if (std::getenv("SYN_UPDATE_GOLDEN")) std::ofstream(golden, std::ios::binary) << File;
  EXPECT_TRUE(File == ReadWholeFile(golden))
      << "the report on the shipped data changed; after an intended change rerun with SYN_UPDATE_GOLDEN=1";
}

// Whatever the texts say, every section is there with its scales and bars, and no macro is left.
TEST_F(ShippedReportTest, EverySectionWithScalesBarsAndAspectsAndNoMacroLeft) {
  for (const char* part :
       {"Part One: Oliver", "Part Two: Anna", "Part Three: Oliver O&#39;Neill and Anna Together", " Disharmony",
        "Harmony", "LOW", "HIGH", "(angel ", "(devil ", "Oliver O&#39;Neill's Sun / Anna's"})
    EXPECT_NE(File.find(part), std::string::npos) << part;
  const std::regex words("Poor fit|Could be worse|Pretty good|Yes!|Ooh la la!");
  EXPECT_GE(std::distance(std::sregex_iterator(File.begin(), File.end(), words), std::sregex_iterator()), 22);
  const std::regex density("little activity|heating up|thick!|serious glue!!|epoxy!!!");
  EXPECT_TRUE(std::regex_search(File, density));
  // Ten archetype bars per person.
  const std::regex bar(R"(LOW[*_]{36}HIGH)");
  EXPECT_EQ(std::distance(std::sregex_iterator(File.begin(), File.end(), bar), std::sregex_iterator()), 20);
  // Braces inside the style sheet are its own; everywhere else a bracket or brace is a macro left.
  std::string text = File;
  const auto style = text.find("<STYLE>"), styleEnd = text.find("</STYLE>");
  if (style != std::string::npos && styleEnd != std::string::npos) text.erase(style, styleEnd - style);
  EXPECT_EQ(text.find_first_of("[]{}"), std::string::npos) << text.substr(text.find_first_of("[]{}"), 80);
}

}  // namespace
