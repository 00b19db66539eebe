// The main page on the shipped atlas: its initial state, the pickers of both persons sharing one
// atlas, and the coordinate fields a chosen town fills.
#include <gtest/gtest.h>

#include <ctime>
#include <regex>

#include "atlas/towns.h"
#include "base/text.h"
#include "web/main_page.h"
#include "web/server_controller.h"
#include "web/toolkit/server.h"
#include "web/toolkit/session.h"

namespace {

const std::string DataFolder = std::string(SYN_SOURCE_DIR) + "/data/";

std::time_t LocalTime(int year, int month, int day, int hour, int minute) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_isdst = -1;
  return std::mktime(&t);
}

int IndexOf(const std::vector<std::string>& items, const std::string& prefix) {
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i].rfind(prefix, 0) == 0) return static_cast<int>(i);
  ADD_FAILURE() << "no entry " << prefix;
  return -1;
}

class TMainPageTest : public ::testing::Test {
 protected:
  TformMain& NewPage(std::time_t now = LocalTime(2026, 3, 5, 10, 30)) {
    return Session.CreateForm<TformMain>(
        TMainPageOptions{MakeServiceConfig(DataFolder), [now] { return now; }, {}});
  }
  // What the toolkit does for a list that posts: the selection is applied, then the handler runs.
  static void Choose(TIWComboBox& list, const std::string& prefix) {
    list.ItemIndex = IndexOf(list.Items, prefix);
    list.OnChange(list);
  }
  void ChoosePlace(TformMain& page, int person, const std::string& region, const std::string& country,
                   const std::string& town) {
    TformMain::TPerson& p = page.Person(person);
    Choose(*p.Region, region);
    Choose(*p.Country, country);
    Choose(*p.Town, town);
  }
  TIWSession Session{"test"};
};

TEST_F(TMainPageTest, NewPageShowsTheServerTimeForPersonOneAndTheDefaultsForPersonTwo) {
  struct {
    int Hour, Minute;
    const char* Shown;
    int Pm;
  } cases[] = {
      {0, 7, "12:07", 0}, {14, 5, "2:05", 1}, {12, 0, "12:00", 1}, {23, 59, "11:59", 1}, {9, 10, "9:10", 0}};
  for (const auto& c : cases) {
    TformMain& page = NewPage(LocalTime(2026, 3, 5, c.Hour, c.Minute));
    TformMain::TPerson& p1 = page.Person(1);
    EXPECT_EQ(p1.Time->Text, c.Shown);
    EXPECT_EQ(p1.AmPm->ItemIndex, c.Pm) << c.Shown;
    EXPECT_EQ(p1.Year->Text, "2026");
    EXPECT_EQ(p1.Month->Text(), "Mar");
    EXPECT_EQ(p1.Day->Text, "5");
  }
  TformMain& page = NewPage();
  TformMain::TPerson& p2 = page.Person(2);
  EXPECT_EQ(p2.Day->Text, "1");
  EXPECT_EQ(p2.Month->Text(), "Oct");
  EXPECT_EQ(p2.Year->Text, "2006");
  EXPECT_EQ(p2.Time->Text, "9:00");
  EXPECT_EQ(p2.AmPm->Text(), "AM");
  EXPECT_EQ(page.Person(1).Sex->Text(), "Male");
  EXPECT_EQ(p2.Sex->Text(), "Female");
  EXPECT_EQ(p2.Name->Name(), "IWEdit5A");
  EXPECT_EQ(p2.Latitude->Text, "40.43");
  EXPECT_EQ(p2.LatSide->Text(), "N");
  EXPECT_EQ(p2.Longitude->Text, "74.00");
  EXPECT_EQ(p2.LonSide->Text(), "W");
  EXPECT_EQ(p2.Zone->Text, "5");
  EXPECT_EQ(p2.ZoneSide->Text(), "W");
  EXPECT_FALSE(page.IWButton1->Enabled);
  EXPECT_TRUE(page.IWButton7->Visible);
  EXPECT_FALSE(page.IWURL2->Visible);
  EXPECT_FALSE(page.IWMemo1->Visible);
  EXPECT_FALSE(page.CalculateBusy);
  EXPECT_TRUE(page.Chart(1).Birth.TownName.empty());
}

