/*
 * Loads a region index and an archive head, then narrows them down by choices: a region gives its
 * countries and their keys, a country its town and zone-rule lines, and a town line its
 * coordinates and zone. Each choice relies on the lists the one before it filled, and GetTown uses
 * the zone rules of the country chosen last. The index is shared through a process-wide cache
 * under a mutex, while the chosen lists belong to one atlas.
 */
#include "atlas/towns.h"

#include <map>
#include <mutex>
#include <stdexcept>

#include "atlas/text_file.h"
#include "atlas/zones.h"
#include "base/errors.h"
#include "base/file_stamp.h"
#include "base/numbers.h"
#include "base/text.h"

namespace {

const TCharSet At("@");
const TCharSet Blank(" ");
const TCharSet Control = TCharSet::Range(0, 32);
const TCharSet Letters("ENSW");

}  // namespace

std::shared_ptr<const TAtlasIndex> SharedAtlasIndex(const std::string& folder) {
  struct TCached {
    TFileStamp Archive, Index;
    // Weak, so the cache itself keeps no index alive; it goes with its last holder.
    std::weak_ptr<const TAtlasIndex> Held;
  };
  static std::mutex lock;
  static std::map<std::string, TCached> cache;

  const std::string dir = AddBackslash(folder).str();
  TFileStamp archive, index;
  // The stamps are taken before the files are read: if a file changes in between, the index is
  // kept under the old stamp and the next call reads it anew.
  const bool stamped = StampOfFile(dir + "towns.nd", archive) && StampOfFile(dir + "towns.ndx", index);
  // Held during the reading too, so that callers arriving together on the same files can share one
  // load.
  std::lock_guard<std::mutex> guard(lock);
  if (stamped) {
    auto it = cache.find(dir);
    if (it != cache.end() && it->second.Archive == archive && it->second.Index == index)
      if (auto held = it->second.Held.lock()) return held;
  }
  // The archive first, then the index, as the atlas opens them.
  auto fresh = std::make_shared<TAtlasIndex>();
  fresh->Folder = dir;
  fresh->ArchiveHead = ReadArchiveHead(dir + "towns.nd");
  fresh->RegionObjects = T_Towns::LoadIndex(dir + "towns.ndx");
  for (const TRegions& r : fresh->RegionObjects) fresh->Regions.push_back(r.Name.str());
  // Without both stamps a later change could not be noticed, so the index goes to this caller
  // alone.
  if (stamped) {
    std::erase_if(cache, [](const auto& entry) { return entry.second.Held.expired(); });
    cache[dir] = TCached{archive, index, fresh};
  }
  return fresh;
}

T_Towns::T_Towns(const std::string& folder)
    : FIndex(SharedAtlasIndex(folder)),
      Archive(std::make_unique<TMultiFile>(FIndex->ArchiveHead)),
      Folder(FIndex->Folder),
      RegionObjects(FIndex->RegionObjects),
      Regions(FIndex->Regions) {}

std::vector<TRegions> T_Towns::LoadIndex(const std::string& fileName) {
  TTextFile in(fileName);
  std::vector<TRegions> regions;
  std::string line;
  while (in.ReadLine(line)) {
    if (line.find("EUROPE") != std::string::npos) line = "Albania";
    if (line.find('[') != std::string::npos) {
      TRegions r;
      r.Name = RemoveCharSet(line, TCharSet("[]"));
      regions.push_back(std::move(r));
    } else if (!regions.empty()) {
      regions.back().Countries.push_back(line);
    }
  }
  return regions;
}

void T_Towns::SelectRegion(int index) {
  // Cleared before the index is checked, so a bad index leaves both lists empty.
  Countries.clear();
  CountryKeys.clear();
  if (index < 0 || static_cast<std::size_t>(index) >= RegionObjects.size()) RaiseListError(index);
  for (const std::string& c : RegionObjects[static_cast<std::size_t>(index)].Countries) {
    Countries.push_back(ExtractWord(1, c, At));
    CountryKeys.push_back(PTString{ExtractWord(2, c, At)});
  }
}

