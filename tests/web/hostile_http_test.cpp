// The host program as an attacker meets it: started on a free loopback port, asked over raw HTTP for
// what lies beside the reports, for other methods and oversized requests, posted concurrent
// garbage, and walked through a payment whose secrets must stay out of every answer.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "tests/web/host_process.h"
#include "web/credit_card.h"

#ifdef SYN_HOST_PROGRAM

namespace {

namespace fs = std::filesystem;

// Runs the real host program once per test, in a folder of its own, and judges it by the status,
// head and body that come back over raw HTTP. SetUp must fill the folders before the host starts
// on them, and TearDown stops the host before it removes them. A test that dies halfway therefore
// still ends its host, and a crash during any request shows up as a bad exit status even when the
// answers looked right.
class HostileHttp : public ::testing::Test {
 protected:
  void SetUp() override {
    Root = FreshFolder("hostile_http");
    MakeHostFolders(Root);
    Host = std::make_unique<THost>(Root / "data", Root / "reports");
    // Port stays 0 when the host never printed its listening line. A fatal failure here skips the
    // test body, while TearDown still runs.
    ASSERT_GT(Host->Port, 0) << Host->Output();
  }
  void TearDown() override {
    // Host is empty when a test has stopped and reset it itself. Stop gives 128 plus the signal
    // number for a host that was killed, so a segmentation fault (11) reads as 139 and fails the
    // check.
    if (Host) {
      EXPECT_EQ(Host->Stop(), 0) << Host->Output();
    }
    // Removes the links in the data folder, not the shipped files they point to.
    fs::remove_all(Root);
  }
  fs::path Root;
  std::unique_ptr<THost> Host;
};

TEST_F(HostileHttp, ReportPathServesOnlyTheReportFilesThemselves) {
  // Only this file has both a report's name and a place directly in the report folder. The text
  // files planted around it contain the word "secret", which the loop below looks for in every
  // answer.
  std::ofstream(Root / "reports" / "1_2_brellin_synastry_7.htm") << "<HTML>the report</HTML>";
  std::ofstream(Root / "reports" / "Payments.htm") << "secret: payments";
  std::ofstream(Root / "secret.txt") << "secret: beside";
  fs::create_directories(Root / "reports" / "sub");
  std::ofstream(Root / "reports" / "sub" / "a.htm") << "secret: below";
  // The link itself lies in the report folder but its target does not, so a check of the path's
  // text alone would let it through.
  fs::create_symlink(Root / "secret.txt", Root / "reports" / "link.htm");
  fs::create_symlink(Root / "data", Root / "reports" / "data");

  const THttpAnswer ok = Ask(Host->Port, "GET", "/exe/Brellin/1_2_brellin_synastry_7.htm");
  EXPECT_EQ(ok.Status, 200);
  EXPECT_EQ(ok.Body, "<HTML>the report</HTML>");
  EXPECT_NE(ok.Head.find("Content-Type: text/html; charset=windows-1251"), std::string::npos) << ok.Head;
  EXPECT_EQ(Ask(Host->Port, "GET", "/exe/Brellin/1_2_brellin_synastry_7.htm?x=1").Status, 200);

  // Exchange sends these paths unchanged, so dot segments and escapes reach the host as written.
  // "%2e%2e%2f" becomes "../" after one decoding; "%252e%252e%252f" becomes "%2e%2e%2f" after one
  // and would climb only if decoded twice.
  for (const char* path : {"/exe/Brellin/",
                           "/exe/Brellin",
                           "/exe/Brellin/.",
                           "/exe/Brellin/..",
                           "/exe/Brellin/../secret.txt",
                           "/exe/Brellin/..%2fsecret.txt",
                           "/exe/Brellin/%2e%2e%2fsecret.txt",
                           "/exe/Brellin/%2E%2E/secret.txt",
                           "/exe/Brellin/..\\secret.txt",
                           "/exe/Brellin/..%5csecret.txt",
                           "/exe/Brellin/link.htm",
                           "/exe/Brellin/sub/a.htm",
                           "/exe/Brellin/sub%2fa.htm",
                           "/exe/Brellin/data/towns.ndx",
                           "/exe/Brellin/data%2ftowns.ndx",
                           "/exe/Brellin/Payments.htm",
                           "/exe/Brellin/PAYMENTS.HTM",
                           "/exe/Brellin/%50ayments.htm",
                           "/exe/Brellin/Payments.htm%00",
                           "/exe/Brellin/Payments.htm%00.htm",
                           "/exe/Brellin/Payments.htm.",
                           "/exe/Brellin/Payments.htm/",
                           "/exe/Brellin/./Payments.htm",
                           "/exe/Brellin/sub/../Payments.htm",
                           "/exe/Brellin//Payments.htm",
                           "/exe/Brellin/%2fetc%2fpasswd",
                           "/exe/Brellin/%252e%252e%252fsecret.txt",
                           "/exe/Brellin/a%0d%0aSet-Cookie:%20x.htm",
                           "/Payments.htm",
                           "/towns.ndx",
                           "/data/towns.ndx",
                           "/Full.txt",
                           "/../secret.txt",
                           "//exe/Brellin/Payments.htm"}) {
    const THttpAnswer a = Ask(Host->Port, "GET", path);
    // A connection dropped without an answer gives -1 and fails here too: the host has to refuse
    // in words.
    EXPECT_TRUE(a.Status == 404 || a.Status == 400) << path << " " << a.Status;
    EXPECT_EQ(a.Body.find("secret"), std::string::npos) << path;
    // Matters for the path with "%0d%0a": decoded and copied into the head, it would start a
    // header line of its own.
    EXPECT_EQ(a.Head.find("Set-Cookie"), std::string::npos) << path;
  }
}

TEST_F(HostileHttp, RequestsThatAreNoPageGetNoPage) {
  const THttpAnswer start = Ask(Host->Port, "GET", "/");
  ASSERT_EQ(start.Status, 302);
  std::smatch m;
  ASSERT_TRUE(std::regex_search(start.Head, m, std::regex("Location: (/[0-9a-f]{32}/)")));
  // Holds both slashes, 34 characters in all. Below, substr(0, 32) thus leaves 31 hex digits, one
  // too few, and substr(1, 31) plus "G" has the right length but a character that is not hex.
  const std::string session = m[1];

  struct {
    const char* Method;
    std::string Path;
    std::string Body;
  } cases[] = {
      {"OPTIONS", "/", ""},
      {"PUT", "/", "x=1"},
      {"DELETE", session, ""},
      {"TRACE", session + "EXEC", ""},
      {"PATCH", session + "EXEC", "x=1"},
      {"POST", "/", "x=1"},
      {"GET", "/" + std::string(32, '0') + "/", ""},
      {"POST", "/" + std::string(32, '0') + "/EXEC", "IW_FormName=formMain&IW_TrackID=1"},
      {"GET", session.substr(0, 32) + "/", ""},
      {"GET", "/" + std::string(session.substr(1, 31)) + "G/", ""},
      {"GET", session + std::string(20000, 'a'), ""},
      {"GET", "/" + std::string(100000, 'a'), ""},
      {"POST", session + "EXEC", std::string(300 * 1024, 'x')},
  };
  for (const auto& c : cases) {
    const THttpAnswer a = Ask(Host->Port, c.Method, c.Path, c.Body);
    // Exchange reads nothing once a send fails, so the oversized requests pass only if the host
    // takes the bytes and still answers.
    EXPECT_TRUE(a.Status >= 400 && a.Status < 500) << c.Method << " " << c.Path.substr(0, 60) << " " << a.Status;
    EXPECT_EQ(a.Body.find("IW_TrackID"), std::string::npos) << c.Method << " " << c.Path.substr(0, 60);
  }
  // The session is untouched by all of it.
  EXPECT_EQ(Ask(Host->Port, "GET", session).Status, 200);
}

TEST_F(HostileHttp, ConcurrentPostsAndGarbageToOneSession) {
  const THttpAnswer start = Ask(Host->Port, "GET", "/");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(start.Head, m, std::regex("Location: (/[0-9a-f]{32}/)")));
  const std::string session = m[1];
  const THttpAnswer page = Ask(Host->Port, "GET", session);
  ASSERT_TRUE(std::regex_search(page.Body, m, std::regex("name=\"IW_TrackID\" value=\"(\\d+)\"")));
  const std::string step = "IW_FormName=formMain&IW_TrackID=" + std::string(m[1]);

