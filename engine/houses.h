// The twelve house systems. CalcHouses writes the cusps of houses 1..12 as ecliptic longitudes of
// date in degrees for the house system of the settings, after the polar rule: beyond the latitude
// limit the quadrant systems (Topocentric to Koch) give way to "1 DAY - 12 EP" unless the settings
// keep them. Systems that do not reduce their cusps may return values up to 720; the caller reduces.
#pragma once

#include <array>
#include <cstdint>

#include "engine/chart_record.h"
#include "engine/settings.h"

// Cusp k (1..12) is at index k - 1.
using THouseCusps = std::array<double, 12>;

// T: the chart moment (UT centuries from 1900); lonEast, lat: the birthplace in decimal degrees.
// The chart supplies the birth data (polar rule, the East Point systems) and the Sun (solar houses).
// Reads the settings HouseSystem, PolarHouseChoice and PolarLatitudeLimit. A system code outside
// 0..11 writes nothing. Koch throws ArithmeticError beyond the polar circle where its arcsine
// leaves the domain (reachable only when the settings keep it there).
void CalcHouses(const TChartRec& chart, THouseCusps& cusps, double T, double lonEast, double lat,
                const TSettings& settings);

// The system CalcHouses uses for a chart at this birth latitude in degrees, by the polar rule of
// the settings PolarHouseChoice and PolarLatitudeLimit.
THouseSystem EffectiveHouseSystem(THouseSystem system, double birthLatitude, const TSettings& settings);

// Lower end of a bracket of at most 0.001 degree holding the first root above x0 of
// k sin(f x + ramc) + cos x = 0 (degrees). Throws ArithmeticError when no root lies within a
// full period, so a latitude without semi-arcs cannot hang the search.
double PlacidusRoot(double x0, double ramc, double f, double k);

// Sine of r + quarterTurns * pi/2 (r in radians, |r| <= 1000) within 1e-14 of what std::sin and
// std::cos give: a cheap evaluation whose sign can be trusted away from zero, never a kept value.
double SineForSign(double r, int quarterTurns);

// Cusp n (1..6) of the topocentric system in radians, [0, 2 pi); lat, eps, ramc in radians.
void TopocentricCusp(uint8_t n, double& cusp, double lat, double eps, double ramc);

// Hour-circle offset of house k from the meridian: 30k + 60 degrees (90 for house 1).
inline double HouseOffset(uint8_t k) { return 30.0 * k + 60.0; }
