/*
 * Decides, before a report is built, whether the session's count, the disk and the client's rate
 * still allow one. WithinReportBounds wraps a builder so that Admit runs first and its refusal
 * text, if any, is shown instead of a report. Sessions share one TReportQuota, so the per-client
 * rate is used under FLock, while the session's own count is kept by the caller.
 */
#include "web/report_quota.h"

#include <sys/statvfs.h>

#include <cstdio>
#include <utility>

#include "web/toolkit/form.h"
#include "web/toolkit/session.h"

bool FreeSpaceOf(const std::string& folder, std::uint64_t& bytes) {
  struct statvfs fs {};
  if (::statvfs(folder.empty() ? "." : folder.c_str(), &fs) != 0) return false;
  // f_bavail counts blocks of f_frsize bytes, widened before multiplying: 25600 blocks of 4096
  // bytes are 104857600, exactly the default floor, and still pass.
  bytes = static_cast<std::uint64_t>(fs.f_bavail) * fs.f_frsize;
  return true;
}

TReportQuota::TReportQuota(TReportBounds bounds, TClock clock)
    : FBounds(bounds), FClock(std::move(clock)), FPerClient(bounds.PerMinute) {}

std::string TReportQuota::Admit(int written, const std::string& client, const std::string& folder) {
  if (FBounds.PerSession > 0 && written >= FBounds.PerSession) return SessionReportsText;
  std::uint64_t free = 0;
  // A folder that cannot be looked at is left to the report's own error.
  if (FBounds.FreeSpaceFloor > 0 && FreeSpaceOf(folder, free) && free < FBounds.FreeSpaceFloor) {
    std::fprintf(stderr, "synastry: no report written: %llu bytes free in %s, below the floor of %llu\n",
                 static_cast<unsigned long long>(free), folder.c_str(),
                 static_cast<unsigned long long>(FBounds.FreeSpaceFloor));
    return NoSpaceReportsText;
  }
  // Last, so that a report refused above does not use up the client's minute.
  const auto now = FClock ? FClock() : std::chrono::steady_clock::now();
  std::lock_guard<std::mutex> lock(FLock);
  return FPerClient.Take(client, now) ? std::string() : ClientReportsText;
}

TReportBuilder WithinReportBounds(TReportQuota* quota, int& written, const std::string& folder,
                                  const TReportBuilder& build) {
  if (quota == nullptr) return build;
  // The builder holds a reference to the count, which must outlive it.
  return [quota, &written, folder, build](TCalculatePage& page) {
    TIWSession& session = page.Link.Owner().Session();
    const std::string refusal = quota->Admit(written, session.Client, folder);
    if (!refusal.empty()) {
      session.ShowMessage(refusal);
      return;
    }
    build(page);
    // Reached only if build returns; an exception leaves the count unchanged.
    ++written;
  };
}
