// The atlas shipped in data/: it opens, its lists stay within a visitor's reach, every town gives
// coordinates and a zone, the towns a visitor looks for are there, and the zones at noon agree with
// the tz database's offsets at local noon (tests/atlas/zone_expect.txt, written by
// tools/atlas/expect.py straight from the database for towns drawn from the atlas).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "atlas/towns.h"
#include "atlas/zones.h"
#include "base/calendar.h"
#include "base/numbers.h"
#include "base/text.h"
#include "fixture.h"

namespace {

class DefaultAtlas : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { atlas = new T_Towns(SourceDir() + "/data"); }
  static void TearDownTestSuite() {
    delete atlas;
    atlas = nullptr;
  }
  // Selects the country with this section key; false when no region lists it.
  static bool SelectKey(const std::string& key) {
    for (std::size_t r = 0; r < atlas->RegionObjects.size(); ++r)
      for (std::size_t c = 0; c < atlas->RegionObjects[r].Countries.size(); ++c)
        if (ExtractWord(2, atlas->RegionObjects[r].Countries[c], TCharSet("@")) == key) {
          atlas->SelectRegion(static_cast<int>(r));
          atlas->SelectCountry(static_cast<int>(c));
          return true;
        }
    return false;
  }
  // Selects a country by the names the lists show; false when there is none.
  static bool SelectPath(const std::string& region, const std::string& country) {
    const auto r = std::find(atlas->Regions.begin(), atlas->Regions.end(), region);
    if (r == atlas->Regions.end()) return false;
    atlas->SelectRegion(static_cast<int>(r - atlas->Regions.begin()));
    const auto c = std::find(atlas->Countries.begin(), atlas->Countries.end(), country);
    if (c == atlas->Countries.end()) return false;
    atlas->SelectCountry(static_cast<int>(c - atlas->Countries.begin()));
    return true;
  }
  // The first town of the current list with this name, or with this first field (name and
  // coordinates, as the list shows it).
  static const std::string* FindTown(const std::string& name) {
    for (const std::string& t : atlas->Towns)
      if (T_Towns::ExtractTownName(t) == name || ExtractWord(1, t, TCharSet("@")) == name) return &t;
    return nullptr;
  }
  static bool IsAscii(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 128; });
  }
  struct TTown {
    bool Ok;
    std::string Name, Extra;
    double Latitude, Longitude, Zone;
    std::int32_t Code;
  };
  static TTown Get(const std::string& line, int y, int m, int d) {
    TTown t{};
    std::string s1, s2;
    t.Ok = atlas->GetTown(line, t.Name, t.Extra, s1, s2, DateToCent(y, m, d, 12.0), t.Latitude, t.Longitude, t.Zone,
                          t.Code);
    return t;
  }
  static T_Towns* atlas;
};
T_Towns* DefaultAtlas::atlas = nullptr;

// Every list the page shows stays within the bound a visitor can use, tells its entries apart by
// what it shows, and every town reads with coordinates and a zone.
TEST_F(DefaultAtlas, EveryListIsWithinItsBoundAndEveryTownReads) {
  constexpr std::size_t Bound = 700;
  ASSERT_GE(atlas->Regions.size(), 10u);
  std::set<std::string> regions(atlas->Regions.begin(), atlas->Regions.end());
  EXPECT_EQ(regions.size(), atlas->Regions.size());
  std::size_t towns = 0, longest = 0;
  for (std::size_t r = 0; r < atlas->Regions.size(); ++r) {
    atlas->SelectRegion(static_cast<int>(r));
    const std::string& region = atlas->Regions[r];
    ASSERT_FALSE(atlas->Countries.empty()) << region;
    EXPECT_LE(atlas->Countries.size(), Bound) << region;
    EXPECT_EQ(std::set<std::string>(atlas->Countries.begin(), atlas->Countries.end()).size(),
              atlas->Countries.size())
        << region;
    for (std::size_t c = 0; c < atlas->Countries.size(); ++c) {
      atlas->SelectCountry(static_cast<int>(c));
      const std::string where = region + " / " + atlas->Countries[c];
      EXPECT_FALSE(atlas->Towns.empty()) << where;
      EXPECT_LE(atlas->Towns.size(), Bound) << where;
      longest = std::max(longest, atlas->Towns.size());
      std::set<std::string> shown;
      std::string previous;
      for (const std::string& line : atlas->Towns) {
        ++towns;
        EXPECT_TRUE(shown.insert(ExtractWord(1, line, TCharSet("@"))).second) << where << ": " << line;
        // Sorted by name, letter case aside (names in Cyrillic sort by their letters' code points).
        const std::string name = LowerCase(T_Towns::ExtractTownName(line));
        if (IsAscii(name) && IsAscii(previous)) {
          EXPECT_LE(previous, name) << where;
        }
        previous = name;
        TTown t = Get(line, 1950, 6, 15);
        EXPECT_TRUE(t.Ok) << line;
        EXPECT_NE(t.Zone, NotComputed) << line;
        EXPECT_FALSE(t.Extra.empty()) << line;
        EXPECT_LE(std::fabs(t.Latitude), 90.0) << line;
        EXPECT_LE(std::fabs(t.Longitude), 180.0) << line;
      }
    }
  }
  EXPECT_GT(towns, 24000u);
  EXPECT_GT(longest, 600u);
}

