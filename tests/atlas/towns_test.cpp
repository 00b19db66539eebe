/*
 * Builds a small atlas on disk and checks how T_Towns reads it back. Control follows one path: the
 * constructor reads the region index, SelectRegion fills Countries and CountryKeys, SelectCountry
 * uses the key at the chosen position to fill Towns and ZoneRules, and GetTown takes one town line
 * apart and works out its zone for a date with the help of ZoneRules. A rule can be looked up once
 * region and country are selected, in that order. The last tests cover missing files, what several
 * atlases share and what happens when the files are rewritten.
 */
#include "atlas/towns.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "atlas/zones.h"
#include "base/calendar.h"
#include "base/numbers.h"
#include "fixture.h"

namespace {

// Six letters and 41 blanks put the latitude at index 47; the padding must not end up in the
// town's name.
const std::string MoscowLine = std::string("Moscow") + std::string(41, ' ') + "55N4500  37E3500";

// Value is packed, not a decimal fraction: 55.4500 stands for 55 degrees 45 minutes 00 seconds.
// South and west are negative. Value is not compared when Ok is false.
struct CoordinateCase {
  const char* Word;
  bool Ok;
  double Value;
};

// After the letter, in either case, two digits are minutes and four are minutes and seconds, so
// "12n3045" gives 12.3045, while one digit or three are refused. A word without a direction letter
// is read as a plain number, with a point or a comma.
TEST(ParseCoordinate, Table) {
  const CoordinateCase cases[] = {
      {"55N4500", true, 55.4500}, {"37E3500", true, 37.3500}, {"33S5200", true, -33.5200}, {"74w00", true, -74.00},
      {"0W0735", true, -0.0735},  {"12n3045", true, 12.3045}, {"12N3", false, 0},          {"12N345", false, 0},
      {"N4500", false, 0},        {"12N", false, 0},          {"1xN45", false, 0},         {"12N4x", false, 0},
      {"12.5", true, 12.5},       {"-3,25", true, -3.25},
  };
  for (const CoordinateCase& c : cases) {
    double v = 99;
    EXPECT_EQ(T_Towns::ParseCoordinate(c.Word, v), c.Ok) << c.Word;
    if (c.Ok) {
      EXPECT_NEAR(v, c.Value, 1e-12) << c.Word;
    }
  }
}

// The last two blank-separated words go as the position, so "Oslo 01E00 59N5500 10E4500" keeps
// "01E00" in its name. "Oslo 59N5500" has just two words and loses none. With nothing before the
// "@", the name comes from the text after it.
TEST(ExtractTownName, Table) {
  const struct {
    std::string Text;
    const char* Name;
  } cases[] = {
      {MoscowLine + "@x@y", "Moscow"},
      {"New York   40N4251 74W0023@05W00ST", "New York"},
      {"Oslo 01E00 59N5500 10E4500", "Oslo 01E00"},
      {"Oslo 59N5500   ", "Oslo 59N5500"},
      {"Oslo", "Oslo"},
      {"@only", "only"},
  };
  for (const auto& c : cases) EXPECT_EQ(T_Towns::ExtractTownName(c.Text), c.Name) << c.Text;
}

class AtlasFixture : public ::testing::Test {
 protected:
  // The entries are chosen for their edge cases. "Norway@Ignored" stands before the first region
  // and so shows up in none; "Peru@@PE" still yields the key "PE"; "[[Asia]]" loses both pairs of
  // brackets. Peru's section mixes towns with a header, an empty line and a line starting with a
  // control byte, which must not be listed as towns.
  void SetUp() override {
    WriteAtlas(Dir,
               {"[EUROPE]", "Norway@Ignored", "[Europe]", "Norway", "Peru@@PE", "[EUROPE]", "Albania@AL",
                "[[Asia]]", "Russia@RU@extra", "[Empty]"},
               {{"PE",
                 {"[$COUNTRY=Peru]", "Lima  12S0300  77W0300@Time:Lima@capital", "", "\x03hidden",
                  "Cusco 13S3100 71W5900@Time:Cusco@*", "[$TIME]", "Time:Lima=05W00ST,1/1/1990 05W00SZ", ""}},
                {"AL", {"Tirane 41N2000 19E5000"}},
                {"RU", {"Moscow 55N4521 37E3704@Time:Moscow", "[$TIME]", "Time:Moscow=" + LongHistory()}}});
    // The constructor reads the files, so they have to be written first.
    Atlas = std::make_unique<T_Towns>(Dir.Folder());
  }
  // Thirty years with two changes of 18 characters each, after a first item of 7, make 1087
  // characters, far beyond the 255 of a short string.
  static std::string LongHistory() {
    std::string h = "02E30LM";
    for (int y = 1930; y < 1960; ++y)
      h += ",3/31/" + std::to_string(y) + " 03E00SZ,9/30/" + std::to_string(y) + " 03E00ST";
    return h;
  }
  // Searches the countries of the region selected last, so SelectRegion must come first. The first
  // match wins: "Albania" gives position 2, whose key is empty, not 3. An absent name gives -1,
  // which SelectCountry rejects with an exception.
  int FindCountry(const std::string& name) {
    for (std::size_t i = 0; i < Atlas->Countries.size(); ++i)
      if (Atlas->Countries[i] == name) return static_cast<int>(i);
    return -1;
  }
  // Declared before Atlas, so the atlas is destroyed first and its folder after it.
  TempDir Dir;
  std::unique_ptr<T_Towns> Atlas;
};

TEST_F(AtlasFixture, IndexGivesRegionsAndCountries) {
  EXPECT_EQ(Atlas->Regions, (std::vector<std::string>{"Europe", "Asia", "Empty"}));
  // No region is selected on construction, so there are no countries yet.
  EXPECT_TRUE(Atlas->Countries.empty());
  Atlas->SelectRegion(0);
  // "[EUROPE]" reads as the country "Albania" of the region before it (before any region, as nothing);
  // a line without "@" has no key.
  EXPECT_EQ(Atlas->Countries, (std::vector<std::string>{"Norway", "Peru", "Albania", "Albania"}));
  // Keys and countries share positions, so a country without a key must still hold its place with
  // an empty string; otherwise "AL" would slip to another country.
  std::vector<std::string> keys;
  for (const PTString& k : Atlas->CountryKeys) keys.push_back(k.Value);
  EXPECT_EQ(keys, (std::vector<std::string>{"", "PE", "", "AL"}));
  Atlas->SelectRegion(1);
  EXPECT_EQ(Atlas->Countries, (std::vector<std::string>{"Russia"}));
  EXPECT_EQ(Atlas->CountryKeys[0].Value, "RU");
  Atlas->SelectRegion(2);
  EXPECT_TRUE(Atlas->Countries.empty());
}

TEST_F(AtlasFixture, RegionNameIsCutTo50) {
  // Replaces the files from SetUp; the fixture's own atlas has already read the old ones, so a
  // second one is made to see the long name.
  WriteAtlas(Dir, {"[" + std::string(60, 'r') + "]"}, {});
  T_Towns a(Dir.Folder());
  EXPECT_EQ(a.Regions, (std::vector<std::string>{std::string(50, 'r')}));
}

// "[$TIME]" divides the section: the lines before it are towns, kept whole with their "@" parts,
// and those after it are rules. The empty line is dropped among the towns but kept among the
// rules.
TEST_F(AtlasFixture, SelectCountrySplitsTownsAndRules) {
  Atlas->SelectRegion(0);
  Atlas->SelectCountry(FindCountry("Peru"));
  EXPECT_EQ(Atlas->Towns, (std::vector<std::string>{"Lima  12S0300  77W0300@Time:Lima@capital",
                                                    "Cusco 13S3100 71W5900@Time:Cusco@*"}));
  EXPECT_EQ(Atlas->ZoneRules, (std::vector<std::string>{"Time:Lima=05W00ST,1/1/1990 05W00SZ", ""}));
  // A section whose lines run out before "[$TIME]", and one that no head entry names.
  Atlas->SelectCountry(3);
  EXPECT_EQ(Atlas->Towns, (std::vector<std::string>{"Tirane 41N2000 19E5000"}));
  EXPECT_TRUE(Atlas->ZoneRules.empty());
  Atlas->SelectCountry(0);
  EXPECT_TRUE(Atlas->Towns.empty());
  EXPECT_TRUE(Atlas->ZoneRules.empty());
}

TEST_F(AtlasFixture, BadPositionsAreListErrors) {
  Atlas->SelectRegion(0);
  // Selecting Peru fills the lists, so that finding them empty at the end proves the failed calls
  // cleared them.
  Atlas->SelectCountry(1);
  const struct {
    bool Region;
    int Index;
    const char* Message;
  } cases[] = {{false, 4, "List index out of bounds (4)"},
               {false, -1, "List index out of bounds (-1)"},
               {true, 3, "List index out of bounds (3)"},
               {true, -2, "List index out of bounds (-2)"}};
  for (const auto& c : cases) {
    try {
      c.Region ? Atlas->SelectRegion(c.Index) : Atlas->SelectCountry(c.Index);
      ADD_FAILURE() << c.Index;
    } catch (const std::out_of_range& e) {
      EXPECT_STREQ(e.what(), c.Message);
    }
  }
  // The lists were emptied before the position was checked.
  EXPECT_TRUE(Atlas->Countries.empty());
  EXPECT_TRUE(Atlas->Towns.empty());
}

// One town line and the outputs GetTown must give for it. Latitude and Longitude are packed
// degrees and minutes, Zone packed hours and minutes; where nothing could be worked out they hold
// NotComputed.
struct TownCase {
  std::string Line;
  bool Ok;
  const char* Name;
  const char* Extra;
  double Latitude, Longitude, Zone;
  std::int32_t Code;
};

TEST_F(AtlasFixture, GetTownTable) {
  Atlas->SelectRegion(0);
  Atlas->SelectCountry(FindCountry("Peru"));
  const double nc = NotComputed;
  // With no "@" part, or with a rule key that is not found, the zone falls back on an offset
  // inside the name: "Oslo 02E00" gives 2.00. "@bad" is no rule key but a faulty rule, and gets no
  // such fallback. Lima's rule changed on 1/1/1990 to 05W00SZ, so June 2000 gives -5 plus one
  // summer hour, -4.00. An extra part of "*" comes back empty. Tabs do not part words, so they
  // stay in Quito's name although its position is read.
  const TownCase cases[] = {
      {MoscowLine, true, "Moscow", "", 55.45, 37.35, nc, 0},
      {"Oslo 59N5500 10E4500@01E00ST", true, "Oslo", "", 59.55, 10.45, 1.00, ZoneStandard},
      {"Oslo 02E00 59N5500 10E4500", true, "Oslo 02E00", "", 59.55, 10.45, 2.00, 0},
      {"Oslo 02E00 59N5500 10E4500@Time:Missing", true, "Oslo 02E00", "", 59.55, 10.45, 2.00, 0},
      {"Oslo 02E00 59N5500 10E4500@bad", true, "Oslo 02E00", "", 59.55, 10.45, nc, 0},
      {"Oslo 59N5500@01E00ST", false, "Oslo 59N5500", "", nc, nc, nc, 0},
      {"Oslo 12N3 10E4500@01E00ST", false, "Oslo", "", nc, nc, nc, 0},
      {"Lima  12S0300  77W0300@Time:Lima@capital", true, "Lima", "capital", -12.03, -77.03, -4.00, ZoneSummer},
      {"Cusco 13S3100 71W5900@Time:Cusco@*", true, "Cusco", "", -13.31, -71.59, nc, 0},
      {"Quito\t00S1300\t78W3000@05W00ST", true, "Quito\t00S1300\t78W3000", "", -0.13, -78.30, -5.00, 0},
  };
  for (const TownCase& c : cases) {
    // The starting values differ from the expected ones, so an output that GetTown leaves unset is
    // caught, also where it returns false.
    std::string name = "?", extra = "?", s1 = "?", s2 = "?";
    double lat = 0, lon = 0, zone = 0;
    std::int32_t code = -1;
    EXPECT_EQ(Atlas->GetTown(c.Line, name, extra, s1, s2, DateToCent(2000, 6, 1, 12.0), lat, lon, zone, code), c.Ok)
        << c.Line;
    EXPECT_EQ(name, c.Name) << c.Line;
    EXPECT_EQ(extra, c.Extra) << c.Line;
    EXPECT_EQ(s1 + s2, "") << c.Line;
    EXPECT_NEAR(lat, c.Latitude, 1e-9) << c.Line;
    EXPECT_NEAR(lon, c.Longitude, 1e-9) << c.Line;
    EXPECT_NEAR(zone, c.Zone, 1e-9) << c.Line;
    EXPECT_EQ(code, c.Code) << c.Line;
  }
}

TEST_F(AtlasFixture, GetTownFollowsARuleLongerThanAShortString) {
  Atlas->SelectRegion(1);
  Atlas->SelectCountry(0);
  ASSERT_EQ(Atlas->Towns.size(), 1u);
  // Guards the premise: a shorter rule would pass even if it were cut at 255 characters.
  ASSERT_GT(Atlas->ZoneRules[0].size(), 255u);
  const struct {
    int Y, M, D;
    double Zone;
    // The 1959 changes are the last two items of the rule, so these dates need it read to its end.
    // Local mean time comes from the town's longitude, not from the "02E30" written in the rule:
    // 37 degrees 37 minutes 04 seconds divided by 15 is 2 h 30 min 28 s, packed as 2.3028.
    std::int32_t Code;
  } cases[] = {{1900, 1, 1, 2.3028, ZoneLocalMean},
               {1959, 3, 31, 3.00, ZoneStandard},
               {1959, 4, 1, 4.00, ZoneSummer},
               {1959, 10, 1, 3.00, ZoneStandard}};
  for (const auto& c : cases) {
    std::string name, extra, s1, s2;
    double lat, lon, zone;
    std::int32_t code;
    // The outputs start uninitialised, so a failed call has to end the test before they are read.
    ASSERT_TRUE(Atlas->GetTown(Atlas->Towns[0], name, extra, s1, s2, DateToCent(c.Y, c.M, c.D, 12.0), lat, lon,
                               zone, code));
    EXPECT_NEAR(zone, c.Zone, 1e-9) << c.Y << "-" << c.M;
    EXPECT_EQ(code, c.Code) << c.Y << "-" << c.M;
  }
}

TEST(T_Towns, MissingFilesAreIoErrors) {
  TempDir dir;
  const struct { bool Archive, Index; } cases[] = {{false, false}, {true, false}, {false, true}};
  for (const auto& c : cases) {
    // Clears what the round before left, so that each case starts with neither file.
    std::filesystem::remove_all(dir / "towns.nd");
    std::filesystem::remove_all(dir / "towns.ndx");
    if (c.Archive) WriteLines(dir / "towns.nd", {"[$END]"}, true);
    if (c.Index) WriteLines(dir / "towns.ndx", {"[Europe]"}, false);
    try {
      T_Towns a(dir.Folder());
      ADD_FAILURE() << c.Archive << c.Index;
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "I/O error 2") << c.Archive << c.Index;
    }
  }
  // A folder in the index's place opens but does not read.
  std::filesystem::remove_all(dir / "towns.ndx");
  WriteLines(dir / "towns.nd", {"[$END]"}, true);
  // On Linux, reading a directory fails with EISDIR, 21, where a missing file gives ENOENT, 2.
  std::filesystem::create_directory(dir / "towns.ndx");
  try {
    T_Towns a(dir.Folder());
    ADD_FAILURE();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "I/O error 21");
  }
}

