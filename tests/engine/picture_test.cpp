/*
 * Checks the picture point, an extra chart object whose longitude comes from a formula stored as
 * raw bytes: object codes as operands, 250 and 251 as plus and minus, and the marks 253 and 254
 * around rate and degree text. EvalFormula is tried on hand-made longitudes, FormulaObjects on
 * which operands it finds, and ObjectPeriodInfo on the period derived from them. The last tests
 * run CalcChart, where the formula's operands must be computed for the point even when they are
 * not selected themselves.
 */
#include "engine/picture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <stdexcept>
#include <string>

#include "engine/angles.h"
#include "engine/calendar.h"
#include "engine/chart.h"
#include "engine/settings.h"

namespace {

constexpr char Rate = static_cast<char>(FormulaRate);
constexpr char Degrees = static_cast<char>(FormulaDegrees);

std::string Bytes(std::initializer_list<int> bytes) {
  std::string s;
  // Appending byte by byte keeps zeros, which a C string would end at; 0 is the Sun's code and
  // opens many of the formulas here.
  for (int b : bytes) s += static_cast<char>(b);
  return s;
}

// A degree or rate literal around its text.
std::string Literal(char mark, const std::string& text) { return mark + text + mark; }

// Rates count from this moment, so a rate literal evaluated here adds 0.
const double T2000 = DateToCent(2000, 1, 1, 0);

// Sun 100, Moon 200, Mercury 90; every other object not computed.
TObjectBlock Lons(std::initializer_list<std::pair<int, double>> changes = {}) {
  TObjectBlock lons;
  lons.fill(NotComputed);
  lons[ocSun] = 100;
  lons[ocMoon] = 200;
  lons[ocMercury] = 90;
  // The changes go in last so that a case can override a default, as Lons({{ocSun, NotComputed}})
  // removes the Sun.
  for (auto [code, v] : changes) lons[code] = v;
  return lons;
}

struct FormulaCase {
  const char* Why;
  std::string Formula;
  TObjectBlock Lons;
  double T;
  double Expected;
};

class EvalFormulaCases : public testing::TestWithParam<FormulaCase> {};

TEST_P(EvalFormulaCases, Value) {
  const FormulaCase& c = GetParam();
  const double v = EvalFormula(c.Formula, c.Lons, c.T);
  // NotComputed is a marker, not a longitude, so it must come back exactly; real results get a
  // tolerance for rounding.
  if (c.Expected == NotComputed)
    EXPECT_EQ(v, NotComputed) << c.Why;
  else
    EXPECT_NEAR(v, c.Expected, 1e-9) << c.Why;
}

// Days between 1990 Jan 1 and 2000 Jan 1, and between 2000 Jan 1 and 2010 Jan 1.
constexpr double Days1990 = 3652, Days2010 = 3653;

// A sign stays in force until another sign byte: 100 - 200 - 90 = -190, reduced to 170. Degree
// text is packed, so 10.30 is 10 + 30/60 = 10.5. A rate is multiplied by the tropical years since
// 2000: 3652 / 365.24219879 is about 9.9988, giving 90.0012 for 1990. With both literals open, 254
// collects "12" and 253 collects "2"; the first adds 12, the second nothing at T2000. Two literals
// of 1e308 overflow a double, and the result is NotComputed.
INSTANTIATE_TEST_SUITE_P(
    Picture, EvalFormulaCases,
    testing::Values(
        FormulaCase{"initial formula: Sun + Moon - Mercury", Settings().PictureFormula.str(), Lons(), 0.5, 210},
        FormulaCase{"Sun not computed", Settings().PictureFormula.str(), Lons({{ocSun, NotComputed}}), 0.5,
                    NotComputed},
        FormulaCase{"Moon not computed", Settings().PictureFormula.str(), Lons({{ocMoon, NotComputed}}), 0.5,
                    NotComputed},
        FormulaCase{"Mercury not computed", Settings().PictureFormula.str(), Lons({{ocMercury, NotComputed}}), 0.5,
                    NotComputed},
        FormulaCase{"the minus holds for every later operand", Bytes({0, 251, 1, 2}), Lons(), 0.5, 170},
        FormulaCase{"reduced into the circle", Bytes({1, 250, 1}), Lons(), 0.5, 40},
        FormulaCase{"degree literal, packed D.MMSS", Bytes({0}) + Literal(Degrees, "10.30"), Lons(), 0.5, 110.5},
        FormulaCase{"subtracted degree literal", Bytes({0, 251}) + Literal(Degrees, "10.30"), Lons(), 0.5, 89.5},
        FormulaCase{"degree text that is no number adds nothing", Bytes({0}) + Literal(Degrees, "ab"), Lons(), 0.5,
                    100},
        FormulaCase{"empty degree text adds nothing", Bytes({0}) + Literal(Degrees, ""), Lons(), 0.5, 100},
        FormulaCase{"rate text that is no number adds nothing", Bytes({0}) + Literal(Rate, "1.2.3"), Lons(), 0.5,
                    100},
        FormulaCase{"an object code inside a literal is text, not an operand",
                    Bytes({0}) + Literal(Degrees, Bytes({5})), Lons(), 0.5, 100},
        FormulaCase{"rate at exactly 2000 Jan 1, 0 h adds 0", Bytes({0}) + Literal(Rate, "1"), Lons(), T2000, 100},
        FormulaCase{"positive rate before 2000 subtracts", Bytes({0}) + Literal(Rate, "1"), Lons(),
                    DateToCent(1990, 1, 1, 0), 100 - Days1990 / 365.24219879},
        FormulaCase{"rate 1.30 is 1.5 degrees a tropical year", Bytes({0}) + Literal(Rate, "1.30"), Lons(),
                    DateToCent(2010, 1, 1, 0), 100 + 1.5 * Days2010 / 365.24219879},
        FormulaCase{"a byte between two open literals goes into both", Bytes({254, '1', 253, '2', 254, 253}),
                    Lons(), T2000, 12},
        FormulaCase{"a sign byte inside a literal sets the sign", Bytes({254, '1', 251, '0', 254}), Lons(), 0.5,
                    350},
        FormulaCase{"literal text keeps 255 characters: the 5 after them is lost",
                    Bytes({0}) + Literal(Degrees, std::string(255, '0') + "5"), Lons(), 0.5, 100},
        FormulaCase{"254 zeros and a 5 read as 5", Bytes({0}) + Literal(Degrees, std::string(254, '0') + "5"),
                    Lons(), 0.5, 105},
        FormulaCase{"byte 40 names no object", Bytes({0, 250, 40}), Lons(), 0.5, NotComputed},
        FormulaCase{"byte 249 names no object", Bytes({0, 249}), Lons(), 0.5, NotComputed},
        FormulaCase{"byte 252 names no object", Bytes({0, 252}), Lons(), 0.5, NotComputed},
        FormulaCase{"byte 255 names no object", Bytes({255}), Lons(), 0.5, NotComputed},
        FormulaCase{"a sum beyond the doubles has no value",
                    Bytes({0}) + Literal(Degrees, "1e308") + Literal(Degrees, "1e308"), Lons(), 0.5, NotComputed},
        FormulaCase{"empty formula", "", Lons(), 0.5, 0}));

// Read as Sun, plus, Moon, minus, Mercury.
TEST(PictureFormula, InitialBytes) { EXPECT_EQ(Settings().PictureFormula.view(), Bytes({0, 250, 1, 251, 2})); }

// FormulaObjects keeps one open-or-closed state where EvalFormula tracks two: after 253 the 7 is
// literal text, 254 closes it and 8 counts as an operand.
TEST(FormulaObjects, OperandsOnly) {
  struct Case {
    const char* Why;
    std::string Formula;
    std::initializer_list<int> Objects;
  } const cases[] = {
      {"initial formula", Settings().PictureFormula.str(), {0, 1, 2}},
      {"literal text is no operand", Bytes({0}) + Literal(Degrees, Bytes({5})) + Bytes({3}), {0, 3}},
      {"bytes beyond 39 are never objects", Bytes({40, 100, 200, 249, 39}), {39}},
      // One state for both marks: the rate mark opens, the degree mark closes.
      {"either mark flips the one state", Bytes({253, 7, 254, 8}), {8}},
  };
  for (const Case& c : cases) {
    TObjectSet expected;
    for (int o : c.Objects) expected.Include(o);
    EXPECT_EQ(FormulaObjects(c.Formula), expected) << c.Why;
  }
}

// The point takes the shortest period among its operands and can turn retrograde as soon as one of
// them can; for another object, such as Mars, the formula changes nothing.
TEST(ObjectPeriodInfo, PicturePointFromItsOperands) {
  const std::string_view initialFormula = Settings().PictureFormula;
  const TObjectPeriod initial = ObjectPeriodInfo(ocPicture, initialFormula);
  EXPECT_EQ(initial.Period, ObjectPeriods[ocMoon].Period);  // the shortest of Sun, Moon and Mercury
  EXPECT_EQ(initial.CanRetrograde, 1);                      // Mercury's
  EXPECT_EQ(initial.ObjectClass, ObjectPeriods[ocPicture].ObjectClass);

  const TObjectPeriod sun = ObjectPeriodInfo(ocPicture, Bytes({0}));
  EXPECT_EQ(sun.Period, ObjectPeriods[ocSun].Period);
  EXPECT_EQ(sun.CanRetrograde, 0);
  const TObjectPeriod none = ObjectPeriodInfo(ocPicture, "");
  // Without operands a fixed period comes back and no retrograde motion.
  EXPECT_EQ(none.Period, 9.99315537255);
  EXPECT_EQ(none.CanRetrograde, 0);
  // Proserpine's 500 years lie under the ceiling of 1000.
  EXPECT_EQ(ObjectPeriodInfo(ocPicture, Bytes({ocProserpine})).Period, ObjectPeriods[ocProserpine].Period);

  const TObjectPeriod mars = ObjectPeriodInfo(ocMars, initialFormula);
  EXPECT_EQ(mars.Period, ObjectPeriods[ocMars].Period);
  EXPECT_EQ(mars.CanRetrograde, ObjectPeriods[ocMars].CanRetrograde);
  // Valid codes run from 0 to ObjectCount - 1; these are the nearest values outside.
  EXPECT_THROW(ObjectPeriodInfo(ObjectCount, initialFormula), std::out_of_range);
  EXPECT_THROW(ObjectPeriodInfo(-1, initialFormula), std::out_of_range);
}

// ---- In the chart ----------------------------------------------------------------------------

TChartRec Moscow() {
  TChartRec c;
  c.Birth.Year = 1985;
  c.Birth.Month = 7;
  c.Birth.Day = 14;
  // Time and coordinates are packed like the degree literals: 14.30 is 14 h 30 min, 55.45 is 55
  // degrees 45 minutes.
  c.Birth.Time = 14.30;
  c.Birth.Zone = 3.00;
  c.Birth.Latitude = 55.45;
  c.Birth.Longitude = 37.37;
  return c;
}

TChartRec PictureChart(const std::string& formula) {
  // A local copy, so the formula changed here stays out of the other tests.
  TSettings s = Settings();
  s.PictureFormula = formula;
  TChartRec c = Moscow();
  // Only the point is selected; its operands are left for CalcChart to find in the formula.
  c.ObjectFlags[ocPicture] = 1;
  CalcChart(c, TDateMode::FromBirthData, TSpeedPass::OnePass, s);
  return c;
}

TEST(PictureInChart, OperandsComputedForThePointAndDeselectedAfter) {
  const TChartRec c = PictureChart(Settings().PictureFormula.str());
  for (int o : {ocSun, ocMoon, ocMercury}) {
    EXPECT_NE(c.Lon[o], NotComputed) << o;
    // Flags at 0 show that selection for the point is temporary, while the longitudes stay filled
    // in.
    EXPECT_EQ(c.ObjectFlags[o], 0) << o;
  }
  EXPECT_EQ(c.ObjectFlags[ocPicture], 1);
  EXPECT_NEAR(c.Lon[ocPicture], ModReal(360, c.Lon[ocSun] + c.Lon[ocMoon] - c.Lon[ocMercury]), 1e-12);
  EXPECT_EQ(c.HelioLon[ocPicture], NotComputed);  // the Moon has no heliocentric place
  EXPECT_NEAR(c.SidLon[ocPicture], c.Lon[ocPicture] + c.NegAyanamsa, 1e-12);
  EXPECT_EQ(c.Lon[ocVenus], NotComputed);  // nothing else was selected
}

TEST(PictureInChart, HeliocentricPointAndCusps) {
  // The formula is Sun + Mercury - 30. Neither operand is the Moon, so the heliocentric value
  // exists too, computed from HelioLon with the same literal.
  const std::string formula = Bytes({0, 250, 2, 251}) + Literal(Degrees, "30");
  const TChartRec c = PictureChart(formula);
  EXPECT_NEAR(c.HelioLon[ocPicture], ModReal(360, c.HelioLon[ocSun] + c.HelioLon[ocMercury] - 30), 1e-12);
  EXPECT_NEAR(c.Lon[ocPicture], ModReal(360, c.Lon[ocSun] + c.Lon[ocMercury] - 30), 1e-12);

  // Cusps as operands make the chart compute its houses.
  const TChartRec houses = PictureChart(Bytes({ocAsc, 251, ocMC}));
  // Must hold first: with a cusp left uncomputed, the comparison below would do arithmetic on the
  // NotComputed marker.
  ASSERT_NE(houses.Lon[ocAsc], NotComputed);
  EXPECT_EQ(houses.ObjectFlags[ocAsc], 0);
  EXPECT_NEAR(houses.Lon[ocPicture], ModReal(360, houses.Lon[ocAsc] - houses.Lon[ocMC]), 1e-12);
}

TEST(PictureInChart, WithoutItsFlagOrItsOperandsNoPoint) {
  // Every operand of the initial formula is selected here, yet the point needs its own flag.
  TChartRec plain = Moscow();
  for (int o : {ocSun, ocMoon, ocMercury}) plain.ObjectFlags[o] = 1;
  CalcChart(plain, TDateMode::FromBirthData, TSpeedPass::OnePass);
  EXPECT_EQ(plain.Lon[ocPicture], NotComputed);
  EXPECT_EQ(plain.HelioLon[ocPicture], NotComputed);

  // Juno is never computed; a byte beyond 39 selects nothing and gives no point.
  const TChartRec juno = PictureChart(Bytes({0, 250, ocJuno}));
  EXPECT_EQ(juno.Lon[ocPicture], NotComputed);
  EXPECT_EQ(juno.ObjectFlags[ocJuno], 0);
  // 45 and 200 name no object, so the sum has no value, but the valid operand 0 is still computed.
  const TChartRec hostile = PictureChart(Bytes({0, 250, 45, 200}));
  EXPECT_EQ(hostile.Lon[ocPicture], NotComputed);
  EXPECT_NE(hostile.Lon[ocSun], NotComputed);
}

}  // namespace
