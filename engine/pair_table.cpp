/*
 * Loads a file of fixed-size records into memory and indexes them by body pair. The TPlanetary_T
 * constructor does all the work: TReadFile supplies one record at a time, BodyAt decodes the two
 * leading numbers, and each record is then either kept and indexed or noted in Skipped.
 */
#include "engine/pair_table.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "base/errors.h"

namespace {

// The file closed on every way out.
class TReadFile {
 public:
  // A failed open throws before the object exists, so the destructor never closes a bad
  // descriptor.
  explicit TReadFile(const std::string& name) : FFd(::open(name.c_str(), O_RDONLY | O_CLOEXEC)) {
    if (FFd < 0) throw TIoError(errno);
  }
  ~TReadFile() { ::close(FFd); }
  TReadFile(const TReadFile&) = delete;
  TReadFile& operator=(const TReadFile&) = delete;

  // Fills the buffer as far as the file goes; the count of bytes read.
  std::size_t Read(unsigned char* buffer, std::size_t size) {
    // One read may return less than asked, so the loop goes on; a count below size therefore means
    // the end of the file.
    std::size_t got = 0;
    while (got < size) {
      const ssize_t n = ::read(FFd, buffer + got, size - got);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) throw TIoError(errno);
      if (n == 0) break;
      got += static_cast<std::size_t>(n);
    }
    return got;
  }

 private:
  int FFd;
};

// Assembled byte by byte, so the host's byte order does not matter: 03 00 00 00 gives 3, FF FF FF
// FF gives -1.
std::int32_t BodyAt(const std::vector<unsigned char>& record, std::size_t offset) {
  const std::uint32_t u =
      static_cast<std::uint32_t>(record[offset]) | static_cast<std::uint32_t>(record[offset + 1]) << 8 |
      static_cast<std::uint32_t>(record[offset + 2]) << 16 | static_cast<std::uint32_t>(record[offset + 3]) << 24;
  return static_cast<std::int32_t>(u);
}

}  // namespace

TPlanetary_T::TPlanetary_T(const std::string& fileName) {
  // Done before the early return, so an absent file still leaves a valid index.
  for (auto& row : PairIndex) row.fill(-1);
  struct stat st {};
  if (::stat(fileName.c_str(), &st) != 0 && errno == ENOENT) return;

  TReadFile file(fileName);
  std::size_t number = 0;
  // Counts skipped records too, so messages give the place in the file, not in Records.
  for (;; ++number) {
    std::vector<unsigned char> record(PairRecordSize);
    const std::size_t got = file.Read(record.data(), record.size());
    if (got == 0) break;
    if (got < PairRecordSize) {
      Skipped.push_back("the last " + std::to_string(got) + " bytes do not fill a record of " +
                        std::to_string(PairRecordSize) + " bytes");
      break;
    }
    const std::int32_t a = BodyAt(record, 0), b = BodyAt(record, 4);
    if (!IsBody(a) || !IsBody(b)) {
      Skipped.push_back("record " + std::to_string(number + 1) + " names the bodies " + std::to_string(a) +
                        " and " + std::to_string(b) + ", outside 0..9");
      continue;
    }
    // Taken before the push, the size is the new record's position: if the first record is
    // skipped, the second gets 0.
    const auto n = static_cast<std::int32_t>(Records.size());
    Records.push_back(std::move(record));
    PairIndex[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)] = n;
    PairIndex[static_cast<std::size_t>(b)][static_cast<std::size_t>(a)] = n;
  }
}
