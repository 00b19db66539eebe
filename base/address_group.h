// The client a network address stands for: every bound that counts per client (sessions,
// connections, reports, misses) keys on this group, so that they all count the same client.
// An IPv4 address is its own group; an IPv6 address counts by its /64 network, the block a single
// client is usually given; an IPv4 address written as IPv6 is that IPv4 address.
#pragma once

#include <string>
#include <string_view>

// "192.0.2.1" -> "192.0.2.1", "::ffff:192.0.2.1" -> "192.0.2.1", "2001:db8:1:2:3:4:5:6" ->
// "2001:db8:1:2::/64"; a text that is not a numeric address stays as it is.
std::string AddressGroup(std::string_view address);
