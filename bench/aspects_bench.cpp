// The aspect finder per call, within one chart and between two charts (the web road's selection:
// ten bodies and twelve cusps, the initial aspect settings), and the chart with speeds with the
// picture point selected against the same chart without it; the ratio closes the run.
//
// For instruction counts run under callgrind with --count N: N calls of each kind run outside the
// benchmark framework, in functions that callgrind can be told to collect, e.g.
//   valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*CountWithPicture*'
//     build/bench/aspects_bench --count 1000
// (likewise *CountWithoutPicture*, *CountWithin*, *CountBetween*); Ir divided by N is one call.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "base/numbers.h"
#include "bench/reference_ratio.h"
#include "engine/aspect_finder.h"
#include "engine/calendar.h"
#include "engine/chart.h"

namespace {

// Birth data and the web road's selection, ready for CalcChart.
const std::vector<TChartRec>& Births() {
  static const std::vector<TChartRec> births = [] {
    std::mt19937_64 rng(14);
    std::uniform_real_distribution<double> pickT(-1.0, 1.25), pickLat(-60, 60), pickLon(-180, 180);
    std::vector<TChartRec> v;
    for (int i = 0; i < 64; ++i) {
      TChartRec c;
      for (int k = 0; k <= 9; ++k) c.ObjectFlags[k] = 1;
      for (int k = ocAsc; k <= ocCusp12; ++k) c.ObjectFlags[k] = 1;
      double hours, packed;
      CentToDate(pickT(rng), c.Birth.Year, c.Birth.Month, c.Birth.Day, hours, packed);
      c.Birth.Time = packed;
      c.Birth.Latitude = DecToDms(pickLat(rng));
      c.Birth.Longitude = DecToDms(pickLon(rng));
      v.push_back(c);
    }
    return v;
  }();
  return births;
}

const std::vector<TChartRec>& Charts() {
  static const std::vector<TChartRec> charts = [] {
    std::vector<TChartRec> v = Births();
    for (TChartRec& c : v) CalcChart(c, TDateMode::FromBirthData, TSpeedPass::WithSpeeds);
    return v;
  }();
  return charts;
}

struct TFinderTables {
  TAspectList List;
  TOrbTable Orbs = BuildOrbTable();
  TTechniquePositions Positions{};
};

int FindWithin(TFinderTables& f, const TChartRec& c) {
  FindAspects(c, c, f.List, 0, 1, 0, 0, 0, TObjectSet{}, f.Orbs, f.Positions, Settings());
  return f.List.Count;
}

int FindBetween(TFinderTables& f, const TChartRec& a, const TChartRec& b) {
  FindAspects(a, b, f.List, 0, 0, 1, 0, 0, TObjectSet{}, f.Orbs, f.Positions, Settings());
  return f.List.Count;
}

double Chart(std::size_t i, bool picture) {
  TChartRec c = Births()[i % Births().size()];
  c.ObjectFlags[ocPicture] = picture ? 1 : 0;
  CalcChart(c, TDateMode::FromBirthData, TSpeedPass::WithSpeeds);
  return c.Lon[ocAsc] + (picture ? c.Lon[ocPicture] : 0);
}

void FindAspectsWithinChart(benchmark::State& state) {
  TFinderTables f;
  const auto& charts = Charts();
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(FindWithin(f, charts[i]));
    i = (i + 1) % charts.size();
  }
}
BENCHMARK(FindAspectsWithinChart);

void FindAspectsBetweenCharts(benchmark::State& state) {
  TFinderTables f;
  const auto& charts = Charts();
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(FindBetween(f, charts[i], charts[(i + 1) % charts.size()]));
    i = (i + 1) % charts.size();
  }
}
BENCHMARK(FindAspectsBetweenCharts);

void CalcChartWithPicture(benchmark::State& state) {
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(Chart(i++, true));
}
BENCHMARK(CalcChartWithPicture);

void CalcChartWithoutPicture(benchmark::State& state) {
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(Chart(i++, false));
}
BENCHMARK(CalcChartWithoutPicture);

// Kept out of line so that callgrind can collect exactly these.
[[gnu::noinline]] double CountWithPicture(int n) {
  double sum = 0;
  for (int i = 0; i < n; ++i) sum += Chart(i, true);
  return sum;
}
[[gnu::noinline]] double CountWithoutPicture(int n) {
  double sum = 0;
  for (int i = 0; i < n; ++i) sum += Chart(i, false);
  return sum;
}
[[gnu::noinline]] long CountWithin(TFinderTables& f, int n) {
  long sum = 0;
  for (int i = 0; i < n; ++i) sum += FindWithin(f, Charts()[i % Charts().size()]);
  return sum;
}
[[gnu::noinline]] long CountBetween(TFinderTables& f, int n) {
  long sum = 0;
  const auto& charts = Charts();
  for (int i = 0; i < n; ++i) sum += FindBetween(f, charts[i % charts.size()], charts[(i + 1) % charts.size()]);
  return sum;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--count") == 0) {
    const int n = std::atoi(argv[2]);
    Charts();
    TFinderTables f;
    const double a = CountWithPicture(n), b = CountWithoutPicture(n);
    const long within = CountWithin(f, n), between = CountBetween(f, n);
    std::printf("%d calls each (checksums %.3f %.3f; %ld aspects within, %ld between)\n", n, a, b, within, between);
    return 0;
  }
  Charts();
  benchmark::Initialize(&argc, argv);
  TTimeKeepingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatio("chart with speeds", "CalcChartWithPicture", "CalcChartWithoutPicture", "with picture point");
  benchmark::Shutdown();
  return 0;
}
