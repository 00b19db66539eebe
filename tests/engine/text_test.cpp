/*
 * Checks the text helpers: number parsing, packed degrees and hours, word splitting, replacement,
 * character mapping and folder names. Most tests run a table of inputs through one function or
 * through a pair of inverses. Positions and word numbers count from 1. Several functions work on a
 * ShortStr of at most 255 bytes, and inputs of about 300 bytes show which ones cut and which keep
 * the whole text. Text is handled as single bytes of a code page, so the expected letters are
 * written as hex escapes.
 */
#include "engine/text.h"

#include <iconv.h>

#include <climits>
#include <clocale>
#include <cmath>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

struct IntCase {
  const char* text;
  bool ok;
  std::int32_t value;  // the integer, or the stopping position
};

TEST(ParseInt, SyntaxAndStopPosition) {
  // A failure reports the position of the first character that cannot be used, or one past the end
  // if the text stops too early: "42x" gives 3 and "-" gives 2. On overflow it is the digit that
  // breaks the range, so both long numbers stop at 10. Leading zeros stay decimal, "$" and "0x"
  // mean hexadecimal, and a tab is not skipped like a blank.
  const IntCase cases[] = {
      {"  42  ", true, 42},   {"", false, 1},       {"   ", false, 1},  {"4 2", false, 2},
      {"42x", false, 3},      {"010", true, 10},    {"+7", true, 7},    {"-7", true, -7},
      {"-", false, 2},        {"1.0", false, 2},    {"$1F", true, 31},  {"0x10", true, 16},
      {"-2147483648", true, INT32_MIN},            {"2147483647", true, INT32_MAX},
      {"2147483648", false, 10},                   {"99999999999999999999", false, 10},
      {"\t1", false, 1},      {"1e3", false, 2},
  };
  for (const auto& c : cases) {
    // No row expects this start value, so a parser that left v untouched would be noticed, on
    // failure too.
    std::int32_t v = -12345;
    EXPECT_EQ(ParseInt(c.text, v), c.ok) << '"' << c.text << '"';
    EXPECT_EQ(v, c.value) << '"' << c.text << '"';
  }
}

struct RealCase {
  const char* text;
  bool ok;
  double value;  // the number, or the stopping position
};

// Both the comma and the point are decimal signs, but only one may appear: "1,5,5" stops at the
// second comma, position 4. Too large a number fails at position 1, while one too small to
// represent succeeds as 0. The words and hex forms that strtod would accept are refused.
const RealCase kRealCases[] = {
    {"12,5 ", true, 12.5},   {"1,5,5", false, 4},   {"  -3.25e2", true, -325}, {"5.", true, 5},
    {".5", true, 0.5},       {"+1E-2", true, 0.01}, {"010", true, 10},         {"", false, 1},
    {"  ", false, 1},        {"1.5x", false, 4},    {"1e", false, 3},          {"1e+", false, 4},
    {".", false, 2},         {"inf", false, 1},     {"nan", false, 1},         {"0x1p3", false, 2},
    {"1e400", false, 1},     {"1e-400", true, 0},   {"- 1", false, 2},         {"12.5", true, 12.5},
};

// Kept apart from the tests so that the same table runs under the default locale and under a
// decimal-comma one.
void CheckRealCases() {
  for (const auto& c : kRealCases) {
    double v = -12345;
    EXPECT_EQ(ParseReal(c.text, v), c.ok) << '"' << c.text << '"';
    EXPECT_EQ(v, c.value) << '"' << c.text << '"';
  }
}

TEST(ParseReal, SyntaxAndStopPosition) { CheckRealCases(); }

