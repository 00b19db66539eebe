#include "engine/angles.h"

double ArcTan2Deg(double y, double x) {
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
  theta = ArcTan2Deg(z, std::sqrt(rho2));
  phi = ArcTan2Deg(y, x);
  if (phi < 0.0) phi += 360.0;
}
