/*
 * Checks the text helpers of base/text.h: word splitting, trimming, removal, replacement, byte
 * mapping, 12-hour clock and folder names. Most tests walk a table of inputs with the expected
 * results, streaming the input into the failure message so that a broken row can be found. The
 * forms ending in S, along with AbbreviateText and TranslateChars, are held to the 255-byte limit
 * of ShortStr. The byte map is compared with iconv for letters and with a fixed table for the
 * signs. The tests share no state and can run in any order.
 */
#include "base/text.h"

#include <iconv.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

TEST(Words, CountExtractPosition) {
  const TCharSet blank(" "), at("@");
  EXPECT_EQ(WordCount("  a  b ", blank), 2);
  EXPECT_EQ(WordCount("", blank), 0);
  EXPECT_EQ(WordCount("   ", blank), 0);
  // Neighbouring delimiters form one gap, so there is no empty word between the two signs.
  EXPECT_EQ(WordCount("a@@b", at), 2);
  EXPECT_EQ(ExtractWord(1, "a@@b", at), "a");
  EXPECT_EQ(ExtractWord(2, "a@@b", at), "b");
  // Words are numbered from 1; a number past the last word, zero or a negative one gives an empty
  // result.
  EXPECT_EQ(ExtractWord(3, "a@b", at), "");
  EXPECT_EQ(ExtractWord(0, "a@b", at), "");
  EXPECT_EQ(ExtractWord(-1, "a@b", at), "");
  // Positions count from 1: the c of "cd" has index 4 and so position 5. The result 0 is free to
  // mean that there is no such word.
  EXPECT_EQ(WordPosition(2, "ab  cd", blank), 5);
  EXPECT_EQ(WordPosition(3, "ab  cd", blank), 0);
  EXPECT_EQ(WordPosition(1, "@@ab", at), 3);
  ShortStr w;
  EXPECT_EQ(ExtractWordS(2, "Oslo@Norway@x", at, w), 6);
  EXPECT_EQ(w, "Norway");
  // The return value is the word's length. A failed search must also clear w, which still holds
  // "Norway" from the call before.
  EXPECT_EQ(ExtractWordS(5, "Oslo@Norway", at, w), 0);
  EXPECT_TRUE(w.empty());
  // A set of several delimiters, control codes included.
  const TCharSet spaces = TCharSet::Range(0, 32);
  EXPECT_EQ(WordCount("a\tb\r\nc", spaces), 3);
}

TEST(Words, ShortFormsSeeOnly255Bytes) {
  std::string text(300, 'x');
  // The only blank stands at index 260, past the 255 bytes a short form sees, so the short forms
  // find a single word of 255 letters.
  text[260] = ' ';
  EXPECT_EQ(WordCount(text, TCharSet(" ")), 2);
  EXPECT_EQ(WordCountS(text, TCharSet(" ")), 1);
  ShortStr w;
  EXPECT_EQ(ExtractWordS(1, text, TCharSet(" "), w), 255);
}

// Number reading and the atlas's names drop trailing blanks only; a typed field loses the blanks and
// control characters at both ends.
TEST(Trim, TrailingBlanksAndBothEnds) {
  struct Case {
    std::string Text, Trailing, Both;
  } cases[] = {
      {"  12  ", "  12", "12"},
      {"\t12\r\n", "\t12\r\n", "12"},
      {"1 2 ", "1 2", "1 2"},
      {"   ", "", ""},
      {"", "", ""},
      {std::string("\0"
                   "7 \x01",
                   4),
       std::string("\0"
                   "7 \x01",
                   4),
       "7"},
      {"\xC0\xA0 ", "\xC0\xA0", "\xC0\xA0"},  // code page letters above 127 are text
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DropTrailingBlanks(c.Text), c.Trailing) << '"' << c.Text << '"';
    EXPECT_EQ(TrimBlanks(c.Text), c.Both) << '"' << c.Text << '"';
  }
}

TEST(RemoveChars, CharAndSet) {
  EXPECT_EQ(RemoveChar("a-b-c", '-'), "abc");
  EXPECT_EQ(RemoveCharSet("1 2\t3", TCharSet(" \t")), "123");
  // The 300 letters that survive the removal still have to fit a ShortStr, so 255 remain.
  EXPECT_EQ(RemoveCharSetS(std::string(300, 'a') + "b", TCharSet("b")).size(), 255u);
  EXPECT_EQ(RemoveCharS("x\xB0y", '\xB0'), "xy");
}

TEST(Replace, FirstAndAll) {
  struct Case {
    const char *OldText, *NewText, *Text, *First, *All;
  } cases[] = {
      {":", ".", "9:30", "9.30", "9.30"},
      {"a", "aa", "xa", "xaa", "xaa"},  // new contains old: one pass, ends
      {"a", "aa", "aXa", "aaXa", "aaXaa"},
      {"ab", "a", "abb", "ab", "a"},  // an occurrence formed by the replacement goes too
      {"ab", "b", "aab", "ab", "b"},  // ... also one that forms to the left
      {"zz", "y", "abc", "abc", "abc"},
      {"", "y", "abc", "abc", "abc"},  // empty old: nothing changes
      {"ab", "", "aabbab", "abab", ""},
  };
  // Each row runs through both functions. For "ab" to "a" on "abb", the first replacement gives
  // "ab", where ReplaceFirst stops; ReplaceAll sees the newly formed "ab" and ends with "a".
  for (const auto& c : cases) {
    EXPECT_EQ(ReplaceFirst(c.OldText, c.NewText, c.Text), c.First) << c.OldText << "->" << c.NewText;
    EXPECT_EQ(ReplaceAll(c.OldText, c.NewText, c.Text), c.All) << c.OldText << "->" << c.NewText;
  }
}

