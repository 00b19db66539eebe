/*
 * Places chart points in houses and ties planets to the houses they rule. The cusps are read as
 * twelve consecutive objects from FirstCusp on, so their longitudes and selection flags must be
 * filled first. CalcHousePlacements runs the chain: it places the selected objects through
 * HouseOfPoint, finds the rulers of each cusp's sign, then inverts that result into a set of
 * houses per planet.
 */
#include "engine/placement.h"

#include <cmath>

#include "engine/angles.h"
#include "engine/settings.h"

namespace {

constexpr int FirstCusp = CuspObject(1);

double Cusp(const TChartRec& chart, int house) { return chart.Lon[FirstCusp + house - 1]; }

uint8_t HouseBetweenCusps(const TChartRec& chart, double x) {
  const double p = Norm360(x);
  // The first match wins, so the upward order settles shared boundaries: a point exactly on cusp 5
  // fits houses 4 and 5 and gets 4, while one on cusp 1 is taken by house 1 before house 12 is
  // tried.
  for (int i = 1; i <= 12; ++i)
    if (IsOnArc(Cusp(chart, i), p, Cusp(chart, CycleStep(i, 12, 1)))) return static_cast<uint8_t>(i);
  return 0;
}

uint8_t HouseBySign(const TChartRec& chart, double x) {
  const uint8_t sign = SignOf(x);
  // With two cusps in one sign the lower house takes the whole sign; a sign without a cusp gives
  // 0.
  for (int i = 1; i <= 12; ++i)
    if (SignOf(Cusp(chart, i)) == sign) return static_cast<uint8_t>(i);
  return 0;
}

}  // namespace

bool CuspsSelected(const TChartRec& chart) {
  for (int i = 1; i <= 12; ++i)
    if (chart.ObjectFlags[FirstCusp + i - 1] == 0) return false;
  return true;
}

bool CuspsComputed(const TChartRec& chart) {
  for (int i = 1; i <= 12; ++i)
    if (Cusp(chart, i) == NotComputed) return false;
  return true;
}

uint8_t HouseOfPoint(const TChartRec& chart, double x, std::uint8_t housePosMode) {
  if (!CuspsComputed(chart)) return 0;
  // A value that is not computed is no position, so no house holds it.
  if (x == NotComputed || !std::isfinite(x)) return 0;
  switch (housePosMode) {
    case PlaceBetweenCusps: return HouseBetweenCusps(chart, x);
    case PlaceBySignOfCusp: return HouseBySign(chart, x);
    default: return 0;
  }
}

void HouseSignRulers(uint8_t house, const TObjectBlock& lon, TObjectSet& rulers) {
  rulers.Clear();
  if (house < 1 || house > 12) return;
  const double c = lon[FirstCusp + house - 1];
  if (c == NotComputed || !std::isfinite(c)) return;
  if (const auto ruler = SignRuler(SignOf(Norm360(c)))) rulers.Include(*ruler);
}

void CalcHousePlacements(TChartRec& chart, std::uint8_t housePosMode) {
  const bool selected = CuspsSelected(chart);
  for (auto& s : chart.CuspRulers) s.Clear();
  for (auto& s : chart.RuledHouses) s.Clear();
  // Leaves before House is touched, so house numbers already in the record stay.
  if (!selected) return;
  for (int code = 0; code < ObjectCount; ++code)
    if (chart.ObjectFlags[code] != 0) chart.House[code] = HouseOfPoint(chart, chart.Lon[code], housePosMode);
  for (uint8_t h = 1; h <= 12; ++h) HouseSignRulers(h, chart.Lon, chart.CuspRulers[h - 1]);
  // Reads the finished CuspRulers: a planet ruling the signs on cusps 2 and 7 gets both houses.
  for (int h = 1; h <= 12; ++h)
    for (int p = ocSun; p <= ocPluto; ++p)
      if (chart.CuspRulers[h - 1].Contains(p)) chart.RuledHouses[p].Include(h);
}

bool IsDayChart(const TChartRec& chart, std::uint8_t housePosMode) {
  const uint8_t h = HouseOfPoint(chart, chart.Lon[ocSun], housePosMode);
  return h >= 7 && h <= 12;
}
