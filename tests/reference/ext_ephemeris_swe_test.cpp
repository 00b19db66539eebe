// The external ephemeris adapter bound to the reference ephemeris library: its set-path, Julian day,
// Delta T, calculation and close calls fill the adapter's five entry points, and charts computed with
// the library in place of the built-in theories carry the reference's own places, at the reference's
// own Delta T (the adapter asks the library for it).
#include <swephexp.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>

#include "base/numbers.h"
#include "engine/calendar.h"
#include "engine/chart.h"
#include "engine/epochs.h"
#include "engine/ext_ephemeris.h"
#include "engine/settings.h"
#include "tests/reference/reference_ephemeris.h"

namespace {

int Closes = 0;

TExtEphemeris ReferenceLibrary() {
  TExtEphemeris t;
  t.EphemSetPath = [](const char* folder) { swe_set_ephe_path(folder); };
  t.EphemJulDay = [](std::int32_t y, std::int32_t m, std::int32_t d, double h, std::int32_t g) {
    return swe_julday(y, m, d, h, g);
  };
  t.EphemDeltaT = [](double jd) { return swe_deltat(jd); };
  t.EphemCalc = [](double jd, std::int32_t body, std::int32_t options, double* r, char* err) {
    return static_cast<std::int32_t>(swe_calc(jd, body, options, r, err));
  };
  t.EphemClose = [] {
    ++Closes;
    swe_close();
  };
  return t;
}

class ExtEphemReference : public ReferenceEphemerisTest {
 protected:
  void SetUp() override {
    ASSERT_LE(std::strlen(ReferenceEphemerisFolder()), decltype(TSettings::EphemerisPath)::Capacity)
        << "the reference's folder does not fit the path setting";
    BindExtEphem(ReferenceLibrary());
  }
  void TearDown() override {
    CloseExtEphem();
    swe_set_ephe_path(const_cast<char*>(ReferenceEphemerisFolder()));
  }

  static TSettings With(std::int32_t ephemerisMode, std::uint8_t apparent = 1) {
    TSettings s = Settings();
    s.EphemerisMode = ephemerisMode;
    s.ApparentPositions = apparent;
    s.EphemerisPath = ReferenceEphemerisFolder();
    return s;
  }

  // The chart from the built-in theories alone: the library unbound for it.
  static TChartRec BuiltIn(TChartRec c) {
    CloseExtEphem();
    CalcChart(c, TDateMode::FromMoment, TSpeedPass::OnePass);
    BindExtEphem(ReferenceLibrary());
    return c;
  }

