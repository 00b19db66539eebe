/*
 * Keeps token buckets that are refilled from the elapsed time whenever Take or Has looks one up,
 * so no timer runs. Nothing here locks, and even Has writes to the table, so callers must
 * serialize both.
 */
#include "web/toolkit/session_rate.h"

#include <algorithm>

#include "base/address_group.h"

void TSessionRate::Forget(TClock::time_point now) {
  // At most once a second, and only once the table has grown: a full bucket is the same as none.
  if (FBuckets.size() < 1024 || now - FLastSweep < std::chrono::seconds(1)) return;
  FLastSweep = now;
  const double perSecond = FPerMinute / 60.0;
  // At 60 a minute, a bucket left at 30 is dropped after 30 seconds.
  std::erase_if(FBuckets, [&](const auto& entry) {
    const double seconds = std::chrono::duration<double>(now - entry.second.Updated).count();
    return entry.second.Tokens + seconds * perSecond >= FPerMinute;
  });
}

TSessionRate::TBucket& TSessionRate::Refilled(std::string_view address, TClock::time_point now) {
  // Sweeping comes before the lookup, as it could erase the very bucket returned.
  Forget(now);
  auto [it, fresh] = FBuckets.try_emplace(AddressGroup(address));
  TBucket& b = it->second;
  if (fresh) {
    b.Tokens = FPerMinute;
  } else {
    const double seconds = std::chrono::duration<double>(now - b.Updated).count();
    b.Tokens = std::min<double>(FPerMinute, b.Tokens + std::max(0.0, seconds) * FPerMinute / 60.0);
  }
  b.Updated = now;
  return b;
}

bool TSessionRate::Take(std::string_view address, TClock::time_point now) {
  if (FPerMinute <= 0 || address.empty()) return true;
  TBucket& b = Refilled(address, now);
  // A refused call still keeps the fraction refilled so far.
  if (b.Tokens < 1) return false;
  b.Tokens -= 1;
  return true;
}

bool TSessionRate::Has(std::string_view address, TClock::time_point now) {
  return FPerMinute <= 0 || address.empty() || Refilled(address, now).Tokens >= 1;
}
