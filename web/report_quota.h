// Bounds on report writing, so that neither one payment, nor one client opening session after
// session, nor reports filling the disk can take the report folder's file system (which by default
// also holds the payments record): the reports one session writes (only reports actually written
// count, so a refused or failed calculation costs the visitor nothing), the reports one client
// starts a minute (the client as its session records it: AddressGroup of its address, empty from
// inside the process and then not counted), and a floor of free space on the report folder's file
// system below which no report is written. Beyond any of them the visitor reads a plain alert, and
// nothing is computed or written.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "web/calculate.h"
#include "web/toolkit/session_rate.h"

struct TReportBounds {
  int PerSession = 20;  // reports one session writes; 0: no bound
  int PerMinute = 10;   // reports one client starts a minute; 0: no bound
  // Bytes the report folder's file system keeps free for an unprivileged writer; 0: no floor.
  std::uint64_t FreeSpaceFloor = 100ull << 20;
};

// The visitors' alerts, one per bound.
inline constexpr const char* SessionReportsText =
    "This session has made as many reports as one session may. Please open the service again for "
    "further reports.";
inline constexpr const char* ClientReportsText =
    "Too many reports were asked for from your address in the last minute. Please try again in a minute.";
inline constexpr const char* NoSpaceReportsText = "No report can be written just now. Please try again later.";

// Bytes free for an unprivileged writer on the file system that holds the folder; false when that
// cannot be told.
bool FreeSpaceOf(const std::string& folder, std::uint64_t& bytes);

// The bounds and the per-client counts of one service, shared by all its sessions.
class TReportQuota {
 public:
  using TClock = std::function<std::chrono::steady_clock::time_point()>;
  explicit TReportQuota(TReportBounds bounds, TClock clock = {});
  const TReportBounds& Bounds() const { return FBounds; }

  // Whether a session that has written `written` reports may write one more for the client into
  // the folder: empty when it may (the client's minute then counts it, whatever comes of it), else
  // the visitor's alert.
  std::string Admit(int written, const std::string& client, const std::string& folder);

 private:
  TReportBounds FBounds;
  TClock FClock;
  std::mutex FLock;
  TSessionRate FPerClient;  // under FLock; the same bucket a minute per client as new sessions
};

// "Calculate!"'s report under the bounds (none when quota is null): a refused report is an alert on
// the page and nothing more; a report written counts in `written`, the session's count.
TReportBuilder WithinReportBounds(TReportQuota* quota, int& written, const std::string& folder,
                                  const TReportBuilder& build);
