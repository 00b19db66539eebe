// The picture point, object 34: a point whose longitude is a signed sum of other objects' longitudes,
// fixed arcs and arcs that grow at a yearly rate, written as a short byte formula (the setting
// PictureFormula). The chart computation selects the formula's operands before it computes and
// evaluates the formula over the geocentric and the heliocentric longitudes; the aspect sorting
// reads the period record that the formula gives object 34.
//
// Formula bytes, read from the first:
//   0..39  operand: the longitude of that object, added with the current sign
//   250    the sign becomes +1 for what follows (the sign starts at +1)
//   251    the sign becomes -1
//   254    opens or closes a fixed arc: the bytes between are its text, packed D.MMSS
//   253    opens or closes a yearly rate, packed D.MMSS, times the tropical years since
//          2000 January 1, 0 h
// Any other byte outside a literal names no object: it is never taken as an operand, and a formula
// that holds one has no value. Literal texts keep at most 255 characters.
#pragma once

#include <string_view>

#include "engine/chart_record.h"
#include "engine/settings.h"

inline constexpr unsigned char FormulaPlus = 250;
inline constexpr unsigned char FormulaMinus = 251;
inline constexpr unsigned char FormulaRate = 253;
inline constexpr unsigned char FormulaDegrees = 254;

// The objects 0..39 whose longitudes the formula adds.
TObjectSet FormulaObjects(std::string_view formula);

// The point's longitude in [0, 360) over a block of 40 longitudes (Lon or HelioLon) at moment T
// (Julian centuries from 1900, the chart's UT); NotComputed when an operand is not computed, when a
// byte outside literals names no object, or when the sum is not finite.
double EvalFormula(std::string_view formula, const TObjectBlock& lons, double T);

// The period record of an object: its row of ObjectPeriods, except that object 34 takes the
// shortest period of the formula's operands (the setting PictureFormula; at most 9.99315537255
// centuries) and can retrograde when one of them can. Codes outside 0..39 throw std::out_of_range.
TObjectPeriod ObjectPeriodInfo(ObjectCode code, std::string_view formula);