// Countries with more towns than a list holds are regions of their own, their divisions the
// "countries"; the others stay in the regions they had.
TEST_F(DefaultAtlas, LargeCountriesAreRegionsOfTheirDivisions) {
  for (const char* name : {"Africa", "Americas", "Asia", "Europe", "Australia", "Pacific Ocean", "United States",
                           "India", "Brazil", "Russia", "Germany", "China", "United Kingdom", "Japan"})
    EXPECT_NE(std::find(atlas->Regions.begin(), atlas->Regions.end(), name), atlas->Regions.end()) << name;
  const struct {
    const char* Region;
    const char* Country;
    bool Listed;
  } cases[] = {
      {"Europe", "France", true},
      {"Europe", "Sweden", true},
      {"Africa", "Algeria", true},
      {"Europe", "Russia", false},
      {"Asia", "India", false},
      {"Americas", "United States", false},
      {"Europe", "Germany", false},
      {"United Kingdom", "England", true},
      {"United Kingdom", "Scotland", true},
      {"United States", "California", true},
      {"Germany", "Bavaria", true},
      {"Russia", "Moscow Oblast", true},
  };
  for (const auto& c : cases) {
    const auto r = std::find(atlas->Regions.begin(), atlas->Regions.end(), c.Region);
    ASSERT_NE(r, atlas->Regions.end()) << c.Region;
    atlas->SelectRegion(static_cast<int>(r - atlas->Regions.begin()));
    EXPECT_EQ(std::find(atlas->Countries.begin(), atlas->Countries.end(), c.Country) != atlas->Countries.end(),
              c.Listed)
        << c.Region << " / " << c.Country;
  }
}

