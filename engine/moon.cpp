/*
 * Computes the Moon's ecliptic place from a trigonometric series and turns ecliptic vectors to the
 * true equator of date. An evaluation first tabulates the harmonics of four arguments, then adds
 * up the series rows by combining table entries, and converts the sums to longitude, latitude and
 * distance at the end. The rotation is split into mean obliquity and nutation; its coefficients
 * depend only on the moment and can be computed once and applied to many vectors.
 */
#include "engine/moon.h"

#include <cmath>

#include "engine/angles.h"
#include "engine/series_tables.h"

namespace {

// The Moon series was fitted with these; NutEqu has its own.
constexpr double MoonTwoPi = 6.283185308;
constexpr double Arc = 206264.81;  // seconds of arc per radian

// x counts revolutions. Whole turns are dropped before the multiplication, which keeps precision
// when the count is large.
double Sine(double x) { return std::sin(MoonTwoPi * Frac(x)); }

// Long-period corrections, seconds of arc (DGAM dimensionless).
struct TLongPeriodic {
  double DL0, DL, DLS, DF, DD, DGAM;
};

TLongPeriodic MoonLongPeriodic(double tJ2000) {
  const double s1 = Sine(0.19833 + 0.05611 * tJ2000);
  const double s2 = Sine(0.27869 + 0.04508 * tJ2000);
  const double s3 = Sine(0.16827 - 0.36903 * tJ2000);
  const double s4 = Sine(0.34734 - 5.37261 * tJ2000);
  const double s5 = Sine(0.10498 - 5.37899 * tJ2000);
  const double s6 = Sine(0.42681 - 0.41855 * tJ2000);
  const double s7 = Sine(0.14943 - 5.37511 * tJ2000);
  TLongPeriodic p;
  p.DL0 = 0.84 * s1 + 0.31 * s2 + 14.27 * s3 + 7.26 * s4 + 0.28 * s5 + 0.24 * s6;
  p.DL = 2.94 * s1 + 0.31 * s2 + 14.27 * s3 + 9.34 * s4 + 1.12 * s5 + 0.83 * s6;
  p.DLS = -6.40 * s1 - 1.89 * s6;
  p.DF = 0.21 * s1 + 0.31 * s2 + 14.27 * s3 - 88.70 * s4 - 15.30 * s5 + 0.24 * s6 - 1.86 * s7;
  // The elongation D is the Moon's longitude less the Sun's, so its correction is the difference
  // of theirs.
  p.DD = p.DL0 - p.DLS;
  p.DGAM = -0.000003332 * Sine(0.59734 - 5.37261 * tJ2000) - 0.000000539 * Sine(0.35498 - 5.37899 * tJ2000) -
           0.000000064 * Sine(0.39943 - 5.37511 * tJ2000);
  return p;
}

// The nonzero multiples of a row's arguments l, l', F, D, in that order, as entries of the tables
// of multiples [argument][multiple -6..6] read as one flat array.
struct TRowArguments {
  int Count = 0;
  int Entry[4] = {};
};

TRowArguments RowArguments(int p, int q, int r, int s) {
  TRowArguments a;
  const int m[4] = {p, q, r, s};
  // Each argument owns 13 entries with multiple 0 in the middle: -2 times l' is entry 1 * 13 - 2 +
  // 6 = 17. A multiple beyond 6 either way would land in a neighbour's entries.
  for (int k = 0; k < 4; ++k)
    if (m[k] != 0) a.Entry[a.Count++] = k * 13 + m[k] + 6;
  return a;
}

// The rows' arguments sorted out once, so that no evaluation tests their zero multiples again.
template <class Row, std::size_t N>
std::array<TRowArguments, N> RowArgumentsOf(const std::array<Row, N>& rows) {
  std::array<TRowArguments, N> a;
  for (std::size_t i = 0; i < N; ++i) a[i] = RowArguments(rows[i].P, rows[i].Q, rows[i].R, rows[i].S);
  return a;
}

// Working state of one evaluation.
class TMoonState {
 public:
  explicit TMoonState(double tJ2000) {
    const TLongPeriodic lp = MoonLongPeriodic(tJ2000);
    const double t2 = tJ2000 * tJ2000;
    L0 = MoonTwoPi * Frac(0.60643382 + 1336.85522467 * tJ2000 - 0.00000313 * t2) + lp.DL0 / Arc;
    const double l = MoonTwoPi * Frac(0.37489701 + 1325.55240982 * tJ2000 + 0.00002565 * t2) + lp.DL / Arc;
    const double ls = MoonTwoPi * Frac(0.99312619 + 99.99735956 * tJ2000 - 0.00000044 * t2) + lp.DLS / Arc;
    F = MoonTwoPi * Frac(0.25909118 + 1342.22782980 * tJ2000 - 0.00000892 * t2) + lp.DF / Arc;
    const double d = MoonTwoPi * Frac(0.82736186 + 1236.85308708 * tJ2000 - 0.00000397 * t2) + lp.DD / Arc;
    // Must be set before the harmonics of F are built, which it scales; Moon uses it again as the
    // factor of the main latitude term.
    LatitudeFactor = 1.000002708 + 139.978 * lp.DGAM;
    // Each first harmonic carries a factor, so multiple j carries it to the power |j|.
    Multiples(0, l, 4, 1.000002208);
    Multiples(1, ls, 3, 0.997504612 - 0.002495388 * tJ2000);
    Multiples(2, F, 4, LatitudeFactor);
    Multiples(3, d, 6, 1.0);
  }

