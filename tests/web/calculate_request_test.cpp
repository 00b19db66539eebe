// "Calculate!": the readings of typed fields, the two chart records and sexes it fills, the busy
// flag on every way out, and a report written from the page's fields.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "tests/web/test_files.h"
#include "web/calculate.h"
#include "web/toolkit/form.h"
#include "web/toolkit/session.h"
#include "web/toolkit/visitor_error.h"

namespace {

namespace fs = std::filesystem;

// Text that is not a whole number falls back to the default given by the caller, and so does one
// too large for 32 bits: 99999999999 gives 2006 and not a wrapped value. Blanks around the digits
// are dropped and a minus sign is kept, so no range is applied at this stage.
TEST(CalculateReadings, WholeNumbers) {
  struct TCase {
    const char* Text;
    std::int32_t Def, Expected;
  };
  const TCase cases[] = {
      {"1985", DefaultYear, 1985}, {"19x5", DefaultYear, 2006},
      {"", DefaultYear, 2006},     {" 1985 ", DefaultYear, 1985},
      {"", DefaultDay, 1},         {"31", DefaultDay, 31},
      {"-44", DefaultYear, -44},   {"99999999999", DefaultYear, 2006},
  };
  for (const TCase& c : cases) EXPECT_EQ(ReadWholeNumber(c.Text, c.Def), c.Expected) << '"' << c.Text << '"';
}

// A time is a decimal with the minutes as its two decimals, so 9:30 is 9.30 and not 9.5. PM adds
// 12 below twelve o'clock, giving 21.30; 12:15 stays 12.15 in PM and becomes 0.15 in AM. Text that
// cannot be read counts as 0, which PM turns into 12.0.
TEST(CalculateReadings, ClockTimes) {
  struct TCase {
    const char* Text;
    int Pm;
    double Expected;
  };
  const TCase cases[] = {
      {"9:30", 1, 21.30}, {"9:30", 0, 9.30},   {"12:15", 0, 0.15}, {"12:15", 1, 12.15}, {"9:05", 1, 21.05},
      {"9.05", 1, 21.05}, {"abc", 0, 0.0},     {"abc", 1, 12.0},   {"", 1, 12.0},       {" 9:30 ", 0, 9.30},
      {"9,30", 0, 9.30},  {"11:59", 1, 23.59}, {"9 30", 0, 918.0},  // reads as 930; the 12-hour step takes 12 off
                                                                    // anything from 12 up
  };
  for (const TCase& c : cases)
    EXPECT_NEAR(ReadClockTime(c.Text, c.Pm), c.Expected, 1e-9) << '"' << c.Text << "\" pm " << c.Pm;
}

// Degrees and minutes share the same decimal form, with colon, comma and point all taken as the
// separator. Side 1 (S or W) negates the value, so 74:00 becomes -74.0. A blank inside the text is
// dropped rather than read as a separator, which makes 4043 of "40 43"; the reading itself does
// not object, the click does that in the tests further down.
TEST(CalculateReadings, CoordinatesAndZones) {
  struct TCase {
    const char* Text;
    int Side;
    double Expected;
  };
  const TCase cases[] = {
      {"40.43", 0, 40.43}, {"40.43", 1, -40.43}, {"74:00", 1, -74.0}, {"5", 1, -5.0},
      {"5", 0, 5.0},       {"40 43", 0, 4043.0}, {"40,43", 0, 40.43}, {" 40:43 ", 0, 40.43},
      {"abc", 1, 0.0},     {"", 0, 0.0},         {"-3.30", 0, -3.30}, {"1e3", 0, 1000.0},
  };
  for (const TCase& c : cases)
    EXPECT_NEAR(ReadCoordinate(c.Text, c.Side), c.Expected, 1e-9) << '"' << c.Text << "\" side " << c.Side;
}

// A page with both persons' fields, named as on the main page.
class TFieldsPage : public TIWAppForm {
 public:
  explicit TFieldsPage(TIWSession& s) : TIWAppForm(s, "Fields") {
    Link = &Add<TIWURL>("IWURL2");
    Link->Visible = false;
    Memo = &Add<TIWMemo>("IWMemo1");
    Memo->Visible = false;
    // One pass for each person: the first person's controls have the bare names, the second's the
    // same names with "A" added. Below, *suffix is the terminating zero in the first pass and so
    // false, which is how the defaults, the town choice and the target record are picked.
    for (const char* suffix : {"", "A"}) {
      auto edit = [&](const char* name, const char* text) {
        TIWEdit& e = Add<TIWEdit>(name + std::string(suffix));
        e.Text = text;
        return &e;
      };
      auto list = [&](const char* name, std::vector<std::string> items, int index) {
        TIWComboBox& c = Add<TIWComboBox>(name + std::string(suffix));
        c.Items = std::move(items);
        c.ItemIndex = index;
        return &c;
      };
      TPersonFields p{};
      p.Name = edit("IWEdit5", "Your Name");
      // The first person starts as Male (index 1) and the second as Female (index 0).
      p.Sex = list("IWComboBox5", {"Female", "Male"}, *suffix ? 0 : 1);
      p.Year = edit("IWEdit4", "2006");
      // The index counts from 0, so 9 is October, which the birth record holds as month 10.
      p.Month = list("IWComboBox1",
                     {"Jan", "Feb", "Mar", "Apr", "May", "June", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"}, 9);
      p.Day = edit("IWEdit2", "1");
      p.Time = edit("IWEdit3", "9:00");
      p.AmPm = list("IWComboBox8", {"AM", "PM"}, 0);
      // No items and index -1 stand for a page on which no town was chosen.
      p.Town = list("IWComboBox4", {}, -1);
      p.Latitude = edit("IWEdit1", "40.43");
      p.LatSide = list("IWComboBox12", {"N", "S"}, 0);
      p.Longitude = edit("IWEdit6", "74.00");
      p.LonSide = list("IWComboBox13", {"E", "W"}, 1);
      p.Zone = edit("IWEdit7", "5");
      p.ZoneSide = list("IWComboBox14", {"E", "W"}, 1);
      // Points at the page's own member, so a test that assigns Choice1 or Choice2 later changes
      // what the calculation sees.
      p.Choice = *suffix ? &Choice2 : &Choice1;
      (*suffix ? Person2 : Person1) = p;
    }
  }
  // The cast is unchecked here and in List, so the name must belong to a control of that very type
  // on this page.
  TIWEdit& Edit(const std::string& name) { return *static_cast<TIWEdit*>(FindControl(name)); }
  TIWComboBox& List(const std::string& name) { return *static_cast<TIWComboBox*>(FindControl(name)); }

  TTownChoice Choice1, Choice2;
  TPersonFields Person1{}, Person2{};
  TIWURL* Link;
  TIWMemo* Memo;
  bool Busy = false;
  std::array<TChartRec, 2> Charts{};
  std::array<std::uint8_t, 2> Sexes{};
};

class CalculateRequest : public ::testing::Test {
 protected:
  CalculateRequest()
      : Page(Session.CreateForm<TFieldsPage>()),
        Calc(Page.Busy, Page.Charts, Page.Sexes, Page.Person1, Page.Person2, *Page.Link, *Page.Memo) {
    // The default "Your Name" is refused by the click. With both names replaced, the remaining
    // defaults make a valid request, so every test of this fixture starts from fields that
    // calculate and need only change what it is about.
    Page.Edit("IWEdit5").Text = "Ann";
    Page.Edit("IWEdit5A").Text = "Bob";
  }
  // Every field's text and every list's selection, to tell whether anything on the page moved.
  std::vector<std::string> Fields() const {
    std::vector<std::string> out;
    for (const auto& c : Page.Controls()) {
      // Each entry is "name=value", with the index as the value of a list. The test of refused
      // fields splits the entries again at the first '=' to put the page back, so the two must
      // agree on this form.
      if (auto* e = dynamic_cast<const TIWEdit*>(c.get())) out.push_back(c->Name() + "=" + e->Text);
      if (auto* l = dynamic_cast<const TIWComboBox*>(c.get()))
        out.push_back(c->Name() + "=" + std::to_string(l->ItemIndex));
    }
    return out;
  }
  // The order of these three members matters: they are built as declared, the session creates the
  // page, and the calculation is given the page's fields and records. Destruction runs the other
  // way, so the calculation goes before what it refers to.
  TIWSession Session{"test"};
  TFieldsPage& Page;
  TCalculatePage Calc;
};

// Person 1 mixes typed values with the page's defaults, person 2 has nearly every field set to
// something else, so a value read from the wrong block or the wrong side list shows up as a wrong
// number in one of the two records.
TEST_F(CalculateRequest, FieldsIntoBothChartsAndSexes) {
  Page.Edit("IWEdit5").Text = "Ann";
  Page.Edit("IWEdit4").Text = "1985";
  Page.Edit("IWEdit2").Text = " 3 ";
  Page.Edit("IWEdit3").Text = "12:15";
  Page.List("IWComboBox12").ItemIndex = 1;
  // Longer than the record takes: the stored name is cut to 255 characters.
  Page.Edit("IWEdit5A").Text = std::string(300, 'b');
  Page.Edit("IWEdit4A").Text = "1977";
  Page.List("IWComboBox1A").ItemIndex = 0;
  Page.Edit("IWEdit2A").Text = "17";
  Page.Edit("IWEdit3A").Text = "9:05";
  Page.List("IWComboBox8A").ItemIndex = 1;
  Page.Edit("IWEdit1A").Text = "55:45";
  Page.Edit("IWEdit6A").Text = "37.37";
  Page.List("IWComboBox13A").ItemIndex = 0;
  Page.Edit("IWEdit7A").Text = "3";
  Page.List("IWComboBox14A").ItemIndex = 0;
  // Person 2's town, chosen from the lists, wrote these coordinates.
  Page.List("IWComboBox4A").Items = {"M 55N4500 37E3700"};
  Page.List("IWComboBox4A").ItemIndex = 0;
  // The coordinates equal what the fields above read as, 55:45 N being 55.45 and 37.37 E being
  // 37.37, so the town counts as still chosen. Its name of 100 letters is there to show the cut to
  // 78 in the record.
  Page.Choice2 = {0, std::string(100, 'M'), 55.45, 37.37, "3.0000", 0};
  Page.Charts[1].Lon[0] = 123;  // chart 2 starts over as a copy of chart 1

  int runs = 0;
  // The builder runs inside the click, the one moment at which the flag can be seen set. The
  // address checks show that the report works on the page's own records and not on copies, so what
  // it changes there stays on the page.
  CalculateClick(Calc, [&](TReportPage& report) {
    ++runs;
    EXPECT_TRUE(Page.Busy);
    EXPECT_EQ(&report.ReportChart(1), &Page.Charts[0]);
    EXPECT_EQ(&report.ReportPersonSex(2), &Page.Sexes[1]);
  });
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(Page.Busy);

  const TBirthData& b1 = Page.Charts[0].Birth;
  EXPECT_EQ(Page.Charts[0].PersonName, "Ann");
  EXPECT_EQ(b1.Year, 1985);
  EXPECT_EQ(b1.Month, 10);
  EXPECT_EQ(b1.Day, 3);
  // 12:15 with AM selected is a quarter past midnight, hence 0.15.
  EXPECT_NEAR(b1.Time, 0.15, 1e-12);
  EXPECT_NEAR(b1.Latitude, -40.43, 1e-12);
  // Both the longitude and the zone have W selected by default, which turns the typed 74.00 and 5
  // negative.
  EXPECT_NEAR(b1.Longitude, -74.0, 1e-12);
  EXPECT_NEAR(b1.Zone, -5.0, 1e-12);
  EXPECT_EQ(b1.TownName, "");  // no town chosen: the typed coordinates stand alone

  const TBirthData& b2 = Page.Charts[1].Birth;
  EXPECT_EQ(Page.Charts[1].PersonName.size(), 255u);
  EXPECT_EQ(b2.Year, 1977);
  EXPECT_EQ(b2.Month, 1);
  EXPECT_EQ(b2.Day, 17);
  EXPECT_NEAR(b2.Time, 21.05, 1e-12);
  EXPECT_NEAR(b2.Latitude, 55.45, 1e-12);
  EXPECT_NEAR(b2.Longitude, 37.37, 1e-12);
  EXPECT_NEAR(b2.Zone, 3.0, 1e-12);
  EXPECT_EQ(b2.TownName, std::string(78, 'M'));
  // The 123 put there before the click is gone, so nothing of an earlier calculation is left in
  // the second record.
  EXPECT_EQ(Page.Charts[1].Lon[0], 0.0);

  EXPECT_EQ(Page.Sexes[0], 1);
  EXPECT_EQ(Page.Sexes[1], 0);
  // Person 2 carries the selection the request gave chart 1.
  EXPECT_EQ(Page.Charts[0].ObjectFlags, Page.Charts[1].ObjectFlags);
  // Expected are the objects from 0 up to ocPluto, the twelve house cusps and the north node; each
  // other object must be off, which is why the loop goes over the whole range.
  for (int obj = 0; obj < ObjectCount; ++obj) {
    const bool selected = obj <= ocPluto || (obj >= CuspObject(1) && obj <= CuspObject(12)) || obj == ocNorthNode;
    EXPECT_EQ(Page.Charts[0].ObjectFlags[obj], selected ? 1 : 0) << obj;
  }
}

// The flag belongs to the calculation that is already running, so the ignored click must leave it
// set as well as leave the records alone.
TEST_F(CalculateRequest, ClickWhileBusyDoesNothing) {
  Page.Busy = true;
  Page.Charts[0].PersonName = "kept";
  CalculateClick(Calc, [](TReportPage&) { FAIL() << "ran while busy"; });
  EXPECT_TRUE(Page.Busy);
  EXPECT_EQ(Page.Charts[0].PersonName, "kept");
}

// An error of the server's reaches the visitor as a plain text and the log as it was; a text
// already written for the visitor passes as it is.
TEST_F(CalculateRequest, ErrorBecomesAPlainTextWithItsDetailAndLeavesItUsable) {
  int runs = 0;
  auto failing = [&](TReportPage&) {
    ++runs;
    throw std::runtime_error("I/O error 28");
  };
  // The second click is the real check on the flag: if the exception left it set, that click would
  // return without running the builder, and runs would stop at 1.
  for (int click = 0; click < 2; ++click) {
    try {
      CalculateClick(Calc, failing);
      // Reached only if the click returns normally, which would mean that the error was swallowed.
      ADD_FAILURE() << "no error";
    } catch (const TIWVisitorError& e) {
      EXPECT_STREQ(e.what(), ReportFailedText);
      EXPECT_EQ(e.Detail, "I/O error 28");
    }
    EXPECT_FALSE(Page.Busy);
  }
  EXPECT_EQ(runs, 2);
  try {
    CalculateClick(Calc, [](TReportPage&) { throw TIWVisitorError("Not now.", "why"); });
  } catch (const TIWVisitorError& e) {
    EXPECT_STREQ(e.what(), "Not now.");
    EXPECT_EQ(e.Detail, "why");
  }
}

// One field made wrong at a time, in either person's block: one alert names the person and the
// field, nothing is computed, nothing on the page moves, and once the field is right again the
// same click calculates.
TEST_F(CalculateRequest, RefusedFieldsAreOneAlertEachAndChangeNothing) {
  struct TCase {
    // Several pairs are needed where the fault lies in the combination, such as day, month and
    // year of 29 February 1900.
    std::vector<std::pair<const char*, const char*>> Typed;  // edits, or lists with their index
    const char* Alert;
  };
  // Month indexes count from 0, so 1 is February and 3 is April. The alert for 31 February names
  // no year because no year has that day, while 29 February names 1900, which divides by 100 but
  // not by 400 and so is no leap year. A name made only of blanks or control characters, typed or
  // as references, counts as empty. Minutes need two digits because 51.5 could mean 5 or 50
  // minutes.
  const TCase cases[] = {
      {{{"IWEdit5", ""}}, "First person: please type the name."},
      {{{"IWEdit5A", " \t\xA0\xA0 "}}, "Second person: please type the name."},
      {{{"IWEdit5", "\x01&#0;&#x1F;&#31;"}}, "First person: please type the name."},
      {{{"IWEdit5A", "  Your Name "}}, "Second person: please type the name in place of \"Your Name\"."},
      {{{"IWEdit4", "19x0"}}, "First person: the year must be written in digits, such as 1985."},
      {{{"IWEdit4A", ""}}, "Second person: please type the year of birth."},
      {{{"IWEdit4", "1599"}}, "First person: the year must be from 1600 to 2200."},
      {{{"IWEdit4A", "2201"}}, "Second person: the year must be from 1600 to 2200."},
      {{{"IWEdit2", ""}}, "First person: please type the day of birth."},
      {{{"IWEdit2A", "3rd"}}, "Second person: the day must be written in digits."},
      {{{"IWEdit2", "0"}}, "First person: the day must be at least 1."},
      {{{"IWEdit2", "31"}, {"IWComboBox1", "1"}}, "First person: there is no 31 February."},
      {{{"IWEdit2A", "29"}, {"IWComboBox1A", "1"}, {"IWEdit4A", "1900"}},
       "Second person: there is no 29 February 1900."},
      {{{"IWEdit2", "31"}, {"IWComboBox1", "3"}}, "First person: there is no 31 April."},
      {{{"IWEdit2A", "32"}, {"IWComboBox1A", "0"}}, "Second person: there is no 32 January."},
      {{{"IWEdit3", "14:30"}},
       "First person: the hours must be from 0 to 12, with AM or PM for the half of the day."},
      {{{"IWEdit3A", "25:99"}},
       "Second person: the hours must be from 0 to 12, with AM or PM for the half of the day."},
      {{{"IWEdit3", "9:5"}}, "First person: the minutes must be written with two digits, such as 9:05."},
      {{{"IWEdit3A", "9:60"}}, "Second person: the minutes must be below 60."},
      {{{"IWEdit3", "9 30"}}, "First person: the time must be written as hours and minutes, such as 9:30."},
      {{{"IWEdit3A", "9:30pm"}}, "Second person: the time must be written as hours and minutes, such as 9:30."},
      {{{"IWEdit1A", "95"}}, "Second person: the latitude must be at most 90 degrees."},
      {{{"IWEdit1", "90.0001"}}, "First person: the latitude must be at most 90 degrees."},
      {{{"IWEdit6", "200"}}, "First person: the longitude must be at most 180 degrees."},
      {{{"IWEdit7A", "14.30"}}, "Second person: the time zone must be at most 14 hours."},
      {{{"IWEdit1", "-40"}}, "First person: the latitude must be written without a sign; choose N or S instead."},
      {{{"IWEdit7", "-1e308"}},
       "First person: the time zone must be written without a sign; choose E or W instead."},
      {{{"IWEdit7A", "1e308"}},
       "Second person: the time zone must be written in hours and minutes, such as 5 or 5.30."},
      {{{"IWEdit6A", ""}}, "Second person: please type the longitude."},
      {{{"IWEdit1A", "51.5"}},
       "Second person: the minutes of the latitude must be written with two digits, such as 51.05."},
      {{{"IWEdit6", "0.073"}},
       "First person: the seconds of the longitude must be written with two digits, such as 0.0731."},
      {{{"IWEdit6A", "0.60"}}, "Second person: the minutes of the longitude must be below 60."},
      {{{"IWEdit1", "51.3060"}}, "First person: the seconds of the latitude must be below 60."},
      {{{"IWEdit7", "5.75"}}, "First person: the minutes of the time zone must be below 60."},
      {{{"IWEdit1", "40 43"}},
       "First person: the latitude must be written in degrees and minutes (and seconds), such as 51.30 or "
       "51.3030."},
  };
  int runs = 0;
  const auto build = [&](TReportPage&) { ++runs; };
  // The third letter tells the controls apart: 'C' in "IWComboBox", 'E' in "IWEdit". For a list
  // the text is the index to select.
  auto set = [&](const char* field, const char* text) {
    if (field[2] == 'C')
      Page.List(field).ItemIndex = std::atoi(text);
    else
      Page.Edit(field).Text = text;
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Alert);
    // Two snapshots are needed: this one to mend the page afterwards, and the one after typing to
    // show that the refused click neither corrected nor reset the wrong value.
    const std::vector<std::string> before = Fields();
    for (const auto& [field, text] : c.Typed) set(field, text);
    const std::vector<std::string> typed = Fields();
    // A marker that any write to the first record would replace, even when the wrong field is the
    // second person's.
    Page.Charts[0].PersonName = "untouched";
    CalculateClick(Calc, build);
    // Comparing the whole list also fails on a second alert. The messages are taken out here, so
    // the check after the mended click sees only its own.
    EXPECT_EQ(Session.TakeMessages(), std::vector<std::string>{c.Alert});
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(Page.Charts[0].PersonName, "untouched");
    EXPECT_EQ(Fields(), typed);
    EXPECT_FALSE(Page.Busy);
    EXPECT_FALSE(Page.Link->Visible);
    // Mended, the next click calculates.
    for (const std::string& field : before) {
      // Splitting at the first '=' is enough because no control name contains one; a text that did
      // would stay whole.
      const std::size_t eq = field.find('=');
      set(field.substr(0, eq).c_str(), field.substr(eq + 1).c_str());
    }
    // Besides the mended field this shows that the refusal released the busy flag, since a busy
    // page would leave runs at 0.
    CalculateClick(Calc, build);
    EXPECT_TRUE(Session.TakeMessages().empty());
    EXPECT_EQ(runs, 1);
    // The next case again expects 0 after its refused click.
    runs = 0;
  }
}

// Values at the very edges of what the fields take, and the readings they give.
TEST_F(CalculateRequest, ValuesAtTheEdgesPass) {
  struct TCase {
    const char *Year, *Day;
    int Month;
    const char* Time;
    int Pm;
    const char *Lat, *Lon, *Zone;
    double ReadTime, ReadLat, ReadLon, ReadZone;
  };
  // 2000 divides by 400, so it has a 29 February. 12:00 AM reads as 0, and an empty time is
  // accepted, giving 12 because PM is selected. Coordinates may carry seconds as two further
  // digits: 0.0731 is 7 minutes 31 seconds, and 89.5959 is the last second before 90 degrees. The
  // zone 13.45 lies just below the limit of 14.
  const TCase cases[] = {
      {"2000", "29", 1, "12:59", 1, "90", "180", "14", 12.59, 90, -180, -14},
      {"1600", "1", 0, "0:00", 0, "0", "0.00", "0", 0, 0, 0, 0},
      {"2200", "31", 11, "12:00", 0, "89.5959", "179:59", "13.45", 0, 89.5959, -179.59, -13.45},
      {" 1985 ", "01", 6, "", 1, " 51,30 ", "0.0731", "5.3000", 12, 51.30, -0.0731, -5.30},
      {"1985", "15", 6, "09:05", 1, "66.30", "74", "5", 21.05, 66.3, -74, -5},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const TCase& c = cases[i];
    SCOPED_TRACE(i);
    // The values go into the second person's block, whose side lists keep their defaults N, W and
    // W; that is why the expected longitudes and zones are negative.
    Page.Edit("IWEdit4A").Text = c.Year;
    Page.Edit("IWEdit2A").Text = c.Day;
    Page.List("IWComboBox1A").ItemIndex = c.Month;
    Page.Edit("IWEdit3A").Text = c.Time;
    Page.List("IWComboBox8A").ItemIndex = c.Pm;
    Page.Edit("IWEdit1A").Text = c.Lat;
    Page.Edit("IWEdit6A").Text = c.Lon;
    Page.Edit("IWEdit7A").Text = c.Zone;
    int runs = 0;
    CalculateClick(Calc, [&](TReportPage&) { ++runs; });
    const std::vector<std::string> alerts = Session.TakeMessages();
    // The streamed alerts[0] is evaluated only when the check fails, and then the list has at
    // least one entry.
    EXPECT_TRUE(alerts.empty()) << alerts[0];
    // Without a run the record would still hold the values of the case before, so the comparisons
    // below would mean nothing.
    ASSERT_EQ(runs, 1);
    const TBirthData& b = Page.Charts[1].Birth;
    EXPECT_NEAR(b.Time, c.ReadTime, 1e-12);
    EXPECT_NEAR(b.Latitude, c.ReadLat, 1e-12);   // "N"
    EXPECT_NEAR(b.Longitude, c.ReadLon, 1e-12);  // "W"
    EXPECT_NEAR(b.Zone, c.ReadZone, 1e-12);      // "W"
  }
}

// Control characters never reach the record, typed or as references; blanks around the name go.
TEST_F(CalculateRequest, NamesAreStoredWithoutControlCharactersAndTrimmed) {
  // The explicit length of 10 keeps the zero byte inside the first name, where a plain literal
  // would end. References to control characters go in decimal and in hexadecimal, with either case
  // of the x; &#127; and &#32; stay, and so does "&#1", which has no closing semicolon.
  const struct {
    std::string Typed, Stored;
  } cases[] = {
      {std::string("\xA0 An\0na\x1B \t", 10), "Anna"},
      {"A&#1;n&#x1f;n&#X0A;a&#0000009;", "Anna&#0000009;"},  // a tab is no control here, written out or not
      {"Zo&#235; &#32;&#127;", "Zo&#235; &#32;&#127;"},
      {"&#1", "&#1"},
  };
  for (const auto& c : cases) {
    Page.Edit("IWEdit5").Text = c.Typed;
    CalculateClick(Calc, [](TReportPage&) {});
    EXPECT_EQ(Page.Charts[0].PersonName, c.Stored) << c.Typed;
    EXPECT_EQ(Page.Edit("IWEdit5").Text, c.Typed);  // the field shows what was typed
  }
}

// A chosen town names the place only while the fields hold its coordinates; its zone may differ.
TEST_F(CalculateRequest, TownIsNamedOnlyWhileTheFieldsHoldItsCoordinates) {
  // The coordinates typed below are those of the first entry in degrees and minutes: 48N52 is
  // 48.5200 and 2E20 is 2.2000. The zone field keeps its default 5 W, unlike the zone of the
  // choice, so Paris is recognised by its coordinates alone.
  Page.List("IWComboBox4").Items = {"Paris 48N5200  2E2000", "Other"};
  Page.List("IWComboBox4").ItemIndex = 0;
  Page.Edit("IWEdit1").Text = "48.5200";
  Page.List("IWComboBox12").ItemIndex = 0;
  Page.Edit("IWEdit6").Text = "2.2000";
  Page.List("IWComboBox13").ItemIndex = 0;
  Page.Choice1 = {0, "Paris", 48.52, 2.20, "1.0000", 0};
  // The cases build on one another, since the page is not reset between them: "moved" is undone by
  // "back", and the longitude's side is changed and then restored. In the last case the fields
  // hold the coordinates of Paris again, but the list stands at 1 while the recorded choice is for
  // entry 0, so no town is named.
  const struct {
    const char *Field, *Text;
    const char* Town;
  } cases[] = {
      {"IWEdit7", "2", "Paris"},        // another zone typed: still Paris
      {"IWEdit1", "48.52", "Paris"},    // the same place written shorter
      {"IWEdit1", "48.5300", ""},       // moved
      {"IWEdit1", "48.5200", "Paris"},  // back
      {"IWComboBox13", "1", ""},        // the longitude's side
      {"IWComboBox13", "0", "Paris"},
      {"IWComboBox4", "1", ""},  // another town in the list, not chosen through its change
  };
  for (const auto& c : cases) {
    if (c.Field[2] == 'C')
      Page.List(c.Field).ItemIndex = std::atoi(c.Text);
    else
      Page.Edit(c.Field).Text = c.Text;
    CalculateClick(Calc, [](TReportPage&) {});
    EXPECT_EQ(Page.Charts[0].Birth.TownName, c.Town) << c.Field << " " << c.Text;
  }
}

// The leading :: is needed: without it the name would find this very function, which would call
// itself without end. The prefix keeps these folders apart from those of other tests.
fs::path FreshFolder(const std::string& name) { return ::FreshFolder("calculate_" + name); }

// The settings are captured by value, so the builder owns its copy and stays usable after the
// caller's object is gone. Unlike the small lambdas above, it runs the real report with all
// sections and the engine's chart computer.
TReportBuilder BuilderWith(const TServiceConfig& settings) {
  return [settings](TReportPage& page) { BuildReport(page, ReportAllSections, settings, EngineChartComputer()); };
}

// Runs the whole way from typed fields to a file on disk, then compares the page with that file:
// the link and the memo must carry the name found in the folder, which the test cannot know
// beforehand.
TEST_F(CalculateRequest, ReportFromTheFieldsShowsLinkAndMessages) {
  const fs::path reports = FreshFolder("reports");
  TServiceConfig settings;
  settings.DataFolder = std::string(SYN_SOURCE_DIR) + "/data/";
  settings.ReportFolder = reports.string() + "/";
  settings.ReportBaseUrl = "/exe/Brellin/";
  Page.Edit("IWEdit5").Text = "Zoe Quill";
  Page.List("IWComboBox5").ItemIndex = 0;  // person 1 the woman: the report puts the man first
  Page.Edit("IWEdit5A").Text = "Max Ombra";
  Page.List("IWComboBox5A").ItemIndex = 1;
  CalculateClick(Calc, BuilderWith(settings));
  EXPECT_FALSE(Page.Busy);

  std::vector<fs::path> files(fs::directory_iterator(reports), fs::directory_iterator{});
  ASSERT_EQ(files.size(), 1u);
  const std::string name = files[0].filename().string();
  EXPECT_TRUE(Page.Link->Visible);
  EXPECT_EQ(Page.Link->URL, "/exe/Brellin/" + name);
  EXPECT_TRUE(Page.Memo->Visible);
  EXPECT_EQ(Page.Memo->Lines,
            (std::vector<std::string>{"Your report is ready. You can get it by clicking the link above.",
                                      "Also you can get it by using this link /exe/Brellin/" + name,
                                      "It will be available on our website for one month."}));
  const std::string report = ReadWholeFile(files[0]);
  // Both names must be found before their order is compared. A missing name gives npos, the
  // largest value, so the check below would pass if "Zoe Quill" were not in the report at all.
  ASSERT_NE(report.find("Max Ombra"), std::string::npos);
  ASSERT_NE(report.find("Zoe Quill"), std::string::npos);
  EXPECT_LT(report.find("Max Ombra"), report.find("Zoe Quill"));
  // The records themselves have changed places, not just their order in the text: the first now
  // holds the person typed in the second block, and the sexes moved along with them.
  EXPECT_EQ(Page.Charts[0].PersonName, "Max Ombra");
  EXPECT_EQ(Page.Sexes[0], 1);
  // Person 2's record keeps the selection the request copied from chart 1; the report sets only
  // chart 1's again, before it puts the man first.
  TChartRec request{};
  SetCalculateObjectFlags(request);
  // After the swap the first record is the one that came from the second block, still with the
  // request's selection; the record now in second place had its selection set again by the report.
  EXPECT_EQ(Page.Charts[0].ObjectFlags, request.ObjectFlags);
  EXPECT_NE(Page.Charts[1].ObjectFlags, request.ObjectFlags);
  fs::remove_all(reports);
}

// The data folder exists but holds nothing, so building the report fails with a real error instead
// of one thrown by a test lambda. The second click must fail in the same way; had the flag stayed
// set, it would return quietly and EXPECT_THROW would fail.
TEST_F(CalculateRequest, MissingTemplateIsAnErrorAndASecondClickRunsAgain) {
  const fs::path empty = FreshFolder("empty");
  TServiceConfig settings;
  settings.DataFolder = empty.string() + "/";
  settings.ReportFolder = empty.string() + "/";
  for (int click = 0; click < 2; ++click) {
    EXPECT_THROW(CalculateClick(Calc, BuilderWith(settings)), std::exception);
    EXPECT_FALSE(Page.Busy);
  }
  // With no report written, the visitor must not be offered a link.
  EXPECT_FALSE(Page.Link->Visible);
  fs::remove_all(empty);
}

// A base that has its own scheme is left as it is, whatever the service address. A path is put
// behind the service address with exactly one slash between them: "reports/" gets one added, while
// "/exe/Brellin/" keeps its own.
TEST(ReportReachableAt, AWholeAddressStandsAndAPathFollowsTheServiceAddress) {
  const struct {
    const char* Base;
    const char* Service;
    const char* Address;
  } cases[] = {
      {"/exe/Brellin/", "https://example.org", "https://example.org/exe/Brellin/"},
      {"/exe/Brellin/", "http://127.0.0.1:8080", "http://127.0.0.1:8080/exe/Brellin/"},
      {"reports/", "http://example.org", "http://example.org/reports/"},
      {"https://cdn.example.net/r/", "http://example.org", "https://cdn.example.net/r/"},
      {"/exe/Brellin/", "", "/exe/Brellin/"},  // not known: the path as before
  };
  for (const auto& c : cases)
    EXPECT_EQ(ReportReachableAt(c.Base, c.Service), c.Address) << c.Base << " " << c.Service;
}

}  // namespace
