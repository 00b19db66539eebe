/*
 * Fills the tables that the engine reads by number and builds the start values of those settings
 * that are sets or arrays. The Initial functions are default member initialisers of TSettings, so
 * they run when one is constructed, and Settings() hands out a single shared object built that
 * way. The aspect and ayanamsa tables come from constexpr functions that derive their rows from
 * short lists. Ayanamsa() looks a moment up in the latter and interpolates.
 */
#include "engine/settings.h"

#include <algorithm>
#include <stdexcept>

#include "engine/calendar.h"
#include "engine/epochs.h"

// The length 5 is spelled out because the first byte is zero; measured as a C string, the literal
// would end before its first code.
ShortString<51> InitialPictureFormula() {
  // Sun, plus, Moon, minus, Mercury.
  return ShortString<51>(std::string_view("\x00\xFA\x01\xFB\x02", 5));
}

TObjectSet InitialEnabledAspects() {
  TObjectSet set;
  for (int k = 1; k <= AspectKindCount; ++k)
    if (k != AspectParallel && k != AspectContraparallel) set.Include(k);  // by declination only
  return set;
}

TTechniqueSets InitialTechniqueOptions() {
  TTechniqueSets t{};
  // Row 0 is skipped and keeps the empty set; the two lines below replace the sets of techniques
  // 2, 4 and 11.
  for (int i = 1; i <= TechniqueCount; ++i) t[i] = SetOf({1});
  t[2] = t[11] = SetOf({1, 2, 3, 4, 5, 6});
  t[4] = SetOf({1, 3, 4, 5, 6});
  return t;
}

TTechniqueSets InitialTechniqueAspects() {
  TTechniqueSets t{};
  for (int i = 1; i <= TechniqueCount; ++i) t[i] = SetOfRange(AspectConjunction, AspectOpposition);
  return t;
}

TTechniqueFlags InitialTechniqueFlags() {
  TTechniqueFlags f{};
  const auto take = [&f](std::initializer_list<int> techniques, int firstObject, int lastObject) {
    for (int i : techniques)
      for (int o = firstObject; o <= lastObject; ++o) f[i][o] = FlagAllAspects;
  };
  take({1, 3, 4, 5, 7, 9, 14, 15}, ocSun, ocPluto);
  take({2, 8, 10, 11, 13}, ocSun, ocSaturn);
  take({12}, ocSun, ocSun);
  // Technique 6 is in none of the lists above, so Asc and MC are the only objects it starts with.
  for (int i : {3, 4, 5, 6, 14, 15}) f[i][ocAsc] = f[i][ocMC] = FlagAllAspects;
  return f;
}

const TSettings& Settings() {
  // Built on the first call, once even if threads race for it, so code that runs during static
  // initialisation can call it too.
  static const TSettings builtIn;
  return builtIn;
}

const std::array<std::string_view, ObjectCount> ObjectNames = {
    "Sun",          "Moon",       "Mercury", "Venus",       "Mars",       "Jupiter",    "Saturn",     "Uranus",
    "Neptune",      "Pluto",      "Chiron",  "Ceres",       "Juno",       "Pallas",     "Vesta",      "Eclipse",
    "Eclipse Next", "New Moon",   "Asc",     "2-H",         "3- H",       "IC",         "5- H",       "6- H",
    "DSC",          "8- H",       "9- H",    "MC",          "11- H",      "12- H",      "North Node", "South Node",
    "White Moon",   "Black Moon", "Picture", "Prs Fortune", "Prs Saturn", "Proserpine", "Ep",         "Vx",
};

const std::array<std::string_view, ObjectCount> ObjectAbbrevs = {
    "SUN",  "SEL", "MER", "VEN", "MAR",   "JUP",   "SAT",   "URA", "NEP", "PLU",  "CHIR", "CER", "JUNE", "PAL",
    "VEST", "",    "",    "",    "H1",    "H2",    "H3",    "H4",  "H5",  "H6",   "H7",   "H8",  "H9",   "H10",
    "H11",  "H12", "N+",  "N-",  "WMOON", "BMOON", "PICTU", "",    "",    "PROS", "",     "",
};

namespace {
// Lets the table be written in days while Period is stored in Julian centuries: 365.256366 days
// becomes about 0.0100002.
constexpr TObjectPeriod P(double days, std::uint8_t retro, std::uint8_t cls) {
  return {days / DaysPerCentury, retro, cls};
}
}  // namespace

