#include "engine/orb_table.h"

TOrbTable BuildOrbTable() {
  TOrbTable orbs;
  for (auto& row : orbs) row.fill(50);
  // The major kinds, conjunction to opposition: orb of the Sun and the Moon, orb of every other
  // object (tenths of a degree).
  static constexpr std::uint8_t Major[AspectOpposition][2] = {{100, 70}, {70, 50}, {70, 50}, {90, 60}, {100, 70}};
  for (int kind = AspectConjunction; kind <= AspectOpposition; ++kind)
    for (int obj = 0; obj < ObjectCount; ++obj) orbs[kind - 1][obj] = Major[kind - 1][obj <= ocMoon ? 0 : 1];
  return orbs;
}

double PairOrb(const TOrbTable& orbs, int aspect, ObjectCode a, ObjectCode b) {
  const auto& row = orbs[aspect - 1];
  return (row[a] + row[b]) * 0.5 / 10.0;
}
