// Sets of byte values, the delimiter and removal sets of the text helpers.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// A set of byte values 0..255.
class TCharSet {
 public:
  constexpr TCharSet() = default;
  constexpr TCharSet(std::string_view chars) {  // NOLINT: a set is naturally written as its characters
    for (char c : chars) Add(static_cast<unsigned char>(c));
  }
  // Every code lo..hi.
  static constexpr TCharSet Range(unsigned lo, unsigned hi) {
    TCharSet s;
    for (unsigned c = lo; c <= hi && c < 256; ++c) s.Add(c);
    return s;
  }
  constexpr TCharSet& Add(unsigned c) {
    if (c < 256) FBits[c >> 6] |= std::uint64_t{1} << (c & 63);
    return *this;
  }
  constexpr bool Contains(unsigned char c) const { return (FBits[c >> 6] >> (c & 63)) & 1u; }
  constexpr bool Contains(char c) const { return Contains(static_cast<unsigned char>(c)); }
  friend constexpr TCharSet operator+(TCharSet a, const TCharSet& b) {
    for (int i = 0; i < 4; ++i) a.FBits[i] |= b.FBits[i];
    return a;
  }

 private:
  std::array<std::uint64_t, 4> FBits{};
};
