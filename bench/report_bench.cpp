// Report assembly on the shipped data folder: time per report, and the shares spent loading the
// knowledge file and expanding template lines.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "report/knowledge.h"
#include "report/report.h"
#include "tests/scratch_files.h"

namespace {

const std::string kData = std::string(SYN_SOURCE_DIR) + "/data/";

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
  TChartRec charts[2];
  std::uint8_t sex[2] = {SexMale, SexFemale};
  TChartRec& ReportChart(int n) override { return charts[n == 2]; }
  std::uint8_t& ReportPersonSex(int n) override { return sex[n == 2]; }
  void ShowReportLink(const std::string&) override {}
  void ShowReportMessage(const std::vector<std::string>&) override {}
};

void FillPage(BenchPage& page) {
  page.charts[0] = Born("John Smith", 1975, 6, 12, 14.30, 1.0, 53.4800, -1.3300);
  page.charts[1] = Born("Mary Jones", 1978, 11, 3, 7.15, 1.0, 48.5200, 2.2000);
}

TReportSettings BenchSettings(const ScratchFolder& f) {
  TReportSettings s;
  s.DataFolder = kData;
  s.ReportFolder = f.prefix();
  return s;
}

const TChartComputer kEngine = EngineChartComputer();

void BM_BuildReport(benchmark::State& state) {
  ScratchFolder folder;
  auto settings = BenchSettings(folder);
  for (auto _ : state) {
    BenchPage page;
    FillPage(page);
    std::string name = BuildReport(page, ReportAllSections, settings, kEngine);
    state.PauseTiming();
    std::filesystem::remove(folder.path() / name);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BuildReport)->Unit(benchmark::kMillisecond);

void BM_LoadKnowledge(benchmark::State& state) {
  for (auto _ : state) {
    TTxtMemo memo;
    benchmark::DoNotOptimize(memo.LoadFile(kData + "Full.txt"));
  }
}
BENCHMARK(BM_LoadKnowledge)->Unit(benchmark::kMillisecond);

// One report timed in parts: the two chart computations, the five knowledge loads, the five
// template runs (which include the loads), and the whole report; the shares are of the whole.
void BM_ReportShares(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  ScratchFolder folder;
  auto settings = BenchSettings(folder);
  double charts = 0, load = 0, runs = 0, total = 0;
  const char* templates[] = {"Indiv1.txt", "NatMat1.txt", "Indiv2.txt", "NatMat2.txt", "Synastry.txt"};
  for (auto _ : state) {
    BenchPage page;
    FillPage(page);
    auto t0 = Clock::now();
    std::string name = BuildReport(page, ReportAllSections, settings, kEngine);
    auto t1 = Clock::now();
    for (int i = 0; i < 5; ++i) {
      TTxtMemo memo;
      memo.LoadFile(kData + "Full.txt");
    }
    auto t2 = Clock::now();
    TReportRun run;
    run.Charts = {nullptr, &page.charts[0], &page.charts[1]};
    run.PersonSex = {0, page.sex[0], page.sex[1]};
    for (const char* t : templates) {
      std::string text;
      ReadWholeTextFile(kData + t, text);
      auto lines = SplitTextLines(text);
      std::vector<std::string> out;
      ProcessTemplate(run, 1, 2, lines, out, 0, static_cast<int>(lines.size()) - 1, kData + "Full.txt");
    }
    auto t3 = Clock::now();
    BenchPage again;
    FillPage(again);
    kEngine(again.charts[0]);
    kEngine(again.charts[1]);
    auto t4 = Clock::now();
    charts += std::chrono::duration<double>(t4 - t3).count();
    total += std::chrono::duration<double>(t1 - t0).count();
    load += std::chrono::duration<double>(t2 - t1).count();
    runs += std::chrono::duration<double>(t3 - t2).count();
    std::filesystem::remove(folder.path() / name);
  }
  state.counters["report_ms"] = 1000.0 * total / state.iterations();
  state.counters["chart_share"] = charts / total;
  state.counters["load_share"] = load / total;
  state.counters["pass_share"] = (runs - load) / total;
}
BENCHMARK(BM_ReportShares)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
