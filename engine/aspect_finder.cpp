/*
 * Collects aspects within and between two charts, and between forecast techniques and the first
 * chart, into one list of fixed capacity. FindAspects copies chart 1 into row 0 of the positions,
 * empties the list, runs the requested searches and sorts last. The searches share a TSearch,
 * whose Append is their only way into the list. Longitudes and declinations are tested in separate
 * loops, the latter just for parallels and contraparallels. Finds that come after the list is full
 * are dropped, so the order of the searches decides what is kept.
 */
#include "engine/aspect_finder.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/aspects.h"
#include "engine/chart.h"
#include "engine/picture.h"

// The order matters: FixedStarConjunction takes the first match, and records store the star's
// number counted from 1. The name is no key, since "Deneb" stands both 13th and 24th.
const std::array<TFixedStar, FixedStarCount> FixedStars = {{
    {"Aldebaran", 69.41, 50, 255},   {"Antares", 249.4, 50, 255},     {"Capella", 81.47, 50, 255},
    {"Bethelgeis", 88.38, 50, 255},  {"Castor", 109.86, 50, 255},     {"Conopus", 104.6, 50, 255},
    {"Procion", 115.42, 50, 255},    {"Alfard", 146.91, 50, 255},     {"Algol", 55.8, 50, 255},
    {"Chamal", 37.3, 33, 255},       {"Sheratan", 33.6, 33, 255},     {"North Star", 68.05, 33, 255},
    {"Deneb", 2.21, 33, 255},        {"Windemeatr", 189.56, 33, 255}, {"Sheat", 359.0, 33, 255},
    {"Rhus-Alcha", 262.08, 33, 255}, {"Bellatrix", 80.58, 33, 255},   {"Regul", 149.46, 50, 1},
    {"Famalgaut", 333.5, 50, 1},     {"Vega", 284.95, 50, 1},         {"Pollux", 112.85, 50, 1},
    {"Rigel", 76.46, 50, 1},         {"Spika", 203.46, 50, 1},        {"Deneb", 334.95, 50, 1},
    {"Achernar", 344.93, 50, 1},     {"Altair", 301.4, 50, 1},        {"Acubens", 133.26, 33, 1},
    {"Sirius", 103.71, 68, 1},       {"Arctur", 203.86, 50, 1},       {"Deneb Alg", 321.5, 50, 1},
}};

namespace {

// These two are measured on declinations, in loops of their own.
constexpr int ParallelKinds[2] = {AspectParallel, AspectContraparallel};
// Declinations follow the 40 longitudes in a row of the technique positions.
constexpr int Decl = ObjectCount;

// Kinds count from 1 and the table from 0, so kind 0 must not be passed.
double KindAngle(int kind) { return AspectTable[kind - 1].Angle; }

// Single precision for a record; a caller's position beyond its range is held at the largest value
// (a NaN stays one) instead of an undefined conversion.
float Single(double v) {
  // Both comparisons are false for a NaN, which therefore reaches the cast unchanged.
  constexpr double Largest = std::numeric_limits<float>::max();
  return static_cast<float>(v > Largest ? Largest : v < -Largest ? -Largest : v);
}

// The kinds a search tries by longitude, in table order: 1..AspectCount in EnabledAspects and in the
// search's own set. Taken once per call rather than per pair.
struct TKindList {
  // Only the first Count entries are meaningful; begin and end limit a range-for to them.
  std::array<std::uint8_t, AspectKindCount> Kind{};
  int Count = 0;
  const std::uint8_t* begin() const { return Kind.data(); }
  const std::uint8_t* end() const { return Kind.data() + Count; }
};

TKindList SearchedKinds(const TSettings& s, const TObjectSet& kinds) {
  TKindList l;
  // The clamp keeps k within the kinds that Kind has room for. A negative AspectCount gives an
  // empty list.
  const int last = std::clamp<std::int32_t>(s.AspectCount, 0, AspectKindCount);
  for (int k = 1; k <= last; ++k)
    if (s.EnabledAspects.Contains(k) && kinds.Contains(k)) l.Kind[l.Count++] = static_cast<std::uint8_t>(k);
  return l;
}

// One call's search: the list it appends to and what it reads.
struct TSearch {
  // The references bind to the caller's objects, so a TSearch must not outlive the call. Flags is
  // a copy, which lets FindAspects replace row 0 without touching the settings.
  TAspectList& List;
  const TSettings& Set;
  const TOrbTable& Orbs;
  TTechniqueFlags Flags;  // the settings' rows with row 0 of this call's first chart