TEST_F(TMainPageTest, BothRegionListsHoldTheAtlasRegionsInOrder) {
  TformMain& page = NewPage();
  T_Towns atlas(DataFolder);
  ASSERT_FALSE(atlas.Regions.empty());
  for (int n : {1, 2}) {
    EXPECT_EQ(page.Person(n).Region->Items, atlas.Regions);
    EXPECT_EQ(page.Person(n).Region->ItemIndex, -1);
    EXPECT_TRUE(page.Person(n).Country->Items.empty());
    EXPECT_TRUE(page.Person(n).Town->Items.empty());
  }
}

// What every page shows alike costs one copy in the process, not one per visitor.
TEST_F(TMainPageTest, PagesShareTheListsTheyShowAlike) {
  TformMain& first = NewPage();
  TformMain& second = NewPage();
  for (auto list : {&TformMain::TPerson::Region, &TformMain::TPerson::Month, &TformMain::TPerson::LonSide})
    EXPECT_EQ(&(first.Person(1).*list)->Items.Entries(), &(second.Person(2).*list)->Items.Entries());
  Choose(*first.Person(1).Region, "Africa");
  EXPECT_FALSE(first.Person(1).Country->Items.empty());
  EXPECT_TRUE(second.Person(1).Country->Items.empty());
}

TEST_F(TMainPageTest, RegionEmptiesCountryAndTownCountryEmptiesOnlyTown) {
  TformMain& page = NewPage();
  TformMain::TPerson& p = page.Person(1);
  ChoosePlace(page, 1, "Americas", "Peru", "Lima");
  Choose(*p.Country, "Argentina");
  EXPECT_EQ(p.Country->Text(), "Argentina");
  EXPECT_EQ(p.Town->ItemIndex, -1);
  EXPECT_GE(IndexOf(p.Town->Items, "Buenos Aires"), 0);
  Choose(*p.Region, "Africa");
  EXPECT_EQ(p.Country->ItemIndex, -1);
  EXPECT_TRUE(p.Town->Items.empty());
  // Names are shortened for the list: countries to 18 characters, towns to 24.
  EXPECT_EQ(p.Country->Items[static_cast<std::size_t>(IndexOf(p.Country->Items, "Central African"))],
            "Central African ..");
  for (const auto& name : p.Country->Items) EXPECT_LE(name.size(), 18u);
  Choose(*p.Country, "South Africa");
  for (const auto& name : p.Town->Items) EXPECT_LE(name.size(), 24u);
  // Person 2's lists were never touched.
  EXPECT_TRUE(page.Person(2).Country->Items.empty());
}

TEST_F(TMainPageTest, ChangeWithoutSelectionDoesNothing) {
  TformMain& page = NewPage();
  TformMain::TPerson& p = page.Person(1);
  ChoosePlace(page, 1, "Americas", "Peru", "Lima");
  const auto countries = p.Country->Items;
  const auto towns = p.Town->Items;
  const std::string latitude = p.Latitude->Text;
  p.Town->ItemIndex = -1;
  p.Town->OnChange(*p.Town);
  p.Country->ItemIndex = -1;
  p.Country->OnChange(*p.Country);
  p.Region->ItemIndex = -1;
  p.Region->OnChange(*p.Region);
  EXPECT_EQ(p.Country->Items, countries);
  EXPECT_EQ(p.Town->Items, towns);
  EXPECT_EQ(p.Latitude->Text, latitude);
}

