// The knowledge text reader on a hostile knowledge file.
//
// Input: the file's text, then NUL and the keys to ask for, one a line. The reader loads the file as
// a template run does and is asked for every asked key and for every key of the file, as the macro
// families ask for sections. Each answer is checked against the sections read straight off the
// file's lines.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "report/knowledge.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

using TSections = std::map<std::string, std::vector<std::string>>;

std::string KeyOf(std::string_view line) {
  std::string key;
  for (char c : line)
    if (c != '@' && !(static_cast<unsigned char>(c) >= 5 && static_cast<unsigned char>(c) <= 32)) key += c;
  return key;
}

// The first section of every key: the lines after its first key line up to the next line with "@".
TSections SectionsOf(const std::vector<std::string>& lines) {
  TSections sections;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].find('@') == std::string::npos || lines[i].find("COM@") != std::string::npos) continue;
    auto [entry, first] = sections.try_emplace(KeyOf(lines[i]));
    if (!first) continue;
    for (std::size_t j = i + 1; j < lines.size() && lines[j].find('@') == std::string::npos; ++j)
      entry->second.push_back(lines[j]);
  }
  return sections;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto parts = SplitInput(data, size, 2);
  const std::string path = WriteScratchFile("Full.txt", parts[0]);
  const TSections sections = SectionsOf(SplitTextLines(std::string(parts[0])));

  TTxtMemo memo;
  FUZZ_CHECK(memo.LoadFile(path) == 0);

  // The list asked with keeps what it held: the families append sections to their own text.
  std::vector<std::string> lines;
  auto ask = [&](std::string_view key) {
    lines.assign(1, "kept");
    const bool found = memo.GetSection(key, lines);
    // An asked key is a short string: only its first 255 bytes count.
    const auto expected = sections.find(KeyOf(key.substr(0, 255)));
    FUZZ_CHECK(found == (expected != sections.end()));
    FUZZ_CHECK(!lines.empty() && lines[0] == "kept");
    if (found) {
      const std::vector<std::string>& section = expected->second;
      FUZZ_CHECK(std::equal(lines.begin() + 1, lines.end(), section.begin(), section.end()));
    } else {
      FUZZ_CHECK(lines.size() == 1);
    }
  };
  for (const std::string& key : SplitTextLines(std::string(parts[1]))) ask(key);
  for (const auto& entry : sections) ask(entry.first);
  return 0;
}