  // A zero-filled record at the end of the list; nullptr when the list is full.
  TAspectRec* Append(std::uint8_t kind, std::uint8_t technique, int object1, int object2, int aspect, double lon1,
                     double lon2) {
    // Capacity is checked before sorting, so a full list holds the earliest finds, not the ones
    // that would sort first. Callers must test for nullptr before writing Exactness.
    if (List.Count >= AspectListCapacity) return nullptr;
    TAspectRec& r = List.Records[List.Count++];
    // The slot may still hold a record of an earlier search. Clearing it matters for Reserved,
    // which SortKey reads.
    r = TAspectRec{};
    r.Kind = kind;
    r.Technique = technique;
    r.Object1 = static_cast<std::uint8_t>(object1);
    r.Object2 = static_cast<std::uint8_t>(object2);
    r.Aspect = static_cast<std::uint8_t>(aspect);
    r.Longitude1 = Single(lon1);
    r.Longitude2 = Single(lon2);
    return &r;
  }
};

// Within one chart: every pair of objects flagged 1 with the mean of their orbs, then the parallels
// of the bodies. Chart 1's pairs put the faster object first; chart 2's the lower object number.
void WithinChart(TSearch& s, const TChartRec& c, bool second) {
  const auto& f = c.ObjectFlags;
  const TObjectSet& kinds = s.Set.NatalAspectKinds;
  const TKindList searched = SearchedKinds(s.Set, kinds);
  const std::uint8_t found = second ? FoundWithinChart2 : FoundWithinChart1;
  // The loops below pass i greater than j. Chart 2 stores j first, while chart 1 stores i first
  // and leaves the order to OrderAspectPair.
  const auto record = [&](int i, int j, int k, double exactness) {
    TAspectRec* r =
        second ? s.Append(found, 0, j, i, k, c.Lon[j], c.Lon[i]) : s.Append(found, 0, i, j, k, c.Lon[i], c.Lon[j]);
    if (r == nullptr) return;
    // Parallels skip the reordering, so in chart 1 they keep the higher object number first.
    if (!second && k != AspectParallel && k != AspectContraparallel) OrderAspectPair(*r, s.Set.PictureFormula);
    r->Exactness = static_cast<float>(exactness);
  };
  // With j below i each pair comes up once and no object meets itself: 1-0, 2-0, 2-1 and so on.
  for (int i = 1; i < ObjectCount; ++i)
    for (int j = 0; j < i; ++j) {
      if (f[i] != FlagAllAspects || f[j] != FlagAllAspects) continue;
      // There is no break after a hit, so a pair that satisfies two kinds yields two records.
      for (const std::uint8_t k : searched)
        if (InAspect(KindAngle(k), PairOrb(s.Orbs, k, i, j), c.Lon[i], c.Lon[j], s.Set.ParallelOrb))
          record(i, j, k, AspectOrb(k, c.Lon[i], c.Lon[j]));
    }
  for (int i = 1; i < BodyCount; ++i)
    for (int j = 0; j < i; ++j) {
      if (f[i] != FlagAllAspects || f[j] != FlagAllAspects) continue;
      // Only the chart's own kind set is asked here; EnabledAspects and AspectCount do not limit
      // the parallels.
      for (int k : ParallelKinds)
        if (kinds.Contains(k) && InAspect(KindAngle(k), 1.0, c.Decl[i], c.Decl[j], s.Set.ParallelOrb))
          record(i, j, k, AspectOrb(static_cast<std::uint8_t>(k), c.Decl[i], c.Decl[j]));
    }
}

// Between the charts, with the one orb BetweenChartsOrb; chart 2's object first.
void BetweenCharts(TSearch& s, const TChartRec& c1, const TChartRec& c2) {
  const TObjectSet& kinds = s.Set.SynastryAspectKinds;
  const TKindList searched = SearchedKinds(s.Set, kinds);
  const double orb = s.Set.BetweenChartsOrb;
  // i belongs to chart 1 and j to chart 2. The record takes them the other way round, and
  // OrderAspectPair is not called, so the position in the record tells the charts apart.
  const auto record = [&](int i, int j, int k, double exactness) {
    if (TAspectRec* r = s.Append(FoundBetweenCharts, 0, j, i, k, c2.Lon[j], c1.Lon[i]))
      r->Exactness = static_cast<float>(exactness);
  };
  // The full square is needed: object 2 with object 5 is a different pair from 5 with 2, and equal
  // numbers compare an object with itself in the other chart.
  for (int i = 0; i < ObjectCount; ++i)
    for (int j = 0; j < ObjectCount; ++j) {
      if (c1.ObjectFlags[i] != FlagAllAspects || c2.ObjectFlags[j] != FlagAllAspects) continue;
      for (const std::uint8_t k : searched)
        if (InAspect(KindAngle(k), orb, c1.Lon[i], c2.Lon[j], s.Set.ParallelOrb))
          record(i, j, k, AspectOrb(k, c1.Lon[i], c2.Lon[j]));
    }
  // Measured on declinations, yet the record still carries the longitudes of both objects.
  for (int i = 0; i < BodyCount; ++i)
    for (int j = 0; j < BodyCount; ++j) {
      if (c1.ObjectFlags[i] != FlagAllAspects || c2.ObjectFlags[j] != FlagAllAspects) continue;
      for (int k : ParallelKinds)
        if (kinds.Contains(k) && InAspect(KindAngle(k), 1.0, c1.Decl[i], c2.Decl[j], s.Set.ParallelOrb))
          record(i, j, k, AspectOrb(static_cast<std::uint8_t>(k), c1.Decl[i], c2.Decl[j]));
    }
}

// The moment at which technique i meets the fixed stars, from the forecast moment T and the chart's
// moment n; false for the techniques that meet none.
bool StarMoment(int i, double T, double n, double progressionYearDays, double& t) {
  // Worked for T - n = 730.5: case 2 gives n + 2, case 8 n - 2, case 7 n - 730.5 and case 9 n +
  // 60.875. On a false return t is left unset, so it must not be read.
  switch (i) {
    case 1:
    case 12: t = T; return true;
    case 2: t = n + (T - n) / 365.25; return true;
    case 3:
    case 4:
    case 5:
    case 6: t = n; return true;
    case 7: t = n - (T - n); return true;
    case 8: t = n - (T - n) / 365.25; return true;
    case 9: t = n + (T - n) / 12; return true;
    case 11: t = n + (T - n) / progressionYearDays; return true;
    default: return false;
  }
}

// For a technique not listed here, the declination half of its row is never read.
bool HasParallels(int technique) {
  switch (technique) {
    case 1:
    case 2:
    case 6:
    case 7:
    case 8:
    case 9:
    case 11: return true;
    default: return false;
  }
}

// A technique flag q takes part with a partner flagged p in aspect kind l.
bool TakesPartWithChart(std::int16_t q, int l) {
  // The caller has already tested the partner's flag. A conjunctions-only object is thereby kept
  // out of the parallels too.
  return q == FlagAllAspects || (q == FlagConjunctionsOnly && l == AspectConjunction);
}
// One fully flagged object is enough to admit any kind, even if the other is flagged for
// conjunctions only. Two conjunctions-only objects meet in a conjunction alone.
bool TakesPartWithin(std::int16_t qj, std::int16_t qk, int l) {
  return qj == FlagAllAspects || qk == FlagAllAspects ||
         (qj == FlagConjunctionsOnly && qk == FlagConjunctionsOnly && l == AspectConjunction);
}

// Searches one technique's row against chart 1 (option 1), against itself (option 2) and against
// the fixed stars (option 4). Row i must already be filled, since FindAspects writes only row 0.
void Technique(TSearch& s, int i, const TChartRec& c1, const TTechniquePositions& pos, double T) {
  const auto& q = s.Flags[i];
  const auto& P = pos[i];
  const auto& N = pos[0];
  const TObjectSet& options = s.Set.TechniqueOptions[i];
  const TObjectSet& kinds = s.Set.TechniqueAspects[i];
  const TKindList searched = SearchedKinds(s.Set, kinds);
  const double orb = s.Set.BetweenChartsOrb;
  const auto technique = static_cast<std::uint8_t>(i);
  // Longitudes go into the record; x and y are what the aspect is measured on.
  const auto record = [&](std::uint8_t found, int j, int k, int l, double lon1, double lon2, double x, double y) {
    TAspectRec* r = s.Append(found, technique, j, k, l, lon1, lon2);
    if (r == nullptr) return;
    // Has an effect only on pairs within the technique. Those with the chart keep the technique's
    // object first.
    OrderAspectPair(*r, s.Set.PictureFormula);
    r->Exactness = static_cast<float>(AspectOrb(static_cast<std::uint8_t>(l), x, y));
  };

  if (options.Contains(1))
    for (int j = 0; j < ObjectCount; ++j) {
      if (q[j] == 0) continue;
      // k runs over all objects, j included, so an object is also compared with its own place in
      // chart 1.
      for (int k = 0; k < ObjectCount; ++k) {
        if (c1.ObjectFlags[k] != FlagAllAspects) continue;
        for (const std::uint8_t l : searched)
          if (TakesPartWithChart(q[j], l) && InAspect(KindAngle(l), orb, P[j], N[k], s.Set.ParallelOrb))
            record(FoundTechniqueWithChart, j, k, l, P[j], N[k], P[j], N[k]);
      }
    }
  if (options.Contains(2))
    for (int j = 0; j < ObjectCount - 1; ++j) {
      if (q[j] == 0) continue;
      for (int k = j + 1; k < ObjectCount; ++k) {
        if (q[k] == 0) continue;
        for (const std::uint8_t l : searched)
          if (TakesPartWithin(q[j], q[k], l) && InAspect(KindAngle(l), orb, P[j], P[k], s.Set.ParallelOrb))
            record(FoundWithinTechnique, j, k, l, P[j], P[k], P[j], P[k]);
      }
    }
  // The parallels run over the bodies and Chiron.
  if (HasParallels(i)) {
    // Declinations sit Decl columns further on: with 40 objects, object 3 has its longitude in
    // column 3 and its declination in column 43. The orb passed is BetweenChartsOrb, where the
    // chart searches pass 1.0.
    if (options.Contains(1))
      for (int j = ocSun; j <= ocChiron; ++j) {
        if (q[j] == 0) continue;
        for (int k = ocSun; k <= ocChiron; ++k) {
          if (c1.ObjectFlags[k] != FlagAllAspects) continue;
          for (int l : ParallelKinds)
            if (kinds.Contains(l) && TakesPartWithChart(q[j], l) &&
                InAspect(KindAngle(l), orb, P[Decl + j], N[Decl + k], s.Set.ParallelOrb))
              record(FoundTechniqueWithChart, j, k, l, P[j], N[k], P[Decl + j], N[Decl + k]);
        }
      }
    if (options.Contains(2))
      for (int j = ocSun; j <= ocPluto; ++j) {
        if (q[j] == 0) continue;
        for (int k = j + 1; k <= ocChiron; ++k) {
          if (q[k] == 0) continue;
          for (int l : ParallelKinds)
            if (kinds.Contains(l) && TakesPartWithin(q[j], q[k], l) &&
                InAspect(KindAngle(l), orb, P[Decl + j], P[Decl + k], s.Set.ParallelOrb))
              record(FoundWithinTechnique, j, k, l, P[j], P[k], P[Decl + j], P[Decl + k]);
        }
      }
  }
  double t;
  // The order of the two conditions matters little for the result, but t is usable only because
  // the body runs after StarMoment has returned true.
  if (options.Contains(4) && StarMoment(i, T, c1.T, s.Set.ProgressionYearDays, t))
    for (int j = 0; j < ObjectCount; ++j) {
      if (q[j] == 0) continue;
      double e = 0;
      const int star = FixedStarConjunction(e, P[j], t);
      if (star == 0) continue;
      // Object2 is a star number here, not an object code, and aspect and longitudes are stored as
      // 0. Exactness becomes a share of the star's orb: e = 0.25 with Orb 50 gives 0.5.
      if (TAspectRec* r = s.Append(FoundOnFixedStar, technique, j, star, 0, 0, 0))
        r->Exactness = static_cast<float>(e * 100 / FixedStars[star - 1].Orb);
    }
}

}  // namespace

