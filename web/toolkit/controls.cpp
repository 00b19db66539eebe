/*
 * Turns controls into HTML and takes the browser's posted values back into them. The form renders
 * its visible controls in order; on a post the server first hands the values to the visible,
 * enabled input controls and only then runs a handler. A control's name ties the two halves
 * together. A combo box travels as an item index, not as text, so its list must not change between
 * rendering and posting.
 */
#include "web/toolkit/controls.h"

#include <charconv>

#include "base/characters.h"

#include "web/toolkit/form.h"

TIWControl::TIWControl(TIWAppForm& owner, std::string name) : FOwner(owner), FName(std::move(name)) {}

std::string TIWControl::Attributes(bool withName) const {
  std::string a = " id=\"" + HtmlEscape(FName) + "\"";
  if (withName) a += " name=\"" + HtmlEscape(FName) + "\"";
  std::string style;
  // A control at 0,0 gets no position and flows with the page; Left 0 with Top 20 is placed at
  // left:0px;top:20px.
  if (Left != 0 || Top != 0)
    style += "position:absolute;left:" + std::to_string(Left) + "px;top:" + std::to_string(Top) + "px;";
  if (Width > 0) style += "width:" + std::to_string(Width) + "px;";
  if (Height > 0) style += "height:" + std::to_string(Height) + "px;";
  if (Font.Color != IWColorNone) style += "color:" + ColorToCss(Font.Color) + ";";
  if (Font.Size > 0) style += "font-size:" + std::to_string(Font.Size) + "pt;";
  if (Font.Bold) style += "font-weight:bold;";
  if (Color != IWColorNone) style += "background-color:" + ColorToCss(Color) + ";";
  if (!style.empty()) a += " style=\"" + style + "\"";
  if (!Enabled) a += " disabled";
  return a;
}

void TIWEdit::Render(std::string& out) const {
  out += "<input type=\"text\"" + Attributes(true) + " value=\"" + HtmlEscape(Text) + "\"";
  if (MaxLength > 0) out += " maxlength=\"" + std::to_string(MaxLength) + "\"";
  if (ReadOnly) out += " readonly";
  out += ">\n";
}

void TIWEdit::ApplyPostedValue(const std::string& value) {
  // The browser's maxlength counts characters; a posted character reference is one of them.
  Text = MaxLength > 0 ? std::string(FirstCharacters(value, MaxLength)) : value;
}

TItemList TItemList::Shared(std::shared_ptr<const std::vector<std::string>> items) {
  TItemList list;
  list.FShared = std::move(items);
  return list;
}

// Copies of the resulting list copy only the pointer, not the entries.
TItemList TItemList::Constant(std::vector<std::string> items) {
  return Shared(std::make_shared<const std::vector<std::string>>(std::move(items)));
}

void TItemList::push_back(std::string item) {
  if (FShared) {
    // The shared entries are copied before the pointer is dropped, because this list may be their
    // last holder. Other lists sharing them don't see the addition.
    FOwn = *FShared;
    FShared.reset();
  }
  FOwn.push_back(std::move(item));
}

void TItemList::clear() {
  // Only this list lets go of the shared entries; other holders keep theirs.
  FShared.reset();
  FOwn.clear();
}

std::string TIWComboBox::Text() const {
  // An index left over from a longer list reads as empty text instead of reaching past the end.
  if (ItemIndex < 0 || static_cast<std::size_t>(ItemIndex) >= Items.size()) return {};
  return Items[static_cast<std::size_t>(ItemIndex)];
}

void TIWComboBox::Render(std::string& out) const {
  out += "<select" + Attributes(true);
  if (OnChange) out += " onchange=\"IWPost(this)\"";
  out += ">";
  bool selected = ItemIndex >= 0 && static_cast<std::size_t>(ItemIndex) < Items.size();
  // Without a selection an empty entry stands first, so that choosing the first item is a change.
  if (!selected || !RequireSelection)
    out += std::string("<option value=\"-1\"") + (selected ? "" : " selected") + "></option>";
  for (std::size_t i = 0; i < Items.size(); ++i) {
    out += "<option value=\"" + std::to_string(i) + "\"";
    if (static_cast<int>(i) == ItemIndex) out += " selected";
    // Appended, not literal + temporary: that form trips a false -Wrestrict of GCC 12 at -O3.
    out.append(">").append(HtmlEscape(Items[i])).append("</option>");
  }
  out += "</select>\n";
}

// Accepts only a whole number that names an existing item; otherwise the selection stays as it
// was. With 12 items "11" is taken, while "12", "3x", an empty value and a number too large for
// int are ignored.
void TIWComboBox::ApplyPostedValue(const std::string& value) {
  int index = 0;
  auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), index);
  if (ec != std::errc() || end != value.data() + value.size()) return;
  if (index == -1) {
    if (!RequireSelection) ItemIndex = -1;
  } else if (index >= 0 && static_cast<std::size_t>(index) < Items.size()) {
    ItemIndex = index;
  }
}

void TIWButton::Render(std::string& out) const {
  out += "<input type=\"submit\"" + Attributes(true) + " value=\"" + HtmlEscape(Caption) + "\">\n";
}

void TIWLabel::Render(std::string& out) const {
  out += "<span" + Attributes(false) + ">" + HtmlEscape(Caption) + "</span>\n";
}

void TIWMemo::Render(std::string& out) const {
  out += "<textarea" + Attributes(true);
  if (ReadOnly) out += " readonly";
  // The parser drops one newline after the tag; this one keeps an empty first line.
  out += ">\n";
  for (std::size_t i = 0; i < Lines.size(); ++i) {
    // Newlines stand between lines, not after the last, so that posting the text back adds no
    // empty line.
    if (i > 0) out += "\n";
    out += HtmlEscape(Lines[i]);
  }
  out += "</textarea>\n";
}

// Splits at '\n' and drops '\r', so the browser's CR LF counts as one break. "a\r\nb" gives two
// lines, "a\r\n" gives "a" and an empty line, and an empty value gives no lines.
void TIWMemo::ApplyPostedValue(const std::string& value) {
  Lines.clear();
  std::string line;
  for (char c : value) {
    if (c == '\r') continue;
    if (c == '\n') {
      Lines.push_back(std::move(line));
      // A moved-from string has no specified content, so it is emptied before the next line is
      // gathered.
      line.clear();
    } else {
      line += c;
    }
  }
  if (!line.empty() || !value.empty()) Lines.push_back(std::move(line));
}

void TIWURL::Render(std::string& out) const {
  out += "<a" + Attributes(false) + " href=\"" + HtmlEscape(URL) + "\"";
  if (NewWindow) out += " target=\"_blank\"";
  // The session id is part of the page's address; noreferrer keeps it from the linked site, and
  // noopener denies the opened page a handle to this one.
  out += " rel=\"noopener noreferrer\">" + HtmlEscape(Text) + "</a>\n";
}

void TIWRectangle::Render(std::string& out) const {
  out += "<div" + Attributes(false) + ">" + HtmlEscape(Text) + "</div>\n";
}

void TIWHRule::Render(std::string& out) const { out += "<hr" + Attributes(false) + ">\n"; }
