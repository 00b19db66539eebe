// Interpretation of the aspects between the two charts; see synastry_aspects.h.
#include "report/synastry_aspects.h"

#include <vector>

#include "engine/aspects.h"
#include "engine/settings.h"
#include "report/families.h"
#include "report/natal_macros.h"
#include "report/synastry_scales.h"

const std::array<std::string_view, 13> SignArchetypesHigh = {
    "",
    "the Loyal Warrior",
    "the Voice of Reason",
    "the Communicator",
    "the Tender-hearted Nurturer",
    "the Big-Hearted Performer",
    "the Expert Helper",
    "the Romantic",
    "the Passionate Psychoanalyst",
    "the Philosophical Gypsy",
    "the Judicious Elder",
    "the Free-spirited Genius",
    "the Dreaming Mystic",
};

const std::array<std::string_view, 13> SignArchetypesLow = {
    "",
    "the angry competitor",
    "the stubborn stick-in-the-mud",
    "the chattering child",
    "the self-defensive Nervous Nellie",
    "the pushy egomaniac",
    "the heartless critic",
    "the artful dodger",
    "the moody witch",
    "the flaky loudmouth",
    "the control-freak",
    "the rebellious child",
    "the flaky dreamer",
};

const std::array<std::string_view, 6> SynastryAspectWords = {
    "", "conjunction", "sextile", "square", "trine", "opposition"};

TObjectSet SynastryGroup(int group) {
  switch (group) {
    case 1:
      return ObjectSetOf({ocSun, ocMoon, ocAsc});
    case 2:
      return ObjectSetOf({ocVenus, ocMars});
    case 3: {
      TObjectSet all;
      for (int n = 0; n < ObjectCount; ++n) all.Include(n);
      return all;
    }
    default:
      return TObjectSet{};
  }
}

bool SynastryVariantGroups(int variant, TObjectSet& ofPerson1, TObjectSet& ofPerson2) {
  // Groups of person 1 and person 2 for variants 1..5.
  static constexpr int kGroups[5][2] = {{1, 1}, {1, 2}, {1, 3}, {2, 3}, {3, 3}};
  const int v = variant < 0 ? -variant : variant;
  if (v < 1 || v > 5) return false;
  ofPerson1 = SynastryGroup(kGroups[v - 1][0]);
  ofPerson2 = SynastryGroup(kGroups[v - 1][1]);
  if (variant < 0) std::swap(ofPerson1, ofPerson2);
  return true;
}

std::string SynastryAspectsMacro(int variant) {
  return "{SYNASTRY_ASPECTS_INTERP(" + std::to_string(variant < 0 ? -variant : variant) + ")}";
}

std::string_view SynastryReading(ObjectCode p, ObjectCode q, int kind) {
  if (kind == AspectConjunction) {
    const bool lights = p <= ocMoon && q <= ocMoon && p >= 0 && q >= 0;
    const bool mixed = (SoftPlanets.Contains(p) && HardPlanets.Contains(q)) ||
                       (SoftPlanets.Contains(q) && HardPlanets.Contains(p));
    return mixed && !lights ? "LOW" : "HI";
  }
  return kind == AspectSquare || kind == AspectOpposition ? "LOW" : "HI";
}

std::string CapitalizeFirst(std::string_view text) {
  std::string out(text);
  // Only ASCII letters change: code page 1251 letters above 127 stay as they are.
  if (!out.empty() && out[0] >= 'a' && out[0] <= 'z') out[0] = static_cast<char>(out[0] - 'a' + 'A');
  return out;
}

