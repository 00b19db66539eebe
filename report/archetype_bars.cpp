// Archetype scores and bars; see archetype_bars.h. The term tables are the scores' definition.
#include "report/archetype_bars.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "engine/aspects.h"
#include "engine/calendar.h"
#include "engine/placement.h"
#include "report/families.h"
#include "report/natal_macros.h"

// The position in this array is the kind number, so the order here must stay that of the entries
// in Kinds(); a code moved alone would name another kind's score.
const std::array<std::string_view, ArchetypeKindCount + 1> ScaleCodes = {"",    "CRD", "NPI", "CFC", "D",  "F",
                                                                         "NVC", "NSP", "NFA", "NSS", "NEE"};

namespace {

// Points of the ten planets, then the ascendant (sign rows only); 0 where the table has no term.
using TPoints = std::array<int, 11>;

// One condition on a place and what each object earns by meeting it. A kind's rows are summed
// independently, so a planet can earn from a sign row and a house row at once.
struct TPlaceRow {
  bool BySign;  // a sign row; else a house row
  int Number;   // the sign or house 1..12
  // Indexed directly by object number, so the columns must keep the order of the chart's objects.
  TPoints Points;
};

// The points are given once however many of the partners are conjunct, and may be negative.
// Partners that should each count need terms of their own, as kind 7 does for Saturn: 4 with the
// Sun or Moon and another 2 with Venus.
struct TConjTerm {
  ObjectCode Object;
  std::vector<ObjectCode> Partners;
  int Points;
};

// The terms of one kind. ArchetypeScore adds up all four lists, and an empty list adds nothing.
struct TArchetypeKind {
  std::vector<TPlaceRow> Rows;
  std::vector<TConjTerm> Conjunctions;
  std::vector<int> RulerHouses;  // 1 point for each house that holds the ascendant's ruler
  std::vector<int> RulerSigns;   // 1 point when the ruler stands in one of these signs
};

// The last column of a house row is never read, because the ascendant is scored in sign rows only;
// the tables keep 0 there.
TPlaceRow House(int h, TPoints p) { return {false, h, p}; }
TPlaceRow Sign(int s, TPoints p) { return {true, s, p}; }

constexpr ObjectCode Su = ocSun, Mo = ocMoon, Me = ocMercury, Ve = ocVenus, Ma = ocMars, Sa = ocSaturn,
                     Ur = ocUranus, Pl = ocPluto, As = ocAsc;

// The index is used unchecked, so callers must first make sure that the kind is in range. Entry 0
// is empty, which lets kinds 1 to 10 index the array without a shift.
const std::array<TArchetypeKind, ArchetypeKindCount + 1>& Kinds() {
  // Built on the first call, which the language makes safe between threads, and only read
  // afterwards.
  static const std::array<TArchetypeKind, ArchetypeKindCount + 1> kinds = {{
      {},
      // 1 CRD
      {{House(7, {5, 5, 2, 5, 3, 2, -1, -1, 2, 2, 0}), Sign(7, {5, 5, 0, 0, 0, 0, 0, 0, 0, 0, 5}),
        Sign(8, {5, 5, 0, 0, 0, 0, 0, 0, 0, 0, 5}), Sign(4, {5, 5, 0, 0, 0, 0, 0, 0, 0, 0, 5})},
       {{Ve, {Su, Mo, As}, 5}, {Sa, {Su, Mo, As}, -5}},
       {7},
       {7}},
      // 2 NPI
      {{House(8, {5, 5, 2, 5, 4, 2, -1, 2, 2, 2, 0}), Sign(8, {5, 5, 0, 0, 0, 0, 0, 0, 0, 0, 5}),
        House(1, {0, 0, 0, 0, 0, 0, -5, 0, 0, 0, 0})},
       {{Pl, {Su, Mo, As}, 5}, {Ma, {Su, Mo, As}, 5}, {Sa, {Su, Mo}, -5}},
       {},
       {}},
      // 3 CFC
      {{Sign(8, {5, 4, 3, 1, 5, 1, 1, 1, -1, 2, 5}), Sign(1, {5, 4, 3, 1, 5, 1, 1, 1, -1, 2, 5}),
        House(1, {0, 0, 0, 0, 5, 0, 0, 0, 0, 5, 0})},
       {{Su, {Ma, Pl}, 5}, {Mo, {Ma, Pl}, 5}},
       {},
       {}},
      // 4 D
      {{Sign(4, {5, 5, 2, 4, 0, 1, -1, -1, 2, -1, 4}), House(4, {5, 5, 2, 4, 0, 1, -1, -1, 2, -1, 0}),
        House(1, {0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0})},
       {{Mo, {Su}, 3}},
       {4},
       {4}},
      // 5 F
      {{House(5, {5, 3, 2, 4, 4, 5, -1, 2, 2, 1, 0}), Sign(3, {0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0}),
        Sign(5, {0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0}), Sign(9, {0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0})},
       {},
       {5},
       {}},
      // 6 NVC
      {{Sign(3, {5, 5, 5, 4, 2, 3, -1, 1, 1, 1, 5}), Sign(6, {5, 5, 5, 4, 2, 3, -1, 1, 1, 1, 5}),
        House(3, {5, 5, 5, 4, 2, 3, -1, 1, 1, 1, 0})},
       {{Me, {Su, Mo}, 4}},
       {3},
       {3, 6}},
      // 7 NSP
      {{Sign(10, {5, 5, 1, 3, 2, 1, 4, 1, 2, 1, 5}), House(12, {5, 5, 1, 3, 2, 1, 4, 1, 2, 1, 0})},
       {{Sa, {Su, Mo}, 4}, {Sa, {Ve}, 2}},
       {12},
       {10}},
      // 8 NFA
      {{Sign(1, {5, 4, 2, 0, 4, 3, 2, 4, -1, 1, 5}), Sign(9, {5, 4, 2, 0, 4, 3, 2, 4, -1, 1, 5}),
        Sign(10, {5, 4, 2, 0, 4, 3, 2, 4, -1, 1, 5}), Sign(11, {5, 4, 2, 0, 4, 3, 2, 4, -1, 1, 5}),
        House(1, {5, 4, 2, 0, 4, 3, 2, 4, -1, 1, 0})},
       {{Ur, {Su, Mo}, 3}, {Ma, {Su, Mo}, 3}},
       {1},
       {1, 9, 10, 11}},
      // 9 NSS
      {{House(4, {5, 4, 1, 3, 1, 1, 4, 0, 1, -2, 0}), House(2, {5, 4, 1, 3, 1, 1, 4, 0, 1, -2, 0}),
        Sign(4, {5, 4, 1, 3, 1, 1, 4, 0, 1, -2, 5}), Sign(2, {5, 4, 1, 3, 1, 1, 4, 0, 1, -2, 5}),
        Sign(10, {5, 4, 1, 3, 1, 1, 4, 0, 1, -2, 5})},
       {},
       {4, 2},
       {2, 4, 10}},
      // 10 NEE
      {{House(4, {5, 5, 1, 3, 1, 1, -1, 0, 3, 3, 0}), House(8, {5, 5, 1, 3, 1, 1, -1, 0, 3, 3, 0}),
        Sign(4, {5, 5, 1, 3, 1, 1, -1, 0, 3, 3, 5}), Sign(8, {5, 5, 1, 3, 1, 1, -1, 0, 3, 3, 5}),
        Sign(12, {5, 5, 1, 3, 1, 1, -1, 0, 3, 3, 5})},
       {},
       {4, 8},
       {4, 8, 12}},
  }};
  return kinds;
}

// The exact conjunction (angle 0) within the mean of the two conjunction orbs.
bool ConjunctAny(const TChartRec& chart, const TOrbTable& orbs, ObjectCode object,
                 const std::vector<ObjectCode>& partners) {
  // Each partner is tested with its own orb, since PairOrb depends on both objects. The search
  // stops at the first match, and an empty partner list gives false.
  return std::any_of(partners.begin(), partners.end(), [&](ObjectCode m) {
    return InAspectByLongitude(0.0, PairOrb(orbs, AspectConjunction, object, m), chart.Lon[object], chart.Lon[m]);
  });
}

}  // namespace

