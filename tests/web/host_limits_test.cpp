// The host program under the loads a public service meets: slow and idle clients, many connections
// from one address, floods of new sessions, a second host on its port, requests whose length reads
// two ways, and a reverse proxy in front. Each test is bounded in connections and in time, and talks
// to loopback addresses only.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "tests/web/host_process.h"

#ifdef SYN_HOST_PROGRAM

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

class HostLimits : public ::testing::Test {
 protected:
  void SetUp() override {
    Root =
        FreshFolder("host_limits_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    MakeHostFolders(Root);
  }
  void TearDown() override {
    if (Host) {
      EXPECT_EQ(Host->Stop(), 0) << Host->Output();
    }
    fs::remove_all(Root);
  }
  void Start(const std::vector<std::string>& flags, int port = 0) {
    Host = std::make_unique<THost>(Root / "data", Root / "reports", flags, port);
    ASSERT_GT(Host->Port, 0) << Host->Output();
  }
  // A new session and its page, as a visitor from the address opens them; the page's status.
  int Visit(const char* source = "127.0.0.1") {
    const THttpAnswer start = Exchange(Host->Port, RequestBytes("GET", "/"), false, source);
    std::smatch m;
    if (start.Status != 302 || !std::regex_search(start.Head, m, std::regex("Location: (/[0-9a-f]{32}/)")))
      return start.Status;
    return Exchange(Host->Port, RequestBytes("GET", m[1]), false, source).Status;
  }
  fs::path Root;
  std::unique_ptr<THost> Host;
};

// 300 slow clients from 30 addresses, each sending its request head one byte every 200 ms, take no
// worker: a visitor is answered at once all along, and the host cuts every slow client at its deadline.
TEST_F(HostLimits, SlowClientsAreCutAtTheDeadlineWhileAVisitorIsServed) {
  Start({"--request-deadline", "2", "--connections-per-address", "10"});
  std::vector<int> slow;
  for (int i = 0; i < 300; ++i) {
    const std::string source = "127.20.0." + std::to_string(i / 10 + 1);
    const int fd = ConnectFrom(Host->Port, source.c_str());
    ASSERT_GE(fd, 0);
    slow.push_back(fd);
  }
  const std::string head = "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa";
  const auto start = Clock::now();
  double worstMs = 0;
  int visits = 0;
  for (std::size_t byte = 0; Clock::now() - start < std::chrono::milliseconds(3500); ++byte) {
    for (int fd : slow) ::send(fd, head.data() + byte % head.size(), 1, MSG_NOSIGNAL | MSG_DONTWAIT);
    const auto t0 = Clock::now();
    EXPECT_EQ(Visit(), 200);
    worstMs = std::max(worstMs, std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    ++visits;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  EXPECT_GE(visits, 10);
  // Generous for a shared machine; a starved visitor waits for seconds or for ever.
  EXPECT_LT(worstMs, 1000.0);
  int cut = 0;
  for (int fd : slow) {
    cut += ClosedByHost(fd, 1500) ? 1 : 0;
    ::close(fd);
  }
  EXPECT_EQ(cut, 300);
}

TEST_F(HostLimits, AnIdleKeptAliveConnectionIsClosedAtTheDeadline) {
  Start({"--request-deadline", "1"});
  const int fd = ConnectFrom(Host->Port);
  ASSERT_GE(fd, 0);
  const std::string request = "HEAD / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
  ASSERT_EQ(::send(fd, request.data(), request.size(), MSG_NOSIGNAL), static_cast<ssize_t>(request.size()));
  char buf[4096];
  ASSERT_GT(::recv(fd, buf, sizeof buf, 0), 0);  // answered, and kept open
  EXPECT_FALSE(ClosedByHost(fd, 300));
  EXPECT_TRUE(ClosedByHost(fd, 3000));
  ::close(fd);
}

TEST_F(HostLimits, ConnectionsFromOneAddressAreCappedAndOthersStillGetIn) {
  Start({"--connections-per-address", "8"});
  std::vector<int> fds;
  for (int i = 0; i < 40; ++i) fds.push_back(ConnectFrom(Host->Port, "127.21.0.1"));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  int open = 0;
  for (int fd : fds) {
    open += fd >= 0 && !ClosedByHost(fd, 0) ? 1 : 0;
    if (fd >= 0) ::close(fd);
  }
  EXPECT_EQ(open, 8);
  EXPECT_EQ(Visit("127.21.0.2"), 200);
}

TEST_F(HostLimits, RequestsWhoseLengthReadsTwoWaysGet400) {
  Start({});
  const char* body = "IW_FormName=formMain";
  const std::string ambiguous[] = {
      "Content-Length: 20\r\nContent-Length: 20\r\n",
      "Content-Length: 20\r\nContent-Length: 5\r\n",
      "Content-Length: 20, 20\r\n",
      "Content-Length: 20\r\nTransfer-Encoding: chunked\r\n",
      "Transfer-Encoding: chunked\r\nContent-Length: 20\r\n",
  };
  for (const std::string& lengths : ambiguous) {
    const THttpAnswer a = Exchange(Host->Port, "POST / HTTP/1.1\r\nHost: 127.0.0.1\r\n" + lengths + "\r\n" + body);
    EXPECT_EQ(a.Status, 400) << lengths;
    EXPECT_TRUE(a.Has("Connection: close")) << a.Head;
  }
  // One length, or chunks alone, reach the service (which refuses a post to "/" as it always did).
  EXPECT_EQ(Exchange(Host->Port,
                     "POST / HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\nContent-Length: 20\r\n\r\n" +
                         std::string(body))
                .Status,
            405);
  EXPECT_EQ(Exchange(Host->Port,
                     "POST / HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\nTransfer-Encoding: "
                     "chunked\r\n\r\n14\r\n" +
                         std::string(body) + "\r\n0\r\n\r\n")
                .Status,
            405);
}

TEST_F(HostLimits, ASecondHostOnATakenPortRefusesToStartAndTouchesNothing) {
  fs::path leftover = Root / "reports" / ".brellin_synastry_unfinished_0123456789abcdef0123456789abcdef.part";
  std::ofstream(leftover) << "<HTML><BODY>\r\n";
  Start({});
  // The host cleared what an earlier run left unfinished.
  EXPECT_FALSE(fs::exists(leftover));
  std::ofstream(leftover) << "a report being written now";

  THost second(Root / "data", Root / "reports", {}, Host->Port);
  EXPECT_EQ(second.Port, 0);
  EXPECT_EQ(second.Stop(), 1);
  EXPECT_NE(second.Output().find("cannot listen on 127.0.0.1:" + std::to_string(Host->Port) + ": address in use"),
            std::string::npos)
      << second.Output();
  EXPECT_TRUE(fs::exists(leftover));
  // Every new session is the first host's: each page asked for is found.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(Visit(), 200);
}

// 20,000 quick new sessions from one address: a minute's allowance gets sessions, the rest the busy
// page; no 500 and no file used up, and a visitor from elsewhere is served right after.
TEST_F(HostLimits, SessionFloodFromOneAddressGetsTheBusyPage) {
  Start({"--sessions-per-minute", "50"});
  std::map<int, int> statuses;
  TWire wire(Host->Port, false, "127.22.0.1");
  ASSERT_TRUE(wire.Ok());
  std::string pending;
  const std::string request = "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
  char buf[65536];
  std::string busyPage;
  const auto start = Clock::now();
  for (int sent = 0, answered = 0; answered < 20000;) {
    if (sent - answered < 200 && sent < 20000) {
      std::string batch;
      for (int i = 0; i < 100; ++i) batch += request;
      ASSERT_TRUE(wire.Send(batch));
      sent += 100;
    }
    const long n = wire.Receive(buf, sizeof buf);
    ASSERT_GT(n, 0) << answered;
    pending.append(buf, static_cast<std::size_t>(n));
    for (std::size_t end; (end = pending.find("\r\n\r\n")) != std::string::npos;) {
      std::smatch m;
      const std::string head = pending.substr(0, end);
      const std::size_t length =
          std::regex_search(head, m, std::regex("Content-Length: (\\d+)")) ? std::stoul(m[1]) : 0;
      if (pending.size() < end + 4 + length) break;
      const int status = std::atoi(head.c_str() + 9);
      if (status == 503 && busyPage.empty()) busyPage = pending.substr(end + 4, length);
      ++statuses[status];
      pending.erase(0, end + 4 + length);
      ++answered;
    }
  }
  // The minute's allowance, and what it refills while the flood lasts.
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  EXPECT_GE(statuses[302], 50);
  EXPECT_LE(statuses[302], 51 + static_cast<int>(seconds * 50 / 60));
  EXPECT_EQ(statuses[302] + statuses[503], 20000);
  EXPECT_NE(busyPage.find("busy, try again in a few minutes"), std::string::npos) << busyPage;
  EXPECT_EQ(Visit("127.22.0.2"), 200);
}

// Beyond the cap every new visitor gets the busy page, from any address; the sessions made go on.
TEST_F(HostLimits, SessionCapGivesTheBusyPageAndLiveSessionsGoOn) {
  Start({"--max-sessions", "200", "--sessions-per-minute", "0"});
  const THttpAnswer first = Ask(Host->Port, "GET", "/");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(first.Head, m, std::regex("Location: (/[0-9a-f]{32}/)")));
  const std::string session = m[1];
  // HEAD makes no session: the cap still has room for 199 after a thousand of them.
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(Ask(Host->Port, "HEAD", "/").Status, 200);
  std::atomic<int> made{0}, busy{0}, other{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&, t] {
      const std::string source = "127.23.0." + std::to_string(t + 1);
      for (int i = 0; i < 100; ++i) {
        const int status = Exchange(Host->Port, RequestBytes("GET", "/"), false, source.c_str()).Status;
        (status == 302 ? made : status == 503 ? busy : other)++;
      }
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(made, 199);
  EXPECT_EQ(busy, 601);
  EXPECT_EQ(other, 0);
  const THttpAnswer page = Ask(Host->Port, "GET", session);
  EXPECT_EQ(page.Status, 200);
  EXPECT_NE(page.Body.find("IW_TrackID"), std::string::npos);
}

// Behind a trusted proxy each visitor counts by the address the proxy forwards; from anyone else
// the forwarding header is ignored.
TEST_F(HostLimits, ForwardedAddressCountsOnlyFromTheTrustedProxy) {
  Start({"--trusted-proxy", "127.24.0.1", "--sessions-per-minute", "2"});
  auto from = [&](const char* source, const std::string& forwarded) {
    return Exchange(Host->Port, RequestBytes("GET", "/", {}, "X-Forwarded-For: " + forwarded + "\r\n"), false,
                    source)
        .Status;
  };
  EXPECT_EQ(from("127.24.0.1", "203.0.113.5"), 302);
  EXPECT_EQ(from("127.24.0.1", "198.51.100.1, 203.0.113.5"), 302);
  EXPECT_EQ(from("127.24.0.1", "203.0.113.5"), 503);
  EXPECT_EQ(from("127.24.0.1", "203.0.113.6"), 302);
  // A forwarded value that is no address counts as the proxy itself.
  EXPECT_EQ(from("127.24.0.1", "nonsense"), 302);
  for (const char* forwarded : {"192.0.2.1", "192.0.2.2", "192.0.2.3"})
    EXPECT_EQ(from("127.24.0.2", forwarded), std::string(forwarded) == "192.0.2.3" ? 503 : 302) << forwarded;
}

}  // namespace

#endif
