// Report assembly: file naming and creation, chart computation, the man-first exchange, the five
// sections and the page's link and message lines.
#include "report/report.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <map>
#include <stdexcept>
#include <utility>

#include "base/characters.h"
#include "base/errors.h"
#include "base/numbers.h"
#include "base/system_random.h"
#include "engine/chart.h"
#include "report/knowledge.h"
#include "report/markup.h"

namespace {

// The report file, written through one buffer; every write is checked, and the file is closed on
// every way out.
class ReportFile {
 public:
  explicit ReportFile(int fd) : FFile(::fdopen(fd, "wb")) {
    if (!FFile) {
      int code = errno;
      ::close(fd);
      throw TIoError(code);
    }
  }
  ~ReportFile() {
    if (FFile) std::fclose(FFile);
  }
  ReportFile(const ReportFile&) = delete;
  ReportFile& operator=(const ReportFile&) = delete;

  void Write(std::string_view text) {
    if (!text.empty() && std::fwrite(text.data(), 1, text.size(), FFile) != text.size())
      throw TIoError(errno ? errno : EIO);
  }
  void Close() {
    std::FILE* f = std::exchange(FFile, nullptr);
    if (std::fclose(f) != 0) throw TIoError(errno ? errno : EIO);
  }

 private:
  std::FILE* FFile;
};

// A report file not yet published: removed on every way out of the run but its publication, so
// that a failed run leaves nothing behind.
class TUnfinishedReport {
 public:
  explicit TUnfinishedReport(std::string path) : FPath(std::move(path)) {}
  ~TUnfinishedReport() {
    if (!FPath.empty()) ::unlink(FPath.c_str());
  }
  TUnfinishedReport(const TUnfinishedReport&) = delete;
  TUnfinishedReport& operator=(const TUnfinishedReport&) = delete;
  void Published() { FPath.clear(); }

 private:
  std::string FPath;
};

void LocalDate(int& month, int& day) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  month = local.tm_mon + 1;
  day = local.tm_mday;
}

std::runtime_error FolderError(int code) {
  return std::runtime_error("The report folder cannot be written (" + IoErrorText(code) + ")");
}

// The day of a report name: "7_4_brellin_..." gives month 7 and day 4.
bool NameDay(const std::string& name, int& month, int& day) {
  return std::sscanf(name.c_str(), "%d_%d_", &month, &day) == 2;
}

// The template files of the five sections, as they were when the report started.
struct TReportTemplates {
  std::string Folder;
  std::map<std::string, std::shared_ptr<const std::vector<std::string>>> Lines;

  TReportTemplates(std::string folder, std::initializer_list<const char*> names) : Folder(std::move(folder)) {
    for (const char* name : names) Lines[name] = SharedTemplateLines(Folder + name);
  }
  // A template that could not be read ends the report when its section comes.
  const std::vector<std::string>& Of(const char* name) const {
    const auto& lines = Lines.at(name);
    if (!lines) {
      // The visitor's alert names the template; where the server looked is for the host's log.
      const std::string logLine = "Cannot open template file \"" + Folder + name + "\"\n";
      std::fputs(logLine.c_str(), stderr);
      throw std::runtime_error("Cannot open file \"" + std::string(name) + "\"");
    }
    return *lines;
  }
};

}  // namespace

TChartComputer EngineChartComputer() {
  // From the birth data, with speeds; the house system is the settings' (the polar rule included).
  return [](TChartRec& chart) { CalcChart(chart, TDateMode::FromBirthData, TSpeedPass::WithSpeeds); };
}

std::string ReportFileName(int month, int day, const std::string& prefix, const std::string& number,
                           const std::string& suffix) {
  return std::to_string(month) + "_" + std::to_string(day) + "_" + prefix + number + suffix;
}

std::string RandomReportNumber() {
  std::uint32_t words[4];
  FillSystemRandom(words, sizeof words);
  // Decimal by long division of the four 32-bit words (most significant first).
  std::string digits;
  while (words[0] != 0 || words[1] != 0 || words[2] != 0 || words[3] != 0) {
    std::uint64_t rest = 0;
    for (std::uint32_t& w : words) {
      const std::uint64_t part = (rest << 32) | w;
      w = static_cast<std::uint32_t>(part / 10);
      rest = part % 10;
    }
    digits.insert(digits.begin(), static_cast<char>('0' + rest));
  }
  return digits.empty() ? "0" : digits;
}

