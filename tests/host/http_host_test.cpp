// The host server's reading of forwarding and header names, and the host on a loopback port: the
// headers of its answers, its stop, and its cap on connections of one IPv6 client.
#include "host/http_host.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

TEST(HttpHost, ClientAndSchemeFromTheTrustedProxyOnly) {
  const struct {
    const char* Peer;
    THeaders Headers;
    const char* Client;
    const char* Scheme;
  } cases[] = {
      {"10.0.0.1", {{"X-Forwarded-For", "203.0.113.5"}, {"X-Forwarded-Proto", "https"}}, "203.0.113.5", "https"},
      // The proxy appends the client it saw: the last entry of the last header is the one it vouches for.
      {"10.0.0.1", {{"x-forwarded-for", "6.6.6.6, 203.0.113.5"}}, "203.0.113.5", "http"},
      {"10.0.0.1", {{"X-Forwarded-For", "6.6.6.6"}, {"X-Forwarded-For", " 2001:db8::7 "}}, "2001:db8::7", "http"},
      {"10.0.0.1", {{"X-Forwarded-For", "203.0.113.5, not-an-address"}}, "10.0.0.1", "http"},
      {"10.0.0.1", {{"X-Forwarded-Proto", "HTTP"}}, "10.0.0.1", "http"},
      {"10.0.0.1", {{"X-Forwarded-Proto", "gopher"}}, "10.0.0.1", "http"},
      {"10.0.0.2", {{"X-Forwarded-For", "203.0.113.5"}, {"X-Forwarded-Proto", "https"}}, "10.0.0.2", "http"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(THttpHost::ClientAddressOf(c.Peer, c.Headers, "10.0.0.1"), c.Client) << c.Peer;
    EXPECT_EQ(THttpHost::SchemeOf(c.Peer, c.Headers, "10.0.0.1", false), c.Scheme) << c.Peer;
  }
  // Without a trusted proxy nobody's headers count.
  EXPECT_EQ(THttpHost::ClientAddressOf("10.0.0.1", {{"X-Forwarded-For", "203.0.113.5"}}, ""), "10.0.0.1");
  // The last argument supplies the scheme when no header counts: with true the answer is "https"
  // even against a header that says "http", and the false in the loop above gives "http" for the
  // unknown "gopher".
  EXPECT_EQ(THttpHost::SchemeOf("10.0.0.1", {{"X-Forwarded-Proto", "http"}}, "", true), "https");
}

// A length is ambiguous as soon as the body's end is stated twice, because two readers could then
// split the byte stream differently. Equal values do not help ("5" and "5", or "5,5"), nor does a
// Transfer-Encoding of "identity" beside a Content-Length. One statement, or none, is accepted.
TEST(HttpHost, AmbiguousLengths) {
  const struct {
    THeaders Headers;
    bool Ambiguous;
  } cases[] = {
      {{{"Content-Length", "5"}}, false},
      {{{"Transfer-Encoding", "chunked"}}, false},
      {{}, false},
      {{{"Content-Length", "5"}, {"content-length", "5"}}, true},
      {{{"Content-Length", "5,5"}}, true},
      {{{"Content-Length", "5"}, {"Transfer-Encoding", "chunked"}}, true},
      {{{"TRANSFER-ENCODING", "identity"}, {"Content-Length", "5"}}, true},
  };
  for (const auto& c : cases) EXPECT_EQ(THttpHost::LengthIsAmbiguous(c.Headers), c.Ambiguous) << c.Headers.size();
}

}  // namespace

