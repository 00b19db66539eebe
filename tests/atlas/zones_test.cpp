/*
 * Checks how a zone is found from text. ZoneRuleText picks a history out of the rule lines,
 * ZoneAtTime walks that history to the item in force at a given time, and ParseZoneToken turns an
 * item's token into an offset and a kind; ParseZoneOffset reads an offset without a kind. Zones
 * are packed as hours, minutes and seconds, so 2.3020 is 2 h 30 min 20 s, with east positive.
 */
#include "atlas/zones.h"
#include "base/calendar.h"
#include "base/numbers.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Changes take effect at noon, so a time built here falls exactly on the boundary.
double Noon(int y, int m, int d) { return DateToCent(y, m, d, 12.0); }

// Longitude matters for LM tokens. Where Ok is false the zone must come back as 0, and a Code of
// -1 means the output was left untouched.
struct TokenCase {
  const char* Token;
  double Longitude;
  bool Ok;
  double Zone;
  std::int32_t Code;
};

TEST(ParseZoneToken, Table) {
  // SZ adds one hour and DZ two: 01W30DZ is -1:30 plus 2:00, or 0.30. AR adds one hour as well,
  // and an unknown kind such as XY counts as standard. LM ignores the written offset and divides
  // the longitude by 15: -74 degrees give -4 h 56 min, packed as -4.5600. A token of two letters
  // or none fails before the code is set; the longer faulty ones fail after it became
  // ZoneStandard.
  const TokenCase cases[] = {
      {"03E00ST", 0, true, 3.00, ZoneStandard},
      {"03e00st", 0, true, 3.00, ZoneStandard},
      {"05W00SZ", 0, true, -4.00, ZoneSummer},
      {"01W30DZ", 0, true, 0.30, ZoneDoubleSummer},
      {"00W30SZ", 0, true, 0.30, ZoneSummer},
      {"02E00AR", 0, true, 3.00, ZoneAr},
      {"02E00LM", 37.3500, true, 2.3020, ZoneLocalMean},
      {"00W00LM", -74.0, true, -4.5600, ZoneLocalMean},
      {"05E30XY", 0, true, 5.30, ZoneStandard},
      {"03E00", 0, false, 0, ZoneStandard},  // "00" is taken as the kind; "03E" has no minutes
      {"0300ST", 0, false, 0, ZoneStandard},
      {"ST", 0, false, 0, -1},
      {"", 0, false, 0, -1},
      {"xxE00ST", 0, false, 0, ZoneStandard},
  };
  for (const TokenCase& c : cases) {
    double zone = 99;
    std::int32_t code = -1;
    EXPECT_EQ(ParseZoneToken(c.Token, c.Longitude, zone, code), c.Ok) << c.Token;
    EXPECT_NEAR(zone, c.Ok ? c.Zone : 0, 1e-9) << c.Token;
    EXPECT_EQ(code, c.Code) << c.Token;
  }
}

// "03E00" is complete here, although ParseZoneToken refuses it for want of a kind. A west offset
// is negative as a whole: "05w30" is minus 5 h 30 min.
TEST(ParseZoneOffset, Table) {
  const struct {
    const char* Text;
    bool Ok;
    double Zone;
  } cases[] = {
      {"03E00", true, 3.00}, {"05w30", true, -5.30}, {"12E45", true, 12.45},
      {"Moscow", false, 0},  {"0300", false, 0},     {"03E", false, 0},
  };
  for (const auto& c : cases) {
    double zone = 99;
    EXPECT_EQ(ParseZoneOffset(c.Text, zone), c.Ok) << c.Text;
    EXPECT_NEAR(zone, c.Ok ? c.Zone : 0, 1e-9) << c.Text;
  }
}

TEST(ZoneAtTime, ChangesApplyFromNoonAfterTheirDate) {
  // The first item has no date and holds for all times before the first change; the last item
  // holds from its date on. At noon on 3/31/1991 the old 3.00 still applies, and just after it 3
  // plus one summer hour.
  const std::string h = "03E00ST,3/31/1991 03E00SZ,9/29/1991 03E00ST";
  const struct {
    double T;
    double Zone;
    std::int32_t Code;
  } cases[] = {
      {Noon(1900, 1, 1), 3.00, ZoneStandard},  {Noon(1991, 3, 30), 3.00, ZoneStandard},
      {Noon(1991, 3, 31), 3.00, ZoneStandard}, {Noon(1991, 3, 31) + 1e-9, 4.00, ZoneSummer},
      {Noon(1991, 4, 1), 4.00, ZoneSummer},    {Noon(1991, 9, 29), 4.00, ZoneSummer},
      {Noon(1991, 9, 30), 3.00, ZoneStandard}, {Noon(2020, 1, 1), 3.00, ZoneStandard},
  };
  for (const auto& c : cases) {
    std::int32_t code = -1;
    EXPECT_NEAR(ZoneAtTime(h, c.T, 0, code), c.Zone, 1e-9) << c.T;
    EXPECT_EQ(code, c.Code) << c.T;
  }
}

