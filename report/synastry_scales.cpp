// Synastry scales; see synastry_scales.h.
#include "report/synastry_scales.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>

#include "engine/aspects.h"
#include "engine/calendar.h"
#include "engine/placement.h"
#include "engine/settings.h"
#include "report/families.h"
#include "report/natal_macros.h"

namespace {

// Weight of each planet in the verdicts, by object code.
constexpr std::array<int, BodyCount> VerdictWeight = {5, 4, 2, 2, 2, 2, 1, 1, 1, 1};

// The sign each planet rules, which its verdict is scored by: the first of the two for Mercury
// and Venus.
constexpr std::array<int, BodyCount> HomeSign = [] {
  std::array<int, BodyCount> home{};
  // Counting down lets the lower sign write last, so a planet that rules two signs keeps the
  // smaller number: for Mercury, Virgo's 6 is overwritten by Gemini's 3.
  for (int sign = 12; sign >= 1; --sign) home[static_cast<std::size_t>(SignRulers[sign - 1])] = sign;
  return home;
}();

constexpr TObjectSet PlanetSet = SetOfRange(ocSun, ocPluto);
constexpr TObjectSet HardAspects = SetOf({AspectConjunction, AspectSquare, AspectOpposition});

// Aspect kinds count from 1 and the table from 0, so kind must be at least 1: a 0 would turn into
// a huge index.
double AspectAngle(int kind) { return AspectTable[static_cast<std::size_t>(kind - 1)].Angle; }

// Ruler of the sign the ascendant of a chart stands in; none when the ascendant is not computed.
std::optional<ObjectCode> AscendantRuler(const TChartRec& chart) {
  // A longitude that is not computed yields sign 0, which has no ruler, so callers must test the
  // result before they use it.
  return SignRuler(SignOfComputed(chart.Lon[ocAsc]));
}

TObjectSet Without(TObjectSet set, std::initializer_list<int> members) {
  for (int n : members) set.Exclude(n);
  return set;
}

}  // namespace

// The temporary keeps the house it works out for this one call only; a caller with many tests on
// the same chart does better to hold one TChartHouses and use the overload that takes it.
int ScoreOtherObjectInHouse(const TChartRec& other, ObjectCode object, int house, int points) {
  return ScoreOtherObjectInHouse(TChartHouses(other), object, house, points);
}

int ScoreOtherObjectInHouse(const TChartHouses& other, ObjectCode object, int house, int points) {
  // Of indexes its array with the code unchecked, so a number that is no object code has to be
  // turned away first.
  if (!IsObjectCode(object)) return 0;
  return other.Of(object) == house ? points : 0;
}

int ScoreOtherObjectInSign(const TChartRec& other, ObjectCode object, int sign, int points) {
  if (!IsObjectCode(object)) return 0;
  int s = SignOfComputed(other.Lon[object]);
  // Sign 0 means not computed; without the first test such an object would score whenever the sign
  // asked for is 0 as well.
  return s != 0 && s == sign ? points : 0;
}

int ScoreRulerIsAscRuler(const TChartRec& other, ObjectCode ruler, int points) {
  auto ascRuler = AscendantRuler(other);
  // Compares rulers, not signs, so an ascendant in Gemini earns the points for Virgo too: Mercury
  // rules both.
  return ascRuler && *ascRuler == ruler ? points : 0;
}

// Walks the kinds, then the objects, and stops at the first hit, so the points are given once
// however many of the objects are in aspect.
int ScoreRulerAspectSet(const TChartRec& other, const TOrbTable& orbs, ObjectCode ruler, const TObjectSet& objects,
                        const TObjectSet& kinds, int points) {
  if (!IsObjectCode(ruler)) return 0;
  for (int k = AspectConjunction; k <= AspectOpposition; ++k) {
    if (!kinds.Contains(k)) continue;
    for (int m = 0; m < ObjectCount; ++m) {
      if (!objects.Contains(m)) continue;
      if (InAspectByLongitude(AspectAngle(k), PairOrb(orbs, k, ruler, m), other.Lon[ruler], other.Lon[m]))
        return points;
    }
  }
  return 0;
}

int SynastrySignScore(const TChartRec& other, const TOrbTable& orbs, int sign) {
  return SynastrySignScore(TChartHouses(other), orbs, sign);
}

