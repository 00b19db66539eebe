// Synastry scales: how the second person's chart (the "other") answers the first.
//
// A house verdict takes the sign on a cusp of the first chart and scores how the other's planets,
// ascendant and the ruler of that sign fill it; a planet verdict does the same with the planet's
// home sign. The harmonic score is a weighted count of the aspects between the two charts within
// 5 degrees; the density total adds up how close every aspect between them is. Each is written
// into the template line as a word or a bar, and the bars leave their results in the report run
// for the template conditions that follow them.
//
// Longitudes in degrees; signs and houses 1..12. A NotComputed point has no sign and no house and
// forms no aspect, so it scores nothing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/chart_record.h"
#include "engine/settings.h"
#include "report/template.h"

// The gentle and the hard planets: their conjunctions with each other score the harmonic scale and
// decide the reading of a conjunction between the charts.
inline constexpr TObjectSet SoftPlanets = SetOf({ocMoon, ocVenus, ocJupiter, ocNeptune});
inline constexpr TObjectSet HardPlanets = SetOf({ocSun, ocMars, ocSaturn, ocUranus, ocPluto});

// The objects whose aspects make up the density: the planets and the ascendant.
inline constexpr TObjectSet DensityObjects = [] {
  TObjectSet set = SetOfRange(ocSun, ocPluto);
  IncludeIn(set, ocAsc);
  return set;
}();

inline constexpr double SynastryOrb = 5.0;  // degrees, every aspect test of the two bars
inline constexpr int HarmonicOffset = 12;   // added to the harmonic score before it is drawn
inline constexpr int DensityOffset = 0;     // added to the density total before it is drawn

// Term predicates: each reads only the other chart and gives points or 0. The forms with the
// other chart's houses (as a template run keeps them) give the same as those with the chart.
int ScoreOtherObjectInHouse(const TChartRec& other, ObjectCode object, int house, int points);
int ScoreOtherObjectInHouse(const TChartHouses& other, ObjectCode object, int house, int points);
int ScoreOtherObjectInSign(const TChartRec& other, ObjectCode object, int sign, int points);
int ScoreRulerIsAscRuler(const TChartRec& other, ObjectCode ruler, int points);
// The ruler forms one of the aspect kinds with one of the objects, both in the other chart, within
// the mean of their orbs for that kind.
int ScoreRulerAspectSet(const TChartRec& other, const TOrbTable& orbs, ObjectCode ruler, const TObjectSet& objects,
                        const TObjectSet& kinds, int points);

// Score of sign s (1..12) as the other chart fills it; 0 for anything that is not a sign.
int SynastrySignScore(const TChartRec& other, const TOrbTable& orbs, int sign);
int SynastrySignScore(const TChartHouses& other, const TOrbTable& orbs, int sign);
// "Poor fit", "Could be worse", "Pretty good", "Yes!" or "Ooh la la!" for a score.
std::string_view SynastryVerdictWord(int score);
inline constexpr std::string_view NoVerdictWord = "no information";

// Verdict on house n (1..12) of chart: the sign on its cusp as the other fills it.
std::string_view SynastryHouseVerdict(const TChartRec& chart, const TChartRec& other, const TOrbTable& orbs,
                                      int house);
std::string_view SynastryHouseVerdict(const TChartRec& chart, const TChartHouses& other, const TOrbTable& orbs,
                                      int house);
// Verdict on a planet 0..9 by its home sign; "no information" for -1 (or any other number).
std::string_view SynastryPlanetVerdict(const TChartRec& other, const TOrbTable& orbs, int planet);
std::string_view SynastryPlanetVerdict(const TChartHouses& other, const TOrbTable& orbs, int planet);

// weight x the number of (kind, object of chart, object of other) triples within orb.
int CountAspectsBetween(const TChartRec& chart, const TChartRec& other, const TObjectSet& ofChart,
                        const TObjectSet& kinds, const TObjectSet& ofOther, int weight, double orb);

// Harmonic score of two charts (the same either way round).
int CalcHarmonicScore(const TChartRec& chart, const TChartRec& other);
// Density total: every major aspect between the counted objects adds 1 when exact, towards 0 at
// the edge of the orb.
double CalcDensityTotal(const TChartRec& chart, const TChartRec& other);
// Density class 1..5 and its word.
int DensityClassOf(double total);
std::string_view DensityWord(int densityClass);

// The bars as they replace their macros.
std::string HarmonicBar(int harmonicScore);
std::string DensityBar(double densityTotal);

// The macros of a template run (numbered as in macros.h): each acts only when its macro is in the
// current line and replaces its first occurrence. The bars leave their results in the report run
// for later conditions.
void ExpandHouseVerdict(TTemplateRun& run, int macroId, int house);
void ExpandPlanetVerdict(TTemplateRun& run, int macroId, int planet);
void ExpandHarmonicBar(TTemplateRun& run);
void ExpandDensityBar(TTemplateRun& run);
