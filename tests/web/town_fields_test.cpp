// What a chosen town writes into a person's coordinate and zone fields, on a small atlas of towns
// that the shipped one has no example of: a line without readable coordinates, a zone that does
// not read, Greenwich itself and local mean time; and an atlas that can no longer be read.
#include <gtest/gtest.h>

#include <string>

#include "tests/atlas/fixture.h"
#include "web/main_page.h"
#include "web/toolkit/session.h"
#include "web/toolkit/visitor_error.h"

namespace {

TEST(TownFields, WhatAChosenTownWritesIntoTheFields) {
  TempDir dir;
  const std::vector<std::string> towns = {
      "Nowhere 12N3 10E4500@01E00ST",      // one digit of minutes: no coordinates
      "Badzone 59N5500 10E4500@bad",       // coordinates, but no zone
      "Greenwich 51N2840 0W0000@00E00ST",  // zero longitude and zone
      "Oslo 59N5500 10E4500@01E00ST",
      "Quito 00S1300 78W3000@05W00LM",  // 78 degrees 30 minutes west: 5 h 14 min
  };
  std::vector<std::string> section = towns;
  section.push_back("[$TIME]");
  WriteAtlas(dir, {"[Test]", "Land@LD"}, {{"LD", section}});

  struct TCase {
    const char* Lat;
    const char* LatSide;
    const char* Lon;
    const char* LonSide;
    const char* Zone;
    const char* ZoneSide;
  } cases[] = {
      {"40.43", "N", "74.00", "W", "5", "W"},  // the fields keep what they had
      {"59.5500", "N", "10.4500", "E", "5", "W"},      {"51.2840", "N", "0.0000", "W", "0.0000", "W"},
      {"59.5500", "N", "10.4500", "E", "1.0000", "E"}, {"0.1300", "S", "78.3000", "W", "5.1400", "W"},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(towns[i]);
    TIWSession session("s");
    TformMain& page =
        session.CreateForm<TformMain>(TMainPageOptions{MakeServiceConfig(dir.Folder()), {}, dir.Folder() + "/"});
    TformMain::TPerson& p = page.Person(1);
    for (TIWComboBox* list : {p.Region, p.Country, p.Town}) {
      list->ItemIndex = list == p.Town ? static_cast<int>(i) : 0;
      list->OnChange(*list);
    }
    const TCase& c = cases[i];
    EXPECT_EQ(p.Latitude->Text, c.Lat);
    EXPECT_EQ(p.LatSide->Text(), c.LatSide);
    EXPECT_EQ(p.Longitude->Text, c.Lon);
    EXPECT_EQ(p.LonSide->Text(), c.LonSide);
    EXPECT_EQ(p.Zone->Text, c.Zone);
    EXPECT_EQ(p.ZoneSide->Text(), c.ZoneSide);
  }
}

// The archive gone while the page lives: the visitor gets a plain text, the log the error itself.
TEST(TownFields, AnAtlasThatCannotBeReadIsAPlainTextForTheVisitor) {
  TempDir dir;
  WriteAtlas(dir, {"[Test]", "Land@LD"}, {{"LD", {"Oslo 59N5500 10E4500@01E00ST", "[$TIME]"}}});
  TIWSession session("s");
  TformMain& page =
      session.CreateForm<TformMain>(TMainPageOptions{MakeServiceConfig(dir.Folder()), {}, dir.Folder() + "/"});
  TformMain::TPerson& p = page.Person(2);
  p.Region->ItemIndex = 0;
  p.Region->OnChange(*p.Region);
  std::filesystem::remove(dir / "towns.nd");
  p.Country->ItemIndex = 0;
  try {
    p.Country->OnChange(*p.Country);
    ADD_FAILURE() << "the archive was read";
  } catch (const TIWVisitorError& e) {
    EXPECT_STREQ(e.what(), AtlasFailedText);
    EXPECT_EQ(e.Detail, "I/O error 2");
  }
}

}  // namespace
