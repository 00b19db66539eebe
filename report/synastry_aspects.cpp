// Interpretation of the aspects between the two charts; see synastry_aspects.h.
#include "report/synastry_aspects.h"

#include <vector>

#include "engine/aspects.h"
#include "engine/settings.h"
#include "report/families.h"
#include "report/natal_macros.h"
#include "report/synastry_scales.h"

// The position in the table is the sign number itself, so the empty entry 0 must stay and both
// archetype tables must keep the same order of signs.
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

const std::array<std::string_view, 6> SynastryAspectWords = {"",       "conjunction", "sextile",
                                                             "square", "trine",       "opposition"};

// Group 3 also contains the objects of groups 1 and 2, so variants overlap; the table of pairs
// already told keeps a pair from appearing twice. An unknown group yields an empty set.
TObjectSet SynastryGroup(int group) {
  switch (group) {
    case 1: return SetOf({ocSun, ocMoon, ocAsc});
    case 2: return SetOf({ocVenus, ocMars});
    case 3: {
      TObjectSet all;
      for (int n = 0; n < ObjectCount; ++n) all.Include(n);
      return all;
    }
    default: return TObjectSet{};
  }
}

// Only the size of the variant picks the row, its sign the order: 2 gives group 1 to person 1 and
// group 2 to person 2, -2 the reverse. On false both output sets are left untouched.
bool SynastryVariantGroups(int variant, TObjectSet& ofPerson1, TObjectSet& ofPerson2) {
  // Groups of person 1 and person 2 for variants 1..5.
  static constexpr int Groups[5][2] = {{1, 1}, {1, 2}, {1, 3}, {2, 3}, {3, 3}};
  const int v = variant < 0 ? -variant : variant;
  if (v < 1 || v > 5) return false;
  ofPerson1 = SynastryGroup(Groups[v - 1][0]);
  ofPerson2 = SynastryGroup(Groups[v - 1][1]);
  if (variant < 0) std::swap(ofPerson1, ofPerson2);
  return true;
}

// The sign is dropped, so variants 2 and -2 share the text "{SYNASTRY_ASPECTS_INTERP(2)}".
std::string SynastryAspectsMacro(int variant) {
  return "{SYNASTRY_ASPECTS_INTERP(" + std::to_string(variant < 0 ? -variant : variant) + ")}";
}

// The result does not depend on the order of p and q. A conjunction is LOW only when one object is
// soft and the other hard, and not when both codes lie in 0..ocMoon. For the other kinds the
// objects do not matter: square and opposition are LOW, sextile and trine HI.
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

// The index of an entry doubles as its id in the catalogue that Placeholders() builds, and
// FillAspectPlaceholders uses that id to find the Fill here. Several spellings may share one fill;
// a new spelling also needs AspectPlaceholderCount raised.
const std::array<TAspectPlaceholder, AspectPlaceholderCount> AspectPlaceholders = {{
    {"[INSERT NAME]", FillNameP},
    {"[INSERT NAME 1]", FillNameP},
    {"[INSERT NAME 2]", FillNameQ},
    {"[INSERT NAME ONE]", FillNameP},
    {"[INSERT NAME 1/2]", FillNameP},
    {"[INSERT NAME 1 or 2]", FillNameP},
    {"[INSERT NAME OTHER]", FillNameQ},
    {"[INSERT NAME 1 OR 2]", FillNameP},
    {"[HIM/HER]", FillHim},
    {"[HIMSELF/HERSELF]", FillHimself},
    {"[HIS/HER]", FillHis},
    {"[HIS/HERS]", FillHis},
    {"{HIS/HER}", FillHis},
    {"[HE/SHE]", FillHe},
    {"(HE/SHE)", FillHe},
    {"[HIM/HER_OTHER]", FillHimOther},
    {"[HIMSELF/HERSELF_OTHER]", FillHimselfOther},
    {"[HIS/HER_OTHER]", FillHisOther},
    {"[HIS/HERS_OTHER]", FillHisOther},
    {"{HIS/HER_OTHER}", FillHisOther},
    {"[HE/SHE_OTHER]", FillHeOther},
    {"(HE/SHE_OTHER)", FillHeOther},
    {"[HER/HIS_OTHER]", FillHimOther},
    {"[HIS/HER_CAPITAL_OTHER]", FillHisOtherCap},
    {"[HE/SHE_CAPITAL_OTHER]", FillHeOtherCap},
    {"[NAME2]", FillNameQ},
    {"[INSERT HIGH SIGN ARCHETYPE FOR NAME 1'S ASCENDANT]", FillPhrase1},
    {"[INSERT HIGH SIGN ARCHETYPE FOR NAME 2'S ASCENDANT]", FillPhrase2},
    {"[INSERT HIGH SIGN ARCHETYPE FOR NAME 1'S]", FillPhrase1},
    {"[INSERT HIGH SIGN ARCHETYPE FOR NAME 2'S]", FillPhrase2},
    {"[INSERT HIGH SIGN ARCHETYPE FOR NAME #1'S ASCENDANT]", FillPhrase1},
    {"[INSERT HIGH SIGN ARCHETYPE FOR NAME #2'S ASCENDANT]", FillPhrase2},
    {"[INSERT HIGH SIGN ARCHETYPE FOR NAME #1'S]", FillPhrase1},
    {"[INSERT HIGH SIGN ARCHETYPE FOR NAME #2'S]", FillPhrase2},
    {"[INSERT HIGH SIGN ARCHETYPE FOR NAME 1's ASCENDANT]", FillPhrase1},
    {"[INSERT HIGH SIGN ARCHETYPE FOR NAME 2's ASCENDANT]", FillPhrase2},
    {"[INSERT HIGH SIGN ARCHETYPE FOR NAME 1's]", FillPhrase1},
    {"[INSERT HIGH SIGN ARCHETYPE FOR NAME 2's]", FillPhrase2},
    {"[INSERT HIGH SIGN ARCHETYPE FOR NAME #1's ASCENDANT]", FillPhrase1},
    {"[INSERT HIGH SIGN ARCHETYPE FOR NAME #2's ASCENDANT]", FillPhrase2},
    {"[INSERT HIGH SIGN ARCHETYPE FOR NAME #1's]", FillPhrase1},
    {"[INSERT HIGH SIGN ARCHETYPE FOR NAME #2's]", FillPhrase2},
}};

