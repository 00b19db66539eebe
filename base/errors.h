// The errors the system reports in the platform's own words, which visitors and the tests see as
// they stand: a failed file operation is "I/O error N" (N the system's error number), a selection
// beyond the end of a list is "List index out of bounds (N)" (N the index asked for).
#pragma once

#include <stdexcept>
#include <string>

// "I/O error N".
std::string IoErrorText(int code);

// A failed operation on a file (the atlas files, the pair table, the report file, the payments
// record); a std::runtime_error, so that every handler of runtime errors takes it.
class TIoError : public std::runtime_error {
 public:
  explicit TIoError(int code) : std::runtime_error(IoErrorText(code)) {}
};

// Throws std::out_of_range "List index out of bounds (N)".
[[noreturn]] void RaiseListError(int index);