// The reader must not follow the C library's locale: under a decimal-comma locale "12.5" still
// reads as 12.5 and "1,5,5" still fails.
TEST(ParseReal, IndependentOfNumericLocale) {
  // The locale belongs to the whole process, so the destructor puts it back even when the skip or
  // an assertion leaves the test early. The name is copied because a later setlocale call may
  // overwrite the returned string.
  struct Restore {
    std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    ~Restore() { std::setlocale(LC_NUMERIC, previous.c_str()); }
  } restore;
  const char* names[] = {"de_DE.UTF-8", "de_DE.utf8", "ru_RU.UTF-8", "fr_FR.UTF-8", "de_DE", "ru_RU.CP1251"};
  const char* got = nullptr;
  // setlocale returns null and changes nothing for a locale that is not installed, so the loop
  // stops at the first one that took effect.
  for (const char* n : names)
    if ((got = std::setlocale(LC_NUMERIC, n))) break;
  if (!got) GTEST_SKIP() << "no decimal-comma locale installed (Debian package locales-all)";
  // Without a real decimal comma in force the checks below would pass and prove nothing.
  ASSERT_STREQ(std::localeconv()->decimal_point, ",");
  CheckRealCases();
  double v = 0;
  EXPECT_TRUE(ParseRealDef("9.30", v, 12.0));
  EXPECT_EQ(v, 9.3);
  std::int32_t i = 0;
  EXPECT_TRUE(ParseInt(" 1250 ", i));
  EXPECT_EQ(i, 1250);
}

// On failure the output is the caller's default, here 12.0, and not a stopping position as with
// ParseReal.
TEST(ParseRealDef, FallsBackToCommaThenDefault) {
  struct Case {
    const char* text;
    bool ok;
    double value;
  } cases[] = {
      {"9.30", true, 9.3}, {"9,30", true, 9.3}, {"9.3x", false, 12.0}, {"", false, 12.0},
      {"9.30 ", false, 12.0},  // trailing blanks are not dropped here
      {"9,3.0", false, 12.0},  // a "." present: no second try with the comma
      {"9,3,0", false, 12.0},  {"x", false, 12.0}, {" -1,5", true, -1.5},
  };
  for (const auto& c : cases) {
    double v = -1;
    EXPECT_EQ(ParseRealDef(c.text, v, 12.0), c.ok) << '"' << c.text << '"';
    EXPECT_EQ(v, c.value) << '"' << c.text << '"';
  }
}

// The packed form is degrees, then two digits of minutes and two of seconds: -37.3730 is -(37 +
// 37/60 + 30/3600) = -37.625. Minutes above 59 carry over, so 55.7000 becomes 56 degrees 10
// minutes.
TEST(DmsToDec, Cases) {
  struct Case {
    double packed, want;
  } cases[] = {
      {55.4500, 55.75}, {-37.3730, -37.625}, {-0.00001, 0.0}, {55.7000, 56.0 + 10.0 / 60},
      {12.3015, 12.5041666666666667}, {0.0001, 1.0 / 3600}, {-0.3000, -0.5},
  };
  for (const auto& c : cases) EXPECT_NEAR(DmsToDec(c.packed), c.want, 1e-12) << c.packed;
  // EXPECT_NEAR cannot tell -0.0 from 0.0, so the sign is checked separately.
  EXPECT_FALSE(std::signbit(DmsToDec(-0.00001)));
}

TEST(DecToDms, Cases) {
  struct Case {
    double dec, want;
  } cases[] = {
      {12.5, 12.3000}, {-0.5, -0.3000}, {37.5833333, 37.3500}, {10.9999, 11.0000},
      {59.99999, 60.0}, {-10.9999, -11.0}, {0.0, 0.0}, {1.0 / 3600, 0.0001},
  };
  for (const auto& c : cases) EXPECT_NEAR(DecToDms(c.dec), c.want, 1e-12) << c.dec;
}

// Every packed value with valid minutes and seconds from -3 to +3 degrees survives the round trip.
TEST(DecToDms, InvertsDmsToDecOverWholeRange) {
  // Two signs, four degrees, 60 minutes and 60 seconds make 28800 values, the largest being
  // 3.5959.
  int failures = 0;
  for (int sign : {1, -1})
    for (int d = 0; d <= 3; ++d)
      for (int m = 0; m < 60; ++m)
        for (int s = 0; s < 60; ++s) {
          const double v = sign * (d + m / 100.0 + s / 10000.0);
          const double back = DecToDms(DmsToDec(v));
          // The result is compared as a whole number, 1.2345 as 12345, so a slip of one second or
          // a field showing 60 is caught; the second condition catches smaller residues.
          const long long code = std::llrint(back * 10000);
          if (code != sign * (d * 10000LL + m * 100 + s) || std::fabs(back - v) > 1e-12) {
            // Only the first nine failures are printed, but all are counted.
            if (++failures < 10) ADD_FAILURE() << v << " -> " << back;
          }
        }
  EXPECT_EQ(failures, 0);
}

