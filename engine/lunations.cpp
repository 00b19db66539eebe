/*
 * Finds new moons and solar eclipses in two stages: a closed series gives an approximate moment
 * for a numbered lunation, then straight-line interpolation of the Moon-Sun elongation sharpens it
 * with the full theories. The eclipse search walks lunation numbers away from T, tests the
 * approximate moment for an eclipse and refines only those that pass. The test compares disc radii
 * and separation as seen from places on the ground, in a window of time at the birthplace or over
 * a grid of places at one moment.
 */
#include "engine/lunations.h"

#include <cmath>
#include <numbers>

#include "engine/angles.h"
#include "engine/calendar.h"
#include "engine/epochs.h"
#include "engine/positions.h"
#include "engine/transforms.h"

namespace {

constexpr double Hour = DaysToCent / 24;
// Centuries, like T: 2 / (24 * 36525).
constexpr double TwoHours = 2.2815423225e-6;
constexpr double KmPerAU = 149587870;

// The places of the Sun and the Moon of one moment.
struct TSunMoon {
  double SunLon, SunLat, SunDist;     // apparent, of date; Earth-Sun distance in AU
  double MoonLon, MoonLat, MoonDist;  // geocentric, of date; AU
};

TSunMoon SunAndMoon(double t, const TSettings& settings) {
  TPositionContext ctx;
  const TSunPlace s = SunPosition(ctx, t, settings);
  const TMoonPlace m = MoonPosition(ctx, t, settings);
  return {s.Lon, s.Lat, s.HelioDist, m.Lon, m.Lat, m.Dist};
}

// Moon to Sun along the shorter arc: positive before the conjunction.
double Elongation(double t, const TSettings& settings) {
  const TSunMoon p = SunAndMoon(t, settings);
  return SignedArcDistance(p.MoonLon, p.SunLon);
}

// Where the elongation, taken as a straight line between t0 and t1, is zero.
double ZeroBetween(double t0, double t1, const TSettings& settings) {
  // An elongation of 0.4 degree at t0 and -0.6 at t1 puts the zero 40 percent of the way from t0
  // to t1. Each call runs the Sun and Moon theories twice.
  return static_cast<double>(Interpolate(t0, t1, Elongation(t0, settings), Elongation(t1, settings), 0));
}

// What a place sees of the Sun and the Moon.
struct TDiscs {
  double SunRadius, MoonRadius;
  double Sep;
  bool Overlap() const { return SunRadius + MoonRadius > Sep; }
  double Percent() const { return ObscurationPercent(Sep, SunRadius); }
};

TDiscs DiscsSeen(const TSunMoon& p, const TTopocentricFrame& place) {
  double lon, lat;
  // Only the Moon is shifted to the place of the observer. The Sun's parallax, about 9 seconds of
  // arc at most, is left out.
  TopocentricEcl(lon, lat, p.MoonLon, p.MoonLat, place, p.MoonDist);
  return {SunRadius(p.SunDist), MoonRadius(p.MoonDist), SunMoonSeparation(lon, lat, p.SunLon, p.SunLat)};
}

struct TGrid {
  int Lon, Lat, Moments;
};

// The loops include both ends, so the coarse grid has 61 * 71 = 4331 places, or 19 moments about
// 9.7 minutes apart; the fine one has 121 * 141 places, or 37 moments.
TGrid GridFor(std::uint8_t threshold) { return threshold >= 95 ? TGrid{120, 140, 18} : TGrid{60, 70, 9}; }

bool SeenAtBirthplace(double meanT, double lat, double lonEast, const TSettings& settings) {
  const int n = GridFor(settings.EclipseThreshold).Moments;
  for (int j = -n; j <= n; ++j) {
    const double t = meanT + 1.45 * Hour * j / n;
    const TSunMoon p = SunAndMoon(t, settings);
    const double ramc = 15 * SiderealTime(t, lonEast);
    const TDiscs d = DiscsSeen(p, TopocentricFrame(lat, ramc, TrueObliquity(t)));
    // The cheap test comes first: the ascendant is computed only for moments at which the discs
    // touch. It also keeps wide separations away from the obscuration formula, which has no
    // meaning there.
    if (!d.Overlap()) continue;
    if (SunIsUp(p.SunLon, AscendantAt(t, lat, lonEast)) && d.Percent() >= settings.EclipseThreshold) return true;
  }
  return false;
}

// The places run over longitude 0 to just under 180 east (outer) and latitude -90 to just under 90
// (inner). The first place that sees the Moon more than 2.5 degrees from the Sun ends the search.
bool SeenAnywhere(double meanT, const TSettings& settings) {
  const TGrid g = GridFor(settings.EclipseThreshold);
  // The moment is fixed, so the bodies and the obliquity are computed once; only the sidereal time
  // changes with longitude and the frame with each place.
  const TSunMoon p = SunAndMoon(meanT, settings);
  const double eps = TrueObliquity(meanT);
  for (int i = 0; i <= g.Lon; ++i) {
    const double ramc = 15 * SiderealTime(meanT, 180.0 * i / (g.Lon + 1));
    for (int j = 0; j <= g.Lat; ++j) {
      const double lat = -90 + 180.0 * j / (g.Lat + 1);
      const TDiscs d = DiscsSeen(p, TopocentricFrame(lat, ramc, eps));
      if (d.Overlap() && d.Percent() >= settings.EclipseThreshold) return true;
      // Spares the grid for ordinary new moons: one that passes 4 degrees from the Sun usually
      // costs a single place instead of thousands.
      if (d.Sep > 2.5) return false;
    }
  }
  return false;
}

}  // namespace

