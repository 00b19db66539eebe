// A chart with speeds for the web road's selection (the ten bodies and the twelve cusps, Placidus)
// against the reference ephemeris doing the equivalent (ten bodies with speed, Placidus houses) for
// the same moments and places; the ratio closes the run.
//
// For instruction counts run under callgrind with --count N: N charts of each kind are computed
// outside the benchmark framework, inside functions that callgrind can be told to collect, e.g.
//   valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*ChartsForCountEngine*'
//     build/bench/chart_bench --count 1000
// and Ir divided by N is the cost of one chart.
#include <cstring>
#include <random>
#include <vector>

#include "base/numbers.h"
#include "bench/reference_ratio.h"
#include "engine/calendar.h"
#include "engine/chart.h"
#include "engine/epochs.h"

namespace {

struct Birth {
  TChartRec Chart;  // birth data and selection, ready for CalcChart
  double JdUT, JdTT, Lat, Lon;
};

const std::vector<Birth>& Births() {
  static const std::vector<Birth> births = [] {
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> pickT(-1.0, 1.25), pickLat(-60, 60), pickLon(-180, 180);
    std::vector<Birth> v;
    for (int i = 0; i < 256; ++i) {
      Birth b{};
      for (int k = 0; k <= 9; ++k) b.Chart.ObjectFlags[k] = 1;
      for (int k = ocAsc; k <= ocCusp12; ++k) b.Chart.ObjectFlags[k] = 1;
      const double T = pickT(rng);
      std::int32_t y, m, d;
      double hours, packed;
      CentToDate(T, y, m, d, hours, packed);
      b.Lat = pickLat(rng);
      b.Lon = pickLon(rng);
      b.Chart.Birth.Year = y;
      b.Chart.Birth.Month = m;
      b.Chart.Birth.Day = d;
      b.Chart.Birth.Time = packed;
      b.Chart.Birth.Zone = 0;
      b.Chart.Birth.Latitude = DecToDms(b.Lat);
      b.Chart.Birth.Longitude = DecToDms(b.Lon);
      const double t = ChartMomentCent(b.Chart.Birth);
      b.JdUT = JulianDay1900 + DaysPerCentury * t;
      b.JdTT = JulianDay1900 + DaysPerCentury * ApplyDeltaT(t, Settings().DeltaTMode);
      v.push_back(b);
    }
    return v;
  }();
  return births;
}

bool ReferenceChart(const Birth& b, double (&xx)[10][6], double (&cusps)[13], double (&ascmc)[10]) {
  for (int k = 0; k < 10; ++k)
    if (!ReferenceBody(b.JdTT, k, SEFLG_SWIEPH | SEFLG_SPEED, xx[k])) return false;
  return swe_houses_ex(b.JdUT, 0, b.Lat, b.Lon, 'P', cusps, ascmc) >= 0;
}

void CalcChartWithSpeeds(benchmark::State& state) {
  const auto& births = Births();
  std::size_t i = 0;
  TChartRec c;
  for (auto _ : state) {
    c = births[i].Chart;
    CalcChart(c, TDateMode::FromBirthData, TSpeedPass::WithSpeeds);
    benchmark::DoNotOptimize(c.Lon);
    i = (i + 1) % births.size();
  }
}
BENCHMARK(CalcChartWithSpeeds);

void ReferenceChartWithSpeeds(benchmark::State& state) {
  const auto& births = Births();
  std::size_t i = 0;
  double xx[10][6], cusps[13], ascmc[10];
  for (auto _ : state) {
    if (!ReferenceChart(births[i], xx, cusps, ascmc)) {
      state.SkipWithError("reference ephemeris files not found");
      return;
    }
    benchmark::DoNotOptimize(xx);
    benchmark::DoNotOptimize(cusps);
    i = (i + 1) % births.size();
  }
}
BENCHMARK(ReferenceChartWithSpeeds);

// Kept out of line so that callgrind can collect exactly these.
[[gnu::noinline]] double ChartsForCountEngine(int n) {
  const auto& births = Births();
  double sum = 0;
  TChartRec c;
  for (int i = 0; i < n; ++i) {
    c = births[i % births.size()].Chart;
    CalcChart(c, TDateMode::FromBirthData, TSpeedPass::WithSpeeds);
    sum += c.Lon[ocAsc];
  }
  return sum;
}

[[gnu::noinline]] double ChartsForCountReference(int n) {
  const auto& births = Births();
  double sum = 0, xx[10][6], cusps[13], ascmc[10];
  for (int i = 0; i < n; ++i) {
    if (!ReferenceChart(births[i % births.size()], xx, cusps, ascmc)) return -1;
    sum += cusps[1];
  }
  return sum;
}

}  // namespace

int main(int argc, char** argv) {
  OpenReferenceEphemeris();
  if (argc == 3 && std::strcmp(argv[1], "--count") == 0) {
    const int n = std::atoi(argv[2]);
    Births();
    ChartsForCountReference(1);  // opens the reference's files outside the counted calls
    const double a = ChartsForCountEngine(n), b = ChartsForCountReference(n);
    std::printf("%d charts each (checksums %.3f %.3f)\n", n, a, b);
    swe_close();
    return b < 0 ? 1 : 0;
  }
  return RunRace(argc, argv, "chart with speeds", "CalcChartWithSpeeds", "ReferenceChartWithSpeeds");
}