  // The step bodies all carry the one IW_TrackID read above, whatever other threads have posted
  // since. The values go past the lists and past 32 bits (999999999999), end in a lone percent
  // sign, or name a form that is not being shown.
  const std::vector<std::string> bodies = {
      step + "&IW_Action=IWComboBox2&IWComboBox2=1",
      step + "&IW_Action=IWComboBox3&IWComboBox3=0&IWComboBox2=999999999999",
      step + "&IW_Action=IWComboBox4&IWComboBox4=2147483647",
      step + "&IW_Action=IWButton1",
      step + "&IW_Action=IWButton7&IWEdit5=%00%ff%",
      "IW_FormName=CreditCardPayment&IW_TrackID=1&IW_Action=IWButton1&IWEdit1=4111111111111111",
      "%%%&&&===&IW_Action",
      std::string(5000, '&'),
  };
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  // Twelve threads with four posts each make 48, and the shifted start (t + i) sends different
  // bodies side by side, each at least four times. t is captured by value because the loop goes on
  // changing it.
  for (int t = 0; t < 12; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < 4; ++i) {
        const THttpAnswer a = Ask(Host->Port, "POST", session + "EXEC", bodies[(t + i) % bodies.size()]);
        // Garbage must be answered with 200 as well; no answer at all (-1) counts as a failure.
        if (a.Status != 200) ++failures;
      }
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(failures, 0);
  const THttpAnswer after = Ask(Host->Port, "GET", session);
  EXPECT_EQ(after.Status, 200);
  EXPECT_NE(after.Body.find("IW_TrackID"), std::string::npos);
}

