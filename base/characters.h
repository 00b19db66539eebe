// Characters of visitor text. Text inside the system is code page 1251, one byte a character, with
// one exception: a browser posts a character that the code page lacks as the decimal character
// reference "&#" + 1..7 digits + ";" (a 30-letter Chinese name arrives as 240 bytes). Such a
// reference is one character of what the visitor typed: it counts as one wherever a visitor's text
// is counted or cut, and a cut never splits it. Every other byte is a character of its own, a lone
// "&" included. Pure functions on byte strings.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "base/numbers.h"

// The longest reference, "&#" + 7 digits + ";".
inline constexpr std::size_t MaxCharacterBytes = 10;

// Length of the character reference that starts the text, else 0.
constexpr std::size_t CharacterReferenceLength(std::string_view text) {
  if (text.size() < 4 || text[0] != '&' || text[1] != '#') return 0;
  std::size_t i = 2;
  while (i < text.size() && i < 9 && IsDigit(text[i])) ++i;
  return i > 2 && i < text.size() && text[i] == ';' ? i + 1 : 0;
}

// Bytes of the character that starts the text: a reference's length, else 1; 0 for no text.
constexpr std::size_t CharacterBytes(std::string_view text) {
  if (text.empty()) return 0;
  const std::size_t ref = CharacterReferenceLength(text);
  return ref > 0 ? ref : 1;
}

// The longest start of the text that holds at most maxChars characters and at most maxBytes bytes,
// in whole characters.
constexpr std::string_view WholeCharacters(std::string_view text, std::size_t maxChars,
                                           std::size_t maxBytes = std::string_view::npos) {
  std::size_t bytes = 0;
  for (std::size_t chars = 0; chars < maxChars && bytes < text.size(); ++chars) {
    const std::size_t next = CharacterBytes(text.substr(bytes));
    if (next > maxBytes - bytes) break;
    bytes += next;
  }
  return text.substr(0, bytes);
}

// The first n characters of the text (all of it when it has fewer).
constexpr std::string_view FirstCharacters(std::string_view text, std::size_t n) {
  return WholeCharacters(text, n);
}

constexpr std::size_t CharacterCount(std::string_view text) {
  std::size_t chars = 0;
  for (std::size_t bytes = 0; bytes < text.size(); ++chars) bytes += CharacterBytes(text.substr(bytes));
  return chars;
}

// A posted character reference, written out as it is, shows that character again rather than its
// spelling, and it can never form markup. The text with every character written by escape(out, c),
// except the character references, which are kept as they stand.
template <class TEscape>
std::string EscapeKeepingReferences(std::string_view text, TEscape escape) {
  std::string out;
  out.reserve(text.size() + 8);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (const std::size_t ref = CharacterReferenceLength(text.substr(i))) {
      out += text.substr(i, ref);
      i += ref - 1;
    } else {
      escape(out, text[i]);
    }
  }
  return out;
}
