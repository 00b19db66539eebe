// "Calculate!" on the main page: its fields reach both chart records, the busy flag, and the whole
// road through the toolkit from "Buy service" to the report link.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <regex>

#include "report/report.h"
#include "tests/web/service.h"
#include "web/credit_card.h"
#include "web/main_page.h"
#include "web/server_controller.h"
#include "web/toolkit/server.h"
#include "web/toolkit/session.h"

namespace {

namespace fs = std::filesystem;
// The trailing slash is part of the value, because file names are appended to such a folder
// directly.
const std::string DataFolder = std::string(SYN_SOURCE_DIR) + "/data/";

// Calls the form's click handler without a server and puts a counter in place of the report, so
// these tests see what the click collected and write no report file.
class TCalculateTest : public ::testing::Test {
 protected:
  // The form is made on the first call and the same one is returned afterwards, so a field set
  // through one call is seen by the next. Both persons get a name here, and a test that sets none
  // still clicks with two named persons.
  TformMain& Page() {
    if (FPage == nullptr) {
      FPage = &Session.CreateForm<TformMain>(TMainPageOptions{MakeServiceConfig(DataFolder), {}, {}});
      FPage->MakeReport = [this](TReportPage&) { ++Reports; };
      FPage->Person(1).Name->Text = "Ann";
      FPage->Person(2).Name->Text = "Bob";
    }
    return *FPage;
  }
  // Calls the handler directly, past the toolkit's request handling: no payment is needed first,
  // and an exception from the report reaches the test instead of becoming an alert.
  void Click() { Page().IWButton1Click(*Page().IWButton1); }
  TIWSession Session{"s"};
  int Reports = 0;

