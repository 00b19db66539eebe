/*
 * Turns birth data into a moment T and T back into a calendar date, and supplies Delta T and the
 * saturating and scaling helpers. CentToDate screens T before handing it to MeeusDate, which does
 * not, and then removes the year 0 from the result. The functions keep no state.
 */
#include "engine/calendar.h"

#include <climits>
#include <cmath>

#include "base/numbers.h"
#include "engine/angles.h"

// Rows must stay in ascending year order, because DeltaT looks for the pair of neighbours that
// encloses a year. The spacing is uneven at the end.
const TDeltaTRow DeltaTTable[18] = {
    {1900, -4.22f}, {1905, 3.036f}, {1910, 10.174f}, {1915, 15.799f}, {1920, 19.756f}, {1925, 22.0f},
    {1930, 23.0f},  {1935, 23.0f},  {1940, 24.0f},   {1945, 26.0f},   {1950, 29.0f},   {1955, 31.0f},
    {1960, 33.0f},  {1965, 36.0f},  {1970, 40.0f},   {1975, 46.0f},   {1977, 49.0f},   {1981, 52.0f},
};

std::int32_t TruncToInt32(double x) {
  // Converting NaN or an out-of-range double to an integer is undefined, so these cases are
  // settled before the cast.
  if (std::isnan(x)) return 0;
  if (x >= 2147483647.0) return INT32_MAX;
  if (x <= -2147483648.0) return INT32_MIN;
  return static_cast<std::int32_t>(x);
}

void MeeusDate(double T, double gregorianFrom, double& year, std::int32_t& month, std::int32_t& day, double& hours,
               double& packed) {
  // Julian days begin at noon; the added half day makes the whole part change at midnight and F
  // the fraction of the civil day.
  const double jd = T * 36525.0 + 2415020.0 + 0.5;
  const double Z = std::trunc(jd), F = jd - Z;
  double A = Z;
  if (Z >= gregorianFrom) {
    const double alpha = std::trunc((Z - 1867216.25) / 36524.25);
    A = Z + 1 + alpha - std::trunc(alpha / 4.0);
  }
  const double B = A + 1524;
  const double C = std::trunc((B - 122.1) / 365.25);
  const double D = std::trunc(365.25 * C);
  const double E = std::trunc((B - D) / 30.6001);
  const double v = B - D - std::trunc(30.6001 * E) + F;
  // The count starts the year in March, so E of 14 and 15 are January and February of the next
  // year. T = 0 gives C = 6615, E = 13 and v = 31.5: month 12, year 1899, day 31 at 12 hours.
  const double m = E < 13.5 ? E - 1 : E - 13;
  year = m > 2.5 ? C - 4716 : C - 4715;
  month = TruncToInt32(m);
  day = TruncToInt32(v);
  hours = Frac(v) * 24.0;
  packed = DecToDms(hours);
}

void CentToDate(double T, std::int32_t& year, std::int32_t& month, std::int32_t& day, double& hours,
                double& packed) {
  if (T == NotComputed || !std::isfinite(T)) {
    year = month = day = 1;
    hours = packed = 0;
    return;
  }
  double y;
  MeeusDate(T, 2299161.0, y, month, day, hours, packed);
  // Astronomical 0 becomes -1, and -1 becomes -2.
  if (y <= 0) y -= 1;
  year = TruncToInt32(y);
}

double ChartMomentCent(const TBirthData& b) {
  // Local time minus zone is universal time: 14:00 in zone +2 gives 12:00.
  return DateToCent(b.Year, b.Month, b.Day, DmsToDec(b.Time)) - DmsToDec(b.Zone) * DaysToCent / 24.0;
}

double ChartLatitude(const TBirthData& b) { return DmsToDec(b.Latitude); }
double ChartLongitude(const TBirthData& b) { return DmsToDec(b.Longitude); }

double DeltaT(double T) {
  // The rounded year only selects the row; the line is evaluated at the unrounded year. T = 0.525
  // is 1952.5, between 1950 and 1955, and gives 29 + 2.5 * 2 / 5 = 30 seconds.
  const double yr = std::nearbyint(T * 100.0) + 1900.0;
  if (yr > 1900 && yr < 1981) {
    int k = 0;
    while (k < 16 && !(DeltaTTable[k].Year <= yr && yr < DeltaTTable[k + 1].Year)) ++k;
    const double x = T * 100.0 + 1900.0;
    const double y0 = DeltaTTable[k].Year, y1 = DeltaTTable[k + 1].Year;
    const double s0 = DeltaTTable[k].Seconds, s1 = DeltaTTable[k + 1].Seconds;
    return (s0 + (x - y0) * (s1 - s0) / (y1 - y0)) * SecToCent;
  }
  return (0.41 + 1.2053 * T + 0.4992 * T * T) * DaysToCent / 1440.0 - 29.0 * SecToCent;
}

double ApplyDeltaT(double T, std::uint8_t deltaTMode) { return deltaTMode == 0 ? T : T + DeltaT(T); }

double DeltaTInUse(double T, std::uint8_t deltaTMode) { return deltaTMode == 0 ? 0.0 : DeltaT(T); }

std::int32_t FloorInt(double x) {
  if (std::isnan(x)) return 0;
  return TruncToInt32(x >= 0 ? std::trunc(x) : std::trunc(x) - 1.0);
}

long double Interpolate(long double y0, long double y1, long double x0, long double x1, long double x) {
  if (x1 == x0) return y0;
  const long double r = y0 + (y1 - y0) * (x - x0) / (x1 - x0);
  return std::isfinite(r) ? r : y0;
}

int ScaleToRange(int lo, int hi, double xLo, double xHi, long double x) {
  if (xHi == xLo) return lo;
  // Widening before the subtraction keeps hi - lo from overflowing int. A reversed scale works
  // too: lo 300, hi 100 and x = 2.5 on 0..10 give q = -50 and the result 250.
  const long double q = (x - xLo) * (static_cast<long double>(hi) - lo) / (static_cast<long double>(xHi) - xLo);
  if (!std::isfinite(q)) return lo;
  const long double r = lo + std::nearbyint(q);
  if (r < INT_MIN || r > INT_MAX) return lo;
  return static_cast<int>(r);
}
