#include "report/knowledge.h"

#include <gtest/gtest.h>

#include "tests/report/test_util.h"

namespace {

struct SectionCase {
  const char* name;
  std::string file;
  std::string key;
  bool found;
  std::vector<std::string> lines;
};

void PrintTo(const SectionCase& c, std::ostream* os) { *os << c.name; }

class SectionTest : public testing::TestWithParam<SectionCase> {};

TEST_P(SectionTest, FindsSectionLines) {
  const auto& c = GetParam();
  ScratchFolder dir;
  TTxtMemo memo;
  ASSERT_EQ(memo.LoadFile(dir.write("k.txt", c.file)), 0);
  std::vector<std::string> lines{"kept"};
  EXPECT_EQ(memo.GetSection(c.key, lines), c.found);
  std::vector<std::string> expected{"kept"};
  expected.insert(expected.end(), c.lines.begin(), c.lines.end());
  EXPECT_EQ(lines, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Knowledge, SectionTest,
    testing::Values(
        SectionCase{"two_lines", "@[SUS.AR]\r\nfirst\r\nsecond\r\n@[SUS.TA]\r\nother\r\n", "[SUS.AR]",
                    true, {"first", "second"}},
        SectionCase{"asked_key_normalised", "@[SUS.AR]\nx\n", " [SUS.AR]@", true, {"x"}},
        SectionCase{"key_line_forms", "[SUS.AR] @\nx\n", "[SUS.AR]", true, {"x"}},
        SectionCase{"blank_inside_key_line", "@ [SUS.AR]\nx\n", "[SUS.AR]", true, {"x"}},
        SectionCase{"case_counts", "@[SUS.AR]\nx\n", "[sus.ar]", false, {}},
        SectionCase{"comment_ends_section", "@[A]\none\nCOM@ note\ntwo\n@[B]\n", "[A]", true, {"one"}},
        SectionCase{"comment_is_no_key", "@[A]\nCOM@[B]\nx\n", "COM[B]", false, {}},
        SectionCase{"at_sign_in_text_ends_section", "@[A]\none\nmail me@home now\ntwo\n", "[A]", true,
                    {"one"}},
        SectionCase{"at_sign_line_becomes_key", "@[A]\none\nmail me@home now\ntwo\n", "mailmehomenow",
                    true, {"two"}},
        SectionCase{"first_of_equal_keys", "@[MOS.LE]\nfirst\n@[MOS.LE]\nsecond\n", "[MOS.LE]", true,
                    {"first"}},
        SectionCase{"empty_section", "@[A]\n@[B]\nx\n", "[A]", true, {}},
        SectionCase{"key_line_last_line", "text\n@[A]", "[A]", true, {}},
        SectionCase{"tab_removed_from_key", "@[A\tB]\nx\n", "[AB]", true, {"x"}},
        SectionCase{"low_control_kept_in_key", "@[A\x03]\nx\n", "[A]", false, {}},
        SectionCase{"low_control_matches_itself", "@[A\x03]\nx\n", "[A\x03]", true, {"x"}},
        SectionCase{"cr_alone_and_lf_alone", "@[A]\rone\ntwo\r\n\r\n@[B]", "[A]", true, {"one", "two", ""}},
        SectionCase{"lines_kept_untrimmed", "@[A]\n  spaced  \n", "[A]", true, {"  spaced  "}},
        SectionCase{"text_before_first_key_is_no_section", "lead\n@[A]\n", "lead", false, {}},
        SectionCase{"asked_key_cut_at_255", "@" + std::string(255, 'K') + "\nx\n", std::string(255, 'K') + "TAIL",
                    true, {"x"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Knowledge, UnreadableFileGivesMinusOneAndEmptyIndex) {
  ScratchFolder dir;
  dir.write("folder/inside.txt", "");
  // A missing file cannot be opened; a folder opens but cannot be read.
  for (const char* name : {"absent.txt", "folder"}) {
    TTxtMemo memo;
    ASSERT_EQ(memo.LoadFile(dir.write("k.txt", "@[A]\nx\n")), 0);
    EXPECT_EQ(memo.LoadFile(dir.prefix() + name), -1) << name;
    EXPECT_TRUE(memo.Keys().empty()) << name;
    EXPECT_TRUE(memo.LineNumbers().empty()) << name;
    std::vector<std::string> lines;
    EXPECT_FALSE(memo.GetSection("[A]", lines)) << name;
    EXPECT_EQ(memo.FileName, dir.prefix() + name);
  }
}

TEST(Knowledge, IndexListsKeysWithTheirLineNumbers) {
  ScratchFolder dir;
  TTxtMemo memo;
  ASSERT_EQ(memo.LoadFile(dir.write("k.txt", "x\n@[A]\nCOM@\n@ [B]\r\n")), 0);
  EXPECT_EQ(memo.Keys(), (std::vector<std::string>{"[A]", "[B]"}));
  EXPECT_EQ(memo.LineNumbers(), (std::vector<int>{1, 3}));
  EXPECT_EQ(memo.LineCount(), 4u);
}

TEST(Knowledge, SecondLoadReplacesIndex) {
  ScratchFolder dir;
  TTxtMemo memo;
  ASSERT_EQ(memo.LoadFile(dir.write("a.txt", "@[A]\nx\n")), 0);
  ASSERT_EQ(memo.LoadFile(dir.write("b.txt", "@[B]\ny\n")), 0);
  std::vector<std::string> lines;
  EXPECT_FALSE(memo.GetSection("[A]", lines));
  EXPECT_TRUE(memo.GetSection("[B]", lines));
  EXPECT_EQ(lines, std::vector<std::string>{"y"});
}

}  // namespace
