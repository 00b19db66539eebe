// Synastry verdicts, the harmonic and density scores and their bars, on hand-placed charts with
// equal houses. Expected values are counted by hand from the placements.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "report/synastry_scales.h"
#include "report/template.h"
#include "tests/report/test_util.h"

namespace {

// Only the verdict tests pass this table on, because the harmonic and density functions take no
// orbs. It is built once during static initialisation and is const, so no test can change the orbs
// another test sees.
const TOrbTable Orbs = BuildOrbTable();

// A chart with only the given points; the ascendant too is NotComputed unless given.
TChartRec Points(std::initializer_list<std::pair<int, double>> points) {
  // EqualHouseChart fills all twelve cusps, which would add aspects and house placements that a
  // row did not ask for.
  TChartRec c = EqualHouseChart("X", 0.0, {});
  // Clearing has to come before the loop below: a row may place ocAsc or ocMC itself, and a later
  // clearing could wipe that value out again.
  for (int h = 1; h <= 12; ++h) c.Lon[CuspObject(h)] = NotComputed;
  for (auto [obj, lon] : points) c.Lon[obj] = lon;
  return c;
}

// The bar as the tests expect it: Stars(12, 24) is twelve asterisks and twelve underscores. n must
// lie in 0..of, since a negative count turns into a huge unsigned length and the string
// constructor throws.
std::string Stars(int n, int of) { return std::string(n, '*') + std::string(of - n, '_'); }

// ---- Verdicts ----------------------------------------------------------------------------------

struct VerdictCase {
  // A label for the reader of the table; the test body does not use it, and without a name
  // generator the cases are numbered.
  const char* What;
  // The chart whose placements are scored. Only the sign asked about comes from outside it.
  TChartRec Other;
  // 1 is Aries and 12 Pisces, so sign n covers 30(n-1)..30n degrees. The rows with 0 and 13 pin
  // that a number outside this range scores 0 instead of reading past a table.
  int Sign;
  // The rows add up in parts. Venus at 50 earns 2 for Taurus and 2 for house 2, so 4; Mars and
  // Venus both in Leo and house 5 earn 8, and Saturn in Leo but in house 4 adds only 1, which
  // makes 9.
  int Score;
  const char* Word;
};

class SignScoreTest : public testing::TestWithParam<VerdictCase> {};

// The word is taken from the computed score, so a wrong score can fail both checks. The rows fix
// the steps between words: 0 is "Poor fit", 1 "Could be worse", 2 and 4 "Pretty good", 5 to 8
// "Yes!" and 9 "Ooh la la!".
TEST_P(SignScoreTest, ScoreAndWord) {
  const auto& c = GetParam();
  EXPECT_EQ(SynastrySignScore(c.Other, Orbs, c.Sign), c.Score);
  EXPECT_EQ(SynastryVerdictWord(SynastrySignScore(c.Other, Orbs, c.Sign)), c.Word);
}

// The other chart rises at 15 Aries unless said otherwise: house 2 is 45..75, house 5 135..165.
INSTANTIATE_TEST_SUITE_P(
    Terms, SignScoreTest,
    testing::Values(
        VerdictCase{"nothing in Taurus", EqualHouseChart("B", 15, {{ocSaturn, 200}}), 2, 0, "Poor fit"},
        VerdictCase{"Venus rules the rising Libra", EqualHouseChart("B", 195, {}), 2, 1, "Could be worse"},
        VerdictCase{"Saturn in Taurus, house 1", EqualHouseChart("B", 15, {{ocSaturn, 40}}), 2, 1,
                    "Could be worse"},
        VerdictCase{"Mercury in Taurus", EqualHouseChart("B", 15, {{ocMercury, 40}}), 2, 2, "Pretty good"},
        VerdictCase{"Venus in Taurus and house 2", EqualHouseChart("B", 15, {{ocVenus, 50}}), 2, 4, "Pretty good"},
        VerdictCase{"Taurus rising, Venus rules it", EqualHouseChart("B", 40, {}), 2, 6, "Yes!"},
        VerdictCase{"Sun rules Leo and is conjunct itself", EqualHouseChart("B", 15, {{ocSun, 250}}), 5, 5, "Yes!"},
        VerdictCase{"and the Moon 8 degrees from it", EqualHouseChart("B", 15, {{ocSun, 250}, {ocMoon, 258}}), 5, 9,
                    "Ooh la la!"},
        VerdictCase{"Moon 11 degrees off", EqualHouseChart("B", 15, {{ocSun, 250}, {ocMoon, 261}}), 5, 5, "Yes!"},
        VerdictCase{"Moon square within 7", EqualHouseChart("B", 15, {{ocSun, 250}, {ocMoon, 333.1}}), 5, 9,
                    "Ooh la la!"},
        VerdictCase{"Moon square beyond 7", EqualHouseChart("B", 15, {{ocSun, 250}, {ocMoon, 332.9}}), 5, 5,
                    "Yes!"},
        VerdictCase{"Moon trine does not count", EqualHouseChart("B", 15, {{ocSun, 250}, {ocMoon, 10}}), 5, 5,
                    "Yes!"},
        VerdictCase{"Mars and Venus in Leo and house 5", EqualHouseChart("B", 15, {{ocMars, 140}, {ocVenus, 145}}),
                    5, 8, "Yes!"},
        VerdictCase{"and Saturn in Leo, house 4",
                    EqualHouseChart("B", 15, {{ocMars, 140}, {ocVenus, 145}, {ocSaturn, 125}}), 5, 9, "Ooh la la!"},
        VerdictCase{"other's ascendant not computed", Points({{ocVenus, 50}}), 2, 2, "Pretty good"},
        VerdictCase{"no sign", EqualHouseChart("B", 15, {{ocVenus, 50}}), 0, 0, "Poor fit"},
        VerdictCase{"sign 13", EqualHouseChart("B", 15, {{ocVenus, 50}}), 13, 0, "Poor fit"}));

// Two charts take part: the first supplies only the sign on the cusp, the second is scored for
// that sign. Cusp 7 lies at 225 + 180 - 360 = 45 degrees, which is Taurus, sign 2.
TEST(SynastryVerdict, HouseVerdictTakesTheSignOnTheChartsCusp) {
  const TChartRec other = EqualHouseChart("B", 15, {{ocVenus, 50}});
  // Rising at 15 Scorpio, the chart has Taurus on cusp 7 and Scorpio on cusp 1.
  TChartRec chart = EqualHouseChart("A", 225, {});
  // Venus at 50 is in Taurus and in house 2 of the other chart, which gives 4 points, as in the
  // table above.
  EXPECT_EQ(SynastryHouseVerdict(chart, other, Orbs, 7), "Pretty good");
  // Scorpio is sign 8, and the other chart has nothing in 210..240 nor in its house 8 at 225..255,
  // so the score is 0.
  EXPECT_EQ(SynastryHouseVerdict(chart, other, Orbs, 1), "Poor fit");
  // A cusp without a position has no sign. The verdict must then fall back to the score of 0 and
  // not derive a sign from the NotComputed value; house 13 ends the same way.
  chart.Lon[CuspObject(7)] = NotComputed;
  EXPECT_EQ(SynastryHouseVerdict(chart, other, Orbs, 7), "Poor fit");
  EXPECT_EQ(SynastryHouseVerdict(chart, other, Orbs, 13), "Poor fit");
}

// The planet only selects the sign to score, and its own position matters no more than that of
// other points. Saturn shows this: it is not placed at all and still gets a proper verdict.
TEST(SynastryVerdict, PlanetVerdictTakesTheHomeSign) {
  // With the ascendant at 15, the Sun at 250 falls in house 8 (225..255) and Pluto at 220 in
  // Scorpio but in house 7, so the Pluto verdict is 5 + 1 = 6.
  const TChartRec other = EqualHouseChart("B", 15, {{ocSun, 250}, {ocMoon, 258}, {ocVenus, 50}, {ocPluto, 220}});
  EXPECT_EQ(SynastryPlanetVerdict(other, Orbs, ocSun), "Ooh la la!");     // Leo, as above
  EXPECT_EQ(SynastryPlanetVerdict(other, Orbs, ocVenus), "Pretty good");  // Taurus
  // Pluto in Scorpio (1), the Sun in house 8 (5).
  EXPECT_EQ(SynastryPlanetVerdict(other, Orbs, ocPluto), "Yes!");
  EXPECT_EQ(SynastryPlanetVerdict(other, Orbs, ocSaturn), "Poor fit");
  // An index just below the Sun or just above Pluto gets its own text, which keeps "no planet"
  // apart from a planet that scored 0. The value -1 does occur: CurrentHousePlanet holds it when a
  // house test finds nobody.
  EXPECT_EQ(SynastryPlanetVerdict(other, Orbs, -1), "no information");
  EXPECT_EQ(SynastryPlanetVerdict(other, Orbs, 10), "no information");
}

// ---- Harmonic score ------------------------------------------------------------------------------

struct HarmonicCase {
  // Names the aspect and the group of points that the row is about; the test does not read it.
  const char* What;
  TChartRec Chart, Other;
  // Signed: squares and oppositions take away, sextiles and trines add, and conjunctions go either
  // way depending on the two planets.
  int Score;
};

// Each row is written one way round only, and the test swaps the charts itself. A rule that looks
// at the first chart's Sun and the second's Moon therefore needs its mirror image in the code.
class HarmonicTest : public testing::TestWithParam<HarmonicCase> {};

TEST_P(HarmonicTest, ScoreEitherWayRound) {
  const auto& c = GetParam();
  EXPECT_EQ(CalcHarmonicScore(c.Chart, c.Other), c.Score);
  EXPECT_EQ(CalcHarmonicScore(c.Other, c.Chart), c.Score);
}

// One aspect can count in more than one group. Sun at 100 and ascendant at 220 are 120 apart: 3
// with the lights and 2 with the ascendant make 5. In the last row the square costs 3 for the
// lights and 2 more because each light rules its chart's ascendant, so -5. Ascendants that only
// choose a ruler are placed to form no aspect themselves: 258 is 68 degrees from Saturn at 190, 8
// off a sextile, and the limit is below 5.
INSTANTIATE_TEST_SUITE_P(
    Rows, HarmonicTest,
    testing::Values(
        HarmonicCase{"nothing", Points({{ocSun, 100}}), Points({{ocMoon, 150}}), 0},
        HarmonicCase{"lights square", Points({{ocSun, 100}}), Points({{ocMoon, 190}}), -3},
        HarmonicCase{"lights opposed", Points({{ocSun, 100}}), Points({{ocMoon, 280}}), -3},
        HarmonicCase{"square at 5 degrees is none", Points({{ocSun, 100}}), Points({{ocMoon, 195}}), 0},
        HarmonicCase{"square at 4.99 degrees", Points({{ocSun, 100}}), Points({{ocMoon, 194.99}}), -3},
        HarmonicCase{"Venus square Mars", Points({{ocVenus, 100}}), Points({{ocMars, 190}}), -2},
        HarmonicCase{"Jupiter square Saturn", Points({{ocJupiter, 100}}), Points({{ocSaturn, 190}}), -1},
        // Jupiter rules the chart's Sagittarius ascendant: out of the rest group, and Saturn on the
        // other side is not a lover, so the square counts nowhere...
        HarmonicCase{"ruler leaves the rest", Points({{ocJupiter, 100}, {ocAsc, 258}}), Points({{ocSaturn, 190}}),
                     0},
        // ...until Saturn rules the other's Capricorn ascendant.
        HarmonicCase{"both rulers are lovers", Points({{ocJupiter, 100}, {ocAsc, 258}}),
                     Points({{ocSaturn, 190}, {ocAsc, 295}}), -2},
        HarmonicCase{"ascendant square a planet", Points({{ocAsc, 10}}), Points({{ocMercury, 100}}), -2},
        HarmonicCase{"ascendant trine a planet", Points({{ocAsc, 10}}), Points({{ocMercury, 130}}), 2},
        HarmonicCase{"lights sextile", Points({{ocSun, 100}}), Points({{ocMoon, 160}}), 3},
        // Trine to the ascendant counts in two rows.
        HarmonicCase{"Sun trine ascendant", Points({{ocSun, 100}}), Points({{ocAsc, 220}}), 5},
        HarmonicCase{"Venus trine Mars", Points({{ocVenus, 100}}), Points({{ocMars, 220}}), 2},
        HarmonicCase{"Jupiter sextile Saturn", Points({{ocJupiter, 100}}), Points({{ocSaturn, 160}}), 1},
        HarmonicCase{"soft with soft", Points({{ocMoon, 100}}), Points({{ocVenus, 102}}), 3},
        HarmonicCase{"hard with hard", Points({{ocSun, 100}}), Points({{ocMars, 102}}), 3},
        HarmonicCase{"hard with soft", Points({{ocSun, 100}}), Points({{ocMoon, 102}}), -3},
        HarmonicCase{"ascendant conjunct a planet", Points({{ocAsc, 10}}), Points({{ocPluto, 12}}), 3},
        HarmonicCase{"Mercury conjunct Pluto", Points({{ocMercury, 200}}), Points({{ocPluto, 202}}), 2},
        HarmonicCase{"Mercury conjunct Mercury counts twice", Points({{ocMercury, 200}}),
                     Points({{ocMercury, 202}}), 4},
        // The ascendants of a Leo and a Cancer rising bring the lights into the lovers' rows.
        HarmonicCase{"Sun square Moon, both rulers", Points({{ocSun, 100}, {ocAsc, 145}}),
                     Points({{ocMoon, 190}, {ocAsc, 110}}), -5}));

// Every planet and both ascendants placed, counted row by row: -3 -6 -1 -2 -4 +2 +12 +6 +3 +3 -3 -6
// +2 +2 one way round; swapping the charts moves counts between the mirrored rows only. 21 close
// aspects between them make the density class 5.
TEST(HarmonicScore, FullPairIsSymmetric) {
  // Rising at 100 this chart has Cancer on the ascendant and the Moon as its ruler; the other
  // rises at 20 in Aries, ruled by Mars. Moving any point changes several rows at once, so the sum
  // above has to be counted again.
  const TChartRec a = EqualHouseChart("A", 100,
                                      {{ocSun, 105},
                                       {ocMoon, 225},
                                       {ocMercury, 112},
                                       {ocVenus, 290},
                                       {ocMars, 230},
                                       {ocJupiter, 15},
                                       {ocSaturn, 296},
                                       {ocUranus, 200},
                                       {ocNeptune, 255},
                                       {ocPluto, 185}});
  const TChartRec b = EqualHouseChart("B", 20,
                                      {{ocSun, 287},
                                       {ocMoon, 342},
                                       {ocMercury, 300},
                                       {ocVenus, 108},
                                       {ocMars, 47},
                                       {ocJupiter, 163},
                                       {ocSaturn, 228},
                                       {ocUranus, 81},
                                       {ocNeptune, 140},
                                       {ocPluto, 190}});
  // The groups above add up as -16 after the first five, +10 after the next five and 5 at the end.
  const int ab = CalcHarmonicScore(a, b);
  EXPECT_EQ(ab, CalcHarmonicScore(b, a));
  EXPECT_EQ(ab, 5);
  // The total adds a weight for each aspect, not a plain count. The Suns at 105 and 287 are 182
  // apart, 2 off an opposition, and weigh 1 - 2/5 = 0.6. The small tolerance absorbs the rounding
  // of such fractions.
  EXPECT_NEAR(CalcDensityTotal(a, b), 21.0, 1e-9);
  EXPECT_DOUBLE_EQ(CalcDensityTotal(a, b), CalcDensityTotal(b, a));
}

struct BarCase {
  int Score;
  // Number of asterisks out of 24. It stays at 1 or more, so even the lowest score shows a mark.
  int Count;
  const char* Font;
};

class HarmonicBarTest : public testing::TestWithParam<BarCase> {};

// The length splits into 8 for the font macro, 11 for " Disharmony", 24 for the bar, 9 for
// "Harmony" with its line end and 7 for the closing font macro, 59 in all.
TEST_P(HarmonicBarTest, ExactText) {
  const auto& c = GetParam();
  const std::string bar = HarmonicBar(c.Score);
  EXPECT_EQ(bar, std::string(c.Font) + " Disharmony" + Stars(c.Count, 24) + "Harmony\r\n[FONT1]");
  EXPECT_EQ(bar.size(), 59u);
}

// The counts fit 1 + (Score + 12) * 23 / 26, rounded half to even, with the score held to -12..14.
// For 3 that is 15 * 23 / 26 = 13.27, so 14 asterisks. The limits must be applied before the
// addition, because INT_MAX + 12 overflows. The font changes between 2 and 3.
INSTANTIATE_TEST_SUITE_P(Boundaries, HarmonicBarTest,
                         testing::Values(BarCase{INT_MIN, 1, "[FONT11]"}, BarCase{-13, 1, "[FONT11]"},
                                         BarCase{-12, 1, "[FONT11]"}, BarCase{0, 12, "[FONT11]"},
                                         BarCase{1, 13, "[FONT11]"},  // 11.5 goes to the even 12
                                         BarCase{2, 13, "[FONT11]"}, BarCase{3, 14, "[FONT12]"},
                                         BarCase{14, 24, "[FONT12]"}, BarCase{40, 24, "[FONT12]"},
                                         BarCase{INT_MAX, 24, "[FONT12]"}));

// ---- Density ----------------------------------------------------------------------------------

TEST(DensityTotal, ClosenessOfEveryAspect) {
  // Sun conjunct Sun exactly (1), Moon square Moon 1 degree off (0.8), Mercury trine ascendant
  // 2.5 degrees off (0.5), Venus sextile Mars 4.99 degrees off (0.002); Jupiter opposite Saturn
  // at 5 degrees and the midheaven conjunct Pluto do not count.
  const TChartRec a =
      Points({{ocSun, 10}, {ocMoon, 145}, {ocMercury, 40}, {ocVenus, 200}, {ocJupiter, 27}, {ocMC, 50}});
  // Each aspect weighs 1 - d/5 for a distance d from exact. Moon 145 to 236 is 91, so 0.8; Mercury
  // 40 to the ascendant 162.5 is 122.5, so 0.5; Venus 200 to Mars 135.01 is 64.99, so 0.002.
  // Jupiter 27 to Saturn 212 is 185, and its weight would be 0.
  const TChartRec b =
      Points({{ocSun, 10}, {ocMoon, 236}, {ocAsc, 162.5}, {ocMars, 135.01}, {ocSaturn, 212}, {ocPluto, 50}});
  EXPECT_NEAR(CalcDensityTotal(a, b), 2.302, 1e-9);
  // Swapping moves the ascendant to the first chart and the midheaven to the second, so both sides
  // must treat these points alike.
  EXPECT_NEAR(CalcDensityTotal(b, a), 2.302, 1e-9);
  // Points that are NotComputed hold the same value in both charts. If they were not skipped, they
  // would pair up as exact conjunctions and the total would not be 0.
  EXPECT_EQ(CalcDensityTotal(Points({}), Points({})), 0.0);
}

// One exact aspect of each kind: opposition, sextile, square, trine and conjunction. The cross
// pairs miss every aspect by at least 10 degrees. Five whole ones add without rounding, so the
// total can be compared exactly.
TEST(DensityTotal, FiveExactAspectsAreStillLittleActivity) {
  const TChartRec a = Points({{ocSun, 10}, {ocMoon, 20}, {ocMercury, 30}, {ocVenus, 40}, {ocMars, 50}});
  const TChartRec b = Points({{ocSun, 190}, {ocMoon, 80}, {ocMercury, 120}, {ocVenus, 160}, {ocMars, 50}});
  EXPECT_EQ(CalcDensityTotal(a, b), 5.0);
  EXPECT_EQ(DensityClassOf(5.0), 1);
}

// Each limit belongs to the class below it: 5.0 is still class 1 and 5.01 is class 2. Class 5 has
// no upper end.
TEST(DensityClass, Boundaries) {
  struct Case {
    double Total;
    int Cls;
    const char* Word;
  };
  for (auto c : {Case{0, 1, "little activity"}, Case{5.0, 1, "little activity"}, Case{5.01, 2, "heating up"},
                 Case{10.0, 2, "heating up"}, Case{10.01, 3, "thick!"}, Case{15.0, 3, "thick!"},
                 Case{15.01, 4, "serious glue!!"}, Case{20.0, 4, "serious glue!!"}, Case{20.01, 5, "epoxy!!!"},
                 Case{99, 5, "epoxy!!!"}}) {
    EXPECT_EQ(DensityClassOf(c.Total), c.Cls) << c.Total;
    EXPECT_EQ(DensityWord(DensityClassOf(c.Total)), c.Word) << c.Total;
  }
}

// The counts fit 1 + Total * 56 / 25, rounded and held to 57: 5.0 gives 11.2 and so 12 asterisks,
// 5.2 gives 11.65 and so 13. The line breaks here are single carriage returns, unlike the harmonic
// bar's, and the whole bar is one string.
TEST(DensityBar, ExactText) {
  struct Case {
    double Total;
    int Count;
    const char* Font;
    const char* Word;
  };
  for (auto c : {Case{0, 1, "[FONT13]", "little activity"}, Case{5.0, 12, "[FONT13]", "little activity"},
                 Case{5.2, 13, "[FONT14]", "heating up"}, Case{25.0, 57, "[FONT14]", "epoxy!!!"},
                 Case{40.0, 57, "[FONT14]", "epoxy!!!"}}) {
    EXPECT_EQ(DensityBar(c.Total),
              std::string(c.Font) + "\r" + Stars(c.Count, 57) + "\r    " + c.Word + "\r[FONT1][SERVE]")
        << c.Total;
  }
}

// ---- The macros in a template run ----------------------------------------------------------------

class ScaleMacrosTest : public TemplateRunTest {
 protected:
  // The file has to be loadable even though no macro here reads a text from it, because
  // ProcessTemplate gives up without one. Charts is indexed from 1 and points at members of this
  // fixture, which are built before the constructor body runs.
  ScaleMacrosTest() {
    Knowledge = Folder.write("Full.txt", "@[NONE]\r\n");
    Report.Charts[1] = &Chart;
    Report.Charts[2] = &Other;
  }
  ScratchFolder Folder;
  // Chart rising at 15 Scorpio (Taurus on cusp 7); other with Venus in Taurus and house 2, its Sun
  // square the chart's Moon 1 degree off.
  TChartRec Chart = EqualHouseChart("A", 225, {{ocMoon, 120}});
  // Sun 209 to Moon 120 is 89, the only aspect that counts. Venus at 50 is 175 from the chart's
  // ascendant at 225, exactly 5 off an opposition and so just outside; moving either point would
  // alter the scores expected below.
  TChartRec Other = EqualHouseChart("B", 15, {{ocVenus, 50}, {ocSun, 209}});
};

TEST_F(ScaleMacrosTest, VerdictWordsReplaceTheirMacros) {
  // Set by hand here; in a template a preceding {$IS_PLANET_IN_H(n)} sets it. Venus leads to
  // Taurus, so this macro gives the same word as the one that names Venus.
  Report.CurrentHousePlanet = ocVenus;
  EXPECT_EQ(Run({"7: [SYNASTRY_SCALE(7)], 1: [SYNASTRY_SCALE(1)]; [SYNASTRY_SCALE_PLANET_DEF_VEN] "
                 "[SYNASTRY_SCALE_PLANET_IN_HOUSE]; [SYNASTRY_SCALE_PLANET_DEF_SAT]"}),
            std::vector<std::string>{"7: Pretty good, 1: Poor fit; Pretty good Pretty good; Poor fit"});
  Report.CurrentHousePlanet = -1;
  EXPECT_EQ(Run({"[SYNASTRY_SCALE_PLANET_IN_HOUSE]"}), std::vector<std::string>{"no information"});
}

// The conditions see the bars' results only after the bars have been drawn in the report.
TEST_F(ScaleMacrosTest, BarsLeaveTheirResultsForLaterConditions) {
  // The same density 1 block stands before and after the bars, so only the bars can explain why
  // its text comes out once.
  const std::vector<std::string> templ = {"{$SYNASTRY_DENSITY_SCALE(1)}",
                                          "density 1",
                                          "{$ENDIF}",
                                          "{$SYNASTRY_DENSITY_SCALE(2)}",
                                          "density 2",
                                          "{$ENDIF}",
                                          "[CALCULATE_SYNASTRY_HARMONIC_SCALE]",
                                          "[CALCULATE_SYNASTRY_DENSITY_SCALE]",
                                          "{$SYNASTRY_HARMONIC_SCALE_LOW}",
                                          "low",
                                          "{$ENDIF}",
                                          "{$SYNASTRY_HARMONIC_SCALE_MIDDLE}",
                                          "middle",
                                          "{$ENDIF}",
                                          "{$SYNASTRY_DENSITY_SCALE(1)}",
                                          "density 1",
                                          "{$ENDIF}"};
  const auto out = Run(templ);
  // Before the bars the density class is 0; the one square gives -3 and a density of 0.8.
  EXPECT_EQ(Report.HarmonicScore, -3);
  EXPECT_EQ(Report.DensityClass, 1);
  // The square is 1 degree off, so 1 - 1/5 = 0.8, well inside class 1.
  EXPECT_DOUBLE_EQ(Report.DensityTotal, 0.8);
  // Each bar is a single output line although it may hold line breaks. The score of -3 is at most
  // 10, so "low" is kept and "middle" dropped.
  EXPECT_EQ(out, (std::vector<std::string>{HarmonicBar(-3), DensityBar(0.8), "low", "density 1"}));
}

// Low ends at 10, middle runs from 11 to 19 and high starts at 20, so exactly one of the three
// holds for each score tested.
TEST(SynastryConditions, HarmonicThresholdsAndDensityClasses) {
  TChartRec chart = EqualHouseChart("A", 0, {});
  TReportRun report;
  report.Charts[1] = report.Charts[2] = &chart;
  // The run is made once, before the scores are set, so the conditions must read the report at the
  // moment they are asked and not a copy taken here.
  TTemplateRun run(report, 1, 2);
  struct Case {
    int Score;
    bool Low, Middle, High;
  };
  for (auto c : {Case{-40, true, false, false}, Case{10, true, false, false}, Case{11, false, true, false},
                 Case{15, false, true, false}, Case{19, false, true, false}, Case{20, false, false, true},
                 Case{99, false, false, true}}) {
    report.HarmonicScore = c.Score;
    EXPECT_EQ(EvalTemplateCondition(run, "{$SYNASTRY_HARMONIC_SCALE_LOW}"), c.Low) << c.Score;
    EXPECT_EQ(EvalTemplateCondition(run, "{$SYNASTRY_HARMONIC_SCALE_MIDDLE}"), c.Middle) << c.Score;
    EXPECT_EQ(EvalTemplateCondition(run, "{$SYNASTRY_HARMONIC_SCALE_HIGH}"), c.High) << c.Score;
  }
  // Class 0 means that no density bar has been drawn yet, and it must match none of the five
  // conditions.
  for (int cls = 0; cls <= 5; ++cls) {
    report.DensityClass = cls;
    for (int n = 1; n <= 5; ++n)
      EXPECT_EQ(EvalTemplateCondition(run, "{$SYNASTRY_DENSITY_SCALE(" + std::to_string(n) + ")}"), n == cls)
          << cls << " " << n;
  }
}

}  // namespace
