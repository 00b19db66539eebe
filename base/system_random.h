// The system's secure random source (getrandom, else /dev/urandom), for what must not be guessed:
// session ids and report names.
#pragma once

#include <cstddef>
#include <string>

// Fills the buffer; throws std::runtime_error when the random source cannot be read.
void FillSystemRandom(void* buffer, std::size_t length);
// `length` random bytes in lower-case hexadecimal (2 * length digits); throws as FillSystemRandom.
std::string SystemRandomHex(std::size_t length);
