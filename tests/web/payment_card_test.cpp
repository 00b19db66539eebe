// The card check, the payment page's "Buy" and "Exit", and the payments record.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "tests/web/test_files.h"
#include "web/credit_card.h"
#include "web/toolkit/session.h"

namespace {

namespace fs = std::filesystem;

// A missing final CR LF is reported without stopping, so the caller still gets the lines and can
// show what differs. A fatal assertion could not be used here, since the function returns a value.
std::vector<std::string> SplitCrLf(const std::string& text) {
  bool whole = false;
  std::vector<std::string> lines = CrLfLines(text, &whole);
  EXPECT_TRUE(whole) << "text after the last CR LF";
  return lines;
}

// The leading :: is needed: without it the call would find this function again and recurse without
// end. The prefix sets these folders apart from those made by other callers of the shared helper.
fs::path FreshFolder(const std::string& name) { return ::FreshFolder("payment_" + name); }

TEST(CardCheck, NumbersByType) {
  struct TCase {
    const char* Type;
    const char* Number;
    bool Ok;
  };
  // The check digit is worked from the right, doubling every second digit and adding the digits of
  // the result. 4111111111111111 gives 8 for the undoubled ones, 14 for the seven doubled ones and
  // 8 for the doubled 4: 30, a multiple of 10, so it passes. Ending in 2 it gives 31 and fails.
  // For the last row the sum is 4 + 7 + 16 = 27.
  const TCase cases[] = {
      {"VISA", "4111111111111111", true},
      {"VISA", "4111111111111112", false},  // check digit changed
      {"VISA", "4222222222222", true},      // 13 digits
      {"VISA", "378282246310005", false},   // passes the check digit, but 15 digits
      {"AMEX", "378282246310005", true},
      {"VISA", "4111 1111 1111 1111", true},  // blanks between groups
      {"VISA", " 4111111111111111 ", true},
      {"visa", "4111111111111111", true},  // type compared upper-cased
      {"MASTERCARD", "5555555555554444", true},
      {"DISCOVER", "6011111111111117", true},
      {"MASTERCARD", "4222222222222", false},  // 13 digits for a 16-digit type
      {"JCB", "4111111111111111", false},      // unknown type
      {"", "4111111111111111", false},
      {"VISA", "411111111111111a", false},  // non-digit
      {"VISA", "4111-1111-1111-11", false},
      {"VISA", "", false},
      {"VISA", "0000000000000", true},  // no prefix test
      // Counted from the left this one would pass; from the right it does not.
      {"VISA", "1111111111111114", false},
  };
  // The type and number are printed with a failure because the loop carries on and the line number
  // is the same for every row.
  for (const TCase& c : cases) EXPECT_EQ(CheckCardNumber(c.Type, c.Number), c.Ok) << c.Type << " " << c.Number;
}

TEST(CardCheck, DigitsOfATypeRecord) {
  // A type record lists the lengths it accepts, and a number must match one of them as well as
  // pass the check digit. The same 11-digit number is refused here and accepted below by a record
  // that lists 11.
  const TCardType twoLengths{"X", {13, 16}};
  EXPECT_TRUE(CheckCardDigits(twoLengths, "4222222222222"));
  EXPECT_TRUE(CheckCardDigits(twoLengths, "4111111111111111"));
  EXPECT_FALSE(CheckCardDigits(twoLengths, "79927398713"));  // passes the check digit, 11 digits
  // The sum for this number is 70. With the last digit 0 it is 67, so the next line fails on the
  // check digit alone, its length being allowed.
  EXPECT_TRUE(CheckCardDigits(TCardType{"Y", {11}}, "79927398713"));
  EXPECT_FALSE(CheckCardDigits(TCardType{"Y", {11}}, "79927398710"));
  // Fatal, because the next line indexes the fourth entry.
  ASSERT_EQ(CardTypes.size(), 4u);
  EXPECT_EQ(CardTypes[3].Name, "AMEX");
}

TEST(CardCheck, MaskAndPrice) {
  // Masking keeps the length and the blanks and leaves the last four digits readable. A number
  // shorter than that comes back as it is.
  EXPECT_EQ(MaskCardNumber("4111111111111111"), "XXXXXXXXXXXX1111");
  EXPECT_EQ(MaskCardNumber("4111 1111 1111 1234"), "XXXX XXXX XXXX 1234");
  EXPECT_EQ(MaskCardNumber("123"), "123");
  EXPECT_EQ(MaskCardNumber(""), "");
  // The price is given in whole cents: 5900 is 59 dollars, 5 is padded to "$0.05", and large
  // amounts get no thousands separator.
  EXPECT_EQ(FormatPrice(5900), "$59.00 USD");
  EXPECT_EQ(FormatPrice(5), "$0.05 USD");
  EXPECT_EQ(FormatPrice(123456789), "$1234567.89 USD");
}

TEST(PaymentsRecord, RowHasEightCellsNameAsTextAndNumberMasked) {
  // The record has seven fields, given by position, and the row has eight cells: the last one is
  // written empty. Only the name holds markup here, and it must come out as text.
  TPaymentRecord p{"14:05:09", "Hallard Synastry Report", "<b>Eve & \"Bob\"</b>", "$59.00 USD", "VISA",
                   "Jan 2007", "4111111111111111"};
  EXPECT_EQ(PaymentRow(p),
            "<tr><td>14:05:09</td><td>Hallard Synastry Report</td><td>&lt;b&gt;Eve &amp; &quot;Bob&quot;&lt;/b&gt;"
            "</td><td>$59.00 USD</td><td>VISA</td><td>Jan 2007</td><td>XXXXXXXXXXXX1111</td><td></td></tr>");
}

TEST(PaymentsRecord, LongTextsShortenedNeverTheRowCut) {
  // The three names try the cut in different places: on plain letters that can end anywhere, on
  // five-byte entities, and on four-byte entities shifted by two letters.
  for (const std::string& name : {std::string(300, 'a'), std::string(300, '&'), "ab" + std::string(298, '<')}) {
    TPaymentRecord p{"14:05:09", "Hallard Synastry Report", name, "$59.00 USD", "VISA",
                     "Jan 2007", "4111 1111 1111 1111"};
    const std::string row = PaymentRow(p);
    EXPECT_LE(row.size(), PaymentRowLimit);
    // The longest entity here, "&amp;", takes five bytes, so one that does not fit leaves at most
    // four unused. A larger gap would mean that more of the name was dropped than necessary.
    EXPECT_GE(row.size(), PaymentRowLimit - 5);  // only a last entity that did not fit is left out
    EXPECT_TRUE(row.ends_with("<td>XXXX XXXX XXXX 1111</td><td></td></tr>")) << row;
    // "Report</td><td>" is 15 characters long, so this starts at the first character of the name.
    // The next "</td>" ends it, which is reliable only because a "<" in the name is escaped.
    const std::string cell = row.substr(row.find("Report</td><td>") + 15);
    const std::string nameCell = cell.substr(0, cell.find("</td>"));
    EXPECT_EQ(nameCell.find('<'), std::string::npos);
    // Every "&" starts a whole entity.
    for (std::size_t i = nameCell.find('&'); i != std::string::npos; i = nameCell.find('&', i + 1))
      EXPECT_TRUE(nameCell.compare(i, 5, "&amp;") == 0 || nameCell.compare(i, 4, "&lt;") == 0) << nameCell;
  }
}

TEST(PaymentsRecord, FirstAppendWritesTheHeadingsOnce) {
  const fs::path dir = FreshFolder("headings");
  const std::string file = (dir / PaymentsFileName).string();
  // The folder is new, so this call creates the file and writes both headings. The second call
  // must find them there and add only its row, giving four lines in all.
  AppendPaymentRow(file, "<tr>1</tr>");
  AppendPaymentRow(file, "<tr>2</tr>");
  const auto lines = SplitCrLf(ReadWholeFile(file));
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].size(), 123u);
  EXPECT_EQ(lines[0], PaymentsHeading1);
  EXPECT_EQ(lines[1].size(), 31u);
  EXPECT_EQ(lines[1], PaymentsHeading2);
  EXPECT_EQ(lines[2], "<tr>1</tr>");
  EXPECT_EQ(lines[3], "<tr>2</tr>");
  fs::remove_all(dir);
}

