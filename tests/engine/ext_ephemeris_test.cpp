// The adapter against a fake library that records every call: the order of the calls, the folder
// set at each request, the one retry in the alternate folder, the zero rules, and the chart
// computation's use of it (which bodies it asks for, and the built-in values it keeps when a call
// fails or raises an error).
#include "engine/ext_ephemeris.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/numbers.h"
#include "engine/calendar.h"
#include "engine/chart.h"
#include "engine/transforms.h"

namespace {

// What one calculation hands back: -1 for a failure, else its three values.
struct TFakeAnswer {
  std::int32_t Status = 0;
  double Lon = 0, Lat = 0, Dist = 0;
};

struct TFakeLibrary {
  std::vector<std::string> Calls;
  int Closes = 0;
  // Answer of the n-th calculation (from 0) for a body and options; throws when it likes.
  std::function<TFakeAnswer(int n, std::int32_t body, std::int32_t options)> Answer;
  int CalcCount = 0;
};
TFakeLibrary* Fake = nullptr;

constexpr double FakeJulianDay = 2446261.0;
constexpr double FakeDeltaT = 0.001;

std::string Text(const char* format, double a = 0, double b = 0, double c = 0, double d = 0, double e = 0) {
  char buf[160];
  std::snprintf(buf, sizeof buf, format, a, b, c, d, e);
  return buf;
}

TExtEphemeris FakeTable() {
  TExtEphemeris t;
  t.EphemSetPath = [](const char* folder) { Fake->Calls.push_back(std::string("path ") + folder); };
  t.EphemJulDay = [](std::int32_t y, std::int32_t m, std::int32_t d, double h, std::int32_t g) {
    Fake->Calls.push_back(Text("julday %.0f %.0f %.0f %.4f %.0f", y, m, d, h, g));
    return FakeJulianDay;
  };
  t.EphemDeltaT = [](double jd) {
    Fake->Calls.push_back(Text("deltat %.3f", jd));
    return FakeDeltaT;
  };
  t.EphemCalc = [](double jd, std::int32_t body, std::int32_t options, double* r, char*) {
    Fake->Calls.push_back(Text("calc %.3f %.0f %.0f", jd, body, options));
    const TFakeAnswer a = Fake->Answer(Fake->CalcCount++, body, options);
    r[0] = a.Lon;
    r[1] = a.Lat;
    r[2] = a.Dist;
    return a.Status;
  };
  t.EphemClose = [] { ++Fake->Closes; };
  return t;
}

// A place for every body: geocentric 10 + body, heliocentric 50 + body.
TFakeAnswer Everywhere(int, std::int32_t body, std::int32_t options) {
  const bool helio = (options & ExtEphemHelioFlag) != 0;
  return {0, (helio ? 50.0 : 10.0) + body, 0.5, helio ? 2.5 : 1.5};
}

const std::string Geo = Text("calc %.3f", FakeJulianDay + FakeDeltaT);
const std::string Helio = Text("calc %.3f", FakeJulianDay);

class ExtEphemFake : public testing::Test {
 protected:
  void SetUp() override {
    Fake = &FakeLibrary;
    FakeLibrary.Answer = Everywhere;
  }
  void TearDown() override {
    CloseExtEphem();
    Fake = nullptr;
  }
  // The request as the chart makes it, with these folders.
  bool Ask(std::int32_t body, TExtEphemPlace& p, const char* path = "main/", const char* alt = "",
           std::uint8_t apparent = 1) {
    TSettings s = Settings();
    s.EphemerisPath = path;
    s.EphemerisPathAlt = alt;
    s.ApparentPositions = apparent;
    return ExtEphemCalcBody(FakeTable(), s, body, T, p);
  }
  // The calls by name, with the folder of each path call.
  std::vector<std::string> Shape() const {
    std::vector<std::string> k;
    for (const std::string& c : FakeLibrary.Calls)
      k.push_back(c.rfind("path", 0) == 0 ? c : c.substr(0, c.find(' ')));
    return k;
  }

