// Elementary aspect tests on longitudes (or declinations for the parallels), degrees. Aspect kinds
// are the rows 1..24 of the aspect table; an angle of 1000, 2000, 3000 or 4000 marks antiscion,
// contra-antiscion, parallel and contraparallel.
#pragma once

#include <cstdint>

#include "engine/chart_record.h"

// x and y form the aspect of this angle (or marker) within the orb, strictly. Never throws:
// NotComputed or non-finite operands and unknown markers give false.
bool InAspect(double angle, double orb, double x, double y);

// First kind of the set, in table order, that x and y form with the one orb; parallels are never
// found by longitude. 0 for none.
uint8_t FindAspect(const TObjectSet& kinds, double orb, double x, double y);

// Exact point of the kind taken from y, on the side nearer to x (a tie takes y - angle).
double AspectPoint(uint8_t kind, double x, double y);

// Signed deviation of x from exactness: + when the exact point lies ahead of x.
double AspectOrb(uint8_t kind, double x, double y);
