#include "engine/series_frame.h"

void RunSeriesBlocks(const TSeriesDef& def, TSeriesFrame& f, TMeanAnomalies& m) {
  m.fill(0.0);
  for (const TSeriesAnomaly& a : def.anomalies) m[a.planet] = SeriesAnomaly(a.a, a.n, f.TJ2000);
  f.SetOwn(m[def.own], def.ownLow, def.ownHigh);
  for (const TSeriesBlock& b : def.blocks) {
    if (b.prep == TPerturberPrep::Down)
      f.PrepareDown(m[b.planet], b.depth);
    else
      f.PrepareFromPlusOne(m[b.planet], b.depth);
    f.AddRows(b.rows);
    f.AddPlainRows(b.plainRows);
  }
}