TEST(ZoneAtTime, ItemForms) {
  const struct {
    const char* History;
    double Zone;
    std::int32_t Code;
  } cases[] = {
      {"01E00ST", 1.00, ZoneStandard},
      {" 01 E 00 SZ ", 2.00, ZoneSummer},                     // blanks of the first item vanish
      {",,01E00ST,,1/1/1950 02E00ST,,", 2.00, ZoneStandard},  // empty items vanish
      {"02E30LM,1/1/3000 01E00ST", 2.3020, ZoneLocalMean},
      {"", NotComputed, -1},
      {",,,", NotComputed, -1},
      {"03E00ST,3/31/1991", NotComputed, -1},     // second item without its token
      {"03E00ST,3/31 03E00SZ", NotComputed, -1},  // date without a year
      {"03E00,3/31/1991 03E00SZ", NotComputed, -1},
      {"03E00ST,3/31/1991 03E00SZ,9/29/1991 bad", NotComputed, -1},
  };
  // Failures leave the code at -1. A bad first item spoils the history even though June 2000 lies
  // past the second item's date.
  for (const auto& c : cases) {
    std::int32_t code = -1;
    EXPECT_NEAR(ZoneAtTime(c.History, Noon(2000, 6, 1), 37.35, code), c.Zone, 1e-9) << c.History;
    EXPECT_EQ(code, c.Code) << c.History;
  }
}

TEST(ZoneAtTime, HistoryLongerThanAShortString) {
  std::string h = "02E00ST";
  // 101 years with two changes each give 3744 characters; the answer for December 2020 depends on
  // the very last item.
  for (int y = 1920; y <= 2020; ++y) {
    const std::string year = std::to_string(y);
    h += ",3/28/" + year + " 02E00SZ,10/25/" + year + " 02E00ST";
  }
  ASSERT_GT(h.size(), 3000u);
  std::int32_t code = -1;
  EXPECT_NEAR(ZoneAtTime(h, Noon(2020, 7, 1), 0, code), 3.00, 1e-9);
  EXPECT_EQ(code, ZoneSummer);
  EXPECT_NEAR(ZoneAtTime(h, Noon(2020, 12, 1), 0, code), 2.00, 1e-9);
  EXPECT_EQ(code, ZoneStandard);
  EXPECT_NEAR(ZoneAtTime(h, Noon(1919, 7, 1), 0, code), 2.00, 1e-9);
}

TEST(ZoneAtTime, EachItemIsReadToItsFirst255Characters) {
  std::string pad(300, ' ');
  std::int32_t code = -1;
  // The token lies beyond character 255 of its item, so the item has none.
  EXPECT_EQ(ZoneAtTime("01E00ST,1/1/1950" + pad + "02E00ST", Noon(2000, 1, 1), 0, code), NotComputed);
  // Here the token ends at character 16 of its item, so the cut removes nothing but blanks.
  EXPECT_NEAR(ZoneAtTime("01E00ST,1/1/1950 02E00ST" + pad, Noon(2000, 1, 1), 0, code), 2.00, 1e-9);
}

TEST(ZoneRuleText, Table) {
  const std::vector<std::string> rules = {"XMskTime=09E00ST", "MskTime=03E00ST,3/31/1991 03E00SZ=junk",
                                          "Time:Europe/Oslo=01E00ST"};
  const struct {
    const char* Key;
    const char* Result;
  } cases[] = {
      {"Msk Time", "09E00ST"},  // contained anywhere: the first line holding "MskTime=" wins
      {"Time:Europe/Oslo", "01E00ST"},
      {"msktime", ""},  // the rule key's case counts
      {"NoSuchTime", ""},
      {"01E00 ST", "01E00 ST"},  // no "TIME": the key itself, blanks kept
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ZoneRuleText(c.Key, rules), c.Result) << c.Key;
  // Without the line that also contains the key, the right one is found; its text ends at the next
  // "=", which drops "=junk".
  EXPECT_EQ(ZoneRuleText("MskTime", {"MskTime=03E00ST,3/31/1991 03E00SZ=junk"}), "03E00ST,3/31/1991 03E00SZ");
}

}  // namespace
