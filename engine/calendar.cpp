#include "engine/calendar.h"

#include <climits>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "base/numbers.h"
#include "engine/angles.h"
#include "engine/settings.h"

const TDeltaTRow DeltaTTable[18] = {
    {1900, -4.22f}, {1905, 3.036f}, {1910, 10.174f}, {1915, 15.799f}, {1920, 19.756f}, {1925, 22.0f},
    {1930, 23.0f},  {1935, 23.0f},  {1940, 24.0f},   {1945, 26.0f},   {1950, 29.0f},   {1955, 31.0f},
    {1960, 33.0f},  {1965, 36.0f},  {1970, 40.0f},   {1975, 46.0f},   {1977, 49.0f},   {1981, 52.0f},
};

std::int32_t TruncToInt32(double x) {
  if (std::isnan(x)) return 0;
  if (x >= 2147483647.0) return INT32_MAX;
  if (x <= -2147483648.0) return INT32_MIN;
  return static_cast<std::int32_t>(x);
}

void MeeusDate(double T, double gregorianFrom, double& year, std::int32_t& month, std::int32_t& day,
               double& hours, double& packed) {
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
  if (y <= 0) y -= 1;
  year = TruncToInt32(y);
}

double ChartMomentCent(const TBirthData& b) {
  return DateToCent(b.Year, b.Month, b.Day, DmsToDec(b.Time)) - DmsToDec(b.Zone) * DaysToCent / 24.0;
}

double ChartLatitude(const TBirthData& b) { return DmsToDec(b.Latitude); }
double ChartLongitude(const TBirthData& b) { return DmsToDec(b.Longitude); }

double DeltaT(double T) {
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

double ApplyDeltaT(double T) { return ApplyDeltaT(T, Settings().DeltaTMode); }

double DeltaTInUse(double T, std::uint8_t deltaTMode) { return deltaTMode == 0 ? 0.0 : DeltaT(T); }

double DeltaTInUse(double T) { return DeltaTInUse(T, Settings().DeltaTMode); }

std::uint8_t SignOf(double lon) {
  if (!(lon >= 0 && lon <= 360)) {
    lon = ModReal(360, lon);
    if (!(lon >= 0 && lon <= 360)) return 1;  // NaN or infinite
  }
  const int s = static_cast<int>(std::trunc(lon / 30.0)) + 1;
  return static_cast<std::uint8_t>(s >= 13 ? 1 : s);
}

double ArcTan2Pos(double y, double x) {
  constexpr double pi = std::numbers::pi;
  const double r = x == 0 ? pi / 2 : std::fabs(std::atan(y / x));
  if (x > 0) return y >= 0 ? r : 2 * pi - r;
  return y >= 0 ? pi - r : pi + r;
}

std::int32_t FloorInt(double x) {
  if (std::isnan(x)) return 0;
  return TruncToInt32(x >= 0 ? std::trunc(x) : std::trunc(x) - 1.0);
}

double FracPos(double x) { return x >= 0 ? x - std::trunc(x) : x - std::trunc(x) + 1.0; }

double ModReal(std::uint16_t n, double x) {
  if (n == 0) throw std::invalid_argument("ModReal: modulus 0");
  // The floor is kept as a double (fmod is exact), so values beyond the 32-bit range reduce as well.
  // Where it fits a 64-bit integer the remainder is taken there: the same exact value, at a fraction
  // of fmod's cost (angles are reduced many times in every chart).
  // Already inside: trunc(x) + (x - trunc(x)) is x itself (-0 is not taken here: it comes back +0).
  if (x > 0 && x < n) return x;
  const double t = std::trunc(x);
  constexpr double IntegerRange = 4503599627370496.0;  // 2^52: t - 1 stays exact below it
  if (x >= 0) {
    if (t < IntegerRange)
      return static_cast<double>(static_cast<std::int64_t>(t) % n) + (x - t);
    return std::fmod(t, n) + FracPos(x);
  }
  if (t > -IntegerRange) {
    const std::int64_t c = (static_cast<std::int64_t>(t) - 1) % n;
    const double f = x - t + 1.0;
    return c != 0 ? static_cast<double>(c) + f + n : f;
  }
  const double c = std::fmod(t - 1.0, n);
  return c != 0 ? c + FracPos(x) + n : FracPos(x);
}

bool IsForward(double a, double b) { return ModReal(360, b - a) <= 180; }

double ArcDistance(double x) {
  const double m = ModReal(360, x);
  return m > 180 ? 360 - m : m;
}

bool IsOnArc(double start, double x, double end) {
  if (!IsForward(start, end)) std::swap(start, end);
  return ModReal(360, x - start) <= ModReal(360, end - start);
}

int CycleStep(int a, int n, std::uint8_t direction) {
  if (direction == 1) return a >= n ? 1 : a + 1;
  if (direction == 255) return a <= 1 ? n : a - 1;
  return a;
}

long double Interpolate(long double y0, long double y1, long double x0, long double x1, long double x) {
  if (x1 == x0) return y0;
  const long double r = y0 + (y1 - y0) * (x - x0) / (x1 - x0);
  return std::isfinite(r) ? r : y0;
}

int ScaleToRange(int lo, int hi, double xLo, double xHi, long double x) {
  if (xHi == xLo) return lo;
  const long double q = (x - xLo) * (static_cast<long double>(hi) - lo) / (static_cast<long double>(xHi) - xLo);
  if (!std::isfinite(q)) return lo;
  const long double r = lo + std::nearbyint(q);
  if (r < INT_MIN || r > INT_MAX) return lo;
  return static_cast<int>(r);
}
