// Interpretation of the aspects between two charts, against a small knowledge file of its own.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "report/report.h"
#include "report/synastry_aspects.h"
#include "report/template.h"
#include "tests/report/test_util.h"

namespace {

const std::string KnowledgeFile = std::string(SYN_TEST_DIR) + "/fixtures/synastry/knowledge.txt";

// A chart with only the given points, selected the way a report selects person 1's objects.
TChartRec Person(const char* name, std::initializer_list<std::pair<int, double>> points) {
  TChartRec c;
  c.PersonName = name;
  // The fill has to come before the loop, or it would wipe the longitudes given. A point not
  // listed keeps NotComputed and so forms no aspect.
  c.Lon.fill(NotComputed);
  SetReportObjectFlags(c);
  for (auto [obj, lon] : points) c.Lon[obj] = lon;
  return c;
}

std::string Heading(const std::string& text) { return "[FONT2A]\r\n" + text + "\r\n[FONT1][SERVE]"; }

class SynastryAspectsTest : public TemplateRunTest {
 protected:
  SynastryAspectsTest() {
    Knowledge = KnowledgeFile;
    // The report holds pointers to the fixture's members, so a test can assign a new Person1 or
    // Person2 and the next expansion reads it.
    Report.Charts[1] = &Person1;
    Report.Charts[2] = &Person2;
    Report.PersonSex[1] = SexMale;
    Report.PersonSex[2] = SexFemale;
  }
  // The current line after one expansion of the variant.
  std::string Expand(const std::string& line, int variant) {
    // A new run for each call starts with no pairs told, so one test may expand the same variant
    // several times; in a shared run the second call would find the pair already told.
    TTemplateRun run(Report, 1, 2);
    EXPECT_EQ(run.Knowledge.LoadFile(KnowledgeFile), 0);
    run.Line = line;
    ExpandSynastryAspects(run, variant);
    return run.Line;
  }
  TChartRec Person1, Person2;
};

struct PairCase {
  const char* What;
  int Object1;
  double Lon1;
  int Object2;
  double Lon2;
  int Variant;
  std::string Line;
};

// The fixture already brings in testing::Test, so only WithParamInterface is added; TestWithParam
// would make it a base twice.
class PairTest : public SynastryAspectsTest, public testing::WithParamInterface<PairCase> {};

TEST_P(PairTest, KeyHeadingAndText) {
  const auto& c = GetParam();
  Person1 = Person("John", {{c.Object1, c.Lon1}});
  Person2 = Person("Mary", {{c.Object2, c.Lon2}});
  // The words around the macro are missing from the expected lines: an expansion replaces the
  // whole line, and a pair without an aspect or a text empties it.
  EXPECT_EQ(Expand("Before " + SynastryAspectsMacro(c.Variant) + " after", c.Variant), c.Line);
}

// An aspect must be less than 5 degrees off: Venus 40 and Saturn 131 are 91 apart, 1 off the
// square, while Sun 28 and Moon 33 are exactly 5 off the conjunction and give nothing. The
// characters named in a text follow the 30 degree sign of each longitude: Moon 118 lies in 90-120
// and Mars 121 in the next sign, so they get different ones.
INSTANTIATE_TEST_SUITE_P(
    Readings, PairTest,
    testing::Values(
        // Found in the other order; the empty text line is left out.
        PairCase{"two lights conjunct read favourably", ocSun, 28, ocMoon, 32, 1,
                 Heading("John's Sun / Mary's Moon  (angel conjunction)") +
                     "\r\nJohn's warmth meets Mary's care; he gives and she takes."
                     "\r\nthe Loyal Warrior and the Voice of Reason."},
        PairCase{"a soft and a hard planet conjunct read unfavourably", ocMoon, 118, ocMars, 121, 2,
                 Heading("John's Moon / Mary's Mars  (devil conjunction)") +
                     "\r\nShe pushes and Her temper flares; the self-defensive Nervous Nellie meets the pushy "
                     "egomaniac."},
        PairCase{"a key found in the other order still names person 1 first", ocVenus, 40, ocSaturn, 131, 4,
                 Heading("John's Venus / Mary's Saturn  (devil square)") +
                     "\r\nThe Venus of John cools before the Saturn of Mary."},
        PairCase{"the ascendant", ocSun, 10, ocAsc, 130, 1,
                 Heading("John's Sun / Mary's Asc  (angel trine)") + "\r\nThe Sun lights the ascendant."},
        PairCase{"a section of one line gives the heading alone", ocMercury, 200, ocSaturn, 203, 5,
                 Heading("John's Mercury / Mary's Saturn  (angel conjunction)")},
        PairCase{"the first order wins when both exist", ocVenus, 40, ocMars, 100, 4,
                 Heading("John's Venus / Mary's Mars  (angel sextile)") +
                     "\r\nVenus and Mars in the order of the first person."},
        PairCase{"4.99 degrees off", ocSun, 28, ocMoon, 32.99, 1,
                 Heading("John's Sun / Mary's Moon  (angel conjunction)") +
                     "\r\nJohn's warmth meets Mary's care; he gives and she takes."
                     "\r\nthe Loyal Warrior and the Voice of Reason."},
        PairCase{"5 degrees off is no aspect: the line goes", ocSun, 28, ocMoon, 33, 1, ""},
        PairCase{"no text for the pair", ocJupiter, 10, ocJupiter, 12, 5, ""},
        PairCase{"outside the groups", ocJupiter, 10, ocSun, 12, 1, ""},
        PairCase{"the midheaven has no code and is passed over", ocMC, 50, ocSun, 52, 5, ""}));

TEST_F(SynastryAspectsTest, OnlyItsOwnMacroActs) {
  // Sun 28 and Moon 32 are a pair that variant 1 tells, so an unchanged line shows that the macro
  // did not match. Had it matched without finding an aspect, the line would be empty.
  Person1 = Person("John", {{ocSun, 28}});
  Person2 = Person("Mary", {{ocMoon, 32}});
  EXPECT_EQ(Expand("no macro here", 1), "no macro here");
  EXPECT_EQ(Expand("{SYNASTRY_ASPECTS_INTERP(1)}", 2), "{SYNASTRY_ASPECTS_INTERP(1)}");
  EXPECT_EQ(Expand("{SYNASTRY_ASPECTS_INTERP(1)}", 6), "{SYNASTRY_ASPECTS_INTERP(1)}");
}

TEST_F(SynastryAspectsTest, PlaceholderRoundsAndAWomansPronouns) {
  Report.PersonSex[1] = SexFemale;
  Report.PersonSex[2] = SexMale;
  // A typed name shows as typed: it is never read as a placeholder.
  Person1 = Person("Ann [HE/SHE]", {{ocMoon, 100}});
  Person2 = Person("Bob", {{ocSun, 190}});
  // 25 rounds fill both [HE/SHE] and 25 of the 26 [HIM/HER].
  std::string text = "she she ";
  // Each round replaces the first occurrence of every placeholder, so the limit counts per
  // placeholder: one [HIM/HER] is left over while the different ones after it are still filled.
  for (int i = 0; i < 25; ++i) text += "her ";
  text += "[HIM/HER] her she him";
  EXPECT_EQ(Expand("{SYNASTRY_ASPECTS_INTERP(1)}", 1),
            Heading("Ann &#91;HE/SHE]'s Moon / Bob's Sun  (devil square)") + "\r\n" + text);

  // The pronouns follow the owner of Mars, here the man, where Mary's Mars in the pair cases gives
  // She and Her. Moon 100 and Mars 103 share the sign 90-120, hence the same character twice.
  Person2 = Person("Bob", {{ocMars, 103}});
  EXPECT_EQ(Expand("{SYNASTRY_ASPECTS_INTERP(2)}", 2),
            Heading("Ann &#91;HE/SHE]'s Moon / Bob's Mars  (devil conjunction)") +
                "\r\nHe pushes and His temper flares; the self-defensive Nervous Nellie meets the "
                "self-defensive Nervous Nellie.");
}

// Both selection flags come from the section's chart.
TEST_F(SynastryAspectsTest, SelectionOfTheSectionsChartDecides) {
  Person1 = Person("John", {{ocSun, 28}});
  Person2 = Person("Mary", {{ocMoon, 32}});
  Person2.ObjectFlags[ocMoon] = FlagNotSelected;
  EXPECT_NE(Expand("{SYNASTRY_ASPECTS_INTERP(1)}", 1), "");
  // Mary's Moon is selected again first, so that only the flag in John's chart can empty the line.
  // His chart has no Moon longitude, yet its Moon flag decides about Mary's Moon.
  Person2.ObjectFlags[ocMoon] = FlagAllAspects;
  Person1.ObjectFlags[ocMoon] = FlagNoAspects;
  EXPECT_EQ(Expand("{SYNASTRY_ASPECTS_INTERP(1)}", 1), "");
}

// Person 1: Sun 10, Moon 200, Mars 300; person 2: Moon 12, Venus 14, Sun 60, Saturn 190, Mars 203.
// Their aspects: Sun-Moon, Sun-Venus and Sun-Saturn, Moon-Mars, Mars-Sun.
TEST_F(SynastryAspectsTest, PairsAreToldOnceInATemplateRunInGroupOrder) {
  // Distances are taken the short way round: Mars 300 and Sun 60 are 240 degrees apart one way and
  // 120 the other, a trine. Moon 200 and Saturn 190, 10 apart, form no aspect.
  Person1 = Person("John", {{ocSun, 10}, {ocMoon, 200}, {ocMars, 300}});
  Person2 = Person("Mary", {{ocMoon, 12}, {ocVenus, 14}, {ocSun, 60}, {ocSaturn, 190}, {ocMars, 203}});
  const std::vector<std::string> templ = {"{SYNASTRY_ASPECTS_INTERP(1)}", "{SYNASTRY_ASPECTS_INTERP(2)}",
                                          "{SYNASTRY_ASPECTS_INTERP(3)}", "{SYNASTRY_ASPECTS_INTERP(5)}"};
  // The last line comes out empty because the lines before it have told all five aspects. Several
  // pairs under one macro are joined by a line break, each with its own heading.
  const std::vector<std::string> expected = {
      Heading("John's Sun / Mary's Moon  (angel conjunction)") +
          "\r\nJohn's warmth meets Mary's care; he gives and she takes.\r\nthe Loyal Warrior and the Loyal "
          "Warrior.",
      // Person 1's lights with person 2's Venus and Mars, then person 1's Venus and Mars with person
      // 2's lights.
      Heading("John's Sun / Mary's Venus  (devil conjunction)") + "\r\nSun and Venus.\r\n" +
          Heading("John's Moon / Mary's Mars  (devil conjunction)") +
          "\r\nShe pushes and Her temper flares; the artful dodger meets the artful dodger.\r\n" +
          Heading("John's Mars / Mary's Sun  (angel trine)") + "\r\nMars and Sun.",
      Heading("John's Sun / Mary's Saturn  (devil opposition)") + "\r\nSun and Saturn.", ""};
  EXPECT_EQ(Run(templ), expected);
  // A new template run tells them afresh.
  EXPECT_EQ(Run(templ), expected);
}

TEST(SynastryReading, ByKindAndNature) {
  struct Case {
    int P, Q, Kind;
    const char* Reading;
  };
  // Under kind 1 the two objects decide: the Sun reads LOW with Neptune but HI with the Moon, in
  // either order. Moon and Venus, HI under 2 and LOW under 3, show the kind deciding instead.
  for (auto c :
       {Case{ocSun, ocMoon, 1, "HI"}, Case{ocMoon, ocSun, 1, "HI"}, Case{ocMoon, ocMoon, 1, "HI"},
        Case{ocMoon, ocMars, 1, "LOW"}, Case{ocSaturn, ocVenus, 1, "LOW"}, Case{ocSun, ocNeptune, 1, "LOW"},
        Case{ocMercury, ocSaturn, 1, "HI"}, Case{ocSun, ocMars, 1, "HI"}, Case{ocVenus, ocJupiter, 1, "HI"},
        Case{ocAsc, ocSaturn, 1, "HI"}, Case{ocMoon, ocVenus, 2, "HI"}, Case{ocMoon, ocVenus, 3, "LOW"},
        Case{ocSun, ocSaturn, 4, "HI"}, Case{ocVenus, ocJupiter, 5, "LOW"}})
    EXPECT_EQ(SynastryReading(c.P, c.Q, c.Kind), c.Reading) << c.P << " " << c.Q << " " << c.Kind;
}

TEST(SynastryGroups, VariantsAndTheirExchange) {
  TObjectSet a, b;
  ASSERT_TRUE(SynastryVariantGroups(2, a, b));
  EXPECT_EQ(a, SynastryGroup(1));
  EXPECT_EQ(b, SynastryGroup(2));
  // A negative variant exchanges the sides: 4 pairs group 2 with group 3, so -4 gives group 3
  // first. 0 and 6 lie outside the range and return false.
  ASSERT_TRUE(SynastryVariantGroups(-4, a, b));
  EXPECT_EQ(a, SynastryGroup(3));
  EXPECT_EQ(b, SynastryGroup(2));
  EXPECT_EQ(SynastryGroup(3).Count(), ObjectCount);
  EXPECT_FALSE(SynastryVariantGroups(0, a, b));
  EXPECT_FALSE(SynastryVariantGroups(6, a, b));
  // The macro text drops the sign, so both directions of a variant answer to the same template
  // macro.
  EXPECT_EQ(SynastryAspectsMacro(-3), "{SYNASTRY_ASPECTS_INTERP(3)}");
}

TEST(CapitalizeFirst, FirstByteOnly) {
  EXPECT_EQ(CapitalizeFirst(""), "");
  EXPECT_EQ(CapitalizeFirst("he"), "He");
  EXPECT_EQ(CapitalizeFirst("His"), "His");
  EXPECT_EQ(CapitalizeFirst("h"), "H");
  EXPECT_EQ(CapitalizeFirst("1st"), "1st");
  EXPECT_EQ(CapitalizeFirst("\xe0\xe1"), "\xe0\xe1");  // a Cyrillic letter stays as it is
}

// The rounds that stop once one replaces nothing, over the placeholders found by one scan, fill a
// line as the 25 rounds over every placeholder do, also where a value or a replaced placeholder
// joins text into another placeholder.
TEST(AspectPlaceholders, FilledAsByTwentyFiveFullRounds) {
  TAspectFillValues values;
  static const char* const Values[] = {"John",    "Mary", "him", "himself", "his", "he",           "her",
                                       "herself", "her",  "she", "Her",     "She", "the Romantic", "[HE/SHE]"};
  // The loop runs to the size of values, so the table needs at least that many entries.
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = Values[i];
  std::vector<std::string> pieces = {"x", " ", "[", "]", "(", ")", "{", "}", "[INSERT ", "NAME 1]", "HE/", "SHE]"};
  for (const auto& p : AspectPlaceholders) {
    pieces.emplace_back(p.Text);
    // The halves form a placeholder again when chance puts them side by side: [HE/SHE] splits into
    // [HE/ and SHE].
    pieces.push_back(std::string(p.Text.substr(0, p.Text.size() / 2)));
    pieces.push_back(std::string(p.Text.substr(p.Text.size() / 2)));
  }
  // A fixed seed and plain remainders give the same lines on every platform; the library's
  // distributions may differ between implementations.
  std::mt19937 rng(2108);
  for (int n = 0; n < 2000; ++n) {
    std::string line;
    for (int k = static_cast<int>(rng() % 30); k > 0; --k) line += pieces[rng() % pieces.size()];
    std::string expected = line;
    // This is the plain definition to compare with: in each round every placeholder, in table
    // order, has its first occurrence replaced. The order counts, since one fill may complete
    // another placeholder.
    for (int round = 0; round < AspectPlaceholderRounds; ++round)
      for (const auto& p : AspectPlaceholders) ReplaceFirstIn(expected, p.Text, values[p.Fill]);
    FillAspectPlaceholders(line, values);
    ASSERT_EQ(line, expected);
  }
}

}  // namespace
