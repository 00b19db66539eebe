// The knowledge text reader on a hostile knowledge file.
//
// Input: the file's text, then NUL and the keys to ask for, one a line. The reader loads the file as
// a template run does and is asked for every asked key and for every key it indexed, as the macro
// families ask for sections.
#include <string>
#include <vector>

#include "report/knowledge.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto parts = SplitInput(data, size, 2);
  const std::string path = WriteScratchFile("Full.txt", parts[0]);

  TTxtMemo memo;
  FUZZ_CHECK(memo.LoadFile(path) == 0);
  FUZZ_CHECK(memo.Keys.size() == memo.LineNumbers.size());

  // The list asked with keeps what it held: the families append sections to their own text.
  std::vector<std::string> lines;
  auto ask = [&](std::string_view key) {
    lines.assign(1, "kept");
    const bool found = memo.GetSection(key, lines);
    FUZZ_CHECK(!lines.empty() && lines[0] == "kept");
    FUZZ_CHECK(found || lines.size() == 1);
    // Section text never holds "@": such a line starts the next section.
    for (std::size_t i = 1; i < lines.size(); ++i) FUZZ_CHECK(lines[i].find('@') == std::string::npos);
    return found;
  };
  for (const std::string& key : SplitTextLines(std::string(parts[1]))) ask(key);
  // An asked key is cut to a short string first, so only the shorter indexed keys can be found.
  for (const std::string& key : memo.Keys)
    if (key.size() <= 255) FUZZ_CHECK(ask(key));
  return 0;
}