// Adds up independent terms, none of them negative. For Aries, another chart with the Sun in Aries
// in house 10 and the ascendant in Aries gets 5 for the Sun, 5 for the ascendant and 1 for the
// shared ruler, so at least 11.
int SynastrySignScore(const TChartHouses& houses, const TOrbTable& orbs, int sign) {
  const TChartRec& other = houses.Chart();
  auto ruler = SignRuler(sign);
  if (!ruler) return 0;
  int total = 0;
  for (int p = ocSun; p <= ocPluto; ++p) {
    // The sign's number doubles as a house number: Aries answers to house 1, Pisces to house 12.
    total += ScoreOtherObjectInHouse(houses, p, sign, VerdictWeight[p]);
    // Independent of the house term, so one planet can score twice: the Sun in house 1 and in
    // Aries gives 5 + 5 = 10.
    total += ScoreOtherObjectInSign(other, p, sign, VerdictWeight[p]);
  }
  total += ScoreOtherObjectInSign(other, ocAsc, sign, 5);
  total += ScoreRulerIsAscRuler(other, *ruler, 1);
  // The Sun and the Moon get a call each so that both can add, 5 + 4 = 9; one call with both in
  // the set would pay out only once.
  total += ScoreRulerAspectSet(other, orbs, *ruler, SetOf({ocSun}), HardAspects, 5);
  total += ScoreRulerAspectSet(other, orbs, *ruler, SetOf({ocMoon}), HardAspects, 4);
  return total;
}

// The tests run upwards and each relies on those before it: 4 is still "Pretty good", 5 to 8 give
// "Yes!" and 9 is the first "Ooh la la!".
std::string_view SynastryVerdictWord(int score) {
  if (score <= 0) return "Poor fit";
  if (score == 1) return "Could be worse";
  if (score <= 4) return "Pretty good";
  if (score <= 8) return "Yes!";
  return "Ooh la la!";
}

std::string_view SynastryHouseVerdict(const TChartRec& chart, const TChartRec& other, const TOrbTable& orbs,
                                      int house) {
  return SynastryHouseVerdict(chart, TChartHouses(other), orbs, house);
}

std::string_view SynastryHouseVerdict(const TChartRec& chart, const TChartHouses& other, const TOrbTable& orbs,
                                      int house) {
  // A house outside 1..12 has no cusp to look up and reads "Poor fit", the word for 0. A cusp that
  // is not computed ends the same way, since sign 0 scores 0.
  if (house < 1 || house > 12) return SynastryVerdictWord(0);
  return SynastryVerdictWord(SynastrySignScore(other, orbs, SignOfComputed(chart.Lon[CuspObject(house)])));
}

std::string_view SynastryPlanetVerdict(const TChartRec& other, const TOrbTable& orbs, int planet) {
  return SynastryPlanetVerdict(TChartHouses(other), orbs, planet);
}

std::string_view SynastryPlanetVerdict(const TChartHouses& other, const TOrbTable& orbs, int planet) {
  // Has to come before HomeSign is indexed. A -1 arrives here when the house condition of the
  // template found no planet.
  if (!IsBody(planet)) return NoVerdictWord;
  return SynastryVerdictWord(SynastrySignScore(other, orbs, HomeSign[static_cast<std::size_t>(planet)]));
}

// The pairs are ordered: the Sun of chart with the Moon of other and the Moon of chart with the
// Sun of other are two. With a wide orb one pair could count under two kinds; at 5 degrees it
// cannot, as the major aspects lie at least 30 degrees apart.
int CountAspectsBetween(const TChartRec& chart, const TChartRec& other, const TObjectSet& ofChart,
                        const TObjectSet& kinds, const TObjectSet& ofOther, int weight, double orb) {
  int count = 0;
  for (int k = AspectConjunction; k <= AspectOpposition; ++k) {
    if (!kinds.Contains(k)) continue;
    for (int j = 0; j < ObjectCount; ++j) {
      if (!ofChart.Contains(j)) continue;
      for (int i = 0; i < ObjectCount; ++i)
        if (ofOther.Contains(i) && InAspectByLongitude(AspectAngle(k), orb, chart.Lon[j], other.Lon[i])) ++count;
    }
  }
  // A negative weight makes the count a deduction: two aspects at weight -3 give -6.
  return weight * count;
}

