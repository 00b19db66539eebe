/*
 * Tests whether two positions form an aspect, searches a set of kinds for the first that fits, and
 * measures how far a pair is from exact. The tests and the search screen their operands, then
 * reduce a plain angle or a mirror marker to one comparison on the circle. AspectPoint and
 * AspectOrb do no such screening, so they rely on the caller for computed positions.
 */
#include "engine/aspects.h"

#include <cmath>

#include "engine/angles.h"
#include "engine/settings.h"

namespace {

constexpr int TableRows = AspectKindCount;

// Angle of an aspect kind; numbers beyond the table read like its placeholder rows (angle 0).
double KindAngle(int kind) {
  if (kind < 1 || kind > TableRows) return 0.0;
  return AspectTable[kind - 1].Angle;
}

bool InLongitudeAspect(double angle, double orb, double x, double y) {
  const double d = Norm360(x - y);
  // An aspect can stand on either side, at angle or at 360 - angle. For 60 degrees with x = 350
  // and y = 52, d is 298; the first term gives 238, the second 2, so the pair is 2 degrees off.
  const double dev = std::fmin(std::fabs(d - angle), std::fabs(d - 360.0 + angle));
  return dev < orb;
}

bool Operands(double x, double y) {
  // The original met overflow and NaN with an arithmetic error, which answered false.
  return x != NotComputed && y != NotComputed && std::isfinite(x) && std::isfinite(y);
}

// The angles and the two mirror markers, on operands known to be positions.
bool LongitudeOrMirrorAspect(double angle, double orb, double x, double y) {
  if (angle < 500) return InLongitudeAspect(angle, orb, x, y);
  // A mirror aspect is a conjunction with the reflected x: 10 reflects to 170. Its orb is fixed at
  // 1 degree, whatever orb was passed.
  if (angle == AngleAntiscia) return InLongitudeAspect(0, 1.0, Norm360(180.0 - x), y);
  if (angle == AngleContraAntiscia) return InLongitudeAspect(0, 1.0, Norm360(-x), y);
  return false;
}

}  // namespace

bool InAspect(double angle, double orb, double x, double y, double parallelOrb) {
  if (!Operands(x, y)) return false;
  if (angle == AngleParallel) return std::fabs(x - y) < parallelOrb;
  if (angle == AngleContraParallel) return std::fabs(x + y) < parallelOrb;
  return LongitudeOrMirrorAspect(angle, orb, x, y);
}

bool InAspectByLongitude(double angle, double orb, double x, double y) {
  return Operands(x, y) && LongitudeOrMirrorAspect(angle, orb, x, y);
}

uint8_t FindAspect(const TObjectSet& kinds, double orb, double x, double y, std::int32_t aspectCount) {
  if (!Operands(x, y)) return 0;
  for (int i = 1; i <= aspectCount && i <= TableRows; ++i) {
    if (i == AspectParallel || i == AspectContraparallel) continue;
    if (kinds.Contains(i) && LongitudeOrMirrorAspect(KindAngle(i), orb, x, y)) return static_cast<uint8_t>(i);
  }
  return 0;
}

double AspectPoint(uint8_t kind, double x, double y) {
  switch (kind) {
    case AspectConjunction: return y;
    case AspectOpposition: return Norm360(y + 180.0);
    case AspectAntiscion: return Norm360(180.0 - y);
    case AspectContraAntiscion: return Norm360(-y);
    default: {
      const double a = KindAngle(kind);
      const double r1 = Norm360(y + a), r2 = Norm360(y - a);
      // With x = 95, y = 10 and an angle of 90, the candidates are 100 and 280, and 100 is nearer.
      return ArcDistance(r2 - x) > ArcDistance(r1 - x) ? r1 : r2;
    }
  }
}

double AspectOrb(uint8_t kind, double x, double y) {
  if (kind == AspectParallel) return x - y;
  // Declinations are signed and do not wrap, so opposite ones cancel: 20 and -19 leave 1.
  if (kind == AspectContraparallel) return x + y;
  const double p = AspectPoint(kind, x, y);
  return SignFactor[IsForward(x, p)] * ArcDistance(x - p);
}
