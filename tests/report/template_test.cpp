/*
 * Runs small templates through the report's template processor and compares the lines that come
 * out. Conditions in {$...} decide which lines stay, and macros are then replaced pass by pass
 * within a line. Other tests skip the processor and put conditions or a single macro to a
 * TTemplateRun directly. Two kinds of state carry over between steps: the report holds the planet
 * of the last house test, the pronouns and the bar scores, while the run holds the sets of what
 * has been told. A house condition must therefore come before whatever uses the planet it found.
 */
#include "report/template.h"

#include <gtest/gtest.h>

#include "tests/report/test_util.h"

namespace {

// A report run over two fixed charts, with a knowledge file of its own.
class TemplateTest : public TemplateRunTest {
 protected:
  // The report refers to the fixture's own charts, so a test may assign a new Chart1 afterwards
  // and the conditions see it.
  TemplateTest() {
    Knowledge = Dir.write("Full.txt", "@[A]\r\nalpha\r\n");
    Chart1 = EqualHouseChart("Adam", 0.0, {{ocSun, 10.0}, {ocMoon, 100.0}, {ocVenus, 195.0}});
    Chart2 = EqualHouseChart("Eve", 90.0, {{ocSun, 200.0}});
    AdamsSection(Chart1, Chart2);
    Report.ReportBirthPlace = "Oslo";
  }

