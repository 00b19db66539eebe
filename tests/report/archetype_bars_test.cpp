#include "report/archetype_bars.h"

#include <gtest/gtest.h>

#include "report/template.h"
#include "tests/report/test_util.h"

namespace {

std::string Bar(const char* font, int stars) {
  return std::string(font) + " LOW" + std::string(stars, '*') + std::string(36 - stars, '_') + "HIGH\r\n[FONT1][SERVE]";
}

struct BarCase {
  int score;
  const char* font;
  int stars;
};

class ArchetypeBarTest : public testing::TestWithParam<BarCase> {};

TEST_P(ArchetypeBarTest, ColourAndStars) {
  const auto& c = GetParam();
  EXPECT_EQ(ArchetypeBar(c.score), Bar(c.font, c.stars));
  EXPECT_EQ(ArchetypeBar(c.score).size(), 68u);
}

INSTANTIATE_TEST_SUITE_P(Scores, ArchetypeBarTest,
                         testing::Values(BarCase{0, "[FONT11]", 13}, BarCase{5, "[FONT11]", 18},
                                         BarCase{6, "[FONT12]", 19}, BarCase{-12, "[FONT11]", 1},
                                         BarCase{-20, "[FONT11]", 1}, BarCase{23, "[FONT12]", 36},
                                         BarCase{30, "[FONT12]", 36}));

// Libra rises at 10 degrees, equal houses (house n from 190 + 30 (n - 1)):
//   Sun 105, Moon 112 Cancer, house 10 (7 apart: conjunct)   Mercury 75 Gemini, house 9
//   Venus 15 Aries, house 7 (ruler of the ascendant)          Mars 200 Libra, house 1 (10 from the ascendant)
//   Jupiter 255 Sagittarius, house 3    Saturn 290 Capricorn, house 4    Uranus 140 Leo, house 11
//   Neptune 350 Pisces, house 6         Pluto 225 Scorpio, house 2
TChartRec ArchetypeChart() {
  return EqualHouseChart("Ann", 190.0,
                         {{ocSun, 105.0}, {ocMoon, 112.0}, {ocMercury, 75.0}, {ocVenus, 15.0}, {ocMars, 200.0},
                          {ocJupiter, 255.0}, {ocSaturn, 290.0}, {ocUranus, 140.0}, {ocNeptune, 350.0},
                          {ocPluto, 225.0}});
}

// Worked by hand from the term tables, e.g. kind 1: Venus in house 7 (5), Libra rising (5), Sun
// and Moon in Cancer (10), the ruler Venus in house 7 (1); kind 4: Sun and Moon in Cancer (10),
// Saturn in house 4 (-1), the Moon conjunct the Sun (3).
TEST(ArchetypeScore, TenKindsOfAHandWorkedChart) {
  const TChartRec chart = ArchetypeChart();
  const TOrbTable orbs = BuildOrbTable();
  const int expected[ArchetypeKindCount + 1] = {0, 21, 0, 8, 12, 0, 8, 4, 10, 15, 15};
  for (int kind = 1; kind <= ArchetypeKindCount; ++kind)
    EXPECT_EQ(ArchetypeScore(chart, orbs, kind), expected[kind]) << ScaleCodes[kind];
  EXPECT_EQ(ArchetypeScore(chart, orbs, 0), 0);
  EXPECT_EQ(ArchetypeScore(chart, orbs, 11), 0);
}

// The conjunction terms take the exact conjunction within the mean orb (8.5 degrees for a light
// and Venus), and a term with several partners scores once.
TEST(ArchetypeScore, ConjunctionTermsAtTheirOrb) {
  const TOrbTable orbs = BuildOrbTable();
  auto crd = [&](std::initializer_list<std::pair<int, double>> planets) {
    return ArchetypeScore(EqualHouseChart("Ann", 0.0, planets), orbs, 1);
  };
  EXPECT_EQ(crd({{ocSun, 100.0}, {ocVenus, 108.0}}) - crd({{ocSun, 100.0}, {ocVenus, 110.0}}), 5);
  EXPECT_EQ(crd({{ocSun, 100.0}, {ocMoon, 104.0}, {ocSaturn, 102.0}}) -
                crd({{ocSun, 100.0}, {ocMoon, 104.0}, {ocSaturn, 300.0}}),
            -5);
}

TEST(ArchetypeScore, RisingSignNotComputedGivesNoAscendantOrRulerTerms) {
  TChartRec chart = ArchetypeChart();
  const TOrbTable orbs = BuildOrbTable();
  chart.Lon[ocAsc] = NotComputed;
  // Kind 1 loses Libra rising (5) and the ruler in house 7 (1); no placement has a house now.
  EXPECT_EQ(ArchetypeScore(chart, orbs, 1), 10);
}

TEST(ArchetypeBarFamily, ExpandsEachKindsMacro) {
  TChartRec chart = ArchetypeChart();
  TReportRun report;
  report.Charts = {nullptr, &chart, &chart};
  ScratchFolder dir;
  const std::string knowledge = dir.write("Full.txt", "@[X]\r\n");
  std::vector<std::string> out;
  ASSERT_EQ(ProcessTemplate(report, 1, 2, {"[CRD_SCALE]|[NPI_SCALE]|[NEE_SCALE]"}, out, 0, 0, knowledge), 0);
  EXPECT_EQ(out, std::vector<std::string>{Bar("[FONT12]", 34) + "|" + Bar("[FONT11]", 13) + "|" + Bar("[FONT12]", 28)});
}

}  // namespace