namespace {

// The pronouns of person p, and of the sex opposite to p for the other person.
const TPronouns& PronounsFor(std::uint8_t sex) {
  // Both calls get the sex of person p, the second one too: it sets the forms for the other person
  // from it.
  auto make = [](std::uint8_t s) {
    TPronouns p;
    SetPersonPronouns(p, s);
    SetOtherPronouns(p, s);
    return p;
  };
  // Built once and kept until the process ends, so views into these pronouns stay valid after the
  // call. Any sex value other than SexMale gets the female set.
  static const TPronouns Female = make(SexFemale), Male = make(SexMale);
  return sex == SexMale ? Male : Female;
}

// Built on first use from the table above, in table order, and shared by all later calls.
const TMacroCatalogue& Placeholders() {
  static const TMacroCatalogue catalogue([] {
    std::vector<std::string> texts;
    for (const TAspectPlaceholder& p : AspectPlaceholders) texts.emplace_back(p.Text);
    return texts;
  }());
  return catalogue;
}

// The reading picks the table and the longitude the entry, so both persons of a pair get phrases
// of the same tone, each by the sign of their own object.
std::string_view ArchetypePhrase(std::string_view reading, double lon) {
  const int sign = SignOfComputed(lon);
  return reading == "HI" ? SignArchetypesHigh[sign] : SignArchetypesLow[sign];
}

}  // namespace

// A round that replaces nothing leaves the line as it was for every round after it, so the rounds
// stop there.
void FillAspectPlaceholders(std::string& line, const TAspectFillValues& values) {
  // The set of placeholders found in the line spares the rounds a search for the many that do not
  // occur.
  const TMacroCatalogue& placeholders = Placeholders();
  TMacroSet present;
  placeholders.AddAll(line, present);
  for (int round = 0; round < AspectPlaceholderRounds; ++round) {
    bool replaced = false;
    for (int id = 0; id < placeholders.Count(); ++id) {
      if (!present.Has(id)) continue;
      // One occurrence goes per round: a line with "[HE/SHE]" twice is filled in rounds one and
      // two, and round three finds nothing and ends the loop. A placeholder that is not found
      // leaves the set, so later rounds skip it.
      if (placeholders.ReplaceFirst(line, id, values[AspectPlaceholders[static_cast<std::size_t>(id)].Fill],
                                    present))
        replaced = true;
      else
        present.Remove(id);
    }
    if (!replaced) break;
  }
}