// T matters only when forecast is nonzero. The caller's list is emptied and row 0 of positions
// overwritten on every call, whichever searches are asked for.
void FindAspects(const TChartRec& chart1, const TChartRec& chart2, TAspectList& list, double T,
                 std::uint8_t withinChart1, std::uint8_t betweenCharts, std::uint8_t withinChart2,
                 std::uint8_t forecast, const TObjectSet& options, const TOrbTable& orbs,
                 TTechniquePositions& positions, const TSettings& settings) {
  // Must come before the technique searches, which read chart 1 from this row and not from the
  // chart itself.
  for (int o = 0; o < ObjectCount; ++o) {
    positions[0][o] = chart1.Lon[o];
    positions[0][Decl + o] = chart1.Decl[o];
  }
  TSearch s{list, settings, orbs, settings.TechniqueFlags};
  s.Flags[0] = chart1.ObjectFlags;
  // Option 0 forces the search within chart 1 even when its own switch is off.
  if (options.Contains(0)) withinChart1 = 1;
  list.Count = 0;

  if (withinChart1 != 0) WithinChart(s, chart1, false);
  if (betweenCharts != 0) BetweenCharts(s, chart1, chart2);
  if (withinChart2 != 0) WithinChart(s, chart2, true);
  // A technique needs both the forecast switch and its place in EnabledTechniques; row 0 is the
  // chart and is not searched as a technique.
  if (forecast != 0)
    for (int i = 1; i <= TechniqueCount; ++i)
      if (settings.EnabledTechniques.Contains(i)) Technique(s, i, chart1, positions, T);
  SortAspects(list, settings.SortMode);
}

