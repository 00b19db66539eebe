// The main page on the shipped atlas: its initial state, the pickers of both persons, each keeping
// its own selection, the coordinate fields a chosen town fills, and the zone "Calculate!" takes
// for the date typed at last.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <map>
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
  // Country names are shortened for the list to 18 characters; towns show whole, so that no two
  // read alike.
  EXPECT_EQ(p.Country->Items[static_cast<std::size_t>(IndexOf(p.Country->Items, "Central African"))],
            "Central African ..");
  for (const auto& name : p.Country->Items) EXPECT_LE(name.size(), 18u);
  ChoosePlace(page, 1, "Europe", "Sweden", "Stockholm");
  T_Towns atlas(DataFolder);
  atlas.SelectRegion(IndexOf(atlas.Regions, "Europe"));
  atlas.SelectCountry(IndexOf(atlas.Countries, "Sweden"));
  const std::string& line = atlas.Towns[static_cast<std::size_t>(p.Town->ItemIndex)];
  EXPECT_EQ(p.Town->Text(), ExtractWord(1, TranslateChars(line).view(), TCharSet("@")));
  EXPECT_GT(p.Town->Text().size(), 24u);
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

// Each person's lists keep their own selection, whatever the other person chose in between.
TEST_F(TMainPageTest, EachPersonsChoiceStaysTheirsWhateverTheOtherChooses) {
  const auto fields = [](TformMain::TPerson& p) {
    return p.Latitude->Text + p.LatSide->Text() + " " + p.Longitude->Text + p.LonSide->Text();
  };
  // Each town's coordinates as a page that chose nothing else shows them.
  std::map<std::string, std::string> alone;
  for (const auto& [country, town] : {std::pair{"France", "Paris"}, {"Sweden", "Stockholm"}}) {
    TformMain& fresh = NewPage();
    ChoosePlace(fresh, 1, "Europe", country, town);
    alone[town] = fields(fresh.Person(1));
  }
  TformMain& first = NewPage();
  ChoosePlace(first, 2, "Africa", "Algeria", "Algiers");
  alone["Algiers"] = fields(first.Person(2));

  TformMain& page = NewPage();
  TformMain::TPerson& p1 = page.Person(1);
  TformMain::TPerson& p2 = page.Person(2);
  Choose(*p1.Region, "Europe");
  Choose(*p2.Region, "Africa");
  // Person 1's country by its place in person 1's own list.
  Choose(*p1.Country, "France");
  EXPECT_TRUE(std::any_of(p1.Town->Items.begin(), p1.Town->Items.end(),
                          [](const std::string& town) { return town.starts_with("Paris "); }));
  Choose(*p2.Country, "Algeria");
  Choose(*p1.Town, "Paris");
  Choose(*p2.Town, "Algiers");
  EXPECT_EQ(fields(p1), alone["Paris"]);
  EXPECT_EQ(fields(p2), alone["Algiers"]);
  EXPECT_NE(alone["Paris"], alone["Algiers"]);
  // Person 1 picks the same town again after person 2's choice: still Paris.
  p1.Latitude->Text = "0";
  Choose(*p1.Town, "Paris");
  EXPECT_EQ(fields(p1), alone["Paris"]);
  EXPECT_EQ(fields(p2), alone["Algiers"]);
  Choose(*p2.Region, "Europe");
  Choose(*p2.Country, "Sweden");
  Choose(*p1.Town, "Paris");
  EXPECT_EQ(fields(p1), alone["Paris"]);
  Choose(*p2.Town, "Stockholm");
  EXPECT_EQ(fields(p2), alone["Stockholm"]);
  EXPECT_EQ(page.Pick(1).Town.Name, "Paris");
  EXPECT_EQ(page.Pick(2).Town.Name, "Stockholm");
}

