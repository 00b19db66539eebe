// Knowledge text reader: a file of text sections, each headed by a key line.
//
// A key line is any line holding "@" but not "COM@"; its key is the line without "@" and without
// the characters of code 5 to 32. A section is the run of lines after its key line up to the next
// line holding "@" (key or comment line) or the end of the file. Keys compare exactly, case
// included; the first of equal keys wins. Text is code page 1251 bytes, taken as is.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The lines of a text: CR LF, CR alone and LF alone each end a line; text after the last line end
// is a line too.
std::vector<std::string> SplitTextLines(const std::string& text);

// Reads a whole file; false when it cannot be opened or read.
bool ReadWholeTextFile(const std::string& fileName, std::string& text);

class TTxtMemo {
 public:
  std::vector<std::string> Keys;      // key of every key line, in file order
  std::vector<int> LineNumbers;       // 0-based index into Lines of each key line
  std::string FileName;               // path of the last load
  std::vector<std::string> Lines;     // every line of the loaded file

  // 0 when the file was read; -1 when it cannot be opened or read (the index is then empty).
  int LoadFile(const std::string& fileName);

  // Appends the section of the key (normalised like a key line, cut to 255 bytes first) to lines,
  // without clearing it. True when the key exists, also for an empty section.
  bool GetSection(std::string_view key, std::vector<std::string>& lines) const;

  // The key a line would have as a key line.
  static std::string NormaliseKey(std::string_view text);

 private:
  std::unordered_map<std::string, int> firstKeyLine_;  // key -> its first key line
};
