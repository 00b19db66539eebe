// Report assembly: names and creates the report file, computes both charts, puts the man first,
// runs the five sections (two per person, then the synastry) through the macro processor and the
// markup conversion, and finally tells the page where the report is.
//
// The report file: the root element with the language, a head with the charset and the title
// naming both persons, "<BODY>" and CR LF (ReportHead); then every written section line converted
// to HTML without line ends (one long second line), then "</BODY></HTML>" with no line end after it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/chart_record.h"
#include "report/service_config.h"
#include "report/template.h"

// What the report needs of the page that asks for it.
class TReportPage {
 public:
  virtual ~TReportPage() = default;
  virtual TChartRec& ReportChart(int n) = 0;         // person n = 1 or 2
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
// A report is written under a name of this form and renamed to its public name when complete.
inline constexpr const char* UnfinishedReportPrefix = ".brellin_synastry_unfinished_";
inline constexpr const char* UnfinishedReportSuffix = ".part";

// Writes one report: the templates and "Full.txt" from the data folder, the file into the report
// folder, the link the report address + its name. Errors (a template that cannot be read, a failed
// write, a report folder that cannot be written) end the run with an exception; the part of the
// file written so far is removed at once.
// Returns the report file's name (without folder).
std::string BuildReport(TReportPage& page, unsigned sections, const TServiceConfig& config,
                        const TChartComputer& compute);

// The report number: a whole number of 128 bits from the system's random source, in decimal
// without leading zeros, so that a report's address cannot be guessed and the names never run out.
std::string RandomReportNumber();
// month + "_" + day + "_" + prefix + a random report number + suffix, from the local date.
std::string MakeReportFileName(const std::string& prefix, const std::string& suffix);
std::string ReportFileName(int month, int day, const std::string& prefix, const std::string& number,
                           const std::string& suffix);

// Creates a new report file under an unfinished name in the folder (an exclusive open, never over
// an existing file). Returns the file descriptor and sets unfinishedName. A folder that cannot be
// written is a runtime_error "The report folder cannot be written (I/O error N)".
int CreateUnfinishedReport(const std::string& folder, std::string& unfinishedName);
// Gives the complete file its public name: `name` when no file bears it yet, else a name of the same
// day with a new number; an existing file is never replaced. Returns the name it got.
std::string PublishReport(const std::string& folder, const std::string& unfinishedName, std::string name);
// Removes what runs that never finished left in the folder (a process that ended in the middle of
// a report; at start, before any request).
void RemoveUnfinishedReports(const std::string& folder);

// Selection flags the report gives chart 1 before computing it.
void SetReportObjectFlags(TChartRec& chart);

// The birthplace a person's sections name: the coordinates in degrees and minutes, seconds when
// not zero, with their side letters, after the town's name (cut to 50 characters) when the place
// is a town: "London, 51\xB030'30" N, 0\xB007'31" W", "48\xB052' N, 2\xB020' E" (\xB0 the code page's
// degree sign). Inserted as visitor text.
std::string ReportBirthPlaceText(const TBirthData& birth);
// The file's first line, up to its CR LF: "<HTML LANG=en><HEAD>...<TITLE>Synastry report: NAME and
// NAME</TITLE></HEAD><BODY>", the names (as the report inserts them) escaped as visitor text, a
// control character in them a blank.
std::string ReportHead(const std::string& name1, const std::string& name2);