std::string MakeReportFileName(const std::string& prefix, const std::string& suffix) {
  int month, day;
  LocalDate(month, day);
  return ReportFileName(month, day, prefix, RandomReportNumber(), suffix);
}

int CreateUnfinishedReport(const std::string& folder, std::string& unfinishedName) {
  for (;;) {
    unfinishedName = UnfinishedReportPrefix + SystemRandomHex(16) + UnfinishedReportSuffix;
    int fd = ::open((folder + unfinishedName).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) return fd;
    if (errno != EEXIST) throw FolderError(errno);
  }
}

std::string PublishReport(const std::string& folder, const std::string& unfinishedName, std::string name) {
  const std::string from = folder + unfinishedName;
  for (;;) {
    // A hard link fails on an existing name, where a rename would replace the file.
    if (::link(from.c_str(), (folder + name).c_str()) == 0) {
      ::unlink(from.c_str());
      return name;
    }
    const int error = errno;
    if (error != EEXIST) {
      // A file system without hard links: the name, drawn from 128 bits, is taken only by chance.
      struct stat st {};
      if ((error == EPERM || error == ENOTSUP || error == EOPNOTSUPP) &&
          ::lstat((folder + name).c_str(), &st) != 0 && ::rename(from.c_str(), (folder + name).c_str()) == 0)
        return name;
      throw FolderError(error);
    }
    int month = 0, day = 0;
    NameDay(name, month, day);
    name = ReportFileName(month, day, ReportFilePrefix, RandomReportNumber(), ReportFileSuffix);
  }
}

void RemoveUnfinishedReports(const std::string& folder) {
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (dir == nullptr) return;
  const std::string prefix = UnfinishedReportPrefix, suffix = UnfinishedReportSuffix;
  while (const dirent* e = ::readdir(dir)) {
    const std::string n = e->d_name;
    if (n.size() > prefix.size() + suffix.size() && n.starts_with(prefix) && n.ends_with(suffix))
      ::unlink((folder + n).c_str());
  }
  ::closedir(dir);
}

namespace {

// One packed D.MMSS coordinate with its side letter: 48\xB052' N, or 33\xB052'30" S with seconds.
std::string CoordinateText(double packed, char positive, char negative) {
  const char side = packed < 0 ? negative : positive;
  const double dms = std::fabs(DecToDms(DmsToDec(packed)));  // minutes and seconds below 60
  char buf[64];
  if (!(dms < 1e9)) {
    // No place on any map; the number as it stands, never a "nan" or "inf" in the text.
    std::snprintf(buf, sizeof buf, "%.6g\xB0 %c", std::isfinite(dms) ? dms : 0.0, side);
    return buf;
  }
  const auto units = static_cast<long long>(std::nearbyint(dms * 10000.0));
  const long long d = units / 10000, m = units / 100 % 100, s = units % 100;
  if (s != 0)
    std::snprintf(buf, sizeof buf, "%lld\xB0%02lld'%02lld\" %c", d, m, s, side);
  else
    std::snprintf(buf, sizeof buf, "%lld\xB0%02lld' %c", d, m, side);
  return buf;
}

}  // namespace

std::string ReportBirthPlaceText(const TBirthData& birth) {
  const std::string coordinates =
      CoordinateText(birth.Latitude, 'N', 'S') + ", " + CoordinateText(birth.Longitude, 'E', 'W');
  const std::string_view town = birth.TownName.view();
  if (town.find_first_not_of(' ') == std::string_view::npos) return coordinates;
  return std::string(FirstCharacters(town, ReportPlaceLength)) + ", " + coordinates;
}

std::string ReportHead(const std::string& name1, const std::string& name2) {
  // A control character has no place in a title, and a line break there would end the head's line.
  const auto title = [](std::string name) {
    for (char& c : name)
      if (static_cast<unsigned char>(c) < 32) c = ' ';
    return VisitorText(name);
  };
  return "<HTML LANG=en><HEAD><META CHARSET=windows-1251><TITLE>Synastry report: " + title(name1) + " and " +
         title(name2) + "</TITLE></HEAD><BODY>\r\n";
}

