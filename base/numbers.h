// Number helpers shared by every subsystem: digits, lenient number reading (locale-independent, the
// syntax visitors and the atlas files use), packed sexagesimal values (+-DD.MMSS) and decimal degrees
// or hours, bytes written as hexadecimal, and the marker of a value that is not computed. A text
// argument is read as a short string: its first 255 bytes. All reentrant.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Marker of a position, cusp, time or zone that is not computed; compare by exact equality.
inline constexpr double NotComputed = 1e10;

// ---- Digits --------------------------------------------------------------------------------
constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// The value of a hexadecimal digit of either case; -1 for any other character.
constexpr int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
// The bytes in lower-case hexadecimal, two digits a byte, first byte first.
std::string LowerHex(const void* bytes, std::size_t length);

// ---- Reading numbers -----------------------------------------------------------------------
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

// ---- Packed sexagesimal --------------------------------------------------------------------
// Packed sexagesimal (+-D.MMSS) to decimal and back; the sign belongs to the whole value. Minutes and
// seconds are not checked against 60 on the way in; the way out rounds to whole seconds.
double DmsToDec(double packed);
double DecToDms(double decimal);
