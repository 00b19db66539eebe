// Template macro processor: the line loop, condition lines, expansion passes, [TEST] and the name,
// pronoun and birthplace macros.
#include "report/template.h"

#include <algorithm>
#include <string>

#include "base/characters.h"
#include "base/text.h"
#include "engine/aspects.h"
#include "engine/placement.h"
#include "engine/settings.h"
#include "report/families.h"
#include "report/shared_file.h"

void SetPersonPronouns(TPronouns& p, std::uint8_t sex) {
  // Every value other than SexMale gives the female forms, where "her" serves for both Him and
  // His.
  bool male = sex == SexMale;
  p.Him = male ? "him" : "her";
  p.Himself = male ? "himself" : "herself";
  p.His = male ? "his" : "her";
  p.He = male ? "he" : "she";
  p.HimCapital = male ? "Him" : "Her";
  p.HisCapital = male ? "His" : "Her";
  p.HeCapital = male ? "He" : "She";
  p.HimCaps = male ? "HIM" : "HER";
  p.HisCaps = male ? "HIS" : "HER";
  p.HeCaps = male ? "HE" : "SHE";
}

void SetOtherPronouns(TPronouns& p, std::uint8_t personSex) {
  // The other gets the opposite of the person's sex; nothing here asks for the other's own.
  // SexMale gives "her" and "she".
  bool otherMale = personSex != SexMale;
  p.HimOther = otherMale ? "him" : "her";
  p.HimselfOther = otherMale ? "himself" : "herself";
  p.HisOther = otherMale ? "his" : "her";
  p.HeOther = otherMale ? "he" : "she";
}

// Gives the other the male forms to begin with, until SetOtherPronouns is called with a person's
// sex.
TReportRun::TReportRun() { SetOtherPronouns(ReportPronouns, SexFemale); }

std::string ReportPersonName(const TChartRec& chart) {
  return std::string(FirstCharacters(chart.PersonName, ReportNameLength));
}

std::string VisitorText(std::string_view text) {
  // A posted character reference opens no tag, macro or condition: it stays as it is.
  return EscapeKeepingReferences(text, [](std::string& out, char c) {
    // Of the brackets only the opening ones are replaced, which is enough to stop a macro from
    // matching: "[HE/SHE]" becomes "&#91;HE/SHE]", and later passes over the line leave it as
    // typed.
    switch (c) {
      case '&':
      case '<':
      case '>':
      case '"':
      case '\'':
      case '[':
      case '{':
      case '(': out += "&#" + std::to_string(static_cast<unsigned char>(c)) + ";"; break;
      default: out.push_back(c);
    }
  });
}

void ReplaceFirstIn(std::string& line, std::string_view macro, std::string_view text) {
  // A search for an empty text succeeds at position 0, which would put the new text at the front
  // of the line.
  if (macro.empty()) return;
  auto pos = line.find(macro);
  if (pos == std::string::npos) return;
  line.replace(pos, macro.size(), text);
}

int TChartHouses::Of(int object) const {
  // object is not checked here, so callers must pass a valid object code.
  std::int16_t& house = FHouses[static_cast<std::size_t>(object)];
  // Unknown marks a house not asked for yet. Once filled, the house stays, so a later change to
  // the chart or to HousePosMode does not show in it.
  if (house == Unknown)
    house = HouseOfPoint(*FChart, FChart->Lon[static_cast<std::size_t>(object)], Settings().HousePosMode);
  return house;
}

const TChartHouses& TTemplateRun::ChartHouses() const {
  // Built on first use and then kept for the run, so condition lines and macros share the houses
  // already found.
  if (!FChartHouses) FChartHouses.emplace(Chart());
  return *FChartHouses;
}

const TChartHouses& TTemplateRun::OtherHouses() const {
  if (!FOtherHouses) FOtherHouses.emplace(Other());
  return *FOtherHouses;
}

// Has to be called after Line is assigned, since the marks in Present are taken from the text as
// it stands.
void TTemplateRun::TrackLine() {
  Tracking = true;
  Present.Clear();
  TemplateMacros().AddAll(Line, Present);
}

bool TTemplateRun::LineHolds(int macroId) {
  // The text decides, not the mark: Present may still name a macro that has gone from the line,
  // and the stale mark is dropped here so that later passes do not stop at it.
  if (Line.find(MacroText(macroId)) == std::string::npos) {
    Present.Remove(macroId);
    return false;
  }
  // Tells the pass loop in ProcessTemplate that this pass found something, so another may be
  // worthwhile.
  Matched = true;
  return true;
}

