// The shipped knowledge file against every key the natal macros can form.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/settings.h"
#include "report/knowledge.h"
#include "report/natal_macros.h"
#include "report/template.h"
#include "tests/report/test_util.h"

namespace {

const std::string Full = std::string(SYN_SOURCE_DIR) + "/data/Full.txt";

// The ten planets and the ascendant: every object with a code of its own.
std::vector<int> CodedObjects() {
  std::vector<int> objects;
  for (int p = 0; p < PlanetCodeCount; ++p)
    if (!PlanetCodes2[p].empty()) objects.push_back(p);
  return objects;
}

std::string Code(int object) { return std::string(PlanetCodes2[object]); }
std::string Sign(int sign) { return std::string(SignCodes2[sign]); }

// Every key a chart can lead the natal macros to, alternatives (first found wins) in one entry.
std::vector<std::vector<std::string>> NatalKeys() {
  std::vector<std::vector<std::string>> keys;
  for (int p = 0; p < 10; ++p) {
    for (int s = 1; s <= 12; ++s) {
      keys.push_back({"[" + Code(p) + "/S=" + Sign(s) + "]", "[" + Code(p) + "S." + Sign(s) + "]"});
      keys.push_back({"[NATMAT" + Code(p) + "." + Sign(s) + "]"});
    }
    for (int h = 1; h <= 12; ++h) {
      keys.push_back({"[" + Code(p) + "H." + std::to_string(h) + "]"});
      keys.push_back({"[NATMAT" + Code(p) + "." + std::to_string(h) + "]"});
      keys.push_back({"[P" + std::to_string(h) + "." + Code(p) + "]"});
      keys.push_back({"[NATMATP" + std::to_string(h) + "." + Code(p) + "]"});
    }
  }
  for (int h = 1; h <= 12; ++h) {
    keys.push_back({"[P" + std::to_string(h) + ".NAP]"});
    keys.push_back({"[NATMATP" + std::to_string(h) + ".NAP]"});
    keys.push_back({"[RLRAS." + std::to_string(h) + "]"});
    for (int s = 1; s <= 12; ++s) keys.push_back({"[NATMATS" + std::to_string(h) + "." + Sign(s) + "]"});
  }
  for (int s = 1; s <= 12; ++s) keys.push_back({"[ASS." + Sign(s) + "]"});
  for (int a : CodedObjects()) {
    keys.push_back({"[CNJ" + Code(a) + ".NAP]"});
    for (int b : CodedObjects()) {
      if (a == b) continue;
      keys.push_back({"[CNJ" + Code(a) + "." + Code(b) + "]"});
      keys.push_back({"[NTMT" + Code(a) + "CJ." + Code(b) + "]"});
    }
  }
  return keys;
}

class ShippedKnowledgeTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(Memo.LoadFile(Full), 0) << Full; }
  TTxtMemo Memo;
};

TEST_F(ShippedKnowledgeTest, EveryNatalKeyHasText) {
  int missing = 0;
  for (const auto& alternatives : NatalKeys()) {
    std::vector<std::string> lines;
    bool found = false;
    for (const auto& key : alternatives)
      if ((found = Memo.GetSection(key, lines))) break;
    std::string text;
    for (const auto& line : lines) text += line;
    if (!found || text.find_first_not_of(" \t") == std::string::npos) {
      ADD_FAILURE() << "no text for " << alternatives.back();
      if (++missing > 20) return;
    }
  }
}

bool StartsWith(const std::string& s, std::string_view prefix) { return s.rfind(prefix, 0) == 0; }

// Between two charts every aspect has a harmonious and a challenging text, in both orders of its
// points; the report skips the first line of each, so the text proper starts on the second.
TEST_F(ShippedKnowledgeTest, EveryAspectBetweenChartsHasBothReadings) {
  for (const char* level : {"HI", "LOW"})
    for (int a : CodedObjects())
      for (int b : CodedObjects()) {
        const std::string key =
            std::string("[").append(level).append(Code(a)).append(".").append(Code(b)).append("]");
        std::vector<std::string> lines;
        EXPECT_TRUE(Memo.GetSection(key, lines)) << key;
        EXPECT_TRUE(lines.size() >= 2 && lines[1].find_first_not_of(" \t") != std::string::npos) << key;
      }
}

