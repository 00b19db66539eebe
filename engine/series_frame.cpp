/*
 * Runs the part common to the planet series: anomalies first, then own multiples, then the
 * perturber blocks in order.
 */
#include "engine/series_frame.h"

void RunSeriesBlocks(const TSeriesDef& def, TSeriesFrame& f, TMeanAnomalies& m) {
  m.fill(0.0);
  for (const TSeriesAnomaly& a : def.Anomalies) m[a.Planet] = SeriesAnomaly(a.A, a.N, f.TJ2000);
  f.SetOwn(m[def.Own], def.OwnLow, def.OwnHigh);
  // The perturber table is not cleared between blocks, so a row reaching below -(Depth + 1) could
  // pick up the previous perturber's multiples.
  for (const TSeriesBlock& b : def.Blocks) {
    if (b.Prep == TPerturberPrep::Down)
      f.PrepareDown(m[b.Planet], b.Depth);
    else
      f.PrepareFromPlusOne(m[b.Planet], b.Depth);
    f.AddRows(b.Rows);
    f.AddPlainRows(b.PlainRows);
  }
}
