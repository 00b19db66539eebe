// Hostile values posted through the toolkit to the real pages: absurd numbers, script and raw bytes
// in every field that is shown again, characters outside code page 1251 as browsers post them, and
// addresses a visitor may type. What is shown again must show as typed and never act as markup.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "report/template.h"
#include "tests/web/page_client.h"
#include "tests/web/test_files.h"
#include "web/credit_card.h"
#include "web/main_page.h"
#include "web/server_controller.h"

namespace {

namespace fs = std::filesystem;

class HostilePages : public ::testing::Test {
 protected:
  HostilePages()
      : Root(FreshFolder("hostile_pages")),
        Server(
            std::make_unique<TIWServerController>(),
            [this](TIWSession& s) -> TIWAppForm& {
              const TServiceConfig config =
                  MakeServiceConfig(DataFolder, (Root / "reports").string(), "/exe/Brellin/");
              return s.CreateForm<TformMain>(TMainPageOptions{config, {}, (Root / "payments").string() + "/"});
            },
            TIWClock{}, false),
        Client([this](const TIWRequest& r) { return Server.HandleRequest(r); }) {
    fs::create_directories(Root / "reports");
    fs::create_directories(Root / "payments");
  }
  ~HostilePages() override { fs::remove_all(Root); }

  std::string Report(const std::string& link) {
    return ReadWholeFile(Root / "reports" / link.substr(link.rfind('/') + 1));
  }
  std::string Payments() { return ReadWholeFile(Root / "payments" / PaymentsFileName); }

