// The bounds on report writing: per session (written reports only), per client a minute, and the
// free-space floor of the report folder; on their own, on the main page, and through the host with
// its flags.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <iterator>
#include <limits>
#include <regex>
#include <stdexcept>

#include "tests/web/host_process.h"
#include "tests/web/page_client.h"
#include "web/library_entry.h"
#include "web/main_page.h"
#include "web/report_quota.h"
#include "web/toolkit/session.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A free-space floor this far above what the folder's file system has free; 0 when it cannot be
// told or would not fit the host's flag.
std::uint64_t MiBAboveFree(const fs::path& folder, std::uint64_t extra) {
  std::uint64_t free = 0;
  if (!FreeSpaceOf(folder.string(), free)) return 0;
  const std::uint64_t mib = (free >> 20) + extra;
  return mib > static_cast<std::uint64_t>(std::numeric_limits<int>::max()) ? 0 : mib;
}

TEST(ReportQuota, SessionBoundCountsWhatTheSessionWrote) {
  TReportQuota quota({3, 0, 0});
  for (int written = 0; written < 3; ++written) EXPECT_EQ(quota.Admit(written, "192.0.2.1", "."), "") << written;
  EXPECT_EQ(quota.Admit(3, "192.0.2.1", "."), SessionReportsText);
  EXPECT_EQ(quota.Admit(4, "", "."), SessionReportsText);  // from inside the process too
  TReportQuota none({0, 0, 0});
  EXPECT_EQ(none.Admit(1000000, "192.0.2.1", "."), "");
}

TEST(ReportQuota, ClientsHaveAMinuteEachAndRefusalsOfOtherBoundsCostNothing) {
  Clock::time_point now{};
  TReportQuota quota({2, 4, 0}, [&] { return now; });
  const std::string a = "192.0.2.1", b = "2001:db8:1:2::/64";
  // A session at its bound is refused before the client's minute is touched.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(quota.Admit(2, a, "."), SessionReportsText);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(quota.Admit(0, a, "."), "") << i;
  EXPECT_EQ(quota.Admit(0, a, "."), ClientReportsText);
  EXPECT_EQ(quota.Admit(0, b, "."), "");                                // another client
  for (int i = 0; i < 20; ++i) EXPECT_EQ(quota.Admit(0, "", "."), "");  // no client: not counted
  now += std::chrono::seconds(15);                                      // a quarter of the minute gives one back
  EXPECT_EQ(quota.Admit(0, a, "."), "");
  EXPECT_EQ(quota.Admit(0, a, "."), ClientReportsText);
  now += std::chrono::seconds(60);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(quota.Admit(0, a, "."), "") << i;
  EXPECT_EQ(quota.Admit(0, a, "."), ClientReportsText);
}

TEST(ReportQuota, NoReportBelowTheFreeSpaceFloor) {
  const fs::path dir = FreshFolder("quota_floor");
  std::uint64_t free = 0;
  ASSERT_TRUE(FreeSpaceOf(dir.string(), free));
  EXPECT_GT(free, 0u);
  testing::internal::CaptureStderr();
  TReportQuota above({0, 1, free + (1ull << 30)});
  EXPECT_EQ(above.Admit(0, "192.0.2.1", dir.string()), NoSpaceReportsText);
  EXPECT_EQ(above.Admit(0, "192.0.2.1", dir.string()), NoSpaceReportsText);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("below the floor"), std::string::npos);
  // The floor met, and a folder that cannot be looked at (the report says why it cannot write).
  TReportQuota below({0, 0, 1});
  EXPECT_EQ(below.Admit(0, "192.0.2.1", dir.string()), "");
  EXPECT_EQ(below.Admit(0, "192.0.2.1", (dir / "absent").string()), "");
  fs::remove_all(dir);
}

// What the host's version block sets: 0 keeps the default, a negative value sets no bound, and a
// host of version 2 has no such fields.
TEST(ReportQuota, BoundsFromTheHostsVersionBlock) {
  SynExtensionVersion v{};
  v.Version = 3;
  TReportBounds b = ReportBoundsOf(v);
  EXPECT_EQ(b.PerSession, 20);
  EXPECT_EQ(b.PerMinute, 10);
  EXPECT_EQ(b.FreeSpaceFloor, 100u << 20);
  v.ReportsPerSession = 5;
  v.ReportsPerMinute = -1;
  v.ReportFreeSpaceFloor = 3000;
  b = ReportBoundsOf(v);
  EXPECT_EQ(b.PerSession, 5);
  EXPECT_EQ(b.PerMinute, 0);
  EXPECT_EQ(b.FreeSpaceFloor, 3000ull << 20);
  v.Version = 2;
  b = ReportBoundsOf(v);
  EXPECT_EQ(b.PerSession, 20);
  EXPECT_EQ(b.FreeSpaceFloor, 100u << 20);
}

