// Which dates exist in the calendar in force on them: Julian leap years up to 1582, the ten days
// of the reform, Gregorian leap years after it.
#include <gtest/gtest.h>

#include "base/calendar.h"

namespace {

TEST(IsCalendarDate, LeapYearsAndTheReform) {
  const struct {
    int Year, Month, Day;
    bool Exists;
  } cases[] = {
      {2000, 2, 29, true},   {1900, 2, 29, false}, {2100, 2, 29, false},  {2024, 2, 29, true},
      {2023, 2, 29, false},  {2023, 2, 28, true},  {1500, 2, 29, true},   {1300, 2, 29, true},
      {1582, 10, 4, true},   {1582, 10, 5, false}, {1582, 10, 14, false}, {1582, 10, 15, true},
      {1582, 2, 29, false},  {2023, 4, 31, false}, {2023, 4, 30, true},   {2023, 12, 31, true},
      {2023, 12, 32, false}, {2023, 1, 0, false},  {2023, 0, 1, false},   {2023, 13, 1, false},
      {0, 1, 1, false},      {-1, 2, 29, true},  // 1 BC, the astronomical year 0
      {-2, 2, 29, false},    {1600, 1, 1, true},   {2200, 12, 31, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsCalendarDate(c.Year, c.Month, c.Day), c.Exists) << c.Year << "-" << c.Month << "-" << c.Day;
}

}  // namespace