// Options 1 and 2 ask for the chart of that number to be recalculated first, which changes it in
// the caller's charts.
void FindSynastryAspects(TCharts& charts, const TObjectSet& options, TDateMode dateMode, TAspectList& list,
                         const TOrbTable& orbs, TTechniquePositions& positions, const TSettings& settings) {
  if (options.Contains(1)) RecalcChart(charts[1], dateMode, settings);
  if (options.Contains(2)) RecalcChart(charts[2], dateMode, settings);
  const TSettings& s = settings;
  // The empty option set keeps option 0 from overriding AspectsInChart1. With forecast 0, the T of
  // 0 is not used.
  FindAspects(charts[1], charts[2], list, 0, s.AspectsInChart1, s.AspectsBetweenCharts, s.AspectsInChart2, 0,
              TObjectSet{}, orbs, positions, s);
}

// Puts the object with the shorter period first. Other kinds return untouched because there the
// position says which side an object comes from, or Object2 is a star.
void OrderAspectPair(TAspectRec& r, std::string_view pictureFormula) {
  if (r.Kind != FoundWithinTechnique && r.Kind != FoundWithinChart1) return;
  // Must precede the period lookups, which are meant for object codes only.
  if (!IsObjectCode(r.Object1) || !IsObjectCode(r.Object2)) return;
  // The strict comparison leaves objects of equal period in the order they were found.
  if (ObjectPeriodInfo(r.Object2, pictureFormula).Period < ObjectPeriodInfo(r.Object1, pictureFormula).Period)
    std::swap(r.Object1, r.Object2);
}

