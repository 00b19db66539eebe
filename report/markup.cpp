// Report markup to HTML. The HTML texts are written as they stand: headings are not closed and
// font and centre tags are not balanced; that is how the reports have always looked.
//
// The conversion replaces the tags one after the other, each everywhere in the line. Every tag
// runs from "[" to the first "]" and no HTML text holds a bracket, so the tags of a line never
// overlap and a replacement never makes a new tag: one walk along the line that converts each tag
// where it stands gives the same. Only a removed tag can join the text around it into a new tag;
// when that makes a removed tag again, the line goes through the tag-by-tag conversion instead.
#include "report/markup.h"

#include <vector>

#include "base/text.h"

namespace {

struct MarkupTag {
  std::string_view Tag;
  std::string_view Html;
};

// Longer tags first where a shorter one could otherwise be read inside them.
constexpr MarkupTag Tags[] = {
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

// The tag that starts at pos, if any.
const MarkupTag* TagAt(std::string_view line, std::size_t pos) {
  for (const MarkupTag& t : Tags)
    if (line.compare(pos, t.Tag.size(), t.Tag) == 0) return &t;
  return nullptr;
}

// Whether a removed tag (empty HTML) starts somewhere in the text that ends just before `at`
// and reaches past it.
bool RemovedTagAcross(std::string_view html, std::size_t at) {
  for (const MarkupTag& t : Tags) {
    if (!t.Html.empty()) continue;
    const std::size_t from = at >= t.Tag.size() ? at - t.Tag.size() + 1 : 0;
    for (std::size_t s = from; s < at; ++s)
      if (html[s] == '[' && html.compare(s, t.Tag.size(), t.Tag) == 0) return true;
  }
  return false;
}

}  // namespace

std::string MarkupToHtmlByTags(std::string_view line) {
  std::string html = "<BR>";
  html += line;
  for (const auto& t : Tags) html = ReplaceAll(t.Tag, t.Html, html);
  return html;
}

std::string MarkupToHtml(std::string_view line) {
  std::string html;
  html.reserve(line.size() + line.size() / 2 + 4);
  html = "<BR>";
  std::vector<std::size_t> joins;  // where a removed tag was
  std::size_t i = 0;
  while (i < line.size()) {
    const std::size_t open = line.find('[', i);
    if (open == std::string_view::npos) {
      html.append(line.substr(i));
      break;
    }
    html.append(line.substr(i, open - i));
    const MarkupTag* tag = TagAt(line, open);
    if (!tag) {
      html.push_back('[');
      i = open + 1;
      continue;
    }
    html.append(tag->Html);
    if (tag->Html.empty()) joins.push_back(html.size());
    i = open + tag->Tag.size();
  }
  for (std::size_t at : joins)
    if (RemovedTagAcross(html, at)) return MarkupToHtmlByTags(line);
  return html;
}
