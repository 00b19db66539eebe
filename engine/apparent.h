// Apparent place of the planets: from a planet's heliocentric ecliptic position and the Sun's
// geocentric one to the planet's geocentric rectangular coordinates, geometric or corrected to first
// order for light time (and aberration), with the planet's geocentric velocity.
//
// Frame: mean ecliptic and equinox of date, as the inputs. Positions in AU, angles in degrees, time
// tJ2000 in Julian centuries from J2000.0 on the dynamical scale. The velocities come from short
// series for the rates of longitude, latitude and radius (the derivatives of the planet series'
// leading terms, after Montenbruck and Pfleger); the correction subtracts light time x velocity.
// Pure functions; nothing is allocated.
#pragma once

// Theory numbers of the series: 0 none (the Sun alone), 1 Mercury, 2 Venus, 3 Earth, 4 Mars,
// 5 Jupiter, 6 Saturn, 7 Uranus, 8 Neptune, 9 Pluto. Other values move with no rates.
enum : int {
  TheoryNone = 0,
  TheoryMercury = 1,
  TheoryVenus = 2,
  TheoryEarth = 3,
  TheoryMars = 4,
  TheoryJupiter = 5,
  TheorySaturn = 6,
  TheoryUranus = 7,
  TheoryNeptune = 8,
  TheoryPluto = 9,
};

// Kinds of place: 0 geometric, 1 light time by the planet's own motion (astrometric),
// 2 light time and aberration by the motion relative to the Earth (apparent). Others act as 0.
enum : int { PlaceGeometric = 0, PlaceAstrometric = 1, PlaceApparent = 2 };

// Theory number of a chart body (object codes 2..9, Mercury to Pluto); 0 for any other code.
constexpr int TheoryPlanetOf(int objectCode) {
  constexpr int table[10] = {0,
                             0,
                             TheoryMercury,
                             TheoryVenus,
                             TheoryMars,
                             TheoryJupiter,
                             TheorySaturn,
                             TheoryUranus,
                             TheoryNeptune,
                             TheoryPluto};
  return objectCode >= 2 && objectCode <= 9 ? table[objectCode] : TheoryNone;
}

// Kind of place for the apparent-positions setting: 0 geometric, 1 apparent. Any other setting value
// reads as geometric rather than past the end of the table.
constexpr int PlaceKindOf(int apparentPositions) { return apparentPositions == 1 ? PlaceApparent : PlaceGeometric; }

struct TGeoPosVel {
  double XP, YP, ZP;  // planet, heliocentric (AU)
  double XS, YS, ZS;  // Sun, geocentric (AU)
  double X, Y, Z;     // planet, geocentric, of the kind asked for (AU)
  double Delta0;      // geometric geocentric distance before any correction (AU)
  double VX, VY, VZ;  // planet's velocity relative to the Earth (AU per day), the same for every kind
};

// Rectangular position and velocity from polar ones: L, B in degrees, R; dL, dB in radians per time
// unit, dR in distance per time unit. Velocities come out in dR's distance unit per time unit.
void CartFromPolarVel(double L, double B, double R, double dL, double dB, double dR, double& X, double& Y,
                      double& Z, double& VX, double& VY, double& VZ);

// lp, bp, rp: the planet's heliocentric longitude, latitude (degrees) and radius (AU);
// ls, bs, rs: the Sun's geocentric longitude, latitude (degrees) and distance (AU).
TGeoPosVel GeocentricPosVel(double tJ2000, double lp, double bp, double rp, double ls, double bs, double rs,
                            int theoryPlanet, int placeKind);

// The Sun's share of GeocentricPosVel at one moment, the same for every planet of that moment.
struct TSunMotion {
  double M3;             // the Earth's mean anomaly of the rate series (radians)
  double XS, YS, ZS;     // Sun, geocentric (AU)
  double VXS, VYS, VZS;  // its rate, 1e-4 AU per day
};
TSunMotion SunMotion(double tJ2000, double ls, double bs, double rs);
// GeocentricPosVel with the Sun's share formed once for the moment tJ2000.
TGeoPosVel GeocentricPosVel(const TSunMotion& sun, double tJ2000, double lp, double bp, double rp, int theoryPlanet,
                            int placeKind);
