// The visitor's road over HTTPS, on a throwaway certificate made here with openssl: the pages, the
// payment and "Calculate!" over TLS, the report's link a whole https address on the host's own port,
// and the report fetched through it; what versions and suites the host takes from a client that
// offers everything; and a report address given by the operator is the link as it stands.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/web/host_process.h"

#ifdef SYN_HOST_PROGRAM

namespace {

namespace fs = std::filesystem;

class HostTls : public ::testing::Test {
 protected:
  void SetUp() override {
    Root = FreshFolder("host_tls");
    MakeHostFolders(Root);
  }
  void TearDown() override { fs::remove_all(Root); }
  // The host on a throwaway certificate.
  std::unique_ptr<THost> StartTls() {
    const std::string cert = (Root / "cert.pem").string(), key = (Root / "key.pem").string();
    const std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 -keyout '" +
                             key + "' -out '" + cert + "' >/dev/null 2>&1";
    EXPECT_EQ(std::system(make.c_str()), 0) << "openssl could not make a certificate";
    auto host = std::make_unique<THost>(Root / "data", Root / "reports",
                                        std::vector<std::string>{"--tls-cert", cert, "--tls-key", key});
    EXPECT_GT(host->Port, 0) << host->Output();
    EXPECT_TRUE(host->Tls);
    return host;
  }
  fs::path Root;
};

// The suite a client at OpenSSL's lowest security level (which offers every version and suite it
// has) gets from the host at one version, with the given TLS 1.2 suites; empty when it is refused.
std::string Negotiated(int port, int version, const char* suites) {
  SSL_CTX* context = SSL_CTX_new(TLS_client_method());
  SSL_CTX_set_security_level(context, 0);
  SSL_CTX_set_min_proto_version(context, version);
  SSL_CTX_set_max_proto_version(context, version);
  SSL_CTX_set_cipher_list(context, suites);
  std::string suite;
  const int fd = ConnectFrom(port);
  SSL* ssl = SSL_new(context);
  SSL_set_fd(ssl, fd);
  if (fd >= 0 && SSL_connect(ssl) == 1) suite = SSL_get_cipher_name(ssl);
  SSL_free(ssl);
  SSL_CTX_free(context);
  if (fd >= 0) ::close(fd);
  ERR_clear_error();
  return suite;
}

TEST_F(HostTls, OnlyTls12And13WithForwardSecretKeyExchanges) {
  auto host = StartTls();
  ASSERT_GT(host->Port, 0);
  const struct {
    const char* Offer;
    int Version;
    const char* Suites;
    const char* Gets;  // the beginning of the suite's name; empty: refused
  } cases[] = {
      {"TLS 1.0", TLS1_VERSION, "DEFAULT:@SECLEVEL=0", ""},
      {"TLS 1.1", TLS1_1_VERSION, "DEFAULT:@SECLEVEL=0", ""},
      {"TLS 1.2, RSA key exchange AES128-SHA", TLS1_2_VERSION, "AES128-SHA:@SECLEVEL=0", ""},
      {"TLS 1.2, RSA key exchange AES256-GCM-SHA384", TLS1_2_VERSION, "AES256-GCM-SHA384:@SECLEVEL=0", ""},
      {"TLS 1.2, anything", TLS1_2_VERSION, "ALL:@SECLEVEL=0", "ECDHE-"},
      {"TLS 1.3", TLS1_3_VERSION, "DEFAULT:@SECLEVEL=0", "TLS_"},
  };
  for (const auto& c : cases) {
    const std::string suite = Negotiated(host->Port, c.Version, c.Suites);
    if (*c.Gets == '\0')
      EXPECT_EQ(suite, "") << c.Offer;
    else
      EXPECT_TRUE(suite.starts_with(c.Gets)) << c.Offer << ": " << suite;
  }
  EXPECT_EQ(host->Stop(), 0) << host->Output();
}

TEST_F(HostTls, TheRoadOverHttpsWithAWholeHttpsLink) {
  auto started = StartTls();
  THost& host = *started;
  ASSERT_GT(host.Port, 0);
  const std::string origin = "127.0.0.1:" + std::to_string(host.Port);

  TPageClient c(OverHttp(host.Port, true, origin));
  ASSERT_TRUE(c.Open());
  ASSERT_TRUE(PayForService(c, {{"IWEdit5", "Adam"}, {"IWEdit5A", "Eve"}}, "4111111111111111", "Adam"));
  const std::string link = CalculateReport(c);
  ASSERT_TRUE(link.starts_with("https://" + origin + "/exe/Brellin/")) << link;
  std::smatch m;
  ASSERT_TRUE(std::regex_search(c.Page(), m, std::regex("Also you can get it by using this link (\\S+)")));
  EXPECT_EQ(m[1], link);

  const THttpAnswer report =
      Exchange(host.Port, RequestBytes("GET", link.substr(("https://" + origin).size()), {}, {}, origin), true);
  EXPECT_EQ(report.Status, 200);
  EXPECT_TRUE(report.Body.starts_with("<HTML LANG=en><HEAD>")) << report.Body.substr(0, 100);
  EXPECT_NE(report.Body.find("Adam"), std::string::npos);
  EXPECT_TRUE(report.Has("X-Frame-Options: DENY")) << report.Head;
  // Every answer over TLS tells the browser to come back over TLS only.
  for (const std::string& path :
       {std::string("/"), c.Base(), link.substr(("https://" + origin).size()),
        std::string("/exe/Brellin/1_1_brellin_synastry_1.htm"), std::string("/nothing")}) {
    const THttpAnswer a = Exchange(host.Port, RequestBytes("GET", path, {}, {}, origin), true);
    EXPECT_TRUE(a.Has("Strict-Transport-Security: max-age=31536000")) << path << "\n" << a.Head;
  }

  // Plain HTTP on the TLS port gets no page.
  EXPECT_EQ(Ask(host.Port, "GET", "/").Status, -1);
  EXPECT_EQ(host.Stop(), 0) << host.Output();
}

TEST_F(HostTls, AReportAddressGivenIsTheLinkAsItStands) {
  THost host(Root / "data", Root / "reports", {"--report-url", "https://reports.example.org/r/"});
  ASSERT_GT(host.Port, 0) << host.Output();
  TPageClient c(OverHttp(host.Port));
  ASSERT_TRUE(c.Open());
  ASSERT_TRUE(PayForService(c, {{"IWEdit5", "Adam"}, {"IWEdit5A", "Eve"}}, "4111111111111111", "Adam"));
  const std::string link = CalculateReport(c);
  ASSERT_TRUE(
      std::regex_match(link, std::regex("https://reports\\.example\\.org/r/\\d+_\\d+_brellin_synastry_\\d+\\.htm")))
      << link;
  // Served under the path of that address.
  EXPECT_EQ(Ask(host.Port, "GET", link.substr(std::string("https://reports.example.org").size())).Status, 200);
  EXPECT_EQ(host.Stop(), 0) << host.Output();
}

}  // namespace

#endif
