// Jupiter, Saturn, Uranus, Neptune and Pluto. Radius amplitudes are in 1e-5 AU here. In place of
// long-period terms four of them end with a block in a combination of two or three mean anomalies.
#include <cmath>

#include "engine/planets.h"
#include "engine/series_frame.h"
#include "engine/series_tables.h"

namespace {

constexpr TPerturberPrep Down = TPerturberPrep::Down;
constexpr TPerturberPrep FromPlusOne = TPerturberPrep::FromPlusOne;

// Jupiter, Saturn and Pluto share their constants for M5 to M8.
constexpr TSeriesAnomaly SaturnAnomalies[] = {
    {5, 0.0565314, 8.4302963},
    {6, 0.8829867, 3.3947688},
    {7, 0.3969537, 1.1902586},
    {8, 0.7208473, 0.6068623},
};
// A view of the entries for planets 5, 6 and 7, not a copy: an entry inserted among them in
// SaturnAnomalies would push one out of Jupiter's list.
const auto JupiterAnomalies = std::span(SaturnAnomalies).first(3);
// Entries 0 and 1 are picked by position and must stay planets 5 and 6. An anomaly missing from a
// list raises no error; it just stays 0 in m.
constexpr TSeriesAnomaly PlutoAnomalies[] = {SaturnAnomalies[0], SaturnAnomalies[1], {9, 0.0385795, 0.4026667}};
constexpr TSeriesAnomaly UranusAnomalies[] = {
    {5, 0.0564472, 8.4302889},
    {6, 0.8829611, 3.3947583},
    {7, 0.3967117, 1.1902849},
    {8, 0.7216833, 0.6068528},
};
constexpr TSeriesAnomaly NeptuneAnomalies[] = {
    {5, 0.0563867, 8.4298907},
    {6, 0.8825086, 3.3957748},
    {7, 0.3965358, 1.1902851},
    {8, 0.7214906, 0.6068526},
};

// The elliptic rows stand among the rows of the main perturber's block.
const TSeriesBlock JupiterBlocks[] = {
    {6, Down, 9, JupiterSaturnRows, {}},
    {7, Down, 1, JupiterUranusRows, {}},
};
// Depth 5 with FromPlusOne gives Jupiter's multiples from +1 down to -6. The recurrence steps down
// from entry 0, which the frame's constructor set to cosine 1 and sine 0.
const TSeriesBlock SaturnBlocks[] = {
    {5, FromPlusOne, 5, SaturnJupiterRows, {}},
    {7, Down, 4, SaturnUranusRows, {}},
    {8, Down, 1, SaturnNeptuneRows, {}},
};
const TSeriesBlock UranusBlocks[] = {
    {5, Down, 1, UranusJupiterRows, {}},
    {6, Down, 3, UranusSaturnRows, {}},
    {8, Down, 7, UranusNeptuneRows, {}},
};
const TSeriesBlock NeptuneBlocks[] = {
    {5, Down, 1, NeptuneJupiterRows, {}},
    {6, Down, 1, NeptuneSaturnRows, {}},
    {7, Down, 5, NeptuneUranusRows, {}},
};
// Pluto's rows carry no powers of T, so they go into the plain span and the first span stays
// empty.
const TSeriesBlock PlutoBlocks[] = {
    {5, FromPlusOne, 1, {}, PlutoJupiterRows},
    {6, FromPlusOne, 1, {}, PlutoSaturnRows},
};

// The first number must name a planet in the anomaly list, since its anomaly builds the own
// multiples; the next two bound them, here -1 to 5.
const TSeriesDef JupiterSeries = {5, -1, 5, JupiterAnomalies, JupiterBlocks};
const TSeriesDef SaturnSeries = {6, 0, 11, SaturnAnomalies, SaturnBlocks};
const TSeriesDef UranusSeries = {7, -2, 7, UranusAnomalies, UranusBlocks};
const TSeriesDef NeptuneSeries = {8, 0, 6, NeptuneAnomalies, NeptuneBlocks};
const TSeriesDef PlutoSeries = {9, 0, 6, PlutoAnomalies, PlutoBlocks};

// RUnit 1e-5 turns the summed DR into AU, so a DR of 100 moves the radius by 0.001 AU.
constexpr TSeriesClosing JupiterClosing = {0.038891, 5025.2, 0.8, 5.208873, 0.000041, 0.0, 1e-5, 227.3, -0.3, 0.0};
constexpr TSeriesClosing SaturnClosing = {0.2561136, 5018.6, 1.9,   9.557584, -0.000186,
                                          0.0,       1e-5,   175.1, -10.2,    0.0};
// The sixth value is a radius term in the square of T: -0.000005 AU one century from J2000.
constexpr TSeriesClosing UranusClosing = {0.4734843, 5082.3, 34.2,    19.211991, -0.000333,
                                          -0.000005, 1e-5,   -130.61, -0.54,     0.04};
constexpr TSeriesClosing NeptuneClosing = {0.1254046, 4982.8, -21.3, 30.072984, 0.001234,
                                           0.000003,  1e-5,   54.77, 0.26,      0.06};

// Moves (x, y), the cosine and sine of an argument, on by the own anomaly.
void AddOwn(const TSeriesFrame& f, double& x, double& y) { AddAngles(x, y, f.OwnCos(1), f.OwnSin(1), x, y); }

void PertJupSatUraOfJupiter(TSeriesFrame& f, double m5, double m6, double m7) {
  const double phi = 2.0 * m5 - 6.0 * m6 + 3.0 * m7;
  double x = std::cos(phi), y = std::sin(phi);
  f.Add(-0.8, 8.5, -0.1, 0.0, 0.0, 0.0, x, y);
  // The argument becomes 3 m5 - 6 m6 + 3 m7. AddOwn reads the own multiples, so the blocks must
  // have run.
  AddOwn(f, x, y);
  f.Add(0.4, 0.5, -0.7, 0.5, -0.1, 0.0, x, y);
}

// Three arguments, each one m6 further on than the last. The second, -2 m5 + 6 m6 - 3 m7, is the
// negative of Jupiter's slow angle and carries the largest amplitude, 27.8 seconds of arc.
void PertJupSatUraOfSaturn(TSeriesFrame& f, double m5, double m6, double m7) {
  const double tJ2000 = f.TJ2000;
  const double phi = -2.0 * m5 + 5.0 * m6 - 3.0 * m7;
  double x = std::cos(phi), y = std::sin(phi);
  f.Add(-0.8, -0.1, -0.2, 1.8, 0.3, 0.5, x, y);
  AddOwn(f, x, y);
  // These two amplitudes change with time: at tJ2000 = 1 they are 1.7 and 27.4.
  f.Add(2.4 - 0.7 * tJ2000, 27.8 - 0.4 * tJ2000, 2.1, -0.2, 0.0, 0.0, x, y);
  AddOwn(f, x, y);
  f.Add(0.1, 1.6, -3.6, 0.3, -0.2, 0.6, x, y);
}

// Uranus's combination block is a block of rows whose table entries -4..-6 hold 2 M5 + I M6.
void PrepareJupSatOfUranus(TSeriesFrame& f, double m5, double m6) {
  // Holds the angle -m6, hence the minus on the sine. Adding it to 2 m5 - 4 m6 gives the -5 entry,
  // and adding it again the -6 entry, so the index always equals the factor of m6.
  const double c1 = std::cos(m6), s1 = -std::sin(m6);
  const double c4 = std::cos(2.0 * m5 - 4.0 * m6), s4 = std::sin(2.0 * m5 - 4.0 * m6);
  double c5, s5, c6, s6;
  AddAngles(c4, s4, c1, s1, c5, s5);
  AddAngles(c5, s5, c1, s1, c6, s6);
  // Entry -1 is plain -m6, without the 2 m5 of the others. Entries -2, -3, -7 and -8 still hold
  // multiples from the Neptune block, so the rows that follow must not use them.
  f.SetPert(-1, c1, s1);
  f.SetPert(-4, c4, s4);
  f.SetPert(-5, c5, s5);
  f.SetPert(-6, c6, s6);
}

// The angle m5 - m6 gains about 5.036 revolutions per century, one turn in some 19.9 years; the
// second term adds Pluto's own anomaly m9 to it.
void PertJupSatOfPluto(TSeriesFrame& f, double m5, double m6) {
  const double phi = m5 - m6;
  double x = std::cos(phi), y = std::sin(phi);
  f.Add(-9.11, 0.12, -3.4, -3.3, 0.81, 0.78, x, y);
  AddOwn(f, x, y);
  f.Add(5.92, 0.25, 2.3, -3.8, -0.67, -0.51, x, y);
}

}  // namespace

