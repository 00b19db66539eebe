/*
 * Draws random bytes from getrandom, falls back to the device file when that call fails, and
 * offers the same bytes as hexadecimal text.
 */
#include "base/system_random.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include "base/numbers.h"

void FillSystemRandom(void* buffer, std::size_t length) {
  unsigned char* buf = static_cast<unsigned char*>(buffer);
  std::size_t got = 0;
  while (got < length) {
    // One call may deliver fewer bytes than asked, so each round requests only the remainder, and
    // a signal merely repeats the round.
    ssize_t n = getrandom(buf + got, length - got, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    got += static_cast<std::size_t>(n);
  }
  if (got == length) return;
  // Kernels without getrandom: read the same source through its device.
  std::FILE* f = std::fopen("/dev/urandom", "rb");
  // The fallback refills the buffer from its start.
  if (f == nullptr || std::fread(buf, 1, length, f) != length) {
    if (f != nullptr) std::fclose(f);
    throw std::runtime_error("The system's random source cannot be read");
  }
  std::fclose(f);
}

std::string SystemRandomHex(std::size_t length) {
  std::vector<unsigned char> raw(length);
  FillSystemRandom(raw.data(), raw.size());
  return LowerHex(raw.data(), raw.size());
}