TEST(PaymentsRecord, AFailedOpenIsAnIoError) {
  try {
    AppendPaymentRow("/nonexistent-folder-of-the-test/Payments.htm", "<tr></tr>");
    // Reached only when nothing was thrown; without it the test would pass on a silent failure.
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    // The number is the system's errno value. On Linux 2 is ENOENT, which open gives when the
    // folder does not exist.
    EXPECT_STREQ(e.what(), "I/O error 2");
  }
}

TEST(PaymentsRecord, SimultaneousAppendsNeitherInterleaveNorRepeatTheHeadings) {
  const fs::path dir = FreshFolder("threads");
  const std::string file = (dir / PaymentsFileName).string();
  // 16 threads with 40 rows each make 640 rows, or 642 lines with the headings. The file does not
  // exist yet when the threads start, so they also compete for writing the headings.
  constexpr int threads = 16, rows = 40;
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t)
    pool.emplace_back([&, t] {
      // Each row carries its thread and row number in front and 200 fill characters behind, so a
      // row mixed with another loses its beginning or its end. The thread number is captured by
      // value, since the outer loop changes t while the threads run.
      for (int r = 0; r < rows; ++r)
        AppendPaymentRow(file, "<tr><td>" + std::to_string(t) + "-" + std::to_string(r) + "</td>" +
                                   std::string(200, 'x') + "</tr>");
    });
  for (auto& th : pool) th.join();
  const auto lines = SplitCrLf(ReadWholeFile(file));
  ASSERT_EQ(lines.size(), 2u + threads * rows);
  EXPECT_EQ(lines[0], PaymentsHeading1);
  std::vector<int> seen(threads * rows, 0);
  for (std::size_t i = 2; i < lines.size(); ++i) {
    int t = -1, r = -1;
    // A second pair of headings among the rows would fail here, as it does not have the two
    // numbers.
    ASSERT_EQ(std::sscanf(lines[i].c_str(), "<tr><td>%d-%d</td>", &t, &r), 2) << lines[i];
    ASSERT_TRUE(lines[i].ends_with(std::string(200, 'x') + "</tr>")) << lines[i];
    // Every pair of numbers has a slot of its own: thread 3, row 5 goes to 3 * 40 + 5 = 125, and
    // the last is 15 * 40 + 39 = 639.
    ++seen[static_cast<std::size_t>(t * rows + r)];
  }
  // Exactly one for each slot means that no row was lost and none was written twice.
  for (int n : seen) EXPECT_EQ(n, 1);
  fs::remove_all(dir);
}

