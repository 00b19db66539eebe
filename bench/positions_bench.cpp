// One chart's body positions (the Sun, the Moon and Mercury..Pluto, apparent places of date) against
// the reference ephemeris's ten computations for the same moments; the ratio closes the run.
#include <random>
#include <vector>

#include "bench/reference_ratio.h"
#include "engine/calendar.h"
#include "engine/epochs.h"
#include "engine/positions.h"

namespace {

// Chart moments (UT centuries from 1900) over 1600-2100 and their dynamical Julian days.
struct Moment {
  double T, JdTT;
};

const std::vector<Moment>& Moments() {
  static const std::vector<Moment> moments = [] {
    std::mt19937_64 rng(42);
    std::uniform_real_distribution<double> pick(-3.0, 2.0);
    std::vector<Moment> v;
    for (int i = 0; i < 256; ++i) {
      const double T = pick(rng);
      v.push_back({T, JulianDay1900 + DaysPerCentury * ApplyDeltaT(T, Settings().DeltaTMode)});
    }
    return v;
  }();
  return moments;
}

void TenBodyPositions(benchmark::State& state) {
  const auto& moments = Moments();
  std::size_t i = 0;
  for (auto _ : state) {
    const double T = moments[i].T;
    TPositionContext ctx;
    benchmark::DoNotOptimize(SunPosition(ctx, T, Settings()));
    benchmark::DoNotOptimize(MoonPosition(T, Settings()));
    for (int body = 2; body <= 9; ++body) benchmark::DoNotOptimize(PlanetPosition(ctx, body, T, Settings()));
    i = (i + 1) % moments.size();
  }
}
BENCHMARK(TenBodyPositions);

void TenBodiesReference(benchmark::State& state) {
  static const std::vector<double> jds = [] {
    std::vector<double> v;
    for (const Moment& m : Moments()) v.push_back(m.JdTT);
    return v;
  }();
  // Apparent places of date, the Moon geometric as the chart has it.
  ReferenceBodiesLoop(state, jds, [](int k) { return SEFLG_SWIEPH | (k == 1 ? SEFLG_TRUEPOS : 0); });
}
BENCHMARK(TenBodiesReference);

}  // namespace

int main(int argc, char** argv) {
  return RunRace(argc, argv, "ten body positions", "TenBodyPositions", "TenBodiesReference");
}
