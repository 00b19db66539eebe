// Small atlas files written by the tests themselves, in a fresh temporary folder.
#pragma once

#include <stdlib.h>

#include <cstdlib>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "atlas/multifile.h"

// The source tree, for the shipped data and tools.
inline std::string SourceDir() {
  // An environment value, even an empty one, wins over the path set at build time, so a built test
  // can be pointed at another tree.
  const char* env = std::getenv("SYN_SOURCE_DIR");
  return env ? env : SYN_SOURCE_DIR;
}

// Owns one folder for its lifetime; pass it by reference, since a copy would name the same folder
// and delete it when it goes.
struct TempDir {
  std::filesystem::path Path;
  TempDir() {
    // mkdtemp overwrites the six X's in place, so the pattern has to be a writable string.
    std::string pattern = (std::filesystem::temp_directory_path() / "atlas-test-XXXXXX").string();
    Path = mkdtemp(pattern.data());
  }
  ~TempDir() {
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(Path, ec);
  }
  std::string operator/(const std::string& name) const { return (Path / name).string(); }
  std::string Folder() const { return Path.string(); }
};

using TSection = std::pair<std::string, std::vector<std::string>>;

// The lines of an archive: the head ("name@lines before@last line"), its end, the sections.
inline std::vector<std::string> ArchiveLines(const std::vector<TSection>& sections) {
  std::vector<std::string> head, body;
  // The head itself counts: one line per section plus the end marker. Sections of 3 and 0 lines
  // therefore get "@3@6" and "@6@6", the second being empty.
  int before = static_cast<int>(sections.size()) + 1;
  for (const auto& [name, lines] : sections) {
    head.push_back(name + "@" + std::to_string(before) + "@" +
                   std::to_string(before + static_cast<int>(lines.size())));
    before += static_cast<int>(lines.size());
    body.insert(body.end(), lines.begin(), lines.end());
  }
  head.push_back("[$END]");
  head.insert(head.end(), body.begin(), body.end());
  return head;
}

inline void WriteLines(const std::string& file, const std::vector<std::string>& lines, bool scrambled,
                       const std::string& eol = "\r\n") {
  // Binary mode writes eol and the scrambled bytes exactly as given.
  std::ofstream out(file, std::ios::binary);
  for (const std::string& l : lines) out << (scrambled ? ScrambleLine(l) : l) << eol;
}

inline void WriteAtlas(const TempDir& dir, const std::vector<std::string>& index,
                       const std::vector<TSection>& sections) {
  WriteLines(dir / "towns.ndx", index, false);
  WriteLines(dir / "towns.nd", ArchiveLines(sections), true);
}
