/*
 * Carries text between the program and the browser: escapes and colours on the way out, posted
 * fields on the way in. HTML and script strings need different escapes, and neither can stand in
 * for the other. A posted body is split at its separators before anything is decoded, so an
 * encoded '&' or '=' stays part of its name or value. The length limits count decoded bytes.
 */
#include "web/toolkit/html.h"

#include <cstdio>

#include "base/characters.h"
#include "base/numbers.h"

std::string HtmlEscape(std::string_view text) {
  return EscapeKeepingReferences(text, [](std::string& out, char c) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      // A zero byte is not allowed in HTML text, so it is dropped.
      case '\0': break;
      default: out += c;
    }
  });
}

std::string ScriptStringEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 8);
  for (char c : text) {
    // Where char is signed, bytes above 127 are negative and would pass for control characters in
    // the test below.
    unsigned char u = static_cast<unsigned char>(c);
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '"': out += "\\\""; break;
      case '\'': out += "\\'"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        // '<', '>' and '&' are written as escapes so that no "</script>" or markup can form.
        if (u < 0x20 || c == '<' || c == '>' || c == '&') {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\x%02X", u);
          out += buf;
        } else {
          out += c;
        }
    }
  }
  return out;
}

std::string ColorToCss(TColor color) {
  if (color < 0) return {};
  char buf[8];
  // Red is the lowest byte, so clRed, 0x0000FF, becomes "#FF0000". The masks keep each part to two
  // digits, which with '#' and the terminator fills the eight bytes exactly.
  std::snprintf(buf, sizeof buf, "#%02X%02X%02X", color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
  return buf;
}

// Stops once maxLength decoded bytes are written, however long the input is. "%41" becomes "A";
// the '%' of "100%" or "%zz" is kept as it stands.
static std::string UrlDecode(std::string_view s, std::size_t maxLength) {
  std::string out;
  for (std::size_t i = 0; i < s.size() && out.size() < maxLength; ++i) {
    char c = s[i];
    if (c == '+') {
      out += ' ';
    } else if (c == '%' && i + 2 < s.size() && HexDigitValue(s[i + 1]) >= 0 && HexDigitValue(s[i + 2]) >= 0) {
      out += static_cast<char>(HexDigitValue(s[i + 1]) * 16 + HexDigitValue(s[i + 2]));
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

// Empty pairs are skipped, so "a=1&&b=2" gives two fields. On false, fields holds those read
// before the limit was reached.
bool ParseFormFields(std::string_view body, const TFormLimits& limits, TFormFields& fields) {
  fields.clear();
  std::size_t pos = 0;
  while (pos <= body.size()) {
    std::size_t end = body.find('&', pos);
    if (end == std::string_view::npos) end = body.size();
    std::string_view pair = body.substr(pos, end - pos);
    pos = end + 1;
    if (pair.empty()) {
      if (end == body.size()) break;
      continue;
    }
    if (fields.size() >= limits.MaxFields) return false;
    // Only the first '=' separates: "a=b=c" is a field "a" with value "b=c". Without one, the
    // whole pair is the name and the value is empty.
    std::size_t eq = pair.find('=');
    std::string_view rawName = pair.substr(0, eq);
    std::string_view rawValue = eq == std::string_view::npos ? std::string_view{} : pair.substr(eq + 1);
    // Decoding one byte past the limit tells a name that just fits from one that is too long: with
    // a limit of 64, a result of 65 bytes is dropped.
    std::string name = UrlDecode(rawName, limits.MaxNameLength + 1);
    if (name.size() > limits.MaxNameLength) continue;
    // A value beyond the bound is cut in whole characters: decoded a reference further, so that one
    // straddling the bound is seen whole and left out rather than split.
    std::string value = UrlDecode(rawValue, limits.MaxFieldLength + MaxCharacterBytes);
    if (value.size() > limits.MaxFieldLength)
      value.resize(WholeCharacters(value, std::string_view::npos, limits.MaxFieldLength).size());
    fields.emplace_back(std::move(name), std::move(value));
    if (end == body.size()) break;
  }
  return true;
}

// The pointer leads into fields and is valid only until that list changes.
const std::string* FindField(const TFormFields& fields, std::string_view name) {
  for (const auto& f : fields)
    if (f.first == name) return &f.second;
  return nullptr;
}
