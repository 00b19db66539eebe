// A whole report from two fixed charts and a small data folder, compared byte for byte.
// SYN_UPDATE_GOLDEN=1 rewrites the expected file after an intended change.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "report/report.h"
#include "tests/report/test_util.h"

namespace {

TEST(GoldenReport, FixedChartsOnFixtureData) {
  const std::filesystem::path fixtures = std::filesystem::path(SYN_TEST_DIR) / "fixtures";
  ReportOnData run(fixtures.string() + "/");
  run.Settings.ReportBaseUrl = "/exe/Brellin/";

  TestPage& page = run.Page;
  // Person 1 is the woman: the report puts the man first.
  page.Sex[0] = SexFemale;
  page.Sex[1] = SexMale;
  page.Charts[0] = EqualHouseChart("Maria <i>& Co</i>", 200.0, {{ocSun, 10.5}, {ocMoon, 300.0}, {ocVenus, 40.0}});
  page.Charts[0].Birth.TownName = "Tromso (Troms)";
  page.Charts[0].Birth.Latitude = 69.3900;
  page.Charts[0].Birth.Longitude = 18.5700;
  page.Charts[1] = EqualHouseChart("John [OTHER] Smith", 100.0,
                                   {{ocSun, 250.0}, {ocMoon, 257.0}, {ocMars, 110.0}, {ocSaturn, 30.0}});
  page.Charts[1].Birth.TownName = "Leeds";
  page.Charts[1].Birth.Latitude = 53.4748;
  page.Charts[1].Birth.Longitude = -1.3259;

  std::string produced = run.Report([](TChartRec&) {});
  const auto golden = fixtures / "golden.htm";
  if (std::getenv("SYN_UPDATE_GOLDEN")) std::ofstream(golden, std::ios::binary) << produced;
  EXPECT_EQ(produced, ReadWholeFile(golden));
}

}  // namespace