 private:
  TformMain* FPage = nullptr;
};

TEST_F(TCalculateTest, FieldsOfBothPersonsGoIntoTheirRecords) {
  TformMain::TPerson& p1 = Page().Person(1);
  TformMain::TPerson& p2 = Page().Person(2);
  p1.Year->Text = "1985";
  p1.Day->Text = "2";
  // The index counts from 0, so 2 is March and the record must hold month 3.
  p1.Month->ItemIndex = 2;
  p1.Name->Text = std::string(300, 'n');
  p2.Name->Text = "Bea";
  p2.Year->Text = "1970";
  p2.Day->Text = "17";
  Click();
  const TChartRec& c1 = Page().Chart(1);
  const TChartRec& c2 = Page().Chart(2);
  EXPECT_EQ(c1.Birth.Year, 1985);
  EXPECT_EQ(c1.Birth.Month, 3);
  EXPECT_EQ(c1.Birth.Day, 2);
  // The record keeps at most 255 characters of a name: of the 300 typed, the last 45 are cut
  // without an error.
  EXPECT_EQ(c1.PersonName.size(), 255u);
  EXPECT_TRUE(c1.Birth.TownName.empty());
  EXPECT_EQ(c2.PersonName, "Bea");
  EXPECT_EQ(c2.Birth.Year, 1970);
  // The second person's month is not set above, so 10 comes from the form's initial choice, index
  // 9.
  EXPECT_EQ(c2.Birth.Month, 10);
  EXPECT_EQ(c2.Birth.Day, 17);
  EXPECT_EQ(Page().PersonSex[0], 1);
  EXPECT_EQ(Page().PersonSex[1], 0);
  // The selected objects are three groups: everything up to ocPluto, the run from ocAsc to
  // ocCusp12, and ocNorthNode by itself. Any other object must be 0, so a new constant placed
  // inside one of the ranges changes what is expected here.
  for (int o = 0; o < ObjectCount; ++o) {
    const bool selected = o <= ocPluto || (o >= ocAsc && o <= ocCusp12) || o == ocNorthNode;
    EXPECT_EQ(c1.ObjectFlags[static_cast<std::size_t>(o)], selected ? 1 : 0) << o;
  }
  EXPECT_EQ(c2.ObjectFlags, c1.ObjectFlags);
  EXPECT_EQ(Reports, 1);
}

TEST_F(TCalculateTest, ChosenTownsNameGoesIntoTheBirthData) {
  TformMain::TPerson& p = Page().Person(1);
  // Picks the entry that starts with the prefix, since the list's text goes on after the name.
  // Setting ItemIndex is only half of a visitor's choice, so the handler is called by hand. With
  // no match the index stays as it was and the handler still runs; with several, the last one
  // wins.
  auto choose = [](TIWComboBox& list, const std::string& prefix) {
    for (std::size_t i = 0; i < list.Items.size(); ++i)
      if (list.Items[i].rfind(prefix, 0) == 0) list.ItemIndex = static_cast<int>(i);
    list.OnChange(list);
  };
  choose(*p.Region, "Americas");
  choose(*p.Country, "Peru");
  choose(*p.Town, "Lima");
  Click();
  // The atlas entry's name, not the list's text with its coordinates.
  EXPECT_EQ(Page().Chart(1).Birth.TownName, "Lima");
  // Latitude is signed, and a town south of the equator such as this one is negative.
  EXPECT_DOUBLE_EQ(Page().Chart(1).Birth.Latitude, -12.0235);
  // Typed coordinates are a place of their own, not the town.
  p.Latitude->Text = "12.04";
  Click();
  EXPECT_EQ(Page().Chart(1).Birth.TownName, "");
}

TEST_F(TCalculateTest, ClickDuringACalculationDoesNothingAndAnErrorClearsTheFlag) {
  // The hook runs inside the outer click, so the flag must already be set here. If the nested
  // click were not turned away, it would enter this hook again and recurse without end.
  Page().MakeReport = [this](TReportPage&) {
    ++Reports;
    EXPECT_TRUE(Page().CalculateBusy);
    Click();  // a click while the calculation runs
  };
  Click();
  EXPECT_EQ(Reports, 1);
  EXPECT_FALSE(Page().CalculateBusy);
  Page().MakeReport = [this](TReportPage&) {
    ++Reports;
    throw std::runtime_error("I/O error 2");
  };
  EXPECT_THROW(Click(), std::runtime_error);
  EXPECT_FALSE(Page().CalculateBusy);
  // The second throw shows that the first one left the form usable: with the flag still set, this
  // click would return quietly and nothing would be thrown.
  EXPECT_THROW(Click(), std::runtime_error);
  // One report from the first hook and two failed ones from the second; the nested click added
  // none.
  EXPECT_EQ(Reports, 3);
}

// The visitor's road through the toolkit: pay, calculate, get the link.
class TRoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running at the same time out of each other's folders. An
    // id can come round again, so whatever an earlier run left under this name is removed first.
    Reports = fs::temp_directory_path() / ("road-" + std::to_string(getpid()));
    fs::remove_all(Reports);
    // Payments and reports go to folders of the test's own.
    Server = ServiceOnFolders(Reports, Reports / "data", [this](TformMain& page) { Main = &page; });
    TIWResponse r = Server->HandleRequest({"GET", "/", "", {}, ""});
    // The first answer redirects to "/", 32 characters of session id and "/", and its first header
    // carries that address. Skipping the leading slash and taking 32 characters leaves the id.
    Sid = r.Headers[0].second.substr(1, 32);
    Remember(Server->HandleRequest({"GET", "/" + Sid + "/", "", {}, ""}));
  }
  void TearDown() override {
    // The server goes before its folders do. Main points into one of its sessions and must not be
    // used after this.
    Server.reset();
    fs::remove_all(Reports);
  }
  // Keeps the track id of the newest page, which the next post has to send back. An answer without
  // one leaves the old id in place. The match refers to r.Body, so its text is copied into Track
  // before r is returned.
  TIWResponse Remember(TIWResponse r) {
    std::smatch m;
    if (std::regex_search(r.Body, m, std::regex("name=\"IW_TrackID\" value=\"(\\d+)\""))) Track = m[1];
    return r;
  }
  // The fields must come already form-encoded, such as %21 for "!" and + for a space. The form
  // name has to be that of the form the session is showing.
  TIWResponse Post(const std::string& form, const std::string& fields) {
    return Remember(Server->HandleRequest(
        {"POST", "/" + Sid + "/EXEC", "", {}, "IW_FormName=" + form + "&IW_TrackID=" + Track + "&" + fields}));
  }
  fs::path Reports;
  std::unique_ptr<TIWServer> Server;
  TformMain* Main = nullptr;
  std::string Sid, Track;
};

