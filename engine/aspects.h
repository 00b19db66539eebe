// Elementary aspect tests on longitudes (or declinations for the parallels), degrees. Aspect kinds
// are the rows 1..24 of the aspect table (AspectConjunction and the other names of
// engine/settings.h); an angle of 1000, 2000, 3000 or 4000 marks antiscion, contra-antiscion,
// parallel and contraparallel. The settings they depend on come in as arguments.
#pragma once

#include <cstdint>

#include "engine/chart_record.h"

// x and y form the aspect of this angle (or marker) within the orb, strictly; the parallels take
// parallelOrb (the setting ParallelOrb) instead of the orb. Never throws: NotComputed or
// non-finite operands and unknown markers give false.
bool InAspect(double angle, double orb, double x, double y, double parallelOrb);

// InAspect of the aspects measured on longitudes, the angles and the two mirror markers; a parallel
// marker gives false, so no setting is read.
bool InAspectByLongitude(double angle, double orb, double x, double y);

// First kind of the set, in table order among the first aspectCount (the setting AspectCount),
// that x and y form with the one orb; parallels are never found by longitude. 0 for none.
uint8_t FindAspect(const TObjectSet& kinds, double orb, double x, double y, std::int32_t aspectCount);

// Exact point of the kind taken from y, on the side nearer to x (a tie takes y - angle).
double AspectPoint(uint8_t kind, double x, double y);

// Signed deviation of x from exactness: + when the exact point lies ahead of x.
double AspectOrb(uint8_t kind, double x, double y);
