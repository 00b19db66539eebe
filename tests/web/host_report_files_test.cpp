// What the host serves of the report folder without waiting, and its bound on report fetches that
// find nothing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <string>

#include "tests/scratch_files.h"
#include "web/report_files.h"

namespace {

// Opening a FIFO for reading waits for a writer unless asked not to: one of a report's name would
// hold the worker that serves it.
TEST(ReportFiles, AFifoWithAReportNameIsRefusedAtOnce) {
  ScratchFolder folder;
  const std::string name = "6_7_brellin_synastry_8.htm";
  ASSERT_EQ(::mkfifo((folder.prefix() + name).c_str(), 0600), 0);
  auto opened = std::async(std::launch::async, [&] {
    std::size_t size = 0;
    return OpenReportFile(folder.prefix(), name, size);
  });
  if (opened.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
    const int writer = ::open((folder.prefix() + name).c_str(), O_RDWR);  // lets the open return
    ADD_FAILURE() << "the open waited for a writer";
    ::close(writer);
  }
  EXPECT_EQ(opened.get(), -1);
}

TEST(ReportMisses, AClientThatMissedTooOftenIsRefusedUntilItsAllowanceRefills) {
  using namespace std::chrono_literals;
  TReportMisses misses(3);
  const auto t0 = TReportMisses::TClock::time_point{} + 1h;
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(misses.MayFetch("2001:db8::1", t0)) << i;
    misses.Missed("2001:db8::1", t0);
  }
  // The client is its /64; another client is not touched.
  EXPECT_FALSE(misses.MayFetch("2001:db8::1", t0));
  EXPECT_FALSE(misses.MayFetch("2001:db8::ffff:2", t0));
  EXPECT_TRUE(misses.MayFetch("2001:db8:0:1::1", t0));
  EXPECT_TRUE(misses.MayFetch("192.0.2.1", t0));
  // A minute refills three: one comes back after 20 s, and is used up by the next miss.
  EXPECT_FALSE(misses.MayFetch("2001:db8::1", t0 + 19s));
  EXPECT_TRUE(misses.MayFetch("2001:db8::1", t0 + 20s));
  misses.Missed("2001:db8::1", t0 + 20s);
  EXPECT_FALSE(misses.MayFetch("2001:db8::1", t0 + 20s));
  EXPECT_TRUE(misses.MayFetch("2001:db8::1", t0 + 80s));

  TReportMisses unbounded(0);
  for (int i = 0; i < 100; ++i) unbounded.Missed("192.0.2.1", t0);
  EXPECT_TRUE(unbounded.MayFetch("192.0.2.1", t0));
}

}  // namespace