  const std::string DataFolder = std::string(SYN_SOURCE_DIR) + "/data/";
  fs::path Root;
  TIWServer Server;
  TPageClient Client;
};

const char* const Injection = "\"'><script>alert(1)</script><img src=x onerror=alert(2)>&amp;";

// Birth data "Calculate!" takes, for both persons.
const TPageClient::TFields SaneNumbers = {{"IWEdit4", "1980"},   {"IWEdit2", "5"},      {"IWEdit3", "9:00"},
                                          {"IWEdit1", "40.43"},  {"IWEdit6", "74.00"},  {"IWEdit7", "5"},
                                          {"IWEdit4A", "1982"},  {"IWEdit2A", "7"},     {"IWEdit3A", "9:00"},
                                          {"IWEdit1A", "40.43"}, {"IWEdit6A", "74.00"}, {"IWEdit7A", "5"}};

TEST_F(HostilePages, EveryEchoedFieldShowsAsTypedAndNeverAsMarkup) {
  ASSERT_TRUE(Client.Open());
  TPageClient::TFields fields;
  for (const char* suffix : {"", "A"})
    for (const char* edit : {"IWEdit5", "IWEdit4", "IWEdit2", "IWEdit3", "IWEdit1", "IWEdit6", "IWEdit7"})
      fields.emplace_back(edit + std::string(suffix), Injection);
  ASSERT_TRUE(Client.Post(fields, "IWComboBox2"));
  for (const auto& [name, value] : fields) EXPECT_EQ(Client.Value(name), Injection) << name;
  EXPECT_EQ(Client.Page().find("<script>alert"), std::string::npos);
  EXPECT_EQ(Client.Page().find("<img"), std::string::npos);

  // The payment page shows its fields again after a refusal; the holder's name goes into the record.
  ASSERT_TRUE(Client.Post({}, "IWButton7"));
  ASSERT_TRUE(
      Client.Post({{"IWEdit1", "4111111111111111"}, {"IWEdit2", Injection}, {"IWEdit4", Injection}}, "IWButton1"));
  EXPECT_EQ(Client.Value("IWEdit4"), Injection);
  EXPECT_EQ(Client.Page().find("<script>alert"), std::string::npos);
  ASSERT_TRUE(Client.Post({{"IWEdit2", "123"}, {"IWEdit4", Injection}}, "IWButton1"));
  const std::string record = Payments();
  EXPECT_NE(record.find("<td>&quot;&#39;&gt;&lt;script&gt;alert(1)&lt;/script&gt;&lt;img src=x onerror=alert(2)&gt;"
                        "&amp;amp;</td>"),
            std::string::npos)
      << record;

  // Script in a number field is refused; in a name it is shown as typed.
  ASSERT_TRUE(Client.Post({}, "IWButton1"));
  ASSERT_EQ(Client.Alerts().size(), 1u);
  EXPECT_EQ(Client.Alerts()[0], "First person: the year must be written in digits, such as 1985.");
  ASSERT_TRUE(Client.Post(SaneNumbers, "IWButton1"));
  const std::string link = Client.Link("IWURL2");
  ASSERT_FALSE(link.empty());
  const std::string report = Report(link);
  EXPECT_EQ(report.find("<script"), std::string::npos);
  EXPECT_EQ(report.find("<img"), std::string::npos);
  EXPECT_NE(report.find("&#34;&#39;&#62;&#60;script&#62;alert&#40;1)"), std::string::npos);
}

// A browser posts a character that code page 1251 lacks as "&#NNNN;" (the form's charset is
// windows-1251). Shown again as an escaped "&amp;#NNNN;" the visitor would see the digits instead.
TEST_F(HostilePages, CharactersOutsideTheCodePageShowAsThemselvesEverywhere) {
  ASSERT_TRUE(Client.Open());
  const std::string name = "Zo&#235; &#26446; \xC0\xFF";  // two references and two code page 1251 letters
  ASSERT_TRUE(Client.Post({{"IWEdit5", name}, {"IWEdit5A", "&#321;ukasz"}}, "IWButton7"));
  ASSERT_TRUE(Client.Post({}, "IWButton2"));
  EXPECT_NE(Client.Page().find("value=\"Zo&#235; &#26446; \xC0\xFF\""), std::string::npos);
  EXPECT_EQ(Client.Value("IWEdit5"), name);  // and so the next post sends the same text again

  ASSERT_TRUE(PayForService(Client, {}, "4111111111111111", name));
  EXPECT_NE(Payments().find("<td>Zo&#235; &#26446; \xC0\xFF</td>"), std::string::npos) << Payments();
  const std::string report = Report(CalculateReport(Client));
  EXPECT_NE(report.find("Zo&#235; &#26446; \xC0\xFF"), std::string::npos);
  EXPECT_NE(report.find("&#321;ukasz"), std::string::npos);
  EXPECT_EQ(report.find("&#38;#"), std::string::npos);
}

// Every letter of a Chinese name arrives as an 8-byte reference. The report cuts names at 100
// characters and the chart at 255, each reference counting as one: a 30-letter name shows whole, a
// 300-letter one with its first 100 letters and no broken reference after them.
TEST_F(HostilePages, NamesOutsideTheCodePageAreCutInWholeLetters) {
  auto repeat = [](const std::string& piece, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += piece;
    return s;
  };
  const std::string ni = "&#20320;", li = "&#26446;";
  ASSERT_TRUE(Client.Open());
  ASSERT_TRUE(PayForService(Client, {{"IWEdit5", repeat(ni, 30)}, {"IWEdit5A", repeat(li, 300) + "x"}},
                            "4111111111111111", li + li));
  EXPECT_NE(Payments().find("<td>" + li + li + "</td>"), std::string::npos) << Payments();
  const std::string report = Report(CalculateReport(Client));
  EXPECT_NE(report.find(repeat(ni, 30)), std::string::npos);
  EXPECT_NE(report.find(repeat(li, 100)), std::string::npos);
  EXPECT_EQ(report.find(repeat(li, 101)), std::string::npos);
  EXPECT_EQ(report.find(repeat(li, 100) + "&#38;"), std::string::npos);
  EXPECT_EQ(report.find(li + "x"), std::string::npos);
}

TEST(HostileText, OnlyWholeDecimalReferencesPassUnescaped) {
  struct {
    const char* Typed;
    const char* Page;    // element text or attribute value
    const char* Report;  // visitor text in the report
  } cases[] = {
      {"&#235;", "&#235;", "&#235;"},
      {"&#1114111;", "&#1114111;", "&#1114111;"},
      {"&#60;b&#62;", "&#60;b&#62;", "&#60;b&#62;"},  // shows "<b>" as text
      {"&#12345678;", "&amp;#12345678;", "&#38;#12345678;"},
      {"&#;", "&amp;#;", "&#38;#;"},
      {"&#12", "&amp;#12", "&#38;#12"},
      {"&#x41;", "&amp;#x41;", "&#38;#x41;"},
      {"&amp;", "&amp;amp;", "&#38;amp;"},
      {"&#91;x]", "&#91;x]", "&#91;x]"},
      {"&&#1;", "&amp;&#1;", "&#38;&#1;"},
      {"&#", "&amp;#", "&#38;#"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HtmlEscape(c.Typed), c.Page) << c.Typed;
    EXPECT_EQ(VisitorText(c.Typed), c.Report) << c.Typed;
  }
}

TEST_F(HostilePages, PaymentRowStaysOneLineWhateverTheNameHolds) {
  ASSERT_TRUE(Client.Open());
  ASSERT_TRUE(PayForService(Client, {}, "4111111111111111", std::string("Jo\r\n<tr><td>forged\0\t", 20)));
  bool whole = false;
  const std::vector<std::string> lines = CrLfLines(Payments(), &whole);
  EXPECT_TRUE(whole);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NE(lines[2].find("<td>Jo  &lt;tr&gt;&lt;td&gt;forged  </td>"), std::string::npos) << lines[2];
}

TEST_F(HostilePages, AbsurdNumbersAreRefusedWithAnAlertAndCalculateStaysUsable) {
  ASSERT_TRUE(Client.Open());
  ASSERT_TRUE(PayForService(Client, {{"IWEdit5", "Jo"}, {"IWEdit5A", "Al"}}, "4111111111111111", "Jo"));
  const TPageClient::TFields cases[] = {
      {{"IWEdit4", "2147483647"},
       {"IWEdit2", "-2147483648"},
       {"IWEdit3", "1e308"},
       {"IWEdit1", "1e308"},
       {"IWEdit6", "-1e308"},
       {"IWEdit7", "99999999999"}},
      {{"IWEdit4", "-2147483648"},
       {"IWEdit2", "2147483647"},
       {"IWEdit3", "99:99"},
       {"IWEdit1", "90"},
       {"IWEdit6", "180.5999"},
       {"IWEdit7", "-24"}},
      {{"IWEdit4A", "0"},
       {"IWEdit2A", "0"},
       {"IWEdit3A", "-0"},
       {"IWEdit1A", "-90"},
       {"IWEdit6A", "360"},
       {"IWEdit7A", "1e-320"}},
      {{"IWEdit4", "99999"}, {"IWEdit1", "89.5959"}, {"IWEdit4A", "-99999"}, {"IWEdit1A", "66.3"}},
      {{"IWEdit2", "99999999999999999999"}},
      {{"IWEdit7A", "-1e308"}},
      {{"IWEdit3", "12:5999999999999999999"}},
  };
  std::string lastLink;
  for (const auto& fields : cases) {
    ASSERT_TRUE(Client.Post(fields, "IWButton1")) << fields[0].second;
    // Refused, in the page's own words: nothing is computed and no report is made.
    ASSERT_EQ(Client.Alerts().size(), 1u) << fields[0].second;
    const std::string alert = Client.Alerts()[0];
    EXPECT_TRUE(alert.starts_with("First person: ") || alert.starts_with("Second person: ")) << alert;
    EXPECT_EQ(Client.Link("IWURL2"), lastLink) << fields[0].second;
    // The next sane request is calculated.
    ASSERT_TRUE(Client.Post(SaneNumbers, "IWButton1"));
    EXPECT_TRUE(Client.Alerts().empty()) << Client.Alerts()[0];
    EXPECT_NE(Client.Link("IWURL2"), lastLink);
    lastLink = Client.Link("IWURL2");
  }
}

TEST_F(HostilePages, CalculateCannotBePostedBeforeAPayment) {
  ASSERT_TRUE(Client.Open());
  const std::string step = "IW_FormName=formMain&IW_TrackID=";
  const auto calculate = [&](const std::string& fields) {
    const TIWResponse r = Server.HandleRequest({"POST",
                                                Client.Base() + "EXEC",
                                                "",
                                                {{"Content-Type", "application/x-www-form-urlencoded"}},
                                                step + Client.Value("IW_TrackID") + "&" + fields});
    EXPECT_EQ(r.Status, 200);
    ASSERT_TRUE(Client.Reload());
  };
  calculate("IW_Action=IWButton1");
  calculate("IWButton1=Calculate%21");
  // A refused card and "Exit" leave it as closed as before.
  ASSERT_TRUE(PayForService(Client, {}, "4111111111111112", "Jo"));
  ASSERT_TRUE(Client.Post({}, "IWButton2"));
  calculate("IW_Action=IWButton1");
  // The payment page's own "Buy" shares the name of "Calculate!"; posted to the main page it is "Calculate!".
  calculate("IW_Action=IWButton1&IWEdit1=4111111111111111&IWEdit2=123&IWEdit4=Jo");
  EXPECT_TRUE(Client.Link("IWURL2").empty());
  EXPECT_TRUE(fs::is_empty(Root / "reports"));
  EXPECT_FALSE(fs::exists(Root / "payments" / PaymentsFileName));
}

TEST_F(HostilePages, SessionAddressWithoutItsSlashLeadsToThePageThatPostsRight) {
  const TIWResponse start = Server.HandleRequest({"GET", "/", "", {}, ""});
  std::string location;
  for (const auto& [k, v] : start.Headers)
    if (k == "Location") location = v;
  ASSERT_EQ(location.size(), 34u);
  const std::string bare = location.substr(0, 33);
  // Rendered there, the form's relative "EXEC" would post to "/EXEC", outside the session.
  const TIWResponse r = Server.HandleRequest({"GET", bare, "", {}, ""});
  EXPECT_EQ(r.Status, 302);
  std::string to;
  for (const auto& [k, v] : r.Headers)
    if (k == "Location") to = v;
  EXPECT_EQ(to, location);
  // Appended rather than "/" + std::string(32, 'z'), which GCC 12 at -O3 warns of wrongly (-Wrestrict).
  const std::string unknown = std::string("/").append(32, 'z');
  EXPECT_EQ(Server.HandleRequest({"GET", unknown, "", {}, ""}).Status, 404);
}

}  // namespace
