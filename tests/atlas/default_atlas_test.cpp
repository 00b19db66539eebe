// The atlas shipped in data/: it opens, every town gives coordinates and a zone, and the zones at
// noon agree with the tz database's offsets at local noon (tests/atlas/zone_expect.txt, written by
// tools/atlas/expect.py straight from the database).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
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
  static const std::string* FindTown(const std::string& name) {
    for (const std::string& t : atlas->Towns)
      if (T_Towns::ExtractTownName(t) == name) return &t;
    return nullptr;
  }
  struct TTown {
    bool Ok;
    std::string Name;
    double Latitude, Longitude, Zone;
    std::int32_t Code;
  };
  static TTown Get(const std::string& line, int y, int m, int d) {
    TTown t{};
    std::string extra, s1, s2;
    t.Ok = atlas->GetTown(line, t.Name, extra, s1, s2, DateToCent(y, m, d, 12.0), t.Latitude, t.Longitude, t.Zone,
                          t.Code);
    return t;
  }
  static T_Towns* atlas;
};
T_Towns* DefaultAtlas::atlas = nullptr;

TEST_F(DefaultAtlas, EveryTownHasCoordinatesAndAZone) {
  ASSERT_GE(atlas->Regions.size(), 8u);
  int towns = 0;
  for (std::size_t r = 0; r < atlas->Regions.size(); ++r) {
    atlas->SelectRegion(static_cast<int>(r));
    ASSERT_FALSE(atlas->Countries.empty()) << atlas->Regions[r];
    for (std::size_t c = 0; c < atlas->Countries.size(); ++c) {
      atlas->SelectCountry(static_cast<int>(c));
      EXPECT_FALSE(atlas->Towns.empty()) << atlas->Countries[c];
      for (const std::string& line : atlas->Towns) {
        ++towns;
        for (int year : {1850, 1950, 2037}) {
          TTown t = Get(line, year, 6, 15);
          EXPECT_TRUE(t.Ok) << line;
          EXPECT_NE(t.Zone, NotComputed) << line << " " << year;
          EXPECT_LE(std::fabs(t.Latitude), 90.0) << line;
          EXPECT_LE(std::fabs(t.Longitude), 180.0) << line;
        }
      }
    }
  }
  EXPECT_GT(towns, 400);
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
    moscow1991 |= escaped == "Moscow" && y == 1991;
    double seconds = t.Zone == NotComputed ? 1e9 : std::nearbyint(DmsToDec(t.Zone) * 3600);
    bool codeOk = kind == ZoneLocalMean ? (t.Code == ZoneLocalMean || t.Code == ZoneStandard) : t.Code == kind;
    if (std::fabs(seconds - offset) > tolerance || !codeOk) {
      if (++failures <= 20) report << line << " -> zone " << t.Zone << " code " << t.Code << "\n";
    }
  }
  EXPECT_EQ(failures, 0) << report.str();
  EXPECT_GT(rows, 2000);
  EXPECT_TRUE(moscow1991);
}

TEST_F(DefaultAtlas, MoscowAroundTheChangesOf1991) {
  ASSERT_TRUE(SelectKey("Europe.RU"));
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
    EXPECT_NEAR(t.Latitude, 55.4521, 1e-9);
    EXPECT_NEAR(t.Longitude, 37.3704, 1e-9);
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
      {"Europe.GB", "London", 2027, 7, 1, 1.00, ZoneSummer},
      {"Europe.GB", "London", 2037, 7, 1, 1.00, ZoneSummer},
      {"Europe.GB", "London", 2037, 12, 1, 0.00, ZoneStandard},
      {"America.US", "New York", 2027, 7, 1, -4.00, ZoneSummer},
      {"America.US", "New York", 2037, 7, 1, -4.00, ZoneSummer},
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
      {"Europe.RU", "\x8c\xae\xe1\xaa\xa2\xa0", "\xcc\xee\xf1\xea\xe2\xe0"},          // Moskva
      {"Europe.RU", "\x8a\xae\xe0\xae\xab\xf1\xa2", "\xca\xee\xf0\xee\xeb\xb8\xe2"},  // Korolyov, with yo
      {"Europe.BY", "\x8c\xa8\xad\xe1\xaa", "\xcc\xe8\xed\xf1\xea"},                  // Minsk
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
