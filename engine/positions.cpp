/*
 * Turns a chart moment into places of the Sun, Moon and planets. SunPosition comes first: it
 * builds the moment's frame and the Sun's values and leaves them in the context. PlanetPosition
 * refuses to run without them, while MoonPosition can use them or build a frame of its own. The
 * Sun and planets pass as vectors through GeocentricPosVel and the rotation to the true equator;
 * from there all bodies take right ascension and declination back to ecliptic longitude and
 * latitude with the same obliquity.
 */
#include "engine/positions.h"

#include <stdexcept>

#include "engine/angles.h"
#include "engine/apparent.h"
#include "engine/calendar.h"
#include "engine/epochs.h"
#include "engine/moon.h"
#include "engine/old_theory.h"
#include "engine/planets.h"
#include "engine/settings.h"
#include "engine/sun.h"
#include "engine/transforms.h"

namespace {

// Scales the Moon's distance from Earth radii: 60 radii become about 0.002558 AU.
constexpr double EarthRadiusAU = 0.0000426346;
// Before 1600 the older theory gives the longitudes of Uranus and Neptune.
constexpr double OldTheoryBefore = -3.0;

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

// Returns a reference either into ctx or to own, so both must outlive its use. T has to match SunT
// exactly; on a match the context's Delta T holds and deltaTMode is ignored.
const TMomentFrame& FrameFor(const TPositionContext& ctx, double T, std::uint8_t deltaTMode, TMomentFrame& own) {
  if (ctx.HasSun && ctx.SunT == T) return ctx.Frame;
  own = MomentFrame(T, deltaTMode);
  return own;
}

TMoonPlace MoonPositionIn(const TMomentFrame& f) {
  const double t = f.TDyn;  // the apogee formula counts from 1900
  TMoonPlace m{};
  // The mean perigee turned by half a circle.
  m.MeanApogee = Norm360(334.329555 + 4069.03503 * t + 180);

  double earthRadii;
  // The theory delivers equatorial values; ecliptic longitude and latitude are derived from them
  // below, so the two pairs agree.
  MoonEqu(f.Equator, f.TJ2000, m.RA, m.Decl, earthRadii);
  m.Dist = earthRadii * EarthRadiusAU;
  EquToEclIn(f, m.RA, m.Decl, m.Lon, m.Lat);
  return m;
}

void HelioSeries(int body, double tJ2000, double& L, double& B, double& R) {
  switch (body) {
    case ocMercury: HelioMercury(tJ2000, L, B, R); return;
    case ocVenus: HelioVenus(tJ2000, L, B, R); return;
    case ocMars: HelioMars(tJ2000, L, B, R); return;
    case ocJupiter: HelioJupiter(tJ2000, L, B, R); return;
    case ocSaturn: HelioSaturn(tJ2000, L, B, R); return;
    case ocUranus: HelioUranus(tJ2000, L, B, R); return;
    case ocNeptune: HelioNeptune(tJ2000, L, B, R); return;
    case ocPluto: HelioPluto(tJ2000, L, B, R); return;
    default: throw std::logic_error("PlanetPosition: body must be 2..9");
  }
}

}  // namespace

void EquToEcl(double tDyn, double ra, double decl, double& lon, double& lat) {
  const double eps = TrueObliquity(tDyn);
  EquToEclBy(CosD(eps), SinD(eps), ra, decl, lon, lat);
}

TMomentFrame MomentFrame(double T, std::uint8_t deltaTMode) { return DynamicalFrame(ApplyDeltaT(T, deltaTMode)); }

TMomentFrame DynamicalFrame(double tDyn) {
  TMomentFrame f;
  f.TDyn = tDyn;
  f.TJ2000 = f.TDyn - J2000Cent;
  f.Equator = EquatorRotation(f.TJ2000);
  // One obliquity per frame, kept as cosine and sine, so the bodies of a moment share it without
  // recomputing it.
  const double eps = TrueObliquity(f.TDyn);
  f.CosEps = CosD(eps);
  f.SinEps = SinD(eps);
  return f;
}

TOuterTheory OuterTheoryAt(double tDyn) {
  // The comparison is strict: tDyn = -3.0 itself already takes the series.
  return tDyn < OldTheoryBefore ? TOuterTheory::Older : TOuterTheory::Series;
}

TMomentTheories MomentTheories(double T, std::uint8_t deltaTMode) {
  TMomentTheories m;
  m.DeltaT = DeltaTInUse(T, deltaTMode);
  // The choice rests on the dynamical moment, so Delta T must be known first.
  m.Outer = OuterTheoryAt(T + m.DeltaT);
  return m;
}

