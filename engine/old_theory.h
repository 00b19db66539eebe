// Older theory of Uranus and Neptune, for chart moments before 1600 where their series are not used:
// mean elements as polynomials in time, the principal perturbations by Jupiter, Saturn and each
// other (Meeus, Astronomical Formulae for Calculators), Kepler's equation, and the geocentric
// longitude from the Sun's apparent longitude and distance of the same moment.
//
// Time tDyn: Julian centuries from JD 2415020.0 (1900) on the dynamical scale. Angles in degrees,
// distances in AU. Pure functions: the Sun's values come in as arguments.
#pragma once

enum class OldTheoryPlanet { Uranus, Neptune };

struct TOrbitalElements {
  double L;     // mean longitude
  double A;     // semi-major axis, AU
  double E;     // eccentricity
  double I;     // inclination
  double Node;  // longitude of the ascending node
  double M;     // mean anomaly
};

struct TOldElements {
  TOrbitalElements Uranus, Neptune;
};

struct TOuterPerturbations {
  double A;             // added to the mean longitude
  double AMinusBOverE;  // added to the mean anomaly
  double De, Da;        // added to the eccentricity and the semi-major axis
  double Dl, Db, Dr;    // added to the heliocentric longitude, latitude (degrees) and radius (AU)
};

TOldElements ElementsAtTime(double tDyn);

// e is the planet's eccentricity at tDyn, which divides the B term.
TOuterPerturbations OuterPerturbations(OldTheoryPlanet planet, double tDyn, double e);

// Eccentric anomaly E (degrees) for the mean anomaly M (degrees). The iteration converges for
// |e| < 1; it stops after a bounded number of passes, or at once when a value is no longer finite
// (then the result is not finite and callers must not use it).
double SolveKepler(double M, double e);

// Geocentric ecliptic longitude in [0, 720), not reduced. False (and lon untouched) when the moment is
// so remote that the elements leave the elliptic range and no meaningful longitude exists.
bool OldTheoryPosition(OldTheoryPlanet planet, double tDyn, double sunAppLon, double sunGeoDist, double& lon);
