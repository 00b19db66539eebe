// Natal interpretation macros; see natal_macros.h.
#include "report/natal_macros.h"

#include <cmath>
#include <string>

#include "engine/aspects.h"
#include "engine/calendar.h"
#include "engine/placement.h"
#include "engine/settings.h"
#include "report/families.h"
#include "report/template.h"

const std::array<std::string_view, PlanetCodeCount> PlanetCodes2 = {
    "SU", "MO", "ME", "VE", "MA", "JU", "SA", "UR", "NE", "PL", "", "", "", "", "", "", "", "", "AS"};

const std::array<std::string_view, 13> SignCodes2 = {
    "", "AR", "TA", "GE", "CA", "LE", "VI", "LI", "SC", "SA", "CP", "AQ", "PI"};

const std::array<ObjectCode, 13> SignRulerBytes = {
    -1, ocMars, ocVenus, ocMercury, ocMoon, ocSun, ocMercury, ocVenus, ocPluto, ocJupiter,
    ocSaturn, ocUranus, ocNeptune};

std::optional<std::string_view> PlanetCodeOf(int object) {
  if (object < 0 || object >= PlanetCodeCount) return std::nullopt;
  return PlanetCodes2[static_cast<std::size_t>(object)];
}

std::uint8_t SignOfComputed(double lon) {
  if (lon == NotComputed || !std::isfinite(lon)) return 0;
  return SignOf(lon);
}

std::optional<std::string_view> SignCodeOf(int sign) {
  if (sign < 1 || sign > 12) return std::nullopt;
  return SignCodes2[static_cast<std::size_t>(sign)];
}

std::optional<ObjectCode> SignRulerOf(int sign) {
  if (sign < 1 || sign > 12) return std::nullopt;
  return SignRulerBytes[static_cast<std::size_t>(sign)];
}

namespace {

constexpr int kPlanets = 10;
constexpr int kHouses = 12;

std::string Abbrev(int object) { return std::string(ObjectAbbrevs[static_cast<std::size_t>(object)]); }

// Macro texts, built once: [planet][family] for the planet families, by cusp or house for the rest.
struct TMacroTexts {
  std::array<std::array<std::string, 4>, kPlanets> Planet;
  std::array<std::string, kHouses + 1> CuspInSign, CuspInSignMater, Ruler, AnyPlanet, MaterFirst;
  std::array<std::string, ObjectCount> Conj, ConjMater;

