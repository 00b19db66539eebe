#include "base/calendar.h"

#include <cmath>

double DateToCent(std::int32_t year, std::int32_t month, std::int32_t day, double hours) {
  // Doubles throughout: exact for every real date, and no integer overflow for absurd ones.
  const double y = year < 0 ? year + 1.0 : year;
  const double dayFrac = day + hours / 24.0;
  // The calendar key y.MMDD scaled by 10000, so that 1582 Oct 15 0:00 compares exactly.
  const double key = y * 10000.0 + month * 100.0 + dayFrac;
  double Y = y, M = month;
  if (month <= 2) {
    Y = y - 1;
    M = month + 12.0;
  }
  double J = (Y < 0 ? std::trunc(365.25 * Y - 0.75) : std::trunc(365.25 * Y)) + std::trunc(30.6001 * (M + 1)) +
             dayFrac + 1720994.5;
  if (key >= 15821015.0) {
    const double A = std::trunc(Y / 100.0);
    J += 2 - A + std::trunc(A / 4.0);
  }
  return (J - 2415020.0) / 36525.0;
}

bool IsCalendarDate(std::int32_t year, std::int32_t month, std::int32_t day) {
  if (year == 0 || month < 1 || month > 12 || day < 1) return false;
  // Leap years counted on the astronomical year, in which 1 BC is the year 0.
  const std::int64_t y = year < 0 ? std::int64_t{year} + 1 : year;
  const auto divides = [y](int n) { return y % n == 0; };
  const bool gregorian = year > 1582;
  const bool leap = divides(4) && (!gregorian || !divides(100) || divides(400));
  static constexpr std::int32_t Days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const std::int32_t days = month == 2 && leap ? 29 : Days[month - 1];
  if (year == 1582 && month == 10 && day > 4 && day < 15) return false;
  return day <= days;
}
