/*
 * Reads numbers from text, converts packed degrees and clock hours, and splits, strips, replaces
 * and translates strings. ReadInt and ReadReal do the number parsing and report the failing
 * position; the Parse functions wrap them and decide what the caller gets on failure. Word
 * counting and lookup share ForEachWord, so they agree on what a word is. Functions that apply
 * AsShort first count positions and lengths in the text it returns.
 */
#include "engine/text.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The readers skip leading blanks but treat a trailing one as an error, so callers that accept it
// cut it here.
std::string_view DropTrailingBlanks(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// Integer reading on the whole text; `stop` is the 1-based position where the reading failed.
bool ReadInt(std::string_view s, std::int32_t& value, std::size_t& stop) {
  std::size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  int base = 10;
  // "$1F" and "0x1F" both read as 31. A lone "0" fails the length test for the prefix and stays
  // decimal.
  if (i < s.size() && s[i] == '$') {
    base = 16;
    ++i;
  } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  // Magnitude limit: 2^31 for negative values, 2^31 - 1 otherwise.
  const std::int64_t limit = negative ? std::int64_t{1} << 31 : (std::int64_t{1} << 31) - 1;
  std::int64_t magnitude = 0;
  std::size_t digits = 0;
  for (; i < s.size(); ++i, ++digits) {
    int d = base == 16 ? HexValue(s[i]) : (IsDigit(s[i]) ? s[i] - '0' : -1);
    if (d < 0) break;
    magnitude = magnitude * base + d;
    // Checked after each digit, so magnitude never grows far enough to overflow 64 bits.
    // "2147483648" fails at its last digit with stop 10, while "-2147483648" is accepted.
    if (magnitude > limit) {
      stop = i + 1;
      return false;
    }
  }
  if (digits == 0 || i != s.size()) {
    stop = i + 1;
    return false;
  }
  value = static_cast<std::int32_t>(negative ? -magnitude : magnitude);
  return true;
}

// Decimal number on the whole text, "." as the decimal point, independent of the C locale.
bool ReadReal(std::string_view s, double& value, std::size_t& stop) {
  std::size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  const std::size_t start = i;
  bool negative = false;
  // The sign stays out of clean because std::from_chars rejects a leading plus; a minus is applied
  // to the result at the end.
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  std::string clean;  // what std::from_chars gets: digits, ".", "e", exponent sign
  std::size_t mantissaDigits = 0;
  long long magnitudeExp = 0;  // decimal exponent of the leading significant digit, roughly
  bool seenSignificant = false;
  long long leadingFractionZeros = 0;
  long long integerDigits = 0;
  for (; i < s.size() && IsDigit(s[i]); ++i, ++mantissaDigits) {
    clean += s[i];
    if (s[i] != '0') seenSignificant = true;
    if (seenSignificant) ++integerDigits;
  }
  if (i < s.size() && s[i] == '.') {
    clean += '.';
    for (++i; i < s.size() && IsDigit(s[i]); ++i, ++mantissaDigits) {
      clean += s[i];
      if (!seenSignificant) {
        if (s[i] == '0') ++leadingFractionZeros;
        else seenSignificant = true;
      }
    }
  }
  if (mantissaDigits == 0) {
    stop = i + 1;
    return false;
  }
  long long exponent = 0;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    clean += 'e';
    ++i;
    bool expNegative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
      expNegative = s[i] == '-';
      clean += s[i++];
    }
    std::size_t expDigits = 0;
    for (; i < s.size() && IsDigit(s[i]); ++i, ++expDigits) {
      clean += s[i];
      if (exponent < 1000000000) exponent = exponent * 10 + (s[i] - '0');
    }
    if (expDigits == 0) {
      stop = i + 1;
      return false;
    }
    if (expNegative) exponent = -exponent;
  }
  if (i != s.size()) {
    stop = i + 1;
    return false;
  }
  double v = 0;
  auto [ptr, ec] = std::from_chars(clean.data(), clean.data() + clean.size(), v);
  // The error code is the same for too large and too small, so the rough decimal exponent decides.
  // "1e400" gives 1 + 400 and fails; "0.001e-400" gives -2 - 400 and reads as 0.
  if (ec == std::errc::result_out_of_range) {
    magnitudeExp = (integerDigits > 0 ? integerDigits : -leadingFractionZeros) + exponent;
    if (magnitudeExp > 0) {  // too large for a double
      stop = start + 1;
      return false;
    }
    v = 0;  // too small: reads as zero
  } else if (ec != std::errc() || ptr != clean.data() + clean.size()) {
    stop = start + 1;
    return false;
  }
  value = negative ? -v : v;
  return true;
}