// A calling page with the two buttons the payment changes, and the payment page over it.
class PaymentPage : public ::testing::Test {
 protected:
  // Stands in for the main page with the state it has before a payment: the calculation disabled
  // and the buy button visible. An accepted payment turns both round, and a refusal must leave
  // both alone.
  class TCaller : public TIWAppForm {
   public:
    explicit TCaller(TIWSession& s) : TIWAppForm(s, "Caller") {
      Calculate = &Add<TIWButton>("IWButton1");
      Buy = &Add<TIWButton>("IWButton7");
      Calculate->Enabled = false;
    }
    TIWButton* Calculate;
    TIWButton* Buy;
  };

  void SetUp() override {
    // The folder is named after the running test, so the tests of this fixture do not meet in one
    // payments file.
    Dir = FreshFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
    Caller = &Session.CreateForm<TCaller>();
    // The folder is passed with its closing slash, and the tests expect the record directly inside
    // it.
    Page = &Session.CreateForm<TCreditCardPayment>(Dir.string() + "/");
    // The two amounts, in cents, fill the two amount labels. The caller is the form to return to,
    // Calculate the button a payment enables, and Buy the one it hides.
    Page->ShowPayment("Hallard Synastry Report", Caller, 5900, 5900, Caller->Calculate, nullptr, nullptr,
                      Caller->Buy);
  }
  // Removing a folder that is already gone is no error, so this also suits the test that deletes
  // it.
  void TearDown() override { fs::remove_all(Dir); }

