#include "web/toolkit/session_id.h"

#include "engine/system_random.h"

std::string NewSessionId() {
  unsigned char raw[SessionIdBytes];
  FillSystemRandom(raw, sizeof raw);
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