TEST_F(TMainPageTest, TownFillsCoordinatesAndZoneWithTheirSides) {
  TformMain& page = NewPage();
  struct {
    int Person;
    const char *Region, *Country, *Town, *Lat, *LatSide, *Lon, *LonSide, *Zone, *ZoneSide;
  } cases[] = {
      {1, "Americas", "Peru", "Lima", "12.0235", "S", "77.0142", "W", "5.0000", "W"},
      {2, "Australia", "Australia", "Sydney", "33.5204", "S", "151.1226", "E", "10.0000", "E"},
      {1, "Russia", "Moscow", "Moscow", "55.4508", "N", "37.3656", "E", "3.0000", "E"},
  };
  for (const auto& c : cases) {
    TformMain::TPerson& p = page.Person(c.Person);
    p.Month->ItemIndex = 5;  // June: no summer time in Lima, Sydney's winter, Moscow in 2026
    p.Year->Text = "2026";
    ChoosePlace(page, c.Person, c.Region, c.Country, c.Town);
    EXPECT_EQ(p.Latitude->Text, c.Lat) << c.Town;
    EXPECT_EQ(p.LatSide->Text(), c.LatSide) << c.Town;
    EXPECT_EQ(p.Longitude->Text, c.Lon) << c.Town;
    EXPECT_EQ(p.LonSide->Text(), c.LonSide) << c.Town;
    EXPECT_EQ(p.Zone->Text, c.Zone) << c.Town;
    EXPECT_EQ(p.ZoneSide->Text(), c.ZoneSide) << c.Town;
  }
}

TEST_F(TMainPageTest, ZoneIsTheOneInForceAtNoonOfTheTypedDateUntilTheTownIsChosenAgain) {
  TformMain& page = NewPage();
  TformMain::TPerson& p = page.Person(2);
  p.Year->Text = "2006";
  p.Month->ItemIndex = 0;
  p.Day->Text = "15";
  ChoosePlace(page, 2, "Russia", "Moscow", "Moscow");
  EXPECT_EQ(p.Zone->Text, "3.0000");
  p.Month->ItemIndex = 6;  // July 2006: Moscow summer time
  EXPECT_EQ(p.Zone->Text, "3.0000");
  p.Town->OnChange(*p.Town);
  EXPECT_EQ(p.Zone->Text, "4.0000");
  // Unreadable date fields read as the year 2006 and the day 1, as "Calculate!" reads them.
  p.Year->Text = "20x6";
  p.Day->Text = "";
  p.Month->ItemIndex = 0;
  p.Town->OnChange(*p.Town);
  EXPECT_EQ(p.Zone->Text, "3.0000");
}

TEST_F(TMainPageTest, PickersShareTheAtlasCurrentLists) {
  TformMain& page = NewPage();
  Choose(*page.Person(1).Region, "Americas");
  Choose(*page.Person(2).Region, "Europe");
  // Person 1 picks by position in person 1's list, which the atlas reads in Europe's list.
  TIWComboBox& countries1 = *page.Person(1).Country;
  countries1.ItemIndex = 0;
  countries1.OnChange(countries1);
  T_Towns atlas(DataFolder);
  atlas.SelectRegion(IndexOf(atlas.Regions, "Europe"));
  atlas.SelectCountry(0);
  ASSERT_EQ(page.Person(1).Town->Items.size(), atlas.Towns.size());
  EXPECT_EQ(page.Person(1).Town->Items.front(),
            AbbreviateText(ExtractWord(1, TranslateChars(atlas.Towns.front()).view(), TCharSet("@")), 24).str());
}

// The page's idle holders: an event list from the create handler, freed by the destroy handler
// with the grids, which stay empty.
TEST_F(TMainPageTest, CreateMakesAnEmptyEventListAndDestroyFreesIt) {
  TformMain& page = NewPage();
  ASSERT_NE(page.SingleEvents, nullptr);
  EXPECT_EQ(page.SingleEvents->FilledCount(), 0u);
  EXPECT_EQ(page.SingleEvents->Entry(TSingleEventsList::EntryCount - 1), nullptr);
  for (const auto& grid : page.Grids) EXPECT_EQ(grid, nullptr);
  page.Grids[1] = std::make_unique<TObjectGrid>(1, 1);  // what the destroy handler frees if it is there
  page.SingleEvents->SetEntry(3, std::make_unique<TSingleEvent>());
  page.IWAppFormDestroy(nullptr);
  EXPECT_EQ(page.SingleEvents, nullptr);
  EXPECT_EQ(page.Grids[1], nullptr);
}

