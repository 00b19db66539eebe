// Text helpers of the page toolkit: escaping for HTML and script, the colour notation,
// and the reading of posted form bodies with explicit bounds.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A colour as the page definitions give it: 0x00BBGGRR, or IWColorNone for "not set".
using TColor = int;
constexpr TColor IWColorNone = -1;
constexpr TColor clRed = 0x0000FF;

// Text for element content and attribute values; bytes above 127 (code page 1251) pass unchanged,
// and so does a posted character reference "&#NNNN;" (CharacterReferenceLength, base/characters.h).
std::string HtmlEscape(std::string_view text);
// Text inside a double-quoted script string, safe also inside a <script> element.
std::string ScriptStringEscape(std::string_view text);
// "#RRGGBB" of a colour; empty for IWColorNone.
std::string ColorToCss(TColor color);

struct TFormLimits {
  std::size_t MaxFields = 256;
  // Longer values are cut to this many bytes, in whole characters; room for a name of 255
  // characters posted as character references.
  std::size_t MaxFieldLength = 4096;
  std::size_t MaxNameLength = 64;  // fields with longer names are dropped
};

using TFormFields = std::vector<std::pair<std::string, std::string>>;

// Decodes an application/x-www-form-urlencoded body (or query). Returns false when it holds
// more fields than allowed; malformed escapes are taken literally.
bool ParseFormFields(std::string_view body, const TFormLimits& limits, TFormFields& fields);
// The value of the first field with that name, or nullptr.
const std::string* FindField(const TFormFields& fields, std::string_view name);
