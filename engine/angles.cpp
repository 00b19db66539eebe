#include "engine/angles.h"

#include <numbers>
#include <stdexcept>
#include <utility>

double ModReal(std::uint16_t n, double x) {
  if (n == 0) throw std::invalid_argument("ModReal: modulus 0");
  // The floor is kept as a double (fmod is exact), so values beyond the 32-bit range reduce as well.
  // Where it fits a 64-bit integer the remainder is taken there: the same exact value, at a fraction
  // of fmod's cost (angles are reduced many times in every chart).
  // Already inside: trunc(x) + (x - trunc(x)) is x itself (-0 is not taken here: it comes back +0).
  if (x > 0 && x < n) return x;
  const double t = std::trunc(x);
  constexpr double IntegerRange = 4503599627370496.0;  // 2^52: t - 1 stays exact below it
  if (x >= 0) {
    if (t < IntegerRange) return static_cast<double>(static_cast<std::int64_t>(t) % n) + (x - t);
    return std::fmod(t, n) + FracPos(x);
  }
  if (t > -IntegerRange) {
    const std::int64_t c = (static_cast<std::int64_t>(t) - 1) % n;
    const double f = x - t + 1.0;
    return c != 0 ? static_cast<double>(c) + f + n : f;
  }
  const double c = std::fmod(t - 1.0, n);
  return c != 0 ? c + FracPos(x) + n : FracPos(x);
}

bool IsOnArc(double start, double x, double end) {
  if (!IsForward(start, end)) std::swap(start, end);
  return Norm360(x - start) <= Norm360(end - start);
}

std::uint8_t SignOf(double lon) {
  if (!(lon >= 0 && lon <= 360)) {
    lon = Norm360(lon);
    if (!(lon >= 0 && lon <= 360)) return 1;  // NaN or infinite
  }
  const int s = static_cast<int>(std::trunc(lon / 30.0)) + 1;
  return static_cast<std::uint8_t>(s >= 13 ? 1 : s);
}

int CycleStep(int a, int n, std::uint8_t direction) {
  if (direction == 1) return a >= n ? 1 : a + 1;
  if (direction == 255) return a <= 1 ? n : a - 1;
  return a;
}

double ArcTan2Rad2Pi(double y, double x) {
  constexpr double pi = std::numbers::pi;
  const double r = x == 0 ? pi / 2 : std::fabs(std::atan(y / x));
  if (x > 0) return y >= 0 ? r : 2 * pi - r;
  return y >= 0 ? pi - r : pi + r;
}

double ArcTan2Deg360(double y, double x) { return RadToDeg * ArcTan2Rad2Pi(y, x); }

double ArcTan2Deg180(double y, double x) {
  if (x == 0.0 && y == 0.0) return 0.0;
  const double ax = std::fabs(x), ay = std::fabs(y);
  double phi;
  if (ax > ay)
    phi = std::atan(ay / ax) * RadToDeg;
  else
    phi = 90.0 - std::atan(ax / ay) * RadToDeg;
  if (x < 0.0) phi = 180.0 - phi;
  if (y < 0.0) phi = -phi;
  return phi;
}

void CartFromPolar(double r, double theta, double phi, double& x, double& y, double& z) {
  const double rcst = r * CosD(theta);
  x = rcst * CosD(phi);
  y = rcst * SinD(phi);
  z = r * SinD(theta);
}

void PolarFromCart(double x, double y, double z, double& r, double& theta, double& phi) {
  const double rho2 = x * x + y * y;
  r = std::sqrt(rho2 + z * z);
  theta = ArcTan2Deg180(z, std::sqrt(rho2));
  phi = ArcTan2Deg180(y, x);
  if (phi < 0.0) phi += 360.0;
}
