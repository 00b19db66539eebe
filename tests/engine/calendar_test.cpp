/*
 * Checks the conversion between calendar dates and T, the time in Julian centuries of 36525 days
 * from 1899 December 31, 12:00. Known Julian days are run through DateToCent and back through
 * CentToDate, and a day-by-day loop then feeds the one straight into the other, so an error they
 * share can show only against the fixed values. The later tests cover birth data, Delta T and the
 * small numeric helpers, where the fallback for unusable input is pinned as firmly as the ordinary
 * result.
 */
#include "engine/calendar.h"

#include <climits>
#include <cmath>

#include <gtest/gtest.h>

#include "engine/angles.h"
#include "engine/settings.h"

namespace {
// Undoes the scaling of T: 1.0 gives 36525 + 2415020 = 2451545.0, the noon that begins 2000
// January 1.5.
double Jd(double T) { return T * 36525.0 + 2415020.0; }
// Published examples are in astronomical years; the calendar takes historical ones.
std::int32_t Historical(int astronomicalYear) {
  // The historical count has no year 0, so astronomical 0 becomes -1 and -4712 becomes -4713;
  // positive years are the same in both.
  return astronomicalYear <= 0 ? astronomicalYear - 1 : astronomicalYear;
}
}  // namespace

struct JdCase {
  int AstroYear, Month;
  // Counted from midnight, so 1.5 is noon on the 1st, whereas a whole Julian day number falls at
  // noon.
  double Day;  // with fraction
  double Jd;
};

// Published Julian-day examples across both calendars and before the year 1.
const JdCase JdCases[] = {
    {2000, 1, 1.5, 2451545.0},    {1999, 1, 1.0, 2451179.5},   {1987, 1, 27.0, 2446822.5},
    {1987, 6, 19.5, 2446966.0},   {1988, 1, 27.0, 2447187.5},  {1988, 6, 19.5, 2447332.0},
    {1900, 1, 1.0, 2415020.5},    {1600, 1, 1.0, 2305447.5},   {1600, 12, 31.0, 2305812.5},
    {1957, 10, 4.81, 2436116.31}, {837, 4, 10.3, 2026871.8},   {333, 1, 27.5, 1842713.0},
    {-123, 12, 31.0, 1676496.5},  {-122, 1, 1.0, 1676497.5},   {-1000, 7, 12.5, 1356001.0},
    {-1000, 2, 29.0, 1355866.5},  {-1001, 8, 17.9, 1355671.4}, {-4712, 1, 1.5, 0.0},
};

TEST(DateToCent, PublishedJulianDays) {
  for (const auto& c : JdCases) {
    const int d = static_cast<int>(c.Day);
    // The cast splits day and time: 4.81 gives day 4 and 0.81 * 24 = 19.44 hours.
    const double T = DateToCent(Historical(c.AstroYear), c.Month, d, (c.Day - d) * 24.0);
    EXPECT_NEAR(Jd(T), c.Jd, 1e-6) << c.AstroYear << "-" << c.Month << "-" << c.Day;
  }
}

TEST(CentToDate, InvertsPublishedJulianDays) {
  for (const auto& c : JdCases) {
    std::int32_t y, m, d;
    double h, packed;
    CentToDate((c.Jd - 2415020.0) / 36525.0, y, m, d, h, packed);
    EXPECT_EQ(y, Historical(c.AstroYear)) << c.Jd;
    EXPECT_EQ(m, c.Month) << c.Jd;
    EXPECT_EQ(d, static_cast<int>(c.Day)) << c.Jd;
    // The tolerance is in hours, about 0.04 s, to absorb the rounding of a Julian day in the
    // millions.
    EXPECT_NEAR(h, (c.Day - static_cast<int>(c.Day)) * 24.0, 1e-5) << c.Jd;
  }
}

TEST(DateToCent, EdgeCases) {
  EXPECT_EQ(DateToCent(2000, 1, 1, 12.0), 1.0);
  EXPECT_EQ(DateToCent(1899, 12, 31, 12.0), 0.0);
  // Consecutive days across the calendar change.
  EXPECT_NEAR(Jd(DateToCent(1582, 10, 4, 12.0)), 2299160.0, 1e-6);
  // October 15 follows October 4 directly, so the Julian day rises by just 1.
  EXPECT_NEAR(Jd(DateToCent(1582, 10, 15, 12.0)), 2299161.0, 1e-6);
  EXPECT_NEAR(Jd(DateToCent(1582, 10, 15, 0.0)), 2299160.5, 1e-6);  // the switch itself is Gregorian
  // The days no calendar has are read as Julian.
  EXPECT_NEAR(Jd(DateToCent(1582, 10, 14, 23.99)), 2299169.5 + 23.99 / 24, 1e-6);
  // No year 0: -1 and 0 are the same year.
  EXPECT_EQ(DateToCent(-1, 1, 1, 0), DateToCent(0, 1, 1, 0));
  EXPECT_NEAR(Jd(DateToCent(-1, 1, 1, 0)), 1721057.5, 1e-6);
  // Day 0 of March is the last day of February; days run on past the month's end.
  EXPECT_EQ(DateToCent(2000, 3, 0, 0), DateToCent(2000, 2, 29, 0));
  EXPECT_EQ(DateToCent(1999, 3, 0, 0), DateToCent(1999, 2, 28, 0));
  // January 32 carries over into February 1, with the hour kept.
  EXPECT_EQ(DateToCent(2001, 1, 32, 6), DateToCent(2001, 2, 1, 6));
}

