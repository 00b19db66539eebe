// Text and number helpers shared by every subsystem: lenient number reading (locale-independent,
// the syntax visitors and the atlas files use), words split by delimiter sets, packed sexagesimal
// values (+-DD.MMSS) and decimal degrees or hours, character removal and replacement, shortening for
// display, the 12-hour clock, the code page 866 -> 1251 display map and the program's folder.
// Text is single-byte code page 1251; "short" results are cut at 255 bytes. All reentrant.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/characters.h"
#include "engine/chart_record.h"

// A set of byte values 0..255.
class TCharSet {
 public:
  constexpr TCharSet() = default;
  constexpr TCharSet(std::string_view chars) {  // NOLINT: a set is naturally written as its characters
    for (char c : chars) Add(static_cast<unsigned char>(c));
  }
  // Every code lo..hi.
  static constexpr TCharSet Range(unsigned lo, unsigned hi) {
    TCharSet s;
    for (unsigned c = lo; c <= hi && c < 256; ++c) s.Add(c);
    return s;
  }
  constexpr TCharSet& Add(unsigned c) {
    if (c < 256) bits_[c >> 6] |= std::uint64_t{1} << (c & 63);
    return *this;
  }
  constexpr bool Contains(unsigned char c) const { return (bits_[c >> 6] >> (c & 63)) & 1u; }
  constexpr bool Contains(char c) const { return Contains(static_cast<unsigned char>(c)); }
  friend constexpr TCharSet operator+(TCharSet a, const TCharSet& b) {
    for (int i = 0; i < 4; ++i) a.bits_[i] |= b.bits_[i];
    return a;
  }

 private:
  std::array<std::uint64_t, 4> bits_{};
};

// ---- Numbers -------------------------------------------------------------------------------
// Leading blanks, optional sign, digits ("$hex" and "0xhex" too). Trailing blanks are ignored.
// On failure returns false and `value` receives the 1-based position of the character that stopped
// the reading (one past the end when the text ran out).
bool ParseInt(std::string_view text, std::int32_t& value);
// Leading blanks, optional sign, digits with an optional "." fraction and exponent. The first ","
// reads as "."; trailing blanks are ignored. No "inf", "nan" or hex forms. On failure false and the
// stopping position (as a double).
bool ParseReal(std::string_view text, double& value);
// Reads the text as it stands; when that fails and it holds no "." but a ",", the first "," is read
// as "." and it is tried once more. On failure `value` is the default and the result false.
bool ParseRealDef(std::string_view text, double& value, double def);

// Packed sexagesimal (+-D.MMSS) to decimal and back; the sign belongs to the whole value. Minutes and
// seconds are not checked against 60 on the way in; the way out rounds to whole seconds.
double DmsToDec(double packed);
double DecToDms(double decimal);

// ---- Words ---------------------------------------------------------------------------------
// A word is a maximal run of characters outside the delimiter set; words are numbered from 1.
int WordCount(std::string_view text, const TCharSet& delims);
int WordCountS(std::string_view text, const TCharSet& delims);
std::string ExtractWord(int n, std::string_view text, const TCharSet& delims);
// The short form: the word goes to `word`, its length is returned.
int ExtractWordS(int n, std::string_view text, const TCharSet& delims, ShortStr& word);
// 1-based position of the first character of word n; 0 when there is no such word.
int WordPosition(int n, std::string_view text, const TCharSet& delims);

// ---- Characters and substrings -------------------------------------------------------------
// What a short-string argument holds of a longer text: its first 255 bytes.
inline std::string_view AsShort(std::string_view s) { return s.substr(0, ShortStr::capacity); }
// Only the letters a..z change case; the code page's own letters stay as they are.
inline std::string UpperCase(std::string_view text) {
  std::string r(text);
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return r;
}
inline std::string LowerCase(std::string_view text) {
  std::string r(text);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return r;
}
std::string RemoveChar(std::string_view text, char c);
ShortStr RemoveCharS(std::string_view text, char c);
std::string RemoveCharSet(std::string_view text, const TCharSet& set);
ShortStr RemoveCharSetS(std::string_view text, const TCharSet& set);
// First occurrence of `oldText` replaced by `newText`; unchanged when absent or `oldText` is empty.
std::string ReplaceFirst(std::string_view oldText, std::string_view newText, std::string_view text);
// Replaces until `oldText` no longer occurs; when `newText` contains `oldText` (which would never end)
// one left-to-right pass instead.
std::string ReplaceAll(std::string_view oldText, std::string_view newText, std::string_view text);
// The text when it has at most n characters, else its first n-2 and ".."; ".." for n < 2.
ShortStr AbbreviateText(std::string_view text, int n);
// Drops the last character, then cuts to maxLen.
void DropLastChar(ShortStr& text, int maxLen);
// Exchanges two memory blocks of `count` bytes.
void SwapBytes(void* a, void* b, std::uint16_t count);

// Display map of atlas names: code page 866 Cyrillic to its code page 1251 places, box drawing
// to blanks.
extern const std::array<unsigned char, 256> CharMap;
ShortStr TranslateChars(std::string_view text);

// ---- Clock and folders ---------------------------------------------------------------------
// Hour 0 shows as 12 AM and 12 reads as hour 0 before PM applies.
inline constexpr bool Clock12Style = true;
// 24-hour to 12-hour clock: pm is 0 for AM, 1 for PM. Works on whole hours and packed H.MM alike.
void HourTo12(double hour24, std::uint8_t& pm, double& hour12);
double HourFrom12(std::uint8_t pm, double hour12);

// A folder name ending in one of these gets no further separator.
inline constexpr TCharSet PathDelimiters = TCharSet(std::string_view("\0:/", 3));
// The name with "/" appended, unless empty or already ending in a path delimiter.
ShortStr AddBackslash(std::string_view folder);
// The same for folders and addresses given at the start, which may be longer than a short string:
// "/" appended unless empty or already there.
inline std::string WithTrailingSlash(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}
// The running program's folder (from /proc/self/exe), then the subfolder name, then "/".
ShortStr ProgramSubfolder(std::string_view name);

// A posted character reference (CharacterReferenceLength, engine/characters.h), written out as it
// is, shows that character again rather than its spelling, and it can never form markup.
// The text with every character written by escape(out, c), except the character references,
// which are kept as they stand.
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
