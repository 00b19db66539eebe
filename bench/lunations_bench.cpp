// The lunation searches: FindEclipses per birth in each mode against the reference ephemeris's own
// eclipse searches (the previous and the next eclipse, globally and at the birthplace), the prenatal
// new moon, and the chart with speeds with objects 15 to 17 selected against the web road's chart
// without them; the ratios close the run.
//
// For instruction counts run under callgrind with --count N (N births of each kind, outside the
// benchmark framework), e.g.
//   valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*ForCount*'
//     build/bench/lunations_bench --count 20
// and read the inclusive Ir of each ForCount function divided by N.
#include <cstring>
#include <random>
#include <vector>

#include "base/numbers.h"
#include "bench/reference_ratio.h"
#include "engine/calendar.h"
#include "engine/chart.h"
#include "engine/epochs.h"
#include "engine/lunations.h"
#include "engine/settings.h"

namespace {

// The built-in settings with another eclipse rule.
TSettings EclipseRule(std::uint8_t mode, std::uint8_t threshold) {
  TSettings s;
  s.EclipseMode = mode, s.EclipseThreshold = threshold;
  return s;
}

struct TBirth {
  TChartRec Chart;  // the web road's selection, ready for CalcChart
  double T, Lat, Lon, JdUT;
};

const std::vector<TBirth>& Births() {
  static const std::vector<TBirth> births = [] {
    std::mt19937_64 rng(17);
    std::uniform_real_distribution<double> pickT(0.0, 2.0), pickLat(-60, 60), pickLon(-180, 180);
    std::vector<TBirth> v;
    for (int i = 0; i < 64; ++i) {
      TBirth b{};
      b.T = pickT(rng);
      b.Lat = pickLat(rng);
      b.Lon = pickLon(rng);
      b.JdUT = JulianDay1900 + DaysPerCentury * b.T;
      for (int k = 0; k <= 9; ++k) b.Chart.ObjectFlags[k] = 1;
      for (int k = ocAsc; k <= ocCusp12; ++k) b.Chart.ObjectFlags[k] = 1;
      b.Chart.T = b.T;
      b.Chart.Birth.Latitude = DecToDms(b.Lat);
      b.Chart.Birth.Longitude = DecToDms(b.Lon);
      v.push_back(b);
    }
    return v;
  }();
  return births;
}

void FindEclipsesIn(benchmark::State& state, std::uint8_t mode) {
  const auto& births = Births();
  std::size_t i = 0;
  for (auto _ : state) {
    const TBirth& b = births[i];
    benchmark::DoNotOptimize(FindEclipses(b.T, b.Lat, b.Lon, EclipseRule(mode, 50)));
    i = (i + 1) % births.size();
  }
}
void FindEclipsesGlobal(benchmark::State& state) { FindEclipsesIn(state, EclipseAnywhere); }
void FindEclipsesLocal(benchmark::State& state) { FindEclipsesIn(state, EclipseSeenAtBirthplace); }
BENCHMARK(FindEclipsesGlobal);
BENCHMARK(FindEclipsesLocal);

// The reference's previous and next eclipse of the birth; false when its files are missing.
bool ReferenceEclipses(const TBirth& b, bool local, double (&tret)[2][10]) {
  double geo[3] = {b.Lon, b.Lat, 0}, attr[20];
  char err[AS_MAXCH];
  for (int back = 0; back <= 1; ++back) {
    const int got = local ? swe_sol_eclipse_when_loc(b.JdUT, SEFLG_SWIEPH, geo, tret[back], attr, back, err)
                          : swe_sol_eclipse_when_glob(b.JdUT, SEFLG_SWIEPH, 0, tret[back], back, err);
    if (got < 0) return false;
  }
  return true;
}

void ReferenceEclipsesIn(benchmark::State& state, bool local) {
  const auto& births = Births();
  std::size_t i = 0;
  double tret[2][10];
  for (auto _ : state) {
    if (!ReferenceEclipses(births[i], local, tret)) {
      state.SkipWithError("reference ephemeris files not found");
      return;
    }
    benchmark::DoNotOptimize(tret);
    i = (i + 1) % births.size();
  }
}
void ReferenceEclipsesGlobal(benchmark::State& state) { ReferenceEclipsesIn(state, false); }
void ReferenceEclipsesLocal(benchmark::State& state) { ReferenceEclipsesIn(state, true); }
BENCHMARK(ReferenceEclipsesGlobal);
BENCHMARK(ReferenceEclipsesLocal);

void PrenatalNewMoonOfBirths(benchmark::State& state) {
  const auto& births = Births();
  std::size_t i = 0;
  double newMoonT;
  for (auto _ : state) {
    benchmark::DoNotOptimize(PrenatalNewMoon(births[i].T, newMoonT, Settings()));
    i = (i + 1) % births.size();
  }
}
BENCHMARK(PrenatalNewMoonOfBirths);

// The speed pass of the web road's chart, plus objects 15-17 when `mode` is an eclipse mode.
double ChartOf(const TBirth& b, int mode) {
  TChartRec c = b.Chart;
  TSettings s;
  if (mode >= 0) {
    c.ObjectFlags[ocEclipsePrev] = c.ObjectFlags[ocEclipseNext] = c.ObjectFlags[ocNewMoon] = 1;
    s.EclipseMode = static_cast<std::uint8_t>(mode);
  }
  CalcChart(c, TDateMode::FromMoment, TSpeedPass::WithSpeeds, s);
  return c.Lon[ocAsc];
}

void ChartIn(benchmark::State& state, int mode) {
  const auto& births = Births();
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ChartOf(births[i], mode));
    i = (i + 1) % births.size();
  }
}
void ChartWithoutLunationObjects(benchmark::State& state) { ChartIn(state, -1); }
void ChartWithLunationObjectsGlobal(benchmark::State& state) { ChartIn(state, EclipseAnywhere); }
void ChartWithLunationObjectsLocal(benchmark::State& state) { ChartIn(state, EclipseSeenAtBirthplace); }
BENCHMARK(ChartWithoutLunationObjects);
BENCHMARK(ChartWithLunationObjectsGlobal);
BENCHMARK(ChartWithLunationObjectsLocal);

