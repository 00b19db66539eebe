// Chart computation: from a chart record's birth data (or its moment T) to every position block of
// the record, in a fixed order: Sun, Moon, node, planets, houses, points, the prenatal new moon and
// the eclipses (when selected), reductions, the picture point, sidereal and node-relative longitudes,
// altitudes, mundane positions, equal-declination longitudes, point declinations, phases. On request
// a second pass one SpeedStep (40 s) later gives the speeds and the next-step blocks. A bound
// external ephemeris (nothing in the service binds one) may replace the bodies, the node and the mean
// apogee as the setting EphemerisMode says; whatever it fails to deliver keeps the built-in value.
// Every setting the computation reads comes from the settings it is given.
//
// Moments are T, Julian centuries from JD 2415020.0 in universal time; angles in degrees.
// One chart is computed at a time in the process: ComputeChart holds ChartBusy for one whole pass
// and releases it on every way out, errors included. Errors propagate to the caller.
#pragma once

#include <cstdint>
#include <mutex>

#include "engine/chart_record.h"
#include "engine/positions.h"
#include "engine/settings.h"

// 40 seconds in Julian centuries.
inline constexpr double SpeedStep = 1.2675235125e-8;

// The process-wide chart lock; free from load.
extern std::mutex ChartBusy;

// Where CalcChart and RecalcChart take the chart's moment from.
enum class TDateMode : std::uint8_t {
  FromBirthData = 0,  // T from the birth date, clock time and zone
  FromMoment = 1,     // T as it stands; the birth date and clock time are written from it
  // Any other value: T and the birth data are used as they stand.
};

// Whether CalcChart adds the pass one SpeedStep later.
enum class TSpeedPass : std::uint8_t {
  OnePass = 0,     // the next-step blocks become NotComputed
  WithSpeeds = 1,  // the speeds and the next-step blocks from a pass one SpeedStep later
  // Any other value: CalcChart does nothing at all.
};

// The chart of the record's birth data (or moment) under the settings.
void CalcChart(TChartRec& chart, TDateMode dateMode, TSpeedPass speeds, const TSettings& settings);
// The same under the process-wide settings.
void CalcChart(TChartRec& chart, TDateMode dateMode, TSpeedPass speeds);

// One pass; the next-step longitude blocks and the bodies' next declinations become NotComputed,
// the rest of the next-step blocks keep what an earlier speed pass left.
void RecalcChart(TChartRec& chart, TDateMode dateMode, const TSettings& settings);

// The core computation for chart.T.
void ComputeChart(TChartRec& chart, const TSettings& settings);
// The same with the given theories rather than those of chart.T itself; ComputeChart(chart,
// settings) passes MomentTheories(chart.T, settings.DeltaTMode).
void ComputeChart(TChartRec& chart, const TMomentTheories& theories, const TSettings& settings);

// Ecliptic longitude in [0, 360) that has the declination decl, on the side of the right ascension
// ra; 0 when the arithmetic fails.
double EqualDeclinationLongitude(double decl, double ra, double T);

// Longitude of the fitted hypothetical point, degrees, not reduced; changes once a day.
double ProserpineLongitude(double T);