  ScratchFolder Dir;
  TChartRec Chart1, Chart2;
};

using BlockCase = TemplateCase;

// TemplateTest is already a gtest fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class BlockTest : public TemplateTest, public testing::WithParamInterface<BlockCase> {};

// {$IN_HOUSE} is true at the start of a report (the planet of the last house test starts as the
// Sun) and {$1_SPACE} is always false: one true and one false condition without other state.
TEST_P(BlockTest, KeepsAndDropsLines) { EXPECT_EQ(Run(GetParam().Templ), GetParam().Out); }

// While a false block is skipped, its lines are not looked at except for an {$ENDIF}, so an inner
// one ends the outer block and "c" is kept. After a true condition the next line is not evaluated
// either: {$1_SPACE} vanishes without hiding "x". Row names become test names, so they must be
// unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Conditions, BlockTest,
    testing::Values(
        BlockCase{"true_block", {"{$IN_HOUSE}", "text", "{$ENDIF}", "after"}, {"text", "after"}},
        BlockCase{"false_block", {"before", "{$1_SPACE}", "a", "b", "{$ENDIF}", "after"}, {"before", "after"}},
        BlockCase{"un_space_false", {"{$UN_SPACE}", "a", "{$ENDIF}"}, {}},
        BlockCase{"nested_closed_by_first_endif",
                  {"{$1_SPACE}", "a", "{$IN_HOUSE}", "b", "{$ENDIF}", "c", "{$ENDIF}", "d"},
                  {"c", "d"}},
        BlockCase{"condition_after_true_condition_not_evaluated",
                  {"{$IN_HOUSE}", "{$1_SPACE}", "x", "{$ENDIF}", "y"},
                  {"x", "y"}},
        BlockCase{"false_without_endif_keeps_last_line", {"{$1_SPACE}", "a", "b", "last"}, {"last"}},
        BlockCase{"true_condition_as_last_line", {"a", "{$IN_HOUSE}"}, {"a", ""}},
        BlockCase{"false_condition_as_last_line", {"a", "{$1_SPACE}"}, {"a"}},
        BlockCase{"empty_template", {}, {""}},
        BlockCase{"unknown_condition_is_false", {"{$NO_SUCH_TEST}", "a", "{$ENDIF}", "b"}, {"b"}},
        BlockCase{"line_with_condition_mark_never_output", {"a {$ENDIF} b", "x{$y"}, {}},
        BlockCase{"empty_lines_kept", {"", "a", ""}, {"", "a", ""}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(TemplateTest, ProcessesOnlyTheGivenRange) {
  std::vector<std::string> templ{"zero", "one", "two", "three"};
  std::vector<std::string> out;
  // The first 1 and 2 are the section person and the other person; the second pair is the first
  // and last template line, both included and counted from 0. A return of 0 means success.
  ASSERT_EQ(ProcessTemplate(Report, 1, 2, templ, out, 1, 2, Knowledge), 0);
  EXPECT_EQ(out, (std::vector<std::string>{"one", "two"}));
}

TEST_F(TemplateTest, UnloadableKnowledgeFileAppendsNothing) {
  // Writing a file inside it creates the directory, so "folder" exists but cannot be read as a
  // file. This covers a path that a mere existence check would accept.
  Dir.write("folder/inside.txt", "");
  for (const char* name : {"none.txt", "folder"}) {
    std::vector<std::string> out{"kept"};
    // The knowledge file is loaded before any output is written, so on failure the result is 1 and
    // earlier lines stay untouched.
    EXPECT_EQ(ProcessTemplate(Report, 1, 2, {"[INSERT NAME]"}, out, 0, 0, Dir.prefix() + name), 1) << name;
    EXPECT_EQ(out, std::vector<std::string>{"kept"}) << name;
  }
}

// One pass replaces one [INSERT NAME 1], so 25 of them leave five over. The cap also ends lines
// whose brackets never go away.
TEST_F(TemplateTest, AtMostTwentyPassesPerLine) {
  std::string line;
  for (int i = 0; i < 25; ++i) line += "[INSERT NAME 1]";
  std::string expected;
  for (int i = 0; i < 20; ++i) expected += "Adam";
  for (int i = 0; i < 5; ++i) expected += "[INSERT NAME 1]";
  EXPECT_EQ(Run({line}), std::vector<std::string>{expected});
}

TEST_F(TemplateTest, LineWithoutBracketGetsOnePass) {
  // Two of each: one pass fills the first occurrence only.
  EXPECT_EQ(Run({"{HIS/HER} (HE/SHE) {HIS/HER} (HE/SHE)"}), std::vector<std::string>{"his he {HIS/HER} (HE/SHE)"});
}

// [FONT1] and [SERVE] are never replaced here, so the line still holds a bracket after both names
// are in and goes through further passes. Those passes must change nothing.
TEST_F(TemplateTest, MarkupKeepsTheLineInPassesWithoutHarm) {
  EXPECT_EQ(Run({"[FONT1][INSERT NAME] and [INSERT NAME 2][SERVE]"}),
            std::vector<std::string>{"[FONT1]Adam and Eve[SERVE]"});
}

TEST_F(TemplateTest, UnknownMacroStaysAsWritten) {
  EXPECT_EQ(Run({"[INTERP_NATAL_PLANET_IN_SIGN(SUN)] [NO SUCH MACRO]"}),
            std::vector<std::string>{"[INTERP_NATAL_PLANET_IN_SIGN(SUN)] [NO SUCH MACRO]"});
}

struct TextMacroCase {
  const char* Macro;
  const char* Male;    // section person male
  const char* Female;  // section person female
};

// gtest finds this overload through the type's namespace and uses it to name the case in messages;
// otherwise it would print the raw bytes of the struct.
void PrintTo(const TextMacroCase& c, std::ostream* os) { *os << c.Macro; }

class TextMacroTest : public TemplateTest, public testing::WithParamInterface<TextMacroCase> {};

TEST_P(TextMacroTest, InsertsValueBySex) {
  const auto& c = GetParam();
  SetPersonPronouns(Report.ReportPronouns, SexMale);
  // This takes the sex of the section person, not of the other one, and the pronouns stored are of
  // the opposite sex: for a man the _OTHER macros give "her".
  SetOtherPronouns(Report.ReportPronouns, SexMale);
  EXPECT_EQ(Run({c.Macro}), std::vector<std::string>{c.Male});
  // The second half reuses the same report, so these calls must overwrite every pronoun set for
  // the man.
  SetPersonPronouns(Report.ReportPronouns, SexFemale);
  SetOtherPronouns(Report.ReportPronouns, SexFemale);
  EXPECT_EQ(Run({c.Macro}), std::vector<std::string>{c.Female});
}

// Many macros begin alike, such as [HIS/HER], [HIS/HERS] and [HIS/HER_CAPITAL], so each must be
// matched up to its closing bracket. One _CAPITAL raises the first letter, two raise the whole
// word. Forms that name 1 or 2 give the section person.
INSTANTIATE_TEST_SUITE_P(
    Names, TextMacroTest,
    testing::Values(
        TextMacroCase{"[INSERT NAME]", "Adam", "Adam"}, TextMacroCase{"[INSERT NAME 1]", "Adam", "Adam"},
        TextMacroCase{"[INSERT NAME 2]", "Eve", "Eve"}, TextMacroCase{"[INSERT NAME ONE]", "Adam", "Adam"},
        TextMacroCase{"[INSERT NAME 1/2]", "Adam", "Adam"}, TextMacroCase{"[INSERT NAME 1 or 2]", "Adam", "Adam"},
        TextMacroCase{"[INSERT NAME OTHER]", "Eve", "Eve"}, TextMacroCase{"[OTHER]", "Eve", "Eve"},
        TextMacroCase{"[INSERT NAME 1 OR 2]", "Adam", "Adam"}, TextMacroCase{"[NAME2]", "Eve", "Eve"},
        TextMacroCase{"[INSERT PLACE OF BIRTH]", "Oslo", "Oslo"}, TextMacroCase{"[HIM/HER_OTHER]", "her", "him"},
        TextMacroCase{"[HIMSELF/HERSELF_OTHER]", "herself", "himself"},
        TextMacroCase{"[HIS/HER_OTHER]", "her", "his"}, TextMacroCase{"[HE/SHE_OTHER]", "she", "he"},
        TextMacroCase{"[HIM/HER]", "him", "her"}, TextMacroCase{"[HIMSELF/HERSELF]", "himself", "herself"},
        TextMacroCase{"[HIS/HER]", "his", "her"}, TextMacroCase{"[HIS/HERS]", "his", "her"},
        TextMacroCase{"{HIS/HER}", "his", "her"}, TextMacroCase{"[HE/SHE]", "he", "she"},
        TextMacroCase{"(HE/SHE)", "he", "she"}, TextMacroCase{"[HIM/HER_CAPITAL]", "Him", "Her"},
        TextMacroCase{"[HIS/HER_CAPITAL]", "His", "Her"}, TextMacroCase{"[HIS/HERS_CAPITAL]", "His", "Her"},
        TextMacroCase{"[HE/SHE_CAPITAL]", "He", "She"}, TextMacroCase{"[HIM/HER_CAPITAL_CAPITAL]", "HIM", "HER"},
        TextMacroCase{"[HIS/HER_CAPITAL_CAPITAL]", "HIS", "HER"},
        TextMacroCase{"[HE/SHE_CAPITAL_CAPITAL]", "HE", "SHE"}));

// Of the brackets only the opening ones are replaced, since neither a macro nor a condition can
// start without one. The ampersands of the new entities must not be escaped again.
TEST(VisitorText, EscapesEverythingThatCouldActLater) {
  EXPECT_EQ(VisitorText("Ann & <b>\"Jo\"'s</b> [INSERT NAME 2] {$1_SPACE} (HE/SHE)"),
            "Ann &#38; &#60;b&#62;&#34;Jo&#34;&#39;s&#60;/b&#62; &#91;INSERT NAME 2] &#123;$1_SPACE} "
            "&#40;HE/SHE)");
  EXPECT_EQ(VisitorText("Jos\xE9 M\xFCller"), "Jos\xE9 M\xFCller");  // code page 1251 letters stay
}

// The name enters the line in one pass and later passes read it again. Because its brackets are
// entities by then, the [INSERT NAME 2] inside it is not filled with "Eve".
TEST_F(TemplateTest, VisitorNameNeverActsAsMacroMarkupOrHtml) {
  Report.ReportName1 = "<script>x</script>[INSERT NAME 2][FONT1]{$1_SPACE}";
  auto out = Run({"Dear [INSERT NAME 1]!"});
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0], "Dear &#60;script&#62;x&#60;/script&#62;&#91;INSERT NAME 2]&#91;FONT1]&#123;$1_SPACE}!");
}

TEST_F(TemplateTest, TestMacroShowsToldSetsAndHousePlanet) {
  TTemplateRun run(Report, 1, 2);
  run.PlanetInSignInterpreted.Include(ocSun);
  run.PlanetInSignInterpreted.Include(ocVenus);
  // The bar after the macro shows that the text behind it survives the replacement.
  run.Line = "[TEST]|";
  ExpandTestMacro(run);
  EXPECT_EQ(run.Line,
            "PlanetInSignInterpreted=[0,3,]\rPlanetInHouseInterpreted=[]\r"
            "NatMatPlanetInHouseInterpreted=[]\rLast_NatMat_PlanetInHouseInterpreted=0\r|");
  Report.CurrentHousePlanet = -1;
  run.Line = "[TEST]";
  ExpandTestMacro(run);
  EXPECT_NE(run.Line.find("Last_NatMat_PlanetInHouseInterpreted=-1\r"), std::string::npos);
}

TEST(ObjectSetToText, ListsMembersUpToHundred) {
  TObjectSet set;
  EXPECT_EQ(ObjectSetToText(set), "[]");
  // Added out of order and partly above 100: the text is ascending, leaves out 101 and 207, and
  // ends each number with a comma, the last one too.
  for (int n : {100, 5, 101, 207, 0}) set.Include(n);
  EXPECT_EQ(ObjectSetToText(set), "[0,5,100,]");
}

TEST_F(TemplateTest, PlanetInHouseConditionTakesFirstUntoldPlanet) {
  // Chart 1: equal houses from 0 Aries; Sun house 1, Moon house 4, Venus house 7.
  TTemplateRun run(Report, 1, 2);
  EXPECT_TRUE(EvalTemplateCondition(run, "{$IS_PLANET_IN_H(7)}"));
  EXPECT_EQ(Report.CurrentHousePlanet, ocVenus);
  EXPECT_TRUE(EvalTemplateCondition(run, "{$IN_HOUSE}"));

  // Once Venus counts as told, house 7 has no untold planet left. The failed test also resets the
  // current planet to -1, so {$IN_HOUSE} turns false and does not keep the earlier answer.
  run.PlanetInHouseInterpreted.Include(ocVenus);
  EXPECT_FALSE(EvalTemplateCondition(run, "{$IS_PLANET_IN_H(7)}"));
  EXPECT_EQ(Report.CurrentHousePlanet, -1);
  EXPECT_FALSE(EvalTemplateCondition(run, "{$IN_HOUSE}"));

  EXPECT_TRUE(EvalTemplateCondition(run, "{$IS_PLANET_IN_H(1)}"));
  EXPECT_EQ(Report.CurrentHousePlanet, ocSun);
  // House 1 was true just before, so reading only the first digit of 12 would show up here as
  // true.
  EXPECT_FALSE(EvalTemplateCondition(run, "{$IS_PLANET_IN_H(12)}"));
  // "IS_PLANET_IN_H(12)" is not read as house 1.
  EXPECT_EQ(Report.CurrentHousePlanet, -1);
}

// Chart 1 has its Moon at 100, also in house 4, so the condition would hold on the wrong chart
// too. Only the check for the Sun tells the two apart.
TEST_F(TemplateTest, PlanetInHouseConditionOnTheSecondChart) {
  // The section's chart decides: chart 2 has equal houses from 0 Cancer, its Sun at 200 in house 4.
  TTemplateRun run(Report, 2, 1);
  EXPECT_TRUE(EvalTemplateCondition(run, "{$IS_PLANET_IN_H(4)}"));
  EXPECT_EQ(Report.CurrentHousePlanet, ocSun);
}

struct ConjCase {
  double Sun, Other;
  int OtherPlanet;
  bool Conj;
};

void PrintTo(const ConjCase& c, std::ostream* os) { *os << c.Sun << " " << c.OtherPlanet << "@" << c.Other; }

class ConjunctionConditionTest : public TemplateTest, public testing::WithParamInterface<ConjCase> {};

TEST_P(ConjunctionConditionTest, CountsSeparationsBelowOrbPlusOne) {
  const auto& c = GetParam();
  Chart1 = EqualHouseChart("Adam", 0.0, {{ocSun, c.Sun}, {c.OtherPlanet, c.Other}});
  TTemplateRun run(Report, 1, 2);
  EXPECT_EQ(EvalTemplateCondition(run, "{$IS_CONJ_WITH(SUN)}"), c.Conj);
}

// Sun and Moon: orb (100 + 100) / 20 = 10 degrees; Sun and Mercury (100 + 70) / 20 = 8.5.
INSTANTIATE_TEST_SUITE_P(Orbs, ConjunctionConditionTest,
                         testing::Values(ConjCase{10.0, 19.5, ocMoon, true}, ConjCase{10.0, 20.5, ocMoon, true},
                                         ConjCase{10.0, 21.5, ocMoon, false}, ConjCase{355.0, 5.0, ocMoon, true},
                                         ConjCase{10.0, 19.4, ocMercury, true},
                                         ConjCase{10.0, 19.6, ocMercury, false},
                                         ConjCase{10.0, 200.0, ocMoon, false}));

TEST_F(TemplateTest, ConjunctionConditionSkipsToldPairs) {
  Chart1 = EqualHouseChart("Adam", 0.0, {{ocSun, 10.0}, {ocMoon, 12.0}});
  TTemplateRun run(Report, 1, 2);
  EXPECT_TRUE(EvalTemplateCondition(run, "{$IS_CONJ_WITH(SEL)}"));
  // The planet named in the condition comes first in the index and its partner second. With this
  // pair marked, no other placed point is close to the Moon.
  run.ConjunctionPairsTold[ocMoon][ocSun] = 1;
  EXPECT_FALSE(EvalTemplateCondition(run, "{$IS_CONJ_WITH(SEL)}"));
  // An unknown planet code makes the condition false instead of choosing some planet by default.
  EXPECT_FALSE(EvalTemplateCondition(run, "{$IS_CONJ_WITH(XYZ)}"));
}

struct ScaleCase {
  const char* Condition;
  int Harmonic, Density;
  bool Holds;
};

void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.Condition << " " << c.Harmonic << "/" << c.Density; }

