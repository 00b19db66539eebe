/*
 * Checks how aspects are found within one chart, between two charts and between a forecasting
 * technique, a chart and the fixed stars, and how the resulting list is sorted. Small hand-made
 * charts pin down the limits, the order of the two objects in a record and the flags. TFinder
 * carries the list, orb table and position table that FindAspects needs, and the helpers turn
 * records into tuples for comparison. The last part computes real charts and compares the finder's
 * list with a plain loop over all pairs and kinds.
 */
#include "engine/aspect_finder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/aspects.h"
#include "engine/chart.h"
#include "engine/settings.h"

namespace {

// A chart whose listed objects are selected (flag 1) at the given longitudes; everything else
// unselected and not computed.
TChartRec Chart(std::initializer_list<std::pair<int, double>> objects) {
  TChartRec c;
  c.T = 0.85;
  // The listed objects receive a longitude below but no declination, so a test that wants a
  // parallel has to set Decl itself.
  c.Lon.fill(NotComputed);
  c.Decl.fill(NotComputed);
  for (auto [code, lon] : objects) {
    c.ObjectFlags[code] = FlagAllAspects;
    c.Lon[code] = lon;
  }
  return c;
}

// Wraps FindAspects with one method per kind of search. The methods return a reference to the same
// List, so a result must be read or copied, for example with Pairs, before the next call on the
// same finder.
struct TFinder {
  TAspectList List;
  TOrbTable Orbs = BuildOrbTable();
  TTechniquePositions Positions{};

