// In which house a point stands, which planets rule the sign on each cusp, which houses each planet
// rules. Longitudes in degrees; houses 1..12, 0 for "no house" (cusps not computed, a point no
// house holds, a point that is itself not computed).
#pragma once

#include <cstdint>

#include "engine/chart_record.h"

// All twelve cusp objects are selected.
bool CuspsSelected(const TChartRec& chart);

// None of the twelve cusp longitudes is NotComputed.
bool CuspsComputed(const TChartRec& chart);

// House of longitude x by the placement rule of the settings: between the cusps (a point on cusp k
// belongs to house k - 1, on the ascendant to house 1), or by the sign of the cusp.
uint8_t HouseOfPoint(const TChartRec& chart, double x);

// The planets ruling the sign on the cusp of house h; empty when that cusp is not computed or h is
// not a house.
void HouseSignRulers(uint8_t house, const TObjectBlock& lon, TObjectSet& rulers);

// Fills House (selected objects only), CuspRulers and RuledHouses; with the cusps not all selected
// it only empties the ruler sets.
void CalcHousePlacements(TChartRec& chart);

// The Sun stands in houses 7..12, above the horizon; a chart without cusps is a night chart.
bool IsDayChart(const TChartRec& chart);