  const double T = DateToCent(1985, 7, 14, 11.5);
  TFakeLibrary FakeLibrary;
};

void ExpectAllNotComputed(const TExtEphemPlace& p) {
  for (double v : {p.Lon, p.Lat, p.Dist, p.RA, p.Decl, p.HelioLon, p.HelioLat, p.HelioDist})
    EXPECT_EQ(v, NotComputed);
}

TEST_F(ExtEphemFake, UnsetLibraryGivesNothingAndCallsNothing) {
  TExtEphemPlace p;
  TSettings s = Settings();
  EXPECT_FALSE(ExtEphemCalcBody(TExtEphemeris{}, s, 3, T, p));
  ExpectAllNotComputed(p);
  TExtEphemeris noPath = FakeTable();
  noPath.EphemSetPath = nullptr;
  EXPECT_FALSE(ExtEphemCalcBody(noPath, s, 3, T, p));
  TExtEphemeris noCalc = FakeTable();
  noCalc.EphemCalc = nullptr;
  EXPECT_FALSE(ExtEphemCalcBody(noCalc, s, 3, T, p));
  EXPECT_TRUE(FakeLibrary.Calls.empty());
  // The process-wide table is unset from load: nothing reaches a library.
  EXPECT_FALSE(ExtEphemLoaded());
  EXPECT_FALSE(ExtEphemCalcBody(s, 3, T, p));
  ExpectAllNotComputed(p);
}

TEST_F(ExtEphemFake, CallSequenceAndPlace) {
  TExtEphemPlace p;
  ASSERT_TRUE(Ask(4, p));
  std::int32_t y, m, d;
  double hours, packed;
  CentToDateGreg(T, y, m, d, hours, packed);
  const std::vector<std::string> expected = {"path main/", Text("julday %.0f %.0f %.0f %.4f 1", y, m, d, hours),
                                             Text("deltat %.3f", FakeJulianDay), Geo + " 4 0", Helio + " 4 8"};
  EXPECT_EQ(FakeLibrary.Calls, expected);
  EXPECT_EQ(p.Lon, 14);
  EXPECT_EQ(p.Lat, 0.5);
  EXPECT_EQ(p.Dist, 1.5);
  double ra, decl;
  EclToEqu(ra, decl, 14, 0.5, T);
  EXPECT_EQ(p.RA, ra);
  EXPECT_EQ(p.Decl, decl);
  EXPECT_EQ(p.HelioLon, 54);
  EXPECT_EQ(p.HelioLat, 0.5);
  EXPECT_EQ(p.HelioDist, 2.5);

  FakeLibrary.Calls.clear();
  ASSERT_TRUE(Ask(4, p, "main/", "", 0));  // true positions
  EXPECT_EQ(FakeLibrary.Calls[3], Geo + " 4 16");
  EXPECT_EQ(FakeLibrary.Calls[4], Helio + " 4 24");
}

TEST_F(ExtEphemFake, RetryInTheAlternateFolderOnce) {
  struct Case {
    const char* Why;
    std::vector<int> Failing;  // numbers of the calculations that fail
    const char* Alt;
    bool Result;
    std::vector<std::string> Calls;
  };
  const Case cases[] = {
      {"geocentric fails, alternate succeeds",
       {0},
       "alt/",
       true,
       {"path main/", "julday", "deltat", "calc", "path alt/", "julday", "deltat", "calc", "calc"}},
      {"fails in both folders: no third try",
       {0, 1},
       "alt/",
       false,
       {"path main/", "julday", "deltat", "calc", "path alt/", "julday", "deltat", "calc"}},
      {"no alternate folder: one failure ends it", {0}, "", false, {"path main/", "julday", "deltat", "calc"}},
      {"heliocentric fails: the whole request again",
       {1},
       "alt/",
       true,
       {"path main/", "julday", "deltat", "calc", "calc", "path alt/", "julday", "deltat", "calc", "calc"}},
      {"one failure each side counts twice",
       {0, 2},
       "alt/",
       false,
       {"path main/", "julday", "deltat", "calc", "path alt/", "julday", "deltat", "calc", "calc"}},
  };
  for (const Case& c : cases) {
    FakeLibrary.Calls.clear();
    FakeLibrary.CalcCount = 0;
    FakeLibrary.Answer = [&c](int n, std::int32_t body, std::int32_t options) {
      for (int f : c.Failing)
        if (f == n) return TFakeAnswer{-1};
      return Everywhere(n, body, options);
    };
    TExtEphemPlace p;
    EXPECT_EQ(Ask(2, p, "main/", c.Alt), c.Result) << c.Why;
    EXPECT_EQ(Shape(), c.Calls) << c.Why;
  }
  // A failure with nothing delivered leaves every output not computed; the geocentric place of the
  // second try, delivered before the heliocentric failure, is kept.
  TExtEphemPlace p;
  FakeLibrary.CalcCount = 0;
  FakeLibrary.Answer = [](int n, std::int32_t body, std::int32_t options) {
    return n <= 1 ? TFakeAnswer{-1} : Everywhere(n, body, options);
  };
  EXPECT_FALSE(Ask(2, p, "main/", "alt/"));
  ExpectAllNotComputed(p);
  FakeLibrary.CalcCount = 0;
  FakeLibrary.Answer = [](int n, std::int32_t body, std::int32_t options) {
    return n == 0 || n == 2 ? TFakeAnswer{-1} : Everywhere(n, body, options);
  };
  EXPECT_FALSE(Ask(2, p, "main/", "alt/"));
  EXPECT_EQ(p.Lon, 12);
  EXPECT_EQ(p.HelioLon, NotComputed);
  EXPECT_EQ(p.HelioLat, NotComputed);
}

TEST_F(ExtEphemFake, ZeroLongitudeIsNoLongitude) {
  struct Case {
    const char* Why;
    TFakeAnswer Geo, Helio;
    bool Lon, Dist, HelioLon;
  } const cases[] = {
      {"geocentric longitude 0: no longitude and no equatorial place",
       {0, 0, 1, 1.5},
       {0, 50, 1, 2.5},
       false,
       true,
       true},
      {"geocentric distance 0: no distance", {0, 10, 1, 0}, {0, 50, 1, 2.5}, true, false, true},
      {"heliocentric longitude 0: neither it nor the distance", {0, 10, 1, 1.5}, {0, 0, 1, 2.5}, true, true, false},
  };
  for (const Case& c : cases) {
    FakeLibrary.Answer = [&c](int, std::int32_t, std::int32_t options) {
      return (options & ExtEphemHelioFlag) != 0 ? c.Helio : c.Geo;
    };
    TExtEphemPlace p;
    ASSERT_TRUE(Ask(5, p)) << c.Why;
    EXPECT_EQ(p.Lon != NotComputed, c.Lon) << c.Why;
    EXPECT_EQ(p.RA != NotComputed, c.Lon) << c.Why;
    EXPECT_EQ(p.Decl != NotComputed, c.Lon) << c.Why;
    EXPECT_EQ(p.Dist != NotComputed, c.Dist) << c.Why;
    EXPECT_EQ(p.HelioLon != NotComputed, c.HelioLon) << c.Why;
    EXPECT_EQ(p.HelioDist != NotComputed, c.HelioLon) << c.Why;
    EXPECT_EQ(p.Lat, 1) << c.Why;  // the latitudes are always taken
    EXPECT_EQ(p.HelioLat, 1) << c.Why;
  }
}

TEST(CentToDateGreg, GregorianThroughout) {
  struct Case {
    const char* Why;
    double Jd;
    std::int32_t Year, Month, Day;
    double Hours;
  } const cases[] = {
      {"first Gregorian day", 2299160.5, 1582, 10, 15, 0},
      {"Julian 1582 Oct 4 is Gregorian Oct 14", 2299159.5, 1582, 10, 14, 0},
      {"Julian 1000 Feb 24 is Gregorian Mar 1", 2086361.5, 1000, 3, 1, 0},
      {"400 is a Gregorian leap year", 1867215.5, 400, 2, 29, 0},
      {"year 1 Jan 1", 1721425.5, 1, 1, 1, 0},
      {"year 0 stays 0", 1721059.5, 0, 1, 1, 0},
      {"a negative year is lowered by one", 1720694.5, -2, 1, 1, 0},
      {"noon of J2000 and 37.5 minutes", 2451545.0 + 37.5 / 1440, 2000, 1, 1, 12.625},
  };
  for (const Case& c : cases) {
    std::int32_t y, m, d;
    double hours, packed;
    CentToDateGreg((c.Jd - 2415020.0) / 36525.0, y, m, d, hours, packed);
    EXPECT_EQ(y, c.Year) << c.Why;
    EXPECT_EQ(m, c.Month) << c.Why;
    EXPECT_EQ(d, c.Day) << c.Why;
    EXPECT_NEAR(hours, c.Hours, 1e-6) << c.Why;
    EXPECT_NEAR(packed, DecToDms(c.Hours), 1e-9) << c.Why;
  }
  // Where both calendars agree the chart's own conversion gives the same date.
  std::int32_t y, m, d, gy, gm, gd;
  double h, p, gh, gp;
  CentToDate(0.8561, y, m, d, h, p);
  CentToDateGreg(0.8561, gy, gm, gd, gh, gp);
  EXPECT_EQ(std::vector<std::int32_t>({y, m, d}), std::vector<std::int32_t>({gy, gm, gd}));
  EXPECT_EQ(h, gh);
}

// ---- Through the chart computation -----------------------------------------------------------

TChartRec Selected(double T, std::initializer_list<int> objects) {
  TChartRec c;
  c.T = T;
  c.Birth.Latitude = 55.45;
  c.Birth.Longitude = 37.37;
  for (int o : objects) c.ObjectFlags[o] = 1;
  return c;
}

TChartRec Computed(TChartRec c, std::int32_t ephemerisMode, std::uint8_t nodeMode = 0, TSettings s = Settings()) {
  s.EphemerisMode = ephemerisMode;
  s.NodeMode = nodeMode;
  CalcChart(c, TDateMode::FromMoment, TSpeedPass::OnePass, s);
  return c;
}

// The bodies that the fake was asked for, in order (geocentric requests only).
std::vector<int> BodiesAsked(const TFakeLibrary& f) {
  std::vector<int> bodies;
  for (const std::string& c : f.Calls) {
    double jd;
    int body, options;
    if (std::sscanf(c.c_str(), "calc %lf %d %d", &jd, &body, &options) == 3 && (options & ExtEphemHelioFlag) == 0)
      bodies.push_back(body);
  }
  return bodies;
}

TEST_F(ExtEphemFake, ChartTakesEveryBodyInModeTwo) {
  const TChartRec c0 = Selected(0.8554, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, ocBlackMoon, ocWhiteMoon});
  BindExtEphem(FakeTable());
  ASSERT_TRUE(ExtEphemLoaded());
  const TChartRec c = Computed(c0, 2);
  EXPECT_EQ(BodiesAsked(FakeLibrary), std::vector<int>({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, EphemMeanApogee}));
  for (int body = 0; body <= 9; ++body) {
    EXPECT_EQ(c.Lon[body], 10 + body) << body;
    EXPECT_EQ(c.Lat[body], 0.5) << body;
    EXPECT_EQ(c.Dist[body], 1.5) << body;
    EXPECT_EQ(c.HelioLon[body], 50 + body) << body;
    EXPECT_EQ(c.HelioDist[body], 2.5) << body;
  }
  EXPECT_EQ(c.Lon[ocBlackMoon], 10 + EphemMeanApogee);
  EXPECT_EQ(c.Lon[ocWhiteMoon], 190 + EphemMeanApogee);
  // The node is asked for only when it is selected.
  FakeLibrary.Calls.clear();
  const TChartRec n = Computed(Selected(0.8554, {ocNorthNode}), 2);
  EXPECT_EQ(n.Lon[ocNorthNode], 10 + EphemTrueNode);
  EXPECT_EQ(n.Lon[ocSouthNode], 190 + EphemTrueNode);
  EXPECT_EQ(BodiesAsked(FakeLibrary).back(), EphemTrueNode);
}

