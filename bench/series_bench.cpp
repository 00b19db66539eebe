// Time of each series, and of the ten bodies of a chart against the reference ephemeris computing
// the same ten places (geometric, mean equinox of date; planets heliocentric) for the same moments.
// The ratio of the two is printed at the end of the run.
#include <benchmark/benchmark.h>
#include <swephexp.h>

#include <array>
#include <random>
#include <string>
#include <vector>

#include "bench/reference_ratio.h"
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

const std::array<TSeries, 10> TenSeries = {Sun200,       Moon,        HelioMercury, HelioVenus,   HelioMars,
                                           HelioJupiter, HelioSaturn, HelioUranus,  HelioNeptune, HelioPluto};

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
  const int geo = SEFLG_SWIEPH | SEFLG_TRUEPOS | SEFLG_NONUT;
  ReferenceBodiesLoop(state, Moments(), [](int k) { return k < 2 ? geo : geo | SEFLG_HELCTR; });
}
BENCHMARK(TenBodiesReference);

}  // namespace

int main(int argc, char** argv) {
  return RunRace(argc, argv, "ten bodies", "TenBodiesSeries", "TenBodiesReference", "series");
}
