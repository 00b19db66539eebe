// The orb table: orbs per aspect kind and object, in tenths of a degree. The report builds one per
// run for its conditions and scores; the aspect finder reads the same table within one chart.
#pragma once

#include <array>
#include <cstdint>

#include "engine/chart_record.h"
#include "engine/settings.h"

// Row = aspect number - 1 (84 rows), column = ObjectCode; tenths of a degree.
using TOrbTable = std::array<std::array<std::uint8_t, ObjectCount>, AspectKindCount>;

// The report's orb table: 5.0 degrees everywhere except the five major aspects.
TOrbTable BuildOrbTable();

// Orb in degrees of two objects for aspect number 1..84: the mean of their two entries.
double PairOrb(const TOrbTable& orbs, int aspect, ObjectCode a, ObjectCode b);