  TMacroTexts() {
    static constexpr std::array<std::string_view, 4> kPlanetMacros = {
        "[INTERP_NATAL_PLANET_IN_SIGN(", "[INTERP_NATAL_PLANET_IN_SIGN_MATER(",
        "[INTERP_NATAL_PLANET_IN_HOUSE(", "[INTERP_NATAL_PLANET_IN_HOUSE_MATER("};
    for (int p = 0; p < kPlanets; ++p)
      for (std::size_t f = 0; f < kPlanetMacros.size(); ++f)
        Planet[p][f] = std::string(kPlanetMacros[f]) + Abbrev(p) + ")]";
    for (int n = 1; n <= kHouses; ++n) {
      const std::string number = std::to_string(n), cusp = Abbrev(CuspObject(n));
      CuspInSign[n] = "[INTERP_NATAL_CUSP_IN_SIGN(" + number + ")]";
      CuspInSignMater[n] = "[INTERP_NATAL_CUSP_IN_SIGN_MATER(" + number + ")]";
      Ruler[n] = "[INTERP_NATAL_RUL_OF_THE_CUSP_IN_HOUSE(" + cusp + ")]";
      AnyPlanet[n] = "[INTERP_NATAL_ANY_PLANET_IS_IN_HOUSE(" + cusp + ")]";
      MaterFirst[n] = "[INTERP_NATAL_ANY_PLANET_IS_IN_HOUSE_MATER_FIRST(" + cusp + ")]";
    }
    for (int b = 0; b < ObjectCount; ++b) {
      Conj[b] = "[INTERP_NATAL_CONJ_WITH_" + Abbrev(b) + "]";
      ConjMater[b] = "[INTERP_MATER_NATAL_CONJ_WITH_" + Abbrev(b) + "]";
    }
  }
};

const TMacroTexts& Macros() {
  static const TMacroTexts texts;
  return texts;
}

constexpr std::string_view kMaterLast = "[INTERP_NATAL_ANY_PLANET_IS_IN_HOUSE_MATER_LAST]";
constexpr std::string_view kRulerOfAscendant = "[INSERT RULER OF ASCENDANT]";

double LonOf(const TTemplateRun& run, int object) {
  return run.Chart().Lon[static_cast<std::size_t>(object)];
}

int HouseOf(const TTemplateRun& run, int object) {
  return HouseOfPoint(run.Chart(), LonOf(run, object));
}

// Puts non-empty text in place of the macro; empty text leaves the macro for the next pass.
bool PutText(TTemplateRun& run, std::string_view macro, const std::string& text) {
  if (text.empty()) return false;
  run.ReplaceMacroText(macro, text);
  return true;
}

// Section text of a key that may have no code in it: no code, no key, no text.
std::string TextOf(const TTemplateRun& run, const std::optional<std::string>& key,
                   bool* found = nullptr) {
  if (found) *found = false;
  if (!key) return {};
  return run.SectionText(*key, found);
}

std::optional<std::string> PlanetSignKey(std::string_view prefix, int p, std::string_view middle,
                                         int sign, std::string_view suffix = "]") {
  auto code = PlanetCodeOf(p);
  auto signCode = SignCodeOf(sign);
  if (!code || !signCode) return std::nullopt;
  return std::string(prefix) + std::string(*code) + std::string(middle) + std::string(*signCode) +
         std::string(suffix);
}

void PlanetInSign(TTemplateRun& run, int p, bool mater) {
  const std::string& macro = Macros().Planet[p][mater ? 1 : 0];
  if (!run.LineHas(macro) || run.PlanetInSignInterpreted.Contains(p)) return;
  const int sign = SignOfComputed(LonOf(run, p));
  std::string text;
  if (mater) {
    text = TextOf(run, PlanetSignKey("[NATMAT", p, ".", sign));
  } else {
    bool found = false;
    text = TextOf(run, PlanetSignKey("[", p, "/S=", sign), &found);
    if (!found) text = TextOf(run, PlanetSignKey("[", p, "S.", sign));
  }
  if (PutText(run, macro, text)) run.PlanetInSignInterpreted.Include(p);
}

void PlanetInHouse(TTemplateRun& run, int p, bool mater) {
  const std::string& macro = Macros().Planet[p][mater ? 3 : 2];
  if (!run.LineHas(macro)) return;
  if (!mater && run.PlanetInHouseInterpreted.Contains(p)) return;
  const std::string house = std::to_string(HouseOf(run, p));
  const std::string code(PlanetCodes2[static_cast<std::size_t>(p)]);
  const std::string key = mater ? "[NATMAT" + code + "." + house + "]" : "[" + code + "H." + house + "]";
  if (PutText(run, macro, run.SectionText(key))) run.PlanetInHouseInterpreted.Include(p);
  if (mater) run.Report.CurrentHousePlanet = p;
}

// One occurrence of a conjunction macro tells the first untold partner, in object order, that is
// within orb and has a section; otherwise the object's "no conjunction" text; otherwise nothing.
void Conjunction(TTemplateRun& run, int b, bool mater) {
  const std::string& macro = mater ? Macros().ConjMater[b] : Macros().Conj[b];
  if (!run.LineHas(macro)) return;
  const TChartRec& chart = run.Chart();
  const auto codeB = PlanetCodeOf(b);
  for (int i = 0; i < ObjectCount; ++i) {
    if (i == b || chart.ObjectFlags[i] != FlagAllAspects || run.ConjunctionPairsTold[b][i]) continue;
    const double orb = PairOrb(run.Report.OrbTable, AspectConjunction, b, i);
    // The angle is 1 degree, not 0: separations below orb + 1 count.
    if (!InAspect(1.0, orb, chart.Lon[b], chart.Lon[i])) continue;
    const auto codeI = PlanetCodeOf(i);
    if (!codeB || !codeI) continue;
    const std::string key = mater ? "[NTMT" + std::string(*codeB) + "CJ." + std::string(*codeI) + "]"
                                  : "[CNJ" + std::string(*codeB) + "." + std::string(*codeI) + "]";
    bool found = false;
    const std::string text = run.SectionText(key, &found);
    if (!found) continue;
    run.ReplaceMacroText(macro, text);
    run.ConjunctionPairsTold[b][i] = run.ConjunctionPairsTold[i][b] = 1;
    return;
  }
  std::optional<std::string> none;
  if (codeB) none = "[CNJ" + std::string(*codeB) + ".NAP]";
  // Missing even this section, the macro goes.
  run.ReplaceMacroText(macro, TextOf(run, none));
}

// First planet 0..9 standing in house n, -1 for none.
int FirstPlanetInHouse(const TTemplateRun& run, int n) {
  for (int p = 0; p < kPlanets; ++p)
    if (HouseOf(run, p) == n) return p;
  return -1;
}

std::string HousePlanetKey(std::string_view prefix, int house, int p) {
  const std::string planet = p < 0 ? "NAP" : std::string(PlanetCodes2[static_cast<std::size_t>(p)]);
  return std::string(prefix) + std::to_string(house) + "." + planet + "]";
}

// A planet the house macros claim: told for the plain house macros and for the relationship ones.
void ClaimForMater(TTemplateRun& run, int p) {
  run.PlanetInHouseInterpreted.Include(p);
  run.NatMatPlanetInHouseInterpreted.Include(p);
}

}  // namespace

