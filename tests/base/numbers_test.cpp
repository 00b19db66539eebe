/*
 * Checks the number readers and the conversions between packed sexagesimal values and decimal
 * ones. ParseInt and ParseReal return either the number or, through the same output, the position
 * where reading stopped; ParseRealDef puts a default there instead. DmsToDec and DecToDms are
 * tested singly and then against each other. The readers must give the same results under any
 * numeric locale, so one table of cases runs twice.
 */
#include "base/numbers.h"

#include <climits>
#include <clocale>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

// On failure Value is the one-based position of the offending character, or one past the end if
// the text ran out: "42x" gives 3 and "-" gives 2.
struct IntCase {
  const char* Text;
  bool Ok;
  std::int32_t Value;  // the integer, or the stopping position
};

TEST(ParseInt, SyntaxAndStopPosition) {
  // An overflow stops at the digit that causes it: nine nines still fit in 32 bits, so the
  // twenty-digit number fails at 10, just like 2147483648. Blanks may surround the number but not
  // split it, and a tab is no blank.
  const IntCase cases[] = {
      {"  42  ", true, 42},
      {"", false, 1},
      {"   ", false, 1},
      {"4 2", false, 2},
      {"42x", false, 3},
      {"010", true, 10},
      {"+7", true, 7},
      {"-7", true, -7},
      {"-", false, 2},
      {"1.0", false, 2},
      {"$1F", true, 31},
      {"0x10", true, 16},
      {"-2147483648", true, INT32_MIN},
      {"2147483647", true, INT32_MAX},
      {"2147483648", false, 10},
      {"99999999999999999999", false, 10},
      {"\t1", false, 1},
      {"1e3", false, 2},
  };
  for (const auto& c : cases) {
    std::int32_t v = -12345;
    EXPECT_EQ(ParseInt(c.Text, v), c.Ok) << '"' << c.Text << '"';
    EXPECT_EQ(v, c.Value) << '"' << c.Text << '"';
  }
}

struct RealCase {
  const char* Text;
  bool Ok;
  double Value;  // the number, or the stopping position
};

// A comma serves as the decimal point, so "1,5,5" fails at the second one, position 4. Too large
// an exponent is an error at position 1, while one too small quietly gives 0.
const RealCase RealCases[] = {
    {"12,5 ", true, 12.5}, {"1,5,5", false, 4},   {"  -3.25e2", true, -325}, {"5.", true, 5},
    {".5", true, 0.5},     {"+1E-2", true, 0.01}, {"010", true, 10},         {"", false, 1},
    {"  ", false, 1},      {"1.5x", false, 4},    {"1e", false, 3},          {"1e+", false, 4},
    {".", false, 2},       {"inf", false, 1},     {"nan", false, 1},         {"0x1p3", false, 2},
    {"1e400", false, 1},   {"1e-400", true, 0},   {"- 1", false, 2},         {"12.5", true, 12.5},
};

void CheckRealCases() {
  for (const auto& c : RealCases) {
    double v = -12345;
    EXPECT_EQ(ParseReal(c.Text, v), c.Ok) << '"' << c.Text << '"';
    EXPECT_EQ(v, c.Value) << '"' << c.Text << '"';
  }
}

TEST(ParseReal, SyntaxAndStopPosition) { CheckRealCases(); }

// The reader must not follow the C library's locale: under a decimal-comma locale "12.5" still
// reads as 12.5 and "1,5,5" still fails.
TEST(ParseReal, IndependentOfNumericLocale) {
  // The locale belongs to the whole process, so the destructor puts it back even when the test is
  // skipped or an assertion ends it early. The name is copied because a later setlocale call may
  // overwrite the returned text.
  struct Restore {
    std::string Previous = std::setlocale(LC_NUMERIC, nullptr);
    ~Restore() { std::setlocale(LC_NUMERIC, Previous.c_str()); }
  } restore;
  // Locale names differ between systems; the first one installed is used.
  const char* names[] = {"de_DE.UTF-8", "de_DE.utf8", "ru_RU.UTF-8", "fr_FR.UTF-8", "de_DE", "ru_RU.CP1251"};
  const char* got = nullptr;
  for (const char* n : names)
    if ((got = std::setlocale(LC_NUMERIC, n))) break;
  if (!got) GTEST_SKIP() << "no decimal-comma locale installed (Debian package locales-all)";
  // Without a decimal comma in force the checks below would prove nothing.
  ASSERT_STREQ(std::localeconv()->decimal_point, ",");
  CheckRealCases();
  double v = 0;
  EXPECT_TRUE(ParseRealDef("9.30", v, 12.0));
  EXPECT_EQ(v, 9.3);
  std::int32_t i = 0;
  EXPECT_TRUE(ParseInt(" 1250 ", i));
  EXPECT_EQ(i, 1250);
}

