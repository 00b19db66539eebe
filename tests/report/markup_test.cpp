/*
 * Checks the conversion of one line with bracket tags into HTML. A table fixes the exact output
 * for chosen lines, among them tags that appear only when another tag is removed. A random sweep
 * then compares MarkupToHtml with MarkupToHtmlByTags, which must agree on every drawn line.
 */
#include "report/markup.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Html is compared byte for byte and includes the <BR> that starts the output even for an empty
// line.
struct MarkupCase {
  const char* Name;
  const char* Line;
  const char* Html;
};

void PrintTo(const MarkupCase& c, std::ostream* os) { *os << c.Name; }

class MarkupTest : public testing::TestWithParam<MarkupCase> {};

TEST_P(MarkupTest, ConvertsTags) { EXPECT_EQ(MarkupToHtml(GetParam().Line), GetParam().Html); }

// The cases with nested tags pin the order of the steps: fonts come before the removals, and
// [PAGE_BREAK] goes before [SERVE]. So [SER[PAGE_BREAK]VE] turns into [SERVE] in time to be
// removed, while [FONT[SERVE]1] leaves [FONT1] as plain text. [LEFT] writes four closing tags
// however many centres are open.
INSTANTIATE_TEST_SUITE_P(
    Markup, MarkupTest,
    testing::Values(
        MarkupCase{"empty", "", "<BR>"},
        MarkupCase{"heading_word_serve", "[FONT1]Word[SERVE]", "<BR></FONT><BR><H4><FONT COLOR=BLACK>Word"},
        MarkupCase{"blue_and_black_level_four", "[FONT2A]a[FONT2]b",
                   "<BR></FONT><BR><H4><FONT COLOR=BLUE>a</FONT><BR><H4><FONT COLOR=BLACK>b"},
        MarkupCase{"left_closes_four_centres_always", "[CENTER][CENTER]x[LEFT]",
                   "<BR><CENTER><CENTER>x</CENTER></CENTER></CENTER></CENTER>"},
        MarkupCase{"unexpanded_macro_passes", "Dear [INSERT NAME 2]", "<BR>Dear [INSERT NAME 2]"},
        MarkupCase{"font10_opens_without_closing", "[FONT10]big", "<BR><FONT COLOR=RED SIZE=12>big"},
        MarkupCase{"two_digit_fonts_not_read_as_font1", "[FONT13][FONT14][FONT12][FONT11]",
                   "<BR></FONT><H4><FONT COLOR=RED></FONT><H4><FONT COLOR=RED></FONT><H4><FONT COLOR=RED>"
                   "</FONT><H4><FONT COLOR=BLUE>"},
        MarkupCase{"headings_one_to_nine", "[FONT9][FONT8][FONT7][FONT6][FONT5][FONT4][FONT3]",
                   "<BR></FONT><BR><H1><FONT COLOR=BLACK></FONT><BR><H2><FONT COLOR=BLACK>"
                   "</FONT><BR><H2><FONT COLOR=BLACK></FONT><BR><H2><FONT COLOR=BLACK>"
                   "</FONT><BR><H3><FONT COLOR=BLACK></FONT><BR><H3><FONT COLOR=BLACK>"
                   "</FONT><BR><H3><FONT COLOR=BLACK>"},
        MarkupCase{"every_occurrence", "[PAGE_BREAK]a[PAGE_BREAK]b[PAGE_BREAK]", "<BR>ab"},
        MarkupCase{"lower_case_is_no_tag", "[font1][Center]", "<BR>[font1][Center]"},
        MarkupCase{"tag_formed_by_removal_is_converted", "[SER[SERVE]VE]x", "<BR>x"},
        MarkupCase{"serve_formed_by_removing_a_page_break", "[SER[PAGE_BREAK]VE]x", "<BR>x"},
        // [PAGE_BREAK] is done by the time [SERVE] goes, so the one it leaves stays.
        MarkupCase{"page_break_formed_by_removing_serve_stays", "[PAGE_[SERVE]BREAK]", "<BR>[PAGE_BREAK]"},
        MarkupCase{"font_formed_by_removal_stays", "[FONT[SERVE]1]", "<BR>[FONT1]"},
        MarkupCase{"removal_next_to_tags", "[FONT1][SERVE][CENTER]",
                   "<BR></FONT><BR><H4><FONT COLOR=BLACK><CENTER>"}),
    [](const auto& info) { return std::string(info.param.Name); });

// The walk along the line gives what replacing the tags one after the other does, also where
// removed tags join their neighbours into tags.
TEST(Markup, OneWalkEqualsTagByTag) {
  // Besides whole tags there are halves that join when a tag between them goes, such as "[SER",
  // "[SERVE]", "VE]", and near misses such as "[FONT1" without its closer.
  static const char* const Pieces[] = {"[FONT1]", "[FONT13]", "[FONT2A]",     "[FONT2]", "[CENTER]",
                                       "[LEFT]",  "[SERVE]",  "[PAGE_BREAK]", "[",       "]",
                                       "SER",     "VE]",      "[SER",         "PAGE_",   "BREAK]",
                                       "FONT",    "1",        "2A",           "x",       " ",
                                       "[font1]", "[FONT1"};
  // The fixed seed and plain remainders draw the same lines with every standard library, so a
  // failure can be repeated.
  std::mt19937 rng(2104);
  for (int n = 0; n < 20000; ++n) {
    std::string line;
    // Draws 0 to 7 pieces, so the empty line is covered too.
    for (int k = static_cast<int>(rng() % 8); k > 0; --k) line += Pieces[rng() % std::size(Pieces)];
    ASSERT_EQ(MarkupToHtml(line), MarkupToHtmlByTags(line)) << line;
  }
}

}  // namespace