  // Sets the three edits directly, replacing any prompt a refusal left in them. The card type and
  // the expiry lists keep their selection.
  void Type(const char* number, const char* digits, const char* name) {
    Page->IWEdit1->Text = number;
    Page->IWEdit2->Text = digits;
    Page->IWEdit4->Text = name;
  }
  // Calls the click handler itself, without a request or a rendered page, so the tests see the
  // controls exactly as the handler leaves them.
  void Buy() { Page->IWButton1Click(*Page->IWButton1); }
  bool PaymentsExist() const { return fs::exists(Dir / PaymentsFileName); }

  TIWSession Session{"test"};
  fs::path Dir;
  // Both point to forms created through the session and are never deleted here. They are set in
  // SetUp, so they hold for one test only.
  TCaller* Caller = nullptr;
  TCreditCardPayment* Page = nullptr;
};

TEST_F(PaymentPage, ShownWithItsInitialValues) {
  EXPECT_EQ(Session.ActiveForm(), Page);
  EXPECT_EQ(Page->ServiceDescription, "Hallard Synastry Report");
  EXPECT_EQ(Page->IWLabel5->Caption, "$59.00 USD");
  EXPECT_EQ(Page->IWLabel11->Caption, "$59.00 USD");
  EXPECT_EQ(Page->IWComboBox1->Text(), "VISA");
  EXPECT_EQ(Page->IWComboBox3->Text(), "Jan");
  // Fatal, so that front() and back() below are never called on an empty list.
  ASSERT_EQ(Page->IWComboBox4->Items.size(), 33u);
  EXPECT_EQ(Page->IWComboBox4->Items.front(), "2007");
  EXPECT_EQ(Page->IWComboBox4->Items.back(), "2039");
  EXPECT_EQ(Page->IWComboBox4->ItemIndex, 0);
  EXPECT_EQ(Page->IWEdit1->Text, "");
  EXPECT_EQ(Page->BGColor, 13041606);
  EXPECT_FALSE(Page->Paid);
}

TEST_F(PaymentPage, AcceptedPaymentEnablesCalculateAndRecordsOneMaskedRow) {
  // Index 5 is "Jun", and index 3 in the list that starts with 2007 is "2010". They appear in the
  // recorded row as "Jun 2010".
  Page->IWComboBox3->ItemIndex = 5;
  Page->IWComboBox4->ItemIndex = 3;
  Type("4111111111111111", "123", "Jo");
  Buy();
  EXPECT_TRUE(Page->Paid);
  EXPECT_TRUE(Caller->Calculate->Enabled);
  EXPECT_FALSE(Caller->Buy->Visible);
  EXPECT_EQ(Session.ActiveForm(), Caller);
  EXPECT_TRUE(Session.TakeMessages().empty());

  const std::string text = ReadWholeFile(Dir / PaymentsFileName);
  const auto lines = SplitCrLf(text);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], PaymentsHeading1);
  EXPECT_EQ(lines[1], PaymentsHeading2);
  const std::string& row = lines[2];
  ASSERT_TRUE(row.starts_with("<tr><td>")) << row;
  // "<tr><td>" takes the first 8 characters and the time, as HH:MM:SS, the next 8. The time
  // depends on the clock, so only its colons are checked, and the row is compared exactly from
  // character 16.
  const std::string time = row.substr(8, 8);
  EXPECT_TRUE(time[2] == ':' && time[5] == ':') << time;
  EXPECT_EQ(row.substr(16),
            "</td><td>Hallard Synastry Report</td><td>Jo</td><td>$59.00 USD</td><td>VISA</td>"
            "<td>Jun 2010</td><td>XXXXXXXXXXXX1111</td><td></td></tr>");
  // The digits at the end of a cell would be followed by "<". The masked number ends in 1111, so
  // it cannot match by chance.
  EXPECT_EQ(text.find("123<"), std::string::npos);  // the security digits are never stored
}