  const TAspectList& Within(const TChartRec& c, const TSettings& s = Settings()) {
    // After the list come T and four switches: within chart 1, between the charts, within chart 2
    // and techniques. Each method of this struct sets just one of them.
    FindAspects(c, c, List, 0, 1, 0, 0, 0, TObjectSet{}, Orbs, Positions, s);
    return List;
  }
  const TAspectList& Between(const TChartRec& c1, const TChartRec& c2, const TSettings& s = Settings()) {
    FindAspects(c1, c2, List, 0, 0, 1, 0, 0, TObjectSet{}, Orbs, Positions, s);
    return List;
  }
  const TAspectList& WithinSecond(const TChartRec& c2) {
    // The first chart is empty, so a record made from it by mistake would show up.
    FindAspects(Chart({}), c2, List, 0, 0, 0, 1, 0, TObjectSet{}, Orbs, Positions, Settings());
    return List;
  }
  const TAspectList& Forecast(const TChartRec& c1, double T, const TSettings& s) {
    // The first chart is the one the technique is compared with; passing it again merely fills the
    // second place, since the switches for chart pairs are off.
    FindAspects(c1, c1, List, T, 0, 0, 0, 1, TObjectSet{}, Orbs, Positions, s);
    return List;
  }
};

// kind, object 1, object 2, aspect of a record
using TPair = std::tuple<int, int, int, int>;
// As a tuple a record can be compared, printed and used as a map key; the longitudes and the
// exactness are left out.
TPair PairOf(const TAspectRec& r) { return {r.Kind, r.Object1, r.Object2, r.Aspect}; }
std::vector<TPair> Pairs(const TAspectList& l) {
  std::vector<TPair> v;
  for (int n = 0; n < l.Count; ++n) v.push_back(PairOf(l.Records[n]));
  return v;
}

TEST(FindAspects, MeanOrbWithinOneChart) {
  // The conjunction orbs of the Sun and Mercury are 10 and 7 degrees: their pair has 8.5.
  struct Case {
    // The limit is exclusive on both sides of the Sun at 100: 8.49 degrees is an aspect and 8.5 is
    // not.
    double Mercury;
    bool Found;
  } const cases[] = {{108.49, true}, {108.5, false}, {91.51, true}, {91.5, false}};
  TFinder f;
  for (const Case& c : cases) {
    const TAspectList& l = f.Within(Chart({{ocSun, 100}, {ocMercury, c.Mercury}}));
    EXPECT_EQ(l.Count, c.Found ? 1 : 0) << c.Mercury;
    if (c.Found) {
      // Mercury stands first because the pair is found with the higher number first, and equal
      // periods do not reorder it.
      EXPECT_EQ(PairOf(l.Records[0]), TPair(FoundWithinChart1, ocMercury, ocSun, 1)) << c.Mercury;
      EXPECT_FLOAT_EQ(l.Records[0].Exactness, static_cast<float>(AspectOrb(1, c.Mercury, 100)));
    }
  }
}

TEST(FindAspects, BetweenChartsOneDegreeWhateverTheOrbTable) {
  TFinder f;
  // A table full of huge orbs shows that it plays no part here: 120.9 degrees is 0.9 from the
  // trine and found, 121 is a full degree off and not found. Only the setting BetweenChartsOrb,
  // raised to 1.5 below, lets the second one in.
  for (auto& row : f.Orbs) row.fill(200);
  const TChartRec c1 = Chart({{ocSun, 10}});
  const TAspectList& l = f.Between(c1, Chart({{ocMoon, 130.9}}));
  ASSERT_EQ(l.Count, 1);
  const TAspectRec& r = l.Records[0];
  // Chart 2's object first, with its longitude.
  EXPECT_EQ(PairOf(r), TPair(FoundBetweenCharts, ocMoon, ocSun, 4));
  EXPECT_FLOAT_EQ(r.Longitude1, 130.9f);
  EXPECT_FLOAT_EQ(r.Longitude2, 10.0f);
  EXPECT_NEAR(r.Exactness, AspectOrb(4, 10, 130.9), 1e-6);
  EXPECT_EQ(f.Between(c1, Chart({{ocMoon, 131.0}})).Count, 0);
  TSettings wide = Settings();
  wide.BetweenChartsOrb = 1.5;
  EXPECT_EQ(f.Between(c1, Chart({{ocMoon, 131.0}}), wide).Count, 1);
}

TEST(FindAspects, PairOrderWithinEachChart) {
  TFinder f;
  // Chart 1: the faster object first; the longitudes stay those of the higher and the lower number.
  const TAspectList& moonMars = f.Within(Chart({{ocMoon, 10}, {ocMars, 71}}));
  // ASSERT rather than EXPECT, because Records[0] means nothing when the list is empty.
  ASSERT_EQ(moonMars.Count, 1);
  EXPECT_EQ(PairOf(moonMars.Records[0]), TPair(FoundWithinChart1, ocMoon, ocMars, 2));
  EXPECT_EQ(moonMars.Records[0].Longitude1, 71.0f);
  EXPECT_EQ(moonMars.Records[0].Longitude2, 10.0f);
  EXPECT_EQ(moonMars.Records[0].Exactness, -1.0f);  // Mars one degree past the exact sextile
  // Equal periods keep the order found.
  EXPECT_EQ(Pairs(f.Within(Chart({{ocMercury, 20}, {ocVenus, 20.5}}))),
            std::vector<TPair>({{FoundWithinChart1, ocVenus, ocMercury, 1}}));
  // Chart 2: always the lower number first.
  const TAspectList& second = f.WithinSecond(Chart({{ocSun, 10}, {ocMoon, 71}}));
  ASSERT_EQ(second.Count, 1);
  EXPECT_EQ(PairOf(second.Records[0]), TPair(FoundWithinChart2, ocSun, ocMoon, 2));
  EXPECT_EQ(second.Records[0].Longitude1, 10.0f);
  EXPECT_EQ(second.Records[0].Exactness, -1.0f);

  // The picture point's period comes from its formula's operands.
  struct Case {
    // Each byte of the formula is an object's number. The one-character strings are built with an
    // explicit length because the literal "\0" would give an empty string.
    std::string Formula;
    int First;
  } const cases[] = {
      {Settings().PictureFormula.str(), ocPicture},  // the Moon's period, shorter than the Sun's
      {std::string(1, '\0'), ocPicture},             // the Sun's own: equal, kept
      {std::string(1, '\x09'), ocSun},               // Pluto's: the Sun is faster
  };
  for (const Case& c : cases) {
    TSettings s = Settings();
    s.PictureFormula = c.Formula;
    const TAspectList& l = f.Within(Chart({{ocSun, 10}, {ocPicture, 12}}), s);
    ASSERT_EQ(l.Count, 1);
    EXPECT_EQ(l.Records[0].Object1, c.First);
  }
}

TEST(FindAspects, SortModeOneRanksTheMoonBeforeTheSun) {
  TSettings s = Settings();
  s.SortMode = 1;
  TFinder f;
  // Found in the order Sun-Moon, Sun-Mars, Moon-Mars; the pair key of Moon-Mars is the smaller.
  const TChartRec c = Chart({{ocSun, 0}, {ocMars, 1}, {ocMoon, 121}});
  EXPECT_EQ(Pairs(f.Within(c, s)), std::vector<TPair>({{FoundWithinChart1, ocMoon, ocSun, 4},
                                                       {FoundWithinChart1, ocMoon, ocMars, 4},
                                                       {FoundWithinChart1, ocSun, ocMars, 1}}));
  s.SortMode = 0;
  // Mode 0 leaves the records as found, though the faster object still stands first within each
  // record.
  EXPECT_EQ(Pairs(f.Within(c, s)), std::vector<TPair>({{FoundWithinChart1, ocMoon, ocSun, 4},
                                                       {FoundWithinChart1, ocSun, ocMars, 1},
                                                       {FoundWithinChart1, ocMoon, ocMars, 4}}));
}

TAspectRec Rec(int kind, int technique, int o1, int o2, float exactness) {
  // Value initialisation zeroes the remaining fields; Reserved matters, since sorting looks at it
  // as well.
  TAspectRec r{};
  r.Kind = static_cast<std::uint8_t>(kind);
  r.Technique = static_cast<std::uint8_t>(technique);
  r.Object1 = static_cast<std::uint8_t>(o1);
  r.Object2 = static_cast<std::uint8_t>(o2);
  r.Exactness = exactness;
  return r;
}

TAspectList ListOf(std::initializer_list<TAspectRec> records) {
  TAspectList l;
  // Count serves as the write index, so the list passed in must stay within AspectListCapacity.
  for (const TAspectRec& r : records) l.Records[l.Count++] = r;
  return l;
}

// Exactness serves as a label of each record.
std::vector<float> Labels(const TAspectList& l) {
  std::vector<float> v;
  for (int n = 0; n < l.Count; ++n) v.push_back(l.Records[n].Exactness);
  return v;
}

TEST(SortAspects, Modes) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The labels 1 to 5 stand in exactly the reverse of the order mode 1 should give. The star
  // record goes last for its technique 1; the others share technique 0 and are ranked by kind, and
  // the two between the charts by their pair, Moon before Sun.
  const TAspectList mixed =
      ListOf({Rec(FoundOnFixedStar, 1, 0, 1, 1), Rec(FoundWithinChart2, 0, 2, 3, 2),
              Rec(FoundBetweenCharts, 0, ocSun, ocMars, 3), Rec(FoundBetweenCharts, 0, ocMoon, ocMars, 4),
              Rec(FoundWithinChart1, 0, ocSun, ocMoon, 5)});
  struct Case {
    const char* Why;
    TAspectList List;
    std::uint8_t Mode;
    std::vector<float> Order;
  } const cases[] = {
      {"mode 0 keeps the order", mixed, 0, {1, 2, 3, 4, 5}},
      {"mode 3 is no mode", mixed, 3, {1, 2, 3, 4, 5}},
      {"mode 1: technique, then kind, then pair", mixed, 1, {5, 4, 3, 2, 1}},
      {"mode 2: technique, then |exactness|; equal keys keep their order",
       ListOf({Rec(10, 0, 0, 1, -0.5f), Rec(10, 0, 0, 2, 0.25f), Rec(10, 0, 0, 3, 0.5f), Rec(1, 1, 0, 4, 0.1f)}),
       2,
       {0.25f, -0.5f, 0.5f, 0.1f}},
      {"the larger of technique and reserved counts",
       ListOf({[] {
                 TAspectRec r = Rec(10, 0, 0, 1, 1);
                 // Its technique is 0, but the reserved value 2 counts instead and puts it behind
                 // the record of technique 1.
                 r.Reserved = 2;
                 return r;
               }(),
               Rec(1, 1, 0, 1, 2)}),
       2,
       {2, 1}},
  };
  for (const Case& c : cases) {
    // SortAspects works in place, so each case is sorted on a copy.
    TAspectList l = c.List;
    SortAspects(l, c.Mode);
    EXPECT_EQ(Labels(l), c.Order) << c.Why;
  }
  // A key that is not a number ends the sort where it stands.
  TAspectList l = ListOf({Rec(10, 0, 0, 1, 2), Rec(10, 0, 0, 2, 1), Rec(10, 0, 0, 3, nan), Rec(10, 0, 0, 4, 0)});
  // The 2 and 1 ahead of the NaN are put in order, while the 0 behind it stays last although its
  // key is the smallest.
  SortAspects(l, 2);
  EXPECT_EQ(l.Records[0].Exactness, 1);
  EXPECT_EQ(l.Records[1].Exactness, 2);
  EXPECT_TRUE(std::isnan(l.Records[2].Exactness));
  EXPECT_EQ(l.Records[3].Exactness, 0);
  // A count beyond the capacity sorts the records there are.
  l = mixed;
  // Only five records were filled; the rest of the array is zero, which makes the lowest key in
  // mode 1. The count must not lead the sort past the array's end.
  l.Count = 65535;
  SortAspects(l, 1);
  EXPECT_EQ(l.Records[0].Exactness, 0.0f);  // an empty record ranks first
}