void TTemplateRun::ReplaceMacroText(int macroId, std::string_view text) {
  // While a line is tracked the replacement must also keep Present in step with the text;
  // otherwise a plain replacement is enough.
  if (Tracking)
    TemplateMacros().ReplaceFirst(Line, macroId, text, Present);
  else
    ReplaceFirstIn(Line, MacroText(macroId), text);
}

void TTemplateRun::ClearLine() {
  Line.clear();
  // An empty line holds no macros; marks left behind would send the pass to families with nothing
  // to do.
  Present.Clear();
}

void TTemplateRun::AppendToLine(std::string_view text) {
  // Taken before the append, because it marks where the new text begins.
  const std::size_t at = Line.size();
  Line += text;
  if (Tracking) TemplateMacros().AddAround(Line, at, text.size(), Present);
}

std::string_view TTemplateRun::SectionText(std::string_view key, bool* found) const {
  const TKnowledgeText* text = Knowledge.Text();
  TKnowledgeSection section;
  const bool ok = text && text->FindSection(key, section);
  // A missing section and an empty one both return an empty view; found is the only way to tell
  // them apart.
  if (found) *found = ok;
  return ok ? text->SectionText(section) : std::string_view();
}

std::string_view TTemplateRun::EscapedVisitorText(const std::string& raw) {
  for (const TEscaped& e : FEscaped)
    if (!e.Text.empty() && e.Raw == raw) return e.Text;
  // No match, so the slots are reused in turn. The returned view points into the slot and is good
  // only until later misses come round to it again, so it should be used at once.
  TEscaped& slot = FEscaped[FNextEscaped];
  FNextEscaped = (FNextEscaped + 1) % FEscaped.size();
  slot.Raw = raw;
  slot.Text = VisitorText(raw);
  return slot.Text;
}

std::string ObjectSetToText(const TObjectSet& set) {
  std::string text = "[";
  // Numbers above 100 are not shown, and each number brings its comma: a set of 0 and 4 gives
  // "[0,4,]".
  for (int n = 0; n <= 100; ++n)
    if (set.Contains(n)) text += std::to_string(n) + ",";
  return text + "]";
}

static bool Has(std::string_view line, std::string_view text) { return line.find(text) != std::string_view::npos; }

namespace {

// The texts a condition line is tested for, by house, planet and density class.
struct TConditionTexts {
  std::array<std::string, 13> PlanetInHouse;  // [1..12]
  std::array<std::string, ocPluto + 1> Conjunction;
  std::array<std::string, 6> Density;  // [1..5]
  TConditionTexts() {
    // The closing bracket belongs to the text: without it house 1 would also match a line that
    // asks for house 10, 11 or 12.
    for (int n = 1; n <= 12; ++n) PlanetInHouse[n] = "IS_PLANET_IN_H(" + std::to_string(n) + ")";
    for (int i = ocSun; i <= ocPluto; ++i) Conjunction[i] = "{$IS_CONJ_WITH(" + std::string(ObjectAbbrevs[i]) + ")";
    for (int n = 1; n <= 5; ++n) Density[n] = "{$SYNASTRY_DENSITY_SCALE(" + std::to_string(n) + ")}";
  }
};

const TConditionTexts& ConditionTexts() {
  // Built on the first call and shared by all later ones, so the strings are not put together
  // again for each condition line.
  static const TConditionTexts texts;
  return texts;
}

}  // namespace

// IS_PLANET_IN_H(n): the first planet in house n whose house is not told yet.
static bool PlanetInHouseCondition(TTemplateRun& run, const std::string& line) {
  for (int n = 1; n <= 12; ++n) {
    if (!Has(line, ConditionTexts().PlanetInHouse[n])) continue;
    // Cleared before the search, so that a condition that fails leaves no planet from an earlier
    // house to {$IN_HOUSE} and the verdict macro.
    run.Report.CurrentHousePlanet = -1;
    for (int p = ocSun; p <= ocPluto; ++p) {
      if (run.PlanetInHouseInterpreted.Contains(p)) continue;
      if (run.ChartHouses().Of(p) == n) {
        // Testing the condition also chooses the planet for the lines that follow. With the Sun
        // and Mars in the house and the Sun already told, Mars is left here.
        run.Report.CurrentHousePlanet = p;
        return true;
      }
    }
    return false;
  }
  return false;
}

