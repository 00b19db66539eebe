#include "web/credit_card.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <stdexcept>

#include "base/characters.h"
#include "base/errors.h"
#include "base/numbers.h"
#include "base/text.h"
#include "web/toolkit/html.h"
#include "web/toolkit/session.h"

const std::vector<TCardType> CardTypes = {
    {"MASTERCARD", {16}},
    {"VISA", {13, 16}},
    {"DISCOVER", {16}},
    {"AMEX", {15}},
};

const char* const PaymentsHeading1 =
    "<html><head><title>Payments</title></head><body><p align=\"center\"><b><font color=\"#FF0000\" "
    "size=\"5\">Payments</font></b></p>";
const char* const PaymentsHeading2 = "<table border=\"1\" width=\"100%\">";

namespace {

// Every session of the process appends to the one record.
std::mutex PaymentsLock;

// The page's fixed lists, one copy for the process.
const TItemList& CardTypeNames() {
  static const TItemList names = TItemList::Constant({"MASTERCARD", "VISA", "DISCOVER"});
  return names;
}
const TItemList& ExpiryMonthNames() {
  static const TItemList names =
      TItemList::Constant({"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"});
  return names;
}
const TItemList& ExpiryYearNames() {
  static const TItemList names = [] {
    std::vector<std::string> years;
    for (int year = 2007; year <= 2039; ++year) years.push_back(std::to_string(year));
    return TItemList::Constant(std::move(years));
  }();
  return names;
}

// Appends the escaped text, piece by piece while it fits, so that an entity or a posted character
// reference is never cut. A line break or other control character becomes a blank: a row is one line.
void AppendFitting(std::string& out, std::string_view text, std::size_t& budget) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::size_t ref = CharacterReferenceLength(text.substr(i));
    const char c = static_cast<unsigned char>(text[i]) < ' ' ? ' ' : text[i];
    const std::string piece = ref > 0 ? std::string(text.substr(i, ref)) : HtmlEscape(std::string_view(&c, 1));
    if (piece.size() > budget) return;
    out += piece;
    budget -= piece.size();
    if (ref > 0) i += ref - 1;
  }
}

std::string TimeOfDay() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%H:%M:%S", &local);
  return text;
}

}  // namespace

bool CheckCardDigits(const TCardType& cardType, std::string_view number) {
  const std::string digits = RemoveChar(number, ' ');
  bool lengthOk = false;
  for (int n : cardType.Lengths) lengthOk = lengthOk || digits.size() == static_cast<std::size_t>(n);
  if (!lengthOk) return false;
  int sum = 0;
  bool twice = false;  // the check digit, rightmost, counts as it is
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    if (!IsDigit(*it)) return false;
    int d = *it - '0';
    if (twice) d = d * 2 > 9 ? d * 2 - 9 : d * 2;
    sum += d;
    twice = !twice;
  }
  return sum % 10 == 0;
}

bool CheckCardNumber(std::string_view cardType, std::string_view number) {
  const std::string name = UpperCase(cardType);
  for (const TCardType& t : CardTypes)
    if (t.Name == name) return CheckCardDigits(t, number);
  return false;
}

std::string MaskCardNumber(std::string_view number) {
  std::size_t digits = 0;
  for (char c : number) digits += IsDigit(c) ? 1 : 0;
  std::string out(number);
  for (char& c : out) {
    if (!IsDigit(c)) continue;
    if (digits > 4) c = 'X';
    --digits;
  }
  return out;
}

std::string FormatPrice(std::int32_t cents) {
  char text[64];
  std::snprintf(text, sizeof text, "%7.2f", static_cast<double>(cents) / 100.0);
  // Appended, not literal + temporary: that form trips a false -Wrestrict of GCC 12 at -O3.
  return std::string("$").append(TrimBlanks(text)).append(" USD");
}

std::string PaymentRow(const TPaymentRecord& p) {
  const std::string time = HtmlEscape(p.Time), price = HtmlEscape(p.Price), type = HtmlEscape(p.CardType),
                    expiry = HtmlEscape(p.Expiry);
  static constexpr std::size_t tagsLength = std::char_traits<char>::length(
      "<tr><td></td><td></td><td></td><td></td><td></td><td></td><td></td><td></td></tr>");
  std::size_t fixed = tagsLength + time.size() + price.size() + type.size() + expiry.size();
  std::size_t budget = fixed < PaymentRowLimit ? PaymentRowLimit - fixed : 0;
  // The free texts share what is left, in this order of precedence.
  std::string description, number, name;
  AppendFitting(description, p.Description, budget);
  AppendFitting(number, MaskCardNumber(p.CardNumber), budget);
  AppendFitting(name, p.HolderName, budget);
  return "<tr><td>" + time + "</td><td>" + description + "</td><td>" + name + "</td><td>" + price + "</td><td>" +
         type + "</td><td>" + expiry + "</td><td>" + number + "</td><td></td></tr>";
}