TEST(AbbreviateText, CutsWithTwoDots) {
  const std::string thirty(30, 'n'), twentyFour(24, 'm');
  // The two dots count towards the limit: 24 leaves room for 22 letters.
  EXPECT_EQ(AbbreviateText(thirty, 24), std::string(22, 'n') + "..");
  EXPECT_EQ(AbbreviateText(twentyFour, 24), twentyFour);
  // The dots are never cut themselves, so a limit below 2 still returns two characters.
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
  // A text longer than the limit is cut to the limit instead of losing one character: six letters
  // with limit 3 leave "Ber". A negative limit empties the string.
  DropLastChar(s, 3);
  EXPECT_EQ(s, "Ber");
  DropLastChar(s, -1);
  EXPECT_TRUE(s.empty());
}

TEST(SwapBytes, ExchangesBlocks) {
  char a[] = "abcd", b[] = "wxyz";
  // Three of the four letters change places; the fourth and the terminating zero stay, which keeps
  // both arrays valid C strings.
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
    // The call with null buffers resets the converter, so one byte's result cannot depend on the
    // byte before it.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    // Exactly one byte must have been written, which leaves 3 of the 4 in the buffer; anything
    // else is reported as -1.
    if (iconv(cd, &pi, &ni, &po, &no) == static_cast<std::size_t>(-1) || no != 3) return -1;
    return static_cast<unsigned char>(out[0]);
  };
  const unsigned char tail[16] = {168, 184, 171, 187, 34, 34, 32, 32, 176, 183, 183, 32, 32, 164, 183, 32};
  for (int c = 0; c < 256; ++c) {
    // The letters lie in two runs with the box drawing codes 176 to 223 between them. This test
    // comes before the tail lookup, so 240 and 241 go through the converter.
    const bool letter = (c >= 128 && c <= 175) || (c >= 224 && c <= 241);
    int want;
    if (c < 128)
      want = c;
    else if (letter)
      want = convert(static_cast<unsigned char>(c));
    else if (c < 224)
      want = 32;
    else
      want = tail[c - 240];
    EXPECT_EQ(CharMap[c], want) << "code " << c;
  }
  iconv_close(cd);
  EXPECT_EQ(CharMap[240], 168);  // Yo
  EXPECT_EQ(CharMap[241], 184);  // yo
}

TEST(TranslateChars, KeepsAsciiAndMapsLetters) {
  EXPECT_EQ(TranslateChars("Moscow 1-2"), "Moscow 1-2");
  // Code 200 lies in the box drawing range and becomes a blank between the two letters.
  EXPECT_EQ(TranslateChars("\x80\xC8\xA0"), "\xC0 \xE0");
  const ShortStr r = TranslateChars(std::string(300, '\x80'));
  EXPECT_EQ(r.size(), 255u);
}

TEST(Clock12, BothDirections) {
  struct Case {
    double H24;
    std::uint8_t Pm;
    double H12;
  } cases[] = {{0, 0, 12},  {0.30, 0, 12.30}, {12, 1, 12},    {12.30, 1, 12.30},
               {23, 1, 11}, {13.15, 1, 1.15}, {9.45, 0, 9.45}};
  for (const auto& c : cases) {
    // Start values that no row expects, so an output left unwritten fails the test.
    std::uint8_t pm = 7;
    double h = -1;
    HourTo12(c.H24, pm, h);
    EXPECT_EQ(pm, c.Pm) << c.H24;
    // Taking 12 from 13.15 does not give exactly the double 1.15, hence the tolerance.
    EXPECT_NEAR(h, c.H12, 1e-12) << c.H24;
    EXPECT_NEAR(HourFrom12(c.Pm, c.H12), c.H24, 1e-12) << c.H12;
  }
}

TEST(Folders, AddBackslashAndProgramSubfolder) {
  EXPECT_EQ(AddBackslash(""), "");
  // A bare drive stays as it is here, while WithTrailingSlash turns the same text into "C:/".
  EXPECT_EQ(AddBackslash("C:"), "C:");
  EXPECT_EQ(AddBackslash("data"), "data/");
  EXPECT_EQ(AddBackslash("data/"), "data/");
  const std::string folder = std::filesystem::read_symlink("/proc/self/exe").parent_path().string() + "/";
  EXPECT_EQ(ProgramSubfolder("Temp"), folder + "Temp/");
  EXPECT_EQ(ProgramSubfolder(""), folder);
}

// Code page letters keep their bytes: a locale-aware case change would turn them into others.
TEST(Case, OnlyAsciiLettersChange) {
  const std::string cyrillic = "\xC0\xE0\xDF\xFF";
  // The signs ` and { are the direct neighbours of a and z, so a range check that is off by one
  // would change them; @ and [ do the same for the capitals below.
  EXPECT_EQ(UpperCase("visa 4111-x `{ " + cyrillic), "VISA 4111-X `{ " + cyrillic);
  EXPECT_EQ(LowerCase("Payments.HTM@[Z] " + cyrillic), "payments.htm@[z] " + cyrillic);
  // The explicit length carries the zero byte into the view; a plain literal would end at it.
  EXPECT_EQ(UpperCase(std::string_view("a\0b", 3)), std::string("A\0B", 3));
}

TEST(Folders, WithTrailingSlashKeepsLongNamesWhole) {
  EXPECT_EQ(WithTrailingSlash(""), "");
  EXPECT_EQ(WithTrailingSlash("data/"), "data/");
  EXPECT_EQ(WithTrailingSlash("C:"), "C:/");
  const std::string deep(300, 'd');
  EXPECT_EQ(WithTrailingSlash(deep), deep + "/");
}
