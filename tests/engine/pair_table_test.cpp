/*
 * Writes binary files into a scratch folder, loads each through the table's constructor and
 * compares the resulting index, the kept records and the messages about skipped bytes. A pair is
 * found from either order of its bodies, and -1 marks a pair with no record. Record builds the
 * input and SetEntries flattens the index, so a test compares the whole index and also notices
 * entries that should not be set.
 */
#include "engine/pair_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "tests/scratch_files.h"

namespace {

// One record of the file: the two body numbers, little-endian, then the pair's data.
std::string Record(std::int32_t a, std::int32_t b, char fill = 'x') {
  // The whole record is filled first and its first eight bytes are then overwritten, so the pair's
  // data begins at index 8.
  std::string r(PairRecordSize, fill);
  for (int i = 0; i < 4; ++i) {
    // Going through uint32_t lets a negative number shift as its two's complement bits: -1 becomes
    // four bytes of 255.
    r[static_cast<std::size_t>(i)] = static_cast<char>(static_cast<std::uint32_t>(a) >> (8 * i));
    r[static_cast<std::size_t>(4 + i)] = static_cast<char>(static_cast<std::uint32_t>(b) >> (8 * i));
  }
  return r;
}

// The entries of the index that are set, as (a, b, position).
std::vector<std::tuple<int, int, int>> SetEntries(const TPlanetary_T& t) {
  std::vector<std::tuple<int, int, int>> set;
  // Goes row by row, so the expected lists must be sorted the same way: {3, 5} stands before {5,
  // 3}.
  for (int a = 0; a < BodyCount; ++a)
    for (int b = 0; b < BodyCount; ++b)
      if (t.PairIndex[a][b] != -1) set.emplace_back(a, b, t.PairIndex[a][b]);
  return set;
}

using Entries = std::vector<std::tuple<int, int, int>>;

TEST(PairTable, RecordsIndexBothWays) {
  ScratchFolder dir;
  struct Case {
    std::string Bytes;
    Entries Index;
    std::size_t Records;
    const char* What;
  };
  const Case cases[] = {
      {Record(3, 5), {{3, 5, 0}, {5, 3, 0}}, 1, "one pair"},
      {Record(4, 4), {{4, 4, 0}}, 1, "a body with itself"},
      {"", {}, 0, "an empty file"},
      {Record(0, 9) + Record(9, 0, 'y'), {{0, 9, 1}, {9, 0, 1}}, 2, "a later record of the pair wins"},
      {Record(1, 2) + Record(2, 7), {{1, 2, 0}, {2, 1, 0}, {2, 7, 1}, {7, 2, 1}}, 2, "two pairs"},
  };
  for (const Case& k : cases) {
    const TPlanetary_T t(dir.write("Metrics.dat", k.Bytes));
    EXPECT_EQ(SetEntries(t), k.Index) << k.What;
    // A replaced record still counts: the repeated pair 0 and 9 keeps two records while the index
    // names only position 1.
    EXPECT_EQ(t.Records.size(), k.Records) << k.What;
    EXPECT_TRUE(t.Skipped.empty()) << k.What;
  }
  const TPlanetary_T t(dir.write("Metrics.dat", Record(0, 9) + Record(9, 0, 'y')));
  ASSERT_EQ(t.Records[1].size(), PairRecordSize);
  EXPECT_EQ(t.Records[1][8], 'y');  // kept as read
  EXPECT_EQ(t.Records[0][PairRecordSize - 1], 'x');
}

// The table has places for the bodies 0..9 only; anything else in the file is passed over and said.
TEST(PairTable, WhatDoesNotFitIsSkippedAndSaid) {
  ScratchFolder dir;
  struct Case {
    std::string Bytes;
    Entries Index;
    std::vector<std::string> Skipped;
  };
  const Case cases[] = {
      {Record(10, 2) + Record(3, 5), {{3, 5, 0}, {5, 3, 0}}, {"record 1 names the bodies 10 and 2, outside 0..9"}},
      {Record(-1, 3), {}, {"record 1 names the bodies -1 and 3, outside 0..9"}},
      {Record(3, 2147483647) + Record(0x7fffffff, -2147483647 - 1),
       {},
       {"record 1 names the bodies 3 and 2147483647, outside 0..9",
        "record 2 names the bodies 2147483647 and -2147483648, outside 0..9"}},
      {Record(6, 8) + "short", {{6, 8, 0}, {8, 6, 0}}, {"the last 5 bytes do not fill a record of 960008 bytes"}},
      {Record(6, 8).substr(0, 12), {}, {"the last 12 bytes do not fill a record of 960008 bytes"}},
  };
  for (const Case& k : cases) {
    const TPlanetary_T t(dir.write("Metrics.dat", k.Bytes));
    // The first message labels the case, so every case here needs at least one.
    EXPECT_EQ(SetEntries(t), k.Index) << k.Skipped[0];
    EXPECT_EQ(t.Skipped, k.Skipped);
  }
}

TEST(PairTable, AllFiftyFivePairs) {
  ScratchFolder dir;
  std::string bytes;
  // Ten bodies give 10 * 11 / 2 = 55 pairs when each also pairs with itself, about 52.8 million
  // bytes.
  bytes.reserve(55 * PairRecordSize);
  for (int a = 0; a < BodyCount; ++a)
    for (int b = a; b < BodyCount; ++b) bytes += Record(a, b, static_cast<char>('A' + a));
  const TPlanetary_T t(dir.write("Metrics.dat", bytes));
  bytes.clear();
  ASSERT_EQ(t.Records.size(), 55u);
  EXPECT_TRUE(t.Skipped.empty());
  // n counts in the order the file was written: 0 and 0 at 0, 0 and 9 at 9, 1 and 1 at 10.
  int n = 0;
  for (int a = 0; a < BodyCount; ++a)
    for (int b = a; b < BodyCount; ++b, ++n) {
      EXPECT_EQ(t.PairIndex[a][b], n);
      EXPECT_EQ(t.PairIndex[b][a], n);
      EXPECT_EQ(t.Records[static_cast<std::size_t>(n)][100], 'A' + a);
    }
}

TEST(PairTable, AbsentFileGivesAnEmptyTableUnreadableOneAnError) {
  ScratchFolder dir;
  const TPlanetary_T absent(dir.prefix() + "Metrics.dat");
  EXPECT_TRUE(SetEntries(absent).empty());
  EXPECT_TRUE(absent.Records.empty());

  // The folder takes the very name the absent case needs free, so it comes second. Linux reports
  // 21, EISDIR, for reading a folder.
  std::filesystem::create_directory(dir.path() / "Metrics.dat");
  try {
    const TPlanetary_T unreadable(dir.prefix() + "Metrics.dat");
    FAIL() << "a folder read as the file";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "I/O error 21");
  }
}

}  // namespace
