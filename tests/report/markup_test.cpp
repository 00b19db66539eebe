#include "report/markup.h"

#include <gtest/gtest.h>

namespace {

struct MarkupCase {
  const char* name;
  const char* line;
  const char* html;
};

void PrintTo(const MarkupCase& c, std::ostream* os) { *os << c.name; }

class MarkupTest : public testing::TestWithParam<MarkupCase> {};

TEST_P(MarkupTest, ConvertsTags) { EXPECT_EQ(MarkupToHtml(GetParam().line), GetParam().html); }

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
        MarkupCase{"tag_formed_by_removal_is_converted", "[SER[SERVE]VE]x", "<BR>x"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
