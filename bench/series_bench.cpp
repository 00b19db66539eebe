// Time of each series, and of the ten bodies of a chart against the reference ephemeris computing
// the same ten places (geometric, mean equinox of date; planets heliocentric) for the same moments.
// The ratio of the two is printed at the end of the run.
#include <benchmark/benchmark.h>
#include <swephexp.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bench/ratio_reporter.h"
#include "engine/moon.h"
#include "engine/planets.h"
#include "engine/sun.h"

namespace {

using TSeries = void (*)(double, double&, double&, double&);

constexpr double J2000 = 2451545.0;

// Chart moments spread over 1600-2100, Julian days TT; a fixed seed keeps runs comparable.
const std::vector<double>& Moments() {
  static const std::vector<double> jds = [] {
    std::mt19937_64 rng(42);
    std::vector<double> v;
    for (int i = 0; i < 256; ++i) v.push_back(2305447.5 + double(rng() >> 11) * 0x1.0p-53 * 182622.0);
    return v;
  }();
  return jds;
}

void RunSeries(benchmark::State& state, TSeries series) {
  const auto& jds = Moments();
  size_t i = 0;
  for (auto _ : state) {
    double L, B, R;
    series((jds[i] - J2000) / 36525.0, L, B, R);
    benchmark::DoNotOptimize(L);
    benchmark::DoNotOptimize(B);
    benchmark::DoNotOptimize(R);
    i = (i + 1) % jds.size();
  }
}

void MoonEquSeries(double T, double& ra, double& decl, double& R) { MoonEqu(T, ra, decl, R); }

BENCHMARK_CAPTURE(RunSeries, Sun200, Sun200);
BENCHMARK_CAPTURE(RunSeries, Moon, Moon);
BENCHMARK_CAPTURE(RunSeries, MoonEqu, MoonEquSeries);
BENCHMARK_CAPTURE(RunSeries, HelioMercury, HelioMercury);
BENCHMARK_CAPTURE(RunSeries, HelioVenus, HelioVenus);
BENCHMARK_CAPTURE(RunSeries, HelioMars, HelioMars);
BENCHMARK_CAPTURE(RunSeries, HelioJupiter, HelioJupiter);
BENCHMARK_CAPTURE(RunSeries, HelioSaturn, HelioSaturn);
BENCHMARK_CAPTURE(RunSeries, HelioUranus, HelioUranus);
BENCHMARK_CAPTURE(RunSeries, HelioNeptune, HelioNeptune);
BENCHMARK_CAPTURE(RunSeries, HelioPluto, HelioPluto);

const std::array<TSeries, 10> TenSeries = {Sun200,      Moon,        HelioMercury, HelioVenus,
                                            HelioMars,   HelioJupiter, HelioSaturn, HelioUranus,
                                            HelioNeptune, HelioPluto};

void TenBodiesSeries(benchmark::State& state) {
  const auto& jds = Moments();
  size_t i = 0;
  for (auto _ : state) {
    const double T = (jds[i] - J2000) / 36525.0;
    for (TSeries series : TenSeries) {
      double L, B, R;
      series(T, L, B, R);
      benchmark::DoNotOptimize(L);
      benchmark::DoNotOptimize(B);
      benchmark::DoNotOptimize(R);
    }
    i = (i + 1) % jds.size();
  }
}
BENCHMARK(TenBodiesSeries);

void TenBodiesReference(benchmark::State& state) {
  const auto& jds = Moments();
  const int geo = SEFLG_SWIEPH | SEFLG_TRUEPOS | SEFLG_NONUT;
  const int bodies[10] = {SE_SUN,     SE_MOON,   SE_MERCURY, SE_VENUS,   SE_MARS,
                          SE_JUPITER, SE_SATURN, SE_URANUS,  SE_NEPTUNE, SE_PLUTO};
  size_t i = 0;
  char err[AS_MAXCH];
  for (auto _ : state) {
    for (int k = 0; k < 10; ++k) {
      double xx[6];
      const int flags = k < 2 ? geo : geo | SEFLG_HELCTR;
      const int got = swe_calc(jds[i], bodies[k], flags, xx, err);
      if (got < 0 || !(got & SEFLG_SWIEPH)) {
        state.SkipWithError("reference ephemeris files not found");
        return;
      }
      benchmark::DoNotOptimize(xx);
    }
    i = (i + 1) % jds.size();
  }
}
BENCHMARK(TenBodiesReference);

}  // namespace

int main(int argc, char** argv) {
  const char* env = std::getenv("SYN_SWE_EPHE_DIR");
  swe_set_ephe_path(const_cast<char*>(env && *env ? env : SYN_SWE_EPHE_DIR));
  benchmark::Initialize(&argc, argv);
  TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const auto ours = reporter.times.find("TenBodiesSeries");
  const auto ref = reporter.times.find("TenBodiesReference");
  if (ours != reporter.times.end() && ref != reporter.times.end() && ref->second > 0)
    std::printf("ten bodies: series %.0f ns, reference %.0f ns, series/reference = %.3f\n",
                ours->second, ref->second, ours->second / ref->second);
  benchmark::Shutdown();
  swe_close();
  return 0;
}