// Open descriptors of this process.
std::size_t OpenFiles() {
  std::size_t n = 0;
  // The iterator holds a descriptor of its own while it counts. It is included in each call alike,
  // so two results can still be compared.
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
  return n;
}

TEST_F(AtlasFixture, AtlasesShareOneIndexAndHoldNoOpenFile) {
  const std::size_t before = OpenFiles();
  std::vector<std::unique_ptr<T_Towns>> pages;
  for (int i = 0; i < 50; ++i) {
    pages.push_back(std::make_unique<T_Towns>(Dir.Folder()));
    pages.back()->SelectRegion(0);
    pages.back()->SelectCountry(1);  // Peru
    EXPECT_EQ(pages.back()->Towns.size(), 2u);
  }
  EXPECT_EQ(OpenFiles(), before);
  // Compares addresses, not contents: equal lists in separate copies would fail here.
  EXPECT_EQ(&pages[0]->Regions, &pages[49]->Regions);
  EXPECT_EQ(&pages[0]->Archive->Entries, &Atlas->Archive->Entries);
  // Each keeps its own current lists.
  pages[1]->SelectRegion(1);
  EXPECT_EQ(pages[0]->Countries.size(), 4u);
  EXPECT_EQ(pages[1]->Countries, (std::vector<std::string>{"Russia"}));
}