TEST_F(HostileHttp, PaymentSecretsStayOutOfPagesAndOutputAndNamesReachTheReport) {
  const std::string number = "4012 8888 8888 1881", digits = "7319";
  // The four digits count only as a whole field value or a whole element's text, since a bare
  // search would also hit them inside a longer number.
  const auto holdsSecret = [&](const std::string& text) {
    return text.find("4012888888881881") != std::string::npos || text.find(number) != std::string::npos ||
           text.find("value=\"" + digits + "\"") != std::string::npos ||
           text.find(">" + digits + "<") != std::string::npos;
  };
  TPageClient c(OverHttp(Host->Port));
  ASSERT_TRUE(c.Open());
  const std::string mainPage = c.FormName();
  ASSERT_TRUE(c.Post({{"IWEdit5", "Zo&#235; <script>alert(1)</script>"}, {"IWEdit5A", "Al"}}, "IWButton7"));
  ASSERT_TRUE(c.Post({{"IWComboBox1", "1"}, {"IWEdit1", number}, {"IWEdit2", digits}, {"IWEdit4", "Zo&#235;"}},
                     "IWButton1"));
  // Being back on the main form shows that the payment was accepted.
  ASSERT_EQ(c.FormName(), mainPage) << c.Page();
  EXPECT_FALSE(holdsSecret(c.Page()));
  // The payment page cannot be brought back: neither its own stale post nor the hidden "Buy service".
  ASSERT_TRUE(c.Post({}, "IWButton7"));
  EXPECT_EQ(c.FormName(), mainPage);
  EXPECT_FALSE(holdsSecret(c.Page()));
  // The track number is the current one, so only the form name is out of date; the answer must be
  // the main form again.
  const THttpAnswer stale =
      Ask(Host->Port, "POST", c.Base() + "EXEC",
          "IW_FormName=CreditCardPayment&IW_TrackID=" + c.Value("IW_TrackID") + "&IW_Action=IWButton2");
  EXPECT_EQ(stale.Status, 200);
  EXPECT_NE(stale.Body.find("value=\"" + mainPage + "\""), std::string::npos);
  EXPECT_FALSE(holdsSecret(stale.Body));
  ASSERT_TRUE(c.Reload());
  EXPECT_FALSE(holdsSecret(c.Page()));

  const std::string link = CalculateReport(c);
  ASSERT_FALSE(link.empty()) << (c.Alerts().empty() ? c.Page() : c.Alerts()[0]);
  EXPECT_FALSE(holdsSecret(c.Page()));
  // A whole address on the Host the page was asked for.
  ASSERT_TRUE(link.starts_with("http://127.0.0.1/exe/Brellin/")) << link;
  // The link repeats the Host header, which was sent without a port, so only its path is kept and
  // asked on the real port.
  const THttpAnswer report = Ask(Host->Port, "GET", link.substr(std::string("http://127.0.0.1").size()));
  ASSERT_EQ(report.Status, 200);
  // Angle brackets are escaped while the typed character reference survives; "&#38;#235;" would
  // mean its ampersand had been escaped again.
  EXPECT_NE(report.Body.find("Zo&#235; &#60;script&#62;"), std::string::npos);
  EXPECT_EQ(report.Body.find("<script"), std::string::npos);
  EXPECT_EQ(report.Body.find("&#38;#235;"), std::string::npos);

  const std::string record = ReadWholeFile(Root / "data" / PaymentsFileName);
  EXPECT_NE(record.find("<td>Zo&#235;</td>"), std::string::npos) << record;
  // The last four figures may stay, as holdsSecret looks for the whole number.
  EXPECT_NE(record.find("XXXX XXXX XXXX 1881"), std::string::npos) << record;
  EXPECT_FALSE(holdsSecret(record)) << record;
  EXPECT_EQ(record.find(digits), std::string::npos) << record;
  // Stop comes before Output is read: it drains the pipe after the host has ended, and until then
  // Output holds only what was read while waiting for the listening line.
  ASSERT_EQ(Host->Stop(), 0);
  EXPECT_FALSE(holdsSecret(Host->Output())) << Host->Output();
  EXPECT_EQ(Host->Output().find(digits), std::string::npos) << Host->Output();
  Host.reset();
}

}  // namespace

#endif
