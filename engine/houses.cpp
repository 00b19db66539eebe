#include "engine/houses.h"

#include <cmath>

#include "engine/angles.h"
#include "engine/calendar.h"
#include "engine/settings.h"
#include "engine/transforms.h"

namespace {

constexpr double Pi = 3.141592653589793;

// Ecliptic longitude [0, 360) cut by the house circle that meets the equator at right ascension a
// and whose pole has the elevation whose tangent is q (q = tan(latitude) gives the horizon).
double CircleLongitude(double a, double q, double sinEps, double cosEps) {
  return ArcTan2Deg360(SinD(a), CosD(a) * cosEps - q * sinEps);
}

// Right ascension a projected onto the ecliptic along its hour circle.
double EclipticOfRa(double a, double cosEps) { return ArcTan2Deg360(SinD(a), CosD(a) * cosEps); }

// East Point of a local sidereal angle J (degrees).
double EastPoint(double J, double cosEps) { return ArcTan2Deg360(CosD(J), -SinD(J) * cosEps); }

bool IsQuadrantSystem(THouseSystem s) { return s <= THouseSystem::Koch; }

// cos(10 j degrees) for j = 1..8, each lowered by 1e-9: far more than the rounding of CosD or of the
// sum in the root function, far less than the distance between two entries.
constexpr double TenDegreeCosFloor[] = {0.984807752, 0.939692619, 0.866025402, 0.766044442,
                                        0.642787608, 0.499999999, 0.342020142, 0.173648176};

// Ten-degree steps from 0 that cannot end the search: where cos x exceeds |k| (below the
// floors above), k sin(...) + cos x is positive at x and at every ten degrees before it.
int SafeTenDegreeSteps(double k) {
  int j = 0;
  while (j < 8 && std::fabs(k) < TenDegreeCosFloor[j]) ++j;
  return j;
}

}  // namespace

THouseSystem EffectiveHouseSystem(THouseSystem system, double birthLatitude, const TSettings& settings) {
  if (std::fabs(birthLatitude) > settings.PolarLatitudeLimit && IsQuadrantSystem(system) &&
      (settings.PolarHouseChoice == 0 || settings.PolarHouseChoice == 1))
    return THouseSystem::DayOfEastPoints;  // an interactive user's preselected answer; a server asks nobody
  return system;
}

double SineForSign(double r, int quarterTurns) {
  // pi/2 in two parts, the first with 33 significant bits so that n times it is exact.
  constexpr double TwoOverPi = 0.63661977236758134308;
  constexpr double HalfPiHigh = 1.57079632673412561417e+00;
  constexpr double HalfPiLow = 6.07710050650619224932e-11;
  const double t = r * TwoOverPi;
  const int n = static_cast<int>(t + (t >= 0 ? 0.5 : -0.5));
  const double y = (r - n * HalfPiHigh) - n * HalfPiLow;  // |y| <= pi/4 + 1e-15
  const double y2 = y * y;
  double v;
  // Taylor series to y^15 and y^16: the first omitted terms stay below 1e-16 for |y| <= pi/4.
  // The nested products kept as written: clang-format would stair them across the page.
  // clang-format off
  if (((n + quarterTurns) & 1) == 0) {
    v = y * (1 + y2 * (-1.0 / 6 + y2 * (1.0 / 120 + y2 * (-1.0 / 5040 + y2 * (1.0 / 362880 +
        y2 * (-1.0 / 39916800 + y2 * (1.0 / 6227020800 + y2 * (-1.0 / 1307674368000))))))));
  } else {
    v = 1 + y2 * (-1.0 / 2 + y2 * (1.0 / 24 + y2 * (-1.0 / 720 + y2 * (1.0 / 40320 +
        y2 * (-1.0 / 3628800 + y2 * (1.0 / 479001600 + y2 * (-1.0 / 87178291200 +
        y2 * (1.0 / 20922789888000))))))));
  }
  // clang-format on
  return ((n + quarterTurns) & 2) == 0 ? v : -v;
}