TEST(ShowCoordinateTest, WritesPackedDegreesAndTheSide) {
  TIWSession session("s");
  TIWAppForm form(session, "f");
  TIWEdit& edit = form.Add<TIWEdit>("e");
  TIWComboBox& list = form.Add<TIWComboBox>("l");
  list.Items = {"N", "S"};
  struct {
    double X;
    const char* Text;
    int Side;
  } cases[] = {{40.43, "40.4300", 0},   {-74.0, "74.0000", 1},       {0.0, "0.0000", 1},
               {-0.00004, "0.0000", 1}, {-0.0, "0.0000", 1},         {151.13, "151.1300", 0},
               {-12.03, "12.0300", 1},  {1234.56789, "1234.5679", 0}};
  for (const auto& c : cases) {
    TformMain::ShowCoordinate(edit, list, c.X);
    EXPECT_EQ(edit.Text, c.Text) << c.X;
    EXPECT_EQ(list.ItemIndex, c.Side) << c.X;
  }
}

// Through the toolkit: a position beyond the shared list is an alert, and the page goes on.
TEST(MainPageServerTest, PositionBeyondTheSharedListIsAnAlertAndThePageGoesOn) {
  TIWServer server(
      std::make_unique<TIWServerController>(),
      [](TIWSession& s) -> TIWAppForm& {
        return s.CreateForm<TformMain>(TMainPageOptions{MakeServiceConfig(DataFolder), {}, {}});
      },
      {}, false);
  TIWResponse r = server.HandleRequest({"GET", "/", "", {}, ""});
  ASSERT_EQ(r.Status, 302);
  std::string sid = r.Headers[0].second.substr(1, 32);
  std::string track;
  auto post = [&](const std::string& fields) {
    TIWResponse resp = server.HandleRequest(
        {"POST", "/" + sid + "/EXEC", "", {}, "IW_FormName=formMain&IW_TrackID=" + track + "&" + fields});
    std::smatch m;
    if (std::regex_search(resp.Body, m, std::regex("name=\"IW_TrackID\" value=\"(\\d+)\""))) track = m[1];
    return resp;
  };
  track = "0";
  r = server.HandleRequest({"GET", "/" + sid + "/", "", {}, ""});
  track = "1";
  T_Towns atlas(DataFolder);
  const int americas = IndexOf(atlas.Regions, "Americas");
  const int antarctica = IndexOf(atlas.Regions, "Antarctica");
  atlas.SelectRegion(antarctica);
  const int beyond = static_cast<int>(atlas.Countries.size()) + 2;
  post("IWComboBox2=" + std::to_string(americas) + "&IW_Action=IWComboBox2");
  post("IWComboBox2A=" + std::to_string(antarctica) + "&IW_Action=IWComboBox2A");
  r = post("IWComboBox3=" + std::to_string(beyond) + "&IW_Action=IWComboBox3");
  EXPECT_EQ(r.Status, 200);
  EXPECT_NE(r.Body.find("alert(\"List index out of bounds (" + std::to_string(beyond) + ")\")"), std::string::npos)
      << r.Body.substr(r.Body.size() - 300);
  r = post("IWComboBox3=0&IW_Action=IWComboBox3");
  EXPECT_EQ(r.Body.find("alert("), std::string::npos);
  EXPECT_NE(r.Body.find("id=\"IWComboBox4\""), std::string::npos);
}

TEST(MainPageServerTest, MissingAtlasLeavesNoPageAndNoSession) {
  TIWServer server(
      std::make_unique<TIWServerController>(),
      [](TIWSession& s) -> TIWAppForm& {
        return s.CreateForm<TformMain>(TMainPageOptions{MakeServiceConfig("/nonexistent-folder/"), {}, {}});
      },
      {}, false);
  TIWResponse r = server.HandleRequest({"GET", "/", "", {}, ""});
  EXPECT_EQ(r.Status, 500);
  EXPECT_NE(r.Body.find("I/O error"), std::string::npos);
  EXPECT_EQ(server.SessionCount(), 0u);
}

}  // namespace
