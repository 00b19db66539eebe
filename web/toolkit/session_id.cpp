#include "web/toolkit/session_id.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdio>
#include <stdexcept>

static void FillRandom(unsigned char* buf, std::size_t len) {
  std::size_t got = 0;
  while (got < len) {
    ssize_t n = getrandom(buf + got, len - got, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    got += static_cast<std::size_t>(n);
  }
  if (got == len) return;
  // Kernels without getrandom: read the same source through its device.
  std::FILE* f = std::fopen("/dev/urandom", "rb");
  if (f == nullptr || std::fread(buf, 1, len, f) != len) {
    if (f != nullptr) std::fclose(f);
    throw std::runtime_error("The system's random source cannot be read");
  }
  std::fclose(f);
}

std::string NewSessionId() {
  unsigned char raw[SessionIdBytes];
  FillRandom(raw, sizeof raw);
  static const char digits[] = "0123456789abcdef";
  std::string id;
  id.reserve(2 * SessionIdBytes);
  for (unsigned char b : raw) {
    id += digits[b >> 4];
    id += digits[b & 15];
  }
  return id;
}

bool IsSessionIdShape(std::string_view text) {
  if (text.size() != 2 * SessionIdBytes) return false;
  for (char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}
