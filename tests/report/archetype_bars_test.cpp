#include "report/archetype_bars.h"

#include <gtest/gtest.h>

#include "report/template.h"
#include "tests/report/test_util.h"

namespace {

std::string Bar(const char* font, int stars) {
  return std::string(font) + " LOW" + std::string(stars, '*') + std::string(36 - stars, '_') +
         "HIGH\r\n[FONT1][SERVE]";
}

struct BarCase {
  int Score;
  const char* Font;
  int Stars;
};

class ArchetypeBarTest : public testing::TestWithParam<BarCase> {};

TEST_P(ArchetypeBarTest, ColourAndStars) {
  const auto& c = GetParam();
  EXPECT_EQ(ArchetypeBar(c.Score), Bar(c.Font, c.Stars));
  EXPECT_EQ(ArchetypeBar(c.Score).size(), 68u);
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
                         {{ocSun, 105.0},
                          {ocMoon, 112.0},
                          {ocMercury, 75.0},
                          {ocVenus, 15.0},
                          {ocMars, 200.0},
                          {ocJupiter, 255.0},
                          {ocSaturn, 290.0},
                          {ocUranus, 140.0},
                          {ocNeptune, 350.0},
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

// Cancer rises at 10 degrees (the Moon rules it), equal houses (house n from 100 + 30 (n - 1)):
//   Sun 105 Cancer, house 1     Moon 225 Scorpio, house 5    Mercury 112 Cancer, house 1 (7 from the Sun)
//   Venus 290 Capricorn, house 7   Mars 230 Scorpio, house 5 (5 from the Moon)   Jupiter 15 Aries, house 10
//   Saturn 296 Capricorn, house 7 (6 from Venus)   Uranus 200 Libra, house 4   Neptune 255 Sagittarius,
//   house 6   Pluto 185 Libra, house 3
// Here the conjunction terms of kinds 2, 3, 6, 7 and 8 and the ruler terms of kinds 5 and 10 score.
TEST(ArchetypeScore, TenKindsOfASecondHandWorkedChart) {
  const TChartRec chart = EqualHouseChart("Bea", 100.0,
                                          {{ocSun, 105.0},
                                           {ocMoon, 225.0},
                                           {ocMercury, 112.0},
                                           {ocVenus, 290.0},
                                           {ocMars, 230.0},
                                           {ocJupiter, 15.0},
                                           {ocSaturn, 296.0},
                                           {ocUranus, 200.0},
                                           {ocNeptune, 255.0},
                                           {ocPluto, 185.0}});
  const TOrbTable orbs = BuildOrbTable();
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
    EXPECT_EQ(ArchetypeScore(chart, orbs, kind), expected[kind]) << ScaleCodes[kind];
}

// A planet in a sign row and a house row of one kind scores in both.
TEST(ArchetypeScore, VenusInLeoAndTheFifthHouse) {
  // Aries rises at 10: Leo is 120..150, house 5 130..160; Mars, the ruler, is not placed.
  EXPECT_EQ(ArchetypeScore(EqualHouseChart("Ann", 10.0, {{ocVenus, 140.0}}), BuildOrbTable(), 5), 7);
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
  EXPECT_EQ(out,
            std::vector<std::string>{Bar("[FONT12]", 34) + "|" + Bar("[FONT11]", 13) + "|" + Bar("[FONT12]", 28)});
  // A macro twice in a line: one occurrence per pass, so both are drawn.
  out.clear();
  ASSERT_EQ(ProcessTemplate(report, 1, 2, {"[D_SCALE] and [D_SCALE]"}, out, 0, 0, knowledge), 0);
  EXPECT_EQ(out, std::vector<std::string>{Bar("[FONT12]", 25) + " and " + Bar("[FONT12]", 25)});
}

}  // namespace
