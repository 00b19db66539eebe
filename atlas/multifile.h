// Reader of a sectioned text archive (the atlas's "towns.nd").
//
// The file's first lines, the head, name each section: "Name@FirstLine@LastLine", where FirstLine
// counts the lines before the section (head included) and LastLine is the number of its last line,
// counting from 1. The head ends at the first line that begins with "[$". Every line of the file is
// stored scrambled (ScrambleLine) and is read back through UnscrambleLine. Lines may end in LF or
// CR LF. Errors are raised as std::runtime_error "I/O error N" (N the system's errno) and
// std::invalid_argument "'word' is not a valid integer value".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "atlas/text_file.h"

// The stored form of one line: the text XOR a keystream that restarts with every line; a result byte
// that a line cannot carry (NUL, LF, CR) or the escape byte itself goes out as the escape byte and
// a letter. Any byte string round-trips; tools/atlas/scramble.py is the same routine.
std::string ScrambleLine(std::string_view text);
std::string UnscrambleLine(std::string_view stored);

class TMultiFile {
 public:
  // Opens the archive and reads its head.
  explicit TMultiFile(const std::string& fileName);
  TMultiFile(const TMultiFile&) = delete;
  TMultiFile& operator=(const TMultiFile&) = delete;

  // Positions the reader before the first line of the section `name` (exact, case-sensitive). A
  // name that no head entry carries gives an empty section.
  void OpenSection(std::string_view name);
  // The next line's text; past the end of the file, empty lines.
  void ReadLine(std::string& line);
  // True once the section's last line is read, and at the end of the file (a head that promises
  // more lines than the file holds cannot keep a reader going).
  bool EndOfSection() const;
  static std::string Unscramble(std::string_view stored) { return UnscrambleLine(stored); }

  std::string FileName;
  std::vector<std::string> Entries;
  std::int32_t CurrentLine = -1;
  std::int32_t LastLine = 0;

 private:
  TTextFile file_;
};
