#include "web/toolkit/session_rate.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cstring>

std::string TSessionRate::AddressGroup(std::string_view address) {
  std::string text(address);
  in6_addr a6{};
  if (inet_pton(AF_INET6, text.c_str(), &a6) != 1) return text;
  // An IPv4 address written as IPv6 is that IPv4 address.
  static const unsigned char mapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
  if (std::memcmp(a6.s6_addr, mapped, sizeof mapped) == 0) {
    char v4[INET_ADDRSTRLEN];
    return inet_ntop(AF_INET, a6.s6_addr + 12, v4, sizeof v4) ? std::string(v4) : text;
  }
  std::memset(a6.s6_addr + 8, 0, 8);
  char v6[INET6_ADDRSTRLEN];
  return inet_ntop(AF_INET6, &a6, v6, sizeof v6) ? std::string(v6) + "/64" : text;
}

void TSessionRate::Forget(TClock::time_point now) {
  // At most once a second, and only once the table has grown: a full bucket is the same as none.
  if (FBuckets.size() < 1024 || now - FLastSweep < std::chrono::seconds(1)) return;
  FLastSweep = now;
  const double perSecond = FPerMinute / 60.0;
  std::erase_if(FBuckets, [&](const auto& entry) {
    const double seconds = std::chrono::duration<double>(now - entry.second.Updated).count();
    return entry.second.Tokens + seconds * perSecond >= FPerMinute;
  });
}

bool TSessionRate::Take(std::string_view address, TClock::time_point now) {
  if (FPerMinute <= 0 || address.empty()) return true;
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
  if (b.Tokens < 1) return false;
  b.Tokens -= 1;
  return true;
}