void HelioJupiter(double tJ2000, double& L, double& B, double& R) {
  TSeriesFrame f(tJ2000);
  TMeanAnomalies m;
  RunSeriesBlocks(JupiterSeries, f, m);
  // Has to follow RunSeriesBlocks, which fills both m and the own multiples used here.
  PertJupSatUraOfJupiter(f, m[5], m[6], m[7]);
  f.Close(m[5], JupiterClosing, L, B, R);
}

void HelioSaturn(double tJ2000, double& L, double& B, double& R) {
  TSeriesFrame f(tJ2000);
  TMeanAnomalies m;
  RunSeriesBlocks(SaturnSeries, f, m);
  PertJupSatUraOfSaturn(f, m[5], m[6], m[7]);
  f.Close(m[6], SaturnClosing, L, B, R);
}

void HelioUranus(double tJ2000, double& L, double& B, double& R) {
  TSeriesFrame f(tJ2000);
  TMeanAnomalies m;
  RunSeriesBlocks(UranusSeries, f, m);
  // Overwrites part of the perturber table, so it can run only after the Neptune block has used
  // it.
  PrepareJupSatOfUranus(f, m[5], m[6]);
  f.AddRows(UranusJupSatRows);
  f.Close(m[7], UranusClosing, L, B, R);
}

