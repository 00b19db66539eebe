// Scratch folders and files for the report tests.
#pragma once

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class ScratchFolder {
 public:
  ScratchFolder() {
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("syn_report_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // The folder as a prefix that file names are appended to.
  std::string prefix() const { return path_.string() + "/"; }

  std::string write(const std::string& name, const std::string& bytes) const {
    auto file = path_ / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
    return file.string();
  }

 private:
  std::filesystem::path path_;
};

inline std::string ReadWholeFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

#include <initializer_list>
#include <utility>

#include "engine/chart_record.h"

// A chart with equal houses from the ascendant and the given planets; everything else not computed.
inline TChartRec EqualHouseChart(const char* name, double asc,
                                 std::initializer_list<std::pair<int, double>> planets) {
  TChartRec chart;
  chart.PersonName = name;
  chart.Lon.fill(NotComputed);
  chart.Decl.fill(NotComputed);
  for (int house = 1; house <= 12; ++house) {
    double cusp = asc + 30.0 * (house - 1);
    chart.Lon[CuspObject(house)] = cusp >= 360.0 ? cusp - 360.0 : cusp;
    chart.ObjectFlags[CuspObject(house)] = FlagAllAspects;
  }
  for (auto [obj, lon] : planets) {
    chart.Lon[obj] = lon;
    chart.ObjectFlags[obj] = FlagAllAspects;
  }
  return chart;
}

#include <vector>

#include "report/report.h"

// A page that holds two charts and keeps what the report tells it.
class TestPage : public TReportPage {
 public:
  TChartRec charts[2];
  std::uint8_t sex[2] = {SexMale, SexFemale};
  std::string link;
  std::vector<std::string> memo;

  TChartRec& ReportChart(int n) override { return charts[n == 2]; }
  std::uint8_t& ReportPersonSex(int n) override { return sex[n == 2]; }
  void ShowReportLink(const std::string& address) override { link = address; }
  void ShowReportMessage(const std::vector<std::string>& lines) override { memo = lines; }
};

// A person as "Calculate!" hands it to the report: birth data as typed, the selection it gives both
// charts; nothing computed yet.
inline TChartRec TypedBirthChart(const std::string& name, const std::string& town, int y, int m, int d,
                                 double time, double zone, double lat, double lon) {
  TChartRec c;
  c.PersonName = name;
  c.Birth = {y, m, d, time, zone, town, lat, lon};
  for (int obj = 0; obj < ObjectCount; ++obj)
    c.ObjectFlags[obj] = (obj <= ocPluto || (obj >= ocAsc && obj <= ocNorthNode)) ? FlagAllAspects : 0;
  return c;
}
