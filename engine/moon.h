// Geocentric Moon from the analytical series of Montenbruck and Pfleger (long-period corrections of
// the mean elements, 104 solar terms, 10 further latitude terms, 11 planetary terms), and the
// equatorial reductions shared by the Sun, the Moon and the planets.
//
// tJ2000 everywhere: Julian centuries of dynamical time from J2000 (JD 2451545.0 TT).
// Meant for 1600-2100: within about a minute of arc, a few seconds after 1890.
#pragma once

// Geometric ecliptic longitude in [0, 360) and latitude (degrees), mean equinox of date;
// distance R in Earth radii.
void Moon(double tJ2000, double& lambda, double& beta, double& R);

// Right ascension in [0, 360) and declination (degrees) of date, mean obliquity plus nutation;
// distance R in Earth radii.
void MoonEqu(double tJ2000, double& ra, double& decl, double& R);

// Ecliptic rectangular coordinates to equatorial ones, mean obliquity of date; x is unchanged.
void EclEqu(double tJ2000, double& x, double& y, double& z);

// Mean equatorial rectangular coordinates of date to true ones (first-order nutation).
void NutEqu(double tJ2000, double& x, double& y, double& z);

// The rotations of EclEqu and NutEqu for one moment, formed once for the many vectors of that moment.
struct TEquatorRotation {
  double CosEps, SinEps;  // mean obliquity
  double NutC, NutS;      // nutation in longitude times the cosine and sine of the obliquity
  double NutDeps;         // nutation in obliquity
};
TEquatorRotation EquatorRotation(double tJ2000);
// EclEqu and then NutEqu, with the rotations of one moment.
void EclToTrueEqu(const TEquatorRotation& r, double& x, double& y, double& z);
// MoonEqu with the rotations of its moment tJ2000.
void MoonEqu(const TEquatorRotation& r, double tJ2000, double& ra, double& decl, double& R);
