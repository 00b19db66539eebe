#include "engine/chart.h"

#include <cmath>

#include "base/numbers.h"
#include "engine/angles.h"
#include "engine/calendar.h"
#include "engine/epochs.h"
#include "engine/ext_ephemeris.h"
#include "engine/houses.h"
#include "engine/lunations.h"
#include "engine/mundane.h"
#include "engine/picture.h"
#include "engine/placement.h"
#include "engine/positions.h"
#include "engine/settings.h"
#include "engine/transforms.h"

std::mutex ChartBusy;

namespace {

// Solar masses of the Earth and of Mercury..Pluto, for the mass centre of the solar system.
constexpr long double EarthMass = 1.0L / 329390;
constexpr long double PlanetMasses[8] = {1.0L / 6023650, 1.0L / 408523, 1.0L / 3098710, 1.0L / 1047.346,
                                         1.0L / 3498.5,  1.0L / 22869,  1.0L / 19314,   1.0L / 3000000};

bool Computed(double v) { return v != NotComputed; }

double ZoneCent(const TBirthData& b) { return DmsToDec(b.Zone) * DaysToCent / 24; }

// Writes the local date and clock time of moment T into the birth data.
void WriteBirthDate(TBirthData& b, double T) {
  double hours, packed;
  CentToDate(T + ZoneCent(b), b.Year, b.Month, b.Day, hours, packed);
  b.Time = packed;
}

void ApplyDateMode(TChartRec& chart, TDateMode dateMode) {
  if (dateMode == TDateMode::FromBirthData)
    chart.T = ChartMomentCent(chart.Birth);
  else if (dateMode == TDateMode::FromMoment)
    WriteBirthDate(chart.Birth, chart.T);
}

template <std::size_t N>
void Fill(std::array<double, N>& block) {
  block.fill(NotComputed);
}

void ClearNextLongitudes(TChartRec& c) {
  Fill(c.LonNext);
  Fill(c.SidLonNext);
  Fill(c.NodeLonNext);
}

// The principal periodic term of the lunar node (degrees, within +-1.6) from the Moon's mean
// elongation and argument of latitude at tDyn: the mean node plus this term is the true node.
double TrueNodeTerm(double tDyn) {
  const double t2 = tDyn * tDyn, t3 = t2 * tDyn;
  const double D = 350.737486 + 445267.1142 * tDyn - 0.001436 * t2 + 0.0000019 * t3;
  const double F = 11.250889 + 483202.0251 * tDyn - 0.003211 * t2 - 0.0000003 * t3;
  return -1.6 * SinD(2 * D - 2 * F);
}

// The moment the mean node's polynomial counts from, as a T: J2000.0 and 40 seconds
// (0.0000000127 centuries), taken on the chart's universal-time scale.
constexpr double NodeEpoch = J2000Cent + 0.0000000127;

// Node of the Moon's orbit at the chart moment T: the mean node, with the principal periodic term
// at the bodies' dynamical moment tDyn unless nodeMode (the setting NodeMode) keeps the mean one.
double LunarNode(double T, double tDyn, std::uint8_t nodeMode) {
  const double p = T - NodeEpoch, p2 = p * p;  // centuries from the node's epoch
  double node = 125.044555 - 1934.1361849 * p + 0.0020762 * p2 + p2 * p / 467410 - p2 * p2 / 60616000;
  if (nodeMode == 0) node += TrueNodeTerm(tDyn);
  return node;
}

// Day or night formula of the Fortune and Saturn points: asc + a - b by day, asc - a + b by night.
double LotLongitude(double asc, double a, double b, bool day) { return day ? asc + a - b : asc - a + b; }

// The White Moon's linear formula: 0.1408138 degrees a day from 1800 January 1, 0 h.
double LinearWhiteMoon(double T) {
  return 36.13333333333 + 0.1408138 * (T - DateToCent(1800, 1, 1, 0)) / DaysToCent;
}

// The external library's place of a body. Whatever it raises is swallowed and gives nothing, so
// that the chart keeps its built-in values.
bool AskExternal(const TSettings& s, std::int32_t body, double T, TExtEphemPlace& p) {
  try {
    return ExtEphemCalcBody(s, body, T, p);
  } catch (...) {
    p = TExtEphemPlace{};
    return false;
  }
}

// Each value the library delivered replaces the body's own.
void TakeExternalPlace(TChartRec& c, int body, const TExtEphemPlace& p) {
  const auto take = [](double& to, double v) {
    if (Computed(v)) to = v;
  };
  take(c.Lon[body], p.Lon);
  take(c.Lat[body], p.Lat);
  take(c.Dist[body], p.Dist);
  take(c.RA[body], p.RA);
  take(c.Decl[body], p.Decl);
  take(c.HelioLon[body], p.HelioLon);
  take(c.HelioLat[body], p.HelioLat);
  take(c.HelioDist[body], p.HelioDist);
}

void ExternalBody(TChartRec& c, int body, const TSettings& s) {
  TExtEphemPlace p;
  AskExternal(s, body, c.T, p);
  TakeExternalPlace(c, body, p);
}

void ExternalNode(TChartRec& c, const TSettings& s) {
  if (c.ObjectFlags[ocNorthNode] == 0 && c.ObjectFlags[ocSouthNode] == 0) return;
  TExtEphemPlace p;
  const std::int32_t body = s.NodeMode != 0 ? EphemMeanNode : EphemTrueNode;
  if (AskExternal(s, body, c.T, p) && Computed(p.Lon)) {
    c.Lon[ocNorthNode] = p.Lon;
    c.Lon[ocSouthNode] = p.Lon + 180;
  }
}

// Every selected body, the node and the mean apogee from the library.
void ExternalBodies(TChartRec& c, const TSettings& s) {
  for (int body = ocSun; body <= ocPluto; ++body)
    if (c.ObjectFlags[body] != 0) ExternalBody(c, body, s);
  ExternalNode(c, s);
  if (c.ObjectFlags[ocWhiteMoon] == 0 && c.ObjectFlags[ocBlackMoon] == 0) return;
  TExtEphemPlace p;
  AskExternal(s, EphemMeanApogee, c.T, p);
  if (!Computed(p.Lon)) return;
  c.Lon[ocBlackMoon] = p.Lon;
  c.Lon[ocWhiteMoon] = p.Lon + 180;
  if (s.WhiteMoonMode == 1 && c.ObjectFlags[ocWhiteMoon] != 0) c.Lon[ocWhiteMoon] = LinearWhiteMoon(c.T);
}

// The chart's place and moment with the trigonometry that many of its objects share.
struct TChartPlace {
  double Lat, LonE, Ramc, Eps;
  double TanEps;
  TTopocentricFrame Trig;  // of Lat, Ramc and Eps
};

void ComputeBodies(TChartRec& c, const TMomentTheories& theories, const TSettings& s) {
  TPositionContext ctx;
  const TSunPlace sun = SunPosition(ctx, c.T, theories, s);
  c.Lon[ocSun] = sun.Lon;
  c.Lat[ocSun] = sun.Lat;
  c.Decl[ocSun] = sun.Decl;
  c.RA[ocSun] = sun.RA;
  c.HelioDist[ocSun] = sun.HelioDist;
  c.HelioLat[ocSun] = sun.HelioLat;
  c.Dist[ocSun] = sun.HelioDist;
  c.HelioLon[ocSun] = Norm360(sun.Lon + 180);  // the Earth's

  const TMoonPlace moon = MoonPosition(ctx, c.T, s);
  c.Lon[ocMoon] = moon.Lon;
  c.Lat[ocMoon] = moon.Lat;
  c.Dist[ocMoon] = moon.Dist;
  c.Decl[ocMoon] = moon.Decl;
  c.RA[ocMoon] = moon.RA;
  c.Lon[ocBlackMoon] = moon.MeanApogee;
  c.Lon[ocWhiteMoon] = moon.MeanApogee + 180;

  // The node in every chart, selected or not.
  c.Lon[ocNorthNode] = LunarNode(c.T, ctx.Frame.TDyn, s.NodeMode);
  c.Lon[ocSouthNode] = c.Lon[ocNorthNode] + 180;

  const bool external = ExtEphemLoaded();
  const std::int32_t ephemerisMode = s.EphemerisMode;
  if (external && ephemerisMode != 2) ExternalNode(c, s);

  if (s.WhiteMoonMode == 1 && c.ObjectFlags[ocWhiteMoon] != 0) c.Lon[ocWhiteMoon] = LinearWhiteMoon(c.T);

  // The built-in planets also when the library gives all bodies: what it fails to deliver keeps them.
  for (int body = ocMercury; body <= ocPluto; ++body) {
    if (c.ObjectFlags[body] == 0) continue;
    const TPlanetPlace p = PlanetPosition(ctx, body, c.T, s);
    c.HelioLon[body] = p.HelioLon;
    c.HelioLat[body] = p.HelioLat;
    c.Decl[body] = p.Decl;
    c.RA[body] = p.RA;
    c.Dist[body] = p.Dist;
    c.Lat[body] = p.Lat;
    c.Lon[body] = p.Lon;
    c.HelioDist[body] = p.HelioDist;
  }

  if (external && ephemerisMode == 2) ExternalBodies(c, s);
  // Pluto beyond the years its series covers.
  if (external && ephemerisMode == 1 && c.ObjectFlags[ocPluto] != 0 &&
      (c.T < DateToCent(1897, 1, 1, 0) || c.T > DateToCent(2050, 1, 1, 0)))
    ExternalBody(c, ocPluto, s);
}

void ComputeTopocentric(TChartRec& c, const TChartPlace& at, const TSettings& s) {
  const bool topocentric = s.TopocentricMode != 0;
  if (topocentric) {
    for (int body = ocSun; body <= ocPluto; ++body) {
      if (c.ObjectFlags[body] == 0) continue;
      if (!Computed(c.Lon[body]) || !Computed(c.Lat[body]) || !Computed(c.Dist[body])) continue;
      double lon, lat;
      TopocentricEcl(lon, lat, c.Lon[body], c.Lat[body], at.Trig, c.Dist[body]);
      c.Lon[body] = lon;
      c.Lat[body] = lat;
    }
  }
  c.TopoMoonLon = c.TopoMoonLat = NotComputed;
  if (topocentric) {
    c.TopoMoonLon = c.Lon[ocMoon];
    c.TopoMoonLat = c.Lat[ocMoon];
  } else if (c.ObjectFlags[ocMoon] != 0) {
    TopocentricEcl(c.TopoMoonLon, c.TopoMoonLat, c.Lon[ocMoon], c.Lat[ocMoon], at.Trig, c.Dist[ocMoon]);
  }
}

void ComputeHouses(TChartRec& c, const TChartPlace& at, const TSettings& s) {
  bool wanted = c.ObjectFlags[ocFortune] != 0 || c.ObjectFlags[ocSaturnPoint] != 0;
  for (int k = 1; k <= 12; ++k) wanted = wanted || c.ObjectFlags[CuspObject(k)] != 0;
  if (!wanted) return;
  THouseCusps cusps;
  cusps.fill(NotComputed);
  CalcHouses(c, cusps, c.T, at.LonE, at.Lat, s);
  for (int k = 1; k <= 12; ++k)
    if (Computed(cusps[k - 1])) c.Lon[CuspObject(k)] = Norm360(cusps[k - 1]);
}

void ComputeLots(TChartRec& c, const TSettings& s) {
  const std::uint8_t mode = s.NightFormulaMode;
  if (mode != 0 && mode != 1) return;
  if (c.ObjectFlags[ocFortune] == 0 && c.ObjectFlags[ocSaturnPoint] == 0) return;
  const double asc = c.Lon[ocAsc];
  const bool day = mode == 0 || IsDayChart(c, s.HousePosMode);
  struct Lot {
    int Code, A, B;
  };
  for (const Lot& lot : {Lot{ocFortune, ocMoon, ocSun}, Lot{ocSaturnPoint, ocMars, ocSaturn}}) {
    if (c.ObjectFlags[lot.Code] == 0) continue;
    // Formed from a value that is not computed (no cusps), the point is not computed either.
    if (!Computed(asc) || !Computed(c.Lon[lot.A]) || !Computed(c.Lon[lot.B])) continue;
    c.Lon[lot.Code] = LotLongitude(asc, c.Lon[lot.A], c.Lon[lot.B], day);
  }
}

void ComputeEastPointAndVertex(TChartRec& c, const TChartPlace& at) {
  const double sr = at.Trig.SinTheta, cr = at.Trig.CosTheta, ce = at.Trig.CosEps, se = at.Trig.SinEps;
  if (c.ObjectFlags[ocEastPoint] != 0) c.Lon[ocEastPoint] = ArcTan2Deg360(cr, -sr * ce);
  if (c.ObjectFlags[ocVertex] != 0) {
    // Near the equator the latitude term would divide by almost zero.
    const double x = std::fabs(at.Lat) < 0.1 ? sr * ce : sr * ce - se * at.Trig.CosPhi / at.Trig.SinPhi;
    c.Lon[ocVertex] = ArcTan2Deg360(-cr, x);
  }
}

// The prenatal new moon and the eclipses around birth; searches of many lunations, so only when
// selected.
void ComputeLunations(TChartRec& c, const TChartPlace& at, const TSettings& s) {
  if (c.ObjectFlags[ocNewMoon] != 0) {
    double newMoonT;
    c.Lon[ocNewMoon] = PrenatalNewMoon(c.T, newMoonT, s);
  }
  if (c.ObjectFlags[ocEclipsePrev] == 0 && c.ObjectFlags[ocEclipseNext] == 0) return;
  const TEclipses e = FindEclipses(c.T, at.Lat, at.LonE, s);
  c.Lon[ocEclipsePrev] = e.PrevMoonLon;
  c.Lon[ocEclipseNext] = e.NextMoonLon;
  c.PrevEclipseT = e.PrevT;
  c.NextEclipseT = e.NextT;
}

void ComputeHelioCusps(TChartRec& c, std::uint8_t mode) {
  for (int i = ocAsc; i <= ocCusp12; ++i) {
    if (mode == 1)
      c.HelioLon[i] = (i - ocAsc) * 30.0;
    else if (mode == 2)
      c.HelioLon[i] = c.Lon[i];
    else
      c.HelioLon[i] = NotComputed;
  }
}

// Heliocentric direction of the mass centre of the Sun and the planets.
void ComputeMassCentre(TChartRec& c) {
  for (int i = ocMercury; i <= ocPluto; ++i)
    if (!Computed(c.HelioLon[i])) {
      c.HelioLon[ocNorthNode] = NotComputed;
      return;
    }
  // The sums run in extended precision; the directions' cosines and sines need no more than double.
  long double m = 1 + EarthMass;
  for (long double mi : PlanetMasses) m += mi;
  long double x = EarthMass * c.HelioDist[ocSun] * CosD(c.Lon[ocSun] + 180);
  long double y = EarthMass * c.HelioDist[ocSun] * SinD(c.Lon[ocSun] + 180);
  for (int i = ocMercury; i <= ocPluto; ++i) {
    x += PlanetMasses[i - ocMercury] * c.HelioDist[i] * CosD(c.HelioLon[i]);
    y += PlanetMasses[i - ocMercury] * c.HelioDist[i] * SinD(c.HelioLon[i]);
  }
  c.HelioLon[ocNorthNode] = ArcTan2Deg360(static_cast<double>(y / m), static_cast<double>(x / m));
}

void ComputeDerivedLongitudes(TChartRec& c, std::int32_t ayanamsaIndex) {
  c.NegAyanamsa = -Ayanamsa(c.T, ayanamsaIndex);
  c.SidLon = c.Lon;
  c.NodeLon = c.Lon;
  for (int i = 0; i < ObjectCount; ++i) {
    if (!Computed(c.Lon[i])) continue;
    c.SidLon[i] = c.Lon[i] + c.NegAyanamsa;
    c.NodeLon[i] = Norm360(c.Lon[i] - c.Lon[ocNorthNode]);
  }
}

void ComputeAltitudes(TChartRec& c, const TChartPlace& at) {
  for (int body = ocSun; body <= ocPluto; ++body) {
    if (c.ObjectFlags[body] == 0) continue;
    if (!Computed(c.Lon[body]) || !Computed(c.Decl[body]) || !Computed(c.RA[body])) continue;
    const double h = at.Ramc - c.RA[body];
    try {
      c.Altitude[body] = 90 - RadToDeg * ArcCosSafe(SinD(c.Decl[body]) * at.Trig.SinPhi +
                                                    CosD(c.Decl[body]) * at.Trig.CosPhi * CosD(h));
    } catch (const ArithmeticError&) {
      c.Altitude[body] = NotComputed;
    }
  }
}

double EqualDeclinationAt(double decl, double ra, double eps, double sinEps, double tanEps) {
  const double a = Norm360(ra);
  // A declination beyond the ecliptic's reach is mirrored back onto it.
  if (decl > eps) decl = 2 * eps - decl;
  if (decl < -eps) decl = -2 * eps - decl;
  const double sd = SinD(decl), cd = CosD(decl);
  const double y = sd / sinEps;
  const double q = sd / tanEps;
  const double radicand = cd * cd - q * q;
  if (!(radicand >= 0)) return 0.0;
  double x = std::sqrt(radicand);
  if (a > 90 && a < 270) x = -x;
  return Norm360(ArcTan2Deg360(y, x));
}

void ComputeEqualDeclinations(TChartRec& c, const TChartPlace& at) {
  c.EqDeclLon = c.Lon;
  for (int body = ocSun; body <= ocPluto; ++body) {
    if (c.ObjectFlags[body] == 0) continue;
    if (!Computed(c.Lon[body]) || !Computed(c.Decl[body])) continue;
    c.EqDeclLon[body] = EqualDeclinationAt(c.Decl[body], c.RA[body], at.Eps, at.Trig.SinEps, at.TanEps);
  }
}

void ComputePointDeclinations(TChartRec& c, const TChartPlace& at) {
  const double se = at.Trig.SinEps;
  for (int code = ocAsc; code <= ocVertex; ++code) {
    const bool point =
        code <= ocCusp12 || code == ocFortune || code == ocSaturnPoint || code == ocEastPoint || code == ocVertex;
    if (!point || c.ObjectFlags[code] == 0 || !Computed(c.Lon[code])) continue;
    try {
      c.Decl[code] = RadToDeg * ArcSinSafe(SinD(c.Lon[code]) * se);
    } catch (const ArithmeticError&) {
      c.Decl[code] = NotComputed;
    }
  }
}

}  // namespace

