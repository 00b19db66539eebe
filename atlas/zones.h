// Zone histories: the zone in force at a moment, read from a town's history text.
//
// A zone token is hours, "E" (east) or "W" (west), minutes and a two-letter kind: "ST" standard,
// "SZ" summer (+1 h), "AR" (+1 h), "DZ" double summer (+2 h), "LM" local mean time (longitude / 15,
// whatever the offset says); any other two letters count as standard. A history is a first token,
// then ","-separated items "month/day/year token", each in force from noon of its date. Zones are
// packed hours H.MMSS, east positive; longitudes packed degrees D.MMSS, east positive; moments T in
// Julian centuries from 1900 (DateToCent). Failures are values, never errors.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Kind codes of a zone token.
inline constexpr std::int32_t ZoneStandard = 0;
inline constexpr std::int32_t ZoneSummer = 1;
inline constexpr std::int32_t ZoneAr = 2;
inline constexpr std::int32_t ZoneDoubleSummer = 3;
inline constexpr std::int32_t ZoneLocalMean = 4;

// Reads a token such as "03E00SZ". False (zone 0) when it does not read.
bool ParseZoneToken(std::string_view token, double longitude, double& zone, std::int32_t& code);

// Reads an offset without kind, such as "05W30". False when it does not read.
bool ParseZoneOffset(std::string_view text, double& zone);

// The zone of the history in force at T: the last change dated strictly before T, else the first
// token. NotComputed (code unchanged) when the history is empty or any item does not read. Only the
// first 255 characters of each item count; the history itself may be of any length.
double ZoneAtTime(std::string_view history, double T, double longitude, std::int32_t& code);

// The history a town's zone key stands for: a key holding "TIME" (any case; blanks ignored) names
// the first rule line "key=history"; any other key is a history itself and comes back unchanged.
std::string ZoneRuleText(std::string_view key, const std::vector<std::string>& rules);