namespace {

// The Moon ranks before the Sun.
double Rank(std::uint8_t object) {
  if (object == ocMoon) return 0;
  if (object == ocSun) return 1;
  return object;
}

// Packs the sort order into one number. In mode 1 the technique weighs most, then the record kind,
// then the pair: technique 2, kind 3 and ranks 5 and 1 give 3e10 + 3e8 + 5e6 + 1e4 = 30305010000.
// Ranks below 100 keep the pair from spilling into the kind.
double SortKey(const TAspectRec& r, std::uint8_t mode) {
  // Append leaves Reserved at 0, so for records found here Technique decides.
  const double t = std::max(r.Technique, r.Reserved);
  // Technique first, then closeness regardless of sign: technique 3 with exactness -1.5 gives
  // 301.5. The groups stay apart while exactness is below 100.
  if (mode == 2) return t * 100 + std::fabs(static_cast<double>(r.Exactness));
  double pair = 0;
  switch (r.Kind) {
    case FoundTechniqueWithChart:
    case FoundWithinTechnique:
    case FoundBetweenCharts: pair = Rank(r.Object1) * 1000000 + Rank(r.Object2) * 10000; break;
    case FoundWithinChart1:
    // The sum ignores which object stands first. Ranks 2 and 5 tie with 3 and 4, and such ties
    // keep their search order.
    case FoundWithinChart2: pair = (Rank(r.Object1) + Rank(r.Object2)) * 10000; break;
    default: break;
  }
  return (t + 1) * 1e10 + r.Kind * 1e8 + pair;
}

}  // namespace

