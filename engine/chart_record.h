// The chart record: one person's birth data, object selection and every position the chart
// computation derives. A plain, trivially copyable value: charts are duplicated and exchanged by
// copying the whole record, and nothing depends on its binary layout.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "base/numbers.h"  // NotComputed, which the blocks hold for what is not computed
#include "base/short_string.h"

// Chart objects, numbered 0..39; every 40-entry block of the record is indexed by this code and
// every 10-entry block by the bodies 0..9.
using ObjectCode = int;
inline constexpr ObjectCode ocSun = 0;
inline constexpr ObjectCode ocMoon = 1;
inline constexpr ObjectCode ocMercury = 2;
inline constexpr ObjectCode ocVenus = 3;
inline constexpr ObjectCode ocMars = 4;
inline constexpr ObjectCode ocJupiter = 5;
inline constexpr ObjectCode ocSaturn = 6;
inline constexpr ObjectCode ocUranus = 7;
inline constexpr ObjectCode ocNeptune = 8;
inline constexpr ObjectCode ocPluto = 9;
inline constexpr ObjectCode ocChiron = 10;
inline constexpr ObjectCode ocCeres = 11;
inline constexpr ObjectCode ocJuno = 12;
inline constexpr ObjectCode ocPallas = 13;
inline constexpr ObjectCode ocVesta = 14;
inline constexpr ObjectCode ocEclipsePrev = 15;
inline constexpr ObjectCode ocEclipseNext = 16;
inline constexpr ObjectCode ocNewMoon = 17;
inline constexpr ObjectCode ocAsc = 18;  // cusp of house n is 17 + n
inline constexpr ObjectCode ocIC = 21;
inline constexpr ObjectCode ocDsc = 24;
inline constexpr ObjectCode ocMC = 27;
inline constexpr ObjectCode ocCusp12 = 29;
inline constexpr ObjectCode ocNorthNode = 30;
inline constexpr ObjectCode ocSouthNode = 31;
inline constexpr ObjectCode ocWhiteMoon = 32;
inline constexpr ObjectCode ocBlackMoon = 33;
inline constexpr ObjectCode ocPicture = 34;
inline constexpr ObjectCode ocFortune = 35;
inline constexpr ObjectCode ocSaturnPoint = 36;
inline constexpr ObjectCode ocProserpine = 37;
inline constexpr ObjectCode ocEastPoint = 38;
inline constexpr ObjectCode ocVertex = 39;

inline constexpr int ObjectCount = 40;
inline constexpr int BodyCount = 10;

inline constexpr bool IsObjectCode(int n) { return n >= 0 && n < ObjectCount; }
inline constexpr bool IsBody(int n) { return n >= 0 && n < BodyCount; }
// Object code of the cusp of house 1..12.
inline constexpr ObjectCode CuspObject(int house) { return 17 + house; }

// Values of the selection flags that the system writes; any other nonzero value acts as FlagNoAspects.
inline constexpr std::int16_t FlagNotSelected = 0;
inline constexpr std::int16_t FlagAllAspects = 1;
inline constexpr std::int16_t FlagNoAspects = 9;
inline constexpr std::int16_t FlagConjunctionsOnly = 17;

// A set of the numbers 0..207: number n in bit (n mod 8) of byte (n div 8). Numbers outside the
// range are never members and cannot be added.
struct TObjectSet {
  static constexpr int MaxMember = 207;
  std::array<std::uint8_t, 26> Bits{};

  static constexpr bool InRange(int n) { return n >= 0 && n <= MaxMember; }
  bool Contains(int n) const { return InRange(n) && (Bits[n >> 3] >> (n & 7)) & 1u; }
  void Include(int n) {
    if (InRange(n)) Bits[n >> 3] = static_cast<std::uint8_t>(Bits[n >> 3] | (1u << (n & 7)));
  }
  void Exclude(int n) {
    if (InRange(n)) Bits[n >> 3] = static_cast<std::uint8_t>(Bits[n >> 3] & ~(1u << (n & 7)));
  }
  void Clear() { Bits.fill(0); }
  bool Empty() const {
    for (auto b : Bits)
      if (b) return false;
    return true;
  }
  int Count() const {
    int c = 0;
    for (int n = 0; n <= MaxMember; ++n) c += Contains(n);
    return c;
  }
  friend bool operator==(const TObjectSet&, const TObjectSet&) = default;
};

// Birth data as typed: packed sexagesimal clock time (H.MMSS, local), zone (H.MM, east positive),
// latitude and longitude (D.MMSS, north and east positive).
struct TBirthData {
  std::int32_t Year = 0;
  std::int32_t Month = 0;
  std::int32_t Day = 0;
  double Time = 0;
  double Zone = 0;
  ShortString<78> TownName;
  double Latitude = 0;
  double Longitude = 0;
};

using TObjectBlock = std::array<double, ObjectCount>;
using TBodyBlock = std::array<double, BodyCount>;

// One person's chart. Angles in degrees, distances in AU, moments T in Julian centuries (UT) from
// JD 2415020.0. The *Next blocks hold the same quantity one speed step later.
struct TChartRec {
  double T = 0;
  TBirthData Birth;
  NameString<255> PersonName;  // as typed
  std::array<std::int16_t, ObjectCount> ObjectFlags{};
  TObjectBlock Lon{};
  TObjectBlock LonNext{};
  TObjectBlock HelioLon{};
  TObjectBlock SidLon{};  // Lon + NegAyanamsa, not reduced to [0, 360)
  TObjectBlock SidLonNext{};
  TObjectBlock NodeLon{};
  TObjectBlock NodeLonNext{};
  TObjectBlock EqDeclLon{};
  TObjectBlock EqDeclLonNext{};
  TObjectBlock Decl{};
  TObjectBlock DeclNext{};
  TBodyBlock Lat{};
  TBodyBlock RA{};
  TBodyBlock Dist{};
  TBodyBlock HelioLat{};
  TBodyBlock HelioDist{};
  TBodyBlock Mundane{};
  TBodyBlock Speed{};  // degrees per day, positive when direct
  TBodyBlock Altitude{};
  TBodyBlock Phase{};
  TBodyBlock PhaseNext{};
  double TopoMoonLon = 0;
  double TopoMoonLat = 0;
  double NegAyanamsa = 0;
  std::array<std::int16_t, ObjectCount> House{};
  std::array<TObjectSet, 12> CuspRulers{};  // index house - 1
  std::array<TObjectSet, BodyCount> RuledHouses{};
  double PrevEclipseT = 0;
  double NextEclipseT = 0;
};

// Exchanges two whole charts (the report puts the man first).
inline void ExchangeCharts(TChartRec& a, TChartRec& b) { std::swap(a, b); }

// The chart records of a page, numbered 1 (person 1) and 2 (person 2).
struct TCharts {
  std::array<TChartRec, 2> Records{};
  // n is 1 or 2; any other number throws std::out_of_range.
  TChartRec& operator[](int n) { return Records.at(Slot(n)); }
  const TChartRec& operator[](int n) const { return Records.at(Slot(n)); }

 private:
  static std::size_t Slot(int n) { return n == 1 ? 0 : n == 2 ? 1 : 2; }  // 2 makes at() throw
};