TEST(FindAspects, FullListDropsTheRest) {
  TChartRec c;
  // With all longitudes at 0 and all flags set, every object of one chart is conjunct with every
  // object of the other.
  c.Lon.fill(0);
  c.Decl.fill(NotComputed);
  c.ObjectFlags.fill(FlagAllAspects);
  TFinder f;
  // 40 x 40 conjunctions between the charts: the first 900 are kept.
  const TAspectList& l = f.Between(c, c);
  ASSERT_EQ(l.Count, AspectListCapacity);
  // Chart 1's object runs in the outer loop and chart 2's in the inner one: the last index is 899
  // = 22 * 40 + 19, so the last record kept joins chart 2's object 19 with chart 1's object 22.
  EXPECT_EQ(PairOf(l.Records[AspectListCapacity - 1]), TPair(FoundBetweenCharts, 19, 22, 1));
}

// Settings in which technique 1 does nothing but look for fixed stars (option 4), with the Sun as
// its one selected object.
TSettings StarTechnique() {
  TSettings s = Settings();
  s.EnabledTechniques = SetOf({1});
  s.TechniqueOptions[1] = SetOf({4});
  // The initial flags select more objects, so they are cleared before the Sun is set.
  s.TechniqueFlags[1] = {};
  s.TechniqueFlags[1][ocSun] = FlagAllAspects;
  return s;
}