TEST_F(PaymentPage, RefusalsInOrderWithMessageAndRedPrompt) {
  struct TCase {
    const char* Number;
    const char* Digits;
    const char* Name;
    const char* Message;
    int Field;  // 1 number, 2 digits, 4 name
    const char* Prompt;
  };
  const char* card = "Credit card number is invalid!";
  const char* digits = "Type last three digits on your credit card!";
  const char* name = "Type your name!";
  const TCase cases[] = {
      {"4111111111111112", "123", "Jo", card, 1, "Type your credit card number"},
      {"411111111111111", "123", "Jo", card, 1, "Type your credit card number"},
      {"4111111111111111", "12a", "Jo", digits, 2, "Type here ..."},
      {"4111111111111111", "-1", "Jo", digits, 2, "Type here ..."},
      {"4111111111111111", "", "Jo", digits, 2, "Type here ..."},
      {"4111111111111111", "123", "J", name, 4, "Type your name"},
      {"4111111111111111", "123", "", name, 4, "Type your name"},
      {"4111111111111111", "123", "&#26446;", name, 4, "Type your name"},        // one letter, 8 bytes
      {"4111111111111112", "12a", "", card, 1, "Type your credit card number"},  // only the first
      {"4111111111111111", "12a", "", digits, 2, "Type here ..."},
  };
  // All rows run on the same page without showing it again, which works because a refusal leaves
  // it active.
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Number) + " / " + c.Digits + " / " + c.Name);
    Type(c.Number, c.Digits, c.Name);
    // Clears the marks of the previous row; otherwise a field left red by it would look marked by
    // this one.
    Page->IWEdit1->Font.Color = Page->IWEdit2->Font.Color = Page->IWEdit4->Font.Color = IWColorNone;
    Buy();
    EXPECT_FALSE(Page->Paid);
    // Comparing with a list of one also proves that a number and digits that are both wrong give a
    // single message. Taking the messages empties the list for the next row.
    EXPECT_EQ(Session.TakeMessages(), std::vector<std::string>{c.Message});
    TIWEdit* fields[] = {Page->IWEdit1, Page->IWEdit2, Page->IWEdit4};
    for (TIWEdit* f : fields) {
      // The field number in the table is the number in the edit's name, so 4 selects "IWEdit4".
      // The fields that are not at fault must stay unmarked.
      const bool marked = f->Name() == "IWEdit" + std::to_string(c.Field);
      EXPECT_EQ(f->Font.Color, marked ? 255 : IWColorNone) << f->Name();
      if (marked) {
        EXPECT_EQ(f->Text, c.Prompt);
      }
    }
    EXPECT_FALSE(Caller->Calculate->Enabled);
    EXPECT_TRUE(Caller->Buy->Visible);
    EXPECT_EQ(Session.ActiveForm(), Page);
  }
  EXPECT_FALSE(PaymentsExist());
}

TEST_F(PaymentPage, DigitsThatPass) {
  for (const char* d : {"0", "12345", " 123 ", "-5"}) {
    Type("4111111111111111", d, "Jo");
    // An accepted payment returns to the caller, so the page has to be shown again before the next
    // one.
    Page->Show();
    Buy();
    EXPECT_TRUE(Page->Paid) << d;
  }
}

// Two characters as typed: a letter outside the code page, posted as a reference, is one.
TEST_F(PaymentPage, NamesOfTwoCharactersPass) {
  // The length is counted in characters, not bytes: two whole references count as two, and so do a
  // letter with a reference and two bytes above ASCII. The unfinished references "&#20" and "&#"
  // count as the plain characters they are made of.
  for (const char* name : {"&#26446;&#26446;", "Z&#235;", "\xC0\xFF", "&#20", "&#"}) {
    Type("4111111111111111", "123", name);
    Page->Show();
    Buy();
    EXPECT_TRUE(Page->Paid) << name;
  }
}

TEST_F(PaymentPage, SecondBuyWithoutRetypingAfterPrompts) {
  // The card prompt fails the card test again; the name prompt itself passes the name test.
  Type("4111111111111112", "123", "Jo");
  Buy();
  // The number field now holds the prompt, which is not a number, so the card is refused again. No
  // messages are taken in between, hence two below.
  Buy();
  EXPECT_FALSE(Page->Paid);
  EXPECT_EQ(Session.TakeMessages().size(), 2u);
  Type("4111111111111111", "123", "J");
  Buy();
  EXPECT_EQ(Page->IWEdit4->Text, "Type your name");
  // The security digits are not shown back, so they are typed again; the prompt passes as a name.
  EXPECT_EQ(Page->IWEdit2->Text, "");
  // The card number is still in its field and passes. The digits were cleared by the last refusal,
  // so this time they are what is refused.
  Buy();
  EXPECT_FALSE(Page->Paid);
  EXPECT_EQ(Page->IWEdit2->Text, "Type here ...");
  Page->IWEdit2->Text = "123";
  Buy();
  EXPECT_TRUE(Page->Paid);
  // The visitor never replaced the prompt, so it is recorded as the name.
  EXPECT_NE(ReadWholeFile(Dir / PaymentsFileName).find("<td>Type your name</td>"), std::string::npos);
}

