// Mundane positions and phase angles of the bodies, two derived blocks of the chart record.
//
// Mundane position: where a body stands in the diurnal circle of the birthplace, as the root of
// sin(x + H) + C + B x = 0 (degrees) with H the hour angle and B, C from tan(lat) tan(decl); beyond
// the reach of that equation (|tan lat tan decl| > pi/2) a third-order iteration of its polar form.
// Phase: the Moon's elongation from the Sun; for a planet, from the Sun-Earth-planet triangle in
// the ecliptic, 0 when the planet and the Earth stand in line on the same side of the Sun and 180
// when the Sun stands between.
//
// Angles in degrees, [0, 360) where reduced; distances in AU. NotComputed marks what cannot be had.
#pragma once

#include <array>

#include "engine/chart_record.h"

// Up to three roots of the mundane equation (the fourth slot stays empty) reduced to [0, 360): for
// a body above the horizon in (180, 360) or 0, below in (0, 180]; the smallest root first. The
// polar case gives one value, not reduced. Empty slots are NotComputed. ramc: degrees.
std::array<double, 4> SolveMundane(double lat, double decl, double ra, double ramc);

// Mundane position of every body with a right ascension and a declination, at the birthplace and
// moment of the birth data (decl: the 40-entry block, bodies first); the rest NotComputed.
void MundanePositions(const TBirthData& birth, const TBodyBlock& ra, const TObjectBlock& decl, TBodyBlock& mundane);

// What the phase of one body is formed from.
struct TPhaseInputs {
  double Lon, HelioLon, HelioLat, HelioDist;  // the body's
  double SunLon;                              // geocentric
  double EarthHelioLon, EarthHelioDist;       // heliocentric
};
// Phase angle of body 1..9 in [0, 360); NotComputed when an input it needs is missing or the
// triangle degenerates, and for any other body.
double PhaseAngle(int body, const TPhaseInputs& in);

// Phase[0] := 0, Phase[1..9] from the chart's blocks.
void CalcPhases(TChartRec& chart);