double PlacidusRoot(double x0, double ramc, double f, double k) {
  // With f in thirds the function repeats after 1080 degrees: no sign change by then means none.
  const double limit = x0 + 1080.0;
  // The search reads no more of the function than the sign of the product of two values, and no
  // such product comes near underflow. So a cheap value that lies farther from zero than its error
  // stands in for the library's: only points within 1e-12 of a root pay for the exact sines.
  const double trusted = 1e-12 * (std::fabs(k) + 1);
  auto g = [=](double v) {
    const double a = f * v + ramc;
    // Only within the cheap sine's range (an absurd birthplace can put the angle anywhere).
    constexpr double QuickRange = 50000.0;
    if (std::fabs(a) < QuickRange && std::fabs(v) < QuickRange) {
      const double quick = k * SineForSign(a * DegToRad, 0) + SineForSign(v * DegToRad, 1);
      if (std::fabs(quick) > trusted) return quick;
    }
    return k * SinD(a) + CosD(v);
  };
  double x = x0, step = 10.0, e = 1.0;
  // From 0 the search would evaluate the first of its ten-degree points only to find the function
  // positive at each, and step on: it starts at the last of them, on the same sum of tens.
  if (x0 == 0.0) x = 10.0 * SafeTenDegreeSteps(k);
  // The value at x is mostly known from the pass before: after a step it is that pass's far end
  // (the same sum x + step), after a halving x is back where it was unless rounding moved it.
  double g1 = g(x);
  // The far end of the last bracket: after a halving and a step forward the search asks for it again.
  bool haveFar = false;
  double farX = 0.0, farG = 0.0;
  while (e > 0 || step > 0.0005) {
    if (!(x <= limit)) throw ArithmeticError("PlacidusRoot: no semi-arc at this latitude");
    const double next = x + step;
    const double g2 = haveFar && next == farX ? farG : g(next);
    e = g1 * g2;
    const double before = x;
    x += step;
    if (e < 0) {
      haveFar = true;
      farX = next;
      farG = g2;
      x -= step;
      step /= 2;
      if (x != before) g1 = g(x);
    } else {
      g1 = g2;
    }
  }
  return x;
}

void TopocentricCusp(uint8_t n, double& cusp, double lat, double eps, double ramc) {
  // The closed form of the pole-vector construction. The construction's orientation test turns
  // cusps 2/6 by half a circle close to the polar circle; the closed form has no such branch.
  const double v = std::tan(lat) * (1.0 - (n - 1) / 3.0);
  const double a = ramc + Pi / 2 + (n - 1) * 0.5235987755982989;
  cusp = ArcTan2Rad2Pi(std::sin(a), std::cos(a) * std::cos(eps) - v * std::sin(eps));
}

