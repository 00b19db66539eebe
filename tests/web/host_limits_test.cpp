// The host program under the loads a public service meets: slow and idle clients, many connections
// from one address, floods of new sessions from one address and from many, a second host on its
// port, requests whose length or header names read two ways, report names tried one after another,
// a FIFO among the reports, a request that never comes back at TERM, and a reverse proxy in front.
// Each test is bounded in connections and in time, and talks to loopback addresses only.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <regex>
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

// Everything the host sends on a connection until it closes it (or 5 s pass); `closed` says which.
std::string AllUntilClosed(int port, const std::string& bytes, bool& closed) {
  std::string raw;
  closed = false;
  const int fd = ConnectFrom(port);
  if (fd < 0) return raw;
  ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
  const auto until = Clock::now() + std::chrono::seconds(5);
  for (char buf[4096]; Clock::now() < until;) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 100) <= 0) continue;
    const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n <= 0) {
      closed = true;
      break;
    }
    raw.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return raw;
}

// Header lines that another reader (a proxy in front) takes for Content-Length or
// Transfer-Encoding, while the library reads them as other names: each request gets one answer,
// 400, and its connection is closed, so that nothing after the head is read as a second request.
TEST_F(HostLimits, LooseHeaderNamesGetOne400AndTheConnectionIsClosed) {
  Start({});
  const std::string second = "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";  // would get a 302
  const std::string length = std::to_string(second.size());
  const std::string head = "POST / HTTP/1.1\r\nHost: 127.0.0.1\r\n";
  const std::string cases[] = {
      head + "Content-Length:\r\n " + length + "\r\n\r\n" + second,
      head + "Transfer-Encoding : chunked\r\nContent-Length: " + length + "\r\n\r\n" + second,
      head + "Transfer-Encoding\t: chunked\r\n\r\n0\r\n\r\n" + second,
      head + "Transfer-Encoding:\r\n chunked\r\n\r\n0\r\n\r\n" + second,
      head + "X-Note: a\r\n Content-Length: " + length + "\r\n\r\n" + second,
      head + "Content-Length : " + length + "\r\n\r\n" + second,
  };
  for (const std::string& request : cases) {
    bool closed = false;
    const std::string raw = AllUntilClosed(Host->Port, request, closed);
    const std::string shown = request.substr(head.size(), 40);
    EXPECT_EQ(std::atoi(raw.c_str() + 9), 400) << shown << "\n" << raw;
    EXPECT_EQ(raw.find("HTTP/1.1", 1), std::string::npos) << shown << "\n" << raw;
    EXPECT_TRUE(closed) << shown;
  }
  // A well-formed post to "/" is still answered (with the service's refusal of it).
  EXPECT_EQ(Ask(Host->Port, "POST", "/", "x=1").Status, 405);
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

// The visitor's whole road from the loopback address of the tests: the first page, the names with
// "Buy service", the payment and "Calculate!"; the report's address, empty when a step failed.
std::string Road(int port) {
  TPageClient c(OverHttp(port));
  if (!c.Open() || !PayForService(c, {{"IWEdit5", "Adam"}, {"IWEdit5A", "Eve"}}, "4111111111111111", "Adam"))
    return {};
  return CalculateReport(c);
}

// Far more new sessions than the cap from 200 addresses, each session posted once (a region
// chosen) as a visitor's would be: they take each other's places, and a visitor from elsewhere
// goes the whole road while the flood goes on and after it.
TEST_F(HostLimits, ASessionFloodFromManyAddressesShutsNoVisitorOut) {
  Start({"--max-sessions", "300"});
  std::atomic<bool> visitorDone{false};
  std::atomic<int> made{0}, refused{0}, flooding{8};
  // Built once: a regex is not built on several threads at once.
  const std::regex location("Location: (/[0-9a-f]{32}/)"), trackId("IW_TrackID\" value=\"(\\d+)");
  std::vector<std::thread> flood;
  for (int t = 0; t < 8; ++t)
    flood.emplace_back([&, t] {
      for (int n = 0; !visitorDone && made + refused < 4000; ++n) {
        const std::string source = "127.30.0." + std::to_string(t * 25 + n % 25 + 1);
        const THttpAnswer start = Exchange(Host->Port, RequestBytes("GET", "/"), false, source.c_str());
        std::smatch m;
        if (start.Status != 302 || !std::regex_search(start.Head, m, location)) {
          ++refused;
          continue;
        }
        ++made;
        const std::string session = m[1];
        const THttpAnswer page = Exchange(Host->Port, RequestBytes("GET", session), false, source.c_str());
        std::smatch track;
        if (page.Status != 200 || !std::regex_search(page.Body, track, trackId)) {
          continue;  // given up already for another
        }
        const std::string post = "IW_FormName=formMain&IW_TrackID=" + std::string(track[1]) +
                                 "&IW_Action=IWComboBox2&IWComboBox2=" + std::to_string(n % 5);
        Exchange(Host->Port, RequestBytes("POST", session + "EXEC", post), false, source.c_str());
      }
      --flooding;
    });
  while (made < 600 && flooding > 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  for (int road = 0; road < 2; ++road) EXPECT_FALSE(Road(Host->Port).empty()) << "during the flood, " << road;
  const bool during = flooding == 8;
  visitorDone = true;
  for (auto& t : flood) t.join();
  EXPECT_TRUE(during) << "the flood ended before the visitor's roads: " << made << " sessions";
  EXPECT_GE(made, 600);
  EXPECT_EQ(refused, 0);  // every flood session found a place too, by giving up another
  EXPECT_FALSE(Road(Host->Port).empty()) << "after the flood";
}

// Report names of the old short form can be tried one after another: a client that misses too
// often is refused every report for a while, the ones that exist too; others are not.
TEST_F(HostLimits, ReportFetchesThatMissAreBoundedPerClient) {
  Start({"--report-misses-per-minute", "5"});
  std::ofstream(Root / "reports" / "3_4_brellin_synastry_12.htm") << "<HTML>a report</HTML>";
  auto fetch = [&](const char* source, int n) {
    return Exchange(Host->Port,
                    RequestBytes("GET", "/exe/Brellin/3_4_brellin_synastry_" + std::to_string(n) + ".htm"), false,
                    source);
  };
  for (int n = 1; n <= 5; ++n) {
    EXPECT_EQ(fetch("127.25.0.1", 12).Status, 200) << n;  // a hit costs nothing
    EXPECT_EQ(fetch("127.25.0.1", n).Status, 404) << n;
  }
  const THttpAnswer refused = fetch("127.25.0.1", 6);
  EXPECT_EQ(refused.Status, 429);
  EXPECT_TRUE(refused.Has("Retry-After: 60")) << refused.Head;
  EXPECT_EQ(fetch("127.25.0.1", 12).Status, 429);
  // Another client, and the pages of this one, are not touched.
  EXPECT_EQ(fetch("127.25.0.2", 12).Status, 200);
  EXPECT_EQ(fetch("127.25.0.2", 7).Status, 404);
  EXPECT_EQ(Visit("127.25.0.1"), 200);
}

// A FIFO with a report's name is refused at once however many ask for it, more than there are
// workers: none waits for a writer, a visitor is served meanwhile, and TERM stops the host at once.
TEST_F(HostLimits, AReportFifoHoldsNoWorkerAndTermStillStopsTheHost) {
  Start({});  // 16 workers
  const fs::path fifo = Root / "reports" / "5_5_brellin_synastry_77.htm";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::atomic<int> refused{0};
  std::vector<std::thread> askers;
  for (int i = 0; i < 40; ++i)
    askers.emplace_back([&, i] {
      const std::string source = "127.26.0." + std::to_string(i + 1);
      const THttpAnswer a = Exchange(Host->Port, RequestBytes("GET", "/exe/Brellin/5_5_brellin_synastry_77.htm"),
                                     false, source.c_str());
      refused += a.Status == 404 ? 1 : 0;
    });
  const auto start = Clock::now();
  EXPECT_FALSE(Road(Host->Port).empty());
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
  for (auto& t : askers) t.join();
  EXPECT_EQ(refused, 40);
  const auto term = Clock::now();
  EXPECT_EQ(Host->Stop(), 0) << Host->Output();
  EXPECT_LT(Clock::now() - term, std::chrono::seconds(10));
}

// TERM stops the host within 10 s even while a request cannot come back: here "Calculate!" reading
// a template that is a FIFO nobody writes.
TEST_F(HostLimits, TermStopsTheHostWithinTenSecondsWhateverIsInFlight) {
  fs::remove(Root / "data" / "Synastry.txt");
  ASSERT_EQ(::mkfifo((Root / "data" / "Synastry.txt").c_str(), 0600), 0);
  Start({});
  TPageClient c(OverHttp(Host->Port));
  ASSERT_TRUE(c.Open());
  ASSERT_TRUE(PayForService(c, {{"IWEdit5", "Adam"}, {"IWEdit5A", "Eve"}}, "4111111111111111", "Adam"));
  auto stuck = std::async(std::launch::async, [&] { return CalculateReport(c); });
  ASSERT_EQ(stuck.wait_for(std::chrono::seconds(1)), std::future_status::timeout) << "the request came back";
  const auto term = Clock::now();
  EXPECT_EQ(Host->Stop(), 0) << Host->Output();
  EXPECT_LT(Clock::now() - term, std::chrono::seconds(10));
  EXPECT_NE(Host->Output().find("stopped with requests still running"), std::string::npos) << Host->Output();
  EXPECT_EQ(stuck.get(), "");
}

// What every answer made by the host or the service carries, whatever its kind; the library's own
// refusals of malformed requests (400 without Host, 431 for a head too large) are its own in this
// version and are listed apart.
TEST_F(HostLimits, EveryAnswerKindCarriesTheSecurityHeaders) {
  Start({"--sessions-per-minute", "1", "--report-misses-per-minute", "1"});
  std::ofstream(Root / "reports" / "3_4_brellin_synastry_12.htm") << "<HTML>a report</HTML>";
  const THttpAnswer start = Exchange(Host->Port, RequestBytes("GET", "/"), false, "127.27.0.1");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(start.Head, m, std::regex("Location: (/[0-9a-f]{32}/)")));
  const std::string session = m[1];
  const std::string report = "/exe/Brellin/3_4_brellin_synastry_12.htm";
  const std::string post = "POST " + session + "EXEC HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n";
  const struct {
    const char* Kind;
    std::string Request;
    int Status;
    const char* Source;
  } cases[] = {
      {"new session", RequestBytes("GET", "/"), 302, "127.27.0.2"},
      {"page", RequestBytes("GET", session), 200, "127.27.0.1"},
      {"HEAD", RequestBytes("HEAD", "/"), 200, "127.27.0.1"},
      {"address without its slash", RequestBytes("GET", session.substr(0, 33)), 302, "127.27.0.1"},
      {"busy", RequestBytes("GET", "/"), 503, "127.27.0.1"},
      {"no such address", RequestBytes("GET", "/nothing"), 404, "127.27.0.1"},
      {"session expired", RequestBytes("GET", "/" + std::string(32, '0') + "/"), 404, "127.27.0.1"},
      {"method", RequestBytes("PUT", "/", "x=1"), 405, "127.27.0.1"},
      {"not a form", post + "Content-Type: text/plain\r\nContent-Length: 1\r\n\r\nx", 415, "127.27.0.1"},
      {"too large", post + "Content-Length: 300000\r\n\r\n", 413, "127.27.0.1"},
      {"ambiguous length", post + "Content-Length: 1\r\nContent-Length: 2\r\n\r\nx", 400, "127.27.0.1"},
      {"loose header name", post + "Content-Length : 1\r\n\r\nx", 400, "127.27.0.1"},
      {"report", RequestBytes("GET", report), 200, "127.27.0.1"},
      {"report HEAD", RequestBytes("HEAD", report), 200, "127.27.0.1"},
      {"no such report", RequestBytes("GET", "/exe/Brellin/3_4_brellin_synastry_13.htm"), 404, "127.27.0.1"},
      {"too many misses", RequestBytes("GET", report), 429, "127.27.0.1"},
  };
  for (const auto& c : cases) {
    const THttpAnswer a = Exchange(Host->Port, c.Request, false, c.Source);
    EXPECT_EQ(a.Status, c.Status) << c.Kind << "\n" << a.Head;
    for (const char* header : {"X-Content-Type-Options: nosniff", "X-Frame-Options: DENY",
                               "Content-Security-Policy: frame-ancestors 'none'", "Referrer-Policy: no-referrer"})
      EXPECT_TRUE(a.Has(header)) << c.Kind << ": " << header << "\n" << a.Head;
    const bool report = std::string(c.Kind).starts_with("report");
    EXPECT_TRUE(a.Has(report ? "Cache-Control: private, no-store" : "Cache-Control: no-store")) << c.Kind << "\n"
                                                                                                << a.Head;
    if (!a.Body.empty() || report) {
      EXPECT_NE(a.Head.find("\r\nContent-Type: "), std::string::npos) << c.Kind;
    }
    EXPECT_FALSE(a.Has("Strict-Transport-Security: max-age=31536000")) << c.Kind;  // plain HTTP
  }
  const struct {
    const char* Kind;
    std::string Request;
    int Status;
  } libraryOwn[] = {
      {"no Host", "GET / HTTP/1.1\r\nConnection: close\r\n\r\n", 400},
      {"head too large", "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Big: " + std::string(70000, 'a') + "\r\n\r\n",
       431},
  };
  for (const auto& c : libraryOwn) EXPECT_EQ(Exchange(Host->Port, c.Request).Status, c.Status) << c.Kind;
}

// A visitor who has paid keeps the session however many others come, also when the visitor's
// client holds the most sessions: the places are made from the unpaid ones.
TEST_F(HostLimits, APaidSessionIsNeverGivenUp) {
  Start({"--max-sessions", "10", "--sessions-per-minute", "0"});
  TPageClient c(OverHttp(Host->Port));
  ASSERT_TRUE(c.Open());
  ASSERT_TRUE(PayForService(c, {{"IWEdit5", "Adam"}, {"IWEdit5A", "Eve"}}, "4111111111111111", "Adam"));
  for (int i = 0; i < 5; ++i) ASSERT_EQ(Visit(), 200);  // the same client, unpaid
  for (int i = 0; i < 30; ++i) ASSERT_EQ(Visit(i < 4 ? "127.32.0.2" : "127.32.0.3"), 200) << i;
  ASSERT_TRUE(c.Reload()) << c.Status();
  EXPECT_FALSE(CalculateReport(c).empty());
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
