// The payments record when the host cannot write it whole: under the file size limit (the host
// ignores its signal, so that the write fails rather than the process) and on a full file system (a small
// tmpfs over the data folder, in a mount namespace of the host's own; only where the test may
// mount). A payment whose row does not fit leaves the record as it was, whole rows only and the
// headings whole or no file at all; the visitor reads the plain message on the card page,
// "Calculate!" stays disabled, and once the fault is mended the next payment is recorded.
#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "tests/web/host_process.h"
#include "web/credit_card.h"

#ifdef SYN_HOST_PROGRAM

namespace {

namespace fs = std::filesystem;

// A record of whole rows, `size` bytes long.
std::string RecordOfSize(std::size_t size) {
  std::string text = std::string(PaymentsHeading1) + "\r\n" + PaymentsHeading2 + "\r\n";
  const std::string open = "<tr><td>", close = "</td></tr>\r\n";
  while (text.size() < size) {
    const std::size_t rest = size - text.size();
    // Rows of 200 bytes, the last one the length that is left (no row shorter than its tags).
    const std::size_t row = rest >= 200 + 40 ? 200 : rest;
    text += open + std::string(row - open.size() - close.size(), 'r') + close;
  }
  return text;
}

class PaymentsFault : public ::testing::Test {
 protected:
  void SetUp() override {
    Root = FreshFolder("payments_fault_" +
                       std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    Root = fs::canonical(Root);
    MakeHostFolders(Root);
  }
  void TearDown() override { fs::remove_all(Root); }

  // One case: the host started with the fault (inChild), a payment that fails, the fault mended,
  // a payment that is taken. The record is read as the host sees it (through its root).
  // recordSize 0: no record yet.
  void Run(const char* why, std::size_t recordSize, const std::function<void()>& inChild,
           const std::function<void(pid_t)>& mend) {
    SCOPED_TRACE(why);
    THost host(Root / "data", Root / "reports", {}, 0, inChild);
    if (host.Port == 0) {
      Skipped = host.Stop() == 77;
      ASSERT_TRUE(Skipped) << host.Output();
      return;
    }
    const fs::path record = fs::path("/proc/" + std::to_string(host.Pid()) + "/root") /
                            (Root / "data" / PaymentsFileName).relative_path();
    const std::string before = recordSize > 0 ? ReadWholeFile(record) : std::string();
    ASSERT_EQ(before.size(), recordSize);

    TPageClient v(OverHttp(host.Port));
    ASSERT_TRUE(v.Open());
    ASSERT_TRUE(PayForService(v, {{"IWEdit5", "Jo"}, {"IWEdit5A", "Al"}}, "4111111111111111", "Jo"));
    EXPECT_EQ(v.Alerts(), std::vector<std::string>{PaymentNotRecordedText});
    EXPECT_EQ(v.FormName(), "CreditCardPayment");
    EXPECT_EQ(v.Value("IWEdit1"), "");
    EXPECT_EQ(v.Page().find("4111111111111111"), std::string::npos);
    if (recordSize > 0) {
      const std::string now = ReadWholeFile(record);
      EXPECT_TRUE(now == before) << "the record has " << now.size() << " bytes, had " << before.size();
    } else {
      EXPECT_FALSE(fs::exists(record));
    }
    ASSERT_TRUE(v.Post({}, "IWButton2"));  // "Exit"
    EXPECT_TRUE(std::regex_search(v.Page(), std::regex("name=\"IWButton1\"[^>]* disabled")));
    EXPECT_EQ(CalculateReport(v), "");

    mend(host.Pid());
    ASSERT_TRUE(PayForService(v, {{"IWEdit5", "Jo"}, {"IWEdit5A", "Al"}}, "4111111111111111", "Jo"));
    EXPECT_TRUE(v.Alerts().empty());
    EXPECT_EQ(v.FormName(), "formMain");
    const std::string after = ReadWholeFile(record);
    bool whole = false;
    const std::vector<std::string> lines = CrLfLines(after, &whole);
    EXPECT_TRUE(whole);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], PaymentsHeading1);
    EXPECT_EQ(lines[1], PaymentsHeading2);
    EXPECT_TRUE(after.starts_with(before)) << "the rows before are not kept as they were";
    EXPECT_TRUE(std::regex_match(lines.back(), std::regex("<tr><td>\\d\\d:\\d\\d:\\d\\d</td>.*<td>Jo</td>.*</tr>")))
        << lines.back();
    EXPECT_FALSE(CalculateReport(v).empty());
    EXPECT_EQ(host.Stop(), 0) << host.Output();
  }

