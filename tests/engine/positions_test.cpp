#include "engine/positions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "engine/calendar.h"
#include "engine/moon.h"
#include "engine/old_theory.h"
#include "engine/planets.h"
#include "engine/settings.h"
#include "engine/transforms.h"

namespace {

// Theories at T itself, so that a test can place T' exactly.
TSettings WithoutDeltaT() {
  TSettings s;
  s.DeltaTMode = 0;
  return s;
}

double ArcSec(double a, double b) {
  double d = std::fmod(a - b, 360.0);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return d * 3600;
}

TEST(EquToEcl, EquinoxAndPole) {
  const double t = 0.3;
  const double eps = TrueObliquity(t);
  double lon, lat;
  EquToEcl(t, 90.0, eps, lon, lat);
  EXPECT_NEAR(lon, 90.0, 1e-9);
  EXPECT_NEAR(lat, 0.0, 1e-9);
  EquToEcl(t, 0.0, 90.0, lon, lat);
  EXPECT_NEAR(lat, 90.0 - eps, 1e-9);
  EXPECT_NEAR(lon, 90.0, 1e-9);
  EquToEcl(t, 180.0, 0.0, lon, lat);
  EXPECT_NEAR(lon, 180.0, 1e-9);
  EXPECT_NEAR(lat, 0.0, 1e-9);
}

TEST(MoonPosition, ApogeeAt1900) { EXPECT_NEAR(MoonPosition(0.0, WithoutDeltaT()).MeanApogee, 154.329555, 1e-9); }

// The Moon's theory runs at the dynamical moment from J2000; its distance comes in Earth radii.
TEST(MoonPosition, TheoryMomentAndDistanceInAU) {
  const double T = 0.5;
  const TSettings s;
  const TMoonPlace m = MoonPosition(T, s);
  double ra, decl, radii;
  MoonEqu(ApplyDeltaT(T, s.DeltaTMode) - 1, ra, decl, radii);
  EXPECT_EQ(m.RA, ra);
  EXPECT_EQ(m.Decl, decl);
  EXPECT_DOUBLE_EQ(m.Dist, radii * 0.0000426346);
}

// A context lends the Moon the reductions of its Sun's moment only; for any other moment the Moon
// forms its own, so a stale context never shifts it.
TEST(MoonPosition, FromAContextAsOnItsOwn) {
  const TSettings s;
  TPositionContext ctx;
  SunPosition(ctx, 0.42, s);
  for (double T : {0.42, 0.42 + 1e-8, -2.5}) {
    const TMoonPlace a = MoonPosition(ctx, T, s), b = MoonPosition(T, s);
    for (auto field : {&TMoonPlace::Lon, &TMoonPlace::Lat, &TMoonPlace::Dist, &TMoonPlace::RA, &TMoonPlace::Decl,
                       &TMoonPlace::MeanApogee})
      EXPECT_EQ(a.*field, b.*field) << T;
  }
}

TEST(SunPosition, AberrationAndIndependentResults) {
  TSettings geo;
  geo.ApparentPositions = 0;
  const TSettings apparent;
  TPositionContext a, g;
  const TSunPlace geom = SunPosition(g, 0.87, geo), app = SunPosition(a, 0.87, apparent);
  const double d = ArcSec(app.Lon, geom.Lon);
  EXPECT_LT(d, -19.5);
  EXPECT_GT(d, -21.5);
  EXPECT_EQ(app.HelioDist, geom.HelioDist);
  EXPECT_EQ(app.HelioLon, geom.HelioLon);
  EXPECT_EQ(a.SunGeoLon, g.SunGeoLon);
  EXPECT_EQ(a.SunAppLon, app.Lon);
  EXPECT_EQ(app.HelioLat, -a.SunGeoLat);

  // A planet's heliocentric results do not depend on the kind of place either.
  const TPlanetPlace pApp = PlanetPosition(a, 4, 0.87, apparent), pGeo = PlanetPosition(g, 4, 0.87, geo);
  EXPECT_EQ(pApp.HelioLon, pGeo.HelioLon);
  EXPECT_EQ(pApp.HelioLat, pGeo.HelioLat);
  EXPECT_EQ(pApp.HelioDist, pGeo.HelioDist);
  EXPECT_NE(pApp.Lon, pGeo.Lon);
}

TEST(PlanetPosition, RefusesMisuse) {
  const TSettings s;
  TPositionContext ctx;
  EXPECT_THROW(PlanetPosition(ctx, 4, 0.5, s), std::logic_error);  // no Sun yet
  SunPosition(ctx, 0.5, s);
  EXPECT_THROW(PlanetPosition(ctx, 4, 0.6, s), std::logic_error);  // the Sun of another moment
  for (int body : {0, 1, 10, -3}) EXPECT_THROW(PlanetPosition(ctx, body, 0.5, s), std::logic_error);
  EXPECT_NO_THROW(PlanetPosition(ctx, 4, 0.5, s));
}

// Before 1600 (T' < -3) Uranus and Neptune take only their longitude from the older theory.
TEST(PlanetPosition, OlderTheoryOnlyBefore1600) {
  const TSettings s = WithoutDeltaT();
  struct Case {
    int Body;
    double T;
    bool Old;
  };
  const Case cases[] = {{7, -3.0001, true}, {8, -3.0001, true}, {7, -3.0, false},
                        {8, -3.0, false},   {6, -3.5, false},   {9, -3.5, false}};
  for (const Case& c : cases) {
    TPositionContext ctx;
    SunPosition(ctx, c.T, s);
    const TPlanetPlace p = PlanetPosition(ctx, c.Body, c.T, s);

    double L, B, R;
    (c.Body == 7   ? HelioUranus
     : c.Body == 8 ? HelioNeptune
     : c.Body == 6 ? HelioSaturn
                   : HelioPluto)(c.T - 1, L, B, R);
    EXPECT_NEAR(p.HelioDist, R, 1e-12) << c.Body << " " << c.T;  // always from the series
    // The equatorial place stays the series' own: it gives back the latitude, and the longitude
    // only where the older theory did not replace it.
    double seriesLon, seriesLat;
    EquToEcl(c.T, p.RA, p.Decl, seriesLon, seriesLat);
    EXPECT_EQ(seriesLat, p.Lat) << c.Body << " " << c.T;
    EXPECT_EQ(seriesLon == p.Lon, !c.Old) << c.Body << " " << c.T;

    double old = 0;
    const bool haveOld = (c.Body == 7 || c.Body == 8) &&
                         OldTheoryPosition(c.Body == 7 ? OldTheoryPlanet::Uranus : OldTheoryPlanet::Neptune, c.T,
                                           ctx.SunAppLon, ctx.SunGeoDist, old);
    if (c.Old) {
      ASSERT_TRUE(haveOld);
      EXPECT_EQ(p.Lon, old) << c.Body;
    } else {
      EXPECT_LT(p.Lon, 360.0) << c.Body << " " << c.T;
      if (haveOld) {
        EXPECT_NE(p.Lon, old);
      }
    }
  }
}

}  // namespace
