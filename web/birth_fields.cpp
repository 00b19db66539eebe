/*
 * Turns the text of one person's fields into either an empty string or a sentence telling the
 * visitor what to mend. Each check trims its field, or for a name cleans it as it will be stored,
 * splits it into runs of digits and then tests shape before range, so the message names the first
 * thing wrong. The digit readers below are shared by the date, clock and packed-degree checks, and
 * they take digits off the front of a view without copying the text. Nothing is kept between
 * calls.
 */
#include "web/birth_fields.h"

#include "base/calendar.h"
#include "base/numbers.h"

namespace {

const char* const MonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                  "July",    "August",   "September", "October", "November", "December"};
// February has 29 here, so this table answers whether a day exists in any year at all; the
// calendar decides about the given year.
constexpr std::int32_t LongestMonth[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// In code page 1251 the byte A0 is the non-breaking space.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\xA0'; }

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool IsControl(std::uint32_t code) { return code < 32 && code != '\t'; }

// Length of a character reference to a control character at the start ("&#1;", "&#x1F;"), else 0.
std::size_t ControlReferenceLength(std::string_view text) {
  // The shortest reference, such as "&#1;", has four characters, so text[2] can be read below
  // without a further check.
  if (text.size() < 4 || text[0] != '&' || text[1] != '#') return 0;
  std::size_t i = 2;
  const bool hex = text[i] == 'x' || text[i] == 'X';
  if (hex) ++i;
  const std::size_t first = i;
  // "&#x1F;" gives 1 * 16 + 15 = 31, a control code, and the length 6; "&#32;" gives 32 and the
  // result 0, so it stays in the name.
  std::uint32_t code = 0;
  // Eight digits at most: a value that cannot overflow, and leading zeros still count.
  for (; i < text.size() && i - first < 8; ++i) {
    const int digit = hex ? HexDigitValue(text[i]) : (IsDigit(text[i]) ? text[i] - '0' : -1);
    if (digit < 0) break;
    code = code * (hex ? 16 : 10) + static_cast<std::uint32_t>(digit);
  }
  // A reference needs at least one digit and its closing semicolon; a ninth digit stands where the
  // semicolon should be and ends in 0 too.
  if (i == first || i >= text.size() || text[i] != ';') return 0;
  return IsControl(code) ? i + 1 : 0;
}

// A run of decimal digits at the start of the text, taken off it. The value stops growing far
// beyond any field's range, so that no run overflows it.
struct TDigits {
  std::size_t Length = 0;
  std::int64_t Value = 0;
};
TDigits TakeDigits(std::string_view& text) {
  TDigits d;
  while (d.Length < text.size() && IsDigit(text[d.Length])) {
    // The last step starts below 1,000,000,000, so Value stays below 10,000,000,000, well within
    // 64 bits. Length still counts the digits left out of Value.
    if (d.Value < 1'000'000'000) d.Value = d.Value * 10 + (text[d.Length] - '0');
    ++d.Length;
  }
  text.remove_prefix(d.Length);
  return d;
}

// A field of digits alone; false for anything else.
bool WholeNumber(std::string_view text, std::int64_t& value) {
  // The view is this function's own copy, so what TakeDigits leaves in it shows whether anything
  // followed the digits. Signs and inner blanks therefore fail.
  const TDigits d = TakeDigits(text);
  value = d.Value;
  return d.Length > 0 && text.empty();
}

bool IsSeparator(char c) { return c == ':' || c == '.' || c == ','; }

// A number written as digits, optionally a separator (":", "." or ",", as the readings take them)
// and more digits: the hours or degrees and what follows them. False for any other shape.
struct TPacked {
  TDigits Whole, Fraction;
  bool HasFraction = false;
};
bool ReadPacked(std::string_view text, TPacked& p) {
  p.Whole = TakeDigits(text);
  if (p.Whole.Length == 0) return false;
  // A separator with nothing after it, as in "51.", is accepted with HasFraction true and a
  // Fraction of length 0. Callers must check the length themselves.
  p.HasFraction = !text.empty();
  if (!p.HasFraction) return true;
  if (!IsSeparator(text.front())) return false;
  text.remove_prefix(1);
  p.Fraction = TakeDigits(text);
  return text.empty();
}

struct TPackedKind {
  const char* Name;
  const char* Sides;
  const char* Written;  // how the field is written, with examples
  const char* TwoDigitMinutes;
  const char* TwoDigitSeconds;
  std::int64_t Max;
  const char* Unit;
};
// Indexed by the value of TPackedField, so the rows must keep the order of that enum. Max is the
// largest whole part, allowed only with zero minutes and seconds.
const TPackedKind PackedKinds[] = {
    {"latitude", "N or S", "degrees and minutes (and seconds), such as 51.30 or 51.3030", "51.05", "51.3005", 90,
     "degrees"},
    {"longitude", "E or W", "degrees and minutes (and seconds), such as 0.07 or 0.0731", "0.07", "0.0731", 180,
     "degrees"},
    {"time zone", "E or W", "hours and minutes, such as 5 or 5.30", "5.05", "5.0530", 14, "hours"},
};

}  // namespace

// Control characters go first and the ends are trimmed afterwards, so blanks that stood behind a
// leading control character are removed as well.
std::string PersonNameOf(std::string_view typed) {
  std::string name;
  name.reserve(typed.size());
  for (std::size_t i = 0; i < typed.size();) {
    if (IsControl(static_cast<unsigned char>(typed[i]))) {
      ++i;
    } else if (const std::size_t ref = ControlReferenceLength(typed.substr(i))) {
      i += ref;
    } else {
      name.push_back(typed[i++]);
    }
  }
  return std::string(Trimmed(name));
}

std::string NameProblem(std::string_view typed) {
  // Judges the name in its stored form, so a field holding just blanks or control characters
  // counts as empty.
  const std::string name = PersonNameOf(typed);
  if (name.empty()) return "please type the name.";
  if (name == NamePrompt) return "please type the name in place of \"" + std::string(NamePrompt) + "\".";
  return {};
}

std::string DateProblem(std::string_view yearText, int monthIndex, std::string_view dayText) {
  yearText = Trimmed(yearText);
  dayText = Trimmed(dayText);
  std::int64_t year = 0, day = 0;
  if (yearText.empty()) return "please type the year of birth.";
  if (!WholeNumber(yearText, year)) return "the year must be written in digits, such as 1985.";
  if (year < FirstBirthYear || year > LastBirthYear)
    return "the year must be from " + std::to_string(FirstBirthYear) + " to " + std::to_string(LastBirthYear) + ".";
  // A month list with nothing chosen gives a negative index; it must be refused before the index
  // reaches the month tables below.
  if (monthIndex < 0 || monthIndex > 11) return "please choose the month of birth.";
  if (dayText.empty()) return "please type the day of birth.";
  if (!WholeNumber(dayText, day)) return "the day must be written in digits.";
  if (day < 1) return "the day must be at least 1.";
  const auto y = static_cast<std::int32_t>(year);
  // The table test comes first and limits the day to 31, so the narrowing to 32 bits cannot change
  // it by the time the calendar is asked.
  if (day <= LongestMonth[monthIndex] && IsCalendarDate(y, monthIndex + 1, static_cast<std::int32_t>(day)))
    return {};
  std::string text = "there is no ";
  // 31 February is told without a year, as no year has it, while 29 February in 1985 becomes
  // "there is no 29 February 1985."
  text.append(std::to_string(day)).append(" ").append(MonthNames[monthIndex]);
  // A day that some years have (29 February, the days the calendar reform skipped) names the year.
  if (day <= LongestMonth[monthIndex]) text.append(" ").append(std::to_string(year));
  return text.append(".");
}

std::string ClockTimeProblem(std::string_view time) {
  time = Trimmed(time);
  if (time.empty()) return {};
  TPacked t;
  if (!ReadPacked(time, t)) return "the time must be written as hours and minutes, such as 9:30.";
  if (t.Whole.Value > 12) return "the hours must be from 0 to 12, with AM or PM for the half of the day.";
  // HasFraction tells "9", which passes as a full hour, from "9:", which is refused for its
  // missing minutes. "9:5" is refused because it could mean 9:05 or 9:50.
  if (t.HasFraction && t.Fraction.Length != 2) return "the minutes must be written with two digits, such as 9:05.";
  if (t.Fraction.Value >= 60) return "the minutes must be below 60.";
  return {};
}

std::string PackedFieldProblem(TPackedField field, std::string_view text) {
  const TPackedKind& k = PackedKinds[static_cast<int>(field)];
  const std::string name = k.Name;
  text = Trimmed(text);
  if (text.empty()) return "please type the " + name + ".";
  // Tested before the shape, since ReadPacked would refuse a sign as well, but with a message that
  // doesn't point to the side list.
  if (text.front() == '-' || text.front() == '+')
    return "the " + name + " must be written without a sign; choose " + k.Sides + " instead.";
  TPacked p;
  // At most four digits may follow the separator: two of minutes and two of seconds.
  if (!ReadPacked(text, p) || p.Fraction.Length > 4)
    return "the " + name + " must be written in " + k.Written + ".";
  const TDigits& whole = p.Whole;
  const TDigits& fraction = p.Fraction;
  if (p.HasFraction && fraction.Length < 2)
    return "the minutes of the " + name + " must be written with two digits, such as " + k.TwoDigitMinutes + ".";
  if (fraction.Length == 3)
    return "the seconds of the " + name + " must be written with two digits, such as " + k.TwoDigitSeconds + ".";
  // The count of digits decides the split: "51.3030" has the fraction 3030, so 30 minutes and 30
  // seconds, while "51.30" has 30 minutes and no seconds. Lengths 1 and 3 have already been
  // refused.
  const std::int64_t minutes =
      fraction.Length >= 2 ? (fraction.Length == 4 ? fraction.Value / 100 : fraction.Value) : 0;
  const std::int64_t seconds = fraction.Length == 4 ? fraction.Value % 100 : 0;
  if (minutes >= 60) return "the minutes of the " + name + " must be below 60.";
  if (seconds >= 60) return "the seconds of the " + name + " must be below 60.";
  // The limit itself is allowed but nothing beyond it: latitude 90.00 passes and 90.01 does not.
  if (whole.Value > k.Max || (whole.Value == k.Max && (minutes > 0 || seconds > 0)))
    return "the " + name + " must be at most " + std::to_string(k.Max) + " " + k.Unit + ".";
  return {};
}
