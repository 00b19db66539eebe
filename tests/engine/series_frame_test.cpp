// The series evaluator on small made-up tables, where the expected sums are plain trigonometry.
#include "engine/series_frame.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace {

constexpr double Mp = 0.7, Mq = 2.3, T = 0.8;

// A unit longitude cosine term and a unit radius sine term of one argument.
TPertRow Unit(int i1, int i) { return {i1, i, 0, 1.0, 0.0, 0.0, 1.0, 0.0, 0.0}; }

struct TArgCase {
  int I1, I;
};

TEST(SeriesFrame, MultiplesFromTheAdditionTheorem) {
  const TArgCase downward[] = {{0, 0}, {1, 0}, {-2, -1}, {16, -10}, {3, -7}, {-1, -3}};
  for (const auto& c : downward) {
    TSeriesFrame f(T);
    f.SetOwn(Mp, -2, 16);
    f.PrepareDown(Mq, 9);
    f.AddPertTerm(Unit(c.I1, c.I));
    const double arg = c.I1 * Mp + c.I * Mq;
    EXPECT_NEAR(f.DL, std::cos(arg), 1e-12) << c.I1 << "," << c.I;
    EXPECT_NEAR(f.DR, std::sin(arg), 1e-12) << c.I1 << "," << c.I;
  }
  const TArgCase fromPlusOne[] = {{1, 1}, {0, 1}, {2, 0}, {5, -6}, {11, -4}};
  for (const auto& c : fromPlusOne) {
    TSeriesFrame f(T);
    f.SetOwn(Mp, 0, 11);
    f.PrepareFromPlusOne(Mq, 5);
    f.AddPertTerm(Unit(c.I1, c.I));
    const double arg = c.I1 * Mp + c.I * Mq;
    EXPECT_NEAR(f.DL, std::cos(arg), 1e-12) << c.I1 << "," << c.I;
    EXPECT_NEAR(f.DR, std::sin(arg), 1e-12) << c.I1 << "," << c.I;
  }
}

// (1, 0, 3) carries T^3 only because it follows the rows with IT 0, 1 and 2 of its argument.
TEST(SeriesFrame, PowerOfTContinuesTheRowBefore) {
  const std::array<TPertRow, 5> rows = {{
      {2, -1, 0, 0, 0, 0, 0, 0, 0},
      {1, 0, 0, 0, 0, 0, 0, 0, 0},
      {1, 0, 1, 0, 0, 0, 0, 0, 0},
      {1, 0, 2, 0, 0, 0, 0, 0, 0},
      {1, 0, 3, 1.0, 0, 0, 0, 0, 1.0},
  }};
  TSeriesFrame f(T);
  f.SetOwn(Mp, -2, 7);
  f.PrepareDown(Mq, 1);
  f.AddRows(rows);
  EXPECT_NEAR(f.DL, std::cos(Mp) * T * T * T, 1e-14);
  EXPECT_NEAR(f.DB, std::sin(Mp) * T * T * T, 1e-14);

  // Out of order the same rows mean something else.
  const std::array<TPertRow, 4> shuffled = {{rows[1], rows[2], rows[4], rows[0]}};
  TSeriesFrame g(T);
  g.SetOwn(Mp, -2, 7);
  g.PrepareDown(Mq, 1);
  g.AddRows(shuffled);
  EXPECT_NEAR(g.DL, std::cos(Mp) * T * T, 1e-14);
}

TEST(SeriesFrame, PlainRowsFormEveryArgumentAfresh) {
  const std::array<TPlainPertRow, 2> rows = {{
      {3, -2, 1.0, 0.0, 0.0, 0.0, 0.0, 0.0},
      {0, 1, 0.0, 2.0, 0.0, 0.0, 0.0, 0.0},
  }};
  for (int order = 0; order < 2; ++order) {
    TSeriesFrame f(T);
    f.SetOwn(Mp, 0, 6);
    f.PrepareFromPlusOne(Mq, 1);
    if (order == 0)
      f.AddPlainRows(rows);
    else
      f.AddPlainRows(std::array<TPlainPertRow, 2>{rows[1], rows[0]});
    EXPECT_NEAR(f.DL, std::cos(3 * Mp - 2 * Mq) + 2.0 * std::sin(Mq), 1e-12) << order;
  }
}

TEST(SeriesFrame, ClosingFormulas) {
  TSeriesFrame f(-2.0);
  f.DL = 1296000.0 * 0.25;  // a quarter turn
  f.DR = 100.0;
  f.DB = 36.0;
  const TSeriesClosing k = {0.5, 0.0, 0.0, 1.0, 0.01, 0.001, 1e-5, 3600.0, 0.0, 0.0};
  double L, B, R;
  f.Close(0.0, k, L, B, R);
  EXPECT_NEAR(L, 270.0, 1e-9);
  EXPECT_NEAR(R, 1.0 - 0.02 + 0.004 + 0.001, 1e-12);
  EXPECT_NEAR(B, 1.01, 1e-12);
}

}  // namespace
