// Knowledge text reader: loading, indexing and section lookup, and the process's shared copy.
#include "report/knowledge.h"

#include "base/short_string.h"
#include "report/shared_file.h"

namespace {

// Drops blanks, tabs and line ends along with "@", while codes 0 to 4 and the code page 1251
// letters from 128 up stay in the key.
bool IsKeyCharacter(char c) {
  const auto code = static_cast<unsigned char>(c);
  return c != '@' && (code < 5 || code > 32);
}

// "COM@" anywhere in the line, in capitals, makes it a comment line. Such a line gets no key but
// still ends the section before it.
bool IsKeyLine(std::string_view line) {
  return line.find('@') != std::string_view::npos && line.find("COM@") == std::string_view::npos;
}

// Calls line(start, length) for every line of the text.
template <class TLine>
void ForEachLine(std::string_view text, TLine line) {
  // For "a", CR LF, "b" the calls are (0, 1) and (3, 1). Empty lines are reported with length 0;
  // an empty text gives no call.
  std::size_t start = 0, i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      line(start, i - start);
      // CR LF is stepped over as one line end; taken singly, it would yield an extra empty line.
      i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
      start = i;
    } else {
      ++i;
    }
  }
  // Only an unfinished last line is left here, so a text that ends with a line end gets no empty
  // line after it.
  if (start < text.size()) line(start, text.size() - start);
}

}  // namespace

std::string TTxtMemo::NormaliseKey(std::string_view text) {
  std::string key;
  key.reserve(text.size());
  for (char c : text)
    if (IsKeyCharacter(c)) key.push_back(c);
  return key;
}

std::vector<std::string> SplitTextLines(const std::string& text) {
  std::vector<std::string> lines;
  ForEachLine(text, [&](std::size_t start, std::size_t length) { lines.emplace_back(text, start, length); });
  return lines;
}

bool ReadWholeTextFile(const std::string& fileName, std::string& text) {
  TFileStamp stamp;
  return ReadStableFile(fileName, text, stamp);
}

TKnowledgeText::TKnowledgeText(std::string_view bytes) {
  // Leaves some room for line ends that grow from one byte to two; the text may still outgrow it.
  FText.reserve(bytes.size() + bytes.size() / 16);
  ForEachLine(bytes, [&](std::size_t start, std::size_t length) {
    FLineStart.push_back(FText.size());
    FText.append(bytes.substr(start, length));
    FText += "\r\n";
  });
  // This closing entry gives the last line its end, and LineCount() relies on it, so it must be
  // added before the first use of either.
  FLineStart.push_back(FText.size());

  // A section runs to the next line holding "@"; walking backwards gives each line that next one.
  std::size_t next = LineCount();
  std::vector<std::size_t> sectionEnd(LineCount());
  for (std::size_t i = LineCount(); i-- > 0;) {
    sectionEnd[i] = next;
    if (Line(i).find('@') != std::string_view::npos) next = i;
  }
  for (std::size_t i = 0; i < LineCount(); ++i) {
    if (!IsKeyLine(Line(i))) continue;
    FKeys.push_back(TTxtMemo::NormaliseKey(Line(i)));
    FLineNumbers.push_back(static_cast<int>(i));
    // try_emplace leaves an existing entry alone, so the first of equal keys wins here, while
    // FKeys and FLineNumbers list the repeats too.
    FSections.try_emplace(FKeys.back(), TKnowledgeSection{i + 1, sectionEnd[i]});
  }
}

bool TKnowledgeText::FindSection(std::string_view key, TKnowledgeSection& section) const {
  key = AsShort(key);
  // Must outlive the lookup, because `key` may become a view of it. A key that is already plain is
  // looked up without a copy.
  std::string normalised;
  bool plain = true;
  for (char c : key) plain = plain && IsKeyCharacter(c);
  if (!plain) key = normalised = TTxtMemo::NormaliseKey(key);
  const auto found = FSections.find(key);
  if (found == FSections.end()) return false;
  section = found->second;
  return true;
}

std::string_view TKnowledgeText::SectionText(const TKnowledgeSection& section) const {
  // For an empty section the subtraction below would wrap around, as `to` would lie two bytes
  // before `from`.
  if (section.First >= section.End) return {};
  // The 2 takes off the last line's CR LF: lines "ab" and "c" are stored in 7 bytes and returned
  // as 5.
  const std::size_t from = FLineStart[section.First], to = FLineStart[section.End] - 2;
  return std::string_view(FText).substr(from, to - from);
}

namespace {

TKnowledgeText MakeKnowledgeText(std::string&& bytes) { return TKnowledgeText(bytes); }

}  // namespace

std::shared_ptr<const TKnowledgeText> SharedKnowledgeText(const std::string& fileName) {
  static TSharedFiles<TKnowledgeText, MakeKnowledgeText> files;
  return files.Get(fileName);
}

std::shared_ptr<const TKnowledgeText> LoadKnowledgeText(const std::string& fileName) {
  std::string bytes;
  if (!ReadWholeTextFile(fileName, bytes)) return nullptr;
  return std::make_shared<const TKnowledgeText>(bytes);
}

int TTxtMemo::LoadFile(const std::string& fileName) {
  FileName = fileName;
  // A failed load also drops the text held before.
  FText = LoadKnowledgeText(fileName);
  return FText ? 0 : -1;
}

void TTxtMemo::Use(std::shared_ptr<const TKnowledgeText> text, std::string fileName) {
  FText = std::move(text);
  FileName = std::move(fileName);
}

bool TTxtMemo::GetSection(std::string_view key, std::vector<std::string>& lines) const {
  TKnowledgeSection section;
  // On failure `lines` is left untouched.
  if (!FText || !FText->FindSection(key, section)) return false;
  for (std::size_t j = section.First; j < section.End; ++j) lines.emplace_back(FText->Line(j));
  return true;
}

const std::vector<std::string>& TTxtMemo::Keys() const {
  // Gives the returned reference something lasting to point to when no text is loaded.
  static const std::vector<std::string> None;
  return FText ? FText->Keys() : None;
}

// Runs parallel to Keys(): the same index means the same key line.
const std::vector<int>& TTxtMemo::LineNumbers() const {
  static const std::vector<int> None;
  return FText ? FText->LineNumbers() : None;
}
