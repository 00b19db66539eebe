// Heliocentric planets from the abridged analytical series of Montenbruck and Pfleger: for each
// planet its elliptic motion as a Fourier series in its own mean anomaly, perturbations by the other
// planets in combinations of two (or three) mean anomalies, and polynomial mean elements.
//
// tJ2000: Julian centuries of dynamical time from J2000 (JD 2451545.0 TT).
// L: ecliptic longitude in [0, 360), B: latitude (degrees), mean ecliptic and equinox of date;
// R: radius vector in AU. Meant for 1600-2100 (Pluto 1890-2100; outside it Pluto drifts by up to a
// degree). Every moment gives a result; none is refused.
#pragma once

void HelioMercury(double tJ2000, double& L, double& B, double& R);
void HelioVenus(double tJ2000, double& L, double& B, double& R);
void HelioMars(double tJ2000, double& L, double& B, double& R);
void HelioJupiter(double tJ2000, double& L, double& B, double& R);
void HelioSaturn(double tJ2000, double& L, double& B, double& R);
void HelioUranus(double tJ2000, double& L, double& B, double& R);
void HelioNeptune(double tJ2000, double& L, double& B, double& R);
void HelioPluto(double tJ2000, double& L, double& B, double& R);

// Ecliptic longitude and latitude (degrees) from the equinox of 1950.0 to the equinox of date tJ2000;
// L comes back in [0, 360).
void PrecessPluto(double tJ2000, double& L, double& B);
