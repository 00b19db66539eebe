/*
 * Builds the configuration from up to three values, taking the data folder first because the
 * default report folder hangs on it: "srv" alone gives "srv/" for data and "srv/Brellin/" for
 * reports.
 */
#include "report/service_config.h"

#include "base/text.h"

TServiceConfig MakeServiceConfig(std::string_view dataFolder, std::string_view reportFolder,
                                 std::string_view reportBaseUrl) {
  TServiceConfig config;
  if (!dataFolder.empty()) config.DataFolder = WithTrailingSlash(std::string(dataFolder));
  config.ReportFolder = reportFolder.empty() ? config.DataFolder + std::string(DefaultReportSubfolder)
                                             : WithTrailingSlash(std::string(reportFolder));
  if (!reportBaseUrl.empty()) config.ReportBaseUrl = WithTrailingSlash(std::string(reportBaseUrl));
  return config;
}