TEST(Sexagesimal, AbsurdInputGetsDefinedResult) {
  // Such magnitudes cannot be split into whole seconds in an integer, so they are expected back
  // unchanged.
  EXPECT_EQ(DmsToDec(1e300), 1e300);
  EXPECT_EQ(DecToDms(-1e300), -1e300);
  EXPECT_TRUE(std::isnan(DmsToDec(NAN)));
  EXPECT_TRUE(std::isinf(DecToDms(INFINITY)));
  EXPECT_NEAR(DmsToDec(1e10), 1e10, 1);  // NotComputed passes through in scale
}

TEST(Words, CountExtractPosition) {
  const TCharSet blank(" "), at("@");
  // A run of delimiters separates like a single one, and delimiters at the ends create no empty
  // words. A word number out of range gives an empty word or position 0.
  EXPECT_EQ(WordCount("  a  b ", blank), 2);
  EXPECT_EQ(WordCount("", blank), 0);
  EXPECT_EQ(WordCount("   ", blank), 0);
  EXPECT_EQ(WordCount("a@@b", at), 2);
  EXPECT_EQ(ExtractWord(1, "a@@b", at), "a");
  EXPECT_EQ(ExtractWord(2, "a@@b", at), "b");
  EXPECT_EQ(ExtractWord(3, "a@b", at), "");
  EXPECT_EQ(ExtractWord(0, "a@b", at), "");
  EXPECT_EQ(ExtractWord(-1, "a@b", at), "");
  EXPECT_EQ(WordPosition(2, "ab  cd", blank), 5);
  EXPECT_EQ(WordPosition(3, "ab  cd", blank), 0);
  EXPECT_EQ(WordPosition(1, "@@ab", at), 3);
  ShortStr w;
  // The result is the length of the word, not its place. "Norway" happens to have six letters and
  // also to start at position 6; the 255 returned for a first word in the next test settles which
  // is meant.
  EXPECT_EQ(ExtractWordS(2, "Oslo@Norway@x", at, w), 6);
  EXPECT_EQ(w, "Norway");
  EXPECT_EQ(ExtractWordS(5, "Oslo@Norway", at, w), 0);
  EXPECT_TRUE(w.empty());
  // A set of several delimiters, control codes included.
  const TCharSet spaces = TCharSet::Range(0, 32);
  EXPECT_EQ(WordCount("a\tb\r\nc", spaces), 3);
}

TEST(Words, ShortFormsSeeOnly255Bytes) {
  std::string text(300, 'x');
  // This blank is the 261st byte, so the short form does not reach it and sees one word of 255
  // bytes.
  text[260] = ' ';
  EXPECT_EQ(WordCount(text, TCharSet(" ")), 2);
  EXPECT_EQ(WordCountS(text, TCharSet(" ")), 1);
  ShortStr w;
  EXPECT_EQ(ExtractWordS(1, text, TCharSet(" "), w), 255);
}

TEST(RemoveChars, CharAndSet) {
  EXPECT_EQ(RemoveChar("a-b-c", '-'), "abc");
  EXPECT_EQ(RemoveCharSet("1 2\t3", TCharSet(" \t")), "123");
  EXPECT_EQ(RemoveCharSetS(std::string(300, 'a') + "b", TCharSet("b")).size(), 255u);
  EXPECT_EQ(RemoveCharS("x\xB0y", '\xB0'), "xy");
}