  // Cosine X and sine Y of P l + Q l' + R F + S D.
  void MoonTerm(const TRowArguments& a, double& x, double& y) const {
    // Starts from angle 0, so a row without arguments yields x = 1, y = 0. AddAngles receives x
    // and y as input and as output, and must have read both before it writes either.
    x = 1.0;
    y = 0.0;
    for (int i = 0; i < a.Count; ++i) AddAngles(x, y, FCo[a.Entry[i]], FSi[a.Entry[i]], x, y);
  }

  // The sums for longitude and for the argument of latitude take the sine, those for the
  // latitude's amplitude and the parallax the cosine.
  void MoonAddSol(const TMoonSolarRow& row, const TRowArguments& args) {
    double x, y;
    MoonTerm(args, x, y);
    DLAM += row.COEFFL * y;
    DS += row.COEFFS * y;
    GAM1C += row.COEFFG * x;
    SINPI += row.COEFFP * x;
  }

  double L0, F, LatitudeFactor;
  // The sums start at their constant terms and only grow by addition, so a state serves a single
  // evaluation.
  double DLAM = 0.0, DS = 0.0, GAM1C = 0.0, SINPI = 3422.7000;

 private:
  void Multiples(int i, double arg, int max, double fac) {
    // Points at multiple 0, which makes the negative indices below valid.
    double* co = FCo + i * 13 + 6;
    double* si = FSi + i * 13 + 6;
    co[0] = 1.0;
    si[0] = 0.0;
    co[1] = std::cos(arg) * fac;
    si[1] = std::sin(arg) * fac;
    // Builds multiple j from j - 1 by the addition theorem, so each argument costs one cosine and
    // one sine. Entries past max stay 0 and would cancel a whole term, so max must cover the
    // largest multiple any row uses.
    for (int j = 2; j <= max; ++j) AddAngles(co[j - 1], si[j - 1], co[1], si[1], co[j], si[j]);
    for (int j = 1; j <= max; ++j) {
      co[-j] = co[j];
      si[-j] = -si[j];
    }
  }

  // [argument l, l', F, D][multiple -6..6], flat so that a row's entries index it directly
  double FCo[4 * 13] = {};
  double FSi[4 * 13] = {};
};

template <class Row, std::size_t N>
void AddSolarRows(TMoonState& st, const std::array<Row, N>& rows) {
  // Built on first use, once for each pair of Row and N, not for each array. Two row arrays of the
  // same type and the same length would share the arguments of whichever came first, so their
  // lengths must differ.
  static const std::array<TRowArguments, N> args = RowArgumentsOf(rows);
  for (std::size_t i = 0; i < N; ++i) st.MoonAddSol(rows[i], args[i]);
}

// A separate sine series in seconds of arc, which Moon adds directly to the latitude.
double MoonSolarN(const TMoonState& st) {
  static const auto args = RowArgumentsOf(MoonNRows);
  double n = 0.0;
  for (std::size_t i = 0; i < MoonNRows.size(); ++i) {
    double x, y;
    st.MoonTerm(args[i], x, y);
    n += MoonNRows[i].COEFFN * y;
  }
  return n;
}

void MoonPlanetary(double tJ2000, double& dlam) {
  for (const TMoonPlanetaryRow& row : MoonPlanetaryRows) dlam += row.C * Sine(row.A + row.N * tJ2000);
}

}  // namespace

void Moon(double tJ2000, double& lambda, double& beta, double& R) {
  TMoonState st(tJ2000);
  AddSolarRows(st, MoonSolar1Rows);
  AddSolarRows(st, MoonSolar2Rows);
  AddSolarRows(st, MoonSolar3Rows);
  const double n = MoonSolarN(st);
  // Adds to the same longitude sum as the solar rows, so it has to run before lambda is formed.
  MoonPlanetary(tJ2000, st.DLAM);

  // DLAM goes from seconds of arc to radians through Arc, then the total to revolutions, whose
  // fraction gives degrees.
  lambda = 360.0 * Frac((st.L0 + st.DLAM / Arc) / MoonTwoPi);
  const double s = st.F + st.DS / Arc;
  // 18519.7 is the published 18518.511 + 1.189 held as one value.
  beta = (st.LatitudeFactor * (18519.7 + st.GAM1C) * std::sin(s) - 6.24 * std::sin(3.0 * s) + n) / 3600.0;
  // SINPI is the sine of the parallax in seconds of arc, so R comes out in Earth radii: the
  // constant term 3422.7 alone gives about 60.27.
  R = Arc / (st.SINPI * 0.999953253);
}