int CalcHarmonicScore(const TChartRec& chart, const TChartRec& other) {
  const TObjectSet lights = SetOf({ocSun, ocMoon});
  const TObjectSet asc = SetOf({ocAsc});
  const TObjectSet lightsAndAsc = SetOf({ocSun, ocMoon, ocAsc});
  const TObjectSet mercury = SetOf({ocMercury});
  const TObjectSet tense = SetOf({AspectSquare, AspectOpposition});
  const TObjectSet easy = SetOf({AspectSextile, AspectTrine});
  const TObjectSet square = SetOf({AspectSquare});
  const TObjectSet trine = SetOf({AspectTrine});
  const TObjectSet conj = SetOf({AspectConjunction});

  // Each side's lovers group takes in the ruler of its own ascendant, and its rest group leaves it
  // out; an ascendant without a sign has no ruler to move.
  TObjectSet loversA = SetOf({ocVenus, ocMars}), loversB = loversA;
  TObjectSet restA = Without(PlanetSet, {ocSun, ocMoon, ocVenus, ocMars}), restB = restA;
  // A Sun or Moon that rules the ascendant joins the lovers group and still counts in the rows for
  // the lights. Venus or Mars as ruler changes nothing, being in the one group and out of the
  // other already.
  if (auto rA = AscendantRuler(chart)) {
    loversA.Include(*rA);
    restA.Exclude(*rA);
  }
  if (auto rB = AscendantRuler(other)) {
    loversB.Include(*rB);
    restB.Exclude(*rB);
  }

  // Rows refer to the sets instead of copying them, so the groups are read as they stand when the
  // rows are summed, with the rulers already moved.
  struct Row {
    const TObjectSet& A;
    const TObjectSet& Kinds;
    const TObjectSet& B;
    int Weight;
  };
  // Rows overlap, and an aspect scores in each row it fits: one ascendant trine the other's Sun
  // earns 2 as ascendant to planet and 3 under lightsAndAsc, 5 in all. A row that sets two
  // different sorts of group against each other has its mirror in the table; one added without a
  // mirror would make the score depend on which chart is passed first.
  const Row rows[] = {
      {lights, tense, lights, -3},
      {loversA, tense, loversB, -2},
      {restA, tense, restB, -1},
      {asc, square, PlanetSet, -2},
      {PlanetSet, square, asc, -2},
      {asc, trine, PlanetSet, 2},
      {PlanetSet, trine, asc, 2},
      {lightsAndAsc, easy, lightsAndAsc, 3},
      {loversA, easy, loversB, 2},
      {restA, easy, restB, 1},
      {SoftPlanets, conj, SoftPlanets, 3},
      {HardPlanets, conj, HardPlanets, 3},
      {HardPlanets, conj, SoftPlanets, -3},
      {SoftPlanets, conj, HardPlanets, -3},
      {asc, conj, PlanetSet, 3},
      {PlanetSet, conj, asc, 3},
      {mercury, conj, PlanetSet, 2},
      {PlanetSet, conj, mercury, 2},
  };
  int score = 0;
  for (const Row& r : rows) score += CountAspectsBetween(chart, other, r.A, r.Kinds, r.B, r.Weight, SynastryOrb);
  return score;
}

double CalcDensityTotal(const TChartRec& chart, const TChartRec& other) {
  double total = 0;
  for (int k = AspectConjunction; k <= AspectOpposition; ++k)
    for (int j = 0; j < ObjectCount; ++j) {
      if (!DensityObjects.Contains(j)) continue;
      for (int i = 0; i < ObjectCount; ++i) {
        if (!DensityObjects.Contains(i)) continue;
        const double x = chart.Lon[j], y = other.Lon[i];
        // The test keeps out pairs beyond the orb, whose term would be negative, and points that
        // are not computed. An aspect 1 degree from exact adds (5 - 1) / 5 = 0.8.
        if (InAspectByLongitude(AspectAngle(k), SynastryOrb, x, y))
          total += (SynastryOrb - std::fabs(AspectOrb(static_cast<std::uint8_t>(k), x, y))) / SynastryOrb;
      }
    }
  return total;
}

int DensityClassOf(double total) {
  // An upper bound belongs to the lower class: a total of exactly 5 is class 1 and 5.1 is class 2.
  if (total <= 5) return 1;
  if (total <= 10) return 2;
  if (total <= 15) return 3;
  if (total <= 20) return 4;
  return 5;
}

std::string_view DensityWord(int densityClass) {
  static constexpr std::array<std::string_view, 5> Words = {"little activity", "heating up", "thick!",
                                                            "serious glue!!", "epoxy!!!"};
  // A class outside 1..5 takes the nearest word, so 0 reads as class 1.
  return Words[static_cast<std::size_t>(std::clamp(densityClass, 1, 5) - 1)];
}