class ScaleConditionTest : public TemplateTest, public testing::WithParamInterface<ScaleCase> {};

// The scores are set by hand, so the conditions are tested without drawing a bar.
TEST_P(ScaleConditionTest, ReadsTheBarsValues) {
  const auto& c = GetParam();
  Report.HarmonicScore = c.Harmonic;
  Report.DensityClass = c.Density;
  TTemplateRun run(Report, 1, 2);
  EXPECT_EQ(EvalTemplateCondition(run, c.Condition), c.Holds);
}

// The rows sit on both sides of each limit: 10 and 11 for low, 19 and 20 for high. Density 0, the
// state before any bar, does not pass as class 1.
INSTANTIATE_TEST_SUITE_P(Bars, ScaleConditionTest,
                         testing::Values(ScaleCase{"{$SYNASTRY_HARMONIC_SCALE_LOW}", 10, 0, true},
                                         ScaleCase{"{$SYNASTRY_HARMONIC_SCALE_LOW}", 11, 0, false},
                                         ScaleCase{"{$SYNASTRY_HARMONIC_SCALE_MIDDLE}", 10, 0, false},
                                         ScaleCase{"{$SYNASTRY_HARMONIC_SCALE_MIDDLE}", 15, 0, true},
                                         ScaleCase{"{$SYNASTRY_HARMONIC_SCALE_MIDDLE}", 20, 0, false},
                                         ScaleCase{"{$SYNASTRY_HARMONIC_SCALE_HIGH}", 20, 0, true},
                                         ScaleCase{"{$SYNASTRY_HARMONIC_SCALE_HIGH}", 19, 0, false},
                                         ScaleCase{"{$SYNASTRY_DENSITY_SCALE(1)}", 0, 1, true},
                                         ScaleCase{"{$SYNASTRY_DENSITY_SCALE(3)}", 0, 3, true},
                                         ScaleCase{"{$SYNASTRY_DENSITY_SCALE(3)}", 0, 4, false},
                                         ScaleCase{"{$SYNASTRY_DENSITY_SCALE(5)}", 0, 5, true},
                                         ScaleCase{"{$SYNASTRY_DENSITY_SCALE(1)}", 0, 0, false}));

}  // namespace
