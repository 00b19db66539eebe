// The aspect finder: the aspects within one chart, within a second chart and between the two, and
// the aspects of up to fifteen forecast techniques with the first chart, among themselves and with
// thirty fixed stars, into an aspect list of fixed capacity; the list's sorting; and the ready-made
// call for the aspects between a page's two charts.
//
// Longitudes and declinations in degrees; T in Julian centuries from JD 2415020.0. The caller owns
// the list, the orb table (tenths of a degree, the report's layout) and the technique positions;
// the finder rewrites row 0 of the positions at every call and keeps its technique flags per call,
// so calls from different requests never share anything but the read-only settings.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/chart.h"
#include "engine/chart_record.h"
#include "engine/orb_table.h"
#include "engine/settings.h"

// Kinds of found aspects.
inline constexpr std::uint8_t FoundWithinChart1 = 10;
inline constexpr std::uint8_t FoundBetweenCharts = 11;
inline constexpr std::uint8_t FoundWithinChart2 = 12;
inline constexpr std::uint8_t FoundTechniqueWithChart = 1;  // a technique's object with chart 1
inline constexpr std::uint8_t FoundWithinTechnique = 2;     // two objects of one technique
inline constexpr std::uint8_t FoundOnFixedStar = 4;         // a technique's object on a fixed star

struct TAspectRec {
  std::uint8_t Kind;       // one of the Found* kinds
  std::uint8_t Technique;  // 1..15 for kinds 1, 2 and 4; 0 otherwise
  std::uint8_t Object1;    // object codes; for kind 4 Object2 is the fixed star 1..30
  std::uint8_t Object2;
  std::uint8_t Reserved;  // written 0; the sort takes the larger of it and Technique
  std::uint8_t Aspect;    // aspect number 1..24; 0 for kind 4
  float Exactness;        // signed deviation from exact, degrees; kind 4: over the star's orb
  float Longitude1;       // the pair's longitudes in the order found; 0 for kind 4
  float Longitude2;
};

inline constexpr int AspectListCapacity = 900;
struct TAspectList {
  std::uint16_t Count = 0;
  std::array<TAspectRec, AspectListCapacity> Records{};  // record n (1..Count) at [n - 1]
};

// Row 0 the first chart, rows 1..15 the techniques: 40 longitudes, then 40 declinations, by object.
using TTechniquePositions = std::array<std::array<double, 2 * ObjectCount>, TechniqueCount + 1>;

struct TFixedStar {
  std::string_view Name;  // at most 18 bytes
  double Longitude;       // ecliptic longitude in degrees at T = 0.74
  std::uint8_t Orb;       // hundredths of a degree
  std::uint8_t Nature;    // 255 for the first seventeen, 1 for the others
};
inline constexpr int FixedStarCount = 30;
// Star n (1..30) at [n - 1].
extern const std::array<TFixedStar, FixedStarCount> FixedStars;

// Lists into `list` (started afresh): withinChart1 (or member 0 of options) the aspects within
// chart1, betweenCharts those between chart1 and chart2, withinChart2 those within chart2, forecast
// the techniques' comparisons at the forecast moment T; nonzero means do it. Then sorts by the
// SortMode setting. A full list drops further aspects silently.
void FindAspects(const TChartRec& chart1, const TChartRec& chart2, TAspectList& list, double T,
                 std::uint8_t withinChart1, std::uint8_t betweenCharts, std::uint8_t withinChart2,
                 std::uint8_t forecast, const TObjectSet& options, const TOrbTable& orbs,
                 TTechniquePositions& positions, const TSettings& settings);

// The aspects of a page's two charts as the settings AspectsInChart1, AspectsBetweenCharts and
// AspectsInChart2 ask (initially those between the charts); member 1 of options recomputes chart 1
// first (RecalcChart with dateMode and the settings), member 2 chart 2.
void FindSynastryAspects(TCharts& charts, const TObjectSet& options, TDateMode dateMode, TAspectList& list,
                         const TOrbTable& orbs, TTechniquePositions& positions, const TSettings& settings);

// Kinds 2 and 10: the object of the shorter period (ObjectPeriodInfo with the formula, the setting
// PictureFormula) first; only the two object numbers move. Equal periods, other kinds and codes
// beyond 39 keep the order.
void OrderAspectPair(TAspectRec& record, std::string_view pictureFormula);

// Sorts in place, stably: mode 1 by technique, kind and pair (the Moon ranks before the Sun), mode 2
// by technique and |Exactness|; any other mode leaves the list. A key that is not a number ends the
// sort where it stands.
void SortAspects(TAspectList& list, std::uint8_t mode);

// Number 1..30 of the first fixed star within its orb of a conjunction with lon at moment t, with
// its signed deviation in `exactness`; 0 for none, `exactness` untouched.
int FixedStarConjunction(double& exactness, double lon, double t);

// Precession in longitude from epoch to t (Julian centuries), degrees.
double StarPrecession(double epoch, double t);
