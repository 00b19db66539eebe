/*
 * Interprets the byte formula of the picture point. FormulaObjects collects its operands,
 * EvalFormula adds up their longitudes and the literal arcs, and ObjectPeriodInfo uses the operand
 * set to derive a period record for object 34.
 */
#include "engine/picture.h"

#include <cmath>
#include <stdexcept>

#include "base/numbers.h"
#include "base/short_string.h"
#include "engine/angles.h"
#include "engine/calendar.h"

namespace {

bool IsLiteralMark(unsigned char c) { return c == FormulaRate || c == FormulaDegrees; }

// Longest period object 34 can take: 365000 days.
constexpr double PicturePeriodLimit = 9.99315537255;

}  // namespace

// Literal text is passed over because its bytes can look like codes: a space is 32, a valid
// object.
TObjectSet FormulaObjects(std::string_view formula) {
  TObjectSet set;
  bool inLiteral = false;
  for (const char ch : formula) {
    const auto c = static_cast<unsigned char>(ch);
    if (IsLiteralMark(c))
      inLiteral = !inLiteral;
    else if (!inLiteral && IsObjectCode(c))
      set.Include(c);
  }
  return set;
}

// A sign holds until the next sign byte. Longitudes 10, plus 350, minus 20 give 340.
double EvalFormula(std::string_view formula, const TObjectBlock& lons, double T) {
  double sum = 0, sign = 1;
  ShortStr degreeText, rateText;
  bool inDegree = false, inRate = false;
  for (const char ch : formula) {
    const auto c = static_cast<unsigned char>(ch);
    double v;
    if (c == FormulaPlus) {
      sign = 1;
    } else if (c == FormulaMinus) {
      sign = -1;
    } else if (c == FormulaDegrees) {
      inDegree = !inDegree;
      // The arc is added only at its closing mark; text that does not parse adds nothing.
      if (!inDegree) {
        if (ParseReal(degreeText, v)) sum += DmsToDec(v) * sign;
        degreeText.clear();
      }
    } else if (c == FormulaRate) {
      inRate = !inRate;
      if (!inRate) {
        if (ParseReal(rateText, v)) {
          // Negative before 2000. A rate of 0.30 is half a degree a year, so ten years add 5
          // degrees.
          const double years = (T - DateToCent(2000, 1, 1, 0)) / (TropicalYearDays * DaysToCent);
          sum += DmsToDec(v) * sign * years;
        }
        rateText.clear();
      }
    } else if (inDegree || inRate) {
      if (inDegree) degreeText.push_back(ch);
      if (inRate) rateText.push_back(ch);
    } else {
      // The code is checked first because it indexes lons.
      if (!IsObjectCode(c) || lons[c] == NotComputed) return NotComputed;
      sum += sign * lons[c];
    }
  }
  if (!std::isfinite(sum)) return NotComputed;
  return Norm360(sum);
}

TObjectPeriod ObjectPeriodInfo(ObjectCode code, std::string_view formula) {
  if (!IsObjectCode(code)) throw std::out_of_range("ObjectPeriodInfo: object code outside 0..39");
  TObjectPeriod r = ObjectPeriods[code];
  if (code != ocPicture) return r;
  // 365000 / 36525 centuries, which also stands when the formula has no operands.
  double p = PicturePeriodLimit;
  r.CanRetrograde = 0;
  const TObjectSet operands = FormulaObjects(formula);
  for (int o = 0; o < ObjectCount; ++o) {
    if (!operands.Contains(o)) continue;
    if (ObjectPeriods[o].Period < p) p = ObjectPeriods[o].Period;
    if (ObjectPeriods[o].CanRetrograde != 0) r.CanRetrograde = 1;
  }
  r.Period = p;
  return r;
}