TEST_F(PaymentPage, DigitsAreNeverRenderedBackAndNoCardStaysAfterThePayment) {
  const struct {
    const char* Number;
    const char* Name;
  } refusals[] = {{"4111111111111112", "Jo"}, {"4111111111111111", "J"}};
  for (const auto& r : refusals) {
    // One case is refused at the first check and the other at the last, so the digits must be
    // cleared whichever check fails. 7319 occurs in neither card number, so finding it in the page
    // can only mean the digits.
    Type(r.Number, "7319", r.Name);
    Buy();
    ASSERT_FALSE(Page->Paid) << r.Number << r.Name;
    EXPECT_EQ(Page->IWEdit2->Text, "");
    std::string html;
    Page->Render(html, "EXEC", 1, {});
    EXPECT_EQ(html.find("7319"), std::string::npos) << html;
  }
  Type("4111 1111 1111 1111", "7319", "Jo");
  Buy();
  ASSERT_TRUE(Page->Paid);
  EXPECT_EQ(Page->IWEdit1->Text, "");
  EXPECT_EQ(Page->IWEdit2->Text, "");
  EXPECT_NE(ReadWholeFile(Dir / PaymentsFileName).find("XXXX XXXX XXXX 1111"), std::string::npos);
}

TEST_F(PaymentPage, ExitAfterARefusalChangesNothing) {
  Type("4111111111111112", "123", "Jo");
  Buy();
  // Drops the refusal's message, so that the last check sees only what Exit adds.
  Session.TakeMessages();
  Page->IWButton2Click(*Page->IWButton2);
  EXPECT_EQ(Session.ActiveForm(), Caller);
  EXPECT_FALSE(Caller->Calculate->Enabled);
  EXPECT_TRUE(Caller->Buy->Visible);
  EXPECT_FALSE(PaymentsExist());
  EXPECT_TRUE(Session.TakeMessages().empty());
}

// The payment counts only once its row is on record: when it cannot be written the visitor reads a
// plain message, stays on the card page with nothing of the card kept, and may try again.
TEST_F(PaymentPage, RecordFailureIsAPlainMessageAndThePaymentIsNotTaken) {
  // With the folder gone the record cannot be created, so the payment fails at the write, after
  // the three fields have passed.
  fs::remove_all(Dir);
  Type("4111111111111111", "123", "Jo");
  // Has to start before the click. The system's error goes to stderr, while the visitor's message
  // holds only the plain text.
  testing::internal::CaptureStderr();
  Buy();
  EXPECT_NE(testing::internal::GetCapturedStderr().find("I/O error 2"), std::string::npos);
  EXPECT_EQ(Session.TakeMessages(), std::vector<std::string>{PaymentNotRecordedText});
  EXPECT_FALSE(Page->Paid);
  EXPECT_FALSE(Caller->Calculate->Enabled);
  EXPECT_TRUE(Caller->Buy->Visible);
  EXPECT_EQ(Session.ActiveForm(), Page);
  EXPECT_EQ(Page->IWEdit1->Text, "");
  EXPECT_EQ(Page->IWEdit2->Text, "");
  EXPECT_EQ(Page->IWEdit4->Text, "Jo");

  fs::create_directories(Dir);
  // The failed payment cleared the number and the digits, so they are typed again before the
  // second try.
  Type("4111111111111111", "123", "Jo");
  Buy();
  EXPECT_TRUE(Page->Paid);
  EXPECT_TRUE(Caller->Calculate->Enabled);
  EXPECT_EQ(Session.ActiveForm(), Caller);
  EXPECT_TRUE(Session.TakeMessages().empty());
  EXPECT_EQ(SplitCrLf(ReadWholeFile(Dir / PaymentsFileName)).size(), 3u);
}

