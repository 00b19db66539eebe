// In which house a point stands, which planets rule the sign on each cusp, which houses each planet
// rules. Longitudes in degrees; houses 1..12, 0 for "no house" (cusps not computed, a point no
// house holds, a point that is itself not computed).
#pragma once

#include <cstdint>

#include "engine/chart_record.h"

// Placement rules: the values of the setting HousePosMode.
inline constexpr std::uint8_t PlaceBetweenCusps = 0;
inline constexpr std::uint8_t PlaceBySignOfCusp = 1;

// All twelve cusp objects are selected.
bool CuspsSelected(const TChartRec& chart);

// None of the twelve cusp longitudes is NotComputed.
bool CuspsComputed(const TChartRec& chart);

// House of longitude x by the placement rule housePosMode (the setting HousePosMode): between the
// cusps (a point on cusp k belongs to house k - 1, on the ascendant to house 1), by the sign of the
// cusp, or, for any other value, no house.
uint8_t HouseOfPoint(const TChartRec& chart, double x, std::uint8_t housePosMode);

// The planets ruling the sign on the cusp of house h; empty when that cusp is not computed or h is
// not a house.
void HouseSignRulers(uint8_t house, const TObjectBlock& lon, TObjectSet& rulers);

// Fills House (selected objects only, by HouseOfPoint), CuspRulers and RuledHouses; with the cusps
// not all selected it only empties the ruler sets.
void CalcHousePlacements(TChartRec& chart, std::uint8_t housePosMode);

// The Sun stands in houses 7..12 (HouseOfPoint), above the horizon; a chart without cusps is a
// night chart.
bool IsDayChart(const TChartRec& chart, std::uint8_t housePosMode);