// All checks come before the first append: without key codes, a valid kind or a knowledge section,
// the line and first stay as they were. The check of kind also keeps the index into
// SynastryAspectWords within 1..5.
void InterpretAspectPair(TTemplateRun& run, int p, ObjectCode P, int q, ObjectCode Q, int kind, bool& first) {
  // Only objects with a key code (the planets and the ascendant) have texts; the midheaven and
  // the other cusps are passed over.
  auto codeP = PlanetCodeOf(P), codeQ = PlanetCodeOf(Q);
  if (!codeP || !codeQ || kind < AspectConjunction || kind > AspectOpposition) return;
  const TChartRec& chartP = run.Report.Chart(p);
  const TChartRec& chartQ = run.Report.Chart(q);

  const std::string_view reading = SynastryReading(P, Q, kind);
  // A square, for example, is read as LOW and labelled "devil square", a trine as HI and labelled
  // "angel trine".
  const std::string label =
      std::string(reading == "HI" ? "angel " : "devil ") + std::string(SynastryAspectWords[kind]);
  const std::string_view phrase1 = ArchetypePhrase(reading, chartP.Lon[P]);
  const std::string_view phrase2 = ArchetypePhrase(reading, chartQ.Lon[Q]);

  const std::string level(reading);
  const TKnowledgeText* knowledge = run.Knowledge.Text();
  TKnowledgeSection section;
  // The key is the level followed by both codes with a dot between them, in square brackets. The
  // exchanged order is tried only when the first finds nothing, so a text written for person p's
  // object first wins.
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

  // The pronouns follow person p; any p other than 2 counts as person 1, which keeps the index
  // valid.
  const TPronouns& pr = PronounsFor(run.Report.PersonSex[p == 2 ? 2 : 1]);
  // These need strings of their own, because the value table holds only views; they must live
  // until the last text line is filled.
  const std::string hisOtherCap = CapitalizeFirst(pr.HisOther), heOtherCap = CapitalizeFirst(pr.HeOther);
  // Each slot is a view into the names, pronouns, phrases or capitalised copies, none of which may
  // change before the loop below ends. A new TAspectFill needs its assignment here, or its
  // placeholder is replaced by empty text.
  TAspectFillValues values;
  values[FillNameP] = nameP;
  values[FillNameQ] = nameQ;
  values[FillHim] = pr.Him;
  values[FillHimself] = pr.Himself;
  values[FillHis] = pr.His;
  values[FillHe] = pr.He;
  values[FillHimOther] = pr.HimOther;
  values[FillHimselfOther] = pr.HimselfOther;
  values[FillHisOther] = pr.HisOther;
  values[FillHeOther] = pr.HeOther;
  values[FillHisOtherCap] = hisOtherCap;
  values[FillHeOtherCap] = heOtherCap;
  values[FillPhrase1] = phrase1;
  values[FillPhrase2] = phrase2;
  // The first text line is the section's title, which the report does not print.
  std::string text;
  for (std::size_t n = section.First + 1; n < section.End; ++n) {
    // Filling changes the text, so it works on a copy; the knowledge text is shared and must stay
    // as read.
    text = knowledge->Line(n);
    FillAspectPlaceholders(text, values);
    if (text.empty()) continue;
    // The line end goes before a text, not after it, so the heading is parted from the first text
    // and nothing trails the last one.
    if (!run.Line.empty()) run.AppendToLine("\r\n");
    run.AppendToLine(text);
  }
}

void ExpandSynastryAspects(TTemplateRun& run, int variant) {
  TObjectSet groupA, groupB;
  if (!SynastryVariantGroups(variant, groupA, groupB)) return;
  // The macro ids of the five variants are consecutive, so variant 3 or -3 tests the first id plus
  // 2. A line without the macro is left alone.
  if (!run.LineHas(macro::SynastryAspects + (variant < 0 ? -variant : variant) - 1)) return;

  // The whole line goes, the text around the macro with it; what the pairs find takes its place.
  run.ClearLine();
  bool first = true;
  const TChartRec& chart = run.Chart();
  const TChartRec& other = run.Other();
  const TObjectSet aspects = SetOfRange(AspectConjunction, AspectOpposition);
  // The second pass exchanges the groups, so variant 2 also covers Venus and Mars of person 1 with
  // the lights and ascendant of person 2. Where both groups are equal, it meets only pairs already
  // told.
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
        // Marked before the aspect is sought, so a pair without aspect or text is also used up for
        // the rest of the run. The first index is person 1's object: Sun with Moon and Moon with
        // Sun are two pairs.
        run.SynastryPairsTold[i][j] = 1;
        // Longitudes 10 and 98 lie 88 degrees apart, 2 from an exact square and so within the orb;
        // 0 means no aspect.
        const int kind = FindAspect(aspects, SynastryOrb, chart.Lon[i], other.Lon[j], Settings().AspectCount);
        // The persons are passed as 1 and 2 and their charts fetched again by number, so this
        // relies on the section's chart being person 1's and the other person 2's.
        if (kind != 0) InterpretAspectPair(run, 1, i, 2, j, kind, first);
      }
    }
  }
}

// Each call looks at the line as the one before left it. An expansion clears the line first, so a
// second such macro on the same line is gone before its own call comes.
void SynastryAspectsFamily(TTemplateRun& run) {
  static constexpr int Calls[] = {1, 2, -2, 3, -3, 4, -4, 5};
  for (int variant : Calls) ExpandSynastryAspects(run, variant);
}