TEST(FindAspects, TechniqueObjectOnAldebaran) {
  const double T = 1.2;
  // The star's listed longitude holds for T = 0.74 and moves on by 1.3972222 degrees per unit of
  // T, so at 1.2 it is about 0.643 degrees further, near 70.053.
  const double aldebaran = 69.41 + 1.3972222 * (T - 0.74);
  EXPECT_NEAR(StarPrecession(0.74, T), 1.3972222 * 0.46, 1e-12);
  struct Case {
    double Lon;
    // Exactness is relative to the star's orb of half a degree: a quarter degree off gives 0.5,
    // positive while the object is still short of the star.
    double Exactness;
  } const cases[] = {{aldebaran, 0}, {aldebaran - 0.25, 0.5}, {aldebaran + 0.25, -0.5}};
  TFinder f;
  for (const Case& c : cases) {
    f.Positions[1][ocSun] = c.Lon;
    const TAspectList& l = f.Forecast(Chart({}), T, StarTechnique());
    ASSERT_EQ(l.Count, 1) << c.Lon;
    const TAspectRec& r = l.Records[0];
    // Stars are numbered from 1, so Aldebaran, the first table entry, is object 2 of the record
    // with number 1. The aspect is 0.
    EXPECT_EQ(PairOf(r), TPair(FoundOnFixedStar, ocSun, 1, 0));
    EXPECT_EQ(r.Technique, 1);
    EXPECT_NEAR(r.Exactness, c.Exactness, 1e-5);
    EXPECT_EQ(r.Longitude1, 0.0f);
  }
  // A start value that shows whether the output is touched: without a match the function returns 0
  // and leaves e alone.
  double e = 7;
  EXPECT_EQ(FixedStarConjunction(e, aldebaran + 0.5, T), 0);  // exactly its orb away
  EXPECT_EQ(e, 7);
  EXPECT_EQ(FixedStarConjunction(e, 103.71 - 0.6, 0.74), 28);  // Sirius has the widest orb
  EXPECT_EQ(FixedStarConjunction(e, 103.71 + 0.6, 0.74), 6);   // within Conopus's too: the first wins
  // Techniques without a star moment meet no stars.
  TSettings s = StarTechnique();
  // Same object, flags and longitude as for technique 1, so nothing but the technique's number can
  // account for the empty list.
  s.EnabledTechniques = SetOf({10});
  s.TechniqueOptions[10] = SetOf({4});
  s.TechniqueFlags[10] = s.TechniqueFlags[1];
  f.Positions[10][ocSun] = aldebaran;
  EXPECT_EQ(f.Forecast(Chart({}), T, s).Count, 0);
}