// Towns a visitor looks for, three lists deep, with their coordinates and the zone of a date that
// tells their history apart (the tz database's offsets at local noon).
TEST_F(DefaultAtlas, TownsAVisitorLooksForAreThereWithTheirZones) {
  const struct {
    const char *Region, *Country, *Town;
    double Lat, Lon;  // decimal degrees, to a hundredth
    int Y, M, D;
    double Zone;  // in force, packed hours
    std::int32_t Code;
  } cases[] = {
      {"United Kingdom", "England", "Manchester", 53.48, -2.24, 2000, 7, 1, 1.00, ZoneSummer},
      {"Europe", "France", "Lyon", 45.75, 4.85, 2000, 1, 15, 1.00, ZoneStandard},
      {"Europe", "France", "Paris", 48.85, 2.35, 2000, 7, 1, 2.00, ZoneSummer},
      {"Europe", "Sweden", "Stockholm", 59.33, 18.07, 2000, 7, 1, 2.00, ZoneSummer},
      {"Europe", "Norway", "Oslo", 59.91, 10.75, 2000, 7, 1, 2.00, ZoneSummer},
      {"Africa", "Algeria", "Algiers", 36.73, 3.09, 2000, 1, 1, 1.00, ZoneStandard},
      {"Japan", "Osaka", "Osaka", 34.69, 135.50, 2000, 7, 1, 9.00, ZoneStandard},
      // Japan kept summer time from 1948 to 1951.
      {"Japan", "Osaka", "Osaka", 34.69, 135.50, 1950, 7, 1, 10.00, ZoneSummer},
      {"India", "Maharashtra", "Mumbai", 19.07, 72.88, 2000, 1, 1, 5.30, ZoneStandard},
      // The war time of 1942-1945, an hour ahead.
      {"India", "Maharashtra", "Mumbai", 19.07, 72.88, 1943, 6, 1, 6.30, ZoneSummer},
      {"India", "Maharashtra", "Pune", 18.52, 73.86, 2000, 1, 1, 5.30, ZoneStandard},
      {"Brazil", "Parana", "Curitiba", -25.43, -49.27, 2000, 1, 15, -2.00, ZoneSummer},
      // Brazil has kept no summer time since 2019.
      {"Brazil", "Parana", "Curitiba", -25.43, -49.27, 2020, 1, 15, -3.00, ZoneStandard},
      {"United States", "Illinois", "Springfield", 39.80, -89.64, 2000, 7, 1, -5.00, ZoneSummer},
      {"United States", "Illinois", "Springfield", 39.80, -89.64, 2000, 1, 15, -6.00, ZoneStandard},
      // Arizona keeps no summer time, but for 1967.
      {"United States", "Arizona", "Phoenix", 33.45, -112.07, 2000, 7, 1, -7.00, ZoneStandard},
      {"United States", "Arizona", "Phoenix", 33.45, -112.07, 1967, 7, 1, -6.00, ZoneSummer},
      // Indianapolis: central summer time in 1950, eastern standard time all year from 1971 to
      // 2005, eastern summer time since 2006.
      {"United States", "Indiana", "Indianapolis", 39.77, -86.16, 1950, 7, 1, -5.00, ZoneSummer},
      {"United States", "Indiana", "Indianapolis", 39.77, -86.16, 1957, 1, 15, -5.00, ZoneStandard},
      {"United States", "Indiana", "Indianapolis", 39.77, -86.16, 2000, 7, 1, -5.00, ZoneStandard},
      {"United States", "Indiana", "Indianapolis", 39.77, -86.16, 2007, 7, 1, -4.00, ZoneSummer},
      {"Asia", "Nepal", "Kathmandu", 27.70, 85.32, 2000, 1, 1, 5.45, ZoneStandard},
      {"Asia", "Nepal", "Kathmandu", 27.70, 85.32, 1980, 1, 1, 5.30, ZoneStandard},
      {"Australia", "Australia", "Adelaide", -34.93, 138.60, 2000, 7, 1, 9.30, ZoneStandard},
      {"Australia", "Australia", "Adelaide", -34.93, 138.60, 2000, 1, 15, 10.30, ZoneSummer},
      {"Pacific Ocean", "New Zealand", "Chatham Islands", -43.95, -176.55, 2000, 7, 1, 12.45, ZoneStandard},
      {"Pacific Ocean", "New Zealand", "Chatham Islands", -43.95, -176.55, 2000, 1, 15, 13.45, ZoneSummer},
  };
  for (const auto& c : cases) {
    const std::string where = std::string(c.Region) + " / " + c.Country + " / " + c.Town;
    ASSERT_TRUE(SelectPath(c.Region, c.Country)) << where;
    const std::string* town = FindTown(c.Town);
    ASSERT_NE(town, nullptr) << where;
    TTown t = Get(*town, c.Y, c.M, c.D);
    ASSERT_TRUE(t.Ok) << where;
    EXPECT_NEAR(DmsToDec(t.Latitude), c.Lat, 0.01) << where;
    EXPECT_NEAR(DmsToDec(t.Longitude), c.Lon, 0.01) << where;
    EXPECT_NEAR(t.Zone, c.Zone, 1e-9) << where << " " << c.Y << "-" << c.M << "-" << c.D;
    EXPECT_EQ(t.Code, c.Code) << where << " " << c.Y << "-" << c.M << "-" << c.D;
  }
}

// %XX escapes of the table back to bytes.
std::string Unescape(const std::string& s) {
  std::string r;
  for (std::size_t i = 0; i < s.size(); ++i)
    if (s[i] == '%' && i + 2 < s.size()) {
      r += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      r += s[i];
    }
  return r;
}

TEST_F(DefaultAtlas, ZoneAtNoonMatchesTheTzDatabase) {
  std::ifstream in(SourceDir() + "/tests/atlas/zone_expect.txt");
  ASSERT_TRUE(in);
  std::string line, selected;
  int rows = 0, failures = 0;
  bool moscow1991 = false;
  std::set<std::string> towns;
  std::ostringstream report;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream f(line);
    std::string key, escaped;
    int y, m, d, offset, kind, tolerance;
    std::getline(f, key, '\t');
    std::getline(f, escaped, '\t');
    f >> y >> m >> d >> offset >> kind >> tolerance;
    ASSERT_FALSE(f.fail()) << line;
    if (key != selected) {
      ASSERT_TRUE(SelectKey(key)) << key;
      selected = key;
    }
    const std::string* town = FindTown(Unescape(escaped));
    ASSERT_NE(town, nullptr) << line;
    TTown t = Get(*town, y, m, d);
    ++rows;
    towns.insert(key + "/" + escaped);
    moscow1991 |= escaped.starts_with("Moscow ") && y == 1991;
    double seconds = t.Zone == NotComputed ? 1e9 : std::nearbyint(DmsToDec(t.Zone) * 3600);
    bool codeOk = kind == ZoneLocalMean ? (t.Code == ZoneLocalMean || t.Code == ZoneStandard) : t.Code == kind;
    if (std::fabs(seconds - offset) > tolerance || !codeOk) {
      if (++failures <= 20) report << line << " -> zone " << t.Zone << " code " << t.Code << "\n";
    }
  }
  EXPECT_EQ(failures, 0) << report.str();
  EXPECT_GT(rows, 2000);
  EXPECT_GE(towns.size(), 300u);
  EXPECT_TRUE(moscow1991);
}