TEST_F(TRoadTest, CalculateCannotBePostedBeforeAPayment) {
  Post("formMain", "IWButton1=Calculate%21");
  EXPECT_FALSE(Main->IWURL2->Visible);
  EXPECT_TRUE(fs::is_empty(Reports / "data"));
}

TEST_F(TRoadTest, PaymentThenCalculateShowsTheReportLink) {
  TIWResponse r = Post("formMain", "IWEdit5=Adam&IWEdit5A=Eve&IWButton7=Buy+service");
  EXPECT_NE(r.Body.find("value=\"CreditCardPayment\""), std::string::npos);
  EXPECT_NE(r.Body.find("$59.00 USD"), std::string::npos);
  // Differs from the accepted number in its last digit, which breaks the card checksum: the Luhn
  // sum is 31 here and 30, a multiple of ten, for the one below.
  r = Post("CreditCardPayment", "IWComboBox1=1&IWEdit1=4111111111111112&IWEdit2=123&IWEdit4=Adam&IWButton1=Buy");
  EXPECT_NE(r.Body.find("alert(\"Credit card number is invalid!\")"), std::string::npos);
  EXPECT_NE(r.Body.find("value=\"Type your credit card number\""), std::string::npos);
  // The plus signs arrive as spaces, so this also shows that a number typed in groups of four is
  // accepted.
  r = Post("CreditCardPayment", "IWComboBox1=1&IWEdit1=4111+1111+1111+1111&IWEdit2=123&IWEdit4=Adam&IWButton1=Buy");
  EXPECT_NE(r.Body.find("value=\"formMain\""), std::string::npos);
  EXPECT_EQ(r.Body.find("id=\"IWButton7\""), std::string::npos);  // "Buy service" hidden
  EXPECT_TRUE(Main->IWButton1->Enabled);
  EXPECT_TRUE(fs::exists(Reports / "data" / "Payments.htm"));

  r = Post("formMain", "IWButton1=Calculate%21");
  ASSERT_EQ(r.Body.find("alert("), std::string::npos) << r.Body.substr(r.Body.size() - 400);
  ASSERT_TRUE(Main->IWURL2->Visible);
  std::smatch m;
  // The one group captures the file name, which is then looked up on disk, so the link and the
  // written file are proved to belong together.
  ASSERT_TRUE(
      std::regex_match(Main->IWURL2->URL, m, std::regex("/exe/Brellin/(\\d+_\\d+_brellin_synastry_\\d+\\.htm)")))
      << Main->IWURL2->URL;
  EXPECT_TRUE(fs::exists(Reports / m[1].str()));
  ASSERT_EQ(Main->IWMemo1->Lines.size(), 3u);
  EXPECT_EQ(Main->IWMemo1->Lines[1], "Also you can get it by using this link " + Main->IWURL2->URL);
  EXPECT_NE(r.Body.find("href=\"" + Main->IWURL2->URL + "\""), std::string::npos);
  EXPECT_FALSE(Main->CalculateBusy);
}

