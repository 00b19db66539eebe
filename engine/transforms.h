// Spherical astronomy shared by the houses, the chart and the eclipse search: local sidereal time,
// the true obliquity, ecliptic to equatorial, the topocentric correction, and degree/radian
// trigonometry. Moments are T, Julian centuries from JD 2415020.0 in universal time. Angles are
// degrees unless the name says radians. Pure functions; the only state is none.
#pragma once

#include <stdexcept>

#include "engine/angles.h"

// An argument outside a function's domain (an arcsine beyond 1, a zero divisor). The chart
// computation catches it where a value may stay not computed; elsewhere it reaches the caller.
class ArithmeticError : public std::domain_error {
 public:
  using std::domain_error::domain_error;
};

// Local mean sidereal time in hours, [0, 24), for T (UT, time of day included) and a longitude east
// in degrees. Valid for historical and modern dates (a quadratic in T).
double SiderealTime(double T, double lonEast);

// True obliquity of the ecliptic in degrees: mean obliquity plus the principal nutation term, at
// t1900, Julian centuries from 1900 on either scale: the chart's T for the houses and points, the
// dynamical tDyn for the body positions.
double TrueObliquity(double t1900);

// Ecliptic longitude and latitude of date (degrees) to right ascension [0, 360) and declination.
void EclToEqu(double& ra, double& dec, double lambda, double beta, double T);

// Geocentric ecliptic position to topocentric for an observer on a unit sphere at geographic
// latitude phi and longitude east (degrees); dist is the geocentric distance in AU. Throws
// ArithmeticError when the projected x component is exactly zero.
void TopocentricEcl(double& lon, double& lat, double lambda, double beta, double phi, double lonEast, double T,
                    double dist);

// Sines and cosines of the observer's latitude phi, the local sidereal angle theta and the true
// obliquity eps (degrees) of one place and moment, for reducing many bodies there.
struct TTopocentricFrame {
  double SinPhi, CosPhi, SinTheta, CosTheta, SinEps, CosEps;
};
TTopocentricFrame TopocentricFrame(double phi, double theta, double eps);
// TopocentricEcl for the place and moment of f.
void TopocentricEcl(double& lon, double& lat, double lambda, double beta, const TTopocentricFrame& f, double dist);

// Arcsine and arccosine in radians; an argument outside [-1, 1] (or NaN) throws ArithmeticError.
double ArcSinSafe(double x);
double ArcCosSafe(double x);
