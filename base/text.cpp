/*
 * Finds words, trims, edits and shortens single-byte text, and converts clock hours and folder
 * names. One word walker supplies the bounds on which counting, extraction and position lookup are
 * built. The trimming functions return views into the caller's storage, which must outlive them,
 * while removal and replacement build new strings. Several functions pass their input through
 * AsShort before working on it. The only shared object is a constant character map.
 */
#include "base/text.h"

#include <unistd.h>

#include <algorithm>

namespace {

// Calls f(begin, end) for each word of the text, stopping when f returns false.
template <class F>
void ForEachWord(std::string_view s, const TCharSet& delims, F f) {
  // Bounds are 0-based and half open: with "," as delimiter, "a,,b" yields (0, 1) and (3, 4), so
  // neighbouring delimiters produce no empty word.
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && delims.Contains(s[i])) ++i;
    if (i >= s.size()) break;
    std::size_t b = i;
    while (i < s.size() && !delims.Contains(s[i])) ++i;
    if (!f(b, i)) return;
  }
}

// Locates word n: returns false when there is none.
bool FindWord(int n, std::string_view s, const TCharSet& delims, std::size_t& b, std::size_t& e) {
  if (n < 1) return false;
  int k = 0;
  bool found = false;
  ForEachWord(s, delims, [&](std::size_t wb, std::size_t we) {
    // Returning true moves the walk on to the next word; b and e are written only when word n is
    // reached.
    if (++k < n) return true;
    b = wb;
    e = we;
    found = true;
    return false;
  });
  return found;
}

constexpr std::array<unsigned char, 256> MakeCharMap() {
  std::array<unsigned char, 256> m{};
  // Holds the results for codes 240 to 255, indexed by c - 240. The ranges before it are shifted:
  // 128 becomes 192, 175 becomes 239 and 224 becomes 240.
  constexpr unsigned char tail[16] = {168, 184, 171, 187, 34, 34, 32, 32, 176, 183, 183, 32, 32, 164, 183, 32};
  for (int c = 0; c < 256; ++c) {
    if (c < 128)
      m[c] = static_cast<unsigned char>(c);
    else if (c < 176)
      m[c] = static_cast<unsigned char>(c + 64);
    else if (c < 224)
      m[c] = 32;
    else if (c < 240)
      m[c] = static_cast<unsigned char>(c + 16);
    else
      m[c] = tail[c - 240];
  }
  return m;
}

}  // namespace

std::string_view DropTrailingBlanks(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// The casts to unsigned char matter where char is signed: codes from 128 up would be negative
// there, compare below the blank and be trimmed as well.
std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
  return text;
}

int WordCount(std::string_view text, const TCharSet& delims) {
  int k = 0;
  ForEachWord(text, delims, [&](std::size_t, std::size_t) { return ++k, true; });
  return k;
}

int WordCountS(std::string_view text, const TCharSet& delims) { return WordCount(AsShort(text), delims); }

std::string ExtractWord(int n, std::string_view text, const TCharSet& delims) {
  std::size_t b = 0, e = 0;
  if (!FindWord(n, text, delims, b, e)) return {};
  return std::string(text.substr(b, e - b));
}

int ExtractWordS(int n, std::string_view text, const TCharSet& delims, ShortStr& word) {
  std::size_t b = 0, e = 0;
  word.clear();
  if (FindWord(n, AsShort(text), delims, b, e)) word = text.substr(b, e - b);
  return static_cast<int>(word.size());
}

// Searches the AsShort form although the name has no S. In "a,,b" word 2 begins at offset 3, so
// the result is 4.
int WordPosition(int n, std::string_view text, const TCharSet& delims) {
  std::size_t b = 0, e = 0;
  if (!FindWord(n, AsShort(text), delims, b, e)) return 0;
  return static_cast<int>(b) + 1;
}

std::string RemoveChar(std::string_view text, char c) {
  std::string r;
  r.reserve(text.size());
  for (char x : text)
    if (x != c) r += x;
  return r;
}

ShortStr RemoveCharS(std::string_view text, char c) { return RemoveChar(AsShort(text), c); }

std::string RemoveCharSet(std::string_view text, const TCharSet& set) {
  std::string r;
  r.reserve(text.size());
  for (char x : text)
    if (!set.Contains(x)) r += x;
  return r;
}

ShortStr RemoveCharSetS(std::string_view text, const TCharSet& set) { return RemoveCharSet(AsShort(text), set); }

std::string ReplaceFirst(std::string_view oldText, std::string_view newText, std::string_view text) {
  std::string r(text);
  // find reports an empty pattern at position 0, which would put newText in front of the text.
  if (oldText.empty()) return r;
  auto p = r.find(oldText);
  if (p != std::string::npos) r.replace(p, oldText.size(), newText);
  return r;
}

