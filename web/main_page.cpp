/*
 * Builds one session's input form and turns the visitor's picks and typed text into what the
 * report calculation reads. The constructor lays out and wires the controls, then ends in
 * IWAppFormCreate, which opens the atlas and puts the current date and time into the first
 * person's fields. A pick in a Region, Country or Town list is stored in that person's TAtlasPick
 * and fills the next list or the coordinate fields. The single Atlas object holds one region and
 * one country at a time, so HoldInAtlas must run before its lists are read. "Calculate!" passes
 * both persons' fields to CalculateClick, with a hook that renews the town zones.
 */
#include "web/main_page.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "atlas/towns.h"
#include "base/calendar.h"
#include "base/errors.h"
#include "base/numbers.h"
#include "base/text.h"
#include "report/report.h"
#include "web/credit_card.h"
#include "web/report_quota.h"
#include "web/toolkit/session.h"
#include "web/toolkit/visitor_error.h"

namespace {

// The lists every main page shows alike: one copy for the process.
const TItemList MonthNames =
    TItemList::Constant({"Jan", "Feb", "Mar", "Apr", "May", "June", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"});
const TItemList SexNames = TItemList::Constant({"Female", "Male"});
// SetupPage writes the pm flag from HourTo12 straight into the list index, so AM has to stay at 0
// and PM at 1.
const TItemList AmPmNames = TItemList::Constant({"AM", "PM"});
// The positive side comes first here and in EastWest, because ShowCoordinate selects index 0 for a
// value above zero.
const TItemList NorthSouth = TItemList::Constant({"N", "S"});
const TItemList EastWest = TItemList::Constant({"E", "W"});

// Names of one person's labels; person 2's are not person 1's with a suffix.
struct TLabelNames {
  const char* Heading;
  const char* Sex;
  const char* Time;
  const char* Region;
  const char* Country;
  const char* Town;
  const char* DegMin;
  const char* Zone;
};
const TLabelNames Person1Labels{"IWLabel9", "IWLabel7", "IWLabel2", "IWLabel3",
                                "IWLabel4", "IWLabel5", "IWLabel6", "IWLabel1"};
const TLabelNames Person2Labels{"IWLabel16", "IWLabel15", "IWLabel8",  "IWLabel10",
                                "IWLabel11", "IWLabel12", "IWLabel14", "IWLabel13"};

bool AtlasGetTown(T_Towns& atlas, const std::string& line, double T, std::string& name, double& lat, double& lon,
                  double& zone) {
  std::string extra, spare1, spare2;
  std::int32_t zoneCode = 0;
  return atlas.GetTown(line, name, extra, spare1, spare2, T, lat, lon, zone, zoneCode);
}

// Noon of the date in the person's fields, read as "Calculate!" reads it.
double NoonOfTypedDate(const TformMain::TPerson& p) {
  const std::int32_t year = ReadWholeNumber(p.Year->Text, DefaultYear);
  const std::int32_t day = ReadWholeNumber(p.Day->Text, DefaultDay);
  // The month list counts from 0 and the calendar from 1: Oct is index 9 and goes in as 10. The
  // typed time of day plays no part.
  return DateToCent(year, p.Month->ItemIndex + 1, day, 12.0);
}

}  // namespace

TformMain::TformMain(TIWSession& session, TMainPageOptions options)
    : TIWAppForm(session, "formMain"), FOptions(std::move(options)) {
  Title = MainPageTitle;
  IWRectangle1 = &Add<TIWRectangle>("IWRectangle1");
  IWRectangle1->Text = "An Astrological Perspective on the Relationship";
  IWRectangle1->Font.Color = clRed;
  IWRectangle1->Font.Size = 16;
  IWRectangle1->Font.Bold = true;
  IWRectangle1->Left = 20;
  IWRectangle1->Top = 10;
  IWRectangle1->Width = 760;
  IWRectangle1->Height = 32;

  FPerson1 = MakePerson("", 20, "---------------- First person -----------------------");
  FPerson2 = MakePerson("A", 420, "---------------- Second person -----------------------");
  FPerson1.Region->OnChange = [this](TIWControl& s) { IWComboBox2Change(s); };
  FPerson1.Country->OnChange = [this](TIWControl& s) { IWComboBox3Change(s); };
  FPerson1.Town->OnChange = [this](TIWControl& s) { IWComboBox4Change(s); };
  FPerson2.Region->OnChange = [this](TIWControl& s) { IWComboBox2AChange(s); };
  FPerson2.Country->OnChange = [this](TIWControl& s) { IWComboBox3AChange(s); };
  FPerson2.Town->OnChange = [this](TIWControl& s) { IWComboBox4AChange(s); };
  // MakePerson starts both Sex lists at 1, Male; the second person is moved to Female here.
  FPerson1.Sex->ItemIndex = 1;
  FPerson2.Sex->ItemIndex = 0;

  IWButton7 = &Add<TIWButton>("IWButton7");
  IWButton7->Caption = "Buy service";
  IWButton1 = &Add<TIWButton>("IWButton1");
  IWButton1->Caption = "Calculate!";
  for (TIWButton* b : {IWButton7, IWButton1}) {
    b->Font.Color = clRed;
    b->Font.Bold = true;
    b->Top = 400;
  }
  IWButton7->Left = 20;
  IWButton7->OnClick = [this](TIWControl& s) { IWButton7Click(s); };
  IWButton1->Left = 420;
  IWButton1->OnClick = [this](TIWControl& s) { IWButton1Click(s); };

  IWURL2 = &Add<TIWURL>("IWURL2");
  IWURL2->Text = "Click here to get your report!";
  IWURL2->Font.Color = clRed;
  IWURL2->Font.Size = 18;
  IWURL2->Font.Bold = true;
  IWURL2->Visible = false;
  IWURL2->Left = 20;
  IWURL2->Top = 440;
  IWMemo1 = &Add<TIWMemo>("IWMemo1");
  IWMemo1->Visible = false;
  IWMemo1->Left = 20;
  IWMemo1->Top = 480;
  IWMemo1->Width = 760;
  IWMemo1->Height = 80;

  // Has to come last: it writes into both persons' controls and into the two buttons, whose
  // pointers are set only by the code above.
  IWAppFormCreate(nullptr);
}

// Defined here and not in the header, where T_Towns is only declared: the unique_ptr needs the
// complete type to delete the atlas.
TformMain::~TformMain() { IWAppFormDestroy(nullptr); }

TformMain::TPerson TformMain::MakePerson(const std::string& suffix, int left, const std::string& heading) {
  // Labels take their full names from the table, while edits and lists add the suffix: person 2's
  // name field is IWEdit5A, but the heading is IWLabel16.
  const TLabelNames& labels = suffix.empty() ? Person1Labels : Person2Labels;
  // The x given to these helpers is relative to the person's column: 90 lands at 110 for the first
  // person and at 510 for the second.
  auto label = [&](const char* name, const char* caption, int x, int y) {
    auto& l = Add<TIWLabel>(name);
    l.Caption = caption;
    l.Left = left + x;
    l.Top = y;
    return &l;
  };
  auto edit = [&](const std::string& name, const char* text, int x, int y, int width) {
    auto& e = Add<TIWEdit>(name + suffix);
    e.Text = text;
    e.Left = left + x;
    e.Top = y;
    e.Width = width;
    return &e;
  };
  auto list = [&](const std::string& name, const TItemList& items, int index, int x, int y, int width) {
    auto& c = Add<TIWComboBox>(name + suffix);
    c.Items = items;
    c.ItemIndex = index;
    c.RequireSelection = true;
    c.Left = left + x;
    c.Top = y;
    c.Width = width;
    return &c;
  };
  TPerson p{};
  p.Heading = label(labels.Heading, "", 0, 60);
  p.Heading->Caption = heading;
  p.Heading->Font.Bold = true;
  p.Name = edit("IWEdit5", "Your Name", 0, 90, 250);
  label(labels.Sex, "Sex", 0, 125);
  p.Sex = list("IWComboBox5", SexNames, 1, 90, 122, 90);
  // Index 9 is Oct, so the fields start at 1 Oct 2006, 9:00 AM. SetupPage replaces that for the
  // first person; the second keeps it.
  p.Month = list("IWComboBox1", MonthNames, 9, 0, 155, 70);
  p.Day = edit("IWEdit2", "1", 80, 155, 30);
  p.Year = edit("IWEdit4", "2006", 125, 155, 50);
  label(labels.Time, "Time (HH:MM)", 0, 190);
  p.Time = edit("IWEdit3", "9:00", 100, 188, 50);
  p.AmPm = list("IWComboBox8", AmPmNames, 0, 160, 188, 55);
  label(labels.Region, "Region", 0, 225);
  // The three atlas lists start empty with nothing selected. SetupPage fills the regions, and the
  // other two fill as the visitor picks.
  p.Region = list("IWComboBox2", {}, -1, 90, 222, 250);
  label(labels.Country, "Country", 0, 255);
  p.Country = list("IWComboBox3", {}, -1, 90, 252, 250);
  label(labels.Town, "Town", 0, 285);
  p.Town = list("IWComboBox4", {}, -1, 90, 282, 250);
  // Degrees and minutes, not decimal degrees: 40.43 means 40 degrees 43 minutes, north by index 0
  // of the side list.
  p.Latitude = edit("IWEdit1", "40.43", 0, 320, 70);
  p.LatSide = list("IWComboBox12", NorthSouth, 0, 80, 320, 45);
  p.Longitude = edit("IWEdit6", "74.00", 135, 320, 70);
  p.LonSide = list("IWComboBox13", EastWest, 1, 215, 320, 45);
  label(labels.DegMin, "deg.min", 270, 323);
  label(labels.Zone, "Time Zone", 0, 355);
  p.Zone = edit("IWEdit7", "5", 90, 352, 50);
  p.ZoneSide = list("IWComboBox14", EastWest, 1, 150, 352, 45);
  return p;
}

void TformMain::IWAppFormCreate(TIWControl* Sender) {
  (void)Sender;
  CalculateBusy = false;
  SetupPage();
  SingleEvents = std::make_unique<TSingleEventsList>();
  // The session owns this form, so the page keeps a plain pointer and does not free it.
  Payment = &Session().CreateForm<TCreditCardPayment>(FOptions.PaymentsFolder.empty() ? DataFolder()
                                                                                      : FOptions.PaymentsFolder);
  // This class does not enable the button again itself; IWButton7Click hands it to the payment
  // form.
  IWButton1->Enabled = false;
  IWButton7->Visible = true;
}

void TformMain::IWAppFormDestroy(TIWControl* Sender) {
  (void)Sender;
  Atlas.reset();
  // These two describe what the atlas object holds, so they go back to unknown whenever it is
  // freed or replaced.
  FAtlasRegion = FAtlasCountry = -1;
  SingleEvents.reset();
  for (auto& grid : Grids) grid.reset();
}

void TformMain::SetupPage() {
  std::time_t now = FOptions.Now ? FOptions.Now() : std::time(nullptr);
  std::tm local{};
  // The reentrant form fills a local struct; plain localtime returns a buffer shared by the whole
  // process, which another session's thread could overwrite.
  localtime_r(&now, &local);
  TPerson& p1 = FPerson1;
  p1.Year->Text = std::to_string(local.tm_year + 1900);
  // tm_mon counts from 0 as the month list does, so it needs no shift, unlike the year, which
  // counts from 1900.
  p1.Month->ItemIndex = local.tm_mon;
  p1.Day->Text = std::to_string(local.tm_mday);
  std::uint8_t pm = 0;
  double hour12 = 0;
  HourTo12(local.tm_hour, pm, hour12);
  p1.AmPm->ItemIndex = pm;
  // Minutes below ten get a leading zero and the hour does not: hour 9 and minute 5 give "9:05".
  p1.Time->Text = std::to_string(static_cast<int>(hour12)) + ":" + (local.tm_min < 10 ? "0" : "") +
                  std::to_string(local.tm_min);

  Charts = {};

  std::string folder = DataFolder();
  // Without towns.nd in the data folder, the atlas is opened with an empty folder name instead.
  if (!std::filesystem::exists(folder + "towns.nd")) folder.clear();
  Atlas = std::make_unique<T_Towns>(folder);
  FAtlasRegion = FAtlasCountry = -1;
  FPicks = {};
  for (TPerson* p : {&FPerson1, &FPerson2}) {
    p->Region->Clear();
    p->Region->Items = TItemList::Shared(Atlas->SharedRegions());
  }
}

// Selects only what differs from what is held. Say person 1 picked region 3, country 5, and person
// 2 then picked region 7: when person 1 picks a town, region 3 and country 5 are both selected
// again before the towns are read.
void TformMain::HoldInAtlas(const TAtlasPick& pick, bool towns) {
  if (FAtlasRegion != pick.Region) {
    // Unknown until the atlas has answered: a selection that fails leaves its lists emptied.
    FAtlasRegion = FAtlasCountry = -1;
    Atlas->SelectRegion(pick.Region);
    FAtlasRegion = pick.Region;
  }
  // A change of region above has set FAtlasCountry to -1, so an equal country index from another
  // region is not taken for the one held.
  if (towns && FAtlasCountry != pick.Country) {
    FAtlasCountry = -1;
    Atlas->SelectCountry(pick.Country);
    FAtlasCountry = pick.Country;
  }
}

bool TformMain::LookUpTown(const TAtlasPick& pick, double T, std::string& name, double& lat, double& lon,
                           double& zone) {
  // The town's zone rules are those of its country's section.
  HoldInAtlas(pick, true);
  return AtlasGetTown(*Atlas, pick.TownLine, T, name, lat, lon, zone);
}

void TformMain::RegionChanged(int n) {
  TPerson& p = Person(n);
  if (p.Region->ItemIndex < 0) return;
  WithVisitorText(AtlasFailedText, [&] {
    // Emptied before the atlas is asked, so that a failure does not leave the old region's
    // countries and towns on show.
    p.Country->Clear();
    p.Town->Clear();
    TAtlasPick& pick = PickOf(n);
    // The country, the town line and the stored town all belonged to the previous region, so the
    // whole pick starts over.
    pick = {};
    pick.Region = p.Region->ItemIndex;
    HoldInAtlas(pick, false);
    // Country names may be shortened because a choice is taken by its index, not by its text.
    for (const std::string& name : Atlas->Countries) p.Country->Items.push_back(AbbreviateText(name, 18).str());
  });
}

void TformMain::CountryChanged(int n) {
  TPerson& p = Person(n);
  if (p.Country->ItemIndex < 0) return;
  WithVisitorText(AtlasFailedText, [&] {
    p.Town->Clear();
    TAtlasPick& pick = PickOf(n);
    pick.Country = p.Country->ItemIndex;
    pick.TownLine.clear();
    pick.Town = {};
    HoldInAtlas(pick, true);
    // Whole entries: a name cut in the list would leave two towns alike.
    for (const std::string& line : Atlas->Towns)
      p.Town->Items.push_back(ExtractWord(1, TranslateChars(line).view(), TCharSet("@")));
  });
}

void TformMain::TownChanged(int n) {
  TPerson& p = Person(n);
  if (p.Country->ItemIndex < 0 || p.Town->ItemIndex < 0) return;
  WithVisitorText(AtlasFailedText, [&] {
    TAtlasPick& pick = PickOf(n);
    // The old town is dropped before anything can fail, so a failed lookup leaves no town chosen
    // rather than the previous one.
    pick.TownLine.clear();
    pick.Town = {};
    HoldInAtlas(pick, true);
    const auto& towns = Atlas->Towns;
    if (static_cast<std::size_t>(p.Town->ItemIndex) >= towns.size()) RaiseListError(p.Town->ItemIndex);
    // CountryChanged adds one list item per atlas line in the same order, so the list index is
    // also the index into Towns.
    pick.TownLine = towns[static_cast<std::size_t>(p.Town->ItemIndex)];
    std::string name;
    double lat = NotComputed, lon = NotComputed, zone = NotComputed;
    // The zone depends on the date, so the lookup uses the date typed at this moment;
    // TakeTownZones repeats it in case the date changes later.
    if (!LookUpTown(pick, NoonOfTypedDate(p), name, lat, lon, zone)) {
      pick.TownLine.clear();
      return;
    }
    ShowCoordinate(*p.Latitude, *p.LatSide, lat);
    ShowCoordinate(*p.Longitude, *p.LonSide, lon);
    // A town whose zone history does not read has no zone; the field keeps what it had.
    if (zone != NotComputed) ShowCoordinate(*p.Zone, *p.ZoneSide, zone);
    TTownChoice& town = pick.Town;
    town.Index = p.Town->ItemIndex;
    town.Name = name;
    // Read back from the fields, not taken from lat and lon, so the stored values carry the same
    // four-decimal rounding as the visible text.
    town.Latitude = ReadCoordinate(*p.Latitude, *p.LatSide);
    town.Longitude = ReadCoordinate(*p.Longitude, *p.LonSide);
    if (zone != NotComputed) {
      town.ZoneText = p.Zone->Text;
      town.ZoneSide = p.ZoneSide->ItemIndex;
    }
  });
}

void TformMain::TakeTownZones() {
  for (int n : {1, 2}) {
    TPerson& p = Person(n);
    TAtlasPick& pick = PickOf(n);
    if (!FieldsHoldTownZone(Fields(n))) continue;
    std::string name;
    double lat = NotComputed, lon = NotComputed, zone = NotComputed;
    // When the town or its zone cannot be found for the new date, the field and the stored choice
    // both keep their earlier values.
    if (!LookUpTown(pick, NoonOfTypedDate(p), name, lat, lon, zone) || zone == NotComputed) continue;
    ShowCoordinate(*p.Zone, *p.ZoneSide, zone);
    // The stored text has to follow the field; otherwise the next check would take the zone just
    // written for one the visitor typed.
    pick.Town.ZoneText = p.Zone->Text;
    pick.Town.ZoneSide = p.ZoneSide->ItemIndex;
  }
}

void TformMain::IWComboBox2Change(TIWControl&) { RegionChanged(1); }
void TformMain::IWComboBox3Change(TIWControl&) { CountryChanged(1); }
void TformMain::IWComboBox4Change(TIWControl&) { TownChanged(1); }
void TformMain::IWComboBox2AChange(TIWControl&) { RegionChanged(2); }
void TformMain::IWComboBox3AChange(TIWControl&) { CountryChanged(2); }
void TformMain::IWComboBox4AChange(TIWControl&) { TownChanged(2); }

void TformMain::IWButton7Click(TIWControl&) {
  Payment->ShowPayment("Hallard Synastry Report", this, 5900, 5900, IWButton1, nullptr, nullptr, IWButton7);
}

std::string TformMain::DataFolder() const { return FOptions.Config.DataFolder; }

void TformMain::IWButton1Click(TIWControl&) {
  TCalculatePage page(CalculateBusy, Charts, PersonSex, Fields(1), Fields(2), *IWURL2, *IWMemo1);
  page.TakeTownZones = [this] { TakeTownZones(); };
  // A replaced MakeReport goes through the same bounds as the service's builder. ReportsWritten is
  // passed by reference, so the wrapper can raise it on this page.
  CalculateClick(page, WithinReportBounds(FOptions.Reports.get(), ReportsWritten, Config().ReportFolder,
                                          MakeReport ? MakeReport : ServiceReportBuilder(Config())));
}

TPersonFields TformMain::Fields(int n) {
  const TPerson& p = Person(n);
  // The last entry points into FPicks, so what TakeTownZones changes during a calculation is seen
  // through these fields too.
  return TPersonFields{p.Name,     p.Sex,     p.Year,      p.Month,   p.Day,  p.Time,     p.AmPm,       p.Town,
                       p.Latitude, p.LatSide, p.Longitude, p.LonSide, p.Zone, p.ZoneSide, &Pick(n).Town};
}

void TformMain::ShowCoordinate(TIWEdit& edit, TIWComboBox& list, double x) {
  char buf[64];
  // fabs, not a sign test: a west or south zero (0W0000) is -0.0 and must not show as "-0.0000".
  std::snprintf(buf, sizeof buf, "%8.4f", std::fabs(x));
  // The width of 8 pads with blanks, which are removed, and a locale's decimal comma becomes a
  // point: -74 gives "74.0000" with index 1. Zero also gets index 1, south or west.
  edit.Text = RemoveChar(ReplaceFirst(",", ".", buf), ' ');
  list.ItemIndex = x > 0 ? 0 : 1;
}
