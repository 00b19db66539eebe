// Report markup to HTML. The HTML texts are written as they stand: headings are not closed and
// font and centre tags are not balanced; that is how the reports have always looked.
#include "report/markup.h"

#include "engine/text.h"

namespace {

struct MarkupTag {
  std::string_view tag;
  std::string_view html;
};

// Longer tags first where a shorter one could otherwise be read inside them.
constexpr MarkupTag kTags[] = {
    {"[FONT13]", "</FONT><H4><FONT COLOR=RED>"},
    {"[FONT14]", "</FONT><H4><FONT COLOR=RED>"},
    {"[FONT12]", "</FONT><H4><FONT COLOR=RED>"},
    {"[FONT11]", "</FONT><H4><FONT COLOR=BLUE>"},
    {"[FONT10]", "<FONT COLOR=RED SIZE=12>"},
    {"[FONT9]", "</FONT><BR><H1><FONT COLOR=BLACK>"},
    {"[FONT8]", "</FONT><BR><H2><FONT COLOR=BLACK>"},
    {"[FONT7]", "</FONT><BR><H2><FONT COLOR=BLACK>"},
    {"[FONT6]", "</FONT><BR><H2><FONT COLOR=BLACK>"},
    {"[FONT5]", "</FONT><BR><H3><FONT COLOR=BLACK>"},
    {"[FONT4]", "</FONT><BR><H3><FONT COLOR=BLACK>"},
    {"[FONT3]", "</FONT><BR><H3><FONT COLOR=BLACK>"},
    {"[FONT2]", "</FONT><BR><H4><FONT COLOR=BLACK>"},
    {"[FONT2A]", "</FONT><BR><H4><FONT COLOR=BLUE>"},
    {"[FONT1]", "</FONT><BR><H4><FONT COLOR=BLACK>"},
    {"[CENTER]", "<CENTER>"},
    {"[LEFT]", "</CENTER></CENTER></CENTER></CENTER>"},
    {"[PAGE_BREAK]", ""},
    {"[SERVE]", ""},
};

}  // namespace

std::string MarkupToHtml(std::string_view line) {
  std::string html = "<BR>";
  html += line;
  for (const auto& t : kTags) html = ReplaceAll(t.tag, t.html, html);
  return html;
}