TEST_F(AtlasFixture, FilesWrittenAnewAreReadAnew) {
  // The fixture's atlas is still alive with the old index of the same folder, so sharing by folder
  // name alone would hand the old regions to the new atlas.
  WriteAtlas(Dir, {"[Other]", "Chile@CL"}, {{"CL", {"Santiago 33S2700 70W4000"}}});
  T_Towns fresh(Dir.Folder());
  EXPECT_EQ(fresh.Regions, (std::vector<std::string>{"Other"}));
  fresh.SelectRegion(0);
  fresh.SelectCountry(0);
  EXPECT_EQ(fresh.Towns, (std::vector<std::string>{"Santiago 33S2700 70W4000"}));
  // The atlas made before keeps what it read.
  EXPECT_EQ(Atlas->Regions, (std::vector<std::string>{"Europe", "Asia", "Empty"}));
}

// The separator is added when missing and not doubled when present.
TEST(T_Towns, FolderGetsItsSeparator) {
  TempDir dir;
  WriteAtlas(dir, {"[Europe]"}, {});
  EXPECT_EQ(T_Towns(dir.Folder()).Folder, dir.Folder() + "/");
  EXPECT_EQ(T_Towns(dir.Folder() + "/").Folder, dir.Folder() + "/");
}

}  // namespace
