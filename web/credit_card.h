// The card-payment page and its card check. The visitor picks a card type and types the number, the
// security digits, the expiry and the holder's name; "Buy" checks the number's length and its Luhn
// check digit, that the digits are a number and that a name is given. An accepted payment enables
// the caller's controls and hides the page once one row is appended to "Payments.htm" in the data
// folder. No payment service is contacted: the row is the whole record of a payment, so a payment
// whose row cannot be written is not taken, and the visitor may try again.
//
// The record keeps the card number masked (all digits but the last four become "X") and never the
// security digits; the holder's name is written as text, so that it cannot act as HTML there.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/short_string.h"
#include "web/toolkit/form.h"

struct TCardType {
  ShortString<20> Name;
  std::vector<int> Lengths;  // allowed lengths of the digit string (one or two)
};
// The types the check knows; the page offers the first three.
extern const std::vector<TCardType> CardTypes;

// Blanks removed, the length one of the type's, only digits, and the Luhn sum counted from the
// right a multiple of 10. The type's number prefixes are not tested.
bool CheckCardDigits(const TCardType& cardType, std::string_view number);
// The type looked up by its upper-cased name; false for a type that is not in CardTypes.
bool CheckCardNumber(std::string_view cardType, std::string_view number);
// The number as typed with every digit but the last four replaced by "X".
std::string MaskCardNumber(std::string_view number);
// "$" + dollars with two decimals + " USD": 5900 gives "$59.00 USD".
std::string FormatPrice(std::int32_t cents);

inline constexpr const char* PaymentsFileName = "Payments.htm";
inline constexpr std::size_t PaymentRowLimit = 255;
// What the visitor reads when the row of an accepted card cannot be written.
inline constexpr const char* PaymentNotRecordedText =
    "Your payment could not be recorded, so it was not taken. Please try again in a few minutes.";

// What one row of the payments record holds; the texts as the page shows them.
struct TPaymentRecord {
  std::string Time;         // time of day
  std::string Description;  // the service
  std::string HolderName;   // as typed
  std::string Price;        // the price label's text
  std::string CardType;
  std::string Expiry;      // month + " " + year
  std::string CardNumber;  // as typed; masked in the row
};

// One table row of at most PaymentRowLimit characters. When the texts are too long, the visitor's
// texts are shortened rather than the row cut, so that every row stays a whole, closed table row.
std::string PaymentRow(const TPaymentRecord& payment);
// Appends the row (CR LF ended) to the file, creating it with its heading lines when absent; the
// file is closed again before returning. One process-wide lock covers the whole append. The row is
// appended whole or not at all: a short or failed write cuts the file back to its length before, or
// removes it when this append created it. Only a regular file is written, never through a link,
// and a FIFO or a folder in its place fails at once. A failure throws "I/O error <errno>".
void AppendPaymentRow(const std::string& file, const std::string& row);
// The two heading lines a new record starts with.
extern const char* const PaymentsHeading1;
extern const char* const PaymentsHeading2;

class TCreditCardPayment : public TIWAppForm {
 public:
  // Payments are recorded in dataFolder + "Payments.htm"; dataFolder is empty or ends in "/".
  TCreditCardPayment(TIWSession& session, std::string dataFolder);

  // Shows the page for the service: both prices in their labels, the caller and the controls to
  // change on an accepted payment remembered (extra1, extra2 may be null), Paid false.
  void ShowPayment(std::string_view description, TIWAppForm* caller, std::int32_t price, std::int32_t specialPrice,
                   TIWControl* enableOnPay, TIWControl* extra1, TIWControl* extra2, TIWControl* hideOnPay);
  void IWButton1Click(TIWControl& Sender);  // "Buy"
  void IWButton2Click(TIWControl& Sender);  // "Exit"

  ShortStr ServiceDescription;
  bool Paid = false;

  TIWComboBox* IWComboBox1;  // card type
  TIWEdit* IWEdit1;          // card number
  TIWEdit* IWEdit2;          // security digits
  TIWURL* IWURL1;            // where the digits are
  TIWComboBox* IWComboBox3;  // expiry month
  TIWComboBox* IWComboBox4;  // expiry year
  TIWEdit* IWEdit4;          // holder's name
  TIWLabel* IWLabel5;        // price
  TIWLabel* IWLabel11;       // special price
  TIWButton* IWButton1;      // "Buy"
  TIWButton* IWButton2;      // "Exit"

  std::string PaymentsFile() const { return FDataFolder + PaymentsFileName; }

 private:
  // The row of the accepted card into the record, the card's fields emptied; false, with the
  // visitor told, when the row could not be written.
  bool RecordPayment();
  TIWSession& MessageSession();
  std::string FDataFolder;
  TIWAppForm* FCaller = nullptr;
  TIWControl* FEnableOnPay = nullptr;
  TIWControl* FExtra1 = nullptr;
  TIWControl* FExtra2 = nullptr;
  TIWControl* FHideOnPay = nullptr;
};