// ReplaceAll also replaces matches that a replacement has just formed: "abb" with "ab" to "a"
// becomes "ab", then "a". Where the new text contains the old one this would never end, so a
// single pass is made, as in "aXa" to "aaXaa".
TEST(Replace, FirstAndAll) {
  struct Case {
    const char *oldText, *newText, *text, *first, *all;
  } cases[] = {
      {":", ".", "9:30", "9.30", "9.30"},
      {"a", "aa", "xa", "xaa", "xaa"},          // new contains old: one pass, ends
      {"a", "aa", "aXa", "aaXa", "aaXaa"},
      {"ab", "a", "abb", "ab", "a"},            // an occurrence formed by the replacement goes too
      {"ab", "b", "aab", "ab", "b"},            // ... also one that forms to the left
      {"zz", "y", "abc", "abc", "abc"},
      {"", "y", "abc", "abc", "abc"},           // empty old: nothing changes
      {"ab", "", "aabbab", "abab", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReplaceFirst(c.oldText, c.newText, c.text), c.first) << c.oldText << "->" << c.newText;
    EXPECT_EQ(ReplaceAll(c.oldText, c.newText, c.text), c.all) << c.oldText << "->" << c.newText;
  }
}

TEST(AbbreviateText, CutsWithTwoDots) {
  const std::string thirty(30, 'n'), twentyFour(24, 'm');
  // The limit includes the dots, so 24 leaves 22 characters of text. Limits below 2 still give
  // both dots, which makes the result longer than the limit.
  EXPECT_EQ(AbbreviateText(thirty, 24), std::string(22, 'n') + "..");
  EXPECT_EQ(AbbreviateText(twentyFour, 24), twentyFour);
  EXPECT_EQ(AbbreviateText("abc", 1), "..");
  EXPECT_EQ(AbbreviateText("abc", -5), "..");
  EXPECT_EQ(AbbreviateText("abc", 2), "..");
  EXPECT_EQ(AbbreviateText(std::string(400, 'q'), 300).size(), 255u);
}

TEST(DropLastChar, Cases) {
  ShortStr s("A");
  DropLastChar(s, 255);
  EXPECT_TRUE(s.empty());
  DropLastChar(s, 255);
  EXPECT_TRUE(s.empty());
  s = "Oslo ";
  DropLastChar(s, 255);
  EXPECT_EQ(s, "Oslo");
  s = "Bergen";
  // The second argument caps the length that remains: dropping one letter would leave 5, the cap
  // is 3, so "Ber" stays. A negative cap empties the text.
  DropLastChar(s, 3);
  EXPECT_EQ(s, "Ber");
  DropLastChar(s, -1);
  EXPECT_TRUE(s.empty());
}

TEST(SwapBytes, ExchangesBlocks) {
  char a[] = "abcd", b[] = "wxyz";
  // The fourth letters stay in place, which shows that exactly three bytes move.
  SwapBytes(a, b, 3);
  EXPECT_STREQ(a, "wxyd");
  EXPECT_STREQ(b, "abcz");
}

// The 866 -> 1251 map checked entry by entry: letters against the system's own converter, the
// rest against the display rules (box drawing blank, a few signs).
TEST(CharMap, AllEntries) {
  iconv_t cd = iconv_open("CP1251", "IBM866");
  ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
  auto convert = [&](unsigned char c) -> int {
    char in[1] = {static_cast<char>(c)}, out[4] = {};
    char *pi = in, *po = out;
    std::size_t ni = 1, no = sizeof out;
    // This call with null buffers resets the converter, so a failed character cannot affect the
    // next one.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    // Exactly one byte must come out, leaving 3 of the 4 free. The -1 returned otherwise equals no
    // entry of the map.
    if (iconv(cd, &pi, &ni, &po, &no) == static_cast<std::size_t>(-1) || no != 3) return -1;
    return static_cast<unsigned char>(out[0]);
  };
  const unsigned char tail[16] = {168, 184, 171, 187, 34, 34, 32, 32, 176, 183, 183, 32, 32, 164, 183, 32};
  for (int c = 0; c < 256; ++c) {
    // Letters take up 128 to 175 and 224 to 241. Codes 240 and 241 therefore go through the
    // converter, and the first two entries of tail are not used by the loop.
    const bool letter = (c >= 128 && c <= 175) || (c >= 224 && c <= 241);
    int want;
    if (c < 128) want = c;
    else if (letter) want = convert(static_cast<unsigned char>(c));
    else if (c < 224) want = 32;
    else want = tail[c - 240];
    EXPECT_EQ(CharMap[c], want) << "code " << c;
  }
  iconv_close(cd);
  EXPECT_EQ(CharMap[240], 168);  // Yo
  EXPECT_EQ(CharMap[241], 184);  // yo
}

