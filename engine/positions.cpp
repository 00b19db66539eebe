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

// Right ascension and declination to ecliptic longitude and latitude, the obliquity given by its
// cosine and sine.
void EquToEclBy(double ce, double se, double ra, double decl, double& lon, double& lat) {
  const double ca = CosD(ra), sa = SinD(ra);
  const double cd = CosD(decl), sd = SinD(decl);
  lat = RadToDeg * ArcSinSafe(ce * sd - se * cd * sa);
  lon = Norm360(ArcTan2Deg360(sa * cd * ce + sd * se, ca * cd));
}

void EquToEclIn(const TMomentFrame& f, double ra, double decl, double& lon, double& lat) {
  EquToEclBy(f.CosEps, f.SinEps, ra, decl, lon, lat);
}

const TMomentFrame& FrameFor(const TPositionContext& ctx, double T, TMomentFrame& own) {
  if (ctx.HasSun && ctx.SunT == T) return ctx.Frame;
  own = MomentFrame(T);
  return own;
}

TMoonPlace MoonPositionIn(const TMomentFrame& f) {
  const double t = f.TDyn;  // the node and apogee formulas count from 1900
  const double t2 = t * t, t3 = t2 * t;
  TMoonPlace m{};
  double node = 259.183275 - 1934.142 * t + 0.002078 * t2 + 0.0000022 * t3;
  if (Settings().NodeMode == 0) {
    m.NodeTerm = TrueNodeTerm(t);
    node += m.NodeTerm;
  }
  // The mean perigee turned by half a circle.
  m.MeanApogee = Norm360(334.329555 + 4069.03503 * t + 180);

  double earthRadii;
  MoonEqu(f.Equator, f.TJ2000, m.RA, m.Decl, earthRadii);
  m.Dist = earthRadii * EarthRadiusAU;
  EquToEclIn(f, m.RA, m.Decl, m.Lon, m.Lat);
  m.Node = Norm360(node);
  return m;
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
  EquToEclBy(CosD(eps), SinD(eps), ra, decl, lon, lat);
}

TMomentFrame MomentFrame(double T) { return DynamicalFrame(ApplyDeltaT(T)); }

TMomentFrame DynamicalFrame(double tDyn) {
  TMomentFrame f;
  f.TDyn = tDyn;
  f.TJ2000 = f.TDyn - 1.0;
  f.Equator = EquatorRotation(f.TJ2000);
  const double eps = TrueObliquity(f.TDyn);
  f.CosEps = CosD(eps);
  f.SinEps = SinD(eps);
  return f;
}

double TrueNodeTerm(double tDyn) {
  const double t2 = tDyn * tDyn, t3 = t2 * tDyn;
  const double D = 350.737486 + 445267.1142 * tDyn - 0.001436 * t2 + 0.0000019 * t3;
  const double F = 11.250889 + 483202.0251 * tDyn - 0.003211 * t2 - 0.0000003 * t3;
  return -1.6 * SinD(2 * D - 2 * F);
}

TSunPlace SunPosition(TPositionContext& ctx, double T) { return SunPosition(ctx, T, ApplyDeltaT(T)); }

TSunPlace SunPosition(TPositionContext& ctx, double T, double tDyn) {
  ctx.Frame = DynamicalFrame(tDyn);
  const TMomentFrame& f = ctx.Frame;
  const double t = f.TJ2000;
  Sun200(t, ctx.SunGeoLon, ctx.SunGeoLat, ctx.SunGeoDist);
  ctx.SunMotion = SunMotion(t, ctx.SunGeoLon, ctx.SunGeoLat, ctx.SunGeoDist);

  TSunPlace s{};
  s.HelioLon = ctx.SunGeoLon;
  s.HelioLat = -ctx.SunGeoLat;
  TGeoPosVel g = GeocentricPosVel(ctx.SunMotion, t, 0, 0, 0, TheoryNone, CurrentPlaceKind());
  EclToTrueEqu(f.Equator, g.X, g.Y, g.Z);
  double r;
  PolarFromCart(g.X, g.Y, g.Z, r, s.Decl, s.RA);
  EquToEclIn(f, s.RA, s.Decl, s.Lon, s.Lat);
  s.HelioDist = ctx.SunGeoDist;

  ctx.SunAppLon = s.Lon;
  ctx.SunT = T;
  ctx.HasSun = true;
  return s;
}

TMoonPlace MoonPosition(double T) { return MoonPositionIn(MomentFrame(T)); }

TMoonPlace MoonPosition(const TPositionContext& ctx, double T) {
  TMomentFrame own;
  return MoonPositionIn(FrameFor(ctx, T, own));
}

TPlanetPlace PlanetPosition(const TPositionContext& ctx, int body, double T) {
  if (body < 2 || body > 9) throw std::logic_error("PlanetPosition: body must be 2..9");
  if (!ctx.HasSun || ctx.SunT != T)
    throw std::logic_error("PlanetPosition: the Sun of the same moment must come first");
  const TMomentFrame& f = ctx.Frame;
  const double tDyn = f.TDyn;
  const double t = f.TJ2000;

  double oldLon = 0;
  bool useOld = false;
  if ((body == 7 || body == 8) && tDyn < OldTheoryBefore) {
    const OldTheoryPlanet p = body == 7 ? OldTheoryPlanet::Uranus : OldTheoryPlanet::Neptune;
    useOld = OldTheoryPosition(p, tDyn, ctx.SunAppLon, ctx.SunGeoDist, oldLon);
  }

  double L, B, R;
  HelioSeries(body, t, L, B, R);
  TGeoPosVel g = GeocentricPosVel(ctx.SunMotion, t, L, B, R, TheoryPlanetOf(body), CurrentPlaceKind());
  EclToTrueEqu(f.Equator, g.X, g.Y, g.Z);

  TPlanetPlace p{};
  PolarFromCart(g.XP, g.YP, g.ZP, p.HelioDist, p.HelioLat, p.HelioLon);
  PolarFromCart(g.X, g.Y, g.Z, p.Dist, p.Decl, p.RA);
  EquToEclIn(f, p.RA, p.Decl, p.Lon, p.Lat);
  if (useOld) p.Lon = oldLon;
  return p;
}
