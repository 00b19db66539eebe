/*
 * Sums the Sun's position from trigonometric series into one TSeriesFrame. The planetary blocks
 * run first and also supply the mean anomalies; the Earth-Moon terms and the long-period terms
 * then add to the same frame, and Close turns the sums into L, B and R, so a new term has to be
 * added before it.
 */
#include "engine/sun.h"

#include <cmath>

#include "engine/series_frame.h"
#include "engine/series_tables.h"

namespace {

constexpr TSeriesAnomaly SunAnomalies[] = {
    {2, 0.1387306, 162.5485917}, {3, 0.9931266, 99.9973604}, {4, 0.0543250, 53.1666028},
    {5, 0.0551750, 8.4293972},   {6, 0.8816500, 3.3938722},
};
constexpr TPerturberPrep Down = TPerturberPrep::Down;
// The Venus block carries the elliptic rows at its head.
const TSeriesBlock SunBlocks[] = {
    {2, Down, 5, SunVenusRows, {}},
    {4, Down, 7, SunMarsRows, {}},
    {5, Down, 3, SunJupiterRows, {}},
    {6, Down, 1, SunSaturnRows, {}},
};
const TSeriesDef SunSeries = {3, -1, 7, SunAnomalies, SunBlocks};
constexpr TSeriesClosing SunClosing = {0.7859453, 6191.2, 1.1, 1.0001398, -0.0000007, 0.0, 1e-6, 0.0, 0.0, 0.0};

// Displacement of the Earth from the Earth-Moon barycentre.
void PertMoon(TSeriesFrame& f, double m3) {
  using std::cos, std::sin;
  // The second argument is a rate in revolutions per Julian century: 36525 / 1236.8531 gives the
  // 29.53 days from new moon to new moon.
  const double d = SeriesAnomaly(0.8274, 1236.8531, f.TJ2000);   // elongation of the Moon
  const double a = SeriesAnomaly(0.3749, 1325.5524, f.TJ2000);   // the Moon's mean anomaly
  const double uu = SeriesAnomaly(0.2591, 1342.2278, f.TJ2000);  // its argument of latitude
  f.DL += 6.45 * sin(d) - 0.42 * sin(d - a) + 0.18 * sin(d + a) + 0.17 * sin(d - m3) - 0.06 * sin(d + m3);
  f.DR += 30.76 * cos(d) - 3.06 * cos(d - a) + 0.85 * cos(d + a) - 0.58 * cos(d + m3) + 0.57 * cos(d - m3);
  f.DB += 0.576 * sin(uu);
}

}  // namespace

void Sun200(double tJ2000, double& L, double& B, double& R) {
  TSeriesFrame f(tJ2000);
  TMeanAnomalies m;
  RunSeriesBlocks(SunSeries, f, m);
  // m[3] is usable only once RunSeriesBlocks has filled m.
  PertMoon(f, m[3]);
  f.DL += 6.40 * LongPeriodSine(0.6983, 0.0561, tJ2000) + 1.87 * LongPeriodSine(0.5764, 0.4174, tJ2000) +
          0.27 * LongPeriodSine(0.4189, 0.3306, tJ2000) + 0.20 * LongPeriodSine(0.3581, 2.4814, tJ2000);
  f.Close(m[3], SunClosing, L, B, R);
}
