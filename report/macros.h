// The macros of the template language, numbered, with their texts built once, and the scan that
// tells which of them a line holds.
//
// Every macro opens with "[", "{" or "(" and holds its closer ("]", "}" or ")") only as its last
// character. So the text from an opener to the first closer after it is the only macro that can
// start there, and one look-up per opener finds every macro of a line. A template line is scanned
// once before its passes; after that only the text that a replacement brings in, with the few
// characters before it that could join it into a macro, is scanned again.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Numbers of the template macros, in the order of the families of a pass; within a family in the
// order of its arguments.
namespace macro {
inline constexpr int PlanetInSign = 0;  // + planet 0..9, and so the three after it
inline constexpr int PlanetInSignMater = 10;
inline constexpr int PlanetInHouse = 20;
inline constexpr int PlanetInHouseMater = 30;
inline constexpr int CuspInSign = 40;         // + cusp 1..12 - 1
inline constexpr int CuspInSignMater = 52;    // + cusp - 1
inline constexpr int Conjunction = 64;        // + object 0..39
inline constexpr int ConjunctionMater = 104;  // + object
inline constexpr int RulerOfCusp = 144;       // + cusp - 1
inline constexpr int RulerOfAscendant = 156;
inline constexpr int AnyPlanetInHouse = 157;  // + house 1..12 - 1
inline constexpr int MaterFirst = 169;        // + house - 1
inline constexpr int MaterLast = 181;
inline constexpr int ArchetypeBar = 182;  // + kind 1..10 - 1
inline constexpr int HouseVerdict = 192;  // + house - 1
inline constexpr int PlanetInHouseVerdict = 204;
inline constexpr int PlanetDefVerdict = 205;  // + planet
inline constexpr int HarmonicBar = 215;
inline constexpr int DensityBar = 216;
inline constexpr int SynastryAspects = 217;  // + variant 1..5 - 1
inline constexpr int Test = 222;
inline constexpr int Name = 223;  // + row of the name, pronoun and birthplace table
inline constexpr int NameCount = 29;
inline constexpr int Count = Name + NameCount;
}  // namespace macro

// A set of macro numbers.
class TMacroSet {
 public:
  static constexpr int Capacity = 320;
  void Clear() { FBits.fill(0); }
  void Add(int id) { FBits[id >> 6] |= Bit(id); }
  void Remove(int id) { FBits[id >> 6] &= ~Bit(id); }
  bool Has(int id) const { return (FBits[id >> 6] & Bit(id)) != 0; }
  // The smallest member from id on; -1 for none.
  int NextFrom(int id) const {
    for (int word = id >> 6; word < Words; ++word) {
      std::uint64_t bits = FBits[static_cast<std::size_t>(word)];
      if (word == id >> 6) bits &= ~std::uint64_t{0} << (id & 63);
      if (bits) return (word << 6) + std::countr_zero(bits);
    }
    return -1;
  }

 private:
  static std::uint64_t Bit(int id) { return std::uint64_t{1} << (id & 63); }
  static constexpr int Words = Capacity / 64;
  std::array<std::uint64_t, Words> FBits{};
};

// A numbered list of macro texts and the scan for them.
class TMacroCatalogue {
 public:
  explicit TMacroCatalogue(std::vector<std::string> texts);

  int Count() const { return static_cast<int>(FTexts.size()); }
  const std::string& Text(int id) const { return FTexts[static_cast<std::size_t>(id)]; }

  // Adds to the set every macro that starts at one of the positions from..to-1 of the line.
  void AddStartingIn(std::string_view line, std::size_t from, std::size_t to, TMacroSet& set) const;
  void AddAll(std::string_view line, TMacroSet& set) const { AddStartingIn(line, 0, line.size(), set); }
  // After text was put at pos of the line: adds the macros that may start in it or join across
  // its edges.
  void AddAround(std::string_view line, std::size_t pos, std::size_t length, TMacroSet& set) const {
    AddStartingIn(line, pos >= FLongest ? pos - FLongest + 1 : 0, pos + length, set);
  }

  // Replaces the first occurrence of macro id in the line by text, keeping present up to date;
  // false when it does not occur.
  bool ReplaceFirst(std::string& line, int id, std::string_view text, TMacroSet& present) const;

 private:
  std::vector<std::string> FTexts;
  std::unordered_map<std::string_view, int> FIds;  // the first number of each text
  std::vector<int> FNextSame;                      // the next number with the same text, -1 for none
  std::size_t FLongest = 0;
};

// The template macros, numbered as above.
const TMacroCatalogue& TemplateMacros();
inline const std::string& MacroText(int id) { return TemplateMacros().Text(id); }