TEST(FindAspects, TechniqueWithTheChartAndAmongItsObjects) {
  TSettings s = Settings();
  s.EnabledTechniques = SetOf({1});
  // Option 1 compares the technique's objects with the chart, option 2 compares them with each
  // other.
  s.TechniqueOptions[1] = SetOf({1, 2});
  s.TechniqueAspects[1] = SetOf({1, 2, 3, 4, 5, 22});
  s.TechniqueFlags[1] = {};
  s.TechniqueFlags[1][ocSun] = FlagAllAspects;
  s.TechniqueFlags[1][ocMoon] = FlagConjunctionsOnly;
  // Mars shows up beside the Sun, but not beside the Moon 90 degrees away, whose own flag is not
  // the one for all aspects.
  s.TechniqueFlags[1][ocMars] = FlagNoAspects;  // only beside a partner flagged 1
  TFinder f;
  // The table starts as zeros, and 0 is a valid longitude; without this fill all objects not set
  // below would take part as if they stood at 0 degrees.
  for (auto& row : f.Positions) row.fill(NotComputed);
  f.Positions[1][ocSun] = 10;
  f.Positions[1][ocMoon] = 100;
  f.Positions[1][ocMars] = 190;
  // A row holds the longitudes first and the declinations behind them, ObjectCount places further
  // on.
  f.Positions[1][ObjectCount + ocSun] = 10.1;  // declinations
  // The technique's Sun at 10 is 90 degrees from the chart's Sun and conjunct with its Mars. The
  // technique's Moon at 100 is conjunct with the chart's Sun; its square to the chart's Mars is
  // left out because of its flag.
  TChartRec chart = Chart({{ocSun, 100}, {ocMars, 10}});
  chart.Decl[ocMars] = 10.0;
  const TAspectList& l = f.Forecast(chart, 1.0, s);
  EXPECT_EQ(Pairs(l), std::vector<TPair>({
                          {FoundTechniqueWithChart, ocSun, ocSun, 3},  // any kind for a flag 1
                          {FoundTechniqueWithChart, ocSun, ocMars, 1},
                          {FoundTechniqueWithChart, ocMoon, ocSun, 1},  // flag 17: conjunctions only
                          {FoundWithinTechnique, ocMoon, ocSun, 3},     // faster object first
                          {FoundWithinTechnique, ocSun, ocMars, 5},
                          {FoundTechniqueWithChart, ocSun, ocMars, 22},  // parallel of declinations
                      }));
  EXPECT_EQ(l.Records[0].Technique, 1);
  // The declinations 10.1 and 10.0 differ by 0.1, and the record is stored in single precision.
  EXPECT_NEAR(l.Records[5].Exactness, 0.1, 1e-6);
  EXPECT_EQ(l.Records[5].Longitude1, 10.0f);
  // Row 0 is this call's first chart, its longitudes and declinations.
  EXPECT_EQ(f.Positions[0][ocSun], 100);
  EXPECT_EQ(f.Positions[0][ObjectCount + ocMars], 10.0);
}