TEST(TranslateChars, KeepsAsciiAndMapsLetters) {
  EXPECT_EQ(TranslateChars("Moscow 1-2"), "Moscow 1-2");
  // The middle byte C8 is code 200, in the box drawing range, and becomes a blank.
  EXPECT_EQ(TranslateChars("\x80\xC8\xA0"), "\xC0 \xE0");
  const ShortStr r = TranslateChars(std::string(300, '\x80'));
  EXPECT_EQ(r.size(), 255u);
}

TEST(Clock12, BothDirections) {
  struct Case {
    double h24;
    std::uint8_t pm;
    double h12;
  } cases[] = {{0, 0, 12}, {0.30, 0, 12.30}, {12, 1, 12}, {12.30, 1, 12.30}, {23, 1, 11}, {13.15, 1, 1.15}, {9.45, 0, 9.45}};
  for (const auto& c : cases) {
    std::uint8_t pm = 7;
    double h = -1;
    HourTo12(c.h24, pm, h);
    EXPECT_EQ(pm, c.pm) << c.h24;
    EXPECT_NEAR(h, c.h12, 1e-12) << c.h24;
    EXPECT_NEAR(HourFrom12(c.pm, c.h12), c.h24, 1e-12) << c.h12;
  }
}

TEST(Folders, AddBackslashAndProgramSubfolder) {
  // An empty name and one ending in a colon get no separator, and an existing one is not doubled.
  EXPECT_EQ(AddBackslash(""), "");
  EXPECT_EQ(AddBackslash("C:"), "C:");
  EXPECT_EQ(AddBackslash("data"), "data/");
  EXPECT_EQ(AddBackslash("data/"), "data/");
  // On Linux this link names the running executable, so the expected folder does not depend on the
  // working directory.
  const std::string folder = std::filesystem::read_symlink("/proc/self/exe").parent_path().string() + "/";
  EXPECT_EQ(ProgramSubfolder("Temp"), folder + "Temp/");
  EXPECT_EQ(ProgramSubfolder(""), folder);
}

TEST(ParseInt, ReadsOnlyTheShortStringPart) {
  std::int32_t v = 0;
  // The 254 blanks and the digit fill exactly 255 bytes, so the text after them is never seen.
  // Below, 251 blanks and four characters do the same.
  EXPECT_TRUE(ParseInt(std::string(254, ' ') + "7" + "garbage", v));
  EXPECT_EQ(v, 7);
  double d = 0;
  EXPECT_TRUE(ParseReal(std::string(251, ' ') + "1,25" + "x", d));
  EXPECT_EQ(d, 1.25);
}

// Code page letters keep their bytes: a locale-aware case change would turn them into others.
TEST(Case, OnlyAsciiLettersChange) {
  const std::string cyrillic = "\xC0\xE0\xDF\xFF";
  // The backquote and the brace are the neighbours of a and z in ASCII, as "@" and "[" are of A
  // and Z, so a range that is off by one shows up.
  EXPECT_EQ(UpperCase("visa 4111-x `{ " + cyrillic), "VISA 4111-X `{ " + cyrillic);
  EXPECT_EQ(LowerCase("Payments.HTM@[Z] " + cyrillic), "payments.htm@[z] " + cyrillic);
  // The length is given explicitly because a plain literal would end at the zero byte.
  EXPECT_EQ(UpperCase(std::string_view("a\0b", 3)), std::string("A\0B", 3));
}

TEST(Folders, WithTrailingSlashKeepsLongNamesWhole) {
  EXPECT_EQ(WithTrailingSlash(""), "");
  EXPECT_EQ(WithTrailingSlash("data/"), "data/");
  // Unlike AddBackslash, this one does add a slash after a colon, and it returns all 301 bytes of
  // the long name.
  EXPECT_EQ(WithTrailingSlash("C:"), "C:/");
  const std::string deep(300, 'd');
  EXPECT_EQ(WithTrailingSlash(deep), deep + "/");
}
