// Cusps of one chart per call, ours against the reference's house routine for the same RAMC,
// latitude and obliquity; the ratio per system is printed at the end of the run.
#include <benchmark/benchmark.h>
#include <swephexp.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "bench/reference_ratio.h"
#include "engine/angles.h"
#include "engine/calendar.h"
#include "engine/houses.h"
#include "engine/settings.h"
#include "engine/transforms.h"

namespace {

// Carries the inputs of both sides: Chart, T, LonEast and Lat go to CalcHouses, while Ramc, Lat
// and Eps go to the reference.
struct Place {
  TChartRec Chart{};
  double T, LonEast, Lat, Ramc, Eps;
};

const std::vector<Place>& Places() {
  static const std::vector<Place> places = [] {
    // The fixed seed gives both sides the same places in the same order. Latitudes stop at 65
    // degrees, short of the polar circles, beyond which Placidus and Koch cusps can fail to exist.
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> year(1600, 2100), lat(-65, 65), lon(-180, 180);
    std::vector<Place> v(256);
    for (Place& p : v) {
      // Centuries counted from 1900: the year 2000 gives 1.0 and 1600 gives -3.0.
      p.T = (year(rng) - 1900.0) / 100.0;
      p.LonEast = lon(rng);
      p.Lat = lat(rng);
      p.Chart.Birth.Latitude = p.Lat;  // packed, but only its size matters for the polar rule
      // Hours times 15 are degrees: 20 hours at 90 degrees east make 390, which wraps to 30.
      p.Ramc = ModReal(360, 15.0 * SiderealTime(p.T, 0.0) + p.LonEast);
      p.Eps = TrueObliquity(p.T);
    }
    return v;
  }();
  return places;
}

struct System {
  const char* Name;
  uint8_t Code;
  char Letter;
};
// Code is cast to THouseSystem and Letter goes to the reference, so both must name the same system
// in each row.
const System Systems[] = {{"Topocentric", 0, 'T'},
                          {"Placidus", 1, 'P'},
                          {"Regiomontanus", 2, 'R'},
                          {"Campanus", 3, 'C'},
                          {"Koch", 4, 'K'}};

void Ours(benchmark::State& state, System sys) {
  TSettings s = Settings();
  s.HouseSystem = static_cast<THouseSystem>(sys.Code);
  // Fetched before the timed loop, so building the places is not measured.
  const auto& places = Places();
  size_t i = 0;
  for (auto _ : state) {
    const Place& p = places[i];
    THouseCusps cusps;
    CalcHouses(p.Chart, cusps, p.T, p.LonEast, p.Lat, s);
    benchmark::DoNotOptimize(cusps);
    i = (i + 1) % places.size();
  }
}

void Reference(benchmark::State& state, System sys) {
  const auto& places = Places();
  size_t i = 0;
  for (auto _ : state) {
    const Place& p = places[i];
    double cusps[13], ascmc[10];
    swe_houses_armc(p.Ramc, p.Lat, p.Eps, sys.Letter, cusps, ascmc);
    benchmark::DoNotOptimize(cusps);
    i = (i + 1) % places.size();
  }
}

}  // namespace

int main(int argc, char** argv) {
  for (const System& sys : Systems) {
    // These names are the keys that the Times lookup below uses; change them in both places
    // together.
    benchmark::RegisterBenchmark((std::string("Ours/") + sys.Name).c_str(), Ours, sys);
    benchmark::RegisterBenchmark((std::string("Reference/") + sys.Name).c_str(), Reference, sys);
  }
  benchmark::Initialize(&argc, argv);
  TTimeKeepingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (const System& sys : Systems) {
    double ours, ref;
    // A system for which Times returns false gets no line. A ratio below 1 means ours is faster:
    // 120 ns against 240 ns prints 0.50.
    if (reporter.Times(std::string("Ours/") + sys.Name, std::string("Reference/") + sys.Name, ours, ref))
      std::printf("%-14s ours %6.0f ns, reference %6.0f ns, ours/reference = %.2f\n", sys.Name, ours, ref,
                  ours / ref);
  }
  benchmark::Shutdown();
  swe_close();
  return 0;
}
