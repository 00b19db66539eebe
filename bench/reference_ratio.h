// Shared by the benchmarks that race the engine against the reference ephemeris in one run: the
// reference's data folder, and a console reporter that keeps each benchmark's time so that main can
// print the ratio of two of them at the end.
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

class TTimeKeepingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)  // with repetitions the median stands for the benchmark
      if (r.run_type == Run::RT_Iteration || r.aggregate_name == "median")
        times_[r.run_name.str()] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }

  void PrintRatio(const char* label, const std::string& ours, const std::string& reference) const {
    const auto a = times_.find(ours), b = times_.find(reference);
    if (a == times_.end() || b == times_.end() || b->second <= 0) return;
    std::printf("%s: engine %.0f ns, reference %.0f ns, engine/reference = %.3f\n", label,
                a->second, b->second, a->second / b->second);
  }

 private:
  std::map<std::string, double> times_;
};
