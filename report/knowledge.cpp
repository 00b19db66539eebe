// Knowledge text reader: loading, indexing and section lookup.
#include "report/knowledge.h"

#include <fstream>
#include <ios>
#include <iterator>

#include "engine/text.h"

std::string TTxtMemo::NormaliseKey(std::string_view text) {
  std::string key;
  key.reserve(text.size());
  for (char c : text) {
    auto code = static_cast<unsigned char>(c);
    if (c == '@' || (code >= 5 && code <= 32)) continue;
    key.push_back(c);
  }
  return key;
}

static bool IsKeyLine(const std::string& line) {
  return line.find('@') != std::string::npos && line.find("COM@") == std::string::npos;
}

std::vector<std::string> SplitTextLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string::size_type start = 0, i = 0;
  while (i < text.size()) {
    char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.emplace_back(text, start, i - start);
      i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
      start = i;
    } else {
      ++i;
    }
  }
  if (start < text.size()) lines.emplace_back(text, start, text.size() - start);
  return lines;
}

bool ReadWholeTextFile(const std::string& fileName, std::string& text) {
  std::ifstream in(fileName, std::ios::binary);
  if (!in) return false;
  // A read error (a folder opens but cannot be read) throws from the stream buffer itself.
  try {
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  } catch (const std::ios_base::failure&) {
    text.clear();
    return false;
  }
  return !in.bad();
}

int TTxtMemo::LoadFile(const std::string& fileName) {
  FileName = fileName;
  Keys.clear();
  LineNumbers.clear();
  firstKeyLine_.clear();
  Lines.clear();
  std::string text;
  if (!ReadWholeTextFile(fileName, text)) return -1;
  Lines = SplitTextLines(text);
  for (std::size_t i = 0; i < Lines.size(); ++i) {
    if (!IsKeyLine(Lines[i])) continue;
    Keys.push_back(NormaliseKey(Lines[i]));
    LineNumbers.push_back(static_cast<int>(i));
    firstKeyLine_.emplace(Keys.back(), static_cast<int>(i));  // keeps the first of equal keys
  }
  return 0;
}

bool TTxtMemo::GetSection(std::string_view key, std::vector<std::string>& lines) const {
  key = AsShort(key);
  auto found = firstKeyLine_.find(NormaliseKey(key));
  if (found == firstKeyLine_.end()) return false;
  for (std::size_t j = static_cast<std::size_t>(found->second) + 1; j < Lines.size(); ++j) {
    if (Lines[j].find('@') != std::string::npos) break;
    lines.push_back(Lines[j]);
  }
  return true;
}
