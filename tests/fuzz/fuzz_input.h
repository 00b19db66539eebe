// What the fuzz targets share: splitting one input into the texts a reader takes, files for the
// readers that open files, and a check that stops the run as a crash.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "atlas/multifile.h"

// The input cut at its first count - 1 NUL bytes into count texts (missing ones empty); the last
// text keeps any further NUL.
inline std::vector<std::string_view> SplitInput(const std::uint8_t* data, std::size_t size, std::size_t count) {
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> parts;
  while (parts.size() + 1 < count) {
    std::size_t nul = rest.find('\0');
    if (nul == std::string_view::npos) break;
    parts.push_back(rest.substr(0, nul));
    rest.remove_prefix(nul + 1);
  }
  parts.push_back(rest);
  parts.resize(count);
  return parts;
}

// A folder of this process's own for the files a reader opens; removed at a normal exit (the run
// script also points TMPDIR at a folder it removes).
inline const std::filesystem::path& ScratchFolder() {
  struct TFolder {
    std::filesystem::path Path;
    TFolder() {
      std::string name = (std::filesystem::temp_directory_path() / "syn-fuzz-XXXXXX").string();
      if (!::mkdtemp(name.data())) std::abort();
      Path = name;
    }
    ~TFolder() {
      std::error_code ignored;
      std::filesystem::remove_all(Path, ignored);
    }
  };
  static const TFolder folder;
  return folder.Path;
}

// Writes the file `name` of the scratch folder and returns its path.
inline std::string WriteScratchFile(const std::string& name, std::string_view text) {
  std::string path = (ScratchFolder() / name).string();
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  if (!out) std::abort();
  return path;
}

// The pieces of the text between its LF bytes (n + 1 pieces for n LF bytes).
inline std::vector<std::string_view> LfPieces(std::string_view text) {
  std::vector<std::string_view> pieces;
  for (;;) {
    const std::size_t end = text.find('\n');
    pieces.push_back(text.substr(0, end));
    if (end == std::string_view::npos) return pieces;
    text.remove_prefix(end + 1);
  }
}

// An archive's text as the atlas stores it: every line scrambled, the line ends kept.
inline std::string StoredArchive(std::string_view text) {
  std::string stored;
  for (std::string_view line : LfPieces(text)) {
    if (line.data() != text.data()) stored += '\n';
    stored += ScrambleLine(line);
  }
  return stored;
}

// A property the reader promises; a broken one is reported like a crash, with the input kept.
#define FUZZ_CHECK(condition)                                                            \
  do {                                                                                   \
    if (!(condition)) {                                                                  \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                      \
    }                                                                                    \
  } while (0)
