// Archetype scores of one chart and the bars that show them: ten fixed weighted sums of simple
// facts (planets in houses and signs, the rising sign, conjunctions with the lights or the
// ascendant, the house and sign of the ascendant's ruler), each drawn from "LOW" to "HIGH".
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/chart_record.h"
#include "report/template.h"

inline constexpr int ArchetypeKindCount = 10;
inline constexpr int ArchetypeOffset = 12;

// Codes of kinds 1..10 ([0] unused): the macro of kind k is "[" + code + "_SCALE]".
extern const std::array<std::string_view, ArchetypeKindCount + 1> ScaleCodes;

// The sum of the kind's terms for the chart, with conjunction orbs from the orb table; 0 for a
// kind outside 1..10.
int ArchetypeScore(const TChartRec& chart, const TOrbTable& orbs, int kind);
// The same with the chart's houses as a template run keeps them.
int ArchetypeScore(const TChartHouses& houses, const TOrbTable& orbs, int kind);

// The 68-character bar of a score: blue up to a score of 5, red from 6, 1 to 36 stars.
std::string ArchetypeBar(int score);
