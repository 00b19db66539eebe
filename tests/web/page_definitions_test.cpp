// The definitions of the main page and the payment page, control by control: kind, text, items,
// initial selection, whether a list posts on change, and the red and bold marks; and the heading
// lines that open a new payments record. A wrong label number or a mistyped text fails here.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "atlas/towns.h"
#include "web/credit_card.h"
#include "web/main_page.h"
#include "web/toolkit/session.h"

namespace {

using TItems = std::vector<std::string>;

const std::string DataFolder = std::string(SYN_SOURCE_DIR) + "/data/";
// Person 1's date and time come from the clock, and their own test covers them: here only their
// kind and items count.
const std::string FromClock = "(clock)";

// Each kind has a case in IsKind. A kind added here without one makes IsKind return false, so
// every row of that kind fails.
enum TKind { kLabel, kEdit, kList, kButton, kLink, kMemo, kRectangle, kRule };

// The constructor's defaults describe a plain control that is no list: no items, index -1, no
// posting, neither red nor bold. A row therefore states only what differs, as {"IWHRule1", kRule,
// ""} does.
struct TControlCase {
  TControlCase(std::string n, TKind k, std::string t, TItems i = {}, int x = -1, bool p = false, bool r = false,
               bool b = false)
      : Name(std::move(n)), Kind(k), Text(std::move(t)), Items(std::move(i)), Index(x), Posts(p), Red(r), Bold(b) {}
  std::string Name;
  TKind Kind;
  std::string Text;  // caption, edit text, link or rectangle text; for a list its selected item
  TItems Items;      // lists only; empty also for a list that starts empty
  // -1 stands for no selection. It also makes ExpectControls compare Items when the row names
  // none, which is how a list that starts empty is checked.
  int Index;         // lists only
  bool Posts;
  bool Red;
  bool Bold;
};

// The two pages spell the sixth month differently, "June" here and "Jun" in PayMonths. The lists
// are compared whole, so sharing one of them would fail the other page's test.
const TItems MainMonths = {"Jan", "Feb", "Mar", "Apr", "May", "June", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const TItems PayMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Tries the control types one after another and returns the text of the first that fits. A control
// with no text, such as a rule, falls through to the empty string, which is what its row gives.
std::string TextOf(const TIWControl& c) {
  if (auto* l = dynamic_cast<const TIWLabel*>(&c)) return l->Caption;
  if (auto* e = dynamic_cast<const TIWEdit*>(&c)) return e->Text;
  if (auto* b = dynamic_cast<const TIWButton*>(&c)) return b->Caption;
  if (auto* u = dynamic_cast<const TIWURL*>(&c)) return u->Text;
  if (auto* r = dynamic_cast<const TIWRectangle*>(&c)) return r->Text;
  // Only the first line of a memo is compared. The empty test has to come first, since front() on
  // an empty container is undefined.
  if (auto* m = dynamic_cast<const TIWMemo*>(&c)) return m->Lines.empty() ? "" : m->Lines.front();
  if (auto* list = dynamic_cast<const TIWComboBox*>(&c)) return list->Text();
  return {};
}

// The casts are on pointers, so a control of another type gives null and a false result instead of
// an exception.
bool IsKind(const TIWControl& c, TKind kind) {
  switch (kind) {
    case kLabel: return dynamic_cast<const TIWLabel*>(&c) != nullptr;
    case kEdit: return dynamic_cast<const TIWEdit*>(&c) != nullptr;
    case kList: return dynamic_cast<const TIWComboBox*>(&c) != nullptr;
    case kButton: return dynamic_cast<const TIWButton*>(&c) != nullptr;
    case kLink: return dynamic_cast<const TIWURL*>(&c) != nullptr;
    case kMemo: return dynamic_cast<const TIWMemo*>(&c) != nullptr;
    case kRectangle: return dynamic_cast<const TIWRectangle*>(&c) != nullptr;
    case kRule: return dynamic_cast<const TIWHRule*>(&c) != nullptr;
  }
  return false;
}

// Checks each row against the control of the same name. The ASSERT lines return from this function
// at the first missing or mistyped control, leaving the later rows unchecked, while the calling
// test goes on with its own checks. The EXPECT lines let the remaining rows run.
void ExpectControls(const TIWAppForm& form, const std::vector<TControlCase>& cases) {
  for (const TControlCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const TIWControl* control = form.FindControl(c.Name);
    ASSERT_NE(control, nullptr);
    ASSERT_TRUE(IsKind(*control, c.Kind));
    // A row taken from the clock skips only the text and the selected index. Its kind, marks,
    // items and posting are still compared.
    const bool fromClock = c.Text == FromClock;
    if (!fromClock) {
      EXPECT_EQ(TextOf(*control), c.Text);
    }
    // Compared as equality, so a control that is red without being marked in its row fails as well
    // as one that should be red and is not.
    EXPECT_EQ(control->Font.Color == clRed, c.Red);
    EXPECT_EQ(control->Font.Bold, c.Bold);
    if (auto* list = dynamic_cast<const TIWComboBox*>(control)) {
      // A row that gives an index of 0 or more but no items leaves the list's items unchecked.
      // With index -1 and no items the list must really be empty.
      if (!c.Items.empty() || c.Index < 0) {
        EXPECT_EQ(list->Items, c.Items);
      }
      if (!fromClock) {
        EXPECT_EQ(list->ItemIndex, c.Index);
      }
      // Holds for every list in the tables, so it has no column of its own.
      EXPECT_TRUE(list->RequireSelection);
      EXPECT_EQ(list->PostHandler() != nullptr, c.Posts);
    }
  }
}

// One person's controls.

std::vector<TControlCase> PersonControls(bool first, const TItems& regions) {
  // The second person's edits and lists carry the first person's names with "A" added, "IWEdit5"
  // becoming "IWEdit5A". The labels follow no such pattern, so the label helper takes both names.
  const std::string a = first ? "" : "A";
  const auto label = [&](const char* one, const char* two, const char* text) {
    return TControlCase{first ? one : two, kLabel, text};
  };
  // Index 9 is "Oct" in MainMonths, counted from 0. For the first person the same 9 is passed but
  // not compared, because the text is FromClock.
  std::vector<TControlCase> cases = {
      {label("IWLabel9", "IWLabel16",
             first ? "---------------- First person -----------------------"
                   : "---------------- Second person -----------------------")},
      {"IWEdit5" + a, kEdit, "Your Name"},
      {"IWComboBox5" + a, kList, first ? "Male" : "Female", {"Female", "Male"}, first ? 1 : 0},
      label("IWLabel7", "IWLabel15", "Sex"),
      {"IWEdit4" + a, kEdit, first ? FromClock : "2006"},
      {"IWComboBox1" + a, kList, first ? FromClock : "Oct", MainMonths, 9},
      {"IWEdit2" + a, kEdit, first ? FromClock : "1"},
      {"IWEdit3" + a, kEdit, first ? FromClock : "9:00"},
      label("IWLabel2", "IWLabel8", "Time (HH:MM)"),
      {"IWComboBox8" + a, kList, first ? FromClock : "AM", {"AM", "PM"}, 0},
      {"IWComboBox2" + a, kList, "", regions, -1, true},
      label("IWLabel3", "IWLabel10", "Region"),
      {"IWComboBox3" + a, kList, "", {}, -1, true},
      label("IWLabel4", "IWLabel11", "Country"),
      {"IWComboBox4" + a, kList, "", {}, -1, true},
      label("IWLabel5", "IWLabel12", "Town"),
      {"IWEdit1" + a, kEdit, "40.43"},
      {"IWComboBox12" + a, kList, "N", {"N", "S"}, 0},
      {"IWEdit6" + a, kEdit, "74.00"},
      label("IWLabel6", "IWLabel14", "deg.min"),
      {"IWComboBox13" + a, kList, "W", {"E", "W"}, 1},
      {"IWEdit7" + a, kEdit, "5"},
      label("IWLabel1", "IWLabel13", "Time Zone"),
      {"IWComboBox14" + a, kList, "W", {"E", "W"}, 1},
  };
  // The label helper sets no marks, so the heading is made bold afterwards. This relies on the
  // heading staying the first row.
  cases.front().Bold = true;
  return cases;
}

TEST(PageDefinitions, MainPageControls) {
  TIWSession session("s");
  TformMain& page = session.CreateForm<TformMain>(TMainPageOptions{MakeServiceConfig(DataFolder), {}, {}});
  std::vector<TControlCase> cases = {
      {"IWRectangle1", kRectangle, "An Astrological Perspective on the Relationship", {}, -1, false, true, true},
      {"IWButton7", kButton, "Buy service", {}, -1, false, true, true},
      {"IWButton1", kButton, "Calculate!", {}, -1, false, true, true},
      {"IWURL2", kLink, "Click here to get your report!", {}, -1, false, true, true},
      {"IWMemo1", kMemo, ""},
  };
  // The Region lists hold the atlas's regions from the start, without a selection.
  const TItems regions = T_Towns(DataFolder).Regions;
  // Without this, an atlas that loaded no regions would match Region lists that are empty too, and
  // the test would pass without proving anything.
  ASSERT_FALSE(regions.empty());
  for (bool first : {true, false})
    for (const TControlCase& c : PersonControls(first, regions)) cases.push_back(c);
  ExpectControls(page, cases);
  EXPECT_EQ(page.IWURL2->Font.Size, 18);
}

TEST(PageDefinitions, PaymentPageControls) {
  TIWSession session("s");
  // The page is checked as constructed, with no ShowPayment call. The amounts that call fills in
  // are checked in the payment card tests.
  TCreditCardPayment& page = session.CreateForm<TCreditCardPayment>(std::string());
  TItems years;
  // Both ends are included, which gives 33 years with "2007" at index 0.
  for (int y = 2007; y <= 2039; ++y) years.push_back(std::to_string(y));
  ExpectControls(page, {
                           {"IWComboBox1", kList, "VISA", {"MASTERCARD", "VISA", "DISCOVER"}, 1},
                           {"IWLabel1", kLabel, "Credit Card Type"},
                           {"IWEdit1", kEdit, ""},
                           {"IWLabel3", kLabel, "Credit Card Number"},
                           {"IWEdit2", kEdit, ""},
                           {"IWLabel6", kLabel, "On the back of the card where the signature is located"},
                           {"IWLabel7", kLabel, "last three digits of the number. Type them"},
                           {"IWURL1", kLink, "see illustration"},
                           {"IWComboBox3", kList, "Jan", PayMonths, 0},
                           {"IWLabel2", kLabel, "Expiration Data"},
                           {"IWComboBox4", kList, "2007", years, 0},
                           {"IWEdit4", kEdit, ""},
                           {"IWLabel13", kLabel, "Your Name"},
                           {"IWLabel5", kLabel, "", {}, -1, false, true},
                           {"IWLabel4", kLabel, "Amount"},
                           {"IWLabel11", kLabel, "", {}, -1, false, true},
                           {"IWLabel9", kLabel, "Amount (special price)"},
                           {"IWButton1", kButton, "Buy"},
                           {"IWButton2", kButton, "Exit"},
                           {"IWHRule1", kRule, ""},
                           {"IWHRule2", kRule, ""},
                       });
  EXPECT_TRUE(page.IWURL1->NewWindow);
  // The address itself is not fixed by the test, only that the link has one.
  EXPECT_FALSE(page.IWURL1->URL.empty());
}

TEST(PageDefinitions, PaymentsRecordHeadingLines) {
  const std::string first =
      "<html><head><title>Payments</title></head><body><p align=\"center\"><b><font color=\"#FF0000\" "
      "size=\"5\">Payments</font></b></p>";
  const std::string second = "<table border=\"1\" width=\"100%\">";
  // The lengths and quote counts check the test's own literals first. A slip in typing the
  // expected text shows here, apart from a real difference in the page's constants below.
  EXPECT_EQ(first.size(), 123u);
  EXPECT_EQ(std::count(first.begin(), first.end(), '"'), 6);
  EXPECT_EQ(second.size(), 31u);
  EXPECT_EQ(std::count(second.begin(), second.end(), '"'), 4);
  EXPECT_EQ(PaymentsHeading1, first);
  EXPECT_EQ(PaymentsHeading2, second);
}

}  // namespace
