// Template macro processor: the line loop, condition lines, expansion passes, [TEST] and the name,
// pronoun and birthplace macros.
#include "report/template.h"

#include <algorithm>
#include <string>

#include "engine/aspects.h"
#include "engine/placement.h"
#include "engine/settings.h"
#include "engine/text.h"
#include "report/families.h"

void SetPersonPronouns(TPronouns& p, std::uint8_t sex) {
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
  bool otherMale = personSex != SexMale;
  p.HimOther = otherMale ? "him" : "her";
  p.HimselfOther = otherMale ? "himself" : "herself";
  p.HisOther = otherMale ? "his" : "her";
  p.HeOther = otherMale ? "he" : "she";
}

TReportRun::TReportRun() { SetOtherPronouns(ReportPronouns, SexFemale); }

std::string ReportPersonName(const TChartRec& chart) {
  return std::string(FirstCharacters(chart.PersonName, ReportNameLength));
}

std::string VisitorText(std::string_view text) {
  // A posted character reference opens no tag, macro or condition: it stays as it is.
  return EscapeKeepingReferences(text, [](std::string& out, char c) {
    switch (c) {
      case '&': case '<': case '>': case '"': case '\'':
      case '[': case '{': case '(':
        out += "&#" + std::to_string(static_cast<unsigned char>(c)) + ";";
        break;
      default:
        out.push_back(c);
    }
  });
}

void ReplaceFirstIn(std::string& line, std::string_view macro, std::string_view text) {
  if (macro.empty()) return;
  auto pos = line.find(macro);
  if (pos == std::string::npos) return;
  line.replace(pos, macro.size(), text);
}

void TTemplateRun::ReplaceMacroText(std::string_view macro, std::string_view text) {
  ReplaceFirstIn(Line, macro, text);
}

std::string TTemplateRun::SectionText(std::string_view key, bool* found) const {
  std::vector<std::string> lines;
  bool ok = Knowledge.GetSection(key, lines);
  if (found) *found = ok;
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i) text += "\r\n";
    text += lines[i];
  }
  return text;
}

std::string ObjectSetToText(const TObjectSet& set) {
  std::string text = "[";
  for (int n = 0; n <= 100; ++n)
    if (set.Contains(n)) text += std::to_string(n) + ",";
  return text + "]";
}

static bool Has(std::string_view line, std::string_view text) {
  return line.find(text) != std::string_view::npos;
}