void T_Towns::SelectCountry(int index) {
  Towns.clear();
  ZoneRules.clear();
  if (index < 0 || static_cast<std::size_t>(index) >= CountryKeys.size()) RaiseListError(index);
  // Closes the archive on every way out, including an exception while the section is opened or
  // read.
  struct TCloseArchive {
    TMultiFile& Archive;
    ~TCloseArchive() { Archive.Close(); }
  } close{*Archive};
  Archive->OpenSection(CountryKeys[static_cast<std::size_t>(index)].Value);
  std::string line;
  // Without a "[$TIME]" line this loop uses up the section, and ZoneRules stays empty.
  while (!Archive->EndOfSection()) {
    Archive->ReadLine(line);
    if (line == "[$TIME]") break;
    if (line.empty() || static_cast<unsigned char>(line[0]) < 4 || line.find("[$COUNTRY=") != std::string::npos)
      continue;
    Towns.push_back(line);
  }
  while (!Archive->EndOfSection()) {
    Archive->ReadLine(line);
    ZoneRules.push_back(line);
  }
}

std::string T_Towns::ExtractTownName(std::string_view text) {
  std::string field = ExtractWord(1, text, At);
  int n = WordCount(field, Blank);
  if (n < 3) return std::string(DropTrailingBlanks(field));
  // "Nizhny Novgorod 56N2000 44E0000" has 4 words and word 3 starts at position 17, so the first
  // 16 characters are kept, less the trailing blank.
  int pos = WordPosition(n - 1, field, Blank);
  return std::string(DropTrailingBlanks(std::string_view(field).substr(0, static_cast<std::size_t>(pos - 1))));
}

bool T_Towns::ParseCoordinate(std::string_view word, double& value) {
  value = 0;
  std::string w = UpperCase(word);
  if (w.find_first_of("ENSW") == std::string::npos) return ParseReal(w, value);
  std::int32_t degrees = 0, minutes = 0, seconds = 0;
  if (!ParseInt(ExtractWord(1, w, Letters), degrees)) return false;
  std::string rest = ExtractWord(2, w, Letters).substr(0, 20);
  if (rest.size() == 2) {
    if (!ParseInt(rest, minutes)) return false;
  } else if (rest.size() == 4) {
    if (!ParseInt(rest.substr(0, 2), minutes) || !ParseInt(rest.substr(2, 2), seconds)) return false;
  } else {
    return false;
  }
  value = degrees + minutes / 100.0 + seconds / 10000.0;
  // The sign goes on last, so that "0S3000" gives -0.30 although its degrees are 0.
  if (w.find_first_of("SW") != std::string::npos) value = -value;
  return true;
}

bool T_Towns::GetTown(const std::string& line, std::string& name, std::string& extra, std::string& spare1,
                      std::string& spare2, double T, double& latitude, double& longitude, double& zone,
                      std::int32_t& zoneCode) {
  latitude = longitude = zone = NotComputed;
  zoneCode = 0;
  std::string field = ExtractWord(1, line, At).substr(0, 100);
  // Town text is stored in code page 866; the system shows code page 1251.
  name = TranslateChars(ExtractTownName(field)).str();
  extra = ExtractWord(3, line, At);
  extra = extra == "*" ? std::string() : TranslateChars(extra).str();
  spare1.clear();
  spare2.clear();

  int n = WordCount(field, Control);
  if (n < 3) return false;
  double lat = 0, lon = 0;
  // Both must read before either is stored, so the test of latitude alone at the end answers for
  // the pair.
  if (ParseCoordinate(ExtractWord(n - 1, field, Control), lat) &&
      ParseCoordinate(ExtractWord(n, field, Control), lon)) {
    latitude = lat;
    longitude = lon;
  }
  double offset = 0;
  // The word before the coordinates is tried as a fixed offset, which the zone rules replace below
  // when they apply.
  if (ParseZoneOffset(ExtractWord(n - 2, field, Blank), offset)) zone = offset;
  std::string history = ZoneRuleText(ExtractWord(2, line, At), ZoneRules);
  // The rules need a longitude; without one, the offset read above, if any, stands and zoneCode
  // remains 0.
  if (!history.empty() && longitude != NotComputed) zone = ZoneAtTime(history, T, longitude, zoneCode);
  return latitude != NotComputed;
}