void ComputeChart(TChartRec& c, const TSettings& s) { ComputeChart(c, MomentTheories(c.T, s.DeltaTMode), s); }

void ComputeChart(TChartRec& c, const TMomentTheories& theories, const TSettings& s) {
  const std::lock_guard<std::mutex> busy(ChartBusy);
  c.PrevEclipseT = c.NextEclipseT = NotComputed;
  static const TObjectSet computable = [] {
    TObjectSet set;
    FillComputableObjects(set);
    return set;
  }();
  for (int code = 0; code < ObjectCount; ++code)
    if (!computable.Contains(code)) c.ObjectFlags[code] = 0;
  const auto keptFlags = c.ObjectFlags;

  Fill(c.Lat);
  Fill(c.RA);
  Fill(c.Dist);
  Fill(c.HelioLat);
  Fill(c.HelioDist);
  Fill(c.Mundane);
  Fill(c.Speed);
  Fill(c.Altitude);
  Fill(c.Lon);
  Fill(c.HelioLon);
  Fill(c.SidLon);
  Fill(c.NodeLon);
  Fill(c.EqDeclLon);
  Fill(c.Decl);
  Fill(c.Phase);

  // Objects that other objects are formed from.
  auto& f = c.ObjectFlags;
  if (f[ocFortune] != 0) f[ocAsc] = f[ocMoon] = 1;
  if (f[ocSaturnPoint] != 0) f[ocMars] = f[ocSaturn] = f[ocAsc] = 1;
  if (f[ocPicture] != 0) {
    const TObjectSet operands = FormulaObjects(s.PictureFormula);
    for (int code = 0; code < ObjectCount; ++code)
      if (operands.Contains(code)) f[code] = 1;
  }
  if (f[ocNorthNode] != 0)
    for (int body = ocSun; body <= ocPluto; ++body) f[body] = 1;

  TChartPlace at;
  at.Lat = ChartLatitude(c.Birth);
  at.LonE = ChartLongitude(c.Birth);
  at.Ramc = 15 * SiderealTime(c.T, at.LonE);
  at.Eps = TrueObliquity(c.T);
  at.TanEps = std::tan(at.Eps * DegToRad);
  at.Trig = TopocentricFrame(at.Lat, at.Ramc, at.Eps);

  try {
    ComputeBodies(c, theories, s);
    ComputeTopocentric(c, at, s);
    if (f[ocProserpine] != 0) c.Lon[ocProserpine] = ProserpineLongitude(c.T);
    ComputeHouses(c, at, s);
    ComputeLots(c, s);
    ComputeEastPointAndVertex(c, at);
    ComputeLunations(c, at, s);
  } catch (...) {
    // A failed chart still hands back the selection it was given.
    c.ObjectFlags = keptFlags;
    throw;
  }

  // The node is computed in every chart, so it is kept on the circle whether selected or not; its
  // polynomial alone runs to thousands of degrees away from 2000.
  for (int i = 0; i < ObjectCount; ++i) {
    const bool node = i == ocNorthNode || i == ocSouthNode;
    if ((f[i] != 0 || node) && Computed(c.Lon[i])) c.Lon[i] = Norm360(c.Lon[i]);
  }
  ComputeHelioCusps(c, s.HelioCuspMode);
  c.ObjectFlags = keptFlags;

  ComputeMassCentre(c);
  if (f[ocPicture] != 0) {
    c.Lon[ocPicture] = EvalFormula(s.PictureFormula, c.Lon, c.T);
    c.HelioLon[ocPicture] = EvalFormula(s.PictureFormula, c.HelioLon, c.T);
  }
  ComputeDerivedLongitudes(c, s.AyanamsaIndex);
  ComputeAltitudes(c, at);
  MundanePositions(c.Birth, c.RA, c.Decl, c.Mundane);
  ComputeEqualDeclinations(c, at);
  ComputePointDeclinations(c, at);
  CalcPhases(c);
}