TEST_F(ExtEphemFake, ChartKeepsBuiltInValuesWhenACallFailsOrRaises) {
  const TChartRec c0 = Selected(0.8554, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, ocNorthNode, ocWhiteMoon});
  TSettings linear = Settings();
  linear.WhiteMoonMode = 1;
  const TChartRec builtIn = Computed(c0, 2, 0, linear);
  BindExtEphem(FakeTable());
  FakeLibrary.Answer = [](int n, std::int32_t body, std::int32_t options) {
    if (body == 3) throw std::runtime_error("inside the library");
    if (body == 4 || body == EphemTrueNode) return TFakeAnswer{-1};
    if (body == 6 && (options & ExtEphemHelioFlag) != 0) throw std::runtime_error("heliocentric");
    return Everywhere(n, body, options);
  };
  const TChartRec c = Computed(c0, 2, 0, linear);
  for (int body : {3, 4, 6}) {
    EXPECT_EQ(c.Lon[body], builtIn.Lon[body]) << body;
    EXPECT_EQ(c.Decl[body], builtIn.Decl[body]) << body;
    EXPECT_EQ(c.HelioLon[body], builtIn.HelioLon[body]) << body;
    EXPECT_EQ(c.Dist[body], builtIn.Dist[body]) << body;
  }
  EXPECT_EQ(c.Lon[5], 15);
  EXPECT_EQ(c.Lon[ocNorthNode], builtIn.Lon[ocNorthNode]);
  // The linear White Moon replaces the one opposite the library's apogee.
  EXPECT_EQ(c.Lon[ocBlackMoon], 10 + EphemMeanApogee);
  EXPECT_EQ(c.Lon[ocWhiteMoon], builtIn.Lon[ocWhiteMoon]);
  // The chart lock is free after the errors.
  ASSERT_TRUE(ChartBusy.try_lock());
  ChartBusy.unlock();
}