namespace {

void MeanObliquityRotation(double tJ2000, double& c, double& s) {
  // The bracket is a cubic in seconds of arc. At tJ2000 = 1 it is 46.8138, which lowers the
  // obliquity by 0.0130 degree to about 23.4263.
  const double eps = 23.43929111 - (46.8150 + (0.00059 - 0.001813 * tJ2000) * tJ2000) * tJ2000 / 3600.0;
  c = CosD(eps);
  s = SinD(eps);
}

void RotateEclEqu(double c, double s, double& y, double& z) {
  // Both results need the old y and z, hence the temporaries.
  const double y1 = c * y - s * z;
  const double z1 = s * y + c * z;
  y = y1;
  z = z1;
}

void NutationRotation(double tJ2000, double& c, double& s, double& deps) {
  constexpr double twoPi = 6.283185307;
  constexpr double arc = 206264.8062;
  const double ls = twoPi * SignedFrac(0.993133 + 99.997306 * tJ2000);
  const double d = twoPi * SignedFrac(0.827362 + 1236.853087 * tJ2000);
  const double f = twoPi * SignedFrac(0.259089 + 1342.227826 * tJ2000);
  const double n = twoPi * SignedFrac(0.347346 - 5.372447 * tJ2000);
  const double eps = 0.4090928 - 0.00022696 * tJ2000;
  using std::cos, std::sin;
  const double dpsi = (-17.200 * sin(n) - 1.319 * sin(2.0 * (f - d + n)) - 0.227 * sin(2.0 * (f + n)) +
                       0.206 * sin(2.0 * n) + 0.143 * sin(ls)) /
                      arc;
  deps =
      (9.203 * cos(n) + 0.574 * cos(2.0 * (f - d + n)) + 0.098 * cos(2.0 * (f + n)) - 0.090 * cos(2.0 * n)) / arc;
  // The nutation in longitude, split along the equatorial axes by the obliquity. Like deps, both
  // parts are small angles in radians.
  c = dpsi * cos(eps);
  s = dpsi * sin(eps);
}

// A first-order rotation: cosines are taken as 1 and sines as the angles. These stay below 1e-4
// radian, so the neglected squares are under 1e-8. The three increments are computed from the old
// vector before any is added.
void RotateNutEqu(double c, double s, double deps, double& x, double& y, double& z) {
  const double dx = -(c * y + s * z);
  const double dy = c * x - deps * z;
  const double dz = s * x + deps * y;
  x += dx;
  y += dy;
  z += dz;
}

}  // namespace

// The rotation is about the x axis, so x keeps its value.
void EclEqu(double tJ2000, [[maybe_unused]] double& x, double& y, double& z) {
  double c, s;
  MeanObliquityRotation(tJ2000, c, s);
  RotateEclEqu(c, s, y, z);
}

void NutEqu(double tJ2000, double& x, double& y, double& z) {
  double c, s, deps;
  NutationRotation(tJ2000, c, s, deps);
  RotateNutEqu(c, s, deps, x, y, z);
}

TEquatorRotation EquatorRotation(double tJ2000) {
  TEquatorRotation r;
  MeanObliquityRotation(tJ2000, r.CosEps, r.SinEps);
  NutationRotation(tJ2000, r.NutC, r.NutS, r.NutDeps);
  return r;
}

// The order matters: the nutation step is written in mean equatorial axes and needs the vector
// already turned from the ecliptic.
void EclToTrueEqu(const TEquatorRotation& r, double& x, double& y, double& z) {
  RotateEclEqu(r.CosEps, r.SinEps, y, z);
  RotateNutEqu(r.NutC, r.NutS, r.NutDeps, x, y, z);
}

// r must belong to the same tJ2000, which nothing checks. PolarFromCart writes R anew from the
// rotated vector; it differs from the series value only by the tiny stretch of the first-order
// nutation step and rounding.
void MoonEqu(const TEquatorRotation& r, double tJ2000, double& ra, double& decl, double& R) {
  double lambda, beta;
  Moon(tJ2000, lambda, beta, R);
  double x, y, z;
  CartFromPolar(R, beta, lambda, x, y, z);
  EclToTrueEqu(r, x, y, z);
  PolarFromCart(x, y, z, R, decl, ra);
}

void MoonEqu(double tJ2000, double& ra, double& decl, double& R) {
  MoonEqu(EquatorRotation(tJ2000), tJ2000, ra, decl, R);
}
