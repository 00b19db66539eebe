// The template macros' texts and the opener scan.
#include "report/macros.h"

#include <cstring>
#include <stdexcept>

#include "engine/chart_record.h"
#include "engine/settings.h"
#include "report/archetype_bars.h"
#include "report/template.h"

namespace {

// Numbers the bracketed macros, checks and indexes their texts, and finds which of them a line
// holds. TemplateMacroTexts fills one slot per number, the constructor turns that list into a
// look-up by text, and TemplateMacros keeps the catalogue built from it. AddStartingIn does the
// scanning, also for ReplaceFirst, which edits a line and then reads the edited place again. The
// catalogue does not change once built; the line and the set of found numbers belong to the
// caller.
char CloserOf(char opener) {
  switch (opener) {
    case '[': return ']';
    case '{': return '}';
    case '(': return ')';
    default: return '\0';
  }
}

std::vector<std::string> TemplateMacroTexts() {
  // Slots start empty, and the catalogue's constructor throws on an empty text, so a number added
  // to the header needs its text here too.
  std::vector<std::string> t(macro::Count);
  auto abbrev = [](int object) { return std::string(ObjectAbbrevs[static_cast<std::size_t>(object)]); };
  for (int p = 0; p <= ocPluto; ++p) {
    t[macro::PlanetInSign + p] = "[INTERP_NATAL_PLANET_IN_SIGN(" + abbrev(p) + ")]";
    t[macro::PlanetInSignMater + p] = "[INTERP_NATAL_PLANET_IN_SIGN_MATER(" + abbrev(p) + ")]";
    t[macro::PlanetInHouse + p] = "[INTERP_NATAL_PLANET_IN_HOUSE(" + abbrev(p) + ")]";
    t[macro::PlanetInHouseMater + p] = "[INTERP_NATAL_PLANET_IN_HOUSE_MATER(" + abbrev(p) + ")]";
    t[macro::PlanetDefVerdict + p] = "[SYNASTRY_SCALE_PLANET_DEF_" + abbrev(p) + "]";
  }
  for (int n = 1; n <= 12; ++n) {
    const std::string number = std::to_string(n), cusp = abbrev(CuspObject(n));
    t[macro::CuspInSign + n - 1] = "[INTERP_NATAL_CUSP_IN_SIGN(" + number + ")]";
    t[macro::CuspInSignMater + n - 1] = "[INTERP_NATAL_CUSP_IN_SIGN_MATER(" + number + ")]";
    t[macro::RulerOfCusp + n - 1] = "[INTERP_NATAL_RUL_OF_THE_CUSP_IN_HOUSE(" + cusp + ")]";
    t[macro::AnyPlanetInHouse + n - 1] = "[INTERP_NATAL_ANY_PLANET_IS_IN_HOUSE(" + cusp + ")]";
    t[macro::MaterFirst + n - 1] = "[INTERP_NATAL_ANY_PLANET_IS_IN_HOUSE_MATER_FIRST(" + cusp + ")]";
    t[macro::HouseVerdict + n - 1] = "[SYNASTRY_SCALE(" + number + ")]";
  }
  for (int b = 0; b < ObjectCount; ++b) {
    t[macro::Conjunction + b] = "[INTERP_NATAL_CONJ_WITH_" + abbrev(b) + "]";
    t[macro::ConjunctionMater + b] = "[INTERP_MATER_NATAL_CONJ_WITH_" + abbrev(b) + "]";
  }
  t[macro::RulerOfAscendant] = "[INSERT RULER OF ASCENDANT]";
  t[macro::MaterLast] = "[INTERP_NATAL_ANY_PLANET_IS_IN_HOUSE_MATER_LAST]";
  for (int kind = 1; kind <= ArchetypeKindCount; ++kind)
    t[macro::ArchetypeBar + kind - 1] = "[" + std::string(ScaleCodes[static_cast<std::size_t>(kind)]) + "_SCALE]";
  t[macro::PlanetInHouseVerdict] = "[SYNASTRY_SCALE_PLANET_IN_HOUSE]";
  t[macro::HarmonicBar] = "[CALCULATE_SYNASTRY_HARMONIC_SCALE]";
  t[macro::DensityBar] = "[CALCULATE_SYNASTRY_DENSITY_SCALE]";
  for (int v = 1; v <= 5; ++v)
    t[macro::SynastryAspects + v - 1] = "{SYNASTRY_ASPECTS_INTERP(" + std::to_string(v) + ")}";
  t[macro::Test] = "[TEST]";
  for (int row = 0; row < macro::NameCount; ++row) t[macro::Name + row] = std::string(NameMacroText(row));
  return t;
}

}  // namespace