TEST_F(ExtEphemFake, NodeAndPlutoInTheOtherModes) {
  const double before1897 = DateToCent(1850, 6, 1, 0), after1897 = DateToCent(1985, 7, 14, 0);
  const TChartRec bodies = Selected(before1897, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
  const TChartRec builtIn = Computed(bodies, 0);
  const TChartRec modern = Computed(Selected(after1897, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}), 0);
  BindExtEphem(FakeTable());

  // Mode 1: Pluto alone, and only outside 1897..2050.
  const TChartRec old = Computed(bodies, 1);
  EXPECT_EQ(BodiesAsked(FakeLibrary), std::vector<int>({ocPluto}));
  EXPECT_EQ(old.Lon[ocPluto], 19);
  EXPECT_EQ(old.Lon[ocNeptune], builtIn.Lon[ocNeptune]);
  FakeLibrary.Calls.clear();
  EXPECT_EQ(Computed(Selected(after1897, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}), 1).Lon[ocPluto], modern.Lon[ocPluto]);
  EXPECT_TRUE(FakeLibrary.Calls.empty());

  // Modes other than 2 still take the node when it is selected: the true one, or the mean one.
  EXPECT_EQ(Computed(bodies, 0).Lon[ocMars], builtIn.Lon[ocMars]);
  EXPECT_TRUE(FakeLibrary.Calls.empty());
  EXPECT_EQ(Computed(Selected(after1897, {ocSouthNode}), 0).Lon[ocNorthNode], 10 + EphemTrueNode);
  EXPECT_EQ(Computed(Selected(after1897, {ocNorthNode}), 1, 1).Lon[ocNorthNode], 10 + EphemMeanNode);
  EXPECT_EQ(BodiesAsked(FakeLibrary), std::vector<int>({EphemTrueNode, EphemMeanNode}));
}

TEST_F(ExtEphemFake, LoadAndUnload) {
  BindExtEphem(FakeTable());
  InitExtEphem();  // at load without a handle the library is not there
  EXPECT_FALSE(ExtEphemLoaded());
  int handle = 0;
  TExtEphemeris withHandle = FakeTable();
  withHandle.Handle = &handle;
  BindExtEphem(withHandle);
  InitExtEphem();
  EXPECT_TRUE(ExtEphemLoaded());
  CloseExtEphem();
  CloseExtEphem();
  EXPECT_EQ(FakeLibrary.Closes, 1);
  EXPECT_FALSE(ExtEphemLoaded());
  TExtEphemPlace p;
  EXPECT_FALSE(ExtEphemCalcBody(Settings(), 3, 0.5, p));
  EXPECT_TRUE(FakeLibrary.Calls.empty());
}

}  // namespace
