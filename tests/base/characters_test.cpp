// Counting and cutting visitor text in whole characters, a posted character reference being one;
// and a visitor's name (the chart's), cut so at its 255 characters.
#include "base/characters.h"

#include <gtest/gtest.h>

#include <string>

#include "base/short_string.h"

namespace {

std::string Repeat(const std::string& piece, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += piece;
  return s;
}

const std::string Li = "&#26446;";  // a Chinese letter as a browser posts it: 8 bytes, one character

TEST(Characters, CountAndCutInWholeCharacters) {
  struct {
    std::string Text;
    std::size_t Chars;  // the cut
    std::string First;  // FirstCharacters(text, chars)
    std::size_t Count;  // CharacterCount(text)
    const char* Why;
  } cases[] = {
      {"Anna", 2, "An", 4, "code page letters are a byte each"},
      {"", 3, "", 0, "no text"},
      {Li + Li + Li, 2, Li + Li, 3, "a reference is one character"},
      {"ab" + Li, 2, "ab", 3, "a reference just beyond the cut is left out, not split"},
      {"ab" + Li, 3, "ab" + Li, 3, "a reference just at the cut is kept whole"},
      {"&#1114111;x", 1, "&#1114111;", 2, "the longest reference, seven digits"},
      {"&#12345678;", 2, "&#", 11, "eight digits are no reference: every byte counts"},
      {"&#20", 2, "&#", 4, "no closing semicolon: no reference"},
      {"&#;", 1, "&", 3, "no digits: no reference"},
      {"&&#1;", 2, "&&#1;", 2, "a lone ampersand before a reference"},
      {"Zo&#235; \xC0\xFF", 4, "Zo&#235; ", 6, "references among code page letters"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FirstCharacters(c.Text, c.Chars), c.First) << c.Why;
    EXPECT_EQ(CharacterCount(c.Text), c.Count) << c.Why;
  }
}

TEST(Characters, ByteBoundCutsBeforeAStraddlingReference) {
  const std::string text = "abc" + Li + "d";  // the reference takes bytes 4..11
  struct {
    std::size_t Bytes;
    std::string Kept;
  } cases[] = {{3, "abc"}, {4, "abc"}, {10, "abc"}, {11, "abc" + Li}, {12, text}, {100, text}, {0, ""}};
  for (const auto& c : cases)
    EXPECT_EQ(WholeCharacters(text, std::string_view::npos, c.Bytes), c.Kept) << c.Bytes << " bytes";
}

// A name of up to 255 characters (the chart's), however many bytes its references take.
TEST(NameString, CutAt255WholeCharacters) {
  struct {
    std::string Typed;
    std::string Kept;
    const char* Why;
  } cases[] = {
      {std::string(300, '\xC0'), std::string(255, '\xC0'), "code page letters: 255 bytes"},
      {Repeat(Li, 30), Repeat(Li, 30), "a 30-letter Chinese name stays whole"},
      {Repeat(Li, 300), Repeat(Li, 255), "255 letters of 8 bytes each"},
      {Repeat("&#1114111;", 255), Repeat("&#1114111;", 255), "room for 255 of the longest"},
      {std::string(254, 'a') + Li + "b", std::string(254, 'a') + Li, "a reference as the 255th character"},
      {std::string(255, 'a') + Li, std::string(255, 'a'), "a reference as the 256th character"},
      {std::string(254, 'a') + "&#20", std::string(254, 'a') + "&", "an unclosed reference is bytes"},
  };
  for (const auto& c : cases) {
    NameString<255> name;
    name = c.Typed;
    EXPECT_EQ(name, c.Kept) << c.Why;
  }
}

}  // namespace
