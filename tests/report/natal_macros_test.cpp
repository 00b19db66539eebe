/*
 * Checks how bracketed natal macros in template lines turn into text, by running the lines against
 * a fixture knowledge file on one fixed chart and comparing the whole output. A macro ends in one
 * of three ways: its text replaces it, it vanishes, or it stays standing in the line. The first
 * suite runs each macro in a fresh fixture. The second runs several in one pass, because a macro
 * also depends on what earlier ones told: signs, houses and conjunction pairs. Those sets restart
 * with each run, while the planet of the last house test survives into the next. The rest covers
 * missing positions, the edges of the conjunction orb and the code tables that keys are built
 * from.
 */
#include "report/natal_macros.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/angles.h"
#include "report/template.h"
#include "tests/report/test_util.h"

namespace {

// The first operand is made a std::string so that + joins the pieces; SYN_TEST_DIR must not end in
// a slash. Most texts in the fixture spell out what they belong to, such as sun-house-6, so a
// failed comparison shows which section was read.
const std::string KnowledgeFile = std::string(SYN_TEST_DIR) + "/fixtures/natal/knowledge.txt";

// Libra rises at 15 degrees, equal houses, so house n begins at 195 + 30 (n - 1):
//   house 1 Saturn 200 (Libra), Pluto 220 (Scorpio)      house 3 Uranus 260 (Sagittarius), Neptune 280 (Capricorn)
//   house 5 Mercury 343 (Pisces)                          house 6 Sun 350, Moon 359.5 (Pisces)
//   house 7 Venus 20 (Aries), Mars 40 (Taurus)            house 9 Jupiter 100 (Cancer), 5 degrees from the
//   midheaven
// Sun-Moon 9.5 and Sun-Mercury 7 degrees apart are within orb; Saturn is 5 degrees from the ascendant.
// Selection as a report gives it: planets, ascendant and midheaven take part, the other cusps do not.
TChartRec NatalChart() {
  // A planet's house is its distance past 195 divided by 30, plus one. The Sun gives 350 - 195 =
  // 155, five whole houses, so house 6; Venus gives 20 + 360 - 195 = 185, so house 7. Moving any
  // planet here changes the expected texts of both macro suites.
  TChartRec chart = EqualHouseChart("Adam", 195.0,
                                    {{ocSun, 350.0},
                                     {ocMoon, 359.5},
                                     {ocMercury, 343.0},
                                     {ocVenus, 20.0},
                                     {ocMars, 40.0},
                                     {ocJupiter, 100.0},
                                     {ocSaturn, 200.0},
                                     {ocUranus, 260.0},
                                     {ocNeptune, 280.0},
                                     {ocPluto, 220.0}});
  // Starts at 2 to leave the ascendant's flag alone, and skips the midheaven for the same reason.
  // Without the loop, cusps near planets could count as partners: cusp 6 at 345 is just 5 degrees
  // from the Sun.
  for (int house = 2; house <= 12; ++house)
    if (CuspObject(house) != ocMC) chart.ObjectFlags[CuspObject(house)] = FlagNoAspects;
  return chart;
}

// Shared by all suites that run templates. Google Test builds a new object for each test and each
// parameter, so nothing told in one case reaches another.
class NatalMacrosTest : public TemplateRunTest {
 protected:
  NatalMacrosTest() : Chart(NatalChart()), Other(EqualHouseChart("Eve", 0.0, {})) {
    Knowledge = KnowledgeFile;
    AdamsSection(Chart, Other);
  }

