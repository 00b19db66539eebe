// Whole, consistent reads of the shared files.
#include "report/shared_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

// The bytes of an open file up to its end; false on a read error (a folder, for one).
bool ReadToEnd(int fd, std::size_t expected, std::string& bytes) {
  bytes.resize(expected + 1);  // one byte more: a file that grew shows it
  std::size_t got = 0;
  for (;;) {
    if (got == bytes.size()) bytes.resize(bytes.size() * 2 + 4096);
    const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  bytes.resize(got);
  return true;
}

}  // namespace

bool ReadStableFile(const std::string& path, std::string& bytes, TFileStamp& stamp) {
  constexpr int Attempts = 5;
  for (int attempt = 0; attempt < Attempts; ++attempt) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat before, after;
    bool read = ::fstat(fd, &before) == 0 && ReadToEnd(fd, static_cast<std::size_t>(before.st_size), bytes);
    read = read && ::fstat(fd, &after) == 0;
    ::close(fd);
    if (!read) return false;
    stamp = StampOf(after);
    if (StampOf(before) == stamp && bytes.size() == static_cast<std::size_t>(after.st_size)) return true;
  }
  bytes.clear();
  return false;
}
