// Drives the service's pages the way a browser does: opens a session, remembers the page last
// rendered, and posts fields together with that page's name and step, as its form would.
// The transport is given: in-process requests to the toolkit, or HTTP.
#pragma once

#include <cstdio>
#include <functional>
#include <locale>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "web/toolkit/server.h"

// std::regex narrows its pattern through the locale's ctype facet, which caches each character on
// its first narrowing: tests that build patterns on several threads at once would write that cache
// together. Every character is narrowed once here, before any test starts a thread.
inline const bool RegexCharactersNarrowed = [] {
  const auto& ctype = std::use_facet<std::ctype<char>>(std::locale());
  for (int c = 0; c < 256; ++c) ctype.narrow(static_cast<char>(c), '\0');
  return true;
}();

class TPageClient {
 public:
  using TSend = std::function<TIWResponse(const TIWRequest&)>;
  using TFields = std::vector<std::pair<std::string, std::string>>;

  explicit TPageClient(TSend send) : FSend(std::move(send)) {}

  // A new session and its first page; false when the service did not answer as expected.
  bool Open() {
    TIWResponse r = FSend({"GET", "/", "", {}, ""});
    std::string location;
    for (const auto& [name, value] : r.Headers)
      if (name == "Location") location = value;
    if (r.Status != 302 || location.empty()) return false;
    FBase = location;
    return Keep(FSend({"GET", FBase, "", {}, ""}));
  }

  // The session's current page again, as the browser's reload does.
  bool Reload() { return Keep(FSend({"GET", FBase, "", {}, ""})); }

  // Posts the page with the fields, as a click on (or a change of) the control named action.
  bool Post(const TFields& fields, const std::string& action) {
    std::string body = "IW_FormName=" + Encode(Value("IW_FormName")) +
                       "&IW_TrackID=" + Encode(Value("IW_TrackID")) + "&IW_Action=" + Encode(action);
    for (const auto& [name, value] : fields)
      body.append("&").append(Encode(name)).append("=").append(Encode(value));
    return Keep(FSend(
        {"POST", FBase + "EXEC", "", {{"Content-Type", "application/x-www-form-urlencoded"}}, std::move(body)}));
  }

  const std::string& Page() const { return FPage; }
  const std::string& Base() const { return FBase; }  // the session's address, ending in "/"
  int Status() const { return FStatus; }
  std::string FormName() const { return Value("IW_FormName"); }

  // The value attribute of the element with that name (hidden fields, edits, buttons).
  std::string Value(const std::string& name) const {
    std::smatch m;
    const std::regex re("name=\"" + name + "\"[^>]*? value=\"([^\"]*)\"");
    return std::regex_search(FPage, m, re) ? Unescape(m[1]) : std::string();
  }
  // The address of the link with that id; empty when the page does not show it.
  std::string Link(const std::string& id) const {
    std::smatch m;
    const std::regex re("<a id=\"" + id + "\"[^>]*? href=\"([^\"]*)\"");
    return std::regex_search(FPage, m, re) ? Unescape(m[1]) : std::string();
  }
  // The texts of the alerts the page shows.
  std::vector<std::string> Alerts() const {
    std::vector<std::string> out;
    const std::regex re("alert\\(\"((?:[^\"\\\\]|\\\\.)*)\"\\)");
    for (auto it = std::sregex_iterator(FPage.begin(), FPage.end(), re); it != std::sregex_iterator(); ++it)
      out.push_back((*it)[1]);
    return out;
  }

  static std::string Encode(const std::string& s) {
    std::string out;
    for (unsigned char c : s) {
      if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
          c == '.') {
        out += static_cast<char>(c);
      } else {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%%%02X", c);
        out += hex;
      }
    }
    return out;
  }

 private:
  bool Keep(TIWResponse r) {
    FStatus = r.Status;
    FPage = std::move(r.Body);
    return FStatus == 200;
  }
  static std::string Unescape(const std::string& s) {
    const std::pair<std::string, char> entities[] = {
        {"&quot;", '"'}, {"&#39;", '\''}, {"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}};
    std::string out;
    for (std::size_t i = 0; i < s.size();) {
      bool replaced = false;
      for (const auto& [entity, c] : entities)
        if (s.compare(i, entity.size(), entity) == 0) {
          out += c;
          i += entity.size();
          replaced = true;
          break;
        }
      if (!replaced) out += s[i++];
    }
    return out;
  }

  TSend FSend;
  std::string FBase, FPage;
  int FStatus = 0;
};

// The main page's "Buy service" (with the given main page fields), then "Buy" on the payment page
// with a VISA card, three security digits and the holder's name.
inline bool PayForService(TPageClient& c, const TPageClient::TFields& mainFields, const std::string& number,
                          const std::string& holder) {
  if (!c.Post(mainFields, "IWButton7")) return false;
  return c.Post({{"IWComboBox1", "1"}, {"IWEdit1", number}, {"IWEdit2", "123"}, {"IWEdit4", holder}}, "IWButton1");
}

// "Calculate!" on the main page; the report's address, empty when the page shows no link.
inline std::string CalculateReport(TPageClient& c) {
  return c.Post({}, "IWButton1") ? c.Link("IWURL2") : std::string();
}