std::string ReplaceFirstComma(std::string_view s) {
  std::string t(s);
  auto p = t.find(',');
  if (p != std::string::npos) t[p] = '.';
  return t;
}

// Calls f(begin, end) for each word of the text, stopping when f returns false.
template <class F>
void ForEachWord(std::string_view s, const TCharSet& delims, F f) {
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && delims.Contains(s[i])) ++i;
    // Delimiters at the end produce no empty word, nor do several in a row: "a,,b" has two words
    // when the comma is a delimiter.
    if (i >= s.size()) break;
    std::size_t b = i;
    while (i < s.size() && !delims.Contains(s[i])) ++i;
    if (!f(b, i)) return;
  }
}

// Locates word n: returns false when there is none.
bool FindWord(int n, std::string_view s, const TCharSet& delims, std::size_t& b, std::size_t& e) {
  if (n < 1) return false;
  int k = 0;
  bool found = false;
  ForEachWord(s, delims, [&](std::size_t wb, std::size_t we) {
    if (++k < n) return true;
    b = wb;
    e = we;
    found = true;
    return false;
  });
  return found;
}

constexpr std::array<unsigned char, 256> MakeCharMap() {
  std::array<unsigned char, 256> m{};
  constexpr unsigned char tail[16] = {168, 184, 171, 187, 34, 34, 32, 32, 176, 183, 183, 32, 32, 164, 183, 32};
  // The two shifted ranges meet: 128..175 go to 192..239 and 224..239 to 240..255. What lies
  // between them becomes a blank, and the last 16 codes go through tail.
  for (int c = 0; c < 256; ++c) {
    if (c < 128) m[c] = static_cast<unsigned char>(c);
    else if (c < 176) m[c] = static_cast<unsigned char>(c + 64);
    else if (c < 224) m[c] = 32;
    else if (c < 240) m[c] = static_cast<unsigned char>(c + 16);
    else m[c] = tail[c - 240];
  }
  return m;
}

}  // namespace

bool ParseInt(std::string_view text, std::int32_t& value) {
  text = AsShort(text);
  std::size_t stop = 0;
  if (ReadInt(DropTrailingBlanks(text), value, stop)) return true;
  // On failure value carries the 1-based failing position, 3 for "12x", so it is the number read
  // only when the result is true.
  value = static_cast<std::int32_t>(stop);
  return false;
}

bool ParseReal(std::string_view text, double& value) {
  std::string t = ReplaceFirstComma(AsShort(text));
  std::size_t stop = 0;
  if (ReadReal(DropTrailingBlanks(t), value, stop)) return true;
  value = static_cast<double>(stop);
  return false;
}

bool ParseRealDef(std::string_view text, double& value, double def) {
  text = AsShort(text);
  std::size_t stop = 0;
  double v = 0;
  if (ReadReal(text, v, stop)) {
    value = v;
    return true;
  }
  // The comma is tried as decimal sign only when there is no point: "1,5" reads as 1.5, "1,2.5"
  // gives def. Unlike in ParseReal, a failure never puts a position into value.
  if (text.find('.') == std::string_view::npos && text.find(',') != std::string_view::npos &&
      ReadReal(ReplaceFirstComma(text), v, stop)) {
    value = v;
    return true;
  }
  value = def;
  return false;
}

namespace {
// Beyond this the units of 1/10000 are no longer exact in a double; such values have no minutes or
// seconds worth splitting and pass through unchanged in scale.
constexpr double ExactLimit = 9007199254740992.0;  // 2^53
}  // namespace