// Indexed by object code, in the order of ObjectNames. Mercury and Venus carry the Sun's period
// because, seen from the Earth, they keep pace with it on average.
const std::array<TObjectPeriod, ObjectCount> ObjectPeriods = {
    P(365.256366, 0, 0),
    P(27.321662, 0, 0),
    P(365.256366, 1, 0),
    P(365.256366, 1, 0),
    P(686.98, 1, 0),
    P(4331.93616, 1, 0),
    P(10755.693431, 1, 0),
    P(30686.873181, 1, 0),
    P(60191.632005, 1, 0),
    P(90554.267516, 1, 0),
    P(18518.175, 1, 1),
    P(1680.15, 1, 1),
    P(1592.49, 1, 1),
    P(1683.8025, 1, 1),
    P(1325.8575, 1, 1),
    P(365, 0, 1),
    P(365, 0, 3),
    P(365, 0, 3),
    P(1, 0, 2),
    P(1, 0, 2),
    P(1, 0, 2),
    P(1, 0, 2),
    P(1, 0, 2),
    P(1, 0, 2),
    P(1, 0, 2),
    P(1, 0, 2),
    P(1, 0, 2),
    P(1, 0, 2),
    P(1, 0, 2),
    P(1, 0, 2),
    P(6570, 1, 3),
    P(6570, 1, 3),
    P(3285, 0, 3),
    P(3285, 0, 3),
    P(3285, 1, 3),
    P(1, 0, 5),
    P(1, 0, 5),
    P(182500, 1, 4),
    P(1, 0, 3),
    P(1, 0, 3),
};

void FillComputableObjects(TObjectSet& set) {
  set.Clear();
  for (int n = 0; n < ObjectCount; ++n)
    if (n < ocChiron || n > ocVesta) set.Include(n);
}

const std::array<std::string_view, HouseSystemCount> HouseSystemNames = {
    "TOPOCENTR",       "PLACIDUS", "REGIMONT", "CAMPANUS",      "KOCH",    "EQUAL HOUSES ASC",
    "EQUAL HOUSES MC", "SOLAR",    "30-EP",    "1 DAY - 12 EP", "MORINUS", "WHOLE HOUSE",
};

namespace {
// The degree sign is byte 0xB0 of the single-byte code page.
constexpr std::array<TAspectKind, AspectKindCount> MakeAspectTable() {
  std::array<TAspectKind, AspectKindCount> t{};
  // Position decides the aspect number: index 18 is number 19, AspectAntiscion. A row moved or
  // inserted would no longer agree with the Aspect constants or with numbers already stored in
  // found aspects.
  const TAspectKind used[24] = {
      {"  0\xB0", 0, 1, 1.0},
      {" 60\xB0", 60, 2, 1.0},
      {" 90\xB0", 90, 3, 1.0},
      {"120\xB0", 120, 4, 1.0},
      {"180\xB0", 180, 5, 1.0},
      {" 30\xB0", 30, 2, 0.3},
      {"150\xB0", 150, 6, 1.0},
      {" 45\xB0", 45, 3, 0.3},
      {"135\xB0", 135, 3, 0.5},
      {" 72\xB0", 72, 7, 1.0},
      {" 36\xB0", 36, 7, 0.5},
      {"144\xB0", 144, 7, 0.5},
      {"108\xB0", 108, 7, 0.3},
      {" 51\xB0", 51.428571, 1, 0.1},
      {" 40\xB0", 40, 1, 0.2},
      {" 80\xB0", 80, 1, 0.2},
      {" 20\xB0", 20, 1, 0.1},
      {"100\xB0", 100, 1, 0.2},
      {"Antis", AngleAntiscia, 1, 0.2},
      {"ContrAntis", AngleContraAntiscia, 1, 0.2},
      {" 18\xB0", 18, 7, 0.3},
      {"Parallel", AngleParallel, 1, 0.2},
      {"ContrParal", AngleContraParallel, 1, 0.2},
      {"22.5\xB0", 22.5, 3, 0.3},
  };
  // The placeholders have angle 0, the same as a conjunction, so a search by angle must stop at
  // AspectCount.
  for (int k = 0; k < AspectKindCount; ++k) t[k] = k < 24 ? used[k] : TAspectKind{"  \xB0", 0, 1, 1.0};
  return t;
}
}  // namespace

const std::array<TAspectKind, AspectKindCount> AspectTable = MakeAspectTable();

