// Fixed-capacity strings of code page 1251 text: the short strings of 255 bytes the text helpers take
// and give, the shorter fields of the records (a town's name of 78 or 50 bytes) and a visitor's name,
// counted in characters. They never allocate and never overflow: what would not fit is cut.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

#include "base/characters.h"

// What a short string's capacity counts.
enum class TextLimit { Bytes, Characters };

// Fixed-capacity string of code page 1251 text: at most N bytes, or, for a visitor's name, at most N
// characters, where a posted character reference counts as one (base/characters.h) and is never
// split; there is room for N of the longest references then. Anything that would grow it beyond
// its limit is cut there; it never allocates and never overflows.
template <std::size_t N, TextLimit Limit = TextLimit::Bytes>
class ShortString {
  static constexpr bool InBytes = Limit == TextLimit::Bytes;
  static constexpr std::size_t Room = InBytes ? N : N * MaxCharacterBytes;
  static_assert(N >= 1 && (InBytes ? N <= 255 : Room <= 65535),
                "a short string holds 1..255 bytes, a name 1..6553 characters");
  using Length = std::conditional_t<InBytes, std::uint8_t, std::uint16_t>;

 public:
  static constexpr std::size_t Capacity = N;  // bytes, or characters

  constexpr ShortString() = default;
  ShortString(std::string_view s) { assign(s); }  // NOLINT: implicit by design, like the text it holds
  ShortString(const char* s) { assign(s ? std::string_view(s) : std::string_view()); }
  ShortString(const std::string& s) { assign(std::string_view(s)); }

  ShortString& operator=(std::string_view s) {
    assign(s);
    return *this;
  }
  ShortString& operator=(const char* s) {
    assign(s ? std::string_view(s) : std::string_view());
    return *this;
  }
  ShortString& operator=(const std::string& s) {
    assign(std::string_view(s));
    return *this;
  }

  void assign(std::string_view s) {
    // s may alias our own buffer; memmove copes with that.
    std::size_t n = InBytes ? (s.size() < N ? s.size() : N) : FirstCharacters(s, N).size();
    if (n) std::memmove(FBuf.data(), s.data(), n);
    FLen = static_cast<Length>(n);
  }
  // Growing and shortening in place count bytes, and so are for byte strings only.
  void append(std::string_view s) requires(InBytes) {
    std::size_t room = N - FLen;
    std::size_t n = s.size() < room ? s.size() : room;
    if (n) std::memmove(FBuf.data() + FLen, s.data(), n);
    FLen = static_cast<Length>(FLen + n);
  }
  void push_back(char c) requires(InBytes) {
    if (FLen < N) FBuf[FLen++] = c;
  }
  ShortString& operator+=(std::string_view s) requires(InBytes) {
    append(s);
    return *this;
  }
  ShortString& operator+=(char c) requires(InBytes) {
    push_back(c);
    return *this;
  }
  void clear() { FLen = 0; }
  // Shortens to n bytes; a larger n changes nothing.
  void resize_down(std::size_t n) requires(InBytes) {
    if (n < FLen) FLen = static_cast<Length>(n);
  }

  std::size_t size() const { return FLen; }  // bytes
  std::size_t length() const { return FLen; }
  bool empty() const { return FLen == 0; }
  const char* data() const { return FBuf.data(); }
  char operator[](std::size_t i) const { return FBuf[i]; }
  char& operator[](std::size_t i) requires(InBytes) { return FBuf[i]; }
  std::string_view view() const { return std::string_view(FBuf.data(), FLen); }
  std::string str() const { return std::string(FBuf.data(), FLen); }
  operator std::string_view() const { return view(); }  // NOLINT

  // Compares with anything that reads as text: other short strings, std::string, literals.
  template <class S>
    requires std::is_convertible_v<const S&, std::string_view>
  friend bool operator==(const ShortString& a, const S& b) { return a.view() == std::string_view(b); }

 private:
  Length FLen = 0;
  std::array<char, Room> FBuf{};
};

// The general short string of 255 bytes.
using ShortStr = ShortString<255>;

// A visitor's name of at most N characters.
template <std::size_t N>
using NameString = ShortString<N, TextLimit::Characters>;

// What a short-string argument holds of a longer text: its first 255 bytes.
inline std::string_view AsShort(std::string_view s) { return s.substr(0, ShortStr::Capacity); }
