// Archetype scores and bars on a hand-placed chart with equal houses; expected scores are summed
// by hand, term by term.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "report/archetypes.h"
#include "report/template.h"
#include "tests/report/test_util.h"

namespace {

const TOrbTable kOrbs = BuildOrbTable();

// Rising at 10 Cancer (the Moon rules it): house 1 is 100..130, house 4 190..220, house 5
// 220..250, house 7 280..310, house 10 10..40.
TChartRec Fixture() {
  return EqualHouseChart("A", 100, {{ocSun, 105},      // Cancer, house 1
                                    {ocMoon, 225},     // Scorpio, house 5
                                    {ocMercury, 112},  // Cancer, house 1, 7 degrees from the Sun
                                    {ocVenus, 290},    // Capricorn, house 7
                                    {ocMars, 230},     // Scorpio, house 5, 5 degrees from the Moon
                                    {ocJupiter, 15},   // Aries, house 10
                                    {ocSaturn, 296},   // Capricorn, house 7, 6 degrees from Venus
                                    {ocUranus, 200},   // Libra, house 4
                                    {ocNeptune, 255},  // Sagittarius, house 6
                                    {ocPluto, 185}});  // Libra, house 3
}

TEST(ArchetypeScore, TenKindsOfTheFixture) {
  const TChartRec chart = Fixture();
  const int expected[ArchetypeKindCount + 1] = {
      0,
      19,  // CRD: house 7 Venus 5, Saturn -1; Moon in Scorpio 5; Sun and ascendant in Cancer 10
      10,  // NPI: Moon in Scorpio 5; Mars conjunct the Moon 5
      15,  // CFC: Scorpio Moon 4, Mars 5; Aries Jupiter 1; Moon conjunct Mars 5
      10,  // D: Cancer Sun 5, Mercury 2, ascendant 4; house 4 Uranus -1
      8,   // F: house 5 Moon 3, Mars 4; the ruler (Moon) in house 5
      5,   // NVC: house 3 Pluto 1; Mercury conjunct the Sun 4
      9,   // NSP: Capricorn Venus 3, Saturn 4; Saturn conjunct Venus 2
      14,  // NFA: Aries Jupiter 3, Sagittarius Neptune -1, Capricorn Saturn 2, house 1 Sun 5 and
           //      Mercury 2; Mars conjunct the Moon 3
      18,  // NSS: Cancer Sun 5, Mercury 1, ascendant 5; Capricorn Venus 3, Saturn 4
      18,  // NEE: Cancer 11, Scorpio Moon 5 and Mars 1; the ruler in Scorpio 1
  };
  for (int kind = 1; kind <= ArchetypeKindCount; ++kind)
    EXPECT_EQ(ArchetypeScore(chart, kOrbs, kind), expected[kind]) << ScaleCodes[kind];
  EXPECT_EQ(ArchetypeScore(chart, kOrbs, 0), 0);
  EXPECT_EQ(ArchetypeScore(chart, kOrbs, 11), 0);
}

struct ScoreCase {
  const char* what;
  TChartRec chart;
  int kind;
  int score;
};

class ArchetypeTermTest : public testing::TestWithParam<ScoreCase> {};

TEST_P(ArchetypeTermTest, Score) {
  EXPECT_EQ(ArchetypeScore(GetParam().chart, kOrbs, GetParam().kind), GetParam().score);
}

// The ascendant at 10 Aries (Mars rules it) scores nothing in kinds 1 and 5 on its own.
INSTANTIATE_TEST_SUITE_P(
    Terms, ArchetypeTermTest,
    testing::Values(
        ScoreCase{"Venus 10 degrees from the Sun: beyond 8.5", EqualHouseChart("A", 10, {{ocSun, 60}, {ocVenus, 70}}),
                  1, 0},
        ScoreCase{"Venus 8 degrees from the Sun", EqualHouseChart("A", 10, {{ocSun, 60}, {ocVenus, 68}}), 1, 5},
        ScoreCase{"Saturn conjunct both lights counts once",
                  EqualHouseChart("A", 10, {{ocSun, 60}, {ocMoon, 64}, {ocSaturn, 62}}), 1, -5},
        // Leo 120..150, house 5 130..160.
        ScoreCase{"Venus in Leo and house 5", EqualHouseChart("A", 10, {{ocVenus, 140}}), 5, 7},
        // Libra rising: Venus rules it and stands in house 7 (Aries); the ascendant is in Libra.
        ScoreCase{"Libra rising, Venus in house 7", EqualHouseChart("A", 190, {{ocVenus, 15}}), 1, 11},
        ScoreCase{"ascendant not computed", [] {
                    TChartRec c = EqualHouseChart("A", 190, {{ocVenus, 15}});
                    c.Lon[ocAsc] = NotComputed;
                    return c;
                  }(), 1, 0}));

struct BarCase {
  int score;
  const char* font;
  int stars;
};

class ArchetypeBarTest : public testing::TestWithParam<BarCase> {};

TEST_P(ArchetypeBarTest, ExactText) {
  const auto& c = GetParam();
  const std::string bar = ArchetypeBar(c.score);
  EXPECT_EQ(bar, std::string(c.font) + " LOW" + std::string(c.stars, '*') + std::string(36 - c.stars, '_') +
                     "HIGH\r\n[FONT1][SERVE]");
  EXPECT_EQ(bar.size(), 68u);
}

INSTANTIATE_TEST_SUITE_P(Boundaries, ArchetypeBarTest,
                         testing::Values(BarCase{0, "[FONT11]", 13}, BarCase{5, "[FONT11]", 18},
                                         BarCase{6, "[FONT12]", 19}, BarCase{-12, "[FONT11]", 1},
                                         BarCase{-20, "[FONT11]", 1}, BarCase{23, "[FONT12]", 36},
                                         BarCase{30, "[FONT12]", 36}, BarCase{INT_MIN, "[FONT11]", 1},
                                         BarCase{INT_MAX, "[FONT12]", 36}));

TEST(ArchetypeBar, MacrosOfTheTemplateRunDrawTheFirstChart) {
  ScratchFolder folder;
  const std::string knowledge = folder.write("Full.txt", "@[NONE]\r\n");
  TChartRec chart = Fixture();
  TChartRec other = EqualHouseChart("B", 0, {});
  TReportRun report;
  report.Charts[1] = &chart;
  report.Charts[2] = &other;
  std::vector<std::string> out;
  const std::vector<std::string> templ = {"[CRD_SCALE]", "[NVC_SCALE] and [NVC_SCALE]", "[D_SCALE] [NEE_SCALE]"};
  ASSERT_EQ(ProcessTemplate(report, 1, 2, templ, out, 0, 2, knowledge), 0);
  EXPECT_EQ(out, (std::vector<std::string>{ArchetypeBar(19), ArchetypeBar(5) + " and " + ArchetypeBar(5),
                                           ArchetypeBar(10) + " " + ArchetypeBar(18)}));
  out.clear();
  ASSERT_EQ(ProcessTemplate(report, 2, 1, {"[CRD_SCALE]"}, out, 0, 0, knowledge), 0);
  EXPECT_EQ(out, std::vector<std::string>{ArchetypeBar(0)});
}

}  // namespace