// A bracket in a text is a macro that must be filled before the text reaches the report: by the
// name and pronoun pass in the natal sections, by the aspect interpretation's own placeholders in
// the sections between two charts. The other person's pronouns are not among them: the report
// gives them the sex opposite to the first person's, which is wrong for two persons of one sex.
TEST_F(ShippedKnowledgeTest, TextsUseOnlyMacrosTheReportFills) {
  const std::set<std::string> natal = {"[INSERT NAME 1]",   "[HE/SHE]",          "[HIS/HER]",
                                       "[HIM/HER]",         "[HIMSELF/HERSELF]", "[HE/SHE_CAPITAL]",
                                       "[HIS/HER_CAPITAL]", "[HIM/HER_CAPITAL]"};
  const std::set<std::string> aspects = {"[INSERT NAME 1]",
                                         "[INSERT NAME 2]",
                                         "[HE/SHE]",
                                         "[HIS/HER]",
                                         "[HIM/HER]",
                                         "[INSERT HIGH SIGN ARCHETYPE FOR NAME 1'S]",
                                         "[INSERT HIGH SIGN ARCHETYPE FOR NAME 2'S]"};
  // The report opens a heading for an aspect text to follow its title; the text closes it and
  // stands as a paragraph. That frame is the only markup a text holds.
  constexpr std::string_view AspectOpen = "</FONT></H4><P>", AspectClose = "</P>";
  const std::regex macro(R"(\[[^\[\]]*\]?)");
  for (const std::string& key : Memo.Keys()) {
    const bool between = StartsWith(key, "[HI") || StartsWith(key, "[LOW");
    std::vector<std::string> lines;
    Memo.GetSection(key, lines);
    for (std::size_t n = 0; n < lines.size(); ++n) {
      std::string line = lines[n];
      if (between && n == 1) {
        const bool framed = StartsWith(line, AspectOpen) && line.size() >= AspectOpen.size() + AspectClose.size() &&
                            line.compare(line.size() - AspectClose.size(), AspectClose.size(), AspectClose) == 0;
        EXPECT_TRUE(framed) << key << ": " << line.substr(0, 40);
        if (framed) line = line.substr(AspectOpen.size(), line.size() - AspectOpen.size() - AspectClose.size());
      }
      for (std::sregex_iterator it(line.begin(), line.end(), macro), end; it != end; ++it) {
        const std::string m = it->str();
        const bool ruler = m == "[INSERT RULER OF ASCENDANT]" && StartsWith(key, "[RLRAS.");
        EXPECT_TRUE((between ? aspects : natal).count(m) || ruler) << key << ": " << m;
      }
      EXPECT_EQ(line.find_first_of("{}<>&"), std::string::npos) << key;
    }
  }
}

// The two ways a report asks for natal text: the portrait with the plain forms, the natal section
// with the relationship forms (which tell the same planets, so one run holds only one of the two).
std::vector<std::string> PortraitTemplate() {
  std::vector<std::string> templ;
  for (int p = 0; p < 10; ++p) {
    const std::string name(ObjectAbbrevs[p]);
    templ.push_back("[INTERP_NATAL_PLANET_IN_SIGN(" + name + ")] [INTERP_NATAL_PLANET_IN_HOUSE(" + name + ")]");
    templ.push_back("[INTERP_NATAL_CONJ_WITH_" + name + "] [INTERP_NATAL_CONJ_WITH_" + name + "]");
  }
  for (int n = 1; n <= 12; ++n) {
    templ.push_back("[INTERP_NATAL_CUSP_IN_SIGN(" + std::to_string(n) + ")]");
    templ.push_back("[INTERP_NATAL_ANY_PLANET_IS_IN_HOUSE(H" + std::to_string(n) + ")]");
  }
  templ.push_back("[INTERP_NATAL_RUL_OF_THE_CUSP_IN_HOUSE(H1)] [INTERP_NATAL_CONJ_WITH_H1]");
  return templ;
}

std::vector<std::string> NatalTemplate() {
  std::vector<std::string> templ;
  for (int p = 0; p < 10; ++p) {
    const std::string name(ObjectAbbrevs[p]);
    templ.push_back("[INTERP_NATAL_PLANET_IN_SIGN_MATER(" + name + ")] [INTERP_MATER_NATAL_CONJ_WITH_" + name +
                    "]");
    templ.push_back("[INTERP_NATAL_PLANET_IN_HOUSE_MATER(" + name +
                    ")] [INTERP_NATAL_ANY_PLANET_IS_IN_HOUSE_MATER_LAST]");
  }
  for (int n = 1; n <= 12; ++n) {
    templ.push_back("[INTERP_NATAL_CUSP_IN_SIGN_MATER(" + std::to_string(n) + ")]");
    templ.push_back("[INTERP_NATAL_ANY_PLANET_IS_IN_HOUSE_MATER_FIRST(H" + std::to_string(n) + ")]");
  }
  templ.push_back("[INTERP_MATER_NATAL_CONJ_WITH_H1]");
  return templ;
}

// Charts that over the sweep put every planet in every sign and house, spread out or crowded into
// conjunctions: the shipped texts leave no bracket in either kind of section.
TEST(ShippedKnowledgeReport, NatalMacrosLeaveNothingUnexpanded) {
  const std::vector<std::vector<std::string>> templates = {PortraitTemplate(), NatalTemplate()};
  for (int step = 0; step < 24; ++step) {
    TChartRec chart = EqualHouseChart("Ann", step * 15.0, {});
    for (int p = 0; p < 10; ++p) {
      double lon = step * 37.5 + p * (step % 2 ? 4.0 : 33.0);
      while (lon >= 360.0) lon -= 360.0;
      chart.Lon[p] = lon;
      chart.ObjectFlags[p] = FlagAllAspects;
    }
    TChartRec other = chart;
    TReportRun report;
    report.Charts = {nullptr, &chart, &other};
    report.ReportName1 = "Ann";
    SetPersonPronouns(report.ReportPronouns, SexFemale);
    for (const auto& templ : templates) {
      std::vector<std::string> out;
      ASSERT_EQ(ProcessTemplate(report, 1, 2, templ, out, 0, static_cast<int>(templ.size()) - 1, Full), 0);
      ASSERT_EQ(out.size(), templ.size());
      for (std::size_t i = 0; i < out.size(); ++i)
        EXPECT_EQ(out[i].find_first_of("[]"), std::string::npos)
            << "step " << step << ", " << templ[i] << ": " << out[i];
    }
  }
}

}  // namespace
