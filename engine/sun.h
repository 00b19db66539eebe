// Geocentric Sun from the abridged analytical series of Montenbruck and Pfleger: the Earth's Kepler
// motion as a Fourier series in its mean anomaly, perturbations by Venus, Mars, Jupiter and Saturn,
// the Earth-Moon barycentre terms and four long-period terms.
//
// tJ2000: Julian centuries of dynamical time from J2000 (JD 2451545.0 TT).
// L: geometric ecliptic longitude in [0, 360), B: latitude (degrees), mean equinox of date;
// R: distance in AU. Meant for 1600-2100, where it stays within a few seconds of arc.
#pragma once

void Sun200(double tJ2000, double& L, double& B, double& R);
