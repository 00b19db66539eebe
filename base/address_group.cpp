/*
 * Reduces an address to its group by parsing it as IPv6; a text that does not parse, plain IPv4
 * included, returns as given.
 */
#include "base/address_group.h"

#include <arpa/inet.h>

#include <cstring>

std::string AddressGroup(std::string_view address) {
  std::string text(address);
  in6_addr a6{};
  if (inet_pton(AF_INET6, text.c_str(), &a6) != 1) return text;
  static const unsigned char mapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
  if (std::memcmp(a6.s6_addr, mapped, sizeof mapped) == 0) {
    char v4[INET_ADDRSTRLEN];
    return inet_ntop(AF_INET, a6.s6_addr + 12, v4, sizeof v4) ? std::string(v4) : text;
  }
  // Clearing the last 8 of 16 bytes leaves the /64 network.
  std::memset(a6.s6_addr + 8, 0, 8);
  char v6[INET6_ADDRSTRLEN];
  return inet_ntop(AF_INET6, &a6, v6, sizeof v6) ? std::string(v6) + "/64" : text;
}