namespace {
// Rows on January 1, 0:00 of the years -1500 + 25 i as the calendar reads them (year 0 being
// read as the astronomical year 0), so the first row is the astronomical year -1499 and the last
// 3500. Every column is the column-1 curve plus a constant; a few rows keep fixed reference values
// where the curve strays from them.
constexpr double ColumnOffset[AyanamsaColumnCount] = {
    +0.8833, 0,       +3.9526, -1.446,  -3.7995, -0.0966, +4.5026, -1.3783, -1.0949,
    +1.9756, +0.5756, -0.2744, +0.7756, +0.6644, +0.9014, -3.6103, -3.8648, +2.9951,
};

// Value replaces the column-1 curve before the offsets are added, so a pinned year shifts the 18
// columns alike.
struct PinnedRow {
  int Year;
  double Value;
};
constexpr PinnedRow Pinned[] = {{-1500, -24.6660}, {1000, 10.8026}, {1950, 23.1587},
                                {2000, 23.8571},   {2025, 24.2064}, {3500, 44.8787}};

// The calendar's own T of January 1, 0:00 of a year, in integer arithmetic so that it is constant.
constexpr double JanuaryFirstT(int year) {
  const long long y = year < 0 ? year + 1 : year;
  const long long Y = y - 1;                                     // January counts as month 13 of the year before
  // Integer division drops the fraction toward zero, as Trunc does. For the first row Y is -1500,
  // and -2191503 / 4 gives -547875.
  long long days = Y < 0 ? (1461 * Y - 3) / 4 : (1461 * Y) / 4;  // Trunc(365.25 Y [- 0.75])
  days += 428 + 1;                                               // Trunc(30.6001 * 14) and day 1
  // The Gregorian calendar began in October 1582, so January 1 of 1583 is the first to need the
  // correction. For 2000, Y is 1999 and A is 19, which makes it -13 days.
  if (y >= 1583) {
    const long long A = Y / 100;
    days += 2 - A + A / 4;
  }
  return (static_cast<double>(days) + 1720994.5 - JulianDay1900) / DaysPerCentury;
}

constexpr std::array<TAyanamsaRow, AyanamsaRowCount> MakeAyanamsaTable() {
  std::array<TAyanamsaRow, AyanamsaRowCount> t{};
  for (int i = 0; i < AyanamsaRowCount; ++i) {
    const int year = -1500 + 25 * i;
    const double T = JanuaryFirstT(year);
    double base = 22.4619 + 1.39636 * T + 0.000287 * T * T;
    // Only an exact year matches. In 2000 the curve gives about 23.8585, and the pinned 23.8571
    // takes its place.
    for (const auto& p : Pinned)
      if (p.Year == year) base = p.Value;
    t[i].T = T;
    for (int c = 0; c < AyanamsaColumnCount; ++c) t[i].Value[c] = static_cast<float>(base + ColumnOffset[c]);
  }
  return t;
}
}  // namespace

// constinit makes the build fail should the table ever need run-time initialisation, so it can be
// read before main starts.
constinit const std::array<TAyanamsaRow, AyanamsaRowCount> AyanamsaTable = MakeAyanamsaTable();

double Ayanamsa(double T, int column) {
  if (column < 0 || column >= AyanamsaColumnCount) throw std::out_of_range("Ayanamsa: column outside 0..17");
  // The rows' moments increase, so the first pair of rows around T is the one whose upper row is
  // the first at or after T; a T on the first row belongs to the first pair.
  const auto after = std::lower_bound(AyanamsaTable.begin(), AyanamsaTable.end(), T,
                                      [](const TAyanamsaRow& r, double t) { return r.T < t; });
  const auto upper = after - AyanamsaTable.begin();
  // The row count is tested first because after may be the end iterator, which must not be read.
  // When T equals the first row's moment, upper is 0 and rows 0 and 1 are used.
  if (upper < AyanamsaRowCount && (upper > 0 || T == after->T)) {
    const auto& b = AyanamsaTable[upper > 0 ? upper : 1];
    const auto& a = AyanamsaTable[upper > 0 ? upper - 1 : 0];
    return static_cast<double>(Interpolate(a.Value[column], b.Value[column], a.T, b.T, T));
  }
  return T < AyanamsaTable[0].T ? AyanamsaTable[0].Value[column]
                                : AyanamsaTable[AyanamsaRowCount - 1].Value[column];
}
