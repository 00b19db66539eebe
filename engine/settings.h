// Settings that steer the chart engine, and the engine's reference tables: chart objects, house
// systems, aspect kinds, sign rulers and ayanamsas.
//
// The settings live in one process-wide object holding the built-in values, where the host starts;
// the computations take the settings they read as arguments, so a test passes its own. The tables
// are constant data.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>

#include "engine/chart_record.h"

// House systems by the code the setting HouseSystem holds; HouseSystemNames names them.
enum class THouseSystem : std::uint8_t {
  Topocentric = 0,      // "TOPOCENTR"
  Placidus = 1,         // "PLACIDUS"
  Regiomontanus = 2,    // "REGIMONT"
  Campanus = 3,         // "CAMPANUS"
  Koch = 4,             // "KOCH"
  EqualFromAsc = 5,     // "EQUAL HOUSES ASC"
  EqualFromMC = 6,      // "EQUAL HOUSES MC"
  Solar = 7,            // "SOLAR"
  EastPoint30 = 8,      // "30-EP"
  DayOfEastPoints = 9,  // "1 DAY - 12 EP": East Points at twelve moments of one sidereal day
  Morinus = 10,         // "MORINUS"
  WholeSign = 11,       // "WHOLE HOUSE"
};
inline constexpr int HouseSystemCount = 12;

// Aspect numbers (rows of AspectTable) that the code names. Plain numbers: they are the stored
// byte of a found aspect, the members of the kind sets of the settings and the rows of the orb
// table.
inline constexpr int AspectConjunction = 1;
inline constexpr int AspectSextile = 2;
inline constexpr int AspectSquare = 3;
inline constexpr int AspectTrine = 4;
inline constexpr int AspectOpposition = 5;
inline constexpr int AspectAntiscion = 19;
inline constexpr int AspectContraAntiscion = 20;
inline constexpr int AspectParallel = 22;
inline constexpr int AspectContraparallel = 23;

// Forecast techniques of the aspect finder are numbered 1..15; tables per technique keep row 0 for
// the first chart.
inline constexpr int TechniqueCount = 15;
using TTechniqueSets = std::array<TObjectSet, TechniqueCount + 1>;
using TTechniqueFlags = std::array<std::array<std::int16_t, ObjectCount>, TechniqueCount + 1>;

// n added to a set, in a constant expression too; numbers outside the set's range are left out.
constexpr void IncludeIn(TObjectSet& set, int n) {
  if (TObjectSet::InRange(n)) set.Bits[n >> 3] = static_cast<std::uint8_t>(set.Bits[n >> 3] | (1u << (n & 7)));
}
// The set of the given small numbers (object codes, aspect kinds, techniques, options).
constexpr TObjectSet SetOf(std::initializer_list<int> members) {
  TObjectSet set;
  for (int n : members) IncludeIn(set, n);
  return set;
}
// The set of first..last.
constexpr TObjectSet SetOfRange(int first, int last) {
  TObjectSet set;
  for (int n = first; n <= last; ++n) IncludeIn(set, n);
  return set;
}
// Initial values of the settings that are tables (see TSettings).
ShortString<51> InitialPictureFormula();
TObjectSet InitialEnabledAspects();
TTechniqueSets InitialTechniqueOptions();
TTechniqueSets InitialTechniqueAspects();
TTechniqueFlags InitialTechniqueFlags();

struct TSettings {
  THouseSystem HouseSystem = THouseSystem::Placidus;  // when a calculation names none
  std::uint8_t PolarHouseChoice = 0;                  // what replaces systems 0..4 beyond PolarLatitudeLimit
  double PolarLatitudeLimit = 66.0;                   // degrees of absolute latitude
  std::uint8_t HousePosMode = 0;                      // 0: house of a point between cusps; 1: by the cusp's sign
  std::int32_t AyanamsaIndex = 1;                     // column 0..17 of AyanamsaTable
  std::uint8_t DeltaTMode = 1;                        // 0: theories at T; 1: at T plus Delta T
  std::uint8_t ApparentPositions = 1;                 // 1: light time and aberration; 0: true positions
  std::uint8_t TopocentricMode = 0;                   // nonzero: positions as seen from the birthplace
  std::uint8_t NodeMode = 0;                          // 0: true lunar node; 1: mean node
  std::uint8_t NightFormulaMode = 1;                  // 1: Fortune and Saturn points reversed in a night chart
  std::uint8_t WhiteMoonMode = 0;                     // 1: White Moon from its linear formula
  std::uint8_t HelioCuspMode = 1;                     // heliocentric cusps: 0 none, 1 multiples of 30, 2 copies
  std::uint8_t EclipseMode = 1;                       // 1: an eclipse anywhere counts; 0: visible at the birthplace
  std::uint8_t EclipseThreshold = 50;                 // smallest obscuration in percent
  std::int32_t EphemerisMode = 0;    // 2: external ephemeris for all; 1: for Pluto outside 1897..2050
  std::uint8_t SortMode = 0;         // order of found aspects (0: as found)
  double BetweenChartsOrb = 1.0;     // orb factor between two charts
  double ParallelOrb = 1.0 / 6.0;    // degrees, parallels and contraparallels
  std::int32_t AspectCount = 24;     // aspect kinds in use: rows 1..AspectCount of AspectTable
  std::uint8_t AspectsInChart1 = 0;  // synastry list also holds aspects within chart 1
  std::uint8_t AspectsBetweenCharts = 1;
  std::uint8_t AspectsInChart2 = 0;

