/*
 * Keeps a page's controls and writes them out as one HTML form. Hidden fields carry the page's
 * name, the session's step and the control that posted. The server checks name and step against
 * the session before it takes any value, so a stale page is shown afresh instead of being applied.
 */
#include "web/toolkit/form.h"

#include <stdexcept>

#include "web/toolkit/session.h"

TIWAppForm::TIWAppForm(TIWSession& session, std::string name) : FSession(session), FName(std::move(name)) {}

TIWAppForm::~TIWAppForm() = default;

void TIWAppForm::Show() { FSession.ShowForm(*this); }
void TIWAppForm::Hide() { FSession.HideForm(*this); }

void TIWAppForm::AddControl(std::unique_ptr<TIWControl> control) {
  // Posted values and handlers are found by name, so a second control of the same name would
  // receive the first one's value and never be found itself.
  if (FindControl(control->Name()) != nullptr)
    throw std::logic_error("A control named " + control->Name() + " already exists on " + FName);
  FControls.push_back(std::move(control));
}

TIWControl* TIWAppForm::FindControl(const std::string& name) const {
  for (const auto& c : FControls)
    if (c->Name() == name) return c.get();
  return nullptr;
}

void TIWAppForm::Render(std::string& out, const std::string& action, unsigned long trackId,
                        const std::vector<std::string>& alerts) const {
  out += "<!DOCTYPE html>\n<html><head><meta charset=\"windows-1251\">\n<title>";
  out += HtmlEscape(Title);
  out += "</title>\n<style>body{font-family:Arial,Helvetica,sans-serif;font-size:10pt}</style>\n";
  // A scripted submit() sends no button name, so IW_Action tells the server which control posted.
  // The field names written out here must match the IWField constants.
  out +=
      "<script>function IWPost(c){var f=document.getElementById('IWForm');"
      "f.elements['IW_Action'].value=c.name;f.submit();}</script>\n";
  out += "</head><body";
  if (BGColor != IWColorNone) out += " style=\"background-color:" + ColorToCss(BGColor) + "\"";
  out += ">\n<form id=\"IWForm\" method=\"post\" action=\"" + HtmlEscape(action) +
         "\" accept-charset=\"windows-1251\">\n";
  // Enter in a field would click the first button; a disabled first button stops that.
  out += "<button type=\"submit\" disabled style=\"display:none\" aria-hidden=\"true\"></button>\n";
  out += "<input type=\"hidden\" name=\"IW_FormName\" value=\"" + HtmlEscape(FName) + "\">\n";
  out += "<input type=\"hidden\" name=\"IW_TrackID\" value=\"" + std::to_string(trackId) + "\">\n";
  out += "<input type=\"hidden\" name=\"IW_Action\" value=\"\">\n";
  // Controls appear in the order they were added.
  for (const auto& c : FControls)
    if (c->Visible) c->Render(out);
  out += "</form>\n";
  if (!alerts.empty()) {
    // After load, so that the page stands behind the alert.
    out += "<script>window.addEventListener('load',function(){setTimeout(function(){";
    // HTML entities are not decoded inside a script element, so alerts need the script escape
    // rather than HtmlEscape.
    for (const auto& a : alerts) out += "alert(\"" + ScriptStringEscape(a) + "\");";
    out += "},0);});</script>\n";
  }
  out += "</body></html>\n";
}