// Works out the houses for this one call. A caller that scores several kinds of one chart does
// better to pass a TChartHouses it keeps, as ArchetypeBarFamily does.
int ArchetypeScore(const TChartRec& chart, const TOrbTable& orbs, int kind) {
  return ArchetypeScore(TChartHouses(chart), orbs, kind);
}

int ArchetypeScore(const TChartHouses& houses, const TOrbTable& orbs, int kind) {
  // Must come before the cast below, which would turn a negative kind into a huge index.
  if (kind < 1 || kind > ArchetypeKindCount) return 0;
  const TChartRec& chart = houses.Chart();
  const TArchetypeKind& k = Kinds()[static_cast<std::size_t>(kind)];
  int score = 0;
  for (const TPlaceRow& row : k.Rows) {
    for (int obj = 0; obj < BodyCount; ++obj) {
      const double lon = chart.Lon[obj];
      // For kind 1, a Sun in both house 7 and sign 7 matches two rows and earns 5 + 5 = 10.
      const int place = row.BySign ? SignOfComputed(lon) : houses.Of(obj);
      if (place == row.Number) score += row.Points[obj];
    }
    // The ascendant is scored outside the planet loop, from column 10 of the points.
    if (row.BySign && SignOfComputed(chart.Lon[ocAsc]) == row.Number) score += row.Points[10];
  }
  // Some terms subtract, so the total can fall below zero; ArchetypeBar shifts it before drawing.
  for (const TConjTerm& term : k.Conjunctions)
    if (ConjunctAny(chart, orbs, term.Object, term.Partners)) score += term.Points;
  // A rising sign that is not computed has no ruler: both ruler terms give nothing.
  if (const auto ruler = SignRuler(SignOfComputed(chart.Lon[ocAsc]))) {
    const int house = houses.Of(*ruler);
    // No list repeats a house, so this adds 0 or 1. With the sign test below the ruler gives at
    // most 2 points: for kind 6, a ruler in house 3 and sign 6 earns both.
    score += static_cast<int>(std::count(k.RulerHouses.begin(), k.RulerHouses.end(), house));
    const int sign = SignOfComputed(chart.Lon[*ruler]);
    if (std::find(k.RulerSigns.begin(), k.RulerSigns.end(), sign) != k.RulerSigns.end()) ++score;
  }
  return score;
}

