/*
 * Checks that AddressGroup cuts an IPv6 address to its first 64 bits, reduces a mapped IPv4
 * address to the plain one, and returns text that is no address unchanged.
 */
#include "base/address_group.h"

#include <gtest/gtest.h>

TEST(AddressGroup, IPv6CountsByItsNetworkAndMappedIPv4AsItself) {
  struct TCase {
    const char* Address;
    const char* Group;
  };
  const TCase cases[] = {
      {"192.0.2.1", "192.0.2.1"},
      {"::ffff:192.0.2.1", "192.0.2.1"},
      {"2001:db8:1:2:3:4:5:6", "2001:db8:1:2::/64"},
      {"2001:db8:1:2:ffff:ffff:ffff:ffff", "2001:db8:1:2::/64"},
      {"2001:db8:1:3::1", "2001:db8:1:3::/64"},
      {"::1", "::/64"},
      {"not an address", "not an address"},
      {"", ""},
  };
  for (const TCase& c : cases) EXPECT_EQ(AddressGroup(c.Address), c.Group) << c.Address;
}