// Something other than a regular file where the record belongs: the payment fails at once (a FIFO
// is never waited on, a link never followed), and once the operator has mended it the next one is
// taken.
TEST_F(PaymentPage, RecordThatIsNotARegularFileFailsAtOnceUntilMended) {
  // Both paths lie in the test's folder. The last case needs elsewhere to be absent, which the
  // clean-up at the end of each round ensures.
  const fs::path record = Dir / PaymentsFileName, elsewhere = Dir / "elsewhere.htm";
  struct TCase {
    const char* What;
    std::function<void()> Make;
  };
  const TCase cases[] = {
      {"a folder", [&] { fs::create_directory(record); }},
      {"a FIFO", [&] { ASSERT_EQ(::mkfifo(record.c_str(), 0600), 0); }},
      {"a link to a file",
       [&] {
         // The stream is a temporary, closed at the end of the statement, so the text is in the
         // file before the link is made.
         std::ofstream(elsewhere) << "kept";
         fs::create_symlink(elsewhere, record);
       }},
      {"a link to nothing", [&] { fs::create_symlink(elsewhere, record); }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    c.Make();
    // From the second case on, the previous round ended with an accepted payment that returned to
    // the caller.
    Page->Show();
    Type("4111111111111111", "123", "Jo");
    // Bounded: a FIFO opened for a blocking write would wait for a reader for ever.
    auto buy = std::async(std::launch::async, [&] {
      testing::internal::CaptureStderr();
      Buy();
      return testing::internal::GetCapturedStderr();
    });
    if (buy.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
      // Opening the read end lets a writer blocked on the FIFO go on. Without it the wait below
      // would not end, nor would the future's destructor, which waits for the task that std::async
      // started.
      const int reader = ::open(record.c_str(), O_RDONLY | O_NONBLOCK);
      buy.wait();
      ::close(reader);
      ADD_FAILURE() << "the payment waited on the record";
    }
    // get() also waits for the task to finish, so from here on only this thread uses the page and
    // the session.
    EXPECT_NE(buy.get().find("I/O error"), std::string::npos);
    EXPECT_EQ(Session.TakeMessages(), std::vector<std::string>{PaymentNotRecordedText});
    EXPECT_FALSE(Page->Paid);
    EXPECT_FALSE(Caller->Calculate->Enabled);
    EXPECT_EQ(Session.ActiveForm(), Page);
    // With the link to nothing, a payment that followed the link would have created this file with
    // a row in it, so the check covers both link cases.
    if (fs::exists(elsewhere)) {
      EXPECT_EQ(ReadWholeFile(elsewhere), "kept");
    }

    // remove_all is used because the obstacle may be a folder. A link is removed itself, not what
    // it points to.
    fs::remove_all(record);
    fs::remove(elsewhere);
    Type("4111111111111111", "123", "Jo");
    Buy();
    EXPECT_TRUE(Page->Paid);
    EXPECT_TRUE(Session.TakeMessages().empty());
    EXPECT_EQ(SplitCrLf(ReadWholeFile(record)).size(), 3u);
    fs::remove(record);
    // The accepted payment changed both buttons. They are set back because the next case expects a
    // failed payment to leave the calculation disabled.
    Caller->Calculate->Enabled = false;
    Caller->Buy->Visible = true;
  }
}

// A FIFO that has a reader opens, but is still no record: nothing reaches the reader.
TEST(PaymentsRecord, AFifoWithAReaderIsNotWritten) {
  const fs::path dir = FreshFolder("fifo_reader");
  const std::string file = (dir / PaymentsFileName).string();
  ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
  // Without O_NONBLOCK this open would wait for a writer. With a reader present, a non-blocking
  // open for writing succeeds, so the refusal has to come from a check of what was opened.
  const int reader = ::open(file.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_THROW(AppendPaymentRow(file, "<tr>1</tr>"), std::runtime_error);
  char buf[16];
  // 0 means that no data arrived and that no writer holds the FIFO open. Had the failed append
  // left its descriptor open, the read would give -1 instead.
  EXPECT_EQ(::read(reader, buf, sizeof buf), 0);
  ::close(reader);
  fs::remove_all(dir);
}

}  // namespace