TEST(CentToDate, EdgeCases) {
  std::int32_t y, m, d;
  double h, packed;
  CentToDate(0, y, m, d, h, packed);
  EXPECT_EQ(y, 1899);
  EXPECT_EQ(m, 12);
  EXPECT_EQ(d, 31);
  EXPECT_NEAR(h, 12.0, 1e-9);

  // The sentinel yields the fixed date 1-1-1 with zero times instead of being converted as a
  // number.
  CentToDate(NotComputed, y, m, d, h, packed);
  EXPECT_EQ(y, 1);
  EXPECT_EQ(m, 1);
  EXPECT_EQ(d, 1);
  EXPECT_EQ(h, 0);
  EXPECT_EQ(packed, 0);

  CentToDate(DateToCent(1990, 5, 17, 12.625), y, m, d, h, packed);
  EXPECT_NEAR(h, 12.625, 1e-6);
  // 12.625 hours is 12 h 37 min 30 s, packed as hh.mmss. The tolerance is far tighter than that
  // for h, so packed must hold clean seconds and not 29.999.
  EXPECT_NEAR(packed, 12.3730, 1e-12);

  CentToDate(DateToCent(-1, 1, 1, 0), y, m, d, h, packed);
  EXPECT_EQ(y, -1);
  CentToDate(DateToCent(-2, 6, 1, 0), y, m, d, h, packed);
  EXPECT_EQ(y, -2);
}

// Every day of a spread of years on both sides of the calendar change and of the year 1 comes back.
TEST(CentToDate, InvertsDateToCentDayByDay) {
  // Restates the leap rule independently of the code under test. The year -1 is astronomical 0 and
  // so leap; 1500 is leap by the Julian rule, while 1700 and 1900 are not by the Gregorian one.
  auto isLeap = [](int y) {
    const int a = y < 0 ? y + 1 : y;  // astronomical
    if (a < 1582) return a % 4 == 0;
    return (a % 4 == 0 && a % 100 != 0) || a % 400 == 0;
  };
  const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int failures = 0;
  for (int year :
       {-4713, -101, -5, -2, -1, 1, 2, 4, 100, 1500, 1582, 1583, 1600, 1700, 1900, 2000, 2024, 2100, 3000}) {
    for (int month = 1; month <= 12; ++month) {
      const int len = lengths[month - 1] + (month == 2 && isLeap(year));
      for (int day = 1; day <= len; ++day) {
        // October 5 to 14 are read as Julian days and would come back as Gregorian dates ten days
        // later, so they cannot make the round trip.
        if (year == 1582 && month == 10 && day > 4 && day < 15) continue;
        std::int32_t y, m, d;
        double h, packed;
        CentToDate(DateToCent(year, month, day, 18.25), y, m, d, h, packed);
        if (y != year || m != month || d != day || std::fabs(h - 18.25) > 1e-5) {
          // Only the first nine mismatches are printed; the count goes on and is checked at the
          // end.
          if (++failures < 10)
            ADD_FAILURE() << year << "-" << month << "-" << day << " -> " << y << "-" << m << "-" << d;
        }
      }
    }
  }
  EXPECT_EQ(failures, 0);
}

// Times and coordinates are packed as units.minutes-seconds. 13:30 less the eastern zone of 1:30
// is 12:00 UT, hence T = 1. The minus sign of a latitude covers its minutes and seconds too:
// -33.5230 is -33.875 degrees.
TEST(ChartMoment, FromBirthData) {
  TBirthData b;
  b.Year = 2000;
  b.Month = 1;
  b.Day = 1;
  b.Time = 13.3000;  // 13:30 local
  b.Zone = 1.30;     // 1 h 30 min east
  b.Latitude = -33.5230;
  b.Longitude = 151.1230;
  EXPECT_NEAR(ChartMomentCent(b), 1.0, 1e-15);
  EXPECT_NEAR(ChartLatitude(b), -(33 + 52 / 60.0 + 30 / 3600.0), 1e-12);
  EXPECT_NEAR(ChartLongitude(b), 151 + 12 / 60.0 + 30 / 3600.0, 1e-12);
}

