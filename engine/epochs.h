// The epochs and time scales of the engine's moments.
//
// A chart moment T is universal time in Julian centuries of 36525 days from JD 2415020.0 (1899
// December 31, 12:00, the epoch 1900 January 0.5). The theories run on the dynamical scale:
// tDyn = T plus Delta T (ApplyDeltaT), still counted from 1900; the series take
// tJ2000 = tDyn - J2000Cent, Julian centuries of dynamical time from J2000.0. Parameters are named
// after their scale: T universal from 1900, tDyn dynamical from 1900, tJ2000 dynamical from
// J2000.0, and t1900 where a formula serves either scale from 1900.
#pragma once

// Julian day of T = 0.
inline constexpr double JulianDay1900 = 2415020.0;
// Days in a Julian century.
inline constexpr double DaysPerCentury = 36525.0;
// J2000.0, JD 2451545.0 (2000 January 1, 12:00), in centuries from 1900.
inline constexpr double J2000Cent = 1.0;