// A refused field on the road: one alert, no report file, the payment and every typed value still
// there, and "Calculate!" once the field is right.
TEST_F(TRoadTest, RefusedFieldIsAnAlertAndThePaymentAndTheFieldsStay) {
  Post("formMain", "IWEdit5=Adam&IWEdit5A=Eve&IWButton7=Buy+service");
  Post("CreditCardPayment", "IWComboBox1=1&IWEdit1=4111+1111+1111+1111&IWEdit2=123&IWEdit4=Adam&IWButton1=Buy");
  ASSERT_TRUE(Main->IWButton1->Enabled);
  // Two fields are wrong at once: month index 1 is February, which has no day 30, and 9.99 means
  // 99 minutes in the time zone. The date is reported first and the zone once the date is mended.
  const std::string typed = "IWEdit4A=1984&IWComboBox1A=1&IWEdit2A=30&IWEdit3A=7%3A45&IWEdit1A=48.52&IWEdit7A=9.99";
  TIWResponse r = Post("formMain", typed + "&IWButton1=Calculate%21");
  EXPECT_NE(r.Body.find("alert(\"Second person: there is no 30 February.\")"), std::string::npos)
      << r.Body.substr(r.Body.size() - 400);
  EXPECT_FALSE(Main->IWURL2->Visible);
  for (const auto& e : fs::directory_iterator(Reports)) EXPECT_TRUE(e.is_directory()) << e.path();  // no file
  EXPECT_EQ(r.Body.find("id=\"IWButton7\""), std::string::npos);  // still paid for
  EXPECT_FALSE(std::regex_search(r.Body, std::regex("id=\"IWButton1\"[^>]*disabled")));
  // The value is put into the regular expression as it is, so callers escape its dots. The [^>]*
  // parts keep both attributes within one tag.
  const auto shows = [&](const std::string& field, const std::string& value) {
    return std::regex_search(r.Body, std::regex("name=\"" + field + "\"[^>]*value=\"" + value + "\""));
  };
  for (const auto& [field, value] : {std::pair{"IWEdit4A", "1984"},
                                     {"IWEdit2A", "30"},
                                     {"IWEdit3A", "7:45"},
                                     {"IWEdit1A", "48\\.52"},
                                     {"IWEdit7A", "9\\.99"}})
    EXPECT_TRUE(shows(field, value)) << field;
  EXPECT_EQ(Main->Person(2).Month->ItemIndex, 1);
  // The zone is refused next; mended, the report is written.
  r = Post("formMain", "IWEdit2A=28&IWButton1=Calculate%21");
  EXPECT_NE(r.Body.find("alert(\"Second person: the minutes of the time zone must be below 60.\")"),
            std::string::npos);
  // Only the corrected field is posted; the others keep the values the session already holds.
  r = Post("formMain", "IWEdit7A=9.30&IWButton1=Calculate%21");
  EXPECT_EQ(r.Body.find("alert("), std::string::npos);
  EXPECT_TRUE(Main->IWURL2->Visible);
  EXPECT_EQ(Main->Chart(2).Birth.Day, 28);
}

TEST_F(TRoadTest, ReportErrorIsAPlainAlertWithTheDetailInTheLogAndCalculateWorksAgain) {
  // Enabled by hand in place of a payment, since a post of a disabled button is not carried out.
  Main->IWButton1->Enabled = true;
  Main->Person(1).Name->Text = "Adam";
  Main->Person(2).Name->Text = "Eve";
  // A copy, so the form's own configuration stays intact for the second attempt. Its folder does
  // not exist, and opening the first template there fails.
  TServiceConfig broken = Main->Config();
  broken.DataFolder = (Reports / "no-templates").string() + "/";
  int runs = 0;
  Main->MakeReport = [&](TReportPage& page) {
    ++runs;
    BuildReport(page, ReportAllSections, broken, EngineChartComputer());
  };
  testing::internal::CaptureStderr();
  TIWResponse r = Post("formMain", "IWButton1=Calculate%21");
  const std::string log = testing::internal::GetCapturedStderr();
  // The visitor learns that it failed, the host's log what and where.
  EXPECT_NE(r.Body.find("alert(\"The report could not be written; please try again.\")"), std::string::npos);
  EXPECT_EQ(r.Body.find("Indiv1.txt"), std::string::npos);
  EXPECT_NE(log.find("synastry: formMain.IWButton1: Cannot open file \"Indiv1.txt\""), std::string::npos) << log;
  EXPECT_NE(log.find(broken.DataFolder + "Indiv1.txt"), std::string::npos);
  EXPECT_FALSE(Main->IWURL2->Visible);
  EXPECT_FALSE(Main->CalculateBusy);
  // An empty hook brings back the form's own report building. It also drops the lambda, which
  // refers to local variables of this test.
  Main->MakeReport = {};
  Post("formMain", "IWButton1=Calculate%21");
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(Main->IWURL2->Visible);
}

}  // namespace