void SetReportObjectFlags(TChartRec& chart) {
  chart.ObjectFlags.fill(FlagNotSelected);
  for (int obj = ocSun; obj <= ocPluto; ++obj) chart.ObjectFlags[obj] = FlagAllAspects;
  for (int obj = CuspObject(1); obj <= CuspObject(12); ++obj) chart.ObjectFlags[obj] = FlagNoAspects;
  chart.ObjectFlags[ocAsc] = FlagAllAspects;
  chart.ObjectFlags[ocMC] = FlagAllAspects;
}

std::string BuildReport(TReportPage& page, unsigned sections, const TServiceConfig& config,
                        const TChartComputer& compute) {
  const bool sameSex = page.ReportPersonSex(1) == page.ReportPersonSex(2);
  // One version of the knowledge text and of each template serves the whole report, however the
  // files change while it runs.
  const std::shared_ptr<const TKnowledgeText> knowledge = SharedKnowledgeText(config.DataFolder + "Full.txt");
  const TReportTemplates templates(config.DataFolder,
                                   {"Indiv1.txt", "NatMat1.txt", "Indiv2.txt", "NatMat2.txt", "Synastry.txt"});

  std::string name = MakeReportFileName(ReportFilePrefix, ReportFileSuffix);
  std::string unfinished;
  const int fd = CreateUnfinishedReport(config.ReportFolder, unfinished);
  TUnfinishedReport pending(config.ReportFolder + unfinished);
  ReportFile file(fd);

  TReportRun run;
  TChartRec& chart1 = page.ReportChart(1);
  TChartRec& chart2 = page.ReportChart(2);
  // Chart 2 keeps the selection the request gave it.
  SetReportObjectFlags(chart1);
  compute(chart1);
  compute(chart2);
  if (!sameSex && page.ReportPersonSex(1) == SexFemale) {
    ExchangeCharts(chart1, chart2);
    std::swap(page.ReportPersonSex(1), page.ReportPersonSex(2));
  }
  run.Charts = {nullptr, &chart1, &chart2};
  run.PersonSex = {0, page.ReportPersonSex(1), page.ReportPersonSex(2)};

  // The names in the masthead's order: the man first when the two differ in sex.
  file.Write(ReportHead(ReportPersonName(chart1), ReportPersonName(chart2)));

  auto section = [&](const char* templateName, std::uint8_t chart, std::uint8_t other, bool write,
                     bool keepGoingOnError) {
    const std::vector<std::string>& templ = templates.Of(templateName);
    std::vector<std::string> output;
    try {
      ProcessTemplate(run, chart, other, templ, output, 0, static_cast<int>(templ.size()) - 1, knowledge);
    } catch (...) {
      if (!keepGoingOnError) throw;
    }
    if (write)
      for (const auto& line : output) file.Write(MarkupToHtml(line));
  };

  // One person's two sections. Values a section does not set keep what the section before left:
  // the synastry section sees person 2's names and pronouns.
  auto personSections = [&](const char* indiv, const char* natal, std::uint8_t self, std::uint8_t other, bool write,
                            bool natalErrorsIgnored) {
    const TChartRec& person = run.Chart(self);
    run.ReportName1 = ReportPersonName(person);
    run.ReportName2 = run.ReportNameOther = run.ReportOther = ReportPersonName(run.Chart(other));
    run.ReportBirthPlace = ReportBirthPlaceText(person.Birth);
    SetPersonPronouns(run.ReportPronouns, run.PersonSex[self]);
    section(indiv, self, other, write, false);
    SetOtherPronouns(run.ReportPronouns, run.PersonSex[self]);
    section(natal, self, other, write, natalErrorsIgnored);
  };
  personSections("Indiv1.txt", "NatMat1.txt", 1, 2, sections & ReportPerson1, false);
  // An error inside person 2's natal run is passed over: what it made so far is written.
  personSections("Indiv2.txt", "NatMat2.txt", 2, 1, sections & ReportPerson2, true);

  section("Synastry.txt", 1, 2, sections & ReportSynastry, false);

  file.Write("</BODY></HTML>");
  file.Close();
  name = PublishReport(config.ReportFolder, unfinished, name);
  pending.Published();

  const std::string address = config.ReportBaseUrl + name;
  page.ShowReportLink(address);
  page.ShowReportMessage({"Your report is ready. You can get it by clicking the link above.",
                          "Also you can get it by using this link " + address,
                          "It will be available on our website for one month."});
  return name;
}