void AppendPaymentRow(const std::string& file, const std::string& row) {
  std::lock_guard<std::mutex> lock(PaymentsLock);
  // Without blocking, so that a FIFO in the record's place fails at once instead of holding the lock
  // every payment waits for; and never through a link, which would write the row elsewhere.
  constexpr int flags = O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
  bool created = true;
  int fd = ::open(file.c_str(), flags | O_CREAT | O_EXCL, 0644);
  if (fd < 0 && errno == EEXIST) {
    created = false;
    fd = ::open(file.c_str(), flags);
  }
  if (fd < 0) throw TIoError(errno);
  struct stat st {};
  const bool statted = ::fstat(fd, &st) == 0;
  if (!statted || !S_ISREG(st.st_mode)) {
    // A FIFO with a reader, a device: nothing the record may be written to.
    const int code = statted ? EINVAL : errno;
    ::close(fd);
    throw TIoError(code);
  }
  const std::string text =
      (created ? std::string(PaymentsHeading1) + "\r\n" + PaymentsHeading2 + "\r\n" : std::string()) + row + "\r\n";
  // One write: the row lands whole or is taken back, so that a torn row never has the next one
  // glued onto it, and a new record never keeps half its headings.
  ssize_t written;
  do {
    written = ::write(fd, text.data(), text.size());
  } while (written < 0 && errno == EINTR);
  if (written != static_cast<ssize_t>(text.size())) {
    // A regular file takes less than it is given only at a full file system or the size limit.
    const int code = written < 0 ? errno : ENOSPC;
    if (created)
      ::unlink(file.c_str());
    else if (written > 0 && ::ftruncate(fd, st.st_size) != 0)
      std::fprintf(stderr, "synastry: %s keeps a torn row: %s\n", file.c_str(), IoErrorText(errno).c_str());
    ::close(fd);
    throw TIoError(code);
  }
  if (::close(fd) != 0) throw TIoError(errno);
}

TCreditCardPayment::TCreditCardPayment(TIWSession& session, std::string dataFolder)
    : TIWAppForm(session, "CreditCardPayment"), FDataFolder(std::move(dataFolder)) {
  Title = "Payment";
  BGColor = 13041606;
  auto place = [](TIWControl& c, int left, int top, int width = 0) {
    c.Left = left;
    c.Top = top;
    c.Width = width;
  };
  auto label = [&](const char* name, const char* caption, int left, int top) {
    TIWLabel& l = Add<TIWLabel>(name);
    l.Caption = caption;
    place(l, left, top);
    return &l;
  };
  auto edit = [&](const char* name, int left, int top, int width) {
    TIWEdit& e = Add<TIWEdit>(name);
    e.MaxLength = 255;
    place(e, left, top, width);
    return &e;
  };
  place(Add<TIWHRule>("IWHRule1"), 20, 20, 560);
  label("IWLabel1", "Credit Card Type", 20, 50);
  IWComboBox1 = &Add<TIWComboBox>("IWComboBox1");
  IWComboBox1->Items = CardTypeNames();
  IWComboBox1->ItemIndex = 1;
  place(*IWComboBox1, 220, 48);
  label("IWLabel3", "Credit Card Number", 20, 85);
  IWEdit1 = edit("IWEdit1", 220, 83, 220);
  label("IWLabel6", "On the back of the card where the signature is located", 20, 120);
  label("IWLabel7", "last three digits of the number. Type them", 20, 140);
  IWEdit2 = edit("IWEdit2", 320, 138, 90);
  IWURL1 = &Add<TIWURL>("IWURL1");
  IWURL1->Text = "see illustration";
  IWURL1->URL = "https://en.wikipedia.org/wiki/Card_security_code";
  IWURL1->NewWindow = true;
  place(*IWURL1, 430, 140);
  label("IWLabel2", "Expiration Data", 20, 175);
  IWComboBox3 = &Add<TIWComboBox>("IWComboBox3");
  IWComboBox3->Items = ExpiryMonthNames();
  IWComboBox3->ItemIndex = 0;
  place(*IWComboBox3, 220, 173);
  IWComboBox4 = &Add<TIWComboBox>("IWComboBox4");
  IWComboBox4->Items = ExpiryYearNames();
  IWComboBox4->ItemIndex = 0;
  place(*IWComboBox4, 300, 173);
  label("IWLabel13", "Your Name", 20, 210);
  IWEdit4 = edit("IWEdit4", 220, 208, 220);
  label("IWLabel4", "Amount", 20, 250);
  IWLabel5 = label("IWLabel5", "", 220, 250);
  IWLabel5->Font.Color = clRed;
  label("IWLabel9", "Amount (special price)", 20, 275);
  IWLabel11 = label("IWLabel11", "", 220, 275);
  IWLabel11->Font.Color = clRed;
  IWButton1 = &Add<TIWButton>("IWButton1");
  IWButton1->Caption = "Buy";
  IWButton1->OnClick = [this](TIWControl& s) { IWButton1Click(s); };
  place(*IWButton1, 220, 315);
  IWButton2 = &Add<TIWButton>("IWButton2");
  IWButton2->Caption = "Exit";
  IWButton2->OnClick = [this](TIWControl& s) { IWButton2Click(s); };
  place(*IWButton2, 320, 315);
  place(Add<TIWHRule>("IWHRule2"), 20, 355, 560);
}

