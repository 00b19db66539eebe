/*
 * Checks the line scrambling and the reader that picks named sections out of a scrambled archive.
 * Most reader tests write a small archive into a temporary folder, open it, and compare the
 * sections read through ReadSection with the lines expected. Line numbers count from the top of
 * the file, head included: an entry gives how many lines to skip and the last line to read. The
 * remaining cases cover malformed heads, ranges past the end of the file and files that cannot be
 * read.
 */
#include "atlas/multifile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "fixture.h"

namespace {

TEST(Scramble, EveryByteValueAtEveryPositionRoundTrips) {
  std::string all;
  for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
  // The empty line is included because archives may hold blank lines, which have to survive as
  // well.
  std::vector<std::string> texts = {"", all};
  // A line of one value: with the key running through all 256 values, every value meets every key,
  // so every reserved result byte occurs.
  for (int v = 0; v < 256; ++v) texts.push_back(std::string(256, static_cast<char>(v)));
  for (const std::string& t : texts) {
    std::string s = ScrambleLine(t);
    // A stored line must hold no line-end byte or it would split in two when read. The explicit
    // length 3 is needed because the literal starts with a NUL.
    EXPECT_EQ(s.find_first_of(std::string("\0\n\r", 3)), std::string::npos);
    EXPECT_EQ(UnscrambleLine(s), t);
  }
}

TEST(Scramble, StoredFormIsNotTheText) {
  EXPECT_NE(ScrambleLine("Moscow@Time:Europe/Moscow"), "Moscow@Time:Europe/Moscow");
  EXPECT_EQ(TMultiFile::Unscramble(ScrambleLine("[$TIME]")), "[$TIME]");
}

// Lines "n" numbered from 1, under a head of the given entries.
std::vector<std::string> Numbered(const std::vector<std::string>& head, int count) {
  std::vector<std::string> lines = head;
  for (int i = static_cast<int>(head.size()) + 1; i <= count; ++i) lines.push_back("line " + std::to_string(i));
  return lines;
}

// Reads until EndOfSection, which is tested before the first ReadLine, so an empty or unknown
// section gives an empty vector.
std::vector<std::string> ReadSection(TMultiFile& f, const std::string& name) {
  std::vector<std::string> out;
  f.OpenSection(name);
  std::string line;
  while (!f.EndOfSection()) {
    f.ReadLine(line);
    out.push_back(line);
  }
  return out;
}

TEST(TMultiFile, HeadNumbersSelectTheLines) {
  TempDir dir;
  WriteLines(dir / "a.nd", Numbered({"Peru@120@180", "peru@3@4", "Zero@0@2", "[$END]"}, 200), true);
  TMultiFile f(dir / "a.nd");
  EXPECT_EQ(f.Entries, (std::vector<std::string>{"Peru@120@180", "peru@3@4", "Zero@0@2"}));
  // No section is open yet; after OpenSection the value is the number of lines skipped.
  EXPECT_EQ(f.CurrentLine, -1);

  f.OpenSection("Peru");
  EXPECT_EQ(f.CurrentLine, 120);
  std::string line;
  for (int i = 121; i <= 180; ++i) {
    ASSERT_FALSE(f.EndOfSection()) << i;
    f.ReadLine(line);
    EXPECT_EQ(line, "line " + std::to_string(i));
  }
  EXPECT_TRUE(f.EndOfSection());

  // FirstLine 0 skips nothing: the section starts with the head itself.
  EXPECT_EQ(ReadSection(f, "Zero"), (std::vector<std::string>{"Peru@120@180", "peru@3@4"}));
  // Case counts, and the name must be followed by "@".
  EXPECT_EQ(ReadSection(f, "peru"), (std::vector<std::string>{"[$END]"}));
  // "Per" is only a prefix of an entry's name, and an unknown name gives an empty section instead
  // of an error.
  EXPECT_TRUE(ReadSection(f, "Per").empty());
  EXPECT_TRUE(ReadSection(f, "").empty());
}

TEST(TMultiFile, WrittenArchiveReadsBackSectionBySection) {
  TempDir dir;
  const std::vector<TSection> sections = {
      {"Norway", {"[$COUNTRY=Norway]", "Oslo 59N5500 10E4500@01E00ST", "[$TIME]"}},
      {"Empty", {}},
      {"Peru", {"Lima 12S0300 77W0300@Time:Lima", "", "[$TIME]", "Time:Lima=05W00ST"}},
      {"Binary",
       {std::string("\x01\x80\xff\x7f"
                    "A",
                    5),
        std::string(300, '\xa0')}},
  };
  for (const char* eol : {"\r\n", "\n"}) {
    // The head takes five lines, so the entries become Norway@5@8, Empty@8@8, Peru@8@12 and
    // Binary@12@14, whichever line end is used.
    WriteLines(dir / "b.nd", ArchiveLines(sections), true, eol);
    TMultiFile f(dir / "b.nd");
    ASSERT_EQ(f.Entries.size(), sections.size());
    // Out of order and twice in a row: each request rewinds.
    for (int pass = 0; pass < 2; ++pass)
      for (int i : {2, 0, 3, 1, 2}) EXPECT_EQ(ReadSection(f, sections[i].first), sections[i].second) << i << eol;
  }
}

TEST(TMultiFile, HeadEndsAtFirstLineBeginningWithMarker) {
  TempDir dir;
  // The second line holds the marker but does not begin with it, so the head goes on. It is no
  // entry, yet it counts as a line: B skips four lines and reads the fifth, "a".
  WriteLines(dir / "c.nd", {"A@3@4", "x[$y", "B@4@5", "[$END]", "a", "b"}, true);
  TMultiFile f(dir / "c.nd");
  EXPECT_EQ(f.Entries, (std::vector<std::string>{"A@3@4", "B@4@5"}));
  EXPECT_EQ(ReadSection(f, "B"), (std::vector<std::string>{"a"}));
}

TEST(TMultiFile, FileWithoutHeadEndIsAllHead) {
  TempDir dir;
  WriteLines(dir / "d.nd", {"A@1@2", "B@0@1"}, true);
  TMultiFile f(dir / "d.nd");
  EXPECT_EQ(f.Entries.size(), 2u);
  EXPECT_EQ(ReadSection(f, "B"), (std::vector<std::string>{"A@1@2"}));
}

TEST(TMultiFile, SectionEndsAtEndOfFile) {
  TempDir dir;
  // Last lines far beyond the file are allowed. Long skips the two entries and reads the three
  // lines left, while Far runs out of lines during the skip.
  WriteLines(dir / "e.nd", {"Long@2@2000000000", "Far@9999999@2000000000", "[$END]", "x", "y"}, true);
  TMultiFile f(dir / "e.nd");
  EXPECT_EQ(ReadSection(f, "Long"), (std::vector<std::string>{"[$END]", "x", "y"}));
  EXPECT_TRUE(ReadSection(f, "Far").empty());
  std::string line = "unchanged";
  f.ReadLine(line);
  EXPECT_EQ(line, "");  // past the end: empty lines
}

TEST(TMultiFile, BadHeadNumberIsAConversionError) {
  TempDir dir;
  WriteLines(dir / "f.nd", {"A@x1@3", "B@1@3y", "[$END]", "a", "b"}, true);
  // Opening the file does not fail on the bad numbers; they raise an error only when their section
  // is opened.
  TMultiFile f(dir / "f.nd");
  const struct {
    const char* Name;
    const char* Message;
  } cases[] = {{"A", "'x1' is not a valid integer value"}, {"B", "'3y' is not a valid integer value"}};
  for (const auto& c : cases) {
    try {
      f.OpenSection(c.Name);
      ADD_FAILURE() << c.Name;
    } catch (const std::invalid_argument& e) {
      EXPECT_STREQ(e.what(), c.Message);
    }
  }
}

TEST(TMultiFile, MissingFileIsAnIoErrorWithItsNumber) {
  TempDir dir;
  try {
    TMultiFile f(dir / "none.nd");
    ADD_FAILURE();
  } catch (const std::runtime_error& e) {
    // The number is the system's errno, here ENOENT.
    EXPECT_STREQ(e.what(), "I/O error 2");
  }
  try {
    TMultiFile f(dir.Folder());  // a folder opens but cannot be read
    ADD_FAILURE();
  } catch (const std::runtime_error& e) {
    // EISDIR on Linux.
    EXPECT_STREQ(e.what(), "I/O error 21");
  }
}

}  // namespace
