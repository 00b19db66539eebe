// The atlas's sectioned archive reader on a hostile archive.
//
// Input: one byte of mode, then the archive. With an even mode byte the rest is the archive's text
// and every line of it is stored scrambled, so that heads and sections take shape; with an odd one
// the rest is stored as it stands and goes through the unscrambling as well. Every section that a
// head entry names is opened and read to its end, as the atlas reads a country.
#include <stdexcept>
#include <string>

#include "atlas/multifile.h"
#include "engine/text.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

// A head that promises more lines than the file holds cannot keep the reader going past the end.
constexpr int MaxReadsPastEnd = 2;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::string path = WriteScratchFile("towns.nd", data[0] % 2 == 0 ? StoredArchive(text) : std::string(text));

  TMultiFile archive(path);
  std::vector<std::string> names{""};
  for (const std::string& entry : archive.Entries) names.push_back(ExtractWord(1, entry, TCharSet("@")));
  std::string line;
  for (const std::string& name : names) {
    try {
      archive.OpenSection(name);
    } catch (const std::invalid_argument&) {
      continue;  // a head number that does not read: the atlas passes this error on
    }
    std::size_t reads = 0;
    while (!archive.EndOfSection()) {
      archive.ReadLine(line);
      FUZZ_CHECK(++reads <= size + MaxReadsPastEnd);
    }
  }
  return 0;
}