namespace {

// The pronouns of person p, and of the sex opposite to p for the other person.
const TPronouns& PronounsFor(std::uint8_t sex) {
  auto make = [](std::uint8_t s) {
    TPronouns p;
    SetPersonPronouns(p, s);
    SetOtherPronouns(p, s);
    return p;
  };
  static const TPronouns kFemale = make(SexFemale), kMale = make(SexMale);
  return sex == SexMale ? kMale : kFemale;
}

// What a placeholder of an aspect text is filled with.
enum TFill { NameP, NameQ, Him, Himself, His, He, HimOther, HimselfOther, HisOther, HeOther, HisOtherCap,
             HeOtherCap, Phrase1, Phrase2, FillCount };

struct TPlaceholder {
  std::string_view text;
  TFill fill;
};

// In the order in which each round fills them.
constexpr TPlaceholder kPlaceholders[] = {
    {"[INSERT NAME]", NameP},
    {"[INSERT NAME 1]", NameP},
    {"[INSERT NAME 2]", NameQ},
    {"[INSERT NAME ONE]", NameP},
    {"[INSERT NAME 1/2]", NameP},
    {"[INSERT NAME 1 or 2]", NameP},
    {"[INSERT NAME OTHER]", NameQ},
    {"[INSERT NAME 1 OR 2]", NameP},
    {"[HIM/HER]", Him},
    {"[HIMSELF/HERSELF]", Himself},
    {"[HIS/HER]", His},
    {"[HIS/HERS]", His},
    {"{HIS/HER}", His},
    {"[HE/SHE]", He},
    {"(HE/SHE)", He},
    {"[HIM/HER_OTHER]", HimOther},
    {"[HIMSELF/HERSELF_OTHER]", HimselfOther},
    {"[HIS/HER_OTHER]", HisOther},
    {"[HIS/HERS_OTHER]", HisOther},
    {"{HIS/HER_OTHER}", HisOther},
    {"[HE/SHE_OTHER]", HeOther},
    {"(HE/SHE_OTHER)", HeOther},
    {"[HER/HIS_OTHER]", HimOther},
    {"[HIS/HER_CAPITAL_OTHER]", HisOtherCap},
    {"[HE/SHE_CAPITAL_OTHER]", HeOtherCap},
    {"[NAME2]", NameQ},
    {"[INSERT HIGH SIGN ARCHETYPE FOR NAME 1'S ASCENDANT]", Phrase1},
    {"[INSERT HIGH SIGN ARCHETYPE FOR NAME 2'S ASCENDANT]", Phrase2},
    {"[INSERT HIGH SIGN ARCHETYPE FOR NAME 1'S]", Phrase1},
    {"[INSERT HIGH SIGN ARCHETYPE FOR NAME 2'S]", Phrase2},
    {"[INSERT HIGH SIGN ARCHETYPE FOR NAME #1'S ASCENDANT]", Phrase1},
    {"[INSERT HIGH SIGN ARCHETYPE FOR NAME #2'S ASCENDANT]", Phrase2},
    {"[INSERT HIGH SIGN ARCHETYPE FOR NAME #1'S]", Phrase1},
    {"[INSERT HIGH SIGN ARCHETYPE FOR NAME #2'S]", Phrase2},
    {"[INSERT HIGH SIGN ARCHETYPE FOR NAME 1's ASCENDANT]", Phrase1},
    {"[INSERT HIGH SIGN ARCHETYPE FOR NAME 2's ASCENDANT]", Phrase2},
    {"[INSERT HIGH SIGN ARCHETYPE FOR NAME 1's]", Phrase1},
    {"[INSERT HIGH SIGN ARCHETYPE FOR NAME 2's]", Phrase2},
    {"[INSERT HIGH SIGN ARCHETYPE FOR NAME #1's ASCENDANT]", Phrase1},
    {"[INSERT HIGH SIGN ARCHETYPE FOR NAME #2's ASCENDANT]", Phrase2},
    {"[INSERT HIGH SIGN ARCHETYPE FOR NAME #1's]", Phrase1},
    {"[INSERT HIGH SIGN ARCHETYPE FOR NAME #2's]", Phrase2},
};

const TMacroCatalogue& Placeholders() {
  static const TMacroCatalogue catalogue([] {
    std::vector<std::string> texts;
    for (const TPlaceholder& p : kPlaceholders) texts.emplace_back(p.text);
    return texts;
  }());
  return catalogue;
}

// Fills the placeholders of one text line: up to 25 rounds, each replacing the first occurrence of
// every placeholder in order. A round that replaces nothing leaves the line as it was for every
// round after it, so the rounds stop there.
void FillPlaceholders(std::string& line, const std::array<std::string_view, FillCount>& values) {
  const TMacroCatalogue& placeholders = Placeholders();
  TMacroSet present;
  placeholders.AddAll(line, present);
  constexpr int kRounds = 25;
  for (int round = 0; round < kRounds; ++round) {
    bool replaced = false;
    for (int id = 0; id < placeholders.Count(); ++id) {
      if (!present.Has(id)) continue;
      if (placeholders.ReplaceFirst(line, id, values[kPlaceholders[id].fill], present))
        replaced = true;
      else
        present.Remove(id);
    }
    if (!replaced) break;
  }
}

std::string_view ArchetypePhrase(std::string_view reading, double lon) {
  const int sign = SignOfComputed(lon);
  return reading == "HI" ? SignArchetypesHigh[sign] : SignArchetypesLow[sign];
}

}  // namespace