// A failed read returns false but still stores the default, here 12.0, so the output is usable
// either way.
TEST(ParseRealDef, FallsBackToCommaThenDefault) {
  struct Case {
    const char* Text;
    bool Ok;
    double Value;
  } cases[] = {
      {"9.30", true, 9.3},    {"9,30", true, 9.3},    {"9.3x", false, 12.0},
      {"", false, 12.0},      {"9.30 ", false, 12.0},  // trailing blanks are not dropped here
      {"9,3.0", false, 12.0},                          // a "." present: no second try with the comma
      {"9,3,0", false, 12.0}, {"x", false, 12.0},     {" -1,5", true, -1.5},
  };
  for (const auto& c : cases) {
    double v = -1;
    EXPECT_EQ(ParseRealDef(c.Text, v, 12.0), c.Ok) << '"' << c.Text << '"';
    EXPECT_EQ(v, c.Value) << '"' << c.Text << '"';
  }
}

// The first two decimals are minutes and the next two seconds: -37.3730 is 37 + 37/60 + 30/3600 =
// 37.625, negated. Seventy minutes carry into the degrees, and less than half a second rounds to
// zero.
TEST(DmsToDec, Cases) {
  struct Case {
    double Packed, Want;
  } cases[] = {
      {55.4500, 55.75},
      {-37.3730, -37.625},
      {-0.00001, 0.0},
      {55.7000, 56.0 + 10.0 / 60},
      {12.3015, 12.5041666666666667},
      {0.0001, 1.0 / 3600},
      {-0.3000, -0.5},
  };
  for (const auto& c : cases) EXPECT_NEAR(DmsToDec(c.Packed), c.Want, 1e-12) << c.Packed;
  // Negative zero equals zero and would pass the table, so the sign is checked separately.
  EXPECT_FALSE(std::signbit(DmsToDec(-0.00001)));
}

// Rounding to whole seconds has to carry: 10.9999 is 10 degrees and 3599.64 seconds, which becomes
// 11.0000 and not 10 degrees 60 minutes.
TEST(DecToDms, Cases) {
  struct Case {
    double Dec, Want;
  } cases[] = {
      {12.5, 12.3000},   {-0.5, -0.3000}, {37.5833333, 37.3500}, {10.9999, 11.0000}, {59.99999, 60.0},
      {-10.9999, -11.0}, {0.0, 0.0},      {1.0 / 3600, 0.0001},
  };
  for (const auto& c : cases) EXPECT_NEAR(DecToDms(c.Dec), c.Want, 1e-12) << c.Dec;
}

// Every packed value with valid minutes and seconds from -3 to +3 degrees survives the round trip.
TEST(DecToDms, InvertsDmsToDecOverWholeRange) {
  int failures = 0;
  for (int sign : {1, -1})
    for (int d = 0; d <= 3; ++d)
      for (int m = 0; m < 60; ++m)
        for (int s = 0; s < 60; ++s) {
          const double v = sign * (d + m / 100.0 + s / 10000.0);
          const double back = DecToDms(DmsToDec(v));
          // Compared as a whole number of packed units, because steps of 0.0001 are not exact in
          // binary; a wrong second cannot hide in a tolerance.
          const long long code = std::llrint(back * 10000);
          if (code != sign * (d * 10000LL + m * 100 + s) || std::fabs(back - v) > 1e-12) {
            // Reports the first nine mismatches but counts the rest too, so a broad failure does
            // not flood the output.
            if (++failures < 10) ADD_FAILURE() << v << " -> " << back;
          }
        }
  EXPECT_EQ(failures, 0);
}

// Values this large fit no integer type, so they come back unchanged instead of being split into
// degrees and minutes; NaN and infinity pass through likewise.
TEST(Sexagesimal, AbsurdInputGetsDefinedResult) {
  EXPECT_EQ(DmsToDec(1e300), 1e300);
  EXPECT_EQ(DecToDms(-1e300), -1e300);
  EXPECT_TRUE(std::isnan(DmsToDec(NAN)));
  EXPECT_TRUE(std::isinf(DecToDms(INFINITY)));
  EXPECT_NEAR(DmsToDec(1e10), 1e10, 1);  // NotComputed passes through in scale
}

TEST(ParseInt, ReadsOnlyTheShortStringPart) {
  std::int32_t v = 0;
  // The 7 is character 255 and the last one read; the garbage starts at 256. In the real case
  // below, 251 blanks and "1,25" fill the same 255.
  EXPECT_TRUE(ParseInt(std::string(254, ' ') + "7" + "garbage", v));
  EXPECT_EQ(v, 7);
  double d = 0;
  EXPECT_TRUE(ParseReal(std::string(251, ' ') + "1,25" + "x", d));
  EXPECT_EQ(d, 1.25);
}

TEST(Hex, DigitValuesAndLowerCaseText) {
  EXPECT_EQ(HexDigitValue('0'), 0);
  EXPECT_EQ(HexDigitValue('9'), 9);
  EXPECT_EQ(HexDigitValue('a'), 10);
  EXPECT_EQ(HexDigitValue('F'), 15);
  // These are the neighbours of the valid ranges in ASCII, where an off-by-one bound would show,
  // plus a byte that is negative where char is signed.
  for (char c : std::string("gG/:@`\xC0 ")) EXPECT_EQ(HexDigitValue(c), -1) << c;
  const unsigned char bytes[] = {0x00, 0x0F, 0xA0, 0xFF, 0x5C};
  EXPECT_EQ(LowerHex(bytes, sizeof bytes), "000fa0ff5c");  // high digit first, first byte first
  EXPECT_EQ(LowerHex(bytes, 0), "");
}