void TCreditCardPayment::ShowPayment(std::string_view description, TIWAppForm* caller, std::int32_t price,
                                     std::int32_t specialPrice, TIWControl* enableOnPay, TIWControl* extra1,
                                     TIWControl* extra2, TIWControl* hideOnPay) {
  ServiceDescription = description;
  IWLabel5->Caption = FormatPrice(price);
  IWLabel11->Caption = FormatPrice(specialPrice);
  FCaller = caller;
  FEnableOnPay = enableOnPay;
  FExtra1 = extra1;
  FExtra2 = extra2;
  FHideOnPay = hideOnPay;
  Paid = false;
  Show();
}

void TCreditCardPayment::IWButton1Click(TIWControl&) {
  const bool cardOk = CheckCardNumber(IWComboBox1->Text(), IWEdit1->Text);
  std::int32_t digits = -1;
  const bool digitsOk = ParseInt(TrimBlanks(IWEdit2->Text), digits) && digits != -1;
  // Characters as typed: a letter posted as a character reference is one.
  const bool nameOk = CharacterCount(IWEdit4->Text) >= 2;
  const bool accepted = cardOk && digitsOk && nameOk;

  if (!accepted) {
    struct TRefusal {
      TIWEdit* Field;
      const char* Message;
      const char* Prompt;
    };
    const TRefusal refusal =
        !cardOk     ? TRefusal{IWEdit1, "Credit card number is invalid!", "Type your credit card number"}
        : !digitsOk ? TRefusal{IWEdit2, "Type last three digits on your credit card!", "Type here ..."}
                    : TRefusal{IWEdit4, "Type your name!", "Type your name"};
    MessageSession().ShowMessage(refusal.Message);
    // The security digits are never rendered back: the page shows them empty or as the prompt.
    IWEdit2->Text.clear();
    refusal.Field->Text = refusal.Prompt;
    refusal.Field->Font.Color = clRed;
  }
  // The payment counts only once its row is in the record.
  const bool taken = accepted && RecordPayment();
  Paid = taken;
  for (TIWControl* c : {FEnableOnPay, FExtra1, FExtra2})
    if (c != nullptr) c->Enabled = taken;
  if (FHideOnPay != nullptr) FHideOnPay->Visible = !taken;
  if (taken) Hide();
}

bool TCreditCardPayment::RecordPayment() {
  TPaymentRecord record;
  record.Time = TimeOfDay();
  record.Description = std::string(ServiceDescription.view());
  record.HolderName = IWEdit4->Text;
  record.Price = IWLabel5->Caption;
  record.CardType = IWComboBox1->Text();
  record.Expiry = IWComboBox3->Text() + " " + IWComboBox4->Text();
  record.CardNumber = IWEdit1->Text;
  // Nothing of the card stays in the session, whether the row is written or not.
  IWEdit1->Text.clear();
  IWEdit2->Text.clear();
  try {
    AppendPaymentRow(PaymentsFile(), PaymentRow(record));
    return true;
  } catch (const std::exception& e) {
    // The visitor may try again; what went wrong is for the operator.
    std::fprintf(stderr, "synastry: a payment could not be recorded in %s: %s\n", PaymentsFile().c_str(), e.what());
    MessageSession().ShowMessage(PaymentNotRecordedText);
    return false;
  }
}

TIWSession& TCreditCardPayment::MessageSession() { return FCaller != nullptr ? FCaller->Session() : Session(); }

void TCreditCardPayment::IWButton2Click(TIWControl&) { Hide(); }
