// Report markup to HTML: the bracket tags of templates, knowledge texts and bars become HTML.
#pragma once

#include <string>
#include <string_view>

// "<BR>" followed by the line with every tag replaced, tag by tag in table order. Text that is no
// tag, unexpanded macros included, passes unchanged.
std::string MarkupToHtml(std::string_view line);
// The same, converted literally tag after tag over the whole line (the slow form it must equal).
std::string MarkupToHtmlByTags(std::string_view line);
