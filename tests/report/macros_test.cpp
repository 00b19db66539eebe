// The macro scan and the passes that rely on it: every macro is found where it stands, text that a
// replacement brings in is scanned with what it may join, and a template line comes out of the
// passes exactly as it does when every family searches the whole line in all 20 passes.
#include "report/macros.h"

#include <gtest/gtest.h>

#include <random>

#include "report/natal_macros.h"
#include "report/synastry_aspects.h"
#include "report/template.h"
#include "tests/report/test_util.h"

namespace {

std::vector<int> Members(const TMacroSet& set) {
  std::vector<int> ids;
  for (int id = set.NextFrom(0); id >= 0; id = set.NextFrom(id + 1)) ids.push_back(id);
  return ids;
}

TEST(MacroScan, EveryTemplateMacroIsFoundWhereItStands) {
  const TMacroCatalogue& macros = TemplateMacros();
  ASSERT_EQ(macros.Count(), macro::Count);
  for (int id = 0; id < macros.Count(); ++id) {
    TMacroSet found;
    macros.AddAll("a[b(c{" + macros.Text(id) + "]x)", found);
    // Objects without a short name share the text of their macros.
    std::vector<int> same;
    for (int other = 0; other < macros.Count(); ++other)
      if (macros.Text(other) == macros.Text(id)) same.push_back(other);
    EXPECT_EQ(Members(found), same) << macros.Text(id);
  }
}

TEST(MacroScan, FindsNothingInPlainTextOrHalfMacros) {
  TMacroSet found;
  TemplateMacros().AddAll("[INSERT NAME 1 [HE/SHE [TEST [FONT1] (HE/SHE} {SYNASTRY_ASPECTS_INTERP(1)) [", found);
  EXPECT_EQ(Members(found), std::vector<int>{});
}

struct JoinCase {
  const char* Name;
  std::string Line;
  int Replaced;      // the macro that is replaced
  std::string Text;  // by this
  std::string ExpectedLine;
  std::string Made;  // the macro the replacement makes
};

void PrintTo(const JoinCase& c, std::ostream* os) { *os << c.Name; }

class JoinTest : public testing::TestWithParam<JoinCase> {};

TEST_P(JoinTest, ReplacementAddsTheMacroItMakes) {
  const JoinCase& c = GetParam();
  const TMacroCatalogue& macros = TemplateMacros();
  std::string line = c.Line;
  TMacroSet present;
  ASSERT_TRUE(macros.ReplaceFirst(line, c.Replaced, c.Text, present));
  EXPECT_EQ(line, c.ExpectedLine);
  int made = -1;
  for (int id = 0; id < macros.Count(); ++id)
    if (macros.Text(id) == c.Made) made = id;
  ASSERT_GE(made, 0);
  EXPECT_TRUE(present.Has(made));
}

INSTANTIATE_TEST_SUITE_P(
    Joins, JoinTest,
    testing::Values(JoinCase{"inside_the_text", "a[TEST]b", macro::Test, "x[OTHER]y", "ax[OTHER]yb", "[OTHER]"},
                    JoinCase{"with_what_stands_before", "[INSERT [TEST]!", macro::Test, "NAME 1]",
                             "[INSERT NAME 1]!", "[INSERT NAME 1]"},
                    JoinCase{"with_what_stands_after", "x[TEST]NAME 2] y", macro::Test, "[INSERT ",
                             "x[INSERT NAME 2] y", "[INSERT NAME 2]"},
                    JoinCase{"across_a_removed_macro", "[OTH[TEST]ER]", macro::Test, "", "[OTHER]", "[OTHER]"},
                    JoinCase{"longest_macro_reaching_back",
                             "[INTERP_NATAL_ANY_PLANET_IS_IN_HOUSE_MATER_FIRST(H1[TEST]", macro::Test, ")]",
                             "[INTERP_NATAL_ANY_PLANET_IS_IN_HOUSE_MATER_FIRST(H1)]",
                             "[INTERP_NATAL_ANY_PLANET_IS_IN_HOUSE_MATER_FIRST(H1)]"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(MacroScan, ACatalogueRefusesATextWithAnEarlyCloser) {
  EXPECT_THROW(TMacroCatalogue({"[A]B]"}), std::logic_error);
  EXPECT_THROW(TMacroCatalogue({"A]"}), std::logic_error);
}

// ---- The passes against every family searching the whole line ------------------------------

// What the passes give when every family searches the line itself, for all 20 passes or until no
// "[" is left: the expansion as it was before the scan and the early stop.
std::string ExpandedBySearching(TReportRun& report, const std::shared_ptr<const TKnowledgeText>& knowledge,
                                const std::string& line) {
  TTemplateRun run(report, 1, 2);
  run.Knowledge.Use(knowledge);
  run.Line = line;
  for (int pass = 0; pass < MaxExpansionPasses; ++pass) {
    ExpandLineOnce(run);
    if (run.Line.find('[') == std::string::npos) break;
  }
  return run.Line;
}

// Pieces of lines and texts: every macro, the aspect placeholders, markup, and fragments that
// join into macros (or almost do) once the text between them is replaced.
class TPieces {
 public:
  explicit TPieces(std::mt19937& rng) : FRng(rng) {
    for (int id = 0; id < macro::Count; ++id) FMacros.push_back(MacroText(id));
    for (const auto& p : AspectPlaceholders) FMacros.emplace_back(p.Text);
    // Short macros, cut in two, so that the text put between the two halves can join them.
    for (int id = macro::Name; id < macro::Count; ++id) FCut.push_back(MacroText(id));
    for (int id : {macro::Test, macro::ArchetypeBar, macro::HarmonicBar, macro::SynastryAspects})
      FCut.push_back(MacroText(id));
    FOther = {"love ",
              "and ",
              " ",
              "\t",
              "x",
              "[INSERT ",
              "NAME 1]",
              "NAME 2]",
              "OTHER]",
              "[",
              "]",
              "{",
              "}",
              "(",
              ")",
              "[FONT1]",
              "[SERVE]",
              "INTERP_NATAL_PLANET_IN_SIGN(SUN)]",
              "[INTERP_NATAL_",
              "[HE/",
              "SHE]",
              "\r\n",
              "SYNASTRY_ASPECTS_INTERP(",
              "{SYNASTRY_",
              "1)}",
              "(HE/",
              "SHE)"};
  }
  // Up to `most` pieces: whole macros, the head or the tail of one, or another piece.
  std::string Draw(int most) {
    std::string s;
    for (int n = static_cast<int>(FRng() % (most + 1)); n > 0; --n) {
      const std::string& m = FCut[FRng() % FCut.size()];
      const std::size_t cut = 1 + FRng() % (m.size() - 1);
      switch (FRng() % 4) {
        case 0: s += FMacros[FRng() % FMacros.size()]; break;
        case 1: s += m.substr(0, cut); break;
        case 2: s += m.substr(cut); break;
        default: s += FOther[FRng() % FOther.size()];
      }
    }
    return s;
  }

 private:
  std::mt19937& FRng;
  std::vector<std::string> FMacros, FCut, FOther;
};

// Sections for every key the families can ask with these charts, some of them missing.
std::shared_ptr<const TKnowledgeText> DrawnKnowledge(std::mt19937& rng, TPieces& pieces) {
  std::vector<std::string> codes;
  for (int p = 0; p <= ocPluto; ++p) codes.emplace_back(PlanetCodes2[static_cast<std::size_t>(p)]);
  codes.push_back("AS");
  std::vector<std::string> keys;
  for (const auto& pp : codes) {
    for (int s = 1; s <= 12; ++s) {
      const std::string ss(SignCodes2[static_cast<std::size_t>(s)]);
      keys.insert(keys.end(),
                  {"[" + pp + "/S=" + ss + "]", "[" + pp + "S." + ss + "]", "[NATMAT" + pp + "." + ss + "]"});
    }
    for (int h = 0; h <= 12; ++h)
      keys.insert(keys.end(),
                  {"[" + pp + "H." + std::to_string(h) + "]", "[NATMAT" + pp + "." + std::to_string(h) + "]"});
    for (const auto& qq : codes)
      keys.insert(keys.end(), {"[CNJ" + pp + "." + qq + "]", "[NTMT" + pp + "CJ." + qq + "]",
                               "[HI" + pp + "." + qq + "]", "[LOW" + pp + "." + qq + "]"});
    keys.push_back("[CNJ" + pp + ".NAP]");
  }
  for (int n = 0; n <= 12; ++n) {
    const std::string h = std::to_string(n);
    keys.insert(keys.end(), {"[P" + h + ".NAP]", "[NATMATP" + h + ".NAP]", "[RLRAS." + h + "]"});
    for (const auto& pp : codes)
      keys.insert(keys.end(), {"[P" + h + "." + pp + "]", "[NATMATP" + h + "." + pp + "]"});
    for (int s = 1; s <= 12; ++s)
      keys.push_back("[NATMATS" + h + "." + std::string(SignCodes2[static_cast<std::size_t>(s)]) + "]");
  }
  for (int s = 1; s <= 12; ++s)
    keys.push_back("[ASS." + std::string(SignCodes2[static_cast<std::size_t>(s)]) + "]");
  std::string file;
  for (const auto& key : keys) {
    if (rng() % 4 == 0) continue;
    file += "@" + key + "\r\n";
    for (int n = static_cast<int>(rng() % 4); n > 0; --n) file += pieces.Draw(4) + "\r\n";
  }
  return std::make_shared<const TKnowledgeText>(file);
}

TChartRec DrawnChart(std::mt19937& rng, const char* name) {
  auto degrees = [&] { return static_cast<double>(rng() % 36000) / 100.0; };
  std::initializer_list<std::pair<int, double>> none{};
  TChartRec chart = EqualHouseChart(name, degrees(), none);
  for (int p = 0; p <= ocPluto; ++p) {
    chart.Lon[p] = degrees();
    chart.ObjectFlags[p] = FlagAllAspects;
  }
  return chart;
}

TEST(MacroPasses, LinesComeOutAsWhenEveryFamilySearchesEveryPass) {
  std::mt19937 rng(1717);
  TPieces pieces(rng);
  const auto knowledge = DrawnKnowledge(rng, pieces);
  int differing = 0;
  for (int n = 0; n < 1500 && differing < 5; ++n) {
    TChartRec a = DrawnChart(rng, "Adam"), b = DrawnChart(rng, "Eve");
    TReportRun start;
    start.Charts = {nullptr, &a, &b};
    start.PersonSex = {0, static_cast<std::uint8_t>(rng() % 2), static_cast<std::uint8_t>(rng() % 2)};
    start.ReportName1 = "Adam";
    start.ReportName2 = start.ReportNameOther = start.ReportOther = "Eve";
    start.ReportBirthPlace = "Oslo";
    start.CurrentHousePlanet = static_cast<std::int32_t>(rng() % 11) - 1;
    SetPersonPronouns(start.ReportPronouns, start.PersonSex[1]);
    const std::string line = pieces.Draw(6);

    TReportRun searched = start, scanned = start;
    const std::string expected = ExpandedBySearching(searched, knowledge, line);
    std::vector<std::string> out;
    ASSERT_EQ(ProcessTemplate(scanned, 1, 2, {line}, out, 0, 0, knowledge), 0);
    ASSERT_EQ(out.size(), 1u) << line;
    if (out[0] != expected || scanned.CurrentHousePlanet != searched.CurrentHousePlanet ||
        scanned.HarmonicScore != searched.HarmonicScore || scanned.DensityClass != searched.DensityClass) {
      ADD_FAILURE() << "line " << n << ": " << line << "\n  scanned:  " << out[0] << "\n  searched: " << expected;
      ++differing;
    }
  }
}

}  // namespace
