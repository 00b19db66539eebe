#include "engine/positions.h"

#include <stdexcept>

#include "engine/angles.h"
#include "engine/apparent.h"
#include "engine/calendar.h"
#include "engine/moon.h"
#include "engine/old_theory.h"
#include "engine/planets.h"
#include "engine/settings.h"
#include "engine/sun.h"
#include "engine/transforms.h"

namespace {

constexpr double EarthRadiusAU = 0.0000426346;
// Before 1600 the older theory gives the longitudes of Uranus and Neptune.
constexpr double OldTheoryBefore = -3.0;

int CurrentPlaceKind() { return PlaceKindOf(Settings().ApparentPositions); }

// Rotates an ecliptic vector of date to the true equator of date.
void EclipticToTrueEquator(double tJ2000, double& x, double& y, double& z) {
  EclEqu(tJ2000, x, y, z);
  NutEqu(tJ2000, x, y, z);
}

void HelioSeries(int body, double tJ2000, double& L, double& B, double& R) {
  switch (body) {
    case 2: HelioMercury(tJ2000, L, B, R); return;
    case 3: HelioVenus(tJ2000, L, B, R); return;
    case 4: HelioMars(tJ2000, L, B, R); return;
    case 5: HelioJupiter(tJ2000, L, B, R); return;
    case 6: HelioSaturn(tJ2000, L, B, R); return;
    case 7: HelioUranus(tJ2000, L, B, R); return;
    case 8: HelioNeptune(tJ2000, L, B, R); return;
    case 9: HelioPluto(tJ2000, L, B, R); return;
    default: throw std::logic_error("PlanetPosition: body must be 2..9");
  }
}

}  // namespace

void EquToEcl(double tDyn, double ra, double decl, double& lon, double& lat) {
  const double eps = TrueObliquity(tDyn);
  const double ce = CosD(eps), se = SinD(eps), ca = CosD(ra), sa = SinD(ra);
  const double cd = CosD(decl), sd = SinD(decl);
  lat = RadToDeg * ArcSinSafe(ce * sd - se * cd * sa);
  lon = ModReal(360, RadToDeg * ArcTan2Pos(sa * cd * ce + sd * se, ca * cd));
}

double TrueNodeTerm(double tDyn) {
  const double t2 = tDyn * tDyn, t3 = t2 * tDyn;
  const double D = 350.737486 + 445267.1142 * tDyn - 0.001436 * t2 + 0.0000019 * t3;
  const double F = 11.250889 + 483202.0251 * tDyn - 0.003211 * t2 - 0.0000003 * t3;
  return -1.6 * SinD(2 * D - 2 * F);
}

TSunPlace SunPosition(TPositionContext& ctx, double T) {
  const double tDyn = ApplyDeltaT(T);
  const double t = tDyn - 1.0;
  Sun200(t, ctx.SunGeoLon, ctx.SunGeoLat, ctx.SunGeoDist);

  TSunPlace s{};
  s.HelioLon = ctx.SunGeoLon;
  s.HelioLat = -ctx.SunGeoLat;
  TGeoPosVel g = GeocentricPosVel(t, 0, 0, 0, ctx.SunGeoLon, ctx.SunGeoLat, ctx.SunGeoDist,
                                  TheoryNone, CurrentPlaceKind());
  EclipticToTrueEquator(t, g.X, g.Y, g.Z);
  double r;
  PolarFromCart(g.X, g.Y, g.Z, r, s.Decl, s.RA);
  EquToEcl(tDyn, s.RA, s.Decl, s.Lon, s.Lat);
  s.HelioDist = ctx.SunGeoDist;

  ctx.SunAppLon = s.Lon;
  ctx.SunT = T;
  ctx.HasSun = true;
  return s;
}

TMoonPlace MoonPosition(double T) {
  const double t = ApplyDeltaT(T);  // the node and apogee formulas count from 1900
  const double t2 = t * t, t3 = t2 * t;
  TMoonPlace m{};
  double node = 259.183275 - 1934.142 * t + 0.002078 * t2 + 0.0000022 * t3;
  if (Settings().NodeMode == 0) node += TrueNodeTerm(t);
  // The mean perigee turned by half a circle.
  m.MeanApogee = ModReal(360, 334.329555 + 4069.03503 * t + 180);

  double earthRadii;
  MoonEqu(t - 1.0, m.RA, m.Decl, earthRadii);
  m.Dist = earthRadii * EarthRadiusAU;
  EquToEcl(t, m.RA, m.Decl, m.Lon, m.Lat);
  m.Node = ModReal(360, node);
  return m;
}

TPlanetPlace PlanetPosition(const TPositionContext& ctx, int body, double T) {
  if (body < 2 || body > 9) throw std::logic_error("PlanetPosition: body must be 2..9");
  if (!ctx.HasSun || ctx.SunT != T)
    throw std::logic_error("PlanetPosition: the Sun of the same moment must come first");
  const double tDyn = ApplyDeltaT(T);
  const double t = tDyn - 1.0;

  double oldLon = 0;
  bool useOld = false;
  if ((body == 7 || body == 8) && tDyn < OldTheoryBefore) {
    const OldTheoryPlanet p = body == 7 ? OldTheoryPlanet::Uranus : OldTheoryPlanet::Neptune;
    useOld = OldTheoryPosition(p, tDyn, ctx.SunAppLon, ctx.SunGeoDist, oldLon);
  }

  double L, B, R;
  HelioSeries(body, t, L, B, R);
  TGeoPosVel g = GeocentricPosVel(t, L, B, R, ctx.SunGeoLon, ctx.SunGeoLat, ctx.SunGeoDist,
                                  TheoryPlanetOf(body), CurrentPlaceKind());
  EclipticToTrueEquator(t, g.X, g.Y, g.Z);

  TPlanetPlace p{};
  PolarFromCart(g.XP, g.YP, g.ZP, p.HelioDist, p.HelioLat, p.HelioLon);
  PolarFromCart(g.X, g.Y, g.Z, p.Dist, p.Decl, p.RA);
  EquToEcl(tDyn, p.RA, p.Decl, p.Lon, p.Lat);
  if (useOld) p.Lon = oldLon;
  return p;
}