  fs::path Root;
  bool Skipped = false;
};

TEST_F(PaymentsFault, RowOverTheFileSizeLimitLeavesTheRecordWhole) {
  const struct {
    const char* Why;
    std::size_t RecordSize;
    rlim_t Limit;
  } cases[] = {
      {"a row cut short at the limit", 1000, 1040},
      {"a row beyond the limit", 1000, 1000},
      {"a new record cut short in its headings", 0, 100},
  };
  for (const auto& c : cases) {
    fs::remove(Root / "data" / PaymentsFileName);
    if (c.RecordSize > 0)
      std::ofstream(Root / "data" / PaymentsFileName, std::ios::binary) << RecordOfSize(c.RecordSize);
    const rlim_t limit = c.Limit;
    Run(
        c.Why, c.RecordSize,
        // The limit alone: the host itself must not die of SIGXFSZ.
        [limit] {
          ::signal(SIGXFSZ, SIG_DFL);
          const rlimit fsize{limit, RLIM_INFINITY};
          ::setrlimit(RLIMIT_FSIZE, &fsize);
        },
        [](pid_t pid) {
          const rlimit none{RLIM_INFINITY, RLIM_INFINITY};
          ASSERT_EQ(::prlimit(pid, RLIMIT_FSIZE, &none, nullptr), 0);
        });
  }
}

TEST_F(PaymentsFault, RowOnAFullFileSystemLeavesTheRecordWhole) {
  // The record fills its page but for 40 bytes, fills it exactly, or is not there; the rest of
  // the file system is taken by a filler file.
  const struct {
    const char* Why;
    std::size_t RecordSize;
  } cases[] = {
      {"a row cut short where the file system is full", 4096 - 40},
      {"a row with no room at all", 4096},
      {"a new record with no room", 0},
  };
  const fs::path data = Root / "data";
  std::vector<std::pair<std::string, std::string>> links;
  for (const auto& f : fs::directory_iterator(data)) links.emplace_back(fs::read_symlink(f.path()), f.path());
  for (const auto& c : cases) {
    const std::string record = c.RecordSize > 0 ? RecordOfSize(c.RecordSize) : std::string();
    const std::string recordFile = (data / PaymentsFileName).string(), filler = (data / "filler").string();
    Run(
        c.Why, c.RecordSize,
        [&] {
          // Only the host's own mount namespace sees the small file system.
          if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
              ::mount("tmpfs", data.c_str(), "tmpfs", 0, "size=64k") != 0)
            ::_exit(77);
          for (const auto& [target, link] : links)
            if (::symlink(target.c_str(), link.c_str()) != 0) ::_exit(1);
          if (!record.empty()) {
            const int fd = ::open(recordFile.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
            if (fd < 0 || ::write(fd, record.data(), record.size()) != static_cast<ssize_t>(record.size()))
              ::_exit(1);
            ::close(fd);
          }
          const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
          static const char page[4096] = {};
          while (fd >= 0 && ::write(fd, page, sizeof page) > 0) {
          }
          ::close(fd);
        },
        [&](pid_t pid) {
          fs::remove(fs::path("/proc/" + std::to_string(pid) + "/root") / fs::path(filler).relative_path());
        });
    if (Skipped) GTEST_SKIP() << "a tmpfs cannot be mounted here";
  }
}

}  // namespace

#endif