double MeanNewMoon(std::int32_t offset, double T) {
  double x = T * DaysPerCentury / 365.2558 * 12.3685;  // lunations since 1900, in years of 365.2558 days
  // Makes trunc round downward for negative x, so that k steps evenly through 1900. With offset 0,
  // x = 5.3 gives k = 6, and x = -0.4 becomes -1.4 and gives k = 0.
  if (x < 0) x -= 1;
  const double k = std::trunc(x) + 1 + offset;
  const double tau = k / 1236.85;
  const double tau2 = tau * tau, tau3 = tau2 * tau;
  const double M = 359.2242 + 29.10535608 * k - 0.0000333 * tau2 - 0.00000347 * tau3;
  const double Mm = 306.0253 + 385.81691806 * k + 0.0107306 * tau2 + 0.00001236 * tau3;
  const double F = 21.2964 + 390.67050646 * k - 0.0016528 * tau2 - 0.00000239 * tau3;
  const double C = (0.1734 - 0.000393 * tau) * SinD(M) + 0.0021 * SinD(2 * M) - 0.4068 * SinD(Mm) +
                   0.0161 * SinD(2 * Mm) - 0.0004 * SinD(3 * Mm) + 0.0104 * SinD(2 * F) - 0.0051 * SinD(M + Mm) -
                   0.0074 * SinD(M - Mm) + 0.0004 * SinD(2 * F + M) - 0.0004 * SinD(2 * F - M) -
                   0.0006 * SinD(2 * F + Mm) + 0.0010 * SinD(2 * F - Mm) + 0.0005 * SinD(M + 2 * Mm);
  // The secular and long-period terms take the argument T itself, not the lunation's.
  const double jd = 2415020.75933 + 29.53058868 * k + 0.0001178 * T * T - 0.000000155 * T * T * T +
                    0.00033 * SinD(166.56 + 132.87 * T - 0.009173 * T * T) + C;
  return (jd - JulianDay1900) / DaysPerCentury;
}

double RefineNewMoon(double T, const TSettings& settings) {
  // The first pass uses a chord two hours wide, the second one of 24 minutes around its result,
  // where the elongation is much closer to a straight line. There is no loop to a tolerance, so
  // the starting moment must already be near the conjunction.
  const double first = ZeroBetween(T - Hour, T + Hour, settings);
  return ZeroBetween(first - Hour / 5, first + Hour / 5, settings);
}

double PrenatalNewMoon(double T, double& newMoonT, const TSettings& settings) {
  double n[4];
  // Offsets -2 to 1, in ascending time: two mean new moons on each side of T, so that a refined
  // moment may cross T and still leave a neighbour to bracket it.
  for (int i = 0; i < 4; ++i) n[i] = RefineNewMoon(MeanNewMoon(i - 2, T), settings);
  newMoonT = T;
  bool chosen = false;
  // Runs before the bracket search because it must win: with a new moon one hour after T, the
  // brackets would choose the one a month earlier.
  for (int i = 0; i < 4 && !chosen; ++i)
    if (std::fabs(T - n[i]) < TwoHours) {
      newMoonT = n[i];
      chosen = true;
    }
  for (int i = 0; i < 3 && !chosen; ++i)
    if (n[i] <= T && T < n[i + 1]) {
      newMoonT = n[i];
      chosen = true;
    }
  return MoonPosition(newMoonT, settings).Lon;
}

