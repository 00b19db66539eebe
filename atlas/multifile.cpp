/*
 * Stores text lines in a form free of line-breaking bytes, turns them back, and reads named
 * sections of an archive kept that way. The head's entries are loaded first and can be shared.
 * Opening a section finds its entry, opens the file afresh and skips to the section's start;
 * reading then moves CurrentLine towards LastLine, so a section must be opened before its lines
 * are read.
 */
#include "atlas/multifile.h"

#include <climits>
#include <stdexcept>

#include "base/numbers.h"
#include "base/text.h"

namespace {

constexpr unsigned char Escape = 0x7F;
constexpr unsigned char EscapeBase = 'A';
constexpr unsigned char Reserved[] = {0x00, 0x0A, 0x0D, Escape};
constexpr int ReservedCount = 4;

// Full-period linear congruential keys modulo 256.
constexpr unsigned char FirstKey = 0x5D;
// Only the low byte is kept: 0x5D gives 93 * 109 + 89 = 10226, which leaves 0xF2.
unsigned char NextKey(unsigned char k) { return static_cast<unsigned char>(k * 109 + 89); }

int ReservedIndex(unsigned char y) {
  for (int i = 0; i < ReservedCount; ++i)
    if (Reserved[i] == y) return i;
  return -1;
}

std::int32_t StrToInt(std::string_view word) {
  std::int32_t v = 0;
  if (!ParseInt(word, v)) throw std::invalid_argument("'" + std::string(word) + "' is not a valid integer value");
  return v;
}

const TCharSet At("@");

}  // namespace

std::string ScrambleLine(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  unsigned char k = FirstKey;
  for (char c : text) {
    unsigned char y = static_cast<unsigned char>(static_cast<unsigned char>(c) ^ k);
    int r = ReservedIndex(y);
    // A leading 'W' (0x57) XOR 0x5D gives 0x0A, index 1 in Reserved, so 0x7F and 'B' are stored.
    if (r >= 0) {
      out += static_cast<char>(Escape);
      out += static_cast<char>(EscapeBase + r);
    } else {
      out += static_cast<char>(y);
    }
    // The key moves once per text byte, not per stored byte, so an escape pair does not shift the
    // keystream.
    k = NextKey(k);
  }
  return out;
}

std::string UnscrambleLine(std::string_view stored) {
  std::string out;
  out.reserve(stored.size());
  unsigned char k = FirstKey;
  for (std::size_t pos = 0; pos < stored.size();) {
    unsigned char y = static_cast<unsigned char>(stored[pos++]);
    if (y == Escape) {
      if (pos >= stored.size()) break;  // a cut escape carries no byte
      unsigned char c = static_cast<unsigned char>(stored[pos++]);
      y = c >= EscapeBase && c < EscapeBase + ReservedCount ? Reserved[c - EscapeBase] : c;
    }
    out += static_cast<char>(y ^ k);
    k = NextKey(k);
  }
  return out;
}

std::shared_ptr<const TArchiveHead> ReadArchiveHead(const std::string& fileName) {
  auto head = std::make_shared<TArchiveHead>();
  head->FileName = fileName;
  TTextFile file(fileName);
  std::string stored;
  while (file.ReadLine(stored)) {
    std::string text = UnscrambleLine(stored);
    if (text.find("[$") == std::string::npos) head->Entries.push_back(text);
    if (text.starts_with("[$")) break;
  }
  return head;
}

TMultiFile::TMultiFile(const std::string& fileName) : TMultiFile(ReadArchiveHead(fileName)) {}

// FHead is declared first, so both references bind into the head that this reader keeps alive.
TMultiFile::TMultiFile(std::shared_ptr<const TArchiveHead> head)
    : FHead(std::move(head)), FileName(FHead->FileName), Entries(FHead->Entries) {}

void TMultiFile::OpenSection(std::string_view name) {
  FFile.reset();
  // The "@" makes the whole name match, not just its beginning; of duplicate entries the first
  // wins.
  std::string prefix = std::string(name) + "@";
  const std::string* entry = nullptr;
  for (const std::string& e : Entries)
    if (e.starts_with(prefix)) {
      entry = &e;
      break;
    }
  if (!entry) {
    CurrentLine = 0;
    LastLine = 0;
    return;
  }
  // Conversion errors come before the file is opened, as they leave no section to read.
  std::string first = ExtractWord(2, *entry, At);
  const std::int32_t current = StrToInt(first);
  const std::int32_t last = StrToInt(ExtractWord(3, *entry, At));
  FFile = std::make_unique<TTextFile>(FileName);
  std::string discard;
  // An entry "X@10@25" skips 10 lines and leaves 15 to read, numbers 11 to 25.
  for (std::int32_t i = 0; i < current && FFile->ReadLine(discard); ++i) {
  }
  CurrentLine = current;
  LastLine = last;
}

void TMultiFile::ReadLine(std::string& line) {
  std::string stored;
  if (FFile) FFile->ReadLine(stored);
  line = UnscrambleLine(stored);
  // Counts even when nothing was read, and stops at the maximum because signed overflow is
  // undefined.
  if (CurrentLine < INT32_MAX) ++CurrentLine;
}

bool TMultiFile::EndOfSection() const { return CurrentLine >= LastLine || !FFile || FFile->AtEnd(); }
