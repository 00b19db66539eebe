// Interpretation of the aspects between the two persons' charts.
//
// {SYNASTRY_ASPECTS_INTERP(n)} (n = 1..5) names a pair of object groups. Its line is replaced by,
// for every pair of one object of person 1 and one of person 2 from those groups that forms a
// major aspect within 5 degrees, a heading and the knowledge text of the pair: [HI..] for a
// favourable reading, [LOW..] for an unfavourable one, looked up in both orders of the two codes.
// A pair is considered once per template run, over all the macros of the run. A line that finds
// no text at all ends up empty.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/chart_record.h"
#include "report/template.h"

// Groups of objects.
TObjectSet SynastryGroup(int group);  // 1 lights and ascendant, 2 Venus and Mars, 3 all objects

// The groups of person 1's and person 2's objects for a variant 1..5; a negative variant
// exchanges them. false for any other number.
bool SynastryVariantGroups(int variant, TObjectSet& ofPerson1, TObjectSet& ofPerson2);

// The macro text of a variant: "{SYNASTRY_ASPECTS_INTERP(" + |variant| + ")}".
std::string SynastryAspectsMacro(int variant);

// Sign archetype phrases of the favourable and the unfavourable reading, by sign 1..12 ([0] empty).
extern const std::array<std::string_view, 13> SignArchetypesHigh;
extern const std::array<std::string_view, 13> SignArchetypesLow;

// Words of the five major aspects by aspect number ([0] empty).
extern const std::array<std::string_view, 6> SynastryAspectWords;

// "HI" or "LOW" for objects P and Q in aspect kind 1..5.
std::string_view SynastryReading(ObjectCode p, ObjectCode q, int kind);

// What a placeholder of an aspect text is filled with: the two names, the pronouns of person p and
// of the other sex, two of them capitalised, and the two archetype phrases.
enum TAspectFill {
  FillNameP,
  FillNameQ,
  FillHim,
  FillHimself,
  FillHis,
  FillHe,
  FillHimOther,
  FillHimselfOther,
  FillHisOther,
  FillHeOther,
  FillHisOtherCap,
  FillHeOtherCap,
  FillPhrase1,
  FillPhrase2,
  AspectFillCount
};
using TAspectFillValues = std::array<std::string_view, AspectFillCount>;

struct TAspectPlaceholder {
  std::string_view Text;
  TAspectFill Fill;
};
// The placeholders in the order in which each round fills them.
inline constexpr std::size_t AspectPlaceholderCount = 42;
extern const std::array<TAspectPlaceholder, AspectPlaceholderCount> AspectPlaceholders;
inline constexpr int AspectPlaceholderRounds = 25;

// Fills the placeholders of one text line: up to 25 rounds, each replacing the first occurrence of
// every placeholder in order.
void FillAspectPlaceholders(std::string& line, const TAspectFillValues& values);

// The text with its first byte upper-cased (ASCII only).
std::string CapitalizeFirst(std::string_view text);

// Expands one macro of a variant on the current line of the run.
void ExpandSynastryAspects(TTemplateRun& run, int variant);

// Appends the interpretation of object P of person p in aspect kind with object Q of person q to
// the current line, when the knowledge file has a text for it. first says whether it is the
// first interpretation of the macro (no line end before its heading) and is cleared once one is
// written.
void InterpretAspectPair(TTemplateRun& run, int p, ObjectCode P, int q, ObjectCode Q, int kind, bool& first);