std::string ArchetypeBar(int score) {
  // The colour is chosen from the shifted score before clamping: 5 + 12 = 17 is still FONT11, 6 +
  // 12 = 18 is FONT12.
  const int b = score + ArchetypeOffset;
  std::string bar = b <= 17 ? "[FONT11] LOW" : "[FONT12] LOW";
  // Clamping makes every score of -12 or less draw like -12, and every score of 23 or more like
  // 23.
  const int count = ScaleToRange(1, 36, 0.0, 35.0, std::clamp(b, 0, 35));
  // Always writes 36 characters, so the bar's length does not depend on the score: 12 for the
  // opening, 36 here and 20 for the ending make 68.
  for (int i = 1; i <= 36; ++i) bar += i <= count ? '*' : '_';
  bar += "HIGH\r\n[FONT1][SERVE]";
  return bar;
}

void ArchetypeBarFamily(TTemplateRun& run) {
  for (int kind = 1; kind <= ArchetypeKindCount; ++kind) {
    // The macro numbers of the bars must be consecutive and in kind order: kind 1 is ArchetypeBar
    // itself, kind 10 is ArchetypeBar + 9.
    const int macroId = macro::ArchetypeBar + kind - 1;
    // The score is computed only for a bar the line really holds.
    if (run.LineHas(macroId))
      run.ReplaceMacroText(macroId, ArchetypeBar(ArchetypeScore(run.ChartHouses(), run.Report.OrbTable, kind)));
  }
}
