// The checks "Calculate!" makes of what a visitor typed for one person, before the lenient readings
// take it: a text those readings would turn into another date, time or place than the visitor
// meant (31 February read as 3 March, "9:5" read as 9:50, "-40" with N read as 40 south) is refused
// with a problem told in plain words, such as "there is no 31 February.". An empty problem text
// means the field passes. Code page 1251 text; pure functions.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The years of birth the service takes: the accuracy its README states for the charts holds
// within them.
inline constexpr std::int32_t FirstBirthYear = 1600;
inline constexpr std::int32_t LastBirthYear = 2200;

// What the page's name field shows until the visitor types a name.
inline constexpr std::string_view NamePrompt = "Your Name";

// The name as it is stored: without control characters (the bytes below 32 but tab, also when
// written as character references such as "&#1;" or "&#x1;"), then without blanks, tabs and
// non-breaking spaces at either end.
std::string PersonNameOf(std::string_view typed);

std::string NameProblem(std::string_view typed);
// monthIndex 0..11 as the month list gives it.
std::string DateProblem(std::string_view year, int monthIndex, std::string_view day);
// Hours and minutes on the 12-hour clock, H:MM (or H.MM); an empty field passes (it reads as noon).
std::string ClockTimeProblem(std::string_view time);

// Fields of packed degrees (or hours) D.MM or D.MMSS whose side comes from a list.
enum class TPackedField { Latitude, Longitude, Zone };
std::string PackedFieldProblem(TPackedField field, std::string_view text);
