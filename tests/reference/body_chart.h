// The ten bodies' chart at a moment (universal time) and a place, for the comparison suites.
#pragma once

#include "base/numbers.h"
#include "engine/chart.h"
#include "engine/chart_record.h"

// From T itself: the birth date and clock time are written from it; lat and lon in decimal degrees.
inline TChartRec BodyChartAt(double T, double lat, double lon, TSpeedPass pass) {
  TChartRec c;
  for (int i = ocSun; i <= ocPluto; ++i) c.ObjectFlags[i] = 1;
  c.T = T;
  c.Birth.Zone = 0;
  c.Birth.Latitude = DecToDms(lat);
  c.Birth.Longitude = DecToDms(lon);
  CalcChart(c, TDateMode::FromMoment, pass);
  return c;
}
