// Charts from absurd typed birth data: every computation ends, either with numbers (or
// NotComputed) in every block, never a NaN or an infinity, or with an error that leaves the chart
// lock free.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include "base/numbers.h"
#include "engine/chart.h"

namespace {

double Typed(const std::string& text, double def) {
  double v = def;
  ParseRealDef(text, v, def);
  return v;
}

// The report's selection: bodies, the angles for aspects, the other cusps computed only.
TChartRec ReportChart(const TBirthData& b) {
  TChartRec c;
  c.Birth = b;
  for (int i = ocSun; i <= ocPluto; ++i) c.ObjectFlags[i] = FlagAllAspects;
  for (int i = ocAsc; i <= ocCusp12; ++i) c.ObjectFlags[i] = FlagNoAspects;
  c.ObjectFlags[ocAsc] = c.ObjectFlags[ocMC] = FlagAllAspects;
  return c;
}

template <std::size_t N>
void NotFinite(std::string& out, const std::array<double, N>& block, const char* name) {
  for (std::size_t i = 0; i < N; ++i)
    if (!std::isfinite(block[i])) out += std::string(name) + "[" + std::to_string(i) + "] ";
}

// The entries of a computed chart that are not finite.
std::string NotFinite(const TChartRec& c) {
  std::string s;
  NotFinite(s, c.Lon, "Lon");
  NotFinite(s, c.LonNext, "LonNext");
  NotFinite(s, c.Decl, "Decl");
  NotFinite(s, c.DeclNext, "DeclNext");
  NotFinite(s, c.EqDeclLon, "EqDeclLon");
  NotFinite(s, c.SidLon, "SidLon");
  NotFinite(s, c.NodeLon, "NodeLon");
  NotFinite(s, c.HelioLon, "HelioLon");
  NotFinite(s, c.Lat, "Lat");
  NotFinite(s, c.RA, "RA");
  NotFinite(s, c.Dist, "Dist");
  NotFinite(s, c.Speed, "Speed");
  NotFinite(s, c.Altitude, "Altitude");
  NotFinite(s, c.Mundane, "Mundane");
  NotFinite(s, c.Phase, "Phase");
  if (!std::isfinite(c.TopoMoonLon)) s += "TopoMoonLon ";
  if (!std::isfinite(c.TopoMoonLat)) s += "TopoMoonLat ";
  if (!std::isfinite(c.T)) s += "T ";
  return s;
}

bool LockFree() {
  if (!ChartBusy.try_lock()) return false;
  ChartBusy.unlock();
  return true;
}

// Computes the chart; "" when it ended with finite values, "error" when it raised one, else the
// entries that are not finite. The whole record, or only the longitudes that a report reads.
std::string Outcome(TChartRec& c, bool whole = true) {
  try {
    CalcChart(c, TDateMode::FromBirthData, TSpeedPass::WithSpeeds);
  } catch (const std::exception&) {
    return "error";
  }
  if (whole) return NotFinite(c);
  std::string s;
  NotFinite(s, c.Lon, "Lon");
  NotFinite(s, c.LonNext, "LonNext");
  return s;
}

TEST(HostileTypedChart, HugePackedValuesStayFinite) {
  // Scaling by 10000 overflows these; they must come back in scale, not as infinities.
  for (double v : {1e305, -1e305, 1.7976931348623157e308, -1.7976931348623157e308}) {
    EXPECT_EQ(DmsToDec(v), v);
    EXPECT_EQ(DecToDms(v), v);
  }
  EXPECT_TRUE(std::isinf(DmsToDec(INFINITY)));
  EXPECT_TRUE(std::isnan(DecToDms(NAN)));
}

TEST(HostileTypedChart, AbsurdFieldsEndWithNumbers) {
  struct Case {
    std::int32_t Year, Month, Day;
    const char *Time, *Zone, *Lat, *Lon;
  };
  const Case cases[] = {
      {0, 7, 14, "14.30", "3", "55.45", "37.37"},
      {INT32_MIN, 7, 14, "14.30", "3", "55.45", "37.37"},
      {INT32_MAX, 7, 14, "14.30", "3", "55.45", "37.37"},
      {99999999, 13, 99, "14.30", "3", "55.45", "37.37"},
      {1985, 13, 0, "14.30", "3", "55.45", "37.37"},
      {1985, 0, -5, "14.30", "3", "55.45", "37.37"},
      {1985, 7, INT32_MAX, "14.30", "3", "55.45", "37.37"},
      {1985, 7, INT32_MIN, "14.30", "3", "55.45", "37.37"},
      {1985, 7, 14, "99.99", "99", "90", "180"},
      {1985, 7, 14, "14.30", "14", "90", "0"},
      {1985, 7, 14, "14.30", "-14", "-90", "0"},
      {1985, 7, 14, "14.30", "3", "89.5959", "37.37"},
      {1985, 7, 14, "14.30", "3", "-66.0001", "37.37"},
      {1985, 7, 14, "14.30", "3", "0", "0"},
      {1985, 7, 14, "14.30", "3", "1e-300", "0"},
      {1985, 7, 14, "14.30", "3", "91", "720"},
      {1985, 7, 14, "14.30", "3", "4043", "7400"},
      {1985, 7, 14, "1e17", "1e17", "1e17", "1e17"},
      {1985, 7, 14, "14.30", "3", "1e300", "1e300"},
      {1985, 7, 14, "14.30", "3", "1e305", "37.37"},
      {1985, 7, 14, "14.30", "3", "55.45", "1e305"},
      {1985, 7, 14, "14.30", "3", "-90", "1e305"},
      {1985, 7, 14, "14.30", "3", "-1e308", "1e308"},
  };
  for (const Case& k : cases) {
    TBirthData b;
    b.Year = k.Year;
    b.Month = k.Month;
    b.Day = k.Day;
    b.Time = Typed(k.Time, 12.0);
    b.Zone = Typed(k.Zone, 0.0);
    b.Latitude = Typed(k.Lat, 0.0);
    b.Longitude = Typed(k.Lon, 0.0);
    TChartRec c = ReportChart(b);
    EXPECT_EQ(Outcome(c), "") << k.Year << "/" << k.Month << "/" << k.Day << " " << k.Time << " zone " << k.Zone
                              << " at " << k.Lat << " " << k.Lon;
  }
  EXPECT_TRUE(LockFree());
}

// Random typed texts, read as the page reads them: each chart ends with finite longitudes or with
// an error, and an error never keeps the lock. Moments trillions of years away lose the bodies'
// distances and, further out, fail; nothing else may.
TEST(HostileTypedChart, RandomTypedFieldsSweep) {
  static const char* const Pieces[] = {
      "",           " ",     "0",      "1",        "9",      "12",         "59",          "60",       "99",
      "-",          "+",     ".",      ",",        ":",      "e",          "E",           "e-",       "1e300",
      "1e305",      "1e308", "-1e308", "4.9e-324", "1e-310", "2147483647", "-2147483648", "99999999", "$7FFFFFFF",
      "0x80000000", "nan",   "inf",    "0.5959",   "66",     "90",         "180",         "-90",      "x",
      "\xE0"};
  std::mt19937 rng(20261226);
  std::uniform_int_distribution<int> count(0, 3), piece(0, static_cast<int>(std::size(Pieces)) - 1);
  auto text = [&] {
    std::string s;
    for (int n = count(rng); n > 0; --n) s += Pieces[piece(rng)];
    return s;
  };
  int errors = 0;
  for (int n = 0; n < 2000; ++n) {
    const std::string year = text(), day = text(), time = text(), zone = text(), lat = text(), lon = text();
    TBirthData b;
    std::int32_t v = 0;
    b.Year = ParseInt(year, v) ? v : 2006;
    b.Month = 1 + static_cast<int>(rng() % 12);
    b.Day = ParseInt(day, v) ? v : 1;
    b.Time = Typed(time, 12.0);
    b.Zone = Typed(zone, 0.0);
    b.Latitude = Typed(lat, 0.0);
    b.Longitude = Typed(lon, 0.0);
    TChartRec c = ReportChart(b);
    const std::string outcome = Outcome(c, false);
    if (outcome == "error") {
      ++errors;
      EXPECT_TRUE(std::fabs(b.Time) > 1e20 || std::fabs(b.Zone) > 1e20)
          << "year " << year << " day " << day << " time " << time << " zone " << zone << " at " << lat << " "
          << lon;
    } else {
      EXPECT_EQ(outcome, "") << "year " << year << " day " << day << " time " << time << " zone " << zone << " at "
                             << lat << " " << lon;
    }
    ASSERT_TRUE(LockFree());
  }
  EXPECT_LT(errors, 2000 / 4);
}

}  // namespace
