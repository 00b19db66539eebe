// Text helpers shared by every subsystem: words split by delimiter sets, trimming, character removal
// and replacement, case, shortening for display, the code page 866 -> 1251 display map, the 12-hour
// clock and folder names. Text is single-byte code page 1251; "short" results are cut at 255 bytes.
// All reentrant.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/char_set.h"
#include "base/short_string.h"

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
// The text without its trailing blanks (code 32 only).
std::string_view DropTrailingBlanks(std::string_view text);
// The text without the blanks and control characters (codes 0..32) at either end.
std::string_view TrimBlanks(std::string_view text);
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
// The name with "/" appended, unless it is empty or already ends in one of `ends`. Of any length:
// for the folders and addresses given at the start, which end in "/" alone.
std::string WithTrailingSlash(std::string folder, const TCharSet& ends = TCharSet("/"));
// The short form for the system's own folders: "/" appended unless empty or already ending in a
// path delimiter.
ShortStr AddBackslash(std::string_view folder);
// The running program's folder (from /proc/self/exe), then the subfolder name, then "/".
ShortStr ProgramSubfolder(std::string_view name);