// DeltaT returns centuries, so dividing by SecToCent gives seconds. The table serves the years
// between two stretches of polynomial, and the values do not meet at the seam: about 50.9 s at T =
// 0.795 but 73.8 s at 0.81.
TEST(DeltaT, TableAndPolynomial) {
  EXPECT_NEAR(DeltaT(0.5) / SecToCent, 29.0, 1e-6);
  EXPECT_NEAR(DeltaT(0.0) / SecToCent, -4.4, 1e-3);                         // 1900.0: polynomial
  EXPECT_NEAR(DeltaT(0.01) / SecToCent, -4.22 + (3.036 + 4.22) / 5, 1e-4);  // 1901.0: table
  EXPECT_NEAR(DeltaT(0.795) / SecToCent, 49 + 2.5 * 3 / 4, 1e-3);           // 1979.5: last table pair
  const double poly81 = (0.41 + 1.2053 * 0.81 + 0.4992 * 0.81 * 0.81) * 60 - 29;
  EXPECT_NEAR(DeltaT(0.81) / SecToCent, poly81, 1e-3);
  EXPECT_NEAR(DeltaT(1.0) / SecToCent, 97.87, 0.01);
  EXPECT_NEAR(DeltaT(-5.0) / SecToCent, (0.41 - 5 * 1.2053 + 25 * 0.4992) * 60 - 29, 1e-2);
}

TEST(ApplyDeltaT, FollowsMode) {
  EXPECT_EQ(ApplyDeltaT(0.5, 0), 0.5);
  EXPECT_EQ(ApplyDeltaT(0.5, 1), 0.5 + DeltaT(0.5));
  EXPECT_EQ(ApplyDeltaT(0.5, Settings().DeltaTMode), 0.5 + DeltaT(0.5));  // the built-in mode is 1
}

// A negative whole number goes one lower than the usual floor and its fraction is 1, not 0. The
// two still add up to the argument: -3 + 1 = -2.
TEST(FloorAndFrac, NegativeWholeNumbers) {
  EXPECT_EQ(FloorInt(-2), -3);
  EXPECT_EQ(FloorInt(-0.5), -1);
  EXPECT_EQ(FloorInt(2.7), 2);
  EXPECT_EQ(FracPos(-2), 1);
  EXPECT_EQ(FracPos(-0.25), 0.75);
  EXPECT_EQ(FracPos(2.25), 0.25);
}

TEST(Interpolate, LineAndFallback) {
  EXPECT_NEAR(static_cast<double>(Interpolate(10, 20, 0, 2, 0.5)), 12.5, 1e-15);
  // Equal x bounds leave no slope, so y0 is returned.
  EXPECT_EQ(Interpolate(10, 20, 3, 3, 5), 10);
  EXPECT_EQ(Interpolate(10, 20, 0, 1e-4900L, 1e4900L), 10);  // overflow falls back to y0
}

// The offset is rounded before the lower bound is added: 16.5 becomes 16, plus 1 is 17, whereas
// rounding the sum 17.5 would give 18.
TEST(ScaleToRange, RoundsHalfToEvenAndFallsBack) {
  EXPECT_EQ(ScaleToRange(1, 36, 0, 35, 16.5), 17);
  EXPECT_EQ(ScaleToRange(1, 36, 0, 35, 17.5), 19);
  EXPECT_EQ(ScaleToRange(1, 36, 5, 5, 3), 1);
  EXPECT_EQ(ScaleToRange(1, 36, 0, 35, -10), -9);   // outside the range is not clamped
  EXPECT_EQ(ScaleToRange(1, 36, 0, 35, 1e30L), 1);  // no 32-bit result: falls back
  // The span 2^32 - 1 exceeds 32 bits. Half of it, 2147483647.5, rounds to the even 2147483648,
  // and adding INT_MIN gives 0.
  EXPECT_EQ(ScaleToRange(INT_MIN, INT_MAX, 0, 1, 0.5), 0);
}

// Absurd typed input and NotComputed must give a defined answer (no overflow, no bad index).
TEST(Calendar, AbsurdInputGetsDefinedResult) {
  EXPECT_EQ(FloorInt(1e300), INT32_MAX);
  EXPECT_EQ(FloorInt(-1e300), INT32_MIN);
  // One lower, as for other negative whole numbers, would leave the 32-bit range, so the result
  // stays at the minimum.
  EXPECT_EQ(FloorInt(-2147483648.0), INT32_MIN);
  EXPECT_EQ(FloorInt(NAN), 0);
  for (double lon : {NotComputed, -10.0, -1e300, 1e300, 720.5, double(NAN), double(INFINITY)}) {
    const int s = SignOf(lon);
    EXPECT_GE(s, 1) << lon;
    EXPECT_LE(s, 12) << lon;
  }
  // -10 degrees is 350 on the circle, in the twelfth sign.
  EXPECT_EQ(SignOf(-10), 12);
  for (double x : {NotComputed, 1e300, -1e300, -1e10}) {
    const double m = ModReal(360, x);
    EXPECT_GE(m, 0) << x;
    EXPECT_LE(m, 360) << x;
  }
  EXPECT_TRUE(std::isfinite(DateToCent(INT32_MAX, INT32_MAX, INT32_MAX, 1e6)));
  EXPECT_TRUE(std::isfinite(DateToCent(INT32_MIN, INT32_MIN, INT32_MIN, -1e6)));
  std::int32_t y, m, d;
  double h, packed;
  for (double T : {1e300, -1e300, 1e12, -1e12, double(NAN), double(INFINITY)}) {
    CentToDate(T, y, m, d, h, packed);  // must not trap; values are whatever saturation gives
  }
  CentToDate(1e300, y, m, d, h, packed);
  EXPECT_EQ(y, INT32_MAX);
}
