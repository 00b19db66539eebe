// Mercury, Venus and Mars. Each series has its own mean anomalies, also for the same planet: the
// constants were fitted per series. The block of the main perturber carries the elliptic rows.
#include <cmath>

#include "engine/planets.h"
#include "engine/series_frame.h"
#include "engine/series_tables.h"

namespace {

constexpr TPerturberPrep Down = TPerturberPrep::Down;

constexpr TSeriesAnomaly MercuryAnomalies[] = {
    {1, 0.4855407, 415.2014314}, {2, 0.1394222, 162.5490444}, {3, 0.9937861, 99.9978139},
    {5, 0.0558417, 8.4298417},   {6, 0.8823333, 3.3943333},
};
// A Depth of n fills the perturber multiples down to -(n + 1), so Venus with depth 4 offers its
// rows 0 to -5.
const TSeriesBlock MercuryBlocks[] = {
    {2, Down, 4, MercuryVenusRows, {}},
    {3, Down, 3, MercuryEarthRows, {}},
    {5, Down, 2, MercuryJupiterRows, {}},
};
// Own planet 1 with own multiples -1 to 9. An entry of the frame's table outside this range stays
// zero, so a row using it would silently add nothing.
const TSeriesDef MercurySeries = {1, -1, 9, MercuryAnomalies, MercuryBlocks};
// The units are mixed: L0 is in revolutions (0.2151379 is about 77.45 degrees), while C1 and B0
// are in seconds of arc (-2522.15 is about -0.70 degrees).
constexpr TSeriesClosing MercuryClosing = {0.2151379, 5601.7, 1.1,      0.3952829, 0.0000016,
                                           0.0,       1e-6,   -2522.15, -30.18,    0.04};

constexpr TSeriesAnomaly VenusAnomalies[] = {
    {1, 0.4861431, 415.2018375}, {2, 0.1400197, 162.5494552}, {3, 0.9944153, 99.9982208},
    {4, 0.0556297, 53.1674631},  {5, 0.0567028, 8.4305083},   {6, 0.8830539, 3.3947206},
};
// Saturn's depth of 0 sets just the multiple -1, because the loop in PrepareDown then does not
// run.
const TSeriesBlock VenusBlocks[] = {
    {1, Down, 1, VenusMercuryRows, {}}, {3, Down, 7, VenusEarthRows, {}},  {4, Down, 2, VenusMarsRows, {}},
    {5, Down, 2, VenusJupiterRows, {}}, {6, Down, 0, VenusSaturnRows, {}},
};
const TSeriesDef VenusSeries = {2, 0, 8, VenusAnomalies, VenusBlocks};
constexpr TSeriesClosing VenusClosing = {0.3654783, 5071.2, 1.1,    0.7233482, -0.0000002,
                                         0.0,       1e-6,   -67.70, 0.04,      0.01};

constexpr TSeriesAnomaly MarsAnomalies[] = {
    {2, 0.1382208, 162.5482542}, {3, 0.9926208, 99.9970236}, {4, 0.0538553, 53.1662736},
    {5, 0.0548944, 8.4290611},   {6, 0.8811167, 3.3935250},
};
const TSeriesBlock MarsBlocks[] = {
    {2, Down, 1, MarsVenusRows, {}},
    {3, Down, 8, MarsEarthRows, {}},
    {5, Down, 4, MarsJupiterRows, {}},
    {6, Down, 3, MarsSaturnRows, {}},
};
// Own multiple 16 is the top of the frame's table; a higher bound would write past its end unless
// OwnHigh grows too.
const TSeriesDef MarsSeries = {4, -2, 16, MarsAnomalies, MarsBlocks};
constexpr TSeriesClosing MarsClosing = {0.9334591, 6615.5, 1.1,    1.5303352, 0.0000131,
                                        0.0,       1e-6,   596.32, -2.92,     -0.10};

}  // namespace

void HelioMercury(double tJ2000, double& L, double& B, double& R) {
  TSeriesFrame f(tJ2000);
  TMeanAnomalies m;
  RunSeriesBlocks(MercurySeries, f, m);
  // The Saturn block's one row uses the multiple -2 alone.
  f.SetPert(-2, std::cos(2.0 * m[6]), -std::sin(2.0 * m[6]));
  // Of the negative entries only -2 belongs to Saturn now; -1 and -3 still hold Jupiter's
  // multiples from the last block.
  f.AddRows(MercurySaturnRows);
  // In seconds of arc, 6.0 at tJ2000 = 1. It has to be added before Close, which reads DL.
  f.DL += 2.8 + 3.2 * tJ2000;
  f.Close(m[1], MercuryClosing, L, B, R);
}

void HelioVenus(double tJ2000, double& L, double& B, double& R) {
  TSeriesFrame f(tJ2000);
  TMeanAnomalies m;
  RunSeriesBlocks(VenusSeries, f, m);
  // At 0.4174 revolutions per century the larger sine repeats after about 240 years, the smaller
  // after about 302.
  f.DL += 2.74 * LongPeriodSine(0.0764, 0.4174, tJ2000) + 0.27 * LongPeriodSine(0.9201, 0.3307, tJ2000) + 1.9 +
          1.8 * tJ2000;
  f.Close(m[2], VenusClosing, L, B, R);
}

void HelioMars(double tJ2000, double& L, double& B, double& R) {
  TSeriesFrame f(tJ2000);
  TMeanAnomalies m;
  RunSeriesBlocks(MarsSeries, f, m);
  // The leading term turns 0.0549 times per century, one cycle in about 1820 years, so within a
  // few centuries it acts almost like a drift.
  f.DL += 52.49 * LongPeriodSine(0.1868, 0.0549, tJ2000) + 0.61 * LongPeriodSine(0.9220, 0.3307, tJ2000) +
          0.32 * LongPeriodSine(0.4731, 2.1485, tJ2000) + 0.28 * LongPeriodSine(0.9467, 0.1133, tJ2000) + 0.14 +
          0.87 * tJ2000 - 0.11 * tJ2000 * tJ2000;
  f.Close(m[4], MarsClosing, L, B, R);
}