// {$IS_CONJ_WITH(planet)}: the planet has an untold conjunction partner among the planets. The
// angle of 1 degree (not 0) is the same one the conjunction macros use.
static bool ConjunctionCondition(TTemplateRun& run, const std::string& line) {
  const TChartRec& chart = run.Chart();
  for (int i = ocSun; i <= ocPluto; ++i) {
    if (!Has(line, ConditionTexts().Conjunction[i])) continue;
    for (int j = ocSun; j <= ocPluto; ++j) {
      // The table is read with the planet named in the line first and its partner second; a planet
      // is never its own partner.
      if (j == i || run.ConjunctionPairsTold[i][j]) continue;
      double orb = PairOrb(run.Report.OrbTable, AspectConjunction, j, i);
      if (InAspectByLongitude(1.0, orb, chart.Lon[i], chart.Lon[j])) return true;
    }
    // The first planet found in the line, in the order of the codes, decides; another one named in
    // the same line is not tried.
    return false;
  }
  return false;
}

// The first test that fits decides, so a line carries one condition. The house test also changes
// CurrentHousePlanet, so evaluating a line is not free of effects.
bool EvalTemplateCondition(TTemplateRun& run, const std::string& line) {
  const TReportRun& report = run.Report;
  if (Has(line, "IS_PLANET_IN_H")) return PlanetInHouseCondition(run, line);
  if (Has(line, "{$IS_CONJ_WITH")) return ConjunctionCondition(run, line);
  if (Has(line, "{$IN_HOUSE")) return report.CurrentHousePlanet != -1;
  // The three ranges meet without a gap: 10 is low, 11 to 19 middle, 20 high.
  if (Has(line, "{$SYNASTRY_HARMONIC_SCALE_LOW}")) return report.HarmonicScore <= 10;
  if (Has(line, "$SYNASTRY_HARMONIC_SCALE_MIDDLE}")) return report.HarmonicScore > 10 && report.HarmonicScore < 20;
  if (Has(line, "$SYNASTRY_HARMONIC_SCALE_HIGH}")) return report.HarmonicScore >= 20;
  for (int n = 1; n <= 5; ++n)
    if (Has(line, ConditionTexts().Density[n])) return report.DensityClass == n;
  if (Has(line, "{$1_SPACE}") || Has(line, "{$UN_SPACE}")) return false;
  if (Has(line, "{$ENDIF}")) return true;
  // A condition that is not recognised counts as false, so its block is skipped.
  return false;
}

void ExpandTestMacro(TTemplateRun& run) {
  if (!run.LineHas(macro::Test)) return;
  std::string text = "PlanetInSignInterpreted=" + ObjectSetToText(run.PlanetInSignInterpreted) + "\r" +
                     "PlanetInHouseInterpreted=" + ObjectSetToText(run.PlanetInHouseInterpreted) + "\r" +
                     "NatMatPlanetInHouseInterpreted=" + ObjectSetToText(run.NatMatPlanetInHouseInterpreted) +
                     "\r" +
                     "Last_NatMat_PlanetInHouseInterpreted=" + std::to_string(run.Report.CurrentHousePlanet) + "\r";
  run.ReplaceMacroText(macro::Test, text);
}

