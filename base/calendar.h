// The moment of a calendar date: T, in Julian centuries of 36525 days from JD 2415020.0 (1899 Dec
// 31, 12:00). Dates are historical (no year 0: the year before 1 is -1), Julian up to 1582 Oct 4
// and Gregorian from 1582 Oct 15. Pure calendar arithmetic, without Delta T: the moment is on the
// clock the date is written in. Absurd input (huge years) gets a defined result, never an overflow.
#pragma once

#include <cstdint>

// T of a calendar date with decimal hours. The day may lie beyond the month's length or be 0.
double DateToCent(std::int32_t year, std::int32_t month, std::int32_t day, double hours);

// Whether the date exists in the calendar in force on it, the one DateToCent counts by: Julian
// leap years up to 1582 and Gregorian ones after; 1582 Oct 5 to 14 never were, nor was the year 0.
bool IsCalendarDate(std::int32_t year, std::int32_t month, std::int32_t day);