  // Picture point, external ephemeris and aspect finder.
  ShortString<51> PictureFormula = InitialPictureFormula();  // bytes: initially Sun + Moon - Mercury
  ShortString<83> EphemerisPath = "EPHE/";                   // data folder of the external ephemeris
  ShortString<83> EphemerisPathAlt;                          // tried once after a failure; empty: none
  TObjectSet EnabledAspects = InitialEnabledAspects();       // kinds searched by longitude at all
  // Kinds within one chart and between two charts, the parallels' too.
  TObjectSet NatalAspectKinds = SetOfRange(AspectConjunction, AspectOpposition);
  TObjectSet SynastryAspectKinds = SetOfRange(AspectConjunction, AspectOpposition);
  TObjectSet EnabledTechniques = SetOf({1});  // techniques compared at all
  // Per technique: 1 compare with the first chart, 2 among its own objects, 4 with the fixed stars.
  TTechniqueSets TechniqueOptions = InitialTechniqueOptions();
  TTechniqueSets TechniqueAspects = InitialTechniqueAspects();  // kinds compared per technique
  TTechniqueFlags TechniqueFlags = InitialTechniqueFlags();     // rows 1..15; row 0 is per call
  double ProgressionYearDays = 365.2422;                        // divisor of technique 11's time
};

// The process-wide settings: the built-in values, constant.
const TSettings& Settings();

// ---- Constants -----------------------------------------------------------------------------
inline constexpr double TropicalYearDays = 365.24219879;
// -1 for false, +1 for true.
inline constexpr std::array<std::int8_t, 2> SignFactor = {-1, 1};

// ---- Chart objects -------------------------------------------------------------------------
// Display names (at most 14 bytes) and short names (at most 5; the report's key vocabulary),
// stored exactly, blanks included.
extern const std::array<std::string_view, ObjectCount> ObjectNames;
extern const std::array<std::string_view, ObjectCount> ObjectAbbrevs;

struct TObjectPeriod {
  double Period;               // Julian centuries
  std::uint8_t CanRetrograde;  // 0/1
  std::uint8_t ObjectClass;    // 0 bodies, 1 small bodies, 2 cusps, 3 points, 4 hypothetical, 5 points 35, 36
};
extern const std::array<TObjectPeriod, ObjectCount> ObjectPeriods;

// Objects the chart computation can compute: 0..9 and 15..39.
void FillComputableObjects(TObjectSet& set);

// ---- Signs and houses ----------------------------------------------------------------------
// Ruler of sign s (1..12) at [s - 1], one planet each.
inline constexpr std::array<ObjectCode, 12> SignRulers = {ocMars,    ocVenus,   ocMercury, ocMoon,
                                                          ocSun,     ocMercury, ocVenus,   ocPluto,
                                                          ocJupiter, ocSaturn,  ocUranus,  ocNeptune};
// The ruler of sign 1..12; none for any other number.
inline std::optional<ObjectCode> SignRuler(int sign) {
  if (sign < 1 || sign > 12) return std::nullopt;
  return SignRulers[static_cast<std::size_t>(sign - 1)];
}

// Name of house system code c at [c].
extern const std::array<std::string_view, HouseSystemCount> HouseSystemNames;

// ---- Aspects -------------------------------------------------------------------------------
// Angle markers of the kinds that are not angles.
inline constexpr double AngleAntiscia = 1000;
inline constexpr double AngleContraAntiscia = 2000;
inline constexpr double AngleParallel = 3000;
inline constexpr double AngleContraParallel = 4000;

struct TAspectKind {
  std::string_view Name;  // at most 10 bytes; angles end in the degree sign, byte 0xB0
  double Angle;           // degrees, or one of the markers above
  std::uint8_t Nature;
  double Weight;
};
inline constexpr int AspectKindCount = 84;
// Aspect number k (1..84) at [k - 1].
extern const std::array<TAspectKind, AspectKindCount> AspectTable;

// ---- Ayanamsa ------------------------------------------------------------------------------
inline constexpr int AyanamsaRowCount = 201;
inline constexpr int AyanamsaColumnCount = 18;
struct TAyanamsaRow {
  double T;                                      // January 1, 0:00 of every 25th year, -1499..3500
  std::array<float, AyanamsaColumnCount> Value;  // degrees
};
extern const std::array<TAyanamsaRow, AyanamsaRowCount> AyanamsaTable;

// Ayanamsa in degrees at T from column `column` (the setting AyanamsaIndex), interpolated between
// rows and held at the first and last row outside the table. A column outside 0..17 throws
// std::out_of_range.
double Ayanamsa(double T, int column);
