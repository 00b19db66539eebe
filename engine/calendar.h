// Calendar and time base of the chart engine, with the straight-line helpers of the scales.
//
// T is a moment in Julian centuries of 36525 days from JD 2415020.0 (1899 Dec 31, 12:00); charts
// hold universal time. Dates are historical (no year 0: the year before 1 is -1), Julian up to
// 1582 Oct 4 and Gregorian from 1582 Oct 15. The circle arithmetic is in engine/angles.h.
// Every operation is a pure function; absurd input (huge years, NotComputed, NaN) gets a defined
// result instead of overflowing.
#pragma once

#include <cstdint>

#include "base/calendar.h"  // DateToCent
#include "engine/chart_record.h"

// One day and one second in Julian centuries, as stored.
inline constexpr double DaysToCent = 2.737850787e-05;
inline constexpr double SecToCent = 3.16880878125e-10;

struct TDeltaTRow {
  std::uint16_t Year;
  float Seconds;
};
extern const TDeltaTRow DeltaTTable[18];

// Whole part toward zero as a 32-bit integer, saturated at the int32 limits; NaN gives 0.
std::int32_t TruncToInt32(double x);

// Date of T: Gregorian from 1582 Oct 15, Julian before. NotComputed (and any non-finite T) gives
// 1/1/1 0:00. `packed` is the time of day as H.MMSS.
void CentToDate(double T, std::int32_t& year, std::int32_t& month, std::int32_t& day, double& hours,
                double& packed);

// Meeus's calendar date of T: Gregorian from the Julian day number gregorianFrom (2299161 is
// 1582 Oct 15), Julian before; the year astronomical (0 is 1 BC). No check of T.
void MeeusDate(double T, double gregorianFrom, double& year, std::int32_t& month, std::int32_t& day, double& hours,
               double& packed);

// The birth moment (UT) and place in decimal degrees (north, east positive) from the birth data.
double ChartMomentCent(const TBirthData& b);
double ChartLatitude(const TBirthData& b);
double ChartLongitude(const TBirthData& b);

// Delta T in Julian centuries at T (UT).
double DeltaT(double T);
// The dynamical moment from 1900 for the theories: T, plus Delta T unless `deltaTMode` (the
// setting DeltaTMode) is 0.
double ApplyDeltaT(double T, std::uint8_t deltaTMode);
// What ApplyDeltaT adds at T, in Julian centuries: DeltaT(T), or 0 when `deltaTMode` is 0.
double DeltaTInUse(double T, std::uint8_t deltaTMode);

// Whole part for x >= 0; whole part minus 1 for x < 0, also for whole x (FloorInt(-2) is -3).
// Saturates at the int32 limits; NaN gives 0.
std::int32_t FloorInt(double x);
// Straight line through (x0, y0), (x1, y1) at x; y0 when x1 = x0 or the arithmetic fails.
long double Interpolate(long double y0, long double y1, long double x0, long double x1, long double x);
// lo + Round((x - xLo)(hi - lo)/(xHi - xLo)); lo when the arithmetic fails (xHi = xLo, overflow).
int ScaleToRange(int lo, int hi, double xLo, double xHi, long double x);