// Any mode other than 1 and 2 leaves the list in search order.
void SortAspects(TAspectList& list, std::uint8_t mode) {
  if (mode != 1 && mode != 2) return;
  const int count = std::min<int>(list.Count, AspectListCapacity);
  // Keys are computed once and then moved together with their records; entries from count on stay
  // uninitialised and are not read.
  std::array<double, AspectListCapacity> keys;
  for (int n = 0; n < count; ++n) keys[n] = SortKey(list.Records[n], mode);
  // Neighbours change places only when the left key is strictly greater, so equal keys keep their
  // order. A pass without an exchange leaves nothing for the later ones.
  for (int pass = 1; pass < count; ++pass) {
    bool exchanged = false;
    for (int n = 0; n + 1 < count; ++n) {
      // A NaN has no place in the order, so the sort ends there. The list keeps the order reached
      // so far, with no record lost.
      if (std::isnan(keys[n]) || std::isnan(keys[n + 1])) return;
      if (keys[n] > keys[n + 1]) {
        std::swap(keys[n], keys[n + 1]);
        std::swap(list.Records[n], list.Records[n + 1]);
        exchanged = true;
      }
    }
    if (!exchanged) return;
  }
}

// Returns the first star in table order within its orb, which need not be the nearest. The result
// counts from 1; 0 means none, and exactness is then left as it was.
int FixedStarConjunction(double& exactness, double lon, double t) {
  const double p = StarPrecession(0.74, t);
  for (int s = 1; s <= FixedStarCount; ++s) {
    // The sum is not reduced to the circle: at t = 1.74, Sheat's 359.0 becomes 360.3972222.
    const double star = FixedStars[s - 1].Longitude + p;
    // The table's orb is in hundredths, so a stored 50 is passed as 0.5.
    if (InAspectByLongitude(0, FixedStars[s - 1].Orb / 100.0, lon, star)) {
      exactness = AspectOrb(AspectConjunction, lon, star);
      return s;
    }
  }
  return 0;
}

// Linear shift in longitude, 1.3972222 per unit of t. It is zero at the epoch and negative before
// it; epoch 0.74 and t = 2.74 give 2.7944444.
double StarPrecession(double epoch, double t) { return (t - epoch) * 1.3972222; }