// Kept out of line so that callgrind can collect exactly these.
double FindEclipsesOfBirths(int n, std::uint8_t mode) {
  double sum = 0;
  for (int i = 0; i < n; ++i) {
    const TBirth& b = Births()[static_cast<std::size_t>(i) % Births().size()];
    sum += FindEclipses(b.T, b.Lat, b.Lon, EclipseRule(mode, 50)).NextT;
  }
  return sum;
}
[[gnu::noinline]] double GlobalEclipsesForCount(int n) { return FindEclipsesOfBirths(n, EclipseAnywhere); }
[[gnu::noinline]] double LocalEclipsesForCount(int n) { return FindEclipsesOfBirths(n, EclipseSeenAtBirthplace); }
[[gnu::noinline]] double PrenatalNewMoonForCount(int n) {
  double sum = 0, newMoonT;
  for (int i = 0; i < n; ++i)
    sum += PrenatalNewMoon(Births()[static_cast<std::size_t>(i) % Births().size()].T, newMoonT, Settings());
  return sum;
}
[[gnu::noinline]] double ChartsWithoutForCount(int n) {
  double sum = 0;
  for (int i = 0; i < n; ++i) sum += ChartOf(Births()[static_cast<std::size_t>(i) % Births().size()], -1);
  return sum;
}
[[gnu::noinline]] double ChartsWithGlobalForCount(int n) {
  double sum = 0;
  for (int i = 0; i < n; ++i)
    sum += ChartOf(Births()[static_cast<std::size_t>(i) % Births().size()], EclipseAnywhere);
  return sum;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--count") == 0) {
    const int n = std::atoi(argv[2]);
    Births();
    const double a = GlobalEclipsesForCount(n), b = LocalEclipsesForCount(n);
    const double c = PrenatalNewMoonForCount(n), d = ChartsWithoutForCount(n), e = ChartsWithGlobalForCount(n);
    std::printf("%d births each (checksums %.3f %.3f %.3f %.3f %.3f)\n", n, a, b, c, d, e);
    return 0;
  }
  OpenReferenceEphemeris();
  benchmark::Initialize(&argc, argv);
  TTimeKeepingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatio("eclipses before and after a birth, anywhere", "FindEclipsesGlobal",
                      "ReferenceEclipsesGlobal");
  reporter.PrintRatio("eclipses before and after a birth, at the birthplace", "FindEclipsesLocal",
                      "ReferenceEclipsesLocal");
  reporter.PrintRatio("chart with objects 15-17 (global eclipses) against without",
                      "ChartWithLunationObjectsGlobal", "ChartWithoutLunationObjects", "with");
  reporter.PrintRatio("chart with objects 15-17 (local eclipses) against without", "ChartWithLunationObjectsLocal",
                      "ChartWithoutLunationObjects", "with");
  benchmark::Shutdown();
  swe_close();
  return 0;
}