TMacroCatalogue::TMacroCatalogue(std::vector<std::string> texts) : FTexts(std::move(texts)) {
  if (FTexts.size() > TMacroSet::Capacity) throw std::logic_error("too many macros for a macro set");
  FNextSame.assign(FTexts.size(), -1);
  // Going down makes each chain start at its lowest number and rise: if 3 and 7 share a text, 7
  // enters the map first, then 3 takes its place and FNextSame[3] becomes 7. The map's keys are
  // views into FTexts, so those strings must stay where they are.
  for (int id = Count() - 1; id >= 0; --id) {
    const std::string& text = FTexts[static_cast<std::size_t>(id)];
    const char closer = text.empty() ? '\0' : CloserOf(text[0]);
    if (closer == '\0' || text.find(closer) != text.size() - 1)
      throw std::logic_error("a macro must run from its opener to its first closer: " + text);
    auto [at, added] = FIds.try_emplace(text, id);
    if (!added) {
      FNextSame[static_cast<std::size_t>(id)] = at->second;
      at->second = id;
    }
    FLongest = std::max(FLongest, text.size());
  }
}

void TMacroCatalogue::AddStartingIn(std::string_view line, std::size_t from, std::size_t to, TMacroSet& set) const {
  to = std::min(to, line.size());
  if (from >= to) return;
  // The next place of each opener, found with memchr: macro text is mostly plain words.
  static constexpr char Openers[3] = {'[', '{', '('};
  const char* base = line.data();
  const char* next[3];
  auto seek = [&](int k, std::size_t at) {
    next[k] = at < to ? static_cast<const char*>(std::memchr(base + at, Openers[k], to - at)) : nullptr;
  };
  for (int k = 0; k < 3; ++k) seek(k, from);
  for (;;) {
    int k = -1;
    for (int j = 0; j < 3; ++j)
      if (next[j] && (k < 0 || next[j] < next[k])) k = j;
    if (k < 0) return;
    const std::size_t i = static_cast<std::size_t>(next[k] - base);
    // Moved on before the look-up, so that each continue below leaves this opener behind and the
    // loop ends.
    seek(k, i + 1);
    // Bounded by the line's end, not by to: a macro may start before to and close after it. A
    // closer further off than FLongest cannot end a known text.
    const std::size_t span = std::min(FLongest, line.size() - i);
    const void* end = std::memchr(base + i + 1, CloserOf(Openers[k]), span - 1);
    if (!end) continue;
    const std::size_t length = static_cast<std::size_t>(static_cast<const char*>(end) - (base + i)) + 1;
    // An opener inside a failed candidate still gets its own turn: in "[x[TEST]" the text from 0
    // is unknown, the one from 2 is "[TEST]".
    const auto found = FIds.find(line.substr(i, length));
    if (found == FIds.end()) continue;
    for (int id = found->second; id >= 0; id = FNextSame[static_cast<std::size_t>(id)]) set.Add(id);
  }
}

bool TMacroCatalogue::ReplaceFirst(std::string& line, int id, std::string_view text, TMacroSet& present) const {
  const std::string& macroText = Text(id);
  const std::size_t pos = line.find(macroText);
  if (pos == std::string::npos) return false;
  line.replace(pos, macroText.size(), text);
  // Runs after the edit, on the new positions, and even for empty text, since the two sides may
  // now join. It only adds: id stays in present although its last occurrence may be gone, and a
  // later call then returns false.
  AddAround(line, pos, text.size(), present);
  return true;
}

const TMacroCatalogue& TemplateMacros() {
  static const TMacroCatalogue catalogue(TemplateMacroTexts());
  return catalogue;
}