double DmsToDec(double packed) {
  // Packed means degrees, then two digits of minutes and two of seconds: 12.3045 becomes 123045,
  // split into 12, 30 and 45, which is 12.5125. Rounding first keeps a binary fraction just under
  // the mark from losing a second.
  const double n = std::nearbyint(packed * 10000.0);
  const double sign = n < 0 ? -1.0 : 1.0;
  const double c = std::fabs(n);
  // Absurd or not finite: a defined, unsplit value; the scaling must not overflow a finite one.
  if (!(c <= ExactLimit)) return std::isfinite(n) ? n / 10000.0 : packed;
  const auto ci = static_cast<std::int64_t>(c);
  const auto d = ci / 10000, m = (ci % 10000) / 100, s = ci % 100;
  return sign * (static_cast<double>(d) + static_cast<double>(m) / 60.0 + static_cast<double>(s) / 3600.0);
}

double DecToDms(double decimal) {
  // The reverse of DmsToDec, in units of 1/10000 degree, or 0.36 seconds: 12.5125 has f = 5125,
  // giving m = 30 and s = 1845 - 1800 = 45, packed as 12.3045.
  const double n = std::nearbyint(decimal * 10000.0);
  const double sign = n < 0 ? -1.0 : 1.0;
  const double c = std::fabs(n);
  if (!(c <= ExactLimit)) return std::isfinite(n) ? n / 10000.0 : decimal;
  const auto ci = static_cast<std::int64_t>(c);
  std::int64_t d = ci / 10000;
  const std::int64_t f = ci % 10000;
  std::int64_t m = (60 * f) / 10000;
  auto s = static_cast<std::int64_t>(std::nearbyint(0.36 * static_cast<double>(f) - 60.0 * static_cast<double>(m)));
  // Rounding can reach a full minute: 0.9999 gives m = 59 and s = 60, and the two carries turn it
  // into 1.0000 instead of 0.5960.
  if (s >= 60) {
    s = 0;
    ++m;
  }
  if (m >= 60) {
    m = 0;
    ++d;
  }
  return sign * (static_cast<double>(d) + static_cast<double>(m) / 100.0 + static_cast<double>(s) / 10000.0);
}

int WordCount(std::string_view text, const TCharSet& delims) {
  int k = 0;
  ForEachWord(text, delims, [&](std::size_t, std::size_t) { return ++k, true; });
  return k;
}

int WordCountS(std::string_view text, const TCharSet& delims) {
  return WordCount(AsShort(text), delims);
}

std::string ExtractWord(int n, std::string_view text, const TCharSet& delims) {
  std::size_t b = 0, e = 0;
  if (!FindWord(n, text, delims, b, e)) return {};
  return std::string(text.substr(b, e - b));
}

int ExtractWordS(int n, std::string_view text, const TCharSet& delims, ShortStr& word) {
  std::size_t b = 0, e = 0;
  word.clear();
  if (FindWord(n, AsShort(text), delims, b, e)) word = text.substr(b, e - b);
  return static_cast<int>(word.size());
}

int WordPosition(int n, std::string_view text, const TCharSet& delims) {
  std::size_t b = 0, e = 0;
  if (!FindWord(n, AsShort(text), delims, b, e)) return 0;
  return static_cast<int>(b) + 1;
}

std::string RemoveChar(std::string_view text, char c) {
  std::string r;
  r.reserve(text.size());
  for (char x : text)
    if (x != c) r += x;
  return r;
}

ShortStr RemoveCharS(std::string_view text, char c) { return RemoveChar(AsShort(text), c); }

std::string RemoveCharSet(std::string_view text, const TCharSet& set) {
  std::string r;
  r.reserve(text.size());
  for (char x : text)
    if (!set.Contains(x)) r += x;
  return r;
}

ShortStr RemoveCharSetS(std::string_view text, const TCharSet& set) {
  return RemoveCharSet(AsShort(text), set);
}

std::string ReplaceFirst(std::string_view oldText, std::string_view newText, std::string_view text) {
  std::string r(text);
  if (oldText.empty()) return r;
  auto p = r.find(oldText);
  if (p != std::string::npos) r.replace(p, oldText.size(), newText);
  return r;
}

