// Body positions: for one chart moment the places of the Sun, the Moon and Mercury..Pluto in the form
// the chart record holds them (geocentric ecliptic longitude and latitude of date, right ascension,
// declination, distance; heliocentric values; the Moon's mean apogee).
//
// Input T: Julian centuries from JD 2415020.0 in universal time. Each operation adds Delta T
// (tDyn, still from 1900) and runs the theories at tJ2000 = tDyn - 1. Angles in degrees, longitudes
// and right ascensions in [0, 360) (except the older Uranus/Neptune theory before 1600, [0, 720)),
// distances in AU. The settings DeltaTMode and ApparentPositions come in as arguments.
#pragma once

#include "engine/apparent.h"
#include "engine/moon.h"
#include "engine/settings.h"

// What every body of one moment shares: the moment on the dynamical scale and the rotations to the
// equator of date and back.
struct TMomentFrame {
  double TDyn = 0;    // T plus Delta T, centuries from 1900
  double TJ2000 = 0;  // TDyn - 1
  TEquatorRotation Equator{};
  double CosEps = 0, SinEps = 0;  // true obliquity at TDyn
};
// The frame of the UT moment T, with Delta T as the setting DeltaTMode says.
TMomentFrame MomentFrame(double T, std::uint8_t deltaTMode);
// The same for a dynamical moment given as it is (centuries from 1900).
TMomentFrame DynamicalFrame(double tDyn);

// Which theory gives the longitudes of Uranus and Neptune at a moment.
enum class TOuterTheory : std::uint8_t {
  Series,  // their series, from 1600 on
  Older,   // the older theory, before 1600 (tDyn < -3)
};
TOuterTheory OuterTheoryAt(double tDyn);

// What the bodies of a UT moment are computed with: the Delta T added to it and the theory of Uranus
// and Neptune. A speed pass takes both from its chart's own moment for both passes, so that its
// speeds are the theories' rates, not a jump where Delta T's pieces or the two theories meet.
struct TMomentTheories {
  double DeltaT = 0;  // Julian centuries
  TOuterTheory Outer = TOuterTheory::Series;
};
// Those of moment T itself, with Delta T as the setting DeltaTMode says.
TMomentTheories MomentTheories(double T, std::uint8_t deltaTMode);

// The Sun's working values of one computation: SunPosition writes them, PlanetPosition and the older
// theory read them. One context per computation keeps concurrent computations apart.
struct TPositionContext {
  double SunGeoLon = 0;   // geometric geocentric longitude, mean equinox of date
  double SunGeoLat = 0;   // geometric geocentric latitude
  double SunGeoDist = 0;  // AU
  double SunAppLon = 0;   // the longitude SunPosition returned, [0, 360)
  // PlanetPosition needs a SunPosition of the same moment before it.
  bool HasSun = false;
  double SunT = 0;
  // Formed by SunPosition for SunT, so that the Moon and the planets of that moment skip them.
  TMomentFrame Frame;
  TSunMotion SunMotion{};
  TOuterTheory Outer = TOuterTheory::Series;  // for the planets of SunT
};

struct TSunPlace {
  double HelioLon, HelioLat;  // the Sun's geometric longitude and the Earth's heliocentric latitude
  double Lon, Lat;            // place of date of the kind the settings choose
  double HelioDist;           // Earth-Sun distance
  double RA, Decl;
};

struct TMoonPlace {
  double Lon, Lat;  // geocentric, of date, with nutation, no light time or aberration
  double Dist;      // AU
  double MeanApogee;
  double RA, Decl;
};

struct TPlanetPlace {
  double HelioLon, HelioLat, HelioDist;  // from the series, mean equinox of date
  double Lon, Lat;                       // place of date of the kind the settings choose
  double Dist;                           // length of the corrected geocentric vector
  double RA, Decl;
};

// Right ascension and declination (degrees) to ecliptic longitude [0, 360) and latitude of date,
// with the true obliquity at tDyn (centuries from 1900, dynamical).
void EquToEcl(double tDyn, double ra, double decl, double& lon, double& lat);

TSunPlace SunPosition(TPositionContext& ctx, double T, const TSettings& settings);
// The same with the given theories rather than those of T itself. The Moon and the planets of
// moment T then take them from ctx.
TSunPlace SunPosition(TPositionContext& ctx, double T, const TMomentTheories& theories, const TSettings& settings);
TMoonPlace MoonPosition(double T, const TSettings& settings);
// The same, with the moment's reductions taken from ctx when it holds the Sun of moment T.
TMoonPlace MoonPosition(const TPositionContext& ctx, double T, const TSettings& settings);
// body: object code Mercury..Pluto. Throws std::logic_error for any other code, or when ctx holds
// no Sun of the same moment T.
TPlanetPlace PlanetPosition(const TPositionContext& ctx, int body, double T, const TSettings& settings);
