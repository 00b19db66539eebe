// Reports whose charts the chart engine computes from birth data.
#include <gtest/gtest.h>

#include "engine/chart.h"
#include "engine/settings.h"
#include "report/report.h"
#include "tests/report/test_util.h"

namespace {

TChartRec Born(const char* name, int y, int m, int d, double time, double zone, double lat, double lon) {
  return TypedBirthChart(name, "Somewhere", y, m, d, time, zone, lat, lon);
}

// The page's charts start with birth data only. Build() runs the report, which computes positions
// into those same charts, so a test must call it before reading Lon or Speed.
class ComputedReportTest : public testing::Test, protected ReportOnData {
 protected:
  ComputedReportTest() : ReportOnData(ShippedDataFolder()) {
    Page.Charts[0] = Born("John", 1975, 6, 12, 14.30, 1.0, 51.3000, -0.0730);
    Page.Charts[1] = Born("Mary", 1978, 11, 3, 7.15, 1.0, 48.5200, 2.2000);
  }
  std::string Build() { return Report(EngineChartComputer()); }
};

TEST_F(ComputedReportTest, ShippedDataGivesAllFiveSections) {
  std::string file = Build();
  for (const char* heading : {"Synastry Report", "Part One: John", "John in Love and Partnership", "Part Two: Mary",
                              "Mary in Love and Partnership", "Part Three: John and Mary Together"})
    EXPECT_NE(file.find(heading), std::string::npos) << heading;
  // 14 is the length of the two closing tags, 7 characters each. On a shorter report the unsigned
  // subtraction wraps and substr throws, which also fails the test.
  EXPECT_EQ(file.substr(file.size() - 14), "</BODY></HTML>");
  // The charts were computed: Sun in Gemini for John, the speed pass ran.
  EXPECT_GT(Page.Charts[0].Lon[ocSun], 60.0);
  EXPECT_LT(Page.Charts[0].Lon[ocSun], 90.0);
  EXPECT_NE(Page.Charts[0].Speed[ocSun], NotComputed);
  EXPECT_NE(Page.Charts[0].Lon[ocMC], NotComputed);
}

// Cusps of the same birth data computed apart from the report under the given settings.
TChartRec CuspsUnder(const TChartRec& born, const TSettings& s) {
  // Works on a copy, so one birth record can be computed under several settings in turn.
  TChartRec c = born;
  SetReportObjectFlags(c);
  CalcChart(c, TDateMode::FromBirthData, TSpeedPass::WithSpeeds, s);
  return c;
}

TEST_F(ComputedReportTest, PolarBirthplaceUsesTheSettingsAnswerNotPlacidus) {
  TSettings placidus;
  placidus.HouseSystem = THouseSystem::Placidus;
  placidus.PolarLatitudeLimit = 90.0;  // Placidus kept even where the polar rule would act
  TSettings dayHouses;
  dayHouses.HouseSystem = THouseSystem::DayOfEastPoints;

  struct Case {
    double Lat;
    bool Polar;
  };
  // 66 and 70 degrees bracket the latitude where the house system switches; -70 shows that the
  // south follows the same rule.
  for (auto c : {Case{70.0, true}, Case{66.0, false}, Case{-70.0, true}}) {
    TChartRec born = Born("John", 1975, 6, 12, 14.30, 1.0, c.Lat, 18.5700);
    Page.Charts[0] = born;
    // The text is not needed here, only the cusps left in the page's chart. The untouched born
    // record feeds the separate computations below.
    Build();
    TChartRec expected = CuspsUnder(born, c.Polar ? dayHouses : placidus);
    TChartRec other = CuspsUnder(born, c.Polar ? placidus : dayHouses);
    bool differs = false;
    for (int h = 1; h <= 12; ++h) {
      // Equal to within a few floating-point steps, since both sides should come from the same
      // engine and settings.
      EXPECT_DOUBLE_EQ(Page.Charts[0].Lon[CuspObject(h)], expected.Lon[CuspObject(h)]) << c.Lat << " cusp " << h;
      // One cusp more than 0.01 degrees apart is enough. Without this check, a latitude where both
      // systems agree would pass whichever one the report used.
      differs |= std::abs(other.Lon[CuspObject(h)] - expected.Lon[CuspObject(h)]) > 0.01;
    }
    EXPECT_TRUE(differs) << c.Lat << ": the two systems should give other cusps here";
  }
}

}  // namespace