namespace {

// One of the two member pointers is null in every row, and Visitor tells which one to follow; the
// two helpers below keep the three in agreement.
struct TextMacro {
  std::string_view Macro;
  std::string TReportRun::*Value;   // a report value, or
  std::string TPronouns::*Pronoun;  // a pronoun value
  bool Visitor;                     // typed by a visitor: inserted as VisitorText
};

constexpr TextMacro Name(std::string_view macro, std::string TReportRun::*value) {
  return {macro, value, nullptr, true};
}
constexpr TextMacro Pronoun(std::string_view macro, std::string TPronouns::*value) {
  return {macro, nullptr, value, false};
}

// In the order in which they run.
constexpr TextMacro TextMacros[] = {
    Name("[INSERT NAME]", &TReportRun::ReportName1),
    Name("[INSERT NAME 1]", &TReportRun::ReportName1),
    Name("[INSERT NAME 2]", &TReportRun::ReportName2),
    Name("[INSERT NAME ONE]", &TReportRun::ReportName1),
    Name("[INSERT NAME 1/2]", &TReportRun::ReportName1),
    Name("[INSERT NAME 1 or 2]", &TReportRun::ReportName1),
    Name("[INSERT NAME OTHER]", &TReportRun::ReportNameOther),
    Name("[OTHER]", &TReportRun::ReportOther),
    Name("[INSERT NAME 1 OR 2]", &TReportRun::ReportName1),
    Pronoun("[HIM/HER_OTHER]", &TPronouns::HimOther),
    Pronoun("[HIMSELF/HERSELF_OTHER]", &TPronouns::HimselfOther),
    Pronoun("[HIS/HER_OTHER]", &TPronouns::HisOther),
    Pronoun("[HE/SHE_OTHER]", &TPronouns::HeOther),
    Pronoun("[HIM/HER]", &TPronouns::Him),
    Pronoun("[HIMSELF/HERSELF]", &TPronouns::Himself),
    Pronoun("[HIS/HER]", &TPronouns::His),
    Pronoun("[HIS/HERS]", &TPronouns::His),
    Pronoun("{HIS/HER}", &TPronouns::His),
    Pronoun("[HE/SHE]", &TPronouns::He),
    Pronoun("(HE/SHE)", &TPronouns::He),
    Pronoun("[HIM/HER_CAPITAL]", &TPronouns::HimCapital),
    Pronoun("[HIS/HER_CAPITAL]", &TPronouns::HisCapital),
    Pronoun("[HIS/HERS_CAPITAL]", &TPronouns::HisCapital),
    Pronoun("[HE/SHE_CAPITAL]", &TPronouns::HeCapital),
    Pronoun("[HIM/HER_CAPITAL_CAPITAL]", &TPronouns::HimCaps),
    Pronoun("[HIS/HER_CAPITAL_CAPITAL]", &TPronouns::HisCaps),
    Pronoun("[HE/SHE_CAPITAL_CAPITAL]", &TPronouns::HeCaps),
    Name("[NAME2]", &TReportRun::ReportName2),
    Name("[INSERT PLACE OF BIRTH]", &TReportRun::ReportBirthPlace),
};

// Macro numbers are given by position, macro::Name + row, so the table and NameCount have to
// change together.
static_assert(std::size(TextMacros) == macro::NameCount);

}  // namespace

// row must be in 0..NameCount-1; it is not checked.
std::string_view NameMacroText(int row) { return TextMacros[static_cast<std::size_t>(row)].Macro; }

void ExpandNameMacros(TTemplateRun& run) {
  // Each row replaces one occurrence per pass. With "[HE/SHE]" twice in a line the first pass
  // replaces one, the bracket still there calls for another pass, and that one replaces the
  // second.
  for (int row = 0; row < macro::NameCount; ++row) {
    const int id = macro::Name + row;
    if (!run.LineHas(id)) continue;
    const TextMacro& m = TextMacros[static_cast<std::size_t>(row)];
    if (m.Visitor)
      run.ReplaceMacroText(id, run.EscapedVisitorText(run.Report.*m.Value));
    else
      run.ReplaceMacroText(id, run.Report.ReportPronouns.*m.Pronoun);
  }
}

namespace {

// A family of a pass and the numbers of its macros, first..end-1.
struct TFamily {
  void (*Expand)(TTemplateRun&);
  // Each End is the First of the next row, so the ranges follow on without gaps. ExpandLineOnce
  // relies on this rising order, and a new macro number has to fall within the range of the family
  // that expands it.
  int First, End;
};

// The order of the families within one pass.
constexpr TFamily FamilyOrder[] = {
    {NatalPlanetFamilies, macro::PlanetInSign, macro::CuspInSign},
    {NatalCuspInSignFamily, macro::CuspInSign, macro::CuspInSignMater},
    {NatalCuspInSignMaterFamily, macro::CuspInSignMater, macro::Conjunction},
    {NatalConjunctionFamilies, macro::Conjunction, macro::RulerOfCusp},
    {NatalRulerFamily, macro::RulerOfCusp, macro::AnyPlanetInHouse},
    {NatalAnyPlanetInHouseFamily, macro::AnyPlanetInHouse, macro::MaterFirst},
    {NatalMaterFirstFamily, macro::MaterFirst, macro::MaterLast},
    {NatalMaterLastFamily, macro::MaterLast, macro::ArchetypeBar},
    {ArchetypeBarFamily, macro::ArchetypeBar, macro::HouseVerdict},
    {SynastryHouseVerdictFamily, macro::HouseVerdict, macro::PlanetInHouseVerdict},
    {SynastryPlanetInHouseFamily, macro::PlanetInHouseVerdict, macro::PlanetDefVerdict},
    {SynastryPlanetDefFamily, macro::PlanetDefVerdict, macro::HarmonicBar},
    {SynastryHarmonicBarFamily, macro::HarmonicBar, macro::DensityBar},
    {SynastryDensityBarFamily, macro::DensityBar, macro::SynastryAspects},
    {SynastryAspectsFamily, macro::SynastryAspects, macro::Test},
    {ExpandTestMacro, macro::Test, macro::Name},
    {ExpandNameMacros, macro::Name, macro::Count},
};

}  // namespace

