// Natal interpretation macros; see natal_macros.h.
#include "report/natal_macros.h"

#include <cmath>
#include <string>

#include "engine/angles.h"
#include "engine/aspects.h"
#include "engine/placement.h"
#include "engine/settings.h"
#include "report/families.h"
#include "report/template.h"

// Builds knowledge keys from one chart and puts the sections found under them into the current
// template line. The families loop over planets, objects or houses, the last one excepted; they
// pass over macros the line lacks, turn positions into sign or house codes, look the key up and
// hand the text to the run. The run carries what has been told from call to call, so a planet told
// by one macro can silence another or turn it into a pointer back. Order therefore matters, above
// all for CurrentHousePlanet, which the last family reads and earlier ones set.
const std::array<std::string_view, PlanetCodeCount> PlanetCodes2 = {"SU", "MO", "ME", "VE", "MA", "JU", "SA",
                                                                    "UR", "NE", "PL", "",   "",   "",   "",
                                                                    "",   "",   "",   "",   "AS"};

const std::array<std::string_view, 13> SignCodes2 = {"",   "AR", "TA", "GE", "CA", "LE", "VI",
                                                     "LI", "SC", "SA", "CP", "AQ", "PI"};

// Objects 10..17 give an empty code, not none, so a caller that only tests the optional still
// builds a key: object 12 as b in Conjunction can lead to "[CNJ.NAP]".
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