double AscendantAt(double T, double lat, double lonEast) {
  const double ramc = 15 * SiderealTime(T, lonEast);
  const double eps = TrueObliquity(T);
  // The trip through tan and atan brings the angle into -90 to 90; a latitude already there
  // changes only by rounding.
  const double latP = RadToDeg * std::atan(std::tan(lat * DegToRad));
  return Norm360(ArcTan2Deg360(CosD(ramc), -(SinD(ramc) * CosD(eps) + SinD(eps) * std::tan(latP * DegToRad))));
}

bool SunIsUp(double sunLon, double asc) {
  // Longitude grows against the daily motion, so the risen half lies behind the ascendant. With
  // asc = 100, a Sun at 90 gives d = 350 and is up, one at 110 gives 10 and is down, and one at
  // 280 gives 180 and has set.
  const double d = Norm360(sunLon - asc);
  return d == 0 || d > 180;
}

// The numerator is the radius in km times the degrees in a radian, so this is the small-angle
// radius: about 0.2666 degree at 1 AU.
double SunRadius(double earthSunDist) { return 39877862.54110529533 / (earthSunDist * KmPerAU); }
double MoonRadius(double earthMoonDist) { return 99580.064793737073686 / (earthMoonDist * KmPerAU); }

double SunMoonSeparation(double moonLon, double moonLat, double sunLon, double sunLat) {
  const double c = CosD(std::fabs(moonLon - sunLon)) * CosD(std::fabs(moonLat - sunLat));
  // The absolute value folds separations above 90 back, so 170 degrees would read as 10. The
  // result suits bodies known to be close together, as at a new moon.
  return ArcTan2Deg360(std::sqrt(1 - c * c), std::fabs(c));
}

double ObscurationPercent(double sep, double sunRadius) {
  // Two equal circles share a lens made of two equal segments; half is the distance from a centre
  // to the common chord, q half the chord, theta half the angle it spans. At sep = 0 the result is
  // 100; at sep = sunRadius theta is pi/3 and the result about 39.1.
  const double half = sep / 2;
  const double q = std::sqrt(std::fabs(sunRadius * sunRadius - half * half));
  const double theta = ArcTan2Rad2Pi(q, half);
  const double area = sunRadius * sunRadius * theta - half * q;
  return 2 * area / (std::numbers::pi * sunRadius * sunRadius) * 100;
}

// About 404 years of lunations for the birthplace and 16 for anywhere. In other modes
// IsSolarEclipse rejects every try, so both results stay NotComputed.
std::int32_t EclipseSearchCount(std::uint8_t mode) {
  if (mode == EclipseSeenAtBirthplace) return 5000;
  if (mode == EclipseAnywhere) return 200;
  return 35;
}

bool IsSolarEclipse(double meanT, double lat, double lonEast, const TSettings& settings) {
  if (settings.EclipseMode == EclipseSeenAtBirthplace) return SeenAtBirthplace(meanT, lat, lonEast, settings);
  if (settings.EclipseMode == EclipseAnywhere) return SeenAnywhere(meanT, settings);
  return false;
}

namespace {

// The first eclipse among the lunations first, first + step, ... up to `last` whose new moon lies
// on T's side (`wanted`); one on the wrong side is passed over.
template <class TWanted>
void FirstEclipse(double T, double lat, double lonEast, const TSettings& settings, std::int32_t first,
                  std::int32_t step, std::int32_t last, TWanted wanted, double& moment, double& moonLon) {
  // The sign of step decides which way the end test looks; `last` itself is tried. When nothing
  // fits, moment and moonLon keep what the caller put there.
  for (std::int32_t offset = first; step > 0 ? offset <= last : offset >= last; offset += step) {
    const double mean = MeanNewMoon(offset, T);
    if (!IsSolarEclipse(mean, lat, lonEast, settings)) continue;
    const double t = RefineNewMoon(mean, settings);
    if (wanted(t)) {
      moment = t;
      moonLon = MoonPosition(t, settings).Lon;
      return;
    }
  }
}

}  // namespace

TEclipses FindEclipses(double T, double lat, double lonEast, const TSettings& settings) {
  TEclipses found;
  const std::int32_t n = EclipseSearchCount(settings.EclipseMode);
  // Each search starts one lunation on the far side of T, because refinement can move a new moon
  // across it. An eclipse exactly at T satisfies both conditions and is reported twice, as
  // previous and as next.
  FirstEclipse(
      T, lat, lonEast, settings, 0, -1, -n, [T](double t) { return t <= T; }, found.PrevT, found.PrevMoonLon);
  FirstEclipse(
      T, lat, lonEast, settings, -1, 1, n, [T](double t) { return t >= T; }, found.NextT, found.NextMoonLon);
  return found;
}
