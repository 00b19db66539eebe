// The atlas behind the birthplace picker: regions, their countries, a country's towns, and a town's
// name, coordinates and the zone in force at a moment.
//
// It reads two files of the data folder: "towns.ndx", the plain index ("[Region]" lines, then
// "Country@SectionKey" lines), and "towns.nd", the archive with one section per country: town lines,
// "[$TIME]", then the country's zone rules. Town lines are "name lat lon@zone key@extra" in code page
// 866; GetTown gives the name and extra in code page 1251. Coordinates are packed degrees D.MMSS and
// zones packed hours H.MMSS, north and east positive; NotComputed where unknown.
//
// One atlas serves one page; it keeps one current country list and one current town list. What it
// reads of the files (the regions with their country lines, the archive's head) is read once and
// shared, read-only, by every atlas on the same files; a country's choice opens the archive, reads
// its section and closes it again, so that an idle atlas holds no open file. Errors:
// std::runtime_error "I/O error N" when a file cannot be read, std::out_of_range "List index out of
// bounds (N)" for a bad selection, std::invalid_argument for a bad number in the archive's head.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "atlas/multifile.h"
#include "base/short_string.h"

struct TRegions {
  ShortString<50> Name;
  // The region's country lines as read from the index.
  std::vector<std::string> Countries;
};

// A country's section key in the archive.
struct PTString {
  std::string Value;
};

// What every atlas on the same two files shares.
struct TAtlasIndex {
  std::string Folder;
  std::vector<TRegions> RegionObjects;
  std::vector<std::string> Regions;  // the region names, position for position with RegionObjects
  std::shared_ptr<const TArchiveHead> ArchiveHead;
};
// The index of folder + "towns.nd" and "towns.ndx": the one an atlas of the process holds when the
// files are still the ones it read, else read anew. Errors as for the atlas.
std::shared_ptr<const TAtlasIndex> SharedAtlasIndex(const std::string& folder);

class T_Towns {
 private:
  std::shared_ptr<const TAtlasIndex> FIndex;

 public:
  // Opens folder + "towns.nd" and reads folder + "towns.ndx"; an empty folder means the current one.
  explicit T_Towns(const std::string& folder);
  T_Towns(const T_Towns&) = delete;
  T_Towns& operator=(const T_Towns&) = delete;

  // Reads an index file ("[Region]" lines and country lines) into its regions.
  static std::vector<TRegions> LoadIndex(const std::string& fileName);
  // Makes Countries (and CountryKeys) those of region `index` (a position in Regions).
  void SelectRegion(int index);
  // Makes Towns and ZoneRules those of country `index` (a position in Countries).
  void SelectCountry(int index);

  // Reads one line of Towns. True when the line has coordinates; `zone` is the zone in force at T
  // (for the page, noon of the birth date) with its kind code, or NotComputed. The spare texts are
  // always empty.
  bool GetTown(const std::string& line, std::string& name, std::string& extra, std::string& spare1,
               std::string& spare2, double T, double& latitude, double& longitude, double& zone,
               std::int32_t& zoneCode);

  // The town's name: the first "@" field without its last two words (the coordinates).
  static std::string ExtractTownName(std::string_view text);
  // "55N4500" -> 55.4500, "33S5200" -> -33.52, "37E35" -> 37.35; a word without N, S, E or W is a
  // plain number. False when it does not read.
  static bool ParseCoordinate(std::string_view word, double& value);

  std::unique_ptr<TMultiFile> Archive;
  const std::string& Folder;
  const std::vector<TRegions>& RegionObjects;
  // Region names, position for position with RegionObjects.
  const std::vector<std::string>& Regions;
  // The same names, kept alive as long as the holder wants them.
  std::shared_ptr<const std::vector<std::string>> SharedRegions() const { return {FIndex, &FIndex->Regions}; }
  // The current region's country names, and position for position their section keys.
  std::vector<std::string> Countries;
  std::vector<PTString> CountryKeys;
  // The current country's town lines and zone-rule lines.
  std::vector<std::string> Towns;
  std::vector<std::string> ZoneRules;
};