void NatalPlanetFamilies(TTemplateRun& run) {
  for (int p = 0; p < kPlanets; ++p) {
    PlanetInSign(run, p, false);
    PlanetInSign(run, p, true);
    PlanetInHouse(run, p, false);
    PlanetInHouse(run, p, true);
  }
}

// Every cusp reads the rising sign's text: the key does not carry the cusp number.
void NatalCuspInSignFamily(TTemplateRun& run) {
  for (int n = 1; n <= kHouses; ++n) {
    const std::string& macro = Macros().CuspInSign[n];
    if (!run.LineHas(macro)) continue;
    const auto sign = SignCodeOf(SignOfComputed(LonOf(run, CuspObject(n))));
    if (sign) PutText(run, macro, run.SectionText("[ASS." + std::string(*sign) + "]"));
  }
}

void NatalCuspInSignMaterFamily(TTemplateRun& run) {
  for (int n = 1; n <= kHouses; ++n) {
    const std::string& macro = Macros().CuspInSignMater[n];
    if (!run.LineHas(macro)) continue;
    const auto sign = SignCodeOf(SignOfComputed(LonOf(run, CuspObject(n))));
    if (sign)
      PutText(run, macro,
              run.SectionText("[NATMATS" + std::to_string(n) + "." + std::string(*sign) + "]"));
  }
}

void NatalConjunctionFamilies(TTemplateRun& run) {
  for (int b = 0; b < ObjectCount; ++b) {
    if (run.Chart().ObjectFlags[b] == FlagNotSelected) continue;
    Conjunction(run, b, false);
    Conjunction(run, b, true);
  }
}

void NatalRulerFamily(TTemplateRun& run) {
  for (int n = 1; n <= kHouses; ++n) {
    const auto ruler = SignRulerOf(SignOfComputed(LonOf(run, CuspObject(n))));
    if (!ruler) continue;  // a cusp without a sign has no ruler
    const std::string& macro = Macros().Ruler[n];
    if (run.LineHas(macro)) {
      std::optional<std::string> key;
      if (auto code = PlanetCodeOf(CuspObject(n)))
        key = "[RLR" + std::string(*code) + "." + std::to_string(HouseOf(run, *ruler)) + "]";
      PutText(run, macro, TextOf(run, key));
    }
    if (n == 1) run.ReplaceMacroText(kRulerOfAscendant, ObjectNames[static_cast<std::size_t>(*ruler)]);
  }
}

void NatalAnyPlanetInHouseFamily(TTemplateRun& run) {
  for (int n = 1; n <= kHouses; ++n) {
    const std::string& macro = Macros().AnyPlanet[n];
    if (!run.LineHas(macro)) continue;
    const int p = FirstPlanetInHouse(run, n);
    if (p >= 0 && run.PlanetInHouseInterpreted.Contains(p)) {
      run.ReplaceMacroText(macro, SeeAboveText);
      continue;
    }
    // Claimed before the lookup: the planet counts as told even without a section.
    if (p >= 0) run.PlanetInHouseInterpreted.Include(p);
    PutText(run, macro, run.SectionText(HousePlanetKey("[P", n, p)));
  }
}

void NatalMaterFirstFamily(TTemplateRun& run) {
  for (int n = 1; n <= kHouses; ++n) {
    const std::string& macro = Macros().MaterFirst[n];
    if (!run.LineHas(macro)) continue;
    const int p = FirstPlanetInHouse(run, n);
    run.Report.CurrentHousePlanet = p;
    if (p >= 0) ClaimForMater(run, p);
    PutText(run, macro, run.SectionText(HousePlanetKey("[NATMATP", n, p)));
  }
}

void NatalMaterLastFamily(TTemplateRun& run) {
  if (!run.LineHas(kMaterLast)) return;
  const int p = run.Report.CurrentHousePlanet;
  if (p < 0 || p >= kPlanets) return;  // -1: no planet chosen, the macro stays
  ClaimForMater(run, p);
  PutText(run, kMaterLast, run.SectionText(HousePlanetKey("[NATMATP", HouseOf(run, p), p)));
}
