/*
 * Checks how knowledge texts are split into keyed sections, found by key, and shared between
 * callers. A table of small files fixes the lookup rules through TTxtMemo, which loads a file by
 * name and fills an index of keys and line numbers. TKnowledgeText is then built straight from
 * bytes to check how a section is joined back into one text. The last tests call
 * SharedKnowledgeText again after replacing, rewriting and removing a file, and compare pointers
 * and contents to see when it is read afresh. Files live in a ScratchFolder local to the test, so
 * no test sees another's.
 */
#include "report/knowledge.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/report/test_util.h"

namespace {

// Name also becomes the test's suffix, so it must be unique and hold only letters, digits and
// underscores. Lines is what the lookup should add, and stays empty when Found is false.
struct SectionCase {
  const char* Name;
  std::string File;
  std::string Key;
  bool Found;
  std::vector<std::string> Lines;
};

// GoogleTest picks this up by argument-dependent lookup, so a failing case prints its name and not
// the bytes of the struct.
void PrintTo(const SectionCase& c, std::ostream* os) { *os << c.Name; }

class SectionTest : public testing::TestWithParam<SectionCase> {};

TEST_P(SectionTest, FindsSectionLines) {
  const auto& c = GetParam();
  ScratchFolder dir;
  TTxtMemo memo;
  ASSERT_EQ(memo.LoadFile(dir.write("k.txt", c.File)), 0);
  // The line already there shows that GetSection appends to the caller's vector without clearing
  // it, and that a key not found leaves the vector as it was.
  std::vector<std::string> lines{"kept"};
  EXPECT_EQ(memo.GetSection(c.Key, lines), c.Found);
  std::vector<std::string> expected{"kept"};
  expected.insert(expected.end(), c.Lines.begin(), c.Lines.end());
  EXPECT_EQ(lines, expected);
}

// A line with an at sign anywhere ends the section before it and, unless it starts with COM@,
// becomes a key once at signs and blanks are taken out: "mail me@home now" closes [A] and opens
// "mailmehomenow", which holds "two". The asked key is cleaned in the same way, so " [SUS.AR]@"
// finds [SUS.AR]. CR, LF and CRLF each end one line, so the mixed file gives "one", "two" and an
// empty line. An asked key of 255 K's plus TAIL loses its tail and still matches.
INSTANTIATE_TEST_SUITE_P(
    Knowledge, SectionTest,
    testing::Values(
        SectionCase{"two_lines",
                    "@[SUS.AR]\r\nfirst\r\nsecond\r\n@[SUS.TA]\r\nother\r\n",
                    "[SUS.AR]",
                    true,
                    {"first", "second"}},
        SectionCase{"asked_key_normalised", "@[SUS.AR]\nx\n", " [SUS.AR]@", true, {"x"}},
        SectionCase{"key_line_forms", "[SUS.AR] @\nx\n", "[SUS.AR]", true, {"x"}},
        SectionCase{"blank_inside_key_line", "@ [SUS.AR]\nx\n", "[SUS.AR]", true, {"x"}},
        SectionCase{"case_counts", "@[SUS.AR]\nx\n", "[sus.ar]", false, {}},
        SectionCase{"comment_ends_section", "@[A]\none\nCOM@ note\ntwo\n@[B]\n", "[A]", true, {"one"}},
        SectionCase{"comment_is_no_key", "@[A]\nCOM@[B]\nx\n", "COM[B]", false, {}},
        SectionCase{"at_sign_in_text_ends_section", "@[A]\none\nmail me@home now\ntwo\n", "[A]", true, {"one"}},
        SectionCase{
            "at_sign_line_becomes_key", "@[A]\none\nmail me@home now\ntwo\n", "mailmehomenow", true, {"two"}},
        SectionCase{"first_of_equal_keys", "@[MOS.LE]\nfirst\n@[MOS.LE]\nsecond\n", "[MOS.LE]", true, {"first"}},
        SectionCase{"empty_section", "@[A]\n@[B]\nx\n", "[A]", true, {}},
        SectionCase{"key_line_last_line", "text\n@[A]", "[A]", true, {}},
        SectionCase{"tab_removed_from_key", "@[A\tB]\nx\n", "[AB]", true, {"x"}},
        SectionCase{"low_control_kept_in_key", "@[A\x03]\nx\n", "[A]", false, {}},
        SectionCase{"low_control_matches_itself", "@[A\x03]\nx\n", "[A\x03]", true, {"x"}},
        SectionCase{"cr_alone_and_lf_alone", "@[A]\rone\ntwo\r\n\r\n@[B]", "[A]", true, {"one", "two", ""}},
        SectionCase{"lines_kept_untrimmed", "@[A]\n  spaced  \n", "[A]", true, {"  spaced  "}},
        SectionCase{"text_before_first_key_is_no_section", "lead\n@[A]\n", "lead", false, {}},
        SectionCase{"asked_key_cut_at_255",
                    std::string("@").append(255, 'K').append("\nx\n"),
                    std::string(255, 'K') + "TAIL",
                    true,
                    {"x"}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(Knowledge, UnreadableFileGivesMinusOneAndEmptyIndex) {
  ScratchFolder dir;
  // Writing a file inside is what brings the folder into being.
  dir.write("folder/inside.txt", "");
  // A missing file cannot be opened; a folder opens but cannot be read.
  for (const char* name : {"absent.txt", "folder"}) {
    TTxtMemo memo;
    // The good load comes first so that the empty index checked below proves that the failed load
    // cleared it.
    ASSERT_EQ(memo.LoadFile(dir.write("k.txt", "@[A]\nx\n")), 0);
    EXPECT_EQ(memo.LoadFile(dir.prefix() + name), -1) << name;
    EXPECT_TRUE(memo.Keys().empty()) << name;
    EXPECT_TRUE(memo.LineNumbers().empty()) << name;
    std::vector<std::string> lines;
    EXPECT_FALSE(memo.GetSection("[A]", lines)) << name;
    EXPECT_EQ(memo.FileName, dir.prefix() + name);
  }
}

// Line numbers count from 0: x is 0, [A] is 1, the comment is 2 and [B] is 3. The comment counts
// as a line but gives no key, and the final line end adds no fifth line.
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

// CRLF stands between lines and not after the last: "one", "two" and the empty line give
// "one\r\ntwo\r\n", where the ending comes from the empty line.
TEST(Knowledge, SectionTextJoinsTheLinesWithCrLfWhateverEndedThem) {
  const TKnowledgeText text("@[A]\rone\ntwo\r\n\r\nthree@x\n@[B]\n@[C]\nlast");
  TKnowledgeSection section;
  ASSERT_TRUE(text.FindSection("[A]", section));
  EXPECT_EQ(text.SectionText(section), "one\r\ntwo\r\n");
  ASSERT_TRUE(text.FindSection("[B]", section));
  EXPECT_EQ(text.SectionText(section), "");
  ASSERT_TRUE(text.FindSection("[C]", section));
  EXPECT_EQ(text.SectionText(section), "last");
  EXPECT_EQ(text.Line(4), "three@x");
}

// Renames a finished file over the old one, as an operator replaces a file in place safely.
void Replace(const ScratchFolder& dir, const std::string& name, const std::string& bytes) {
  // The new bytes go under another name first, so the old file is never seen half written and the
  // name passes to a different file.
  const std::string fresh = dir.write(name + ".new", bytes);
  std::filesystem::rename(fresh, dir.path() / name);
}

TEST(SharedKnowledge, ReadOnceAndAgainOnlyWhenTheFileChanges) {
  ScratchFolder dir;
  const std::string file = dir.write("Full.txt", "@[A]\nfirst\n");
  const auto first = SharedKnowledgeText(file);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(SharedKnowledgeText(file), first);

  // The same size and even the same modification time: another file all the same.
  const auto modified = std::filesystem::last_write_time(file);
  // "first" and "fresh" have the same length, so with the time put back neither size nor time can
  // tell the two versions apart.
  Replace(dir, "Full.txt", "@[A]\nfresh\n");
  std::filesystem::last_write_time(file, modified);
  const auto second = SharedKnowledgeText(file);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  TKnowledgeSection section;
  ASSERT_TRUE(second->FindSection("[A]", section));
  EXPECT_EQ(second->SectionText(section), "fresh");
  // Whoever holds the first version still reads it whole.
  ASSERT_TRUE(first->FindSection("[A]", section));
  // The section is looked up again in this text before it is read, because a TKnowledgeSection is
  // only used with the text that filled it.
  EXPECT_EQ(first->SectionText(section), "first");

  // Written in place, longer.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << "@[A]\nrewritten\n";
  const auto third = SharedKnowledgeText(file);
  ASSERT_TRUE(third->FindSection("[A]", section));
  EXPECT_EQ(third->SectionText(section), "rewritten");

  // Removal must win over the text read earlier: the call gives null, and a file that comes back
  // under the name is read anew.
  std::filesystem::remove(file);
  EXPECT_EQ(SharedKnowledgeText(file), nullptr);
  dir.write("Full.txt", "@[A]\nback\n");
  const auto fourth = SharedKnowledgeText(file);
  ASSERT_NE(fourth, nullptr);
  ASSERT_TRUE(fourth->FindSection("[A]", section));
  EXPECT_EQ(fourth->SectionText(section), "back");
}

// Null is the failure sign here, where TTxtMemo returns -1 for the same two cases.
TEST(SharedKnowledge, AFolderOrAMissingFileIsNoText) {
  ScratchFolder dir;
  dir.write("folder/inside.txt", "");
  EXPECT_EQ(SharedKnowledgeText(dir.prefix() + "folder"), nullptr);
  EXPECT_EQ(SharedKnowledgeText(dir.prefix() + "absent.txt"), nullptr);
}

}  // namespace