namespace {

// A name is loose when it is empty, holds a character outside the HTTP token set, or continues
// after a full "Content-Length" or "Transfer-Encoding" in any letter case; "Content-Type" shares
// only a part and passes. The literal with the control byte is written in two pieces because the
// hex escape would otherwise take the A as a further digit.
TEST(HttpHost, HeaderNamesTheLibraryReadLooselyAreRefused) {
  const struct {
    const char* Name;
    bool Loose;
  } cases[] = {
      {"Content-Length", false},
      {"transfer-encoding", false},
      {"X-Forwarded-For", false},
      {"!#$%&'*+-.^_`|~09azAZ", false},
      {"Transfer-Encoding ", true},  // a blank before the colon
      {"Content-Length\t", true},    // a tab before it
      {"X-Ac: d", true},             // a folded line that carried a colon, glued onto the name
      {"Content-Length37", true},    // "Content-Length:" folded onto " 37"
      {"TRANSFER-ENCODINGchunked", true},
      {"Content-Lengths", true},
      {"Content-Type", false},
      {"", true},
      {"X\x01"
       "A",
       true},
      {"X\xe9", true},
  };
  // The tested name stands second, after an ordinary Host, so a check that looked at the first
  // header alone would miss the loose rows.
  for (const auto& c : cases)
    EXPECT_EQ(THttpHost::HasLooseHeaderName({{"Host", "a"}, {c.Name, "1"}}), c.Loose) << "[" << c.Name << "]";
}

// An IPv4 peer counts by its whole address and an IPv6 peer by its /64 network, since one client
// usually holds a whole /64. An IPv4 address mapped into IPv6 counts as the plain IPv4 one, so
// both spellings share one count.
TEST(HttpHost, ConnectionsCountUnderTheClientGroupOfTheirPeer) {
  auto v6 = [](const char* text) {
    sockaddr_in6 a{};
    a.sin6_family = AF_INET6;
    inet_pton(AF_INET6, text, &a.sin6_addr);
    return THttpHost::ConnectionClient(reinterpret_cast<const sockaddr*>(&a));
  };
  sockaddr_in v4{};
  v4.sin_family = AF_INET;
  inet_pton(AF_INET, "192.0.2.7", &v4.sin_addr);
  EXPECT_EQ(THttpHost::ConnectionClient(reinterpret_cast<const sockaddr*>(&v4)), "192.0.2.7");
  EXPECT_EQ(v6("::ffff:192.0.2.7"), "192.0.2.7");
  EXPECT_EQ(v6("2001:db8:1:2::1"), "2001:db8:1:2::/64");
  // Only the low 64 bits differ from the address before, so the group is the same; the next
  // address differs in its fourth 16-bit part and so starts another group.
  EXPECT_EQ(v6("2001:db8:1:2:ffff:1:2:3"), "2001:db8:1:2::/64");
  EXPECT_EQ(v6("2001:db8:1:3::1"), "2001:db8:1:3::/64");
}

TEST(HttpHost, ARefusedTlsPriorityStringIsNamedAtTheStart) {
  THostSettings settings;
  settings.Port = 0;
  // Neither value is usable, so an error about the certificate or key would show that the
  // priorities were not checked first.
  settings.TlsCertificate = settings.TlsKey = "not looked at before the priorities";
  settings.TlsPriorities = "PFS:-VERS-ALL:+VERS-TLS9.9";
  THttpHost host(settings, [](const THostRequest&, THostResponse&) {});
  std::string error;
  ASSERT_FALSE(host.Start(error));
  EXPECT_NE(error.find("TLS priority string \"PFS:-VERS-ALL:+VERS-TLS9.9\" is refused at \"+VERS-TLS9.9\""),
            std::string::npos)
      << error;
  EXPECT_EQ(error.find("key"), std::string::npos) << error;
  // The string the host offers by default is one this TLS library takes.
  EXPECT_STREQ(THostSettings{}.TlsPriorities.c_str(), "PFS:-VERS-ALL:+VERS-TLS1.3:+VERS-TLS1.2");
}

// A connection to the host from a loopback address (IPv4 or IPv6), with a receive timeout.
class TLink {
 public:
  // A failed connect leaves FFd at -1. Send and Answer may still be called then: the socket calls
  // fail and Answer returns an empty string, which StatusOf turns into -1.
  TLink(int port, bool v6 = false) {
    FFd = ::socket(v6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    timeval tv{5, 0};
    ::setsockopt(FFd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    sockaddr_storage to{};
    socklen_t length = 0;
    if (v6) {
      auto* a = reinterpret_cast<sockaddr_in6*>(&to);
      a->sin6_family = AF_INET6;
      a->sin6_port = htons(static_cast<std::uint16_t>(port));
      a->sin6_addr = in6addr_loopback;
      length = sizeof *a;
    } else {
      auto* a = reinterpret_cast<sockaddr_in*>(&to);
      a->sin_family = AF_INET;
      a->sin_port = htons(static_cast<std::uint16_t>(port));
      a->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      length = sizeof *a;
    }
    if (::connect(FFd, reinterpret_cast<sockaddr*>(&to), length) != 0) {
      ::close(FFd);
      FFd = -1;
    }
  }
  ~TLink() {
    if (FFd >= 0) ::close(FFd);
  }
  bool Ok() const { return FFd >= 0; }
  // MSG_NOSIGNAL matters because the host may already have closed the connection; a plain send
  // could then end the whole test process with SIGPIPE.
  void Send(const std::string& bytes) { ::send(FFd, bytes.data(), bytes.size(), MSG_NOSIGNAL); }
  // One whole answer (head and the body its Content-Length announces); empty on a close or a timeout.
  std::string Answer() {
    for (;;) {
      const std::size_t end = FRead.find("\r\n\r\n");
      if (end != std::string::npos) {
        const std::size_t at = FRead.find("Content-Length: ");
        // The test against end covers both a missing header (npos is larger than any position) and
        // the same words inside a body. 16 is the length of "Content-Length: ". With the blank
        // line found at 100 and a length of 2, the answer is complete at 106 bytes.
        const std::size_t length = at < end ? std::stoul(FRead.substr(at + 16)) : 0;
        if (FRead.size() >= end + 4 + length) {
          std::string answer = FRead.substr(0, end + 4 + length);
          // Bytes after this answer stay in FRead for the next call, so several answers can be
          // read from one kept connection.
          FRead.erase(0, answer.size());
          return answer;
        }
      }
      char buf[4096];
      const ssize_t n = ::recv(FFd, buf, sizeof buf, 0);
      if (n <= 0) return {};
      FRead.append(buf, static_cast<std::size_t>(n));
    }
  }
  // Whether the host closed the connection within waitMs.
  bool Closed(int waitMs) {
    pollfd p{FFd, POLLIN, 0};
    if (::poll(&p, 1, waitMs) <= 0) return false;
    char buf[4096];
    const ssize_t n = ::recv(FFd, buf, sizeof buf, MSG_DONTWAIT);
    // A readable socket that yields 0 bytes was closed by the host, and an error such as a reset
    // counts as closed too. Any bytes read here are dropped, not added to FRead, so an answer
    // still wanted must be read before this call.
    return n == 0 || (n < 0 && errno != EAGAIN);
  }

 private:
  int FFd = -1;
  std::string FRead;
};

// The header's value in an answer, or "-" when it has none.
std::string HeaderIn(const std::string& answer, const std::string& name) {
  // The leading line break ties the match to the start of a header line, so a name that is the
  // tail of a longer one does not match. A hit beyond the blank line belongs to the body and is
  // ignored. The comparison is case-sensitive.
  const std::size_t at = answer.find("\r\n" + name + ": ");
  if (at == std::string::npos || at > answer.find("\r\n\r\n")) return "-";
  const std::size_t from = at + name.size() + 4;
  return answer.substr(from, answer.find("\r\n", from) - from);
}

// An empty or malformed answer gives -1, which equals no real status, so a timeout fails the
// status checks instead of passing unseen.
int StatusOf(const std::string& answer) {
  return answer.rfind("HTTP/1.1 ", 0) == 0 ? std::atoi(answer.c_str() + 9) : -1;
}

// A host on a free loopback port whose handler answers "/plain" with a bare body, "/own" with
// headers of its own, "/throw" by throwing, and "/stuck" only once the test lets it.
class HostServing : public ::testing::Test {
 protected:
  // These four settings replace whatever the caller passed; others, such as StopDeadline, are
  // kept. Port 0 lets the system pick a free port, which Host->Port() then reports.
  void Serve(THostSettings settings = {}) {
    settings.Port = 0;
    settings.Workers = 4;
    settings.PollThreads = 1;
    settings.MaxBody = 1000;
    Host = std::make_unique<THttpHost>(settings, [this](const THostRequest& q, THostResponse& r) {
      r.Status = 200;
      if (q.Path == "/throw") throw std::runtime_error("no answer");
      if (q.Path == "/own") r.Headers = {{"Content-Type", "text/html"}, {"Cache-Control", "private, no-store"}};
      if (q.Path == "/stuck") {
        // A promise can be set only once, so a test may ask for "/stuck" a single time; a second
        // request would throw here.
        Entered.set_value();
        Release.get_future().wait();
      }
      r.Body = "ok";
    });
    std::string error;
    ASSERT_TRUE(Host->Start(error)) << error;
  }
  void TearDown() override {
    // The release must come before Stop, or a handler still waiting would make Stop run to its
    // deadline and return false.
    if (!Released) Release.set_value();
    if (Host) {
      EXPECT_TRUE(Host->Stop());
    }
  }
  std::string Ask(const std::string& request, bool v6 = false) {
    TLink link(Host->Port(), v6);
    link.Send(request);
    return link.Answer();
  }
  std::unique_ptr<THttpHost> Host;
  // Entered tells the test that the "/stuck" handler is running; Release lets that handler go on.
  std::promise<void> Entered, Release;
  bool Released = false;
};

void ExpectSecurityHeaders(const std::string& answer, const std::string& why) {
  EXPECT_EQ(HeaderIn(answer, "X-Content-Type-Options"), "nosniff") << why;
  EXPECT_EQ(HeaderIn(answer, "X-Frame-Options"), "DENY") << why;
  EXPECT_EQ(HeaderIn(answer, "Content-Security-Policy"), "frame-ancestors 'none'") << why;
  EXPECT_EQ(HeaderIn(answer, "Referrer-Policy"), "no-referrer") << why;
  EXPECT_EQ(HeaderIn(answer, "Strict-Transport-Security"), "-") << why;  // plain HTTP
}

// The first three rows reach the handler: bare answers get the default type and caching, the
// handler's own values are kept, and an exception becomes a 500. The other three are refusals by
// the host: an announced body of 1001 bytes against the limit of 1000, a repeated length, and a
// blank before the colon.
TEST_F(HostServing, EveryAnswerOfTheHostAndItsHandlerCarriesTheSecurityHeaders) {
  Serve();
  const std::string head = "Host: a\r\nConnection: close\r\n";
  const struct {
    std::string Request;
    int Status;
    const char* ContentType;
    const char* CacheControl;
  } cases[] = {
      {"GET /plain HTTP/1.1\r\n" + head + "\r\n", 200, "text/plain; charset=windows-1251", "no-store"},
      {"GET /own HTTP/1.1\r\n" + head + "\r\n", 200, "text/html", "private, no-store"},
      {"GET /throw HTTP/1.1\r\n" + head + "\r\n", 500, "text/plain; charset=windows-1251", "no-store"},
      {"POST /plain HTTP/1.1\r\n" + head + "Content-Length: 1001\r\n\r\n", 413, "text/plain; charset=windows-1251",
       "no-store"},
      {"POST /plain HTTP/1.1\r\n" + head + "Content-Length: 1\r\nContent-Length: 1\r\n\r\nx", 400,
       "text/plain; charset=windows-1251", "no-store"},
      {"POST /plain HTTP/1.1\r\n" + head + "Content-Length : 1\r\n\r\nx", 400, "text/plain; charset=windows-1251",
       "no-store"},
  };
  for (const auto& c : cases) {
    const std::string answer = Ask(c.Request);
    const std::string why = c.Request.substr(0, c.Request.find('\r')) + " " + std::to_string(c.Status);
    EXPECT_EQ(StatusOf(answer), c.Status) << why << "\n" << answer;
    EXPECT_EQ(HeaderIn(answer, "Content-Type"), c.ContentType) << why;
    EXPECT_EQ(HeaderIn(answer, "Cache-Control"), c.CacheControl) << why;
    ExpectSecurityHeaders(answer, why);
  }
}

// A request that never comes back does not hold up the stop beyond its deadline; meanwhile a
// request on a connection still open is told that the service is stopping.
TEST_F(HostServing, AStopGivesUpOnAStuckRequestAtItsDeadline) {
  THostSettings settings;
  settings.StopDeadline = std::chrono::milliseconds(1000);
  Serve(settings);
  TLink kept(Host->Port());
  kept.Send("GET /plain HTTP/1.1\r\nHost: a\r\n\r\n");
  ASSERT_EQ(StatusOf(kept.Answer()), 200);
  TLink stuck(Host->Port());
  stuck.Send("GET /stuck HTTP/1.1\r\nHost: a\r\n\r\n");
  // The stop must not begin before the handler is inside the request, or there would be nothing
  // stuck to wait for.
  ASSERT_EQ(Entered.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);

  const auto start = std::chrono::steady_clock::now();
  // Stop blocks until it finishes or gives up, so it runs on another thread while this one keeps
  // asking.
  auto stop = std::async(std::launch::async, [this] { return Host->Stop(); });
  std::string answer;
  // The other thread may not have begun the stop yet, so a 200 is no failure and is asked again
  // after 10 ms. Fifty such pauses make half a second, inside the deadline of one second.
  for (int i = 0; i < 50 && StatusOf(answer) != 503; ++i) {
    kept.Send("GET /plain HTTP/1.1\r\nHost: a\r\n\r\n");
    answer = kept.Answer();
    if (StatusOf(answer) == 200) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(StatusOf(answer), 503) << answer;
  EXPECT_NE(answer.find("The service is stopping."), std::string::npos) << answer;
  ExpectSecurityHeaders(answer, "503");
  EXPECT_FALSE(stop.get());
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // The lower bound shows that Stop really waited for the request, with a little slack under 1.0;
  // the upper one shows that it did not wait for the release.
  EXPECT_GE(seconds, 0.9);
  EXPECT_LT(seconds, 3.0);
  // Once the request comes back the stop can finish.
  Release.set_value();
  // Keeps TearDown from setting the promise a second time, which would throw.
  Released = true;
  EXPECT_EQ(StatusOf(stuck.Answer()), 200);
  EXPECT_TRUE(Host->Stop());
}

TEST_F(HostServing, ConnectionsFromOneIpv6ClientAreCapped) {
  THostSettings settings;
  settings.Listen = "::1";
  settings.ConnectionsPerAddress = 4;
  settings.PollThreads = 1;
  settings.Port = 0;
  settings.Workers = 2;
  // The host is built here and not through Serve, because a failed start must skip the test on a
  // machine without IPv6 instead of failing it.
  Host = std::make_unique<THttpHost>(settings, [](const THostRequest&, THostResponse& r) { r.Status = 200; });
  std::string error;
  if (!Host->Start(error)) {
    // TearDown stops any host it finds, so one that never started is dropped first.
    Host.reset();
    GTEST_SKIP() << "no IPv6 loopback: " << error;
  }
  std::vector<std::unique_ptr<TLink>> links;
  for (int i = 0; i < 12; ++i) links.push_back(std::make_unique<TLink>(Host->Port(), true));
  // A connect can succeed in the kernel before the host has accepted or refused the connection, so
  // the host gets time to close the surplus.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  int open = 0;
  // Ok is asked first because poll ignores a descriptor of -1, and Closed would report such a link
  // as open. Of the 12 links, 4 must remain.
  for (auto& link : links) open += link->Ok() && !link->Closed(0) ? 1 : 0;
  EXPECT_EQ(open, 4);
  links.clear();
  // The slots come back when the connections go.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(StatusOf(Ask("GET / HTTP/1.1\r\nHost: a\r\nConnection: close\r\n\r\n", true)), 200);
}

}  // namespace
