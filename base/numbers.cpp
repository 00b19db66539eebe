#include "base/numbers.h"

#include <charconv>
#include <cmath>

#include "base/short_string.h"
#include "base/text.h"

namespace {

// Integer reading on the whole text; `stop` is the 1-based position where the reading failed.
bool ReadInt(std::string_view s, std::int32_t& value, std::size_t& stop) {
  std::size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  int base = 10;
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
    int d = base == 16 ? HexDigitValue(s[i]) : (IsDigit(s[i]) ? s[i] - '0' : -1);
    if (d < 0) break;
    magnitude = magnitude * base + d;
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
        if (s[i] == '0')
          ++leadingFractionZeros;
        else
          seenSignificant = true;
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

}  // namespace

std::string LowerHex(const void* bytes, std::size_t length) {
  static constexpr char Digits[] = "0123456789abcdef";
  const auto* b = static_cast<const unsigned char*>(bytes);
  std::string out;
  out.reserve(2 * length);
  for (std::size_t i = 0; i < length; ++i) {
    out += Digits[b[i] >> 4];
    out += Digits[b[i] & 15];
  }
  return out;
}

bool ParseInt(std::string_view text, std::int32_t& value) {
  text = AsShort(text);
  std::size_t stop = 0;
  if (ReadInt(DropTrailingBlanks(text), value, stop)) return true;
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

// Step one of both conversions: x rounded to whole units of 1/10000, as a sign and a magnitude.
// False for absurd or non-finite x, with `unsplit` the defined value to give instead (the scaling
// must not overflow a finite one).
bool SplitTenThousandths(double x, double& sign, std::int64_t& units, double& unsplit) {
  const double n = std::nearbyint(x * 10000.0);
  sign = n < 0 ? -1.0 : 1.0;
  const double c = std::fabs(n);
  if (!(c <= ExactLimit)) {
    unsplit = std::isfinite(n) ? n / 10000.0 : x;
    return false;
  }
  units = static_cast<std::int64_t>(c);
  return true;
}

}  // namespace

double DmsToDec(double packed) {
  double sign = 1, unsplit = 0;
  std::int64_t ci = 0;
  if (!SplitTenThousandths(packed, sign, ci, unsplit)) return unsplit;
  const auto d = ci / 10000, m = (ci % 10000) / 100, s = ci % 100;
  return sign * (static_cast<double>(d) + static_cast<double>(m) / 60.0 + static_cast<double>(s) / 3600.0);
}

double DecToDms(double decimal) {
  double sign = 1, unsplit = 0;
  std::int64_t ci = 0;
  if (!SplitTenThousandths(decimal, sign, ci, unsplit)) return unsplit;
  std::int64_t d = ci / 10000;
  const std::int64_t f = ci % 10000;
  std::int64_t m = (60 * f) / 10000;
  auto s = static_cast<std::int64_t>(std::nearbyint(0.36 * static_cast<double>(f) - 60.0 * static_cast<double>(m)));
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
