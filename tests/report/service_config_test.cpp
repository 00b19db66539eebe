/*
 * Feeds rows of data folder, report folder and base address to MakeServiceConfig and compares the
 * three resulting fields: an empty value takes its default, a value without a final slash gains
 * one, and a slash already there is not doubled.
 */
#include "report/service_config.h"

#include <gtest/gtest.h>

namespace {

TEST(ServiceConfig, EmptyValuesTakeTheDefaultsAndEveryValueEndsInASlash) {
  const struct {
    const char* Data;
    const char* Reports;
    const char* Url;
    const char* WantData;
    const char* WantReports;
    const char* WantUrl;
  } cases[] = {
      {"", "", "", "data/", "data/Brellin/", "/exe/Brellin/"},
      // The report folder follows the data folder given, not the default one.
      {"/srv/syn", "", "", "/srv/syn/", "/srv/syn/Brellin/", "/exe/Brellin/"},
      {"/srv/syn/", "/var/reports", "https://example.org/r", "/srv/syn/", "/var/reports/",
       "https://example.org/r/"},
      {"", "out/", "/reports/", "data/", "out/", "/reports/"},
  };
  for (const auto& c : cases) {
    const TServiceConfig config = MakeServiceConfig(c.Data, c.Reports, c.Url);
    EXPECT_EQ(config.DataFolder, c.WantData) << c.Data;
    EXPECT_EQ(config.ReportFolder, c.WantReports) << c.Reports;
    EXPECT_EQ(config.ReportBaseUrl, c.WantUrl) << c.Url;
  }
  // A configuration made without values is the default one.
  const TServiceConfig plain;
  // Comparing two built configurations, not literals, keeps them in step: a default changed in the
  // type or in MakeServiceConfig alone fails here.
  const TServiceConfig made = MakeServiceConfig({});
  EXPECT_EQ(plain.DataFolder, made.DataFolder);
  EXPECT_EQ(plain.ReportFolder, made.ReportFolder);
  EXPECT_EQ(plain.ReportBaseUrl, made.ReportBaseUrl);
}

}  // namespace
