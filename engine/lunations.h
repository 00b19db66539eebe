// Lunations and solar eclipses: mean new moons from Meeus's lunation series counted from 1900, their
// refinement to the conjunction in longitude of the engine's own Sun and Moon, the new moon before a
// birth, and the solar eclipses before and after a moment, seen from the birthplace or anywhere on
// a grid of places.
//
// Moments are T, Julian centuries of 36525 days from JD 2415020.0 in universal time; the mean series
// takes no Delta T, the refinement runs the theories, which add theirs. Angles in degrees, latitudes
// north and longitudes east positive. Pure functions: a search keeps everything it counts in the
// call, so concurrent searches never meet. Meant for 1600-2100, the range of the theories. The
// settings (those of the body positions, EclipseMode and EclipseThreshold) come in as arguments.
#pragma once

#include <cstdint>

#include "engine/chart_record.h"
#include "engine/settings.h"

// Eclipse modes of the settings.
inline constexpr std::uint8_t EclipseSeenAtBirthplace = 0;
inline constexpr std::uint8_t EclipseAnywhere = 1;

// The mean new moon `offset` lunations from the one after T (offset 0 is the first mean new moon
// whose lunation number exceeds T's). Wide enough for the 5000 lunations the local search walks
// each way.
double MeanNewMoon(std::int32_t offset, double T);

// The moment near T (within an hour) at which the Moon's longitude equals the Sun's.
double RefineNewMoon(double T, const TSettings& settings);

// The Moon's longitude at the new moon before T; a new moon within two hours of T counts even
// when it falls after it. newMoonT receives the chosen moment (T itself when none is found).
double PrenatalNewMoon(double T, double& newMoonT, const TSettings& settings);

// Ascendant in [0, 360) at T for a latitude and east longitude.
double AscendantAt(double T, double lat, double lonEast);

// The Sun counts as up from the ascendant (included) through the midheaven to the descendant
// (excluded).
bool SunIsUp(double sunLon, double asc);

// Apparent radii in degrees from distances in AU (solar radius 696000 km, lunar 1738 km).
double SunRadius(double earthSunDist);
double MoonRadius(double earthMoonDist);

// Angular separation in [0, 90] of the topocentric Moon from the Sun.
double SunMoonSeparation(double moonLon, double moonLat, double sunLon, double sunLat);

// Share of the solar disc, in percent, that a disc of the Sun's own radius covers at separation
// sep: the obscuration the eclipse test compares with its threshold.
double ObscurationPercent(double sep, double sunRadius);

// How many lunations the search tries each way in a mode.
std::int32_t EclipseSearchCount(std::uint8_t mode);

// Whether the new moon of the mean moment meanT is a solar eclipse by the settings EclipseMode
// (EclipseSeenAtBirthplace: seen from the birthplace with the Sun up, within 1.45 hours of meanT;
// EclipseAnywhere: at meanT from some place of a grid over the eastern longitudes, no horizon test;
// any other value: none) and EclipseThreshold (least obscuration in percent; from 95 on finer
// grids).
bool IsSolarEclipse(double meanT, double lat, double lonEast, const TSettings& settings);

// The solar eclipses at or before T and at or after T: their new-moon moments and the Moon's
// longitude then. An eclipse not found within the mode's lunations stays NotComputed.
struct TEclipses {
  double PrevMoonLon = NotComputed;
  double NextMoonLon = NotComputed;
  double PrevT = NotComputed;
  double NextT = NotComputed;
};
TEclipses FindEclipses(double T, double lat, double lonEast, const TSettings& settings);
