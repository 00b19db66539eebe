// Angle arithmetic of the chart engine: degrees and radians, fractional parts, reduction onto the
// circle, directions and arcs on it, the two-argument arctangents and polar coordinates.
// Degrees unless a name says otherwise; all pure, no state. NaN and infinities pass through as NaN
// (or the documented fallback); nothing overflows.
//
// Each normaliser and arctangent is named by the range it returns:
//   Norm360, ArcTan2Deg360   [0, 360)
//   Norm180                  (-180, 180]
//   ArcTan2Deg180            (-180, 180]
//   ArcTan2Rad2Pi            [0, 2 pi)
// ModReal is the general reduction onto a circle of n units (the sidereal clock's 24 hours).
#pragma once

#include <cmath>
#include <cstdint>

// Degree-to-radian and back, as the reference constants of the settings give them.
inline constexpr double DegToRad = 0.017453292519943295;
inline constexpr double RadToDeg = 57.29577951308232;

// The series quote the factor 0.0174532925199433, one unit in the last place away from DegToRad;
// one helper serves both and tests compare with a tolerance.
inline double SinD(double deg) { return std::sin(deg * DegToRad); }
inline double CosD(double deg) { return std::cos(deg * DegToRad); }

// ---- Fractional parts ------------------------------------------------------------------------
// x - Trunc(x), keeping the sign of x: (-1, 1).
inline double SignedFrac(double x) { return x - std::trunc(x); }

// The fractional part in [0, 1): x - Trunc(x), plus 1 when negative (Frac(-0.25) is 0.75,
// Frac(-1) is 0).
inline double Frac(double x) {
  const double f = SignedFrac(x);
  return f < 0.0 ? f + 1.0 : f;
}

// Frac, except that a negative whole number gives 1 (FracPos(-2) is 1): the part that FloorInt
// leaves, FloorInt(x) + FracPos(x) being x.
inline double FracPos(double x) {
  const double f = Frac(x);
  return f == 0.0 && x < 0.0 ? 1.0 : f;
}

// ---- Onto the circle -------------------------------------------------------------------------
// x onto the circle of n units: [0, n) for x >= 0, (0, n] for x < 0, so that a negative whole
// multiple of n gives n itself (ModReal(360, -360) is 360, -359.5 gives 0.5). Exact: the result is
// x less a whole multiple of n. n = 0 is a programming error and throws std::invalid_argument.
double ModReal(std::uint16_t n, double x);

// x onto [0, 360): ModReal(360, x), so a negative whole multiple of 360 gives 360, which SignOf
// reads as sign 1.
inline double Norm360(double x) { return ModReal(360, x); }

// x onto (-180, 180]: the signed shorter arc; half a circle counts as forward (+180).
inline double Norm180(double x) {
  const double m = Norm360(x);
  return m <= 180 ? m : -(360 - m);
}

// Length of the shorter arc for the angle x, [0, 180].
inline double ArcDistance(double x) {
  const double m = Norm360(x);
  return m > 180 ? 360 - m : m;
}

// True when b lies on the half circle that follows a (half a circle ahead included).
inline bool IsForward(double a, double b) { return Norm360(b - a) <= 180; }

// The shorter arc from a to b, positive when b lies within the half circle after a: Norm180(b - a).
inline double SignedArcDistance(double a, double b) { return Norm180(b - a); }

// True when x lies on the shorter arc between start and end, both ends included.
bool IsOnArc(double start, double x, double end);

// Zodiac sign 1..12 of a longitude in [0, 360] (360 is sign 1). Longitudes outside that range are
// reduced first, so the result can always index a 12-entry table.
std::uint8_t SignOf(double lon);

// a + 1 (1 after n) for direction 1, a - 1 (n before 1) for direction 255, else a: a step around
// the cycle 1..n.
int CycleStep(int a, int n, std::uint8_t direction);

// ---- Arctangents -----------------------------------------------------------------------------
// Direction of the vector (x, y) in radians, [0, 2 pi); (0, 0) gives pi/2, (0, -1) 3 pi/2.
double ArcTan2Rad2Pi(double y, double x);

// The same in degrees, [0, 360); (0, 0) gives 90. Rounding can bring a direction just short of the
// full circle to 360 itself; callers that store a longitude reduce it.
double ArcTan2Deg360(double y, double x);

// Angle of the vector (x, y) in degrees, (-180, 180]; (0, 0) gives 0.
double ArcTan2Deg180(double y, double x);

// ---- Vectors ---------------------------------------------------------------------------------
// Cosine and sine of the sum of two angles given by their cosines and sines.
inline void AddAngles(double c1, double s1, double c2, double s2, double& c, double& s) {
  c = c1 * c2 - s1 * s2;
  s = s1 * c2 + c1 * s2;
}

// Rectangular from polar: r, latitude (or declination) theta, longitude (or right ascension) phi.
void CartFromPolar(double r, double theta, double phi, double& x, double& y, double& z);

// Polar from rectangular: r, theta in [-90, 90], phi in [0, 360).
void PolarFromCart(double x, double y, double z, double& r, double& theta, double& phi);