// On the page: a refused report is an alert and no report run; a failed run does not count.
TEST(ReportQuota, MainPageCountsOnlyReportsWrittenAndRunsNothingWhenRefused) {
  TIWSession session("s");
  session.Client = "192.0.2.7";
  TMainPageOptions options{MakeServiceConfig(std::string(SYN_SOURCE_DIR) + "/data/"), {}, {}};
  options.Reports = std::make_shared<TReportQuota>(TReportBounds{3, 0, 0});
  TformMain& page = session.CreateForm<TformMain>(options);
  page.Person(1).Name->Text = "Jo";
  page.Person(2).Name->Text = "Al";
  int runs = 0;
  bool fail = false;
  page.MakeReport = [&](TCalculatePage&) {
    ++runs;
    if (fail) throw std::runtime_error("I/O error 28");
  };
  auto press = [&] {
    try {
      page.IWButton1Click(*page.IWButton1);
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(page.CalculateBusy);
  };
  press();
  fail = true;
  press();
  press();
  fail = false;
  press();
  press();
  EXPECT_EQ(runs, 5);
  EXPECT_TRUE(session.TakeMessages().empty());
  press();
  EXPECT_EQ(runs, 5);
  EXPECT_EQ(session.TakeMessages(), std::vector<std::string>{SessionReportsText});
  EXPECT_EQ(page.ReportsWritten, 3);
}

#ifdef SYN_HOST_PROGRAM

class ReportBoundsThroughTheHost : public ::testing::Test {
 protected:
  void SetUp() override {
    Root = FreshFolder("report_bounds_" +
                       std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    MakeHostFolders(Root);
  }
  void TearDown() override {
    if (Host) {
      EXPECT_EQ(Host->Stop(), 0) << Host->Output();
    }
    fs::remove_all(Root);
  }
  void Start(const std::vector<std::string>& flags) {
    Host = std::make_unique<THost>(Root / "data", Root / "reports", flags);
    ASSERT_GT(Host->Port, 0) << Host->Output();
  }
  // A paid session of a visitor from the source address.
  std::unique_ptr<TPageClient> Visitor(const char* source = "127.0.0.1") {
    auto c = std::make_unique<TPageClient>(OverHttp(Host->Port, false, "127.0.0.1", source));
    EXPECT_TRUE(c->Open() && PayForService(*c, {{"IWEdit5", "Jo"}, {"IWEdit5A", "Al"}}, "4111111111111111", "Jo"))
        << c->Page();
    return c;
  }
  std::size_t ReportFiles() const {
    return static_cast<std::size_t>(
        std::distance(fs::directory_iterator(Root / "reports"), fs::directory_iterator()));
  }
  // The most reports a client may have written by now at `perMinute`: the minute's allowance and
  // what the time since `start` has given back.
  static int Allowance(int perMinute, Clock::time_point start) {
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return perMinute + static_cast<int>(seconds * perMinute / 60.0);
  }
  fs::path Root;
  std::unique_ptr<THost> Host;
};

TEST_F(ReportBoundsThroughTheHost, OneSessionWritesItsBoundThenReadsTheAlert) {
  Start({"--reports-per-session", "3", "--reports-per-minute", "0"});
  auto v = Visitor();
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(CalculateReport(*v).empty()) << i;
    EXPECT_TRUE(v->Alerts().empty()) << i;
  }
  for (int i = 0; i < 5; ++i) {
    EXPECT_TRUE(v->Post({}, "IWButton1"));
    EXPECT_EQ(v->Alerts(), std::vector<std::string>{SessionReportsText});
  }
  EXPECT_EQ(ReportFiles(), 3u);
  // A new session of the same visitor may write again.
  EXPECT_FALSE(CalculateReport(*Visitor()).empty());
}

// Sessions do not bound one client: its minute is counted over all of them, other clients apart.
TEST_F(ReportBoundsThroughTheHost, OneClientsReportsAMinuteOverAllItsSessions) {
  Start({"--reports-per-minute", "4"});
  const auto start = Clock::now();
  std::vector<std::unique_ptr<TPageClient>> sessions;
  for (int i = 0; i < 6; ++i) sessions.push_back(Visitor("127.0.0.5"));
  int written = 0, refused = 0;
  for (auto& s : sessions) {
    if (!CalculateReport(*s).empty())
      ++written;
    else if (s->Alerts() == std::vector<std::string>{ClientReportsText})
      ++refused;
  }
  EXPECT_GE(written, 4);
  EXPECT_LE(written, Allowance(4, start));
  EXPECT_EQ(written + refused, 6);
  EXPECT_EQ(ReportFiles(), static_cast<std::size_t>(written));
  EXPECT_FALSE(CalculateReport(*Visitor("127.0.0.6")).empty());
}

TEST_F(ReportBoundsThroughTheHost, NoReportBelowTheFreeSpaceFloor) {
  const std::uint64_t floor = MiBAboveFree(Root / "reports", 1024);
  if (floor == 0) GTEST_SKIP() << "the free space cannot be told, or is beyond the flag";
  Start({"--min-free-space", std::to_string(floor)});
  auto v = Visitor();
  EXPECT_TRUE(v->Post({}, "IWButton1"));
  EXPECT_EQ(v->Link("IWURL2"), "");
  EXPECT_EQ(v->Alerts(), std::vector<std::string>{NoSpaceReportsText});
  EXPECT_EQ(ReportFiles(), 0u);
}

// The default of 10 a minute for one client holds through the host.
TEST_F(ReportBoundsThroughTheHost, TheDefaultMinuteOfAClient) {
  Start({});
  const auto start = Clock::now();
  auto v = Visitor("127.0.0.8");
  int refused = 0;
  for (int i = 0; i < 12; ++i) {
    // The link of the report before stays shown; the alert tells.
    EXPECT_FALSE(CalculateReport(*v).empty());
    refused += v->Alerts() == std::vector<std::string>{ClientReportsText} ? 1 : 0;
  }
  const int written = static_cast<int>(ReportFiles());
  EXPECT_EQ(written + refused, 12);
  EXPECT_GE(written, 10);
  EXPECT_LE(written, Allowance(10, start));
}

#endif

}  // namespace
