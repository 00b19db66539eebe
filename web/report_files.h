// What the host program may serve of the report folder: files whose names have the shape of a
// report's name (month_day_brellin_synastry_N.htm, N digits), regular files only, no link followed,
// opened without waiting (a FIFO or a device of that name is refused at once). Nothing else of any
// folder is served: not the payments record, not the data files, not a report still being written
// (its unfinished name has another shape). And how many fetches that find nothing one client may
// make: names of the old short form can be tried one after another.
#pragma once

#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>

#include "web/toolkit/session_rate.h"

inline constexpr const char* ReportContentType = "text/html; charset=windows-1251";

// Whether the name has a report name's shape.
bool IsReportFileName(std::string_view name);
// Opens folder + name for reading when it has a report name's shape and is a regular file (no link
// is followed, nothing is waited for); its size into `size`. -1 when it may not be served.
int OpenReportFile(const std::string& folder, const std::string& name, std::size_t& size);

// Report fetches that miss, per client (AddressGroup of its address): at most PerMinute a minute,
// refilled at that rate; 0 sets no bound. A client that has used up its allowance is refused every
// report until it refills, the ones that exist too: else its refused misses and served hits would
// still tell the names apart. Safe for any number of threads.
class TReportMisses {
 public:
  using TClock = std::chrono::steady_clock;
  explicit TReportMisses(int perMinute) : FRate(perMinute) {}
  // Whether the client may fetch a report now.
  bool MayFetch(std::string_view client, TClock::time_point now);
  // Counts a fetch of the client that found nothing.
  void Missed(std::string_view client, TClock::time_point now);

 private:
  std::mutex FLock;
  TSessionRate FRate;
};
