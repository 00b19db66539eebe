// The atlas's sectioned archive reader on a hostile archive.
//
// Input: one byte of mode, then the archive. With an even mode byte the rest is the archive's text
// and every line of it is stored scrambled, so that heads and sections take shape; with an odd one
// the rest is stored as it stands and goes through the unscrambling as well. Every section that a
// head entry names is opened and read to its end, as the atlas reads a country, and the head and the
// lines delivered are checked against the file's lines counted straight off the stored bytes.
#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "atlas/multifile.h"
#include "base/numbers.h"
#include "base/text.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

const TCharSet At("@");

// The text of every line of the stored file: LF or CR LF ends a line.
std::vector<std::string> TextLines(std::string_view stored) {
  std::vector<std::string_view> pieces = LfPieces(stored);
  if (pieces.back().empty()) pieces.pop_back();
  std::vector<std::string> lines;
  for (std::string_view piece : pieces) {
    if (!piece.empty() && piece.back() == '\r') piece.remove_suffix(1);
    lines.push_back(UnscrambleLine(piece));
  }
  return lines;
}

// The head: every line up to the first that begins with "[$", without those that hold "[$".
std::vector<std::string> HeadOf(const std::vector<std::string>& lines) {
  std::vector<std::string> head;
  for (const std::string& line : lines) {
    if (line.find("[$") == std::string::npos) head.push_back(line);
    if (line.starts_with("[$")) break;
  }
  return head;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::string stored = data[0] % 2 == 0 ? StoredArchive(text) : std::string(text);
  const std::string path = WriteScratchFile("towns.nd", stored);
  const std::vector<std::string> lines = TextLines(stored);

  TMultiFile archive(path);
  FUZZ_CHECK(archive.Entries == HeadOf(lines));
  std::vector<std::string> names{""};
  for (const std::string& entry : archive.Entries) names.push_back(ExtractWord(1, entry, At));

  std::vector<std::string> delivered;
  for (const std::string& name : names) {
    const auto entry = std::find_if(archive.Entries.begin(), archive.Entries.end(),
                                    [&](const std::string& e) { return e.starts_with(name + "@"); });
    std::int32_t first = 0, last = 0;
    const bool numbers = entry != archive.Entries.end() && ParseInt(ExtractWord(2, *entry, At), first) &&
                         ParseInt(ExtractWord(3, *entry, At), last);
    try {
      archive.OpenSection(name);
    } catch (const std::invalid_argument&) {
      // A head number that does not read: the atlas passes this error on.
      FUZZ_CHECK(entry != archive.Entries.end() && !numbers);
      continue;
    }
    FUZZ_CHECK(entry == archive.Entries.end() || numbers);
    delivered.clear();
    std::string line;
    while (!archive.EndOfSection()) {
      archive.ReadLine(line);
      delivered.push_back(line);
      FUZZ_CHECK(delivered.size() <= lines.size());
    }
    // Lines first + 1 .. last of the file, as far as it goes; none for a name without an entry.
    std::vector<std::string> expected;
    if (numbers) {
      const std::int64_t begin = std::max<std::int32_t>(first, 0);
      const std::int64_t count = std::max<std::int64_t>(std::int64_t{last} - first, 0);
      const std::int64_t end = std::min<std::int64_t>(begin + count, static_cast<std::int64_t>(lines.size()));
      for (std::int64_t i = begin; i < end; ++i) expected.push_back(lines[static_cast<std::size_t>(i)]);
    }
    FUZZ_CHECK(delivered == expected);
  }
  return 0;
}