TEST(FindAspects, TechniqueLongitudeBeyondSinglePrecision) {
  // A parallel is found on the declinations whatever the caller's longitude holds.
  TSettings s = Settings();
  // EnabledTechniques needs no change, because the initial settings already switch on technique 1.
  s.TechniqueOptions[1] = SetOf({1});
  s.TechniqueAspects[1] = SetOf({22});
  s.TechniqueFlags[1] = {};
  s.TechniqueFlags[1][ocSun] = FlagAllAspects;
  TFinder f;
  for (auto& row : f.Positions) row.fill(NotComputed);
  // This double is far beyond the range of a float, and C++ defines no result for such a
  // conversion. The record is therefore expected to hold the largest float instead.
  f.Positions[1][ocSun] = 1e300;
  f.Positions[1][ObjectCount + ocSun] = 10.1;
  TChartRec chart = Chart({{ocMars, 10}});
  chart.Decl[ocMars] = 10.0;
  const TAspectList& l = f.Forecast(chart, 1.0, s);
  ASSERT_EQ(l.Count, 1);
  EXPECT_EQ(l.Records[0].Longitude1, std::numeric_limits<float>::max());
  EXPECT_EQ(l.Records[0].Longitude2, 10.0f);
}

TEST(FinderSettings, InitialValues) {
  const TSettings& s = Settings();
  // The two parallels are absent from this set. They are still found when a list of kinds asks for
  // them, as the technique tests above do with 22.
  EXPECT_FALSE(s.EnabledAspects.Contains(22));
  EXPECT_FALSE(s.EnabledAspects.Contains(23));
  for (int k : {1, 19, 24, 84}) EXPECT_TRUE(s.EnabledAspects.Contains(k)) << k;
  EXPECT_EQ(s.NatalAspectKinds, SetOf({1, 2, 3, 4, 5}));
  EXPECT_EQ(s.SynastryAspectKinds, SetOf({1, 2, 3, 4, 5}));
  EXPECT_EQ(s.EnabledTechniques, SetOf({1}));
  EXPECT_EQ(s.TechniqueOptions[2], SetOf({1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(s.TechniqueOptions[4], SetOf({1, 3, 4, 5, 6}));
  EXPECT_EQ(s.TechniqueOptions[15], SetOf({1}));
  for (int i = 1; i <= TechniqueCount; ++i) EXPECT_EQ(s.TechniqueAspects[i], SetOf({1, 2, 3, 4, 5})) << i;
  // Collects the objects with a nonzero flag, so that each technique's selection can be compared
  // as one list.
  const auto selected = [&s](int technique) {
    std::vector<int> v;
    for (int o = 0; o < ObjectCount; ++o)
      if (s.TechniqueFlags[technique][o] != 0) v.push_back(o);
    return v;
  };
  EXPECT_EQ(selected(1), std::vector<int>({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(selected(3), std::vector<int>({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, ocAsc, ocMC}));
  EXPECT_EQ(selected(2), std::vector<int>({0, 1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(selected(6), std::vector<int>({ocAsc, ocMC}));
  EXPECT_EQ(selected(12), std::vector<int>({ocSun}));
  EXPECT_TRUE(selected(0).empty());
  EXPECT_EQ(s.ProgressionYearDays, 365.2422);
  EXPECT_EQ(s.SortMode, 0);
  EXPECT_EQ(FixedStars[0].Name, "Aldebaran");
  EXPECT_EQ(FixedStars[27].Orb, 68);
  EXPECT_EQ(FixedStars[16].Nature, 255);
  EXPECT_EQ(FixedStars[17].Nature, 1);
}

// ---- Two computed charts against a listing of every pair -------------------------------------

TChartRec Computed(int year, int month, int day, double time, double lat, double lon) {
  // Builds a chart from birth data and runs the full calculation, so longitudes and declinations
  // are real values and the parallels get tested too.
  TChartRec c;
  c.Birth.Year = year;
  c.Birth.Month = month;
  c.Birth.Day = day;
  c.Birth.Time = time;
  c.Birth.Zone = 3;
  c.Birth.Latitude = lat;
  c.Birth.Longitude = lon;
  for (int o :
       {0,           1,       2,    3,           4,           5,           6,         7,         8,
        9,           ocAsc,   ocMC, ocNorthNode, ocSouthNode, ocBlackMoon, ocPicture, ocFortune, ocProserpine,
        ocEastPoint, ocVertex})
    c.ObjectFlags[o] = FlagAllAspects;
  // The finder must pass over this object in chart pairs although it has a longitude; InAspects
  // excludes it from the listing in the same way.
  c.ObjectFlags[ocWhiteMoon] = FlagConjunctionsOnly;  // computed, but in no aspect within a chart
  CalcChart(c, TDateMode::FromBirthData, TSpeedPass::WithSpeeds);
  return c;
}

using TCount = std::map<TPair, int>;

// Only the flag for all aspects admits an object to pairs of charts; being merely nonzero is not
// enough.
bool InAspects(const TChartRec& c, int object) { return c.ObjectFlags[object] == FlagAllAspects; }

// Every pair the test by itself finds: each unordered pair of one chart once, each pair of objects
// of the two charts once, every kind the settings allow.
TCount BruteForce(const TChartRec& a, const TChartRec& b, const TOrbTable& orbs, const TSettings& s) {
  // The map counts hits instead of just noting them, so a pair the finder lists twice differs from
  // the expected count of 1.
  TCount found;
  // Aspect kinds are numbered from 1, the table from 0.
  const auto angle = [](int k) { return AspectTable[k - 1].Angle; };
  const auto parallel = [](int k) { return k == 22 || k == 23; };
  for (const TChartRec* c : {&a, &b}) {
    const int kind = c == &a ? FoundWithinChart1 : FoundWithinChart2;
    for (int lo = 0; lo < ObjectCount; ++lo)
      for (int hi = lo + 1; hi < ObjectCount; ++hi)
        for (int k = 1; k <= 24; ++k) {
          // Both objects must be selected. Because hi starts above lo, no object meets itself and
          // no pair comes up twice.
          if (!s.NatalAspectKinds.Contains(k) || !InAspects(*c, lo) || !InAspects(*c, hi)) continue;
          // Parallels compare declinations, for objects below BodyCount, and do not ask
          // EnabledAspects. All other kinds need to be enabled and compare longitudes within the
          // pair's own orb.
          const bool hit =
              parallel(k) ? hi < BodyCount && InAspect(angle(k), 1, c->Decl[lo], c->Decl[hi], s.ParallelOrb)
                          : s.EnabledAspects.Contains(k) &&
                                InAspect(angle(k), PairOrb(orbs, k, lo, hi), c->Lon[lo], c->Lon[hi], s.ParallelOrb);
          if (hit) ++found[{kind, lo, hi, k}];
        }
  }
  for (int i = 0; i < ObjectCount; ++i)
    for (int j = 0; j < ObjectCount; ++j)
      for (int k = 1; k <= 24; ++k) {
        // Here i belongs to chart 1 and j to chart 2, and both run over all objects: Sun with Moon
        // and Moon with Sun are different pairs between charts.
        if (!s.SynastryAspectKinds.Contains(k) || !InAspects(a, i) || !InAspects(b, j)) continue;
        const bool hit = parallel(k) ? i < BodyCount && j < BodyCount &&
                                           InAspect(angle(k), 1, a.Decl[i], b.Decl[j], s.ParallelOrb)
                                     : s.EnabledAspects.Contains(k) && InAspect(angle(k), s.BetweenChartsOrb,
                                                                                a.Lon[i], b.Lon[j], s.ParallelOrb);
        // Chart 2's object goes first in the key, the way the finder writes such a record.
        if (hit) ++found[{FoundBetweenCharts, j, i, k}];
      }
  return found;
}

TEST(FindAspects, TwoComputedChartsAgainstEveryPair) {
  TSettings s = Settings();
  // Both sets receive all 24 kinds, since the initial ones hold just the first five and would
  // leave parallels and the rarer kinds untested.
  s.NatalAspectKinds = s.SynastryAspectKinds =
      SetOf({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24});
  s.BetweenChartsOrb = 2;
  const TChartRec a = Computed(1985, 7, 14, 14.30, 55.45, 37.37);
  const TChartRec b = Computed(1987, 3, 2, 6.15, 59.57, 30.19);
  TFinder f;
  // The three chart switches are on and the technique switch is off, which matches what BruteForce
  // lists.
  FindAspects(a, b, f.List, 0, 1, 1, 1, 0, TObjectSet{}, f.Orbs, f.Positions, s);
  // A full list drops further pairs, and the comparison below would then fail for lack of room and
  // not for a wrong search.
  ASSERT_LT(f.List.Count, AspectListCapacity);

  TCount listed;
  for (int n = 0; n < f.List.Count; ++n) {
    const TAspectRec& r = f.List.Records[n];
    // Chart 1's pairs may stand faster object first; the listing keeps the lower number first.
    const int lo = std::min(r.Object1, r.Object2), hi = std::max(r.Object1, r.Object2);
    // Records between charts keep their order, because it tells which object belongs to which
    // chart; sorting them would merge two different pairs.
    ++listed[r.Kind == FoundBetweenCharts ? PairOf(r) : TPair(r.Kind, lo, hi, r.Aspect)];
    const bool parallel = r.Aspect == 22 || r.Aspect == 23;
    const bool mirror = r.Aspect == 19 || r.Aspect == 20;
    // The limit depends on the kind first: parallels have their own orb and kinds 19 and 20 a
    // fixed degree. Only the remaining kinds use the orb between charts or the pair's orb.
    const double orb = parallel                       ? s.ParallelOrb
                       : mirror                       ? 1.0
                       : r.Kind == FoundBetweenCharts ? s.BetweenChartsOrb
                                                      : PairOrb(f.Orbs, r.Aspect, lo, hi);
    // The small allowance covers the rounding of Exactness to single precision.
    EXPECT_LT(std::fabs(r.Exactness), orb + 1e-6) << n;
  }
  const TCount expected = BruteForce(a, b, f.Orbs, s);
  EXPECT_EQ(listed, expected);
  // Indexed by the record's kind, so the array must reach past the largest kind counted. Without
  // these minimum counts, two empty maps would also pass as equal.
  int kinds[13] = {};
  for (const auto& [pair, count] : expected) kinds[std::get<0>(pair)] += count;
  // The sample holds all three kinds, parallels included.
  EXPECT_GT(kinds[FoundWithinChart1], 10);
  EXPECT_GT(kinds[FoundBetweenCharts], 10);
  EXPECT_GT(kinds[FoundWithinChart2], 10);
  int parallels = 0;
  for (const auto& [pair, count] : expected) parallels += std::get<3>(pair) >= 22 && std::get<3>(pair) <= 23;
  EXPECT_GT(parallels, 0);
}

// The set names the charts, 1 and 2, to be calculated before the search. A chart left out of it is
// used with whatever longitudes it already holds.
TEST(FindSynastryAspects, RecomputesOnlyWhatItIsAsked) {
  TCharts charts;
  for (int n : {1, 2}) {
    TChartRec& c = charts[n];
    c.Birth.Year = n == 1 ? 1985 : 1990;
    c.Birth.Month = 7;
    c.Birth.Day = 14;
    c.Birth.Time = 14.30;
    c.Birth.Latitude = 55.45;
    c.Birth.Longitude = 37.37;
    // Ten objects are selected in each chart, which gives the 10 x 10 = 100 conjunctions expected
    // while all longitudes are still 0.
    for (int o = 0; o <= 9; ++o) c.ObjectFlags[o] = FlagAllAspects;
  }
  TFinder f;
  FindSynastryAspects(charts, TObjectSet{}, TDateMode::FromBirthData, f.List, f.Orbs, f.Positions, Settings());
  EXPECT_EQ(charts[1].Lon[ocSun], 0);  // nothing computed: every longitude still 0, all conjunct
  EXPECT_EQ(f.List.Count, 100);
  FindSynastryAspects(charts, SetOf({1, 2}), TDateMode::FromBirthData, f.List, f.Orbs, f.Positions, Settings());
  EXPECT_NE(charts[1].Lon[ocSun], 0);
  EXPECT_NE(charts[2].Lon[ocSun], 0);
  TAspectList between;
  // A direct search of the same two charts, now calculated, with only the switch between charts
  // on. It fills a list of its own because f.List holds the result to compare with.
  FindAspects(charts[1], charts[2], between, 0, 0, 1, 0, 0, TObjectSet{}, f.Orbs, f.Positions, Settings());
  // Without at least one record, the comparison of the two lists would prove nothing.
  ASSERT_GT(between.Count, 0);
  EXPECT_EQ(Pairs(f.List), Pairs(between));
  for (int n = 0; n < f.List.Count; ++n) EXPECT_EQ(f.List.Records[n].Kind, FoundBetweenCharts);
}

}  // namespace
