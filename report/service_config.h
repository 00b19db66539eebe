// The service's configuration: the data folder, the report folder and the public address of the
// report folder. The host builds it once at start from its flags and hands it down: the main page
// and "Calculate!" receive it, the report assembly takes it as an argument; nothing changes it
// afterwards. The defaults are written here and nowhere else.
#pragma once

#include <string>
#include <string_view>

inline constexpr std::string_view DefaultDataFolder = "data/";
// The report folder by default: this subfolder of the data folder.
inline constexpr std::string_view DefaultReportSubfolder = "Brellin/";
inline constexpr std::string_view DefaultReportBaseUrl = "/exe/Brellin/";

struct TServiceConfig {
  // The templates, "Full.txt", the atlas files and "Payments.htm"; ends in "/".
  std::string DataFolder{DefaultDataFolder};
  // The report files; ends in "/".
  std::string ReportFolder = std::string(DefaultDataFolder) + std::string(DefaultReportSubfolder);
  // The public address of ReportFolder, a whole address or a path; ends in "/".
  std::string ReportBaseUrl{DefaultReportBaseUrl};
};

// The configuration of the values given, each with a trailing "/"; an empty value takes its
// default, the report folder the default subfolder of the data folder given.
TServiceConfig MakeServiceConfig(std::string_view dataFolder, std::string_view reportFolder = {},
                                 std::string_view reportBaseUrl = {});