std::string ReplaceAll(std::string_view oldText, std::string_view newText, std::string_view text) {
  std::string r(text);
  // An empty pattern would be found again and again without moving i forward, so the loop below
  // would never end.
  if (oldText.empty()) return r;
  // Here a repeated search would find its own output again, as with "a" to "aa". The other case
  // does search again, so occurrences formed by a replacement go too: four blanks, with two
  // replaced by one, end as a single blank.
  if (newText.find(oldText) != std::string_view::npos) {
    // One pass: the inserted text is never searched again.
    std::string out;
    std::size_t i = 0;
    for (auto p = r.find(oldText); p != std::string::npos; p = r.find(oldText, i)) {
      out.append(r, i, p - i);
      out += newText;
      i = p + oldText.size();
    }
    out.append(r, i, std::string::npos);
    return out;
  }
  // Repeated first replacement. Text before the last replacement point minus |old| - 1 held no
  // occurrence and is unchanged, so the search resumes there. A bound keeps rare rewriting rules
  // that would go on forever from hanging a request.
  constexpr long MaxReplacements = 1000000;
  std::size_t from = 0;
  for (long k = 0; k < MaxReplacements; ++k) {
    auto p = r.find(oldText, from);
    if (p == std::string::npos) break;
    r.replace(p, oldText.size(), newText);
    from = p >= oldText.size() - 1 ? p - (oldText.size() - 1) : 0;
  }
  return r;
}

ShortStr AbbreviateText(std::string_view text, int n) {
  // n counts the two points: "Capricorn" with n = 5 becomes "Cap..". An n below 2 gives the points
  // alone.
  if (n < 2) return ShortStr("..");
  if (text.size() <= static_cast<std::size_t>(n)) return ShortStr(text);
  ShortStr r(text.substr(0, static_cast<std::size_t>(n - 2)));
  r += "..";
  return r;
}

void DropLastChar(ShortStr& text, int maxLen) {
  if (!text.empty()) text.resize_down(text.size() - 1);
  text.resize_down(maxLen < 0 ? 0 : static_cast<std::size_t>(maxLen));
}

void SwapBytes(void* a, void* b, std::uint16_t count) {
  auto* pa = static_cast<unsigned char*>(a);
  auto* pb = static_cast<unsigned char*>(b);
  std::swap_ranges(pa, pa + count, pb);
}

const std::array<unsigned char, 256> CharMap = MakeCharMap();

ShortStr TranslateChars(std::string_view text) {
  ShortStr r;
  // The cast to unsigned char matters where char is signed: bytes from 128 up would otherwise be
  // negative indices.
  for (char c : AsShort(text)) r += static_cast<char>(CharMap[static_cast<unsigned char>(c)]);
  return r;
}

void HourTo12(double hour24, std::uint8_t& pm, double& hour12) {
  double v = hour24;
  if (hour24 >= 12) {
    pm = 1;
    v = hour24 - 12;
  } else {
    pm = 0;
  }
  // With Clock12Style the first hour of each half day is shown as 12: 0.5 becomes 12.5 with pm 0,
  // and 12.5 stays 12.5 with pm 1.
  if (Clock12Style && v < 1) v += 12;
  hour12 = v;
}

double HourFrom12(std::uint8_t pm, double hour12) {
  double h = hour12;
  // Undoes HourTo12 only if Clock12Style has not changed in between. 12 drops to 0 before pm adds
  // its 12 hours, so 12.5 with pm gives 12.5, not 24.5.
  if (Clock12Style && h >= 12) h -= 12;
  if (pm) h += 12;
  return h;
}

ShortStr AddBackslash(std::string_view folder) {
  ShortStr r(folder);
  // An empty folder stays empty; a lone slash would turn a relative path into one from the root.
  if (r.empty() || PathDelimiters.Contains(r[r.size() - 1])) return r;
  r += '/';
  return r;
}

ShortStr ProgramSubfolder(std::string_view name) {
  char buf[4096];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  // readlink adds no terminating zero, so its return value is the length. If it fails, the folder
  // is "./", the current directory.
  std::string_view exe = n > 0 ? std::string_view(buf, static_cast<std::size_t>(n)) : std::string_view("./");
  std::string_view folder = exe.substr(0, exe.rfind('/') + 1);  // rfind npos + 1 is 0: no folder part
  ShortStr r = AddBackslash(folder);
  r += name;
  return AddBackslash(r);
}
