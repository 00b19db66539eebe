// Natal interpretation: the macros that read one person's chart and put knowledge text about it
// into a template line (planets in signs and houses, signs on the cusps, conjunctions, the ruler
// of the ascendant by house, the first planet of each house), and the two-letter codes from which
// their knowledge keys are built.
//
// Every family acts only when its macro occurs in the current line and replaces its first
// occurrence. A sign, house or object without a code never indexes a table: it builds no key, and
// the macro acts as for a missing section. The families themselves are declared in
// report/families.h and run in the order of the template processor.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/chart_record.h"

// Key codes of objects 0..18: the ten planets, "" for 10..17 (no key of their own), "AS" for 18.
inline constexpr int PlanetCodeCount = 19;
extern const std::array<std::string_view, PlanetCodeCount> PlanetCodes2;

// Key codes of signs 1..12 ("AR" .. "PI"); entry 0 is empty.
extern const std::array<std::string_view, 13> SignCodes2;

// Code of an object, when it has an entry in PlanetCodes2 (possibly an empty one); none beyond 18.
std::optional<std::string_view> PlanetCodeOf(int object);

// Sign 1..12 of a computed longitude; 0 for NotComputed or a value that is not a number.
std::uint8_t SignOfComputed(double lon);

// Code of sign 1..12; none for 0 or anything else.
std::optional<std::string_view> SignCodeOf(int sign);

// The fixed text that the first-planet-in-house macro writes when that planet was told already.
inline constexpr std::string_view SeeAboveText = "\tIn [INSERT NAME 1]'s case see above.";
