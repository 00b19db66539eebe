// The shipped texts as a reader meets them, over the reports of the drawn digest cases (every sex
// order, years 1600-2100, every latitude): no "a" before a vowel sound or "an" before a consonant
// sound, no clause of five words said twice under one heading, and the paragraph under the harmony
// bar says of the bar only what the bar shows.
#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "report/synastry_aspects.h"
#include "tests/report/test_util.h"

namespace {

// ---- the visible text of a report -------------------------------------------------------------

std::string DecodeReferences(const std::string& text) {
  static const std::regex reference(R"(&#(\d{1,7});|&(amp|lt|gt|quot);)");
  std::string out;
  std::size_t from = 0;
  for (std::sregex_iterator it(text.begin(), text.end(), reference), end; it != end; ++it) {
    out.append(text, from, it->position() - from);
    if ((*it)[1].matched) {
      const long code = std::stol((*it)[1]);
      out += code < 256 ? static_cast<char>(code) : '?';
    } else {
      const std::string name = (*it)[2];
      out += name == "amp" ? '&' : name == "lt" ? '<' : name == "gt" ? '>' : '"';
    }
    from = it->position() + it->length();
  }
  return out + text.substr(from);
}

// The report's text in the pieces a reader takes as one: what stands under one heading, up to the
// next heading, except that each verdict row (a label and its word) is a piece of its own. The
// style sheet, tags and line breaks are no text.
std::vector<std::string> ReadingUnits(std::string html) {
  static const std::regex style("<STYLE>[\\s\\S]*?</STYLE>"), heading("<H[1-4][ >]"),
      verdict("<P CLASS=verdict>[\\s\\S]*?</P>"), tag("<[^<>]*>");
  html = std::regex_replace(html, style, " ");
  std::vector<std::string> pieces;
  std::sregex_token_iterator it(html.begin(), html.end(), heading, -1), end;
  for (; it != end; ++it) {
    std::string piece = *it;
    for (std::sregex_iterator v(piece.begin(), piece.end(), verdict), none; v != none; ++v)
      pieces.push_back(v->str());
    pieces.push_back(std::regex_replace(piece, verdict, " "));
  }
  std::vector<std::string> units;
  for (const std::string& piece : pieces) units.push_back(DecodeReferences(std::regex_replace(piece, tag, " ")));
  return units;
}

// Words as a reader counts them: letters and digits, with an apostrophe or a hyphen inside a word.
// The sign archetypes are the report's own names for the two persons' signs; both persons may have
// the same, so each one counts as a word of its own kind that never repeats.
std::vector<std::string> Words(std::string text) {
  int archetype = 0;
  for (const auto* table : {&SignArchetypesHigh, &SignArchetypesLow})
    for (std::string_view name : *table) {
      if (name.empty()) continue;
      for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at))
        text.replace(at, name.size(), " \x01" + std::to_string(++archetype) + " ");
    }
  std::vector<std::string> words;
  std::string word;
  auto letter = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '\x01'; };
  for (std::size_t i = 0; i <= text.size(); ++i) {
    const char c = i < text.size() ? text[i] : ' ';
    const bool inside = (c == '\'' || c == '-') && !word.empty() && i + 1 < text.size() && letter(text[i + 1]);
    if (letter(c) || inside) {
      word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    } else if (!word.empty()) {
      words.push_back(word);
      word.clear();
    }
  }
  return words;
}

// Whether the word starts with a vowel sound; a few words start otherwise than they are spelt.
bool StartsWithVowelSound(const std::string& word) {
  for (const char* vowel : {"hour", "honest", "honour", "heir"})
    if (word.rfind(vowel, 0) == 0) return true;
  for (const char* consonant : {"one", "once", "eu", "use", "usu", "uti", "unique", "union", "unit", "univers"})
    if (word.rfind(consonant, 0) == 0) return false;
  return std::string_view("aeiou").find(word[0]) != std::string_view::npos;
}

// "a independent" or "an bold": the first article that does not fit the word after it.
std::optional<std::string> WrongArticle(const std::vector<std::string>& words) {
  for (std::size_t i = 0; i + 1 < words.size(); ++i) {
    const bool an = words[i] == "an";
    if ((an || words[i] == "a") && std::isalpha(static_cast<unsigned char>(words[i + 1][0])) &&
        an != StartsWithVowelSound(words[i + 1]))
      return words[i] + " " + words[i + 1];
  }
  return std::nullopt;
}

constexpr std::size_t ClauseWords = 5;

// The first run of five words that comes again later in the same piece.
std::optional<std::string> RepeatedClause(const std::vector<std::string>& words) {
  std::set<std::string> seen;
  for (std::size_t i = 0; i + ClauseWords <= words.size(); ++i) {
    std::string clause = words[i];
    for (std::size_t k = 1; k < ClauseWords; ++k) clause += " " + words[i + k];
    if (!seen.insert(clause).second) return clause;
  }
  return std::nullopt;
}

// ---- the reader on small pages -------------------------------------------------------------------

struct ReaderCase {
  const char* Name;
  std::string Html;
  std::optional<std::string> Article, Clause;  // the slip each check finds, if any
};

