// The host server's reading of forwarding and length headers.
#include "host/http_host.h"

#include <gtest/gtest.h>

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
  EXPECT_EQ(THttpHost::SchemeOf("10.0.0.1", {{"X-Forwarded-Proto", "http"}}, "", true), "https");
}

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