namespace {

constexpr int Houses = 12;

double LonOf(const TTemplateRun& run, int object) { return run.Chart().Lon[static_cast<std::size_t>(object)]; }

int HouseOf(const TTemplateRun& run, int object) { return run.ChartHouses().Of(object); }

// Puts non-empty text in place of the macro; empty text leaves the macro for the next pass.
bool PutText(TTemplateRun& run, int macroId, std::string_view text) {
  // A section that exists but is empty counts as no text here, and false tells the caller not to
  // mark the planet as told.
  if (text.empty()) return false;
  run.ReplaceMacroText(macroId, text);
  return true;
}

// Section text of a key that may have no code in it: no code, no key, no text.
std::string_view TextOf(const TTemplateRun& run, const std::optional<std::string>& key, bool* found = nullptr) {
  if (found) *found = false;
  if (!key) return {};
  return run.SectionText(*key, found);
}

std::optional<std::string> PlanetSignKey(std::string_view prefix, int p, std::string_view middle, int sign,
                                         std::string_view suffix = "]") {
  auto code = PlanetCodeOf(p);
  auto signCode = SignCodeOf(sign);
  // Both codes or no key: planet 0 in sign 1 with "/S=" gives "[SU/S=AR]".
  if (!code || !signCode) return std::nullopt;
  return std::string(prefix) + std::string(*code) + std::string(middle) + std::string(*signCode) +
         std::string(suffix);
}

void PlanetInSign(TTemplateRun& run, int p, bool mater) {
  const int macroId = (mater ? macro::PlanetInSignMater : macro::PlanetInSign) + p;
  // Both forms share one set, so a planet told by either keeps the other's macro in the line as it
  // stands.
  if (!run.LineHas(macroId) || run.PlanetInSignInterpreted.Contains(p)) return;
  const int sign = SignOfComputed(LonOf(run, p));
  std::string_view text;
  if (mater) {
    text = TextOf(run, PlanetSignKey("[NATMAT", p, ".", sign));
  } else {
    bool found = false;
    text = TextOf(run, PlanetSignKey("[", p, "/S=", sign), &found);
    // The second key is tried only when the first section is missing. One that is there but empty
    // ends the search, and the macro stays.
    if (!found) text = TextOf(run, PlanetSignKey("[", p, "S.", sign));
  }
  if (PutText(run, macroId, text)) run.PlanetInSignInterpreted.Include(p);
}

void PlanetInHouse(TTemplateRun& run, int p, bool mater) {
  const int macroId = (mater ? macro::PlanetInHouseMater : macro::PlanetInHouse) + p;
  if (!run.LineHas(macroId)) return;
  // The mater form speaks even about a planet already told, yet it adds to the same set and so
  // silences the plain form later.
  if (!mater && run.PlanetInHouseInterpreted.Contains(p)) return;
  const std::string house = std::to_string(HouseOf(run, p));
  const std::string code(PlanetCodes2[static_cast<std::size_t>(p)]);
  const std::string key = mater ? "[NATMAT" + code + "." + house + "]" : "[" + code + "H." + house + "]";
  if (PutText(run, macroId, run.SectionText(key))) run.PlanetInHouseInterpreted.Include(p);
  // Set whether or not a section was found; NatalMaterLastFamily picks it up.
  if (mater) run.Report.CurrentHousePlanet = p;
}

// One occurrence of a conjunction macro tells the first untold partner, in object order, that is
// within orb and has a section; otherwise the object's "no conjunction" text; otherwise nothing.
void Conjunction(TTemplateRun& run, int b, bool mater) {
  const int macroId = (mater ? macro::ConjunctionMater : macro::Conjunction) + b;
  if (!run.LineHas(macroId)) return;
  const TChartRec& chart = run.Chart();
  const auto codeB = PlanetCodeOf(b);
  for (int i = 0; i < ObjectCount; ++i) {
    // Pairs are shared by both forms and marked in both directions, so once the Sun's macro has
    // told the Moon, the Moon's will not tell the Sun.
    if (i == b || chart.ObjectFlags[i] != FlagAllAspects || run.ConjunctionPairsTold[b][i]) continue;
    const double orb = PairOrb(run.Report.OrbTable, AspectConjunction, b, i);
    // The angle is 1 degree, not 0: separations below orb + 1 count.
    if (!InAspectByLongitude(1.0, orb, chart.Lon[b], chart.Lon[i])) continue;
    const auto codeI = PlanetCodeOf(i);
    if (!codeB || !codeI) continue;
    const std::string key = mater ? "[NTMT" + std::string(*codeB) + "CJ." + std::string(*codeI) + "]"
                                  : "[CNJ" + std::string(*codeB) + "." + std::string(*codeI) + "]";
    bool found = false;
    const std::string_view text = run.SectionText(key, &found);
    // Decided by found, not by the text: an empty section still replaces the macro and uses up the
    // pair, while a missing one leaves the pair untold and lets the next partner try.
    if (!found) continue;
    run.ReplaceMacroText(macroId, text);
    run.ConjunctionPairsTold[b][i] = run.ConjunctionPairsTold[i][b] = 1;
    return;
  }
  // Also reached when the partners in orb were all told before. The mater form has no such key of
  // its own and reads the plain one.
  std::optional<std::string> none;
  if (codeB) none = "[CNJ" + std::string(*codeB) + ".NAP]";
  // Missing even this section, the macro goes.
  run.ReplaceMacroText(macroId, TextOf(run, none));
}

// First planet 0..9 standing in house n, -1 for none.
int FirstPlanetInHouse(const TTemplateRun& run, int n) {
  for (int p = ocSun; p <= ocPluto; ++p)
    if (HouseOf(run, p) == n) return p;
  return -1;
}

std::string HousePlanetKey(std::string_view prefix, int house, int p) {
  // For example "[P", 7, -1 gives "[P7.NAP]", and "[NATMATP", 7, 3 gives "[NATMATP7.VE]".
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
  for (int p = ocSun; p <= ocPluto; ++p) {
    // The plain form goes first, so if it finds text it wins over the mater form when the line
    // holds both sign macros.
    PlanetInSign(run, p, false);
    PlanetInSign(run, p, true);
    PlanetInHouse(run, p, false);
    PlanetInHouse(run, p, true);
  }
}

// Every cusp reads the rising sign's text: the key does not carry the cusp number.
void NatalCuspInSignFamily(TTemplateRun& run) {
  for (int n = 1; n <= Houses; ++n) {
    const int macroId = macro::CuspInSign + n - 1;
    if (!run.LineHas(macroId)) continue;
    const auto sign = SignCodeOf(SignOfComputed(LonOf(run, CuspObject(n))));
    if (sign) PutText(run, macroId, run.SectionText("[ASS." + std::string(*sign) + "]"));
  }
}

void NatalCuspInSignMaterFamily(TTemplateRun& run) {
  for (int n = 1; n <= Houses; ++n) {
    const int macroId = macro::CuspInSignMater + n - 1;
    if (!run.LineHas(macroId)) continue;
    const auto sign = SignCodeOf(SignOfComputed(LonOf(run, CuspObject(n))));
    if (sign)
      PutText(run, macroId, run.SectionText("[NATMATS" + std::to_string(n) + "." + std::string(*sign) + "]"));
  }
}

void NatalConjunctionFamilies(TTemplateRun& run) {
  for (int b = 0; b < ObjectCount; ++b) {
    // Objects flagged FlagNotSelected keep their macros in the line. One with FlagNoAspects still
    // gets its turn as b, though it is never a partner.
    if (run.Chart().ObjectFlags[b] == FlagNotSelected) continue;
    Conjunction(run, b, false);
    Conjunction(run, b, true);
  }
}

void NatalRulerFamily(TTemplateRun& run) {
  for (int n = 1; n <= Houses; ++n) {
    const auto ruler = SignRuler(SignOfComputed(LonOf(run, CuspObject(n))));
    if (!ruler) continue;  // a cusp without a sign has no ruler
    const int macroId = macro::RulerOfCusp + n - 1;
    if (run.LineHas(macroId)) {
      std::optional<std::string> key;
      // The key names the cusp but carries the ruler's house. A cusp object past 18 has no code,
      // and its macro stays.
      if (auto code = PlanetCodeOf(CuspObject(n)))
        key = "[RLR" + std::string(*code) + "." + std::to_string(HouseOf(run, *ruler)) + "]";
      PutText(run, macroId, TextOf(run, key));
    }
    if (n == 1 && run.LineHas(macro::RulerOfAscendant))
      run.ReplaceMacroText(macro::RulerOfAscendant, ObjectNames[static_cast<std::size_t>(*ruler)]);
  }
}

void NatalAnyPlanetInHouseFamily(TTemplateRun& run) {
  for (int n = 1; n <= Houses; ++n) {
    const int macroId = macro::AnyPlanetInHouse + n - 1;
    if (!run.LineHas(macroId)) continue;
    const int p = FirstPlanetInHouse(run, n);
    if (p >= 0 && run.PlanetInHouseInterpreted.Contains(p)) {
      run.ReplaceMacroText(macroId, SeeAboveText);
      continue;
    }
    // Claimed before the lookup: the planet counts as told even without a section.
    if (p >= 0) run.PlanetInHouseInterpreted.Include(p);
    PutText(run, macroId, run.SectionText(HousePlanetKey("[P", n, p)));
  }
}

void NatalMaterFirstFamily(TTemplateRun& run) {
  for (int n = 1; n <= Houses; ++n) {
    const int macroId = macro::MaterFirst + n - 1;
    if (!run.LineHas(macroId)) continue;
    const int p = FirstPlanetInHouse(run, n);
    // Stored even as -1, so an empty house does not leave an earlier planet for
    // NatalMaterLastFamily.
    run.Report.CurrentHousePlanet = p;
    if (p >= 0) ClaimForMater(run, p);
    PutText(run, macroId, run.SectionText(HousePlanetKey("[NATMATP", n, p)));
  }
}

void NatalMaterLastFamily(TTemplateRun& run) {
  if (!run.LineHas(macro::MaterLast)) return;
  const int p = run.Report.CurrentHousePlanet;
  if (!IsBody(p)) return;  // -1: no planet chosen, the macro stays
  ClaimForMater(run, p);
  // The house is worked out from the planet again because the planet may have come from
  // PlanetInHouse. After NatalMaterFirstFamily it is the same house and so the same key.
  PutText(run, macro::MaterLast, run.SectionText(HousePlanetKey("[NATMATP", HouseOf(run, p), p)));
}
