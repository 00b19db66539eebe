// Working state of one evaluation of the Sun or a planet series (internal to the series files).
//
// Every row adds DLC*U + DLS*V to DL (seconds of arc), DRC*U + DRS*V to DR (radius units of the
// series) and DBC*U + DBS*V to DB (seconds of arc), where U, V are the cosine and sine of
// I1*Mp + I*Mq: Mp the series' own mean anomaly, Mq the perturber of the block. Both come from tables
// of multiples built once per block through the addition theorem, so no row calls a trigonometric
// function. The moment, tJ2000 (T in the formulas below), is in Julian centuries (TT) from J2000.
#pragma once

#include <array>
#include <span>

#include "engine/angles.h"
#include "engine/series_tables.h"

// 2 pi as the series were fitted with; also divides the own anomaly back into revolutions.
inline constexpr double SeriesTwoPi = 6.283185307;
inline constexpr double ArcsecPerCircle = 1296000.0;

// Mean anomaly in radians, [0, 2 pi): a in revolutions, n in revolutions per century.
inline double SeriesAnomaly(double a, double n, double tJ2000) { return SeriesTwoPi * Frac(a + n * tJ2000); }

// sin(2 pi (a + n T)) of a long-period term, taken without reducing the argument.
inline double LongPeriodSine(double a, double n, double tJ2000) { return std::sin(SeriesTwoPi * (a + n * tJ2000)); }

// Constants of the final formulas: L/360 = Frac(L0 + Mp/2pi + ((C1 + C2 T) T + DL)/1296000),
// R = R0 + (R1 + R2 T) T + DR * RUnit, B = (B0 + (B1 + B2 T) T + DB)/3600.
struct TSeriesClosing {
  double L0, C1, C2;
  double R0, R1, R2, RUnit;
  double B0, B1, B2;
};

class TSeriesFrame {
 public:
  // Widest ranges over all series: own multiples -2..16 (Mars), perturber multiples 1..-10 (Jupiter).
  static constexpr int OwnLow = -2, OwnHigh = 16, PertLow = -10, PertHigh = 1;

  explicit TSeriesFrame(double tJ2000) : TJ2000(tJ2000) {
    FC[-PertLow] = 1.0;
    FS[-PertLow] = 0.0;
  }

  // Own multiples k * Mp for k = lowest..highest (lowest <= 0 <= highest).
  void SetOwn(double mp, int lowest, int highest) {
    cp(0) = 1.0;
    sp(0) = 0.0;
    cp(1) = std::cos(mp);
    sp(1) = std::sin(mp);
    for (int k = 2; k <= highest; ++k) AddAngles(cp(k - 1), sp(k - 1), cp(1), sp(1), cp(k), sp(k));
    for (int k = -1; k >= lowest; --k) {
      cp(k) = cp(-k);
      sp(k) = -sp(-k);
    }
  }
  double OwnCos(int k) const { return FCp[k - OwnLow]; }
  double OwnSin(int k) const { return FSp[k - OwnLow]; }

  // Perturber multiples 0 down to -(n + 1) of mq.
  void PrepareDown(double mq, int n) {
    SetPert(-1, std::cos(mq), -std::sin(mq));
    for (int k = -1; k >= -n; --k) AddAngles(c(k), s(k), c(-1), s(-1), c(k - 1), s(k - 1));
  }
  // Perturber multiples 1 down to -(n + 1) of mq, for blocks whose rows also use +1.
  void PrepareFromPlusOne(double mq, int n) {
    SetPert(1, std::cos(mq), std::sin(mq));
    for (int k = 0; k >= -n; --k) AddAngles(c(k), s(k), c(1), -s(1), c(k - 1), s(k - 1));
  }
  // One entry set directly, for blocks whose table holds combination angles.
  void SetPert(int k, double cosine, double sine) {
    c(k) = cosine;
    s(k) = sine;
  }

  void AddPertTerm(const TPertRow& r) {
    if (r.IT == 0) {
      AddAngles(OwnCos(r.I1), OwnSin(r.I1), c(r.I), s(r.I), FU, FV);
    } else {
      // Continues the row before it with one more power of T.
      FU *= TJ2000;
      FV *= TJ2000;
    }
    Add(r.DLC, r.DLS, r.DRC, r.DRS, r.DBC, r.DBS, FU, FV);
  }
  void AddRows(std::span<const TPertRow> rows) {
    for (const TPertRow& r : rows) AddPertTerm(r);
  }

  // Rows without a power of T form their argument afresh every time.
  void AddPlainRows(std::span<const TPlainPertRow> rows) {
    for (const TPlainPertRow& r : rows) {
      double u, v;
      AddAngles(OwnCos(r.I1), OwnSin(r.I1), c(r.I), s(r.I), u, v);
      Add(r.DLC, r.DLS, r.DRC, r.DRS, r.DBC, r.DBS, u, v);
    }
  }

  // A term of given cosine x and sine y with fixed amplitudes.
  void Add(double dlc, double dls, double drc, double drs, double dbc, double dbs, double x, double y) {
    DL += dlc * x + dls * y;
    DR += drc * x + drs * y;
    DB += dbc * x + dbs * y;
  }

  void Close(double mp, const TSeriesClosing& k, double& L, double& B, double& R) const {
    L = 360.0 * Frac(k.L0 + mp / SeriesTwoPi + ((k.C1 + k.C2 * TJ2000) * TJ2000 + DL) / ArcsecPerCircle);
    R = k.R0 + (k.R1 + k.R2 * TJ2000) * TJ2000 + DR * k.RUnit;
    B = (k.B0 + (k.B1 + k.B2 * TJ2000) * TJ2000 + DB) / 3600.0;
  }

  const double TJ2000;
  double DL = 0.0, DR = 0.0, DB = 0.0;

 private:
  double& cp(int k) { return FCp[k - OwnLow]; }
  double& sp(int k) { return FSp[k - OwnLow]; }
  double& c(int k) { return FC[k - PertLow]; }
  double& s(int k) { return FS[k - PertLow]; }

  double FCp[OwnHigh - OwnLow + 1] = {};
  double FSp[OwnHigh - OwnLow + 1] = {};
  double FC[PertHigh - PertLow + 1] = {};
  double FS[PertHigh - PertLow + 1] = {};
  double FU = 0.0, FV = 0.0;
};

// Mean anomalies of one evaluation, by theory number (1 Mercury .. 9 Pluto), radians.
using TMeanAnomalies = std::array<double, 10>;

struct TSeriesAnomaly {
  int Planet;
  double A, N;  // revolutions, revolutions per century
};

enum class TPerturberPrep { Down, FromPlusOne };

// A block of rows for one perturber, with the depth of its table of multiples.
struct TSeriesBlock {
  int Planet;
  TPerturberPrep Prep;
  int Depth;
  std::span<const TPertRow> Rows;
  std::span<const TPlainPertRow> PlainRows;
};

// What a series shares with the frame: its anomalies, its own multiples and its row blocks in the
// order they run. Anything else a series adds is code of its own after these.
struct TSeriesDef {
  int Own, OwnLow, OwnHigh;
  std::span<const TSeriesAnomaly> Anomalies;
  std::span<const TSeriesBlock> Blocks;
};

// Forms the anomalies into m and runs the blocks on f.
void RunSeriesBlocks(const TSeriesDef& def, TSeriesFrame& f, TMeanAnomalies& m);
