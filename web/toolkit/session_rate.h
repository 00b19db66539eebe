// How many new sessions (or other events) a client address may have: a bucket per address that
// holds at most one minute's allowance and fills at that rate. Addresses count by their client group (AddressGroup:
// an IPv6 address by its /64 network). Buckets that are full again are forgotten, so the table holds only the
// addresses that opened sessions within the last minute.
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <unordered_map>

class TSessionRate {
 public:
  using TClock = std::chrono::steady_clock;
  // perMinute 0: no limit.
  explicit TSessionRate(int perMinute = 0) : FPerMinute(perMinute) {}
  void SetPerMinute(int perMinute) { FPerMinute = perMinute; }

  // Takes one new session for the address; false when its allowance is used up. An empty address
  // (a request from inside the process) is never limited.
  bool Take(std::string_view address, TClock::time_point now);
  // Whether the address has one left now, taking none.
  bool Has(std::string_view address, TClock::time_point now);
  std::size_t Tracked() const { return FBuckets.size(); }

 private:
  struct TBucket {
    double Tokens = 0;
    TClock::time_point Updated;
  };
  void Forget(TClock::time_point now);
  // The address's bucket filled up to now, made full when it is new.
  TBucket& Refilled(std::string_view address, TClock::time_point now);
  int FPerMinute;
  std::unordered_map<std::string, TBucket> FBuckets;
  TClock::time_point FLastSweep{};
};
