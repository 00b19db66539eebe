#include "engine/mundane.h"

#include <cmath>
#include <numbers>

#include "engine/angles.h"
#include "engine/calendar.h"
#include "engine/transforms.h"

namespace {

constexpr double Pi = std::numbers::pi;
constexpr double HalfPi = 1.5707963267948966;

// False position converges linearly here, slowly only where a root nearly touches a turning point
// (a few thousand passes in twenty million random places and bodies). The cap bounds the time the
// chart lock is held; an estimate still short of the tolerance then stands, as it lies within the
// shrunken bracket.
constexpr int FalsePositionCap = 100000;

bool Computed(double v) { return v != NotComputed; }

// The root of the monotone f on (x1, x2) by false position, when f changes sign there.
template <class TFunction>
bool RootOnPiece(TFunction f, double x1, double x2, double& root) {
  double f1 = f(x1), f2 = f(x2);
  if (!(f1 * f2 < 0)) return false;
  double x = x1;
  for (int pass = 0; pass < FalsePositionCap; ++pass) {
    x = (x1 * f2 - x2 * f1) / (f2 - f1);
    const double fx = f(x);
    if (!std::isfinite(fx)) return false;
    if (std::fabs(fx) < 1e-10) break;
    if (f1 * fx > 0) {
      x1 = x;
      f1 = fx;
    } else {
      x2 = x;
      f2 = fx;
    }
  }
  root = x;
  return true;
}

// Beyond the reach of the regular equation: Chebyshev's third-order iteration on
// g(x) = K x - k - sin(x - w), in radians. Degrees, not reduced.
double PolarMundane(double lat, double decl, double ra, double ramc, double k, bool above) {
  double w = Norm360(ra - ramc + 270);
  const bool turned = w > 180;
  if (turned) {
    w -= 180;
    decl = -decl;
  }
  // Q starts from the linear part; P from one end of the half turn.
  const bool startQ = (k > HalfPi) == turned;
  k = SinD(lat) * SinD(decl) / CosD(lat) / CosD(decl);
  const double K = 2 * k / Pi;
  const double wRad = w * DegToRad;
  double x = startQ ? (wRad - k) / (1 - K) : (w > 90 ? 0 : Pi);
  for (int pass = 0; pass < 10; ++pass) {
    const double s = std::sin(x - wRad), c = std::cos(x - wRad);
    const double g = K * x - k - s;
    const double D = c - K;
    x = x + g / D + s * g * g / (2 * D * D * D);
  }
  return x * RadToDeg + (above ? 180 : 0);
}

}  // namespace

std::array<double, 4> SolveMundane(double lat, double decl, double ra, double ramc) {
  std::array<double, 4> roots;
  roots.fill(NotComputed);
  const double sinLat = SinD(lat), cosLat = CosD(lat);
  // A body exactly on the horizon counts as below.
  const bool above = cosLat * CosD(ramc - ra) * CosD(decl) + sinLat * SinD(decl) > 0;
  const double H = ramc - ra;
  const double k = sinLat * SinD(decl) / cosLat / CosD(decl);
  if (k > HalfPi || k < -HalfPi) {
    roots[0] = PolarMundane(lat, decl, ra, ramc, k, above);
    return roots;
  }

  const double B = above ? k / 90 : -k / 90;
  const double C = above ? 0 : 2 * k;
  const double lo = above ? -90 : 90, hi = above ? 90 : 270;
  const auto f = [H, B, C](double x) { return SinD(x + H) + C + B * x; };

  // Turning points: the largest of each class of f' = 0 not above hi, kept inside (lo, hi].
  const double A = RadToDeg * ArcCosSafe(-B * 180 / Pi);
  double t1 = A - H + 360.0 * FloorInt((H + hi - A) / 360);
  double t2 = -A - H + 360.0 * FloorInt((H + hi + A) / 360);
  const bool has1 = lo < t1 && t1 <= hi, has2 = lo < t2 && t2 <= hi;
  double ends[4] = {lo, 0, 0, 0};
  int n = 1;
  if (has1 && has2) {
    if (t1 > t2) std::swap(t1, t2);
    ends[n++] = t1;
    ends[n++] = t2;
  } else if (has1 || has2) {
    ends[n++] = has1 ? t1 : t2;
  }
  ends[n++] = hi;

  int slot = 0;
  for (int piece = 0; piece + 1 < n; ++piece) {
    double x;
    if (RootOnPiece(f, ends[piece], ends[piece + 1], x)) roots[slot++] = Norm360(x - 90);
  }
  return roots;
}

void MundanePositions(const TBirthData& birth, const TBodyBlock& ra, const TObjectBlock& decl,
                      TBodyBlock& mundane) {
  mundane.fill(NotComputed);
  const double ramc = 15 * SiderealTime(ChartMomentCent(birth), ChartLongitude(birth));
  const double lat = ChartLatitude(birth);
  for (int body = 0; body < BodyCount; ++body) {
    if (!Computed(ra[body]) || !Computed(decl[body])) continue;
    const double r = SolveMundane(lat, decl[body], ra[body], ramc)[0];
    if (Computed(r)) mundane[body] = Norm360(r);
  }
}

double PhaseAngle(int body, const TPhaseInputs& in) {
  if (body == ocMoon) {
    if (!Computed(in.Lon) || !Computed(in.SunLon)) return NotComputed;
    return Norm360(in.Lon - in.SunLon);
  }
  if (body < ocMercury || body > ocPluto) return NotComputed;
  for (double v : {in.HelioLon, in.HelioLat, in.HelioDist, in.EarthHelioLon, in.EarthHelioDist})
    if (!Computed(v)) return NotComputed;
  const double r = in.HelioDist * CosD(in.HelioLat);
  const double R = in.EarthHelioDist;
  // The angle at the Sun, counted from the inner of the two towards the outer.
  const bool inner = body == ocMercury || body == ocVenus;
  const double d = inner ? Norm360(in.HelioLon - in.EarthHelioLon) : Norm360(in.EarthHelioLon - in.HelioLon);
  const double a = inner ? r : R, b = inner ? R : r;
  const double rho = std::sqrt(a * a + b * b - 2 * a * b * CosD(d));
  const double s = SinD(d) * a / rho;
  if (!(std::fabs(s) <= 1)) return NotComputed;  // the planet at the Earth's place
  return Norm360(d + RadToDeg * std::asin(s));
}

void CalcPhases(TChartRec& c) {
  c.Phase[0] = 0;
  for (int body = 1; body < BodyCount; ++body) {
    c.Phase[body] = NotComputed;
    if (body != ocMoon && !Computed(c.HelioLon[body])) continue;
    const TPhaseInputs in{c.Lon[body],  c.HelioLon[body],  c.HelioLat[body],  c.HelioDist[body],
                          c.Lon[ocSun], c.HelioLon[ocSun], c.HelioDist[ocSun]};
    c.Phase[body] = PhaseAngle(body, in);
  }
}
