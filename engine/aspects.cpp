#include "engine/aspects.h"

#include <cmath>

#include "engine/angles.h"
#include "engine/settings.h"

namespace {

constexpr int kTableRows = AspectKindCount;
constexpr int kParallel = 22, kContraparallel = 23;

// Angle of an aspect kind; numbers beyond the table read like its placeholder rows (angle 0).
double KindAngle(int kind) {
  if (kind < 1 || kind > kTableRows) return 0.0;
  return AspectTable[kind - 1].Angle;
}

bool InLongitudeAspect(double angle, double orb, double x, double y) {
  const double d = Norm360(x - y);
  const double dev = std::fmin(std::fabs(d - angle), std::fabs(d - 360.0 + angle));
  return dev < orb;
}

}  // namespace

bool InAspect(double angle, double orb, double x, double y) {
  if (x == NotComputed || y == NotComputed) return false;
  // The original met overflow and NaN with an arithmetic error, which answered false.
  if (!std::isfinite(x) || !std::isfinite(y)) return false;
  if (angle < 500) return InLongitudeAspect(angle, orb, x, y);
  if (angle == AngleAntiscia) return InLongitudeAspect(0, 1.0, Norm360(180.0 - x), y);
  if (angle == AngleContraAntiscia) return InLongitudeAspect(0, 1.0, Norm360(-x), y);
  if (angle == AngleParallel) return std::fabs(x - y) < Settings().ParallelOrb;
  if (angle == AngleContraParallel) return std::fabs(x + y) < Settings().ParallelOrb;
  return false;
}

uint8_t FindAspect(const TObjectSet& kinds, double orb, double x, double y) {
  const int count = Settings().AspectCount;
  for (int i = 1; i <= count && i <= kTableRows; ++i) {
    if (i == kParallel || i == kContraparallel) continue;
    if (kinds.Contains(i) && InAspect(KindAngle(i), orb, x, y)) return static_cast<uint8_t>(i);
  }
  return 0;
}

double AspectPoint(uint8_t kind, double x, double y) {
  switch (kind) {
    case 1:
      return y;
    case 5:
      return Norm360(y + 180.0);
    case 19:
      return Norm360(180.0 - y);
    case 20:
      return Norm360(-y);
    default: {
      const double a = KindAngle(kind);
      const double r1 = Norm360(y + a), r2 = Norm360(y - a);
      return ArcDistance(r2 - x) > ArcDistance(r1 - x) ? r1 : r2;
    }
  }
}

double AspectOrb(uint8_t kind, double x, double y) {
  if (kind == kParallel) return x - y;
  if (kind == kContraparallel) return x + y;
  const double p = AspectPoint(kind, x, y);
  return SignFactor[IsForward(x, p)] * ArcDistance(x - p);
}
