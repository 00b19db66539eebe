// Report assembly: names and creates the report file, computes both charts, puts the man first,
// runs the five sections (two per person, then the synastry) through the macro processor and the
// markup conversion, and finally tells the page where the report is.
//
// The report file: "<HTML><BODY>" CR LF, then every written section line converted to HTML without
// line ends (one long second line), then "</BODY></HTML>" with no line end after it.
#pragma once

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/chart_record.h"
#include "report/template.h"

// Where the service keeps its data and its reports; set once at start, read-only afterwards.
struct TReportSettings {
  std::string DataFolder = "data/";            // templates and "Full.txt"; ends in "/"
  std::string ReportFolder = "data/Brellin/";  // report files; ends in "/"
  std::string ReportBaseUrl = "/exe/Brellin/";  // public address of ReportFolder; ends in "/"
};

// The process-wide settings. Setting them is for start-up only (before requests run).
const TReportSettings& ReportSettings();
void SetReportSettings(const TReportSettings& settings);
// Default report folder for a data folder: its "Brellin/" subfolder.
std::string DefaultReportFolder(const std::string& dataFolder);

// What the report needs of the page that asks for it.
class TReportPage {
 public:
  virtual ~TReportPage() = default;
  virtual TChartRec& ReportChart(int n) = 0;        // person n = 1 or 2
  virtual std::uint8_t& ReportPersonSex(int n) = 0;  // 0 female, 1 male
  virtual void ShowReportLink(const std::string& address) = 0;
  virtual void ShowReportMessage(const std::vector<std::string>& lines) = 0;
};

// Computes one chart from its birth data, with speeds. The service passes the chart engine's
// computation; tests pass fixed charts.
using TChartComputer = std::function<void(TChartRec&)>;
TChartComputer EngineChartComputer();

// Sections of a report: 1 person 1, 2 person 2, 3 synastry.
inline constexpr unsigned ReportPerson1 = 1u << 1;
inline constexpr unsigned ReportPerson2 = 1u << 2;
inline constexpr unsigned ReportSynastry = 1u << 3;
inline constexpr unsigned ReportAllSections = ReportPerson1 | ReportPerson2 | ReportSynastry;

inline constexpr const char* ReportFilePrefix = "brellin_synastry_";
inline constexpr const char* ReportFileSuffix = ".htm";
inline constexpr int ReportNamesPerDay = 9000;

// Writes one report. Errors (a template that cannot be read, a failed write, no free file name)
// end the run with an exception; the part of the file written so far stays in the report folder.
// Returns the report file's name (without folder).
std::string BuildReport(TReportPage& page, unsigned sections);
std::string BuildReport(TReportPage& page, unsigned sections, const TReportSettings& settings,
                        const TChartComputer& compute);

// month + "_" + day + "_" + prefix + a random 0..8999 + suffix, from the local date.
std::string MakeReportFileName(const std::string& prefix, const std::string& suffix);
std::string ReportFileName(int month, int day, const std::string& prefix, int n,
                           const std::string& suffix);

// Creates a report file new (never over an existing one) under a drawn name of the given day,
// drawing again while the name is taken; throws when all 9000 names of the day are taken.
// Returns the file descriptor and sets name.
int CreateReportFile(const std::string& folder, int month, int day, std::mt19937& rng,
                     std::string& name);

// Selection flags the report gives chart 1 before computing it.
void SetReportObjectFlags(TChartRec& chart);

// The birthplace a person's sections name: the town, or for a place typed as coordinates (no
// town) the coordinates in degrees and minutes, seconds when not zero, with their side letters:
// 48\xB052' N, 2\xB020' E (\xB0 the code page's degree sign).
std::string ReportBirthPlaceText(const TBirthData& birth);