// filled must lie in 0..total: a negative length cast to size_t would ask for an enormous string.
static std::string Cells(int filled, int total) {
  return std::string(static_cast<std::size_t>(filled), '*') +
         std::string(static_cast<std::size_t>(total - filled), '_');
}

std::string HarmonicBar(int harmonicScore) {
  // Scores of -12 and below draw the shortest bar and scores of 14 and above the longest, since
  // the offset of 12 takes them to 0 and 26.
  const double x = std::clamp(static_cast<double>(harmonicScore) + HarmonicOffset, 0.0, 26.0);
  const int count = ScaleToRange(1, 24, 0.0, 26.0, x);
  return std::string(count <= 13 ? "[FONT11]" : "[FONT12]") + " Disharmony" + Cells(count, 24) +
         "Harmony\r\n[FONT1]";
}

std::string DensityBar(double densityTotal) {
  // Only the bar is limited, so totals from 25 up draw alike. The word is chosen from the total as
  // passed in: 22 is class 5, "epoxy!!!".
  const double x = std::clamp(densityTotal + DensityOffset, 0.0, 25.0);
  const int count = ScaleToRange(1, 57, 0.0, 25.0, x);
  return std::string(count <= 12 ? "[FONT13]" : "[FONT14]") + "\r" + Cells(count, 57) + "\r    " +
         std::string(DensityWord(DensityClassOf(densityTotal))) + "\r[FONT1][SERVE]";
}

// ---- Families -------------------------------------------------------------------------------

void ExpandHouseVerdict(TTemplateRun& run, int macroId, int house) {
  // Leaving here spares the scoring when the macro is not in the line. When it is, the run's
  // OtherHouses keeps the houses already worked out, so further verdicts do not compute them
  // again.
  if (!run.LineHas(macroId)) return;
  run.ReplaceMacroText(macroId, SynastryHouseVerdict(run.Chart(), run.OtherHouses(), run.Report.OrbTable, house));
}

void ExpandPlanetVerdict(TTemplateRun& run, int macroId, int planet) {
  if (!run.LineHas(macroId)) return;
  run.ReplaceMacroText(macroId, SynastryPlanetVerdict(run.OtherHouses(), run.Report.OrbTable, planet));
}

void ExpandHarmonicBar(TTemplateRun& run) {
  if (!run.LineHas(macro::HarmonicBar)) return;
  // Kept without the drawing offset or its limits. The harmonic conditions read this field and do
  // not compute it, so the bar has to stand earlier in the template than they do.
  run.Report.HarmonicScore = CalcHarmonicScore(run.Chart(), run.Other());
  run.ReplaceMacroText(macro::HarmonicBar, HarmonicBar(run.Report.HarmonicScore));
}

void ExpandDensityBar(TTemplateRun& run) {
  if (!run.LineHas(macro::DensityBar)) return;
  run.Report.DensityTotal = CalcDensityTotal(run.Chart(), run.Other());
  // The density conditions compare this class, not the total, so the two must be set together.
  run.Report.DensityClass = DensityClassOf(run.Report.DensityTotal);
  run.ReplaceMacroText(macro::DensityBar, DensityBar(run.Report.DensityTotal));
}

void SynastryHouseVerdictFamily(TTemplateRun& run) {
  // The twelve macro numbers must be consecutive: house 1 is HouseVerdict itself and house 12 is
  // HouseVerdict + 11.
  for (int n = 1; n <= 12; ++n) ExpandHouseVerdict(run, macro::HouseVerdict + n - 1, n);
}

// The planet is read when the family runs: a condition earlier in the template may have set it.
void SynastryPlanetInHouseFamily(TTemplateRun& run) {
  ExpandPlanetVerdict(run, macro::PlanetInHouseVerdict, run.Report.CurrentHousePlanet);
}

void SynastryPlanetDefFamily(TTemplateRun& run) {
  // The object code is the offset from the first number, so these macros must be numbered in the
  // order of the codes.
  for (int p = ocSun; p <= ocPluto; ++p) ExpandPlanetVerdict(run, macro::PlanetDefVerdict + p, p);
}

void SynastryHarmonicBarFamily(TTemplateRun& run) { ExpandHarmonicBar(run); }

void SynastryDensityBarFamily(TTemplateRun& run) { ExpandDensityBar(run); }