// IS_PLANET_IN_H(n): the first planet in house n whose house is not told yet.
static bool PlanetInHouseCondition(TTemplateRun& run, const std::string& line) {
  for (int n = 1; n <= 12; ++n) {
    if (!Has(line, "IS_PLANET_IN_H(" + std::to_string(n) + ")")) continue;
    run.Report.CurrentHousePlanet = -1;
    const TChartRec& chart = run.Chart();
    for (int p = ocSun; p <= ocPluto; ++p) {
      if (run.PlanetInHouseInterpreted.Contains(p)) continue;
      if (HouseOfPoint(chart, chart.Lon[p]) == n) {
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
    if (!Has(line, "{$IS_CONJ_WITH(" + std::string(ObjectAbbrevs[i]) + ")")) continue;
    for (int j = ocSun; j <= ocPluto; ++j) {
      if (j == i || run.ConjunctionPairsTold[i][j]) continue;
      double orb = PairOrb(run.Report.OrbTable, AspectConjunction, j, i);
      if (InAspect(1.0, orb, chart.Lon[i], chart.Lon[j])) return true;
    }
    return false;
  }
  return false;
}

bool EvalTemplateCondition(TTemplateRun& run, const std::string& line) {
  const TReportRun& report = run.Report;
  if (Has(line, "IS_PLANET_IN_H")) return PlanetInHouseCondition(run, line);
  if (Has(line, "{$IS_CONJ_WITH")) return ConjunctionCondition(run, line);
  if (Has(line, "{$IN_HOUSE")) return report.CurrentHousePlanet != -1;
  if (Has(line, "{$SYNASTRY_HARMONIC_SCALE_LOW}")) return report.HarmonicScore <= 10;
  if (Has(line, "$SYNASTRY_HARMONIC_SCALE_MIDDLE}"))
    return report.HarmonicScore > 10 && report.HarmonicScore < 20;
  if (Has(line, "$SYNASTRY_HARMONIC_SCALE_HIGH}")) return report.HarmonicScore >= 20;
  for (int n = 1; n <= 5; ++n)
    if (Has(line, "{$SYNASTRY_DENSITY_SCALE(" + std::to_string(n) + ")}"))
      return report.DensityClass == n;
  if (Has(line, "{$1_SPACE}") || Has(line, "{$UN_SPACE}")) return false;
  if (Has(line, "{$ENDIF}")) return true;
  return false;
}

void ExpandTestMacro(TTemplateRun& run) {
  static constexpr std::string_view kMacro = "[TEST]";
  if (!run.LineHas(kMacro)) return;
  std::string text = "PlanetInSignInterpreted=" + ObjectSetToText(run.PlanetInSignInterpreted) + "\r" +
                     "PlanetInHouseInterpreted=" + ObjectSetToText(run.PlanetInHouseInterpreted) + "\r" +
                     "NatMatPlanetInHouseInterpreted=" +
                     ObjectSetToText(run.NatMatPlanetInHouseInterpreted) + "\r" +
                     "Last_NatMat_PlanetInHouseInterpreted=" +
                     std::to_string(run.Report.CurrentHousePlanet) + "\r";
  run.ReplaceMacroText(kMacro, text);
}

namespace {

struct TextMacro {
  std::string_view macro;
  std::string TReportRun::*value;   // a report value, or
  std::string TPronouns::*pronoun;  // a pronoun value
  bool visitor;                     // typed by a visitor: inserted as VisitorText
};

constexpr TextMacro Name(std::string_view macro, std::string TReportRun::*value) {
  return {macro, value, nullptr, true};
}
constexpr TextMacro Pronoun(std::string_view macro, std::string TPronouns::*value) {
  return {macro, nullptr, value, false};
}

// In the order in which they run.
constexpr TextMacro kTextMacros[] = {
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

}  // namespace

void ExpandNameMacros(TTemplateRun& run) {
  for (const auto& m : kTextMacros) {
    if (!run.LineHas(m.macro)) continue;
    if (m.visitor)
      run.ReplaceMacroText(m.macro, VisitorText(run.Report.*m.value));
    else
      run.ReplaceMacroText(m.macro, run.Report.ReportPronouns.*m.pronoun);
  }
}

using TMacroFamily = void (*)(TTemplateRun&);

// The order of the families within one pass.
static constexpr TMacroFamily kFamilyOrder[] = {
    NatalPlanetFamilies,         NatalCuspInSignFamily,      NatalCuspInSignMaterFamily,
    NatalConjunctionFamilies,    NatalRulerFamily,           NatalAnyPlanetInHouseFamily,
    NatalMaterFirstFamily,       NatalMaterLastFamily,       ArchetypeBarFamily,
    SynastryHouseVerdictFamily,  SynastryPlanetInHouseFamily, SynastryPlanetDefFamily,
    SynastryHarmonicBarFamily,   SynastryDensityBarFamily,   SynastryAspectsFamily,
    ExpandTestMacro,             ExpandNameMacros,
};

void ExpandLineOnce(TTemplateRun& run) {
  for (TMacroFamily family : kFamilyOrder) family(run);
}

static bool IsConditionLine(const std::string& line) {
  return Has(line, "{$") && !Has(line, "{$ENDIF}");
}

int ProcessTemplate(TReportRun& report, std::uint8_t chart, std::uint8_t other,
                    const std::vector<std::string>& templ, std::vector<std::string>& output,
                    int first, int last, const std::string& knowledgeFile) {
  TTemplateRun run(report, chart, other);
  if (run.Knowledge.LoadFile(knowledgeFile) != 0) return 1;

  const int count = static_cast<int>(templ.size());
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
        p = q;
      } else {
        ++p;
      }
      run.Line = lineAt(p);
    }
    if (!Has(run.Line, "{$")) {
      for (int pass = 0; pass < MaxExpansionPasses; ++pass) {
        ExpandLineOnce(run);
        if (!Has(run.Line, "[")) break;
      }
    }
    if (!Has(run.Line, "{$")) output.push_back(run.Line);
    if (p >= end) break;
    ++p;
  }
  return 0;
}