  // The reference's place of a body at the chart's moment (UT) with its own Delta T.
  static void Reference(double T, int ipl, int flags, double (&xx)[6], bool dynamical = true) {
    const double jdUT = JulianDay1900 + DaysPerCentury * T;
    char err[AS_MAXCH];
    const int ret = swe_calc(dynamical ? jdUT + swe_deltat(jdUT) : jdUT, ipl, SEFLG_SWIEPH | flags, xx, err);
    ASSERT_GE(ret, 0) << err;
    ASSERT_TRUE(ret & SEFLG_SWIEPH) << "reference fell back from its data files: " << err;
  }
};

double ArcDiff(double a, double b) { return std::fabs(std::remainder(a - b, 360.0)); }

TChartRec Selected(double T, double lat, double lon) {
  TChartRec c;
  c.T = T;
  c.Birth.Latitude = DecToDms(lat);
  c.Birth.Longitude = DecToDms(lon);
  for (int i = 0; i <= 9; ++i) c.ObjectFlags[i] = 1;
  c.ObjectFlags[ocNorthNode] = 1;
  c.ObjectFlags[ocBlackMoon] = 1;
  return c;
}

// Mode 2: every body, the true node and the mean apogee are the reference's own places; the
// library's longitudes went through the date conversion and back (a few 1e-9 degrees of the Moon).
TEST_F(ExtEphemReference, AllBodiesFromTheLibrary) {
  for (const std::uint8_t apparent : {1, 0}) {
    const TSettings settings = With(2, apparent);
    const int positionFlags = apparent ? 0 : SEFLG_TRUEPOS;
    std::mt19937_64 rng(20240814);
    std::uniform_real_distribution<double> pickT(-1.0, 1.25), pickLat(-60, 60), pickLon(-180, 180);
    double worstLon = 0, worstDecl = 0;
    for (int n = 0; n < 60; ++n) {
      TChartRec c = Selected(pickT(rng), pickLat(rng), pickLon(rng));
      CalcChart(c, TDateMode::FromMoment, TSpeedPass::OnePass, settings);
      double xx[6];
      for (int body = 0; body <= 9; ++body) {
        Reference(c.T, body, positionFlags, xx);
        worstLon = std::fmax(worstLon, ArcDiff(c.Lon[body], xx[0]));
        EXPECT_NEAR(c.Lat[body], xx[1], 1e-7) << body;
        EXPECT_NEAR(c.Dist[body], xx[2], 1e-9 * xx[2]) << body;
        Reference(c.T, body, positionFlags | SEFLG_EQUATORIAL, xx);
        // The adapter turns the library's ecliptic place into the equator with the system's own
        // obliquity (principal nutation term only): measured up to 0.00019 degrees.
        worstDecl = std::fmax(worstDecl, std::fabs(c.Decl[body] - xx[1]));
        if (body >= 2) {
          Reference(c.T, body, positionFlags | SEFLG_HELCTR, xx, false);
          EXPECT_LT(ArcDiff(c.HelioLon[body], xx[0]), 1e-6) << body;
          EXPECT_NEAR(c.HelioLat[body], xx[1], 1e-7) << body;
          EXPECT_NEAR(c.HelioDist[body], xx[2], 1e-9 * xx[2]) << body;
        }
      }
      Reference(c.T, SE_TRUE_NODE, positionFlags, xx);
      EXPECT_LT(ArcDiff(c.Lon[ocNorthNode], xx[0]), 1e-6);
      EXPECT_LT(ArcDiff(c.Lon[ocSouthNode], xx[0] + 180), 1e-6);
      Reference(c.T, SE_MEAN_APOG, positionFlags, xx);
      EXPECT_LT(ArcDiff(c.Lon[ocBlackMoon], xx[0]), 1e-6);
    }
    std::printf("apparent %d: max |dLon| %.2e deg, max |dDecl| from the system's obliquity %.5f deg\n", apparent,
                worstLon, worstDecl);
    EXPECT_LT(worstLon, 1e-6);
    EXPECT_LT(worstDecl, 0.00025);
  }
}

// Mode 1: Pluto alone, and only outside 1897..2050; the other bodies stay the built-in theories'.
TEST_F(ExtEphemReference, PlutoBefore1890FromTheLibrary) {
  struct Case {
    int Year;
    bool FromLibrary;
  } const cases[] = {{1650, true}, {1889, true}, {1950, false}, {2049, false}, {2080, true}};
  for (const Case& k : cases) {
    const double T = DateToCent(k.Year, 3, 1, 6);
    const TChartRec builtIn = BuiltIn(Selected(T, 50, 10));
    TChartRec c = Selected(T, 50, 10);
    CalcChart(c, TDateMode::FromMoment, TSpeedPass::OnePass, With(1));
    double xx[6];
    Reference(T, SE_PLUTO, 0, xx);
    if (k.FromLibrary) {
      EXPECT_LT(ArcDiff(c.Lon[ocPluto], xx[0]), 1e-6) << k.Year;
      EXPECT_NE(c.Lon[ocPluto], builtIn.Lon[ocPluto]) << k.Year;
    } else {
      EXPECT_EQ(c.Lon[ocPluto], builtIn.Lon[ocPluto]) << k.Year;
    }
    EXPECT_EQ(c.Lon[ocMars], builtIn.Lon[ocMars]) << k.Year;
    EXPECT_EQ(c.Lon[ocMoon], builtIn.Lon[ocMoon]) << k.Year;
    // With the library present the selected node is the library's in every mode.
    Reference(T, SE_TRUE_NODE, 0, xx);
    EXPECT_LT(ArcDiff(c.Lon[ocNorthNode], xx[0]), 1e-6) << k.Year;
  }
}

TEST_F(ExtEphemReference, CloseOnce) {
  const int before = Closes;
  CloseExtEphem();
  CloseExtEphem();
  EXPECT_EQ(Closes, before + 1);
  EXPECT_FALSE(ExtEphemLoaded());
}

}  // namespace