void HelioNeptune(double tJ2000, double& L, double& B, double& R) {
  TSeriesFrame f(tJ2000);
  TMeanAnomalies m;
  RunSeriesBlocks(NeptuneSeries, f, m);
  f.Close(m[8], NeptuneClosing, L, B, R);
}

void HelioPluto(double tJ2000, double& L, double& B, double& R) {
  TSeriesFrame f(tJ2000);
  TMeanAnomalies m;
  RunSeriesBlocks(PlutoSeries, f, m);
  PertJupSatOfPluto(f, m[5], m[6]);
  // Referred to the equinox of 1950.0, with no secular terms of its own.
  L = 360.0 * Frac(0.6232469 + m[9] / SeriesTwoPi + f.DL / ArcsecPerCircle);
  // Pluto bypasses Close: the radius has a fixed mean value, and the latitude constant below is
  // already in degrees, so only DB is divided by 3600.
  R = 40.7247248 + f.DR * 1e-5;
  B = -3.909434 + f.DB / 3600.0;
  // Comes last because L and B are in the 1950.0 frame until here. R needs no change, as a
  // rotation keeps lengths.
  PrecessPluto(tJ2000, L, B);
}

// Converts L and B in place by tilting the ecliptic about a fixed node and then shifting the
// longitude by p. At tJ2000 = -0.5 both angles are zero and the input longitude comes back,
// reduced to [0, 360).
void PrecessPluto(double tJ2000, double& L, double& B) {
  constexpr double deg = 57.2957795;
  const double d = tJ2000 + 0.5;  // centuries from 1950.0
  const double l = L / deg, b = B / deg;
  const double node = 3.044;
  // In radians: at tJ2000 = 0, d is 0.5, the tilt is 0.000114 and p is about 0.01219, or 0.70
  // degrees.
  const double incl = 0.000228 * d;
  const double p = (0.0243764 + 0.00000539 * d) * d;

  const double c1 = std::cos(incl), s1 = std::sin(incl);
  const double c2 = std::cos(b), s2 = std::sin(b);
  const double c3 = std::cos(node - l), s3 = std::sin(node - l);
  // Unit vector with x along the node line, which the tilt leaves unchanged; only y and z mix.
  // Longitude is counted backwards here, as node - l, so the results below subtract the angle.
  const double x = c2 * c3;
  const double y = c1 * c2 * s3 - s1 * s2;
  const double z = s1 * c2 * s3 + c1 * s2;

  // The arctangent of z / sqrt(1 - z * z) is the arcsine of z, the new latitude.
  B = deg * std::atan(z / std::sqrt((1.0 - z) * (1.0 + z)));
  // atan sees only the ratio y / x and covers half a circle, so a negative x needs half a
  // revolution more. Frac then brings the sum into one turn.
  if (x > 0.0)
    L = 360.0 * Frac((node + p - std::atan(y / x)) / SeriesTwoPi);
  else if (x < 0.0)
    L = 360.0 * Frac((node + p - std::atan(y / x)) / SeriesTwoPi + 0.5);
  else  // y / x would divide by zero; the two-argument form has the same meaning
    L = 360.0 * Frac((node + p - std::atan2(y, x)) / SeriesTwoPi);
}