  // Some tests change Chart after the constructor has passed it to AdamsSection and expect the
  // next Run to see the new positions, so the section has to keep working on this very object.
  // Other has houses but no planets.
  TChartRec Chart, Other;
};

// One template line and the complete line expected from it. Name becomes part of the test's name,
// so it must be unique within the suite and hold just letters, digits and underscores.
struct MacroCase {
  const char* Name;
  std::string Line;
  std::string Out;
};

// Google Test finds this through the argument's namespace, so it must stay beside the type;
// without it a failure would print the parameter as raw bytes.
void PrintTo(const MacroCase& c, std::ostream* os) { *os << c.Name; }

class KeyTest : public NatalMacrosTest, public testing::WithParamInterface<MacroCase> {};

// Comparing whole vectors also catches a line that is dropped or added: when a macro is removed,
// the text around it must remain, as in "ab".
TEST_P(KeyTest, OneMacroOnItsOwn) { EXPECT_EQ(Run({GetParam().Line}), std::vector<std::string>{GetParam().Out}); }

// Signs come from the cusp's longitude: cusp 4 is 195 + 90 = 285, Capricorn, and cusp 10 is 195 +
// 270 - 360 = 105, Cancer. The ruler case chains two steps: Libra rises, its ruler is Venus, and
// Venus stands in house 7. In the last case the Moon does have the Sun 9.5 degrees away, but the
// mater form has no text for that pair, so the "alone" text is taken.
INSTANTIATE_TEST_SUITE_P(
    Families, KeyTest,
    testing::Values(
        MacroCase{"sign_primary_form_first", "[INTERP_NATAL_PLANET_IN_SIGN(SUN)]", "sun-pisces-primary"},
        MacroCase{"sign_fallback_form", "[INTERP_NATAL_PLANET_IN_SIGN(SEL)]", "moon-pisces"},
        // A primary section that exists but is empty does not fall back: the macro stays.
        MacroCase{"sign_empty_primary_keeps_macro", "[INTERP_NATAL_PLANET_IN_SIGN(VEN)]",
                  "[INTERP_NATAL_PLANET_IN_SIGN(VEN)]"},
        MacroCase{"sign_missing_keeps_macro", "x [INTERP_NATAL_PLANET_IN_SIGN(MAR)] y",
                  "x [INTERP_NATAL_PLANET_IN_SIGN(MAR)] y"},
        MacroCase{"sign_mater", "[INTERP_NATAL_PLANET_IN_SIGN_MATER(SUN)]", "natmat-sun-pisces"},
        MacroCase{"house", "[INTERP_NATAL_PLANET_IN_HOUSE(SUN)]", "sun-house-6"},
        MacroCase{"house_mater", "[INTERP_NATAL_PLANET_IN_HOUSE_MATER(VEN)]", "natmat-venus-7"},
        MacroCase{"rising_sign_lines_joined", "<[INTERP_NATAL_CUSP_IN_SIGN(1)]>", "<rising-libra\r\nsecond line>"},
        // Every cusp reads the rising-sign text of its sign.
        MacroCase{"cusp_reads_rising_text", "[INTERP_NATAL_CUSP_IN_SIGN(4)]", "rising-capricorn"},
        MacroCase{"cusp_mater", "[INTERP_NATAL_CUSP_IN_SIGN_MATER(7)]", "natmat-cusp7-aries"},
        MacroCase{"cusp_mater_two_digits", "[INTERP_NATAL_CUSP_IN_SIGN_MATER(10)]", "natmat-cusp10-cancer"},
        MacroCase{"ruler_of_ascendant", "[INTERP_NATAL_RUL_OF_THE_CUSP_IN_HOUSE(H1)]", "ruler Venus in 7"},
        MacroCase{"ruler_of_other_cusp_has_no_key", "[INTERP_NATAL_RUL_OF_THE_CUSP_IN_HOUSE(H5)]",
                  "[INTERP_NATAL_RUL_OF_THE_CUSP_IN_HOUSE(H5)]"},
        MacroCase{"ruler_name_without_ruler_macro", "[INSERT RULER OF ASCENDANT] rules Libra", "Venus rules Libra"},
        MacroCase{"first_planet_of_house", "[INTERP_NATAL_ANY_PLANET_IS_IN_HOUSE(H7)]", "first-7-venus"},
        MacroCase{"empty_house", "[INTERP_NATAL_ANY_PLANET_IS_IN_HOUSE(H12)]", "house-12-empty"},
        MacroCase{"mater_first", "[INTERP_NATAL_ANY_PLANET_IS_IN_HOUSE_MATER_FIRST(H1)]", "natmat-first-1-saturn"},
        MacroCase{"mater_first_empty_house", "[INTERP_NATAL_ANY_PLANET_IS_IN_HOUSE_MATER_FIRST(H12)]",
                  "natmat-12-empty"},
        // The report starts with the Sun as the planet of the last house test.
        MacroCase{"mater_last_at_start", "[INTERP_NATAL_ANY_PLANET_IS_IN_HOUSE_MATER_LAST]", "natmat-first-6-sun"},
        MacroCase{"conjunction", "[INTERP_NATAL_CONJ_WITH_SUN]", "sun-moon"},
        MacroCase{"conjunction_with_ascendant", "[INTERP_NATAL_CONJ_WITH_SAT]", "saturn-asc"},
        // Jupiter's only partner is the midheaven, which has no code.
        MacroCase{"partner_without_code_passed_over", "[INTERP_NATAL_CONJ_WITH_JUP]", "jupiter-alone"},
        MacroCase{"object_without_code_removed", "a[INTERP_NATAL_CONJ_WITH_H10]b", "ab"},
        MacroCase{"no_conjunction_no_section_removed", "a[INTERP_NATAL_CONJ_WITH_MAR]b", "ab"},
        MacroCase{"empty_alone_section_removes", "a[INTERP_NATAL_CONJ_WITH_VEN]b", "ab"},
        // An object that is only computed has a conjunction macro; one not selected has none.
        MacroCase{"computed_object_without_code_removed", "a[INTERP_NATAL_CONJ_WITH_H2]b", "ab"},
        MacroCase{"unselected_object_keeps_macro", "[INTERP_NATAL_CONJ_WITH_N+]", "[INTERP_NATAL_CONJ_WITH_N+]"},
        MacroCase{"conjunction_mater", "[INTERP_MATER_NATAL_CONJ_WITH_SUN]", "natmat-sun-moon"},
        // The relationship form falls back on the plain form's "alone" key.
        MacroCase{"conjunction_mater_falls_back_on_plain_key", "[INTERP_MATER_NATAL_CONJ_WITH_SEL]", "moon-alone"}),
    [](const auto& info) { return std::string(info.param.Name); });

using SequenceCase = TemplateCase;

class ToldTest : public NatalMacrosTest, public testing::WithParamInterface<SequenceCase> {};

// All lines of a case go through a single Run, which is what lets a later macro meet the sets
// filled by an earlier one.
TEST_P(ToldTest, LaterMacrosSeeWhatEarlierOnesTold) { EXPECT_EQ(Run(GetParam().Templ), GetParam().Out); }

// These strings serve both as input and as expected output, since a sign or house macro whose
// planet is already told stays in the line unchanged.
const std::string SignSun = "[INTERP_NATAL_PLANET_IN_SIGN(SUN)]";
const std::string SignMoon = "[INTERP_NATAL_PLANET_IN_SIGN(SEL)]";
const std::string SignMoonMater = "[INTERP_NATAL_PLANET_IN_SIGN_MATER(SEL)]";
const std::string HouseSun = "[INTERP_NATAL_PLANET_IN_HOUSE(SUN)]";
const std::string HouseSunMater = "[INTERP_NATAL_PLANET_IN_HOUSE_MATER(SUN)]";
const std::string ConjSun = "[INTERP_NATAL_CONJ_WITH_SUN]";
const std::string ConjSunMater = "[INTERP_MATER_NATAL_CONJ_WITH_SUN]";
const std::string ConjMoon = "[INTERP_NATAL_CONJ_WITH_SEL]";
const std::string MaterLast = "[INTERP_NATAL_ANY_PLANET_IS_IN_HOUSE_MATER_LAST]";
// The leading tab and the name of the section's person are part of the text, so this must change
// if the chart's name does.
const std::string SeeAbove = "\tIn Adam's case see above.";

// Signs and houses differ: either sign form blocks the other, but the house mater form still
// writes after the plain one. Conjunctions never repeat a pair and move on to the next partner
// instead. For the Sun, the Moon (9.5 degrees) comes before the nearer Mercury (7), as object
// order decides, and the third call finds nobody left. The Moon's own macro then says "alone",
// because its one pair was told from the Sun's side. A house test that finds no planet, by macro
// or by condition, leaves MATER_LAST without a planet, so that macro stays.
INSTANTIATE_TEST_SUITE_P(
    Sets, ToldTest,
    testing::Values(
        SequenceCase{"sign_told_once_per_line", {SignSun + " " + SignSun}, {"sun-pisces-primary " + SignSun}},
        SequenceCase{"sign_mater_blocks_plain", {SignMoonMater, SignMoon}, {"natmat-moon-pisces", SignMoon}},
        SequenceCase{"sign_plain_blocks_mater", {SignMoon, SignMoonMater}, {"moon-pisces", SignMoonMater}},
        // Only a written text marks a planet as told.
        SequenceCase{"sign_failed_plain_does_not_block",
                     {"[INTERP_NATAL_PLANET_IN_SIGN(MAR)]", "[INTERP_NATAL_PLANET_IN_SIGN_MATER(MAR)]"},
                     {"[INTERP_NATAL_PLANET_IN_SIGN(MAR)]", "natmat-mars-taurus"}},
        SequenceCase{"house_told_once", {HouseSun, HouseSun}, {"sun-house-6", HouseSun}},
        SequenceCase{"house_mater_not_blocked", {HouseSun, HouseSunMater}, {"sun-house-6", "natmat-sun-6"}},
        SequenceCase{"house_mater_marks_told", {HouseSunMater, HouseSun}, {"natmat-sun-6", HouseSun}},
        SequenceCase{"see_above_after_house_text",
                     {HouseSun, "[INTERP_NATAL_ANY_PLANET_IS_IN_HOUSE(H6)]"},
                     {"sun-house-6", SeeAbove}},
        SequenceCase{"see_above_after_mater_first",
                     {"[INTERP_NATAL_ANY_PLANET_IS_IN_HOUSE_MATER_FIRST(H7)]",
                      "[INTERP_NATAL_ANY_PLANET_IS_IN_HOUSE(H7)]"},
                     {"natmat-first-7-venus", SeeAbove}},
        // Only the first planet of a house is considered: Mars, second in house 7, is not told.
        SequenceCase{"first_planet_only",
                     {"[INTERP_NATAL_ANY_PLANET_IS_IN_HOUSE(H7)]", "[INTERP_NATAL_ANY_PLANET_IS_IN_HOUSE(H7)]",
                      "[INTERP_NATAL_PLANET_IN_HOUSE(VEN)]"},
                     {"first-7-venus", SeeAbove, "[INTERP_NATAL_PLANET_IN_HOUSE(VEN)]"}},
        // Uranus leads house 3 but has no [P3.UR] text; it is claimed all the same, so the next pass
        // over the same line already finds it told.
        SequenceCase{"claimed_before_lookup",
                     {"[INTERP_NATAL_ANY_PLANET_IS_IN_HOUSE(H3)]", "[INTERP_NATAL_PLANET_IN_HOUSE(URA)]"},
                     {SeeAbove, "[INTERP_NATAL_PLANET_IN_HOUSE(URA)]"}},
        SequenceCase{
            "mater_last_follows_house_mater", {HouseSunMater, MaterLast}, {"natmat-sun-6", "natmat-first-6-sun"}},
        SequenceCase{"mater_last_follows_mater_first",
                     {"[INTERP_NATAL_ANY_PLANET_IS_IN_HOUSE_MATER_FIRST(H1)]", MaterLast},
                     {"natmat-first-1-saturn", "natmat-first-1-saturn"}},
        SequenceCase{"mater_last_stays_after_empty_house",
                     {"[INTERP_NATAL_ANY_PLANET_IS_IN_HOUSE_MATER_FIRST(H12)]", MaterLast},
                     {"natmat-12-empty", MaterLast}},
        SequenceCase{"mater_last_stays_after_failed_condition",
                     {"{$IS_PLANET_IN_H(12)}", "x", "{$ENDIF}", MaterLast},
                     {MaterLast}},
        SequenceCase{"conjunctions_in_object_order",
                     {ConjSun, ConjSun, ConjSun, ConjMoon},
                     {"sun-moon", "sun-mercury", "sun-alone", "moon-alone"}},
        SequenceCase{"pair_told_under_either_object", {ConjMoon, ConjSun}, {"moon-sun", "sun-mercury"}},
        SequenceCase{"plain_and_mater_share_pairs", {ConjSunMater, ConjSun}, {"natmat-sun-moon", "sun-mercury"}},
        // No [NTMTSUCJ.ME]: Mercury is passed over and stays untold for the plain form.
        SequenceCase{"partner_without_section_not_marked",
                     {ConjSunMater, ConjSunMater, ConjSun},
                     {"natmat-sun-moon", "sun-alone", "sun-mercury"}},
        SequenceCase{"condition_sees_told_pairs",
                     {ConjSun, ConjSun, "{$IS_CONJ_WITH(SUN)}", "still", "{$ENDIF}", "after"},
                     {"sun-moon", "sun-mercury", "after"}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(NatalMacrosTest, HouseMaterSetsThePlanetEvenWithoutText) {
  // The output is not compared, since the side effect is what matters here. A report starts with
  // the Sun in this field, so finding Mars there proves that the macro set it.
  Run({"[INTERP_NATAL_PLANET_IN_HOUSE_MATER(MAR)]"});
  EXPECT_EQ(Report.CurrentHousePlanet, ocMars);
}

TEST_F(NatalMacrosTest, ToldSetsStartAfreshButTheLastHousePlanetCarriesOver) {
  // Venus, first in house 7, becomes the planet of the last house test and is what the second run
  // must still find.
  EXPECT_EQ(Run({"[INTERP_NATAL_ANY_PLANET_IS_IN_HOUSE_MATER_FIRST(H7)]", SignSun, ConjSun}),
            (std::vector<std::string>{"natmat-first-7-venus", "sun-pisces-primary", "sun-moon"}));
  // A cleared planet would give the Sun's house 6 text instead of Venus. Had the told sets
  // survived, the sign macro would stay in brackets and the conjunction would move on to
  // sun-mercury.
  EXPECT_EQ(Run({MaterLast, SignSun, ConjSun}),
            (std::vector<std::string>{"natmat-first-7-venus", "sun-pisces-primary", "sun-moon"}));
}

TEST_F(NatalMacrosTest, TestMacroShowsTheSetsTheFamiliesFilled) {
  // The first line fills the sets in three ways: the Sun's sign, the Sun's house by the plain
  // form, and Venus by the mater form, which enters both house sets.
  auto out = Run({SignSun + HouseSun + "[INTERP_NATAL_ANY_PLANET_IS_IN_HOUSE_MATER_FIRST(H7)]", "[TEST]"});
  // An ASSERT, because reading out[1] from a shorter result would be out of bounds.
  ASSERT_EQ(out.size(), 2u);
  // Members are shown as object numbers, 0 for the Sun and 3 for Venus, each followed by a comma.
  // The parts are separated by a bare \r, and the whole dump is still one output line.
  EXPECT_EQ(out[1],
            "PlanetInSignInterpreted=[0,]\rPlanetInHouseInterpreted=[0,3,]\r"
            "NatMatPlanetInHouseInterpreted=[3,]\rLast_NatMat_PlanetInHouseInterpreted=3\r");
}

TEST_F(NatalMacrosTest, UncomputedPlacesBuildNoSignKeyAndHouseZero) {
  // Set after the constructor, so this also relies on the section reading Chart when Run is
  // called.
  Chart.Lon[ocSun] = NotComputed;
  Chart.Lon[ocAsc] = NotComputed;
  // An uncomputed longitude gives sign 0, which has neither a code nor a ruler. No key can be
  // formed, so every macro here stays as written, including the ruler's name.
  EXPECT_EQ(Run({SignSun, "[INTERP_NATAL_CUSP_IN_SIGN(1)]", "[INTERP_NATAL_CUSP_IN_SIGN_MATER(1)]",
                 "[INTERP_NATAL_RUL_OF_THE_CUSP_IN_HOUSE(H1)][INSERT RULER OF ASCENDANT]"}),
            (std::vector<std::string>{SignSun, "[INTERP_NATAL_CUSP_IN_SIGN(1)]",
                                      "[INTERP_NATAL_CUSP_IN_SIGN_MATER(1)]",
                                      "[INTERP_NATAL_RUL_OF_THE_CUSP_IN_HOUSE(H1)][INSERT RULER OF ASCENDANT]"}));
  // Without cusps every planet stands in house 0, written as such into the key.
  EXPECT_EQ(Run({HouseSun, "[INTERP_NATAL_ANY_PLANET_IS_IN_HOUSE(H12)]"}),
            (std::vector<std::string>{"sun-house-0", "house-12-empty"}));
}

// Two objects alone in a chart: the Sun at a fixed place and a partner moved around it.
struct OrbCase {
  const char* Name;
  // Must be the Moon or Mercury: the test expects the sun-mercury text for anything that is not
  // the Moon.
  int Partner;
  // Longitudes in degrees from 0 up to 360; what counts is the shorter way round between them.
  double Sun, PartnerLon;
  std::int16_t PartnerFlag;
  // Whether the Sun's macro should find the partner; if not, the "alone" text is expected.
  bool Conjunct;
};

void PrintTo(const OrbCase& c, std::ostream* os) { *os << c.Name; }

class OrbTest : public NatalMacrosTest, public testing::WithParamInterface<OrbCase> {};

// Sun and Moon: orb 10, Sun and Mercury: orb 8.5; the macros count separations below orb + 1.
TEST_P(OrbTest, ConjunctionWithinOrbPlusOneDegree) {
  const OrbCase& c = GetParam();
  // Replaces the fixture's chart, so no other planet can be found. The ascendant, which has a code
  // of its own, lies at 195, far out of orb from a Sun at 10 or 355.
  Chart = EqualHouseChart("Adam", 195.0, {{ocSun, c.Sun}, {c.Partner, c.PartnerLon}});
  // Set after the chart is built, because the assignment above replaces all flags as well.
  Chart.ObjectFlags[c.Partner] = c.PartnerFlag;
  const std::string pair = c.Partner == ocMoon ? "sun-moon" : "sun-mercury";
  EXPECT_EQ(Run({ConjSun}), std::vector<std::string>{c.Conjunct ? pair : "sun-alone"});
}

// The comparison is strict: from 10.0 the Moon at 20.99 is 10.99 away and counts, while at 21.0 it
// is exactly 11 away and does not. The values on the limit, 11 and 9.5, are exact in binary, so
// rounding cannot tip them. A Sun at 355 and a Moon at 4.9 are 9.9 apart across 0 degrees; plain
// subtraction would give 350.1 and miss them.
INSTANTIATE_TEST_SUITE_P(
    Boundaries, OrbTest,
    testing::Values(OrbCase{"moon_9_5", ocMoon, 10.0, 19.5, FlagAllAspects, true},
                    OrbCase{"moon_10_5", ocMoon, 10.0, 20.5, FlagAllAspects, true},
                    OrbCase{"moon_just_inside", ocMoon, 10.0, 20.99, FlagAllAspects, true},
                    OrbCase{"moon_exactly_orb_plus_one", ocMoon, 10.0, 21.0, FlagAllAspects, false},
                    OrbCase{"moon_11_5", ocMoon, 10.0, 21.5, FlagAllAspects, false},
                    OrbCase{"moon_behind", ocMoon, 10.0, 0.5, FlagAllAspects, true},
                    OrbCase{"moon_across_aries_point", ocMoon, 355.0, 4.9, FlagAllAspects, true},
                    OrbCase{"mercury_just_inside", ocMercury, 10.0, 19.49, FlagAllAspects, true},
                    OrbCase{"mercury_exactly_orb_plus_one", ocMercury, 10.0, 19.5, FlagAllAspects, false},
                    // Only objects that take part in all aspects are partners.
                    OrbCase{"partner_in_conjunctions_only", ocMoon, 10.0, 12.0, FlagConjunctionsOnly, false},
                    OrbCase{"partner_in_no_aspects", ocMoon, 10.0, 12.0, FlagNoAspects, false}),
    [](const auto& info) { return std::string(info.param.Name); });

// Pins the lookups that keys depend on, including the indexes just outside each table, where the
// answer must be no value rather than a neighbouring entry.
TEST(NatalCodes, TablesAndTheirBounds) {
  EXPECT_EQ(PlanetCodeOf(ocSun), "SU");
  EXPECT_EQ(PlanetCodeOf(ocPluto), "PL");
  EXPECT_EQ(PlanetCodeOf(ocAsc), "AS");
  EXPECT_EQ(PlanetCodeOf(ocChiron), "");
  // The midheaven has no code although it takes part in aspects, which is why Jupiter counts as
  // alone in the macro cases.
  EXPECT_FALSE(PlanetCodeOf(ocMC));
  EXPECT_FALSE(PlanetCodeOf(-1));
  EXPECT_EQ(SignCodeOf(1), "AR");
  EXPECT_EQ(SignCodeOf(12), "PI");
  // Signs count from 1, and 0 is what an uncomputed position yields, so this missing value is what
  // leaves sign macros standing.
  EXPECT_FALSE(SignCodeOf(0));
  EXPECT_FALSE(SignCodeOf(13));
  // Listed from Aries to Pisces, so sign n is at index n - 1. Venus and Mercury each appear twice,
  // and Scorpio, Aquarius and Pisces have Pluto, Uranus and Neptune. Entry 7, Libra, gives the
  // Venus that the ruler cases expect.
  const ObjectCode rulers[12] = {ocMars,  ocVenus, ocMercury, ocMoon,   ocSun,    ocMercury,
                                 ocVenus, ocPluto, ocJupiter, ocSaturn, ocUranus, ocNeptune};
  // The streamed number tells which sign failed, as the loop would otherwise report the same line
  // for all twelve.
  for (int sign = 1; sign <= 12; ++sign) EXPECT_EQ(SignRuler(sign), rulers[sign - 1]) << sign;
  EXPECT_FALSE(SignRuler(0));
  EXPECT_EQ(SignOfComputed(NotComputed), 0);
  // The top edge of the circle: 359.9 / 30 is 11.99, cut to 11, plus one is 12, so the last
  // fraction of Pisces does not spill into a thirteenth sign.
  EXPECT_EQ(SignOfComputed(359.9), 12);
}

}  // namespace
