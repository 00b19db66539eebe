// The visitor's road over HTTPS, on a throwaway certificate made here with openssl: the pages, the
// payment and "Calculate!" over TLS, the report's link a whole https address on the host's own port,
// and the report fetched through it. And a report address given by the operator is the link as it
// stands.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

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
  fs::path Root;
};

TEST_F(HostTls, TheRoadOverHttpsWithAWholeHttpsLink) {
  const std::string cert = (Root / "cert.pem").string(), key = (Root / "key.pem").string();
  const std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 -keyout '" + key +
                           "' -out '" + cert + "' >/dev/null 2>&1";
  ASSERT_EQ(std::system(make.c_str()), 0) << "openssl could not make a certificate";
  THost host(Root / "data", Root / "reports", {"--tls-cert", cert, "--tls-key", key});
  ASSERT_GT(host.Port, 0) << host.Output();
  EXPECT_TRUE(host.Tls);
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
