// Knowledge text reader: a file of text sections, each headed by a key line.
//
// A key line is any line holding "@" but not "COM@"; its key is the line without "@" and without
// the characters of code 5 to 32. A section is the run of lines after its key line up to the next
// line holding "@" (key or comment line) or the end of the file. Keys compare exactly, case
// included; the first of equal keys wins. Text is code page 1251 bytes, taken as is.
//
// A loaded text (TKnowledgeText) never changes, so any number of template runs and requests read
// one at the same time; the report takes the process's one copy of "Full.txt" through
// SharedKnowledgeText, which reads the file again only when it changed on disk.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The lines of a text: CR LF, CR alone and LF alone each end a line; text after the last line end
// is a line too.
std::vector<std::string> SplitTextLines(const std::string& text);

// Reads a whole file; false when it cannot be opened or read.
bool ReadWholeTextFile(const std::string& fileName, std::string& text);

// The lines of a section: [First, End) of the text's line numbers.
struct TKnowledgeSection {
  std::size_t First = 0, End = 0;
  std::size_t LineCount() const { return End - First; }
};

// One loaded knowledge text, indexed once; read-only.
class TKnowledgeText {
 public:
  // From the file's bytes.
  explicit TKnowledgeText(std::string_view bytes);

  std::size_t LineCount() const { return FLineStart.size() - 1; }
  std::string_view Line(std::size_t i) const {
    return std::string_view(FText).substr(FLineStart[i], FLineStart[i + 1] - FLineStart[i] - 2);
  }
  const std::vector<std::string>& Keys() const { return FKeys; }        // every key line's key, in file order
  const std::vector<int>& LineNumbers() const { return FLineNumbers; }  // each key line's 0-based line

  // The section of a key as it is asked (normalised like a key line, cut to 255 bytes first);
  // false when no key matches.
  bool FindSection(std::string_view key, TKnowledgeSection& section) const;
  // The section's lines joined with CR LF (none after the last).
  std::string_view SectionText(const TKnowledgeSection& section) const;

 private:
  struct THash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::string FText;                    // every line followed by CR LF, whatever ended it in the file
  std::vector<std::size_t> FLineStart;  // where each line starts, and one past the end
  std::vector<std::string> FKeys;
  std::vector<int> FLineNumbers;
  std::unordered_map<std::string, TKnowledgeSection, THash, std::equal_to<>> FSections;  // first of equal keys
};

// A knowledge file read anew; null when it cannot be opened or read.
std::shared_ptr<const TKnowledgeText> LoadKnowledgeText(const std::string& fileName);
// The process's current version of a knowledge file; null when it cannot be read.
std::shared_ptr<const TKnowledgeText> SharedKnowledgeText(const std::string& fileName);

// The reader a template run asks: a loaded text, its own or a shared one.
class TTxtMemo {
 public:
  std::string FileName;  // path of the last load

  // Reads the file anew. 0 when it was read; -1 when it cannot be opened or read (the index is
  // then empty).
  int LoadFile(const std::string& fileName);
  // Reads from a text already loaded (null: none, every lookup fails).
  void Use(std::shared_ptr<const TKnowledgeText> text, std::string fileName = {});

  // Appends the section of the key (normalised like a key line, cut to 255 bytes first) to lines,
  // without clearing it. True when the key exists, also for an empty section.
  bool GetSection(std::string_view key, std::vector<std::string>& lines) const;

  // The loaded text; null before a load and after a failed one.
  const TKnowledgeText* Text() const { return FText.get(); }
  const std::vector<std::string>& Keys() const;
  const std::vector<int>& LineNumbers() const;
  std::size_t LineCount() const { return FText ? FText->LineCount() : 0; }

  // The key a line would have as a key line.
  static std::string NormaliseKey(std::string_view text);

 private:
  std::shared_ptr<const TKnowledgeText> FText;
};