void CalcChart(TChartRec& chart, TDateMode dateMode, TSpeedPass speeds, const TSettings& settings) {
  if (speeds != TSpeedPass::OnePass && speeds != TSpeedPass::WithSpeeds) return;
  if (speeds == TSpeedPass::OnePass) {
    ApplyDateMode(chart, dateMode);
    ComputeChart(chart, settings);
    ClearNextLongitudes(chart);
    Fill(chart.EqDeclLonNext);
    Fill(chart.DeclNext);
    Fill(chart.PhaseNext);
    return;
  }

  // First the moment one step later, then the moment itself, so that the record ends at T.
  const double t0 = chart.T;
  const double own = dateMode == TDateMode::FromBirthData ? ChartMomentCent(chart.Birth) : t0;
  // Both passes take Delta T and the theory of Uranus and Neptune of the chart's own moment: the
  // speeds are the theories' rates, not the jump of up to 21.6 s where Delta T's pieces meet or
  // the gap between the two theories at 1600.
  const TMomentTheories theories = MomentTheories(own, settings.DeltaTMode);
  if (dateMode == TDateMode::FromBirthData) {
    chart.T = own + SpeedStep;
  } else if (dateMode == TDateMode::FromMoment) {
    chart.T = t0 + SpeedStep;
    WriteBirthDate(chart.Birth, chart.T);
  }
  ComputeChart(chart, theories, settings);
  // Only the blocks the second pass hands on; the record itself is large.
  struct {
    TObjectBlock Lon, Decl, SidLon, NodeLon, EqDeclLon;
    TBodyBlock Phase;
  } const later = {chart.Lon, chart.Decl, chart.SidLon, chart.NodeLon, chart.EqDeclLon, chart.Phase};

  if (dateMode == TDateMode::FromBirthData) {
    chart.T = own;
  } else if (dateMode == TDateMode::FromMoment) {
    chart.T = t0;
    WriteBirthDate(chart.Birth, chart.T);
  }
  ComputeChart(chart, theories, settings);

  for (int body = ocSun; body <= ocPluto; ++body) {
    if (chart.ObjectFlags[body] == 0) continue;
    if (!Computed(chart.Lon[body]) || !Computed(later.Lon[body])) continue;
    chart.Speed[body] = SignedArcDistance(chart.Lon[body], later.Lon[body]) * DaysToCent / SpeedStep;
  }
  chart.LonNext = later.Lon;
  chart.DeclNext = later.Decl;
  chart.SidLonNext = later.SidLon;
  chart.NodeLonNext = later.NodeLon;
  chart.EqDeclLonNext = later.EqDeclLon;
  chart.PhaseNext = later.Phase;
}

void CalcChart(TChartRec& chart, TDateMode dateMode, TSpeedPass speeds) {
  CalcChart(chart, dateMode, speeds, Settings());
}

void RecalcChart(TChartRec& chart, TDateMode dateMode, const TSettings& settings) {
  ApplyDateMode(chart, dateMode);
  ComputeChart(chart, settings);
  ClearNextLongitudes(chart);
  for (int body = ocSun; body <= ocPluto; ++body) chart.DeclNext[body] = NotComputed;
}

double EqualDeclinationLongitude(double decl, double ra, double T) {
  const double eps = TrueObliquity(T);
  return EqualDeclinationAt(decl, ra, eps, SinD(eps), std::tan(eps * DegToRad));
}

double ProserpineLongitude(double T) {
  std::int32_t year, month, day;
  double hours, packed;
  CentToDate(T, year, month, day, hours, packed);
  const double y = year, m = month, d = day;
  return 180 + 0.35 * std::sin(0.523 * (d / 30.5 + (m - 1) + 3.23 - (y - 2009) / 65)) +
         0.0384 * (d / 30.5 + 12 * (y - 1900) + (m - 1)) - 8.64;
}