std::string ReplaceAll(std::string_view oldText, std::string_view newText, std::string_view text) {
  std::string r(text);
  // An empty pattern would match without advancing i, and the single pass below would never end.
  if (oldText.empty()) return r;
  if (newText.find(oldText) != std::string_view::npos) {
    // One pass: the inserted text is never searched again.
    std::string out;
    std::size_t i = 0;
    for (auto p = r.find(oldText); p != std::string::npos; p = r.find(oldText, i)) {
      out.append(r, i, p - i);
      out += newText;
      i = p + oldText.size();
    }
    // Copies what follows the last match, or the whole text when nothing matched.
    out.append(r, i, std::string::npos);
    return out;
  }
  // Repeated first replacement. Text before the last replacement point minus |old| - 1 held no
  // occurrence and is unchanged, so the search resumes there. A bound keeps rare rewriting rules
  // that would go on forever from hanging a request.
  constexpr long MaxReplacements = 1000000;
  std::size_t from = 0;
  for (long k = 0; k < MaxReplacements; ++k) {
    auto p = r.find(oldText, from);
    if (p == std::string::npos) break;
    r.replace(p, oldText.size(), newText);
    // Stepping back catches a match formed across the join: removing "ab" from "aabb" at p = 1
    // leaves "ab", and the search resumes at 0 and finds it. The comparison keeps the unsigned
    // subtraction from wrapping.
    from = p >= oldText.size() - 1 ? p - (oldText.size() - 1) : 0;
  }
  return r;
}

ShortStr AbbreviateText(std::string_view text, int n) {
  if (n < 2) return ShortStr("..");
  if (text.size() <= static_cast<std::size_t>(n)) return ShortStr(text);
  // The two dots count towards n: "Capricorn" with n = 5 gives "Cap..".
  ShortStr r(text.substr(0, static_cast<std::size_t>(n - 2)));
  r += "..";
  return r;
}

void DropLastChar(ShortStr& text, int maxLen) {
  // Without the test, size() - 1 would wrap around on an empty text.
  if (!text.empty()) text.resize_down(text.size() - 1);
  text.resize_down(maxLen < 0 ? 0 : static_cast<std::size_t>(maxLen));
}

// The blocks must not overlap, as std::swap_ranges requires.
void SwapBytes(void* a, void* b, std::uint16_t count) {
  auto* pa = static_cast<unsigned char*>(a);
  auto* pb = static_cast<unsigned char*>(b);
  std::swap_ranges(pa, pa + count, pb);
}

// The initializer is a constant expression, so the table is ready before any dynamic
// initialization runs.
const std::array<unsigned char, 256> CharMap = MakeCharMap();

ShortStr TranslateChars(std::string_view text) {
  ShortStr r;
  for (char c : AsShort(text)) r += static_cast<char>(CharMap[static_cast<unsigned char>(c)]);
  return r;
}

void HourTo12(double hour24, std::uint8_t& pm, double& hour12) {
  double v = hour24;
  if (hour24 >= 12) {
    pm = 1;
    v = hour24 - 12;
  } else {
    pm = 0;
  }
  // Testing v < 1 instead of v == 0 covers packed minutes: 0.15 gives AM 12.15, and 12.30 gives PM
  // 12.30 by way of 0.30.
  if (Clock12Style && v < 1) v += 12;
  hour12 = v;
}

double HourFrom12(std::uint8_t pm, double hour12) {
  double h = hour12;
  // Twelve comes off before PM adds it back, so AM 12.15 gives 0.15 and PM 12.30 stays 12.30.
  if (Clock12Style && h >= 12) h -= 12;
  if (pm) h += 12;
  return h;
}

std::string WithTrailingSlash(std::string folder, const TCharSet& ends) {
  // An empty name stays empty, since a lone "/" would mean the root folder.
  if (!folder.empty() && !ends.Contains(folder.back())) folder += '/';
  return folder;
}

ShortStr AddBackslash(std::string_view folder) {
  return WithTrailingSlash(std::string(AsShort(folder)), PathDelimiters);
}

ShortStr ProgramSubfolder(std::string_view name) {
  char buf[4096];
  // readlink writes no terminating zero, so the view takes its length from n; on failure the
  // folder becomes "./". With the program at /opt/app/run, the name "data" gives "/opt/app/data/".
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  std::string_view exe = n > 0 ? std::string_view(buf, static_cast<std::size_t>(n)) : std::string_view("./");
  std::string_view folder = exe.substr(0, exe.rfind('/') + 1);  // rfind npos + 1 is 0: no folder part
  ShortStr r = AddBackslash(folder);
  r += name;
  return AddBackslash(r);
}
