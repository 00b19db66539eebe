// Many sessions paying and calculating at the same time: every accepted payment is one whole row of
// the payments record, every calculation one report file of its own, and no visitor sees an error.
#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>
#include <regex>
#include <set>
#include <thread>

#include "tests/web/page_client.h"
#include "tests/web/service.h"
#include "tests/web/test_files.h"
#include "web/credit_card.h"

namespace {

namespace fs = std::filesystem;

// Each visitor thread drives its own page client against one shared server, called directly
// through HandleRequest: it opens a session, has one card refused, pays with a good one and
// calculates twice. The threads only gather problems and links; the payments record and the report
// folder are read after the joins, when no visitor is writing to them any more.
TEST(CalculateConcurrency, SessionsPayingAndCalculatingAtOnce) {
  const fs::path root = FreshFolder("concurrency");
  const std::unique_ptr<TIWServer> server = ServiceOnFolders(root / "reports", root / "payments");

  constexpr int sessions = 12, calculations = 2;
  std::mutex lock;
  std::vector<std::string> problems, links;
  // Takes the lock itself, so it must not be called with the lock held: std::mutex is not
  // recursive.
  auto problem = [&](int i, const std::string& what, const TPageClient& c) {
    std::lock_guard<std::mutex> g(lock);
    problems.push_back("session " + std::to_string(i) + ": " + what + " (page " + c.FormName() + ", alerts " +
                       std::to_string(c.Alerts().size()) + (c.Alerts().empty() ? "" : ": " + c.Alerts()[0]) + ")");
  };
  std::vector<std::thread> visitors;
  // The session number is captured by value because the loop goes on changing it while earlier
  // threads run.
  for (int i = 0; i < sessions; ++i)
    visitors.emplace_back([&, i] {
      TPageClient c([&](const TIWRequest& r) { return server->HandleRequest(r); });
      if (!c.Open()) return problem(i, "no session", c);
      // Kept because an accepted payment is recognised by the visitor being back on this page with
      // no alert.
      const std::string mainPage = c.FormName();
      const TPageClient::TFields names = {{"IWEdit5", "Person " + std::to_string(i)},
                                          {"IWEdit5A", "Partner " + std::to_string(i)}};
      // A refused card first: it must leave no row.
      if (!PayForService(c, names, "4111111111111112", "Holder " + std::to_string(i)) ||
          c.Alerts() != std::vector<std::string>{"Credit card number is invalid!"})
        return problem(i, "refusal not shown", c);
      if (!c.Post({{"IWComboBox1", "1"},
                   {"IWEdit1", "4111 1111 1111 1111"},
                   {"IWEdit2", "123"},
                   {"IWEdit4", "Holder " + std::to_string(i) + " <&>"}},
                  "IWButton1") ||
          c.FormName() != mainPage || !c.Alerts().empty())
        return problem(i, "payment not accepted", c);
      for (int n = 0; n < calculations; ++n) {
        const std::string link = CalculateReport(c);
        if (link.empty() || !c.Alerts().empty()) return problem(i, "no report", c);
        // Taken only after the report is done; held around the calculation it would make the
        // sessions take turns.
        std::lock_guard<std::mutex> g(lock);
        links.push_back(link);
      }
    });
  for (auto& v : visitors) v.join();
  for (const auto& p : problems) ADD_FAILURE() << p;

  // One whole row per accepted payment, the headings once.
  bool whole = false;
  const std::vector<std::string> lines = CrLfLines(ReadWholeFile(root / "payments" / PaymentsFileName), &whole);
  EXPECT_TRUE(whole);
  // Two headings and twelve rows make 14 lines; a row left by a refused card would make more.
  ASSERT_EQ(lines.size(), 2u + sessions);
  EXPECT_EQ(lines[0], PaymentsHeading1);
  EXPECT_EQ(lines[1], PaymentsHeading2);
  const std::regex row(
      "<tr><td>\\d\\d:\\d\\d:\\d\\d</td><td>Hallard Synastry Report</td><td>Holder (\\d+) &lt;&amp;&gt;</td>"
      "<td>\\$59\\.00 USD</td><td>VISA</td><td>Jan 2007</td><td>XXXX XXXX XXXX 1111</td><td></td></tr>");
  // Twelve rows could still hold one payment twice and miss another; twelve different holder
  // numbers rule that out.
  std::set<int> holders;
  for (std::size_t i = 2; i < lines.size(); ++i) {
    std::smatch m;
    ASSERT_TRUE(std::regex_match(lines[i], m, row)) << lines[i];
    holders.insert(std::stoi(m[1]));
  }
  EXPECT_EQ(holders.size(), static_cast<std::size_t>(sessions));

  // One report file per calculation, each behind its own link.
  EXPECT_EQ(links.size(), static_cast<std::size_t>(sessions * calculations));
  EXPECT_EQ(std::set<std::string>(links.begin(), links.end()).size(), links.size());
  std::size_t files = 0;
  for (const auto& f : fs::directory_iterator(root / "reports")) {
    ++files;
    EXPECT_TRUE(ReadWholeFile(f.path()).ends_with("</BODY></HTML>")) << f.path();
  }
  EXPECT_EQ(files, links.size());
  // The file name is what follows the last slash of the link.
  for (const auto& link : links)
    EXPECT_TRUE(fs::exists(root / "reports" / link.substr(link.rfind('/') + 1))) << link;
  fs::remove_all(root);
}

}  // namespace