void InterpretAspectPair(TTemplateRun& run, int p, ObjectCode P, int q, ObjectCode Q, int kind, bool& first) {
  // Only objects with a key code (the planets and the ascendant) have texts; the midheaven and
  // the other cusps are passed over.
  auto codeP = PlanetCodeOf(P), codeQ = PlanetCodeOf(Q);
  if (!codeP || !codeQ || kind < 1 || kind > AspectOpposition) return;
  const TChartRec& chartP = run.Report.Chart(p);
  const TChartRec& chartQ = run.Report.Chart(q);

  const std::string_view reading = SynastryReading(P, Q, kind);
  const std::string label = std::string(reading == "HI" ? "angel " : "devil ") + std::string(SynastryAspectWords[kind]);
  const std::string_view phrase1 = ArchetypePhrase(reading, chartP.Lon[P]);
  const std::string_view phrase2 = ArchetypePhrase(reading, chartQ.Lon[Q]);

  const std::string level(reading);
  const TKnowledgeText* knowledge = run.Knowledge.Text();
  TKnowledgeSection section;
  if (!knowledge ||
      (!knowledge->FindSection("[" + level + std::string(*codeP) + "." + std::string(*codeQ) + "]", section) &&
       !knowledge->FindSection("[" + level + std::string(*codeQ) + "." + std::string(*codeP) + "]", section)))
    return;

  // Names are visitor text: shown as typed, never read as markup or as a macro by a later pass.
  const std::string nameP = VisitorText(ReportPersonName(chartP));
  const std::string nameQ = VisitorText(ReportPersonName(chartQ));

  const std::string heading = "[FONT2A]\r\n" + nameP + "'s " + std::string(ObjectNames[P]) + " / " + nameQ + "'s " +
                        std::string(ObjectNames[Q]) + "  (" + label + ")\r\n[FONT1][SERVE]";
  if (!first) run.AppendToLine("\r\n");
  run.AppendToLine(heading);
  first = false;

  const TPronouns& pr = PronounsFor(run.Report.PersonSex[p == 2 ? 2 : 1]);
  const std::string hisOtherCap = CapitalizeFirst(pr.HisOther), heOtherCap = CapitalizeFirst(pr.HeOther);
  std::array<std::string_view, FillCount> values;
  values[NameP] = nameP;
  values[NameQ] = nameQ;
  values[Him] = pr.Him;
  values[Himself] = pr.Himself;
  values[His] = pr.His;
  values[He] = pr.He;
  values[HimOther] = pr.HimOther;
  values[HimselfOther] = pr.HimselfOther;
  values[HisOther] = pr.HisOther;
  values[HeOther] = pr.HeOther;
  values[HisOtherCap] = hisOtherCap;
  values[HeOtherCap] = heOtherCap;
  values[Phrase1] = phrase1;
  values[Phrase2] = phrase2;
  // The first text line is the section's title, which the report does not print.
  std::string text;
  for (std::size_t n = section.First + 1; n < section.End; ++n) {
    text = knowledge->Line(n);
    FillPlaceholders(text, values);
    if (text.empty()) continue;
    if (!run.Line.empty()) run.AppendToLine("\r\n");
    run.AppendToLine(text);
  }
}

void ExpandSynastryAspects(TTemplateRun& run, int variant) {
  TObjectSet groupA, groupB;
  if (!SynastryVariantGroups(variant, groupA, groupB)) return;
  if (!run.LineHas(macro::SynastryAspects + (variant < 0 ? -variant : variant) - 1)) return;

  // The whole line goes, the text around the macro with it; what the pairs find takes its place.
  run.ClearLine();
  bool first = true;
  const TChartRec& chart = run.Chart();
  const TChartRec& other = run.Other();
  const TObjectSet aspects = ObjectSetOf({1, 2, 3, 4, 5});
  for (int pass = 0; pass < 2; ++pass) {
    const TObjectSet& ofChart = pass == 0 ? groupA : groupB;
    const TObjectSet& ofOther = pass == 0 ? groupB : groupA;
    for (int i = 0; i < ObjectCount; ++i) {
      if (!ofChart.Contains(i)) continue;
      for (int j = 0; j < ObjectCount; ++j) {
        if (!ofOther.Contains(j)) continue;
        // Both flags are the section chart's: the report selects the same objects in both charts.
        if (chart.ObjectFlags[i] != FlagAllAspects || chart.ObjectFlags[j] != FlagAllAspects) continue;
        if (run.SynastryPairsTold[i][j]) continue;
        run.SynastryPairsTold[i][j] = 1;
        const int kind = FindAspect(aspects, SynastryOrb, chart.Lon[i], other.Lon[j]);
        if (kind != 0) InterpretAspectPair(run, 1, i, 2, j, kind, first);
      }
    }
  }
}

void SynastryAspectsFamily(TTemplateRun& run) {
  static constexpr int kCalls[] = {1, 2, -2, 3, -3, 4, -4, 5};
  for (int variant : kCalls) ExpandSynastryAspects(run, variant);
}
