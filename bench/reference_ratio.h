// Shared by the benchmarks that race the engine against the reference ephemeris in one run: the
// reference's data folder and bodies, and a console reporter that keeps each benchmark's time so that
// main can print the ratio of two of them at the end.
#pragma once

#include <benchmark/benchmark.h>
#include <swephexp.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

inline void OpenReferenceEphemeris() {
  const char* env = std::getenv("SYN_SWE_EPHE_DIR");
  swe_set_ephe_path(const_cast<char*>(env && *env ? env : SYN_SWE_EPHE_DIR));
}

// The chart's ten bodies (the Sun, the Moon, Mercury..Pluto) as the reference numbers them.
inline constexpr int ReferenceBodies[10] = {SE_SUN,     SE_MOON,   SE_MERCURY, SE_VENUS,   SE_MARS,
                                            SE_JUPITER, SE_SATURN, SE_URANUS,  SE_NEPTUNE, SE_PLUTO};

// Body k of the chart from the reference's own files. False when they are missing: the reference
// would quietly fall back on a shorter theory and the race would time something else.
inline bool ReferenceBody(double jdTT, int k, int flags, double* xx) {
  char err[AS_MAXCH];
  const int got = swe_calc(jdTT, ReferenceBodies[k], flags, xx, err);
  return got >= 0 && (got & SEFLG_SWIEPH) != 0;
}

class TTimeKeepingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)  // with repetitions the median stands for the benchmark
      if (r.run_type == Run::RT_Iteration || r.aggregate_name == "median")
        FTimes[r.run_name.str()] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }

  // The times of two benchmarks of this run; false unless both ran.
  bool Times(const std::string& ours, const std::string& reference, double& oursTime, double& referenceTime) const {
    const auto a = FTimes.find(ours), b = FTimes.find(reference);
    if (a == FTimes.end() || b == FTimes.end() || b->second <= 0) return false;
    oursTime = a->second;
    referenceTime = b->second;
    return true;
  }

  // `side` names our benchmark in the line.
  void PrintRatio(const char* label, const std::string& ours, const std::string& reference,
                  const char* side = "engine") const {
    double a, b;
    if (Times(ours, reference, a, b))
      std::printf("%s: %s %.0f ns, reference %.0f ns, %s/reference = %.3f\n", label, side, a, b, side, a / b);
  }

 private:
  std::map<std::string, double> FTimes;
};

// The ten bodies from the reference at each moment in turn, body k with flags(k), until the
// benchmark has its time; skipped when the reference's files are missing.
template <class TFlags>
void ReferenceBodiesLoop(benchmark::State& state, const std::vector<double>& jdTT, TFlags flags) {
  std::size_t i = 0;
  for (auto _ : state) {
    for (int k = 0; k < 10; ++k) {
      double xx[6];
      if (!ReferenceBody(jdTT[i], k, flags(k), xx)) {
        state.SkipWithError("reference ephemeris files not found");
        return;
      }
      benchmark::DoNotOptimize(xx);
    }
    i = (i + 1) % jdTT.size();
  }
}

// The main of a race: every benchmark, then the ratio of the two named ones.
inline int RunRace(int argc, char** argv, const char* label, const std::string& ours, const std::string& reference,
                   const char* side = "engine") {
  OpenReferenceEphemeris();
  benchmark::Initialize(&argc, argv);
  TTimeKeepingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatio(label, ours, reference, side);
  benchmark::Shutdown();
  swe_close();
  return 0;
}