class ReaderTest : public testing::TestWithParam<ReaderCase> {};

TEST_P(ReaderTest, FindsTheSlipsAReaderNotices) {
  const ReaderCase& c = GetParam();
  std::optional<std::string> article, clause;
  for (const std::string& unit : ReadingUnits(c.Html)) {
    const auto words = Words(unit);
    if (!article) article = WrongArticle(words);
    if (!clause) clause = RepeatedClause(words);
  }
  EXPECT_EQ(article, c.Article);
  EXPECT_EQ(clause, c.Clause);
}

const std::string Twice = "she meets the world openly";

INSTANTIATE_TEST_SUITE_P(
    Pages, ReaderTest,
    testing::Values(
        ReaderCase{
            "ArticleBeforeAnAdjectiveList", "<P>He has a independent, original mind.</P>", "a independent", {}},
        ReaderCase{"ArticleByTheSound", "<P>An hour, a unique gift, a one-sided view, an honest word.</P>", {}, {}},
        ReaderCase{"AnBeforeAConsonant", "<H4>Title</H4><P>An bold step.</P>", "an bold", {}},
        ReaderCase{"ClauseTwiceInOneParagraph", "<P>Anna " + Twice + ", and Oliver " + Twice + ".</P>", {}, Twice},
        ReaderCase{"ClauseTwiceInTwoParagraphsOfOneHeading",
                   "<H4>The Eighth House</H4><P>It shapes " + Twice + ".</P><BR><P>Here " + Twice + ".</P>",
                   {},
                   Twice},
        ReaderCase{"SameClauseUnderTwoHeadings",
                   "<H4>One</H4><P>It shapes " + Twice + ".</P><H4>Two</H4><P>Here " + Twice + ".</P>",
                   {},
                   {}},
        ReaderCase{"VerdictRowsAreEachTheirOwn",
                   "<H2>Planets</H2><P CLASS=verdict><SPAN>The planet in Anna's house of romance</SPAN> "
                   "<STRONG>Yes!</STRONG></P><P CLASS=verdict><SPAN>The planet in Anna's house of intimacy</SPAN> "
                   "<STRONG>Yes!</STRONG></P>",
                   {},
                   {}},
        ReaderCase{"TheSameSignInBothCharts",
                   "<P>Here the Voice of Reason in Anna meets the Voice of Reason in Oliver.</P>",
                   {},
                   {}},
        ReaderCase{"StyleSheetAndReferences",
                   "<STYLE>a a a a a a a a a a; a e</STYLE><P>Oliver O&#39;Neill is an O&#39;Neill.</P>",
                   {},
                   {}}),
    [](const testing::TestParamInfo<ReaderCase>& info) { return std::string(info.param.Name); });

// ---- the shipped texts -----------------------------------------------------------------------------

// The cells the harmony bar draws, and the paragraph under it.
struct HarmonyText {
  int Cells = -1;
  std::string Paragraph;
};

HarmonyText ReadHarmony(const std::string& html) {
  static const std::regex bar(R"(Disharmony(\**)_*Harmony[\s\S]*?<P>([^<]*)</P>)");
  std::smatch m;
  if (!std::regex_search(html, m, bar)) return {};
  return {static_cast<int>(m[1].length()), m[2]};
}

TEST(ShippedReportText, DrawnReportsReadWithoutSlips) {
  ScratchFolder reports;
  int read = 0, failures = 0;
  std::set<int> bars;
  for (const report_cases::TCase& c : report_cases::DrawnPairs()) {
    const std::string html = report_cases::ReportFile(c, ShippedDataFolder(), reports.prefix());
    ASSERT_EQ(html.rfind("error: ", 0), std::string::npos) << c.Name << ": " << html;
    ++read;
    for (const std::string& unit : ReadingUnits(html)) {
      const auto words = Words(unit);
      const auto article = WrongArticle(words);
      const auto clause = RepeatedClause(words);
      if (article || clause) {
        ADD_FAILURE() << c.Name << ": " << (article ? "\"" + *article + "\"" : "\"" + *clause + "\" twice")
                      << " in: " << unit.substr(0, 300);
        if (++failures > 10) return;
      }
    }
    // What the paragraph under the harmony bar says of the bar holds for the bar drawn.
    const HarmonyText harmony = ReadHarmony(html);
    ASSERT_GE(harmony.Cells, 1) << c.Name;
    bars.insert(harmony.Cells);
    if (harmony.Paragraph.find("The bar is full") != std::string::npos)
      EXPECT_EQ(harmony.Cells, 24) << c.Name;
    else if (harmony.Paragraph.find("close to Harmony") != std::string::npos)
      EXPECT_GE(harmony.Cells, 21) << c.Name;
    else
      EXPECT_NE(harmony.Paragraph.find("Short of the middle"), std::string::npos)
          << c.Name << ": " << harmony.Paragraph;
  }
  EXPECT_GE(read, 200);
  // The cases reach both ends of the bar and its middle.
  EXPECT_TRUE(bars.count(24) && bars.count(12) && *bars.begin() <= 5) << bars.size() << " bar lengths";
}

}  // namespace
