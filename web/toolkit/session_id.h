// Session ids: the id in the address path is the only credential of a session, so it comes
// from the system's secure random source and is long enough not to be guessed.
#pragma once

#include <string>
#include <string_view>

constexpr std::size_t SessionIdBytes = 16;  // 128 bits, written as 32 lower-case hex digits

// Throws std::runtime_error when the random source cannot be read.
std::string NewSessionId();
// Whether the text has the form of a session id (the lookup itself decides whether it exists).
bool IsSessionIdShape(std::string_view text);