TEST_F(DefaultAtlas, MoscowAroundTheChangesOf1991) {
  ASSERT_TRUE(SelectPath("Russia", "Moscow"));
  const std::string* moscow = FindTown("Moscow");
  ASSERT_NE(moscow, nullptr);
  // 31 March: summer time of the zone two hours east; 29 September: back to that zone's standard.
  const struct {
    int M, D;
    double Zone;
    std::int32_t Code;
  } cases[] = {{3, 30, 3.00, ZoneStandard}, {3, 31, 3.00, ZoneSummer},   {4, 1, 3.00, ZoneSummer},
               {9, 28, 3.00, ZoneSummer},   {9, 29, 2.00, ZoneStandard}, {9, 30, 2.00, ZoneStandard}};
  for (const auto& c : cases) {
    TTown t = Get(*moscow, 1991, c.M, c.D);
    ASSERT_TRUE(t.Ok);
    EXPECT_NEAR(t.Zone, c.Zone, 1e-9) << c.M << "/" << c.D;
    EXPECT_EQ(t.Code, c.Code) << c.M << "/" << c.D;
    EXPECT_NEAR(t.Latitude, 55.4508, 1e-9);
    EXPECT_NEAR(t.Longitude, 37.3656, 1e-9);
  }
}

// The histories carry the database's running summer-time rules to their end: a child born in
// London in July 2027 gets summer time. Zones as the tz database (2025b) gives them at local noon.
TEST_F(DefaultAtlas, SummerTimeOfBothHemispheresRunsOnThrough2037) {
  const struct {
    const char* Key;
    const char* Town;
    int Y, M, D;
    double Zone;
    std::int32_t Code;
  } cases[] = {
      {"GB.ENG", "London", 2027, 7, 1, 1.00, ZoneSummer},
      {"GB.ENG", "London", 2037, 7, 1, 1.00, ZoneSummer},
      {"GB.ENG", "London", 2037, 12, 1, 0.00, ZoneStandard},
      {"US.NY", "New York City", 2027, 7, 1, -4.00, ZoneSummer},
      {"US.NY", "New York City", 2037, 7, 1, -4.00, ZoneSummer},
      {"Australia.AU", "Sydney", 2027, 1, 15, 11.00, ZoneSummer},
      {"Australia.AU", "Sydney", 2037, 1, 15, 11.00, ZoneSummer},
      {"Australia.AU", "Sydney", 2037, 7, 1, 10.00, ZoneStandard},
      {"Pacific.NZ", "Auckland", 2027, 1, 15, 13.00, ZoneSummer},
      {"Pacific.NZ", "Auckland", 2037, 1, 15, 13.00, ZoneSummer},
      {"America.CL", "Santiago", 2027, 1, 15, -3.00, ZoneSummer},
      {"America.CL", "Santiago", 2037, 1, 15, -3.00, ZoneSummer},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(SelectKey(c.Key)) << c.Key;
    const std::string* town = FindTown(c.Town);
    ASSERT_NE(town, nullptr) << c.Town;
    TTown t = Get(*town, c.Y, c.M, c.D);
    ASSERT_TRUE(t.Ok) << c.Town;
    EXPECT_NEAR(t.Zone, c.Zone, 1e-9) << c.Town << " " << c.Y << "-" << c.M << "-" << c.D;
    EXPECT_EQ(t.Code, c.Code) << c.Town << " " << c.Y << "-" << c.M << "-" << c.D;
  }
}

TEST_F(DefaultAtlas, CyrillicTownsShowInCodePage1251) {
  const struct {
    const char* Key;
    const char* Cp866;
    const char* Cp1251;
  } cases[] = {
      {"RU.48", "\x8c\xae\xe1\xaa\xa2\xa0", "\xcc\xee\xf1\xea\xe2\xe0"},          // Moskva
      {"RU.47", "\x8a\xae\xe0\xae\xab\xf1\xa2", "\xca\xee\xf0\xee\xeb\xb8\xe2"},  // Korolyov, with yo
      {"Europe.BY", "\x8c\xa8\xad\xe1\xaa", "\xcc\xe8\xed\xf1\xea"},              // Minsk
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(SelectKey(c.Key));
    const std::string* town = FindTown(c.Cp866);
    ASSERT_NE(town, nullptr) << c.Cp1251;
    TTown t = Get(*town, 2000, 1, 1);
    EXPECT_TRUE(t.Ok);
    EXPECT_EQ(t.Name, c.Cp1251);
    EXPECT_NE(t.Zone, NotComputed);
  }
}

}  // namespace