TSunPlace SunPosition(TPositionContext& ctx, double T, const TSettings& settings) {
  return SunPosition(ctx, T, MomentTheories(T, settings.DeltaTMode), settings);
}

TSunPlace SunPosition(TPositionContext& ctx, double T, const TMomentTheories& theories, const TSettings& settings) {
  // The context is refilled from the given theories, not from T alone, so later Moon and planet
  // calls for this T inherit the caller's Delta T.
  ctx.Frame = DynamicalFrame(T + theories.DeltaT);
  ctx.Outer = theories.Outer;
  const TMomentFrame& f = ctx.Frame;
  const double t = f.TJ2000;
  Sun200(t, ctx.SunGeoLon, ctx.SunGeoLat, ctx.SunGeoDist);
  ctx.SunMotion = SunMotion(t, ctx.SunGeoLon, ctx.SunGeoLat, ctx.SunGeoDist);

  TSunPlace s{};
  s.HelioLon = ctx.SunGeoLon;
  // Seen from the Sun the Earth lies in the opposite direction, so the latitude changes sign.
  s.HelioLat = -ctx.SunGeoLat;
  const int placeKind = PlaceKindOf(settings.ApparentPositions);
  // A heliocentric position of zero stands for the Sun itself, so the result is the vector from
  // the Earth to the Sun.
  TGeoPosVel g = GeocentricPosVel(ctx.SunMotion, t, 0, 0, 0, TheoryNone, placeKind);
  EclToTrueEqu(f.Equator, g.X, g.Y, g.Z);
  double r;
  PolarFromCart(g.X, g.Y, g.Z, r, s.Decl, s.RA);
  EquToEclIn(f, s.RA, s.Decl, s.Lon, s.Lat);
  // Takes the geometric distance; the length r of the vector above is dropped.
  s.HelioDist = ctx.SunGeoDist;

  ctx.SunAppLon = s.Lon;
  // Stores the universal time as passed in, because FrameFor and PlanetPosition compare it with
  // their own T.
  ctx.SunT = T;
  ctx.HasSun = true;
  return s;
}

TMoonPlace MoonPosition(double T, const TSettings& settings) {
  return MoonPositionIn(MomentFrame(T, settings.DeltaTMode));
}

TMoonPlace MoonPosition(const TPositionContext& ctx, double T, const TSettings& settings) {
  TMomentFrame own;
  return MoonPositionIn(FrameFor(ctx, T, settings.DeltaTMode, own));
}

TPlanetPlace PlanetPosition(const TPositionContext& ctx, int body, double T, const TSettings& settings) {
  if (body < ocMercury || body > ocPluto) throw std::logic_error("PlanetPosition: body must be 2..9");
  // An exact comparison: a context from even a slightly different moment is refused.
  if (!ctx.HasSun || ctx.SunT != T)
    throw std::logic_error("PlanetPosition: the Sun of the same moment must come first");
  const TMomentFrame& f = ctx.Frame;
  const double tDyn = f.TDyn;
  const double t = f.TJ2000;

  double oldLon = 0;
  bool useOld = false;
  if ((body == ocUranus || body == ocNeptune) && ctx.Outer == TOuterTheory::Older) {
    const OldTheoryPlanet p = body == ocUranus ? OldTheoryPlanet::Uranus : OldTheoryPlanet::Neptune;
    // When this returns false, the longitude from the series stays in place.
    useOld = OldTheoryPosition(p, tDyn, ctx.SunAppLon, ctx.SunGeoDist, oldLon);
  }

  double L, B, R;
  // Runs even when the older theory has given a longitude, since latitude, distance, right
  // ascension, declination and the heliocentric values still come from the series.
  HelioSeries(body, t, L, B, R);
  const int placeKind = PlaceKindOf(settings.ApparentPositions);
  TGeoPosVel g = GeocentricPosVel(ctx.SunMotion, t, L, B, R, TheoryPlanetOf(body), placeKind);
  EclToTrueEqu(f.Equator, g.X, g.Y, g.Z);

  TPlanetPlace p{};
  // Reads the separate heliocentric vector, which the rotation to the equator above was not given,
  // so these values stay ecliptic.
  PolarFromCart(g.XP, g.YP, g.ZP, p.HelioDist, p.HelioLat, p.HelioLon);
  PolarFromCart(g.X, g.Y, g.Z, p.Dist, p.Decl, p.RA);
  EquToEclIn(f, p.RA, p.Decl, p.Lon, p.Lat);
  // Must follow EquToEclIn, which writes p.Lon. Only the longitude is replaced; right ascension
  // and declination keep the series values.
  if (useOld) p.Lon = oldLon;
  return p;
}
