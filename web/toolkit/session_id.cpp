/*
 * Makes random hex ids and checks a text's length and digits; upper-case hex is refused.
 */
#include "web/toolkit/session_id.h"

#include "base/system_random.h"

std::string NewSessionId() { return SystemRandomHex(SessionIdBytes); }

bool IsSessionIdShape(std::string_view text) {
  if (text.size() != 2 * SessionIdBytes) return false;
  for (char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}