// "Calculate!" takes the zone of a town still chosen for the date typed at last; a zone the
// visitor typed stays.
TEST_F(TMainPageTest, CalculateTakesTheTownsZoneForTheDateTypedLastAndKeepsATypedZone) {
  TformMain& page = NewPage();
  page.MakeReport = [](TCalculatePage&) {};
  TformMain::TPerson& p = page.Person(1);
  page.Person(1).Name->Text = "Ann";
  page.Person(2).Name->Text = "Bob";
  p.Year->Text = "1985";
  p.Month->ItemIndex = 0;
  p.Day->Text = "15";
  ChoosePlace(page, 1, "Europe", "France", "Paris");
  EXPECT_EQ(p.Zone->Text, "1.0000");
  // Person 2's lists move the atlas in between.
  ChoosePlace(page, 2, "Africa", "Algeria", "Algiers");
  p.Month->ItemIndex = 6;  // July 1985: summer time in Paris
  const auto calculate = [&] { page.IWButton1Click(*page.IWButton1); };
  calculate();
  EXPECT_EQ(p.Zone->Text, "2.0000");
  EXPECT_EQ(p.ZoneSide->Text(), "E");
  EXPECT_NEAR(page.Chart(1).Birth.Zone, 2.0, 1e-12);
  EXPECT_EQ(page.Chart(1).Birth.TownName, "Paris");
  EXPECT_EQ(page.Chart(2).Birth.TownName, "Algiers");
  p.Month->ItemIndex = 0;  // and back to winter
  calculate();
  EXPECT_EQ(p.Zone->Text, "1.0000");
  // A typed zone is the visitor's, even where it reads as the town's.
  for (const char* typed : {"1", "0.0000"}) {
    p.Zone->Text = typed;
    p.Month->ItemIndex = 6;
    calculate();
    EXPECT_EQ(p.Zone->Text, typed);
    EXPECT_NEAR(page.Chart(1).Birth.Zone, std::atof(typed), 1e-12);
  }
  // So is a zone on the other side, and a town no longer chosen keeps whatever the field holds.
  ChoosePlace(page, 1, "Europe", "France", "Paris");
  p.ZoneSide->ItemIndex = 1;
  calculate();
  EXPECT_EQ(p.Zone->Text + p.ZoneSide->Text(), "2.0000W");
  p.ZoneSide->ItemIndex = 0;
  Choose(*p.Country, "Sweden");
  p.Month->ItemIndex = 0;
  calculate();
  EXPECT_EQ(p.Zone->Text, "2.0000");
  EXPECT_EQ(page.Chart(1).Birth.TownName, "");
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

// Through the toolkit: person 1's country is read in person 1's list, also when person 2's region
// has fewer countries than that position.
TEST(MainPageServerTest, CountryPositionIsReadInThePersonsOwnList) {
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
  const int europe = IndexOf(atlas.Regions, "Europe");
  const int antarctica = IndexOf(atlas.Regions, "Antarctica");
  atlas.SelectRegion(europe);
  const int sweden = IndexOf(atlas.Countries, "Sweden");
  atlas.SelectRegion(antarctica);
  ASSERT_GT(sweden, static_cast<int>(atlas.Countries.size()));
  post("IWComboBox2=" + std::to_string(europe) + "&IW_Action=IWComboBox2");
  post("IWComboBox2A=" + std::to_string(antarctica) + "&IW_Action=IWComboBox2A");
  r = post("IWComboBox3=" + std::to_string(sweden) + "&IW_Action=IWComboBox3");
  EXPECT_EQ(r.Status, 200);
  EXPECT_EQ(r.Body.find("alert("), std::string::npos) << r.Body.substr(r.Body.size() - 300);
  EXPECT_NE(r.Body.find(">Stockholm "), std::string::npos);
}

TEST(MainPageServerTest, MissingAtlasLeavesNoPageAndNoSessionAndTellsOnlyTheLog) {
  std::vector<std::string> logged;
  auto controller = std::make_unique<TIWServerController>();
  controller->LogError = [&](const std::string& line) { logged.push_back(line); };
  TIWServer server(
      std::move(controller),
      [](TIWSession& s) -> TIWAppForm& {
        return s.CreateForm<TformMain>(TMainPageOptions{MakeServiceConfig("/nonexistent-folder/"), {}, {}});
      },
      {}, false);
  TIWResponse r = server.HandleRequest({"GET", "/", "", {}, ""});
  EXPECT_EQ(r.Status, 500);
  EXPECT_EQ(r.Body.find("I/O error"), std::string::npos);
  EXPECT_NE(r.Body.find("<title>Hallard Synastry Report</title>"), std::string::npos);
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_NE(logged[0].find("I/O error 2"), std::string::npos) << logged[0];
  EXPECT_EQ(server.SessionCount(), 0u);
}

}  // namespace
