// Report assembly on the shipped data folder: time per report as the service writes it (the
// shared knowledge text and templates already read), per report right after the knowledge file
// changed (read again), the reading of the knowledge text alone, and the two chart computations
// that a report makes.
//
// Instructions per report, with callgrind:
//   valgrind --tool=callgrind --toggle-collect='*MeasuredReports*' build/bench/report_bench --reports=20
// runs one report to read the shared files, then 20 counted reports; the total Ir over 20 is the
// figure per report.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "report/knowledge.h"
#include "report/report.h"
#include "tests/scratch_files.h"

namespace {

const std::string Data = std::string(SYN_SOURCE_DIR) + "/data/";

TChartRec Born(const char* name, int y, int m, int d, double time, double zone, double lat, double lon) {
  TChartRec c;
  c.PersonName = name;
  c.Birth = {y, m, d, time, zone, "Leeds", lat, lon};
  for (int obj = 0; obj < ObjectCount; ++obj)
    c.ObjectFlags[obj] = (obj <= ocPluto || (obj >= ocAsc && obj <= ocNorthNode)) ? 1 : 0;
  return c;
}

class BenchPage : public TReportPage {
 public:
  BenchPage() {
    Charts[0] = Born("John Smith", 1975, 6, 12, 14.30, 1.0, 53.4800, -1.3300);
    Charts[1] = Born("Mary Jones", 1978, 11, 3, 7.15, 1.0, 48.5200, 2.2000);
  }
  TChartRec Charts[2];
  std::uint8_t Sex[2] = {SexMale, SexFemale};
  TChartRec& ReportChart(int n) override { return Charts[n == 2]; }
  std::uint8_t& ReportPersonSex(int n) override { return Sex[n == 2]; }
  void ShowReportLink(const std::string&) override {}
  void ShowReportMessage(const std::vector<std::string>&) override {}
};

TServiceConfig BenchSettings(const std::string& data, const ScratchFolder& reports) {
  TServiceConfig s;
  s.DataFolder = data;
  s.ReportFolder = reports.prefix();
  return s;
}

const TChartComputer Engine = EngineChartComputer();

void OneReport(const TServiceConfig& settings) {
  BenchPage page;
  const std::string name = BuildReport(page, ReportAllSections, settings, Engine);
  std::filesystem::remove(settings.ReportFolder + name);
}

void BM_BuildReport(benchmark::State& state) {
  ScratchFolder reports;
  const auto settings = BenchSettings(Data, reports);
  OneReport(settings);  // the shared files are read by the first report
  for (auto _ : state) OneReport(settings);
}
BENCHMARK(BM_BuildReport)->Unit(benchmark::kMillisecond);

// Every report finds "Full.txt" changed (its modification time moved on) and reads it again.
void BM_BuildReportKnowledgeChanged(benchmark::State& state) {
  ScratchFolder data, reports;
  for (const char* f : {"Full.txt", "Indiv1.txt", "Indiv2.txt", "NatMat1.txt", "NatMat2.txt", "Synastry.txt"})
    std::filesystem::copy_file(Data + f, data.path() / f);
  const auto settings = BenchSettings(data.prefix(), reports);
  const std::string knowledge = data.prefix() + "Full.txt";
  timespec when{1000000000, 0};
  for (auto _ : state) {
    state.PauseTiming();
    ++when.tv_sec;
    const timespec times[2] = {when, when};
    ::utimensat(AT_FDCWD, knowledge.c_str(), times, 0);
    state.ResumeTiming();
    OneReport(settings);
  }
}
BENCHMARK(BM_BuildReportKnowledgeChanged)->Unit(benchmark::kMillisecond);

void BM_LoadKnowledge(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(LoadKnowledgeText(Data + "Full.txt"));
}
BENCHMARK(BM_LoadKnowledge)->Unit(benchmark::kMillisecond);

// What a report spends on its charts.
void BM_TwoCharts(benchmark::State& state) {
  for (auto _ : state) {
    BenchPage page;
    Engine(page.Charts[0]);
    Engine(page.Charts[1]);
    benchmark::DoNotOptimize(page.Charts);
  }
}
BENCHMARK(BM_TwoCharts)->Unit(benchmark::kMillisecond);

// The reports that callgrind counts (see the head of this file).
__attribute__((noinline)) void MeasuredReports(const TServiceConfig& settings, int count) {
  for (int i = 0; i < count; ++i) OneReport(settings);
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--reports=", 10) != 0) continue;
    ScratchFolder reports;
    const auto settings = BenchSettings(Data, reports);
    OneReport(settings);
    const int count = std::atoi(argv[i] + 10);
    MeasuredReports(settings, count);
    std::printf("%d reports written\n", count);
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
