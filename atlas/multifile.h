// Reader of a sectioned text archive (the atlas's "towns.nd").
//
// The file's first lines, the head, name each section: "Name@FirstLine@LastLine", where FirstLine
// counts the lines before the section (head included) and LastLine is the number of its last line,
// counting from 1. The head ends at the first line that begins with "[$". Every line of the file is
// stored scrambled (ScrambleLine) and is read back through UnscrambleLine. Lines may end in LF or
// CR LF. Errors are raised as std::runtime_error "I/O error N" (N the system's errno) and
// std::invalid_argument "'word' is not a valid integer value".
//
// The head is read once and may be shared by many readers (it is read-only); a reader keeps the
// file open only while it reads a section, so that idle readers hold no open file.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "atlas/text_file.h"

// The stored form of one line: the text XOR a keystream that restarts with every line; a result byte
// that a line cannot carry (NUL, LF, CR) or the escape byte itself goes out as the escape byte and
// a letter. Any byte string round-trips; tools/atlas/scramble.py is the same routine.
std::string ScrambleLine(std::string_view text);
std::string UnscrambleLine(std::string_view stored);

// The head of an archive: its file and the entries before the head end, in file order.
struct TArchiveHead {
  std::string FileName;
  std::vector<std::string> Entries;
};
// Opens the archive, reads its head and closes it again.
std::shared_ptr<const TArchiveHead> ReadArchiveHead(const std::string& fileName);

class TMultiFile {
 private:
  std::shared_ptr<const TArchiveHead> FHead;

 public:
  // Opens the archive and reads its head.
  explicit TMultiFile(const std::string& fileName);
  // A reader on a head read before.
  explicit TMultiFile(std::shared_ptr<const TArchiveHead> head);
  TMultiFile(const TMultiFile&) = delete;
  TMultiFile& operator=(const TMultiFile&) = delete;

  // Opens the file and positions the reader before the first line of the section `name` (exact,
  // case-sensitive). A name that no head entry carries gives an empty section.
  void OpenSection(std::string_view name);
  // The next line's text; past the end of the file (or with the file closed), empty lines.
  void ReadLine(std::string& line);
  // True once the section's last line is read, and at the end of the file (a head that promises
  // more lines than the file holds cannot keep a reader going).
  bool EndOfSection() const;
  // Closes the file until the next OpenSection.
  void Close() { FFile.reset(); }
  static std::string Unscramble(std::string_view stored) { return UnscrambleLine(stored); }

  const std::string& FileName;
  const std::vector<std::string>& Entries;
  std::int32_t CurrentLine = -1;
  std::int32_t LastLine = 0;

 private:
  std::unique_ptr<TTextFile> FFile;
};