void ExpandLineOnce(TTemplateRun& run) {
  // Without marks there is no telling which macros are present, so every family runs and looks for
  // its own.
  if (!run.Tracking) {
    for (const TFamily& family : FamilyOrder) family.Expand(run);
    return;
  }
  // Straight to the next family that has a macro in the line; text that a family brings in may
  // add macros of the families after it, which this pass still reaches.
  for (const TFamily& family : FamilyOrder) {
    // Asked anew for each family, because the one before may have changed the line. Macros brought
    // in for an earlier family wait for the next pass.
    const int id = run.Present.NextFrom(family.First);
    // No macro is left from this number on, and the later families have only higher numbers.
    if (id < 0) return;
    if (id < family.End) family.Expand(run);
  }
}

static bool IsConditionLine(const std::string& line) { return Has(line, "{$") && !Has(line, "{$ENDIF}"); }

int ProcessTemplate(TReportRun& report, std::uint8_t chart, std::uint8_t other,
                    const std::vector<std::string>& templ, std::vector<std::string>& output, int first, int last,
                    const std::string& knowledgeFile) {
  return ProcessTemplate(report, chart, other, templ, output, first, last, LoadKnowledgeText(knowledgeFile));
}

int ProcessTemplate(TReportRun& report, std::uint8_t chart, std::uint8_t other,
                    const std::vector<std::string>& templ, std::vector<std::string>& output, int first, int last,
                    std::shared_ptr<const TKnowledgeText> knowledge) {
  // Without a knowledge text nothing is written and the result is 1; a run that gets through
  // returns 0.
  if (!knowledge) return 1;
  TTemplateRun run(report, chart, other);
  run.Knowledge.Use(std::move(knowledge));

  const int count = static_cast<int>(templ.size());
  // Positions outside the template read as an empty line, so stepping past the last line after a
  // condition does no harm.
  auto lineAt = [&](int p) { return p >= 0 && p < count ? templ[p] : std::string(); };
  // The run ends at last or at the template's last line, whichever comes first; an empty
  // template still handles its first (empty) line.
  const int end = std::min(last, count - 1);

  int p = first;
  for (;;) {
    run.Line = lineAt(p);
    if (IsConditionLine(run.Line)) {
      bool holds = EvalTemplateCondition(run, run.Line);
      if (!holds) {
        if (p >= count - 1) break;  // a false condition on the last line ends the run
        int q = p + 1;
        while (q < count - 1 && !Has(templ[q], "{$ENDIF}")) ++q;
        // The skip stops at the first {$ENDIF}, whatever conditions lie between, or at the last
        // line if there is none. With a false condition at 0 and {$ENDIF} at 2, p becomes 2; that
        // line is dropped below for its "{$", and the next turn starts at 3.
        p = q;
      } else {
        // A condition that holds gives way to the line after it within the same turn, so the
        // condition line itself is not written.
        ++p;
      }
      run.Line = lineAt(p);
    }
    if (!Has(run.Line, "{$")) {
      run.TrackLine();
      // Text brought in by one macro may hold others, even the same one again; the limit ends a
      // replacement that would go on for ever.
      for (int pass = 0; pass < MaxExpansionPasses; ++pass) {
        run.Matched = false;
        ExpandLineOnce(run);
        // Another pass runs only if this one matched something and an opening bracket is left in
        // the line.
        if (!run.Matched || !Has(run.Line, "[")) break;
      }
      // The next line is assigned to Line directly, so marks of this one must no longer be relied
      // on.
      run.Tracking = false;
    }
    // Tested again after the expansion, since the inserted text may itself contain "{$". Moving
    // the line out is fine because the next turn assigns it afresh.
    if (!Has(run.Line, "{$")) output.push_back(std::move(run.Line));
    // Not a test for equality: skipping a block can carry p beyond end.
    if (p >= end) break;
    ++p;
  }
  return 0;
}

namespace {

std::vector<std::string> MakeTemplateLines(std::string&& bytes) { return SplitTextLines(bytes); }

}  // namespace

std::shared_ptr<const std::vector<std::string>> SharedTemplateLines(const std::string& fileName) {
  // One object serves all calls. Callers get the lines as const through a shared pointer, so they
  // must copy them to change them.
  static TSharedFiles<std::vector<std::string>, MakeTemplateLines> files;
  return files.Get(fileName);
}