void CalcHouses(const TChartRec& chart, THouseCusps& cusps, double T, double lonEast, double lat,
                const TSettings& settings) {
  const THouseSystem s = EffectiveHouseSystem(settings.HouseSystem, ChartLatitude(chart.Birth), settings);
  const double theta = 15.0 * SiderealTime(T, 0.0) + lonEast;  // RAMC, not reduced
  const double eps = TrueObliquity(T);
  const double se = SinD(eps), ce = CosD(eps);
  const double phi = std::atan(std::tan(lat * DegToRad)) * RadToDeg;
  const double tanPhi = std::tan(phi * DegToRad);
  const double asc = CircleLongitude(theta + 90.0, tanPhi, se, ce);

  switch (s) {
    case THouseSystem::Topocentric: {
      const double toRad = Pi / 180.0;
      for (uint8_t n = 1; n <= 6; ++n) {
        double c;
        TopocentricCusp(n, c, phi * toRad, eps * toRad, theta * toRad);
        cusps[n - 1] = c * 180.0 / Pi;
        cusps[n + 5] = cusps[n - 1] + 180.0;
      }
      break;
    }
    case THouseSystem::Placidus: {
      const double k = tanPhi * std::tan(eps * DegToRad);
      for (int i = 7; i <= 12; ++i) {
        const double f = (i - 10) / 3.0;
        // f = 0 is the midheaven whatever the root, and beyond the polar circle it may have none.
        const double x = i == 10 ? 0.0 : PlacidusRoot(0.0, theta, f, k);
        cusps[i - 1] = EclipticOfRa(theta + f * x, ce);
      }
      for (int i = 1; i <= 6; ++i) cusps[i - 1] = cusps[i + 5] + 180.0;
      break;
    }
    case THouseSystem::Regiomontanus:
      for (uint8_t k = 1; k <= 12; ++k) {
        const double h = HouseOffset(k);
        cusps[k - 1] = CircleLongitude(theta + h, tanPhi * SinD(h), se, ce);
      }
      break;
    case THouseSystem::Campanus:
      for (uint8_t k = 1; k <= 12; ++k) {
        const double h = HouseOffset(k);
        const double hp = ArcTan2Deg360(SinD(h) * CosD(phi), CosD(h));
        cusps[k - 1] = CircleLongitude(theta + hp, tanPhi * SinD(hp), se, ce);
      }
      break;
    case THouseSystem::Koch: {
      const double ad = RadToDeg * ArcSinSafe(SinD(theta) * tanPhi * std::tan(eps * DegToRad));
      for (int k = 1; k <= 12; ++k) {
        const double h = Norm360(30.0 * k + 60.0);
        const bool east = h >= 0 && h < 180;
        const double g = east ? h / 90.0 - 1.0 : h / 90.0 - 3.0;
        cusps[k - 1] = CircleLongitude(theta + h + g * ad, (east ? 1.0 : -1.0) * tanPhi, se, ce);
      }
      break;
    }
    case THouseSystem::EqualFromAsc:
      for (int k = 1; k <= 12; ++k) cusps[k - 1] = asc + 30.0 * (k - 1);
      break;
    case THouseSystem::EqualFromMC: {
      const double mc = Norm360(EclipticOfRa(15.0 * SiderealTime(T, lonEast), ce));
      for (int k = 1; k <= 12; ++k) cusps[k - 1] = Norm360(mc + 30.0 * (k - 10));
      break;
    }
    case THouseSystem::Solar:
      for (int k = 1; k <= 12; ++k) cusps[k - 1] = chart.Lon[ocSun] + 30.0 * (k - 1);
      break;
    case THouseSystem::EastPoint30: {
      // The chart's own moment and place, not the arguments.
      const double J = 15.0 * SiderealTime(ChartMomentCent(chart.Birth), ChartLongitude(chart.Birth));
      const double ep = EastPoint(J, ce);
      for (int k = 1; k <= 12; ++k) cusps[k - 1] = Norm360(ep + 30.0 * (k - 1));
      break;
    }
    case THouseSystem::DayOfEastPoints: {
      // Twelve moments one twelfth of a sidereal day apart, each giving one East Point.
      const double t0 = ChartMomentCent(chart.Birth);
      const double lon = ChartLongitude(chart.Birth);
      for (int k = 1; k <= 12; ++k) {
        const double tk = t0 + (1.0 - 1.0 / TropicalYearDays) * DaysToCent * (k - 1) / 12.0;
        cusps[k - 1] = Norm360(EastPoint(15.0 * SiderealTime(tk, lon), ce));
      }
      break;
    }
    case THouseSystem::Morinus:
      for (uint8_t k = 1; k <= 12; ++k) {
        const double a = theta + HouseOffset(k);
        cusps[k - 1] = ArcTan2Deg360(SinD(a) * ce, CosD(a));
      }
      break;
    case THouseSystem::WholeSign: {
      const double first = 30.0 * std::trunc(asc / 30.0);
      for (int k = 1; k <= 12; ++k) cusps[k - 1] = first + 30.0 * (k - 1);
      break;
    }
    default: break;  // not a house system: no cusp is written
  }
}
