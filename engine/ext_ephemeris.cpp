/*
 * Turns a chart moment into one body's geocentric and heliocentric place by calling through a
 * table of library function pointers. A request converts the moment to a calendar date, then to a
 * Julian day, and runs two calculations that share one retry in the alternate folder. The
 * process-wide table and its flag change only under ChartBusy, whereas the request functions take
 * no lock themselves, so a computation already holding it can call them.
 */
#include "engine/ext_ephemeris.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>
#include <string>

#include "engine/calendar.h"
#include "engine/chart.h"
#include "engine/transforms.h"

namespace {

// Written only under the chart lock, by binding and closing; read by the computations holding it.
TExtEphemeris Library;
bool Loaded = false;

}  // namespace

void CentToDateGreg(double T, std::int32_t& year, std::int32_t& month, std::int32_t& day, double& hours,
                    double& packed) {
  double y;
  // The limit of minus infinity puts every T on the Gregorian side of the calendar change.
  MeeusDate(T, -std::numeric_limits<double>::infinity(), y, month, day, hours, packed);
  if (y < 0) y -= 1;
  year = TruncToInt32(y);
}

bool ExtEphemCalcBody(const TExtEphemeris& lib, const TSettings& settings, std::int32_t body, double T,
                      TExtEphemPlace& place) {
  place = TExtEphemPlace{};
  if (lib.EphemSetPath == nullptr) return false;
  // A table bound without one of these would crash on the call rather than fail.
  if (lib.EphemJulDay == nullptr || lib.EphemDeltaT == nullptr || lib.EphemCalc == nullptr) return false;
  lib.EphemSetPath(std::string(settings.EphemerisPath.view()).c_str());

  const std::int32_t trueFlag = settings.ApparentPositions == 0 ? ExtEphemTruePosFlag : 0;
  double result[ExtEphemResultSize];
  char errorText[ExtEphemErrorSize] = {};
  int failures = 0;
  // After the first failure the request starts again in the alternate folder, once.
  const auto retryElsewhere = [&] {
    // The count spans both calculations: a geocentric failure in the first folder followed by a
    // heliocentric one in the alternate makes 2 and ends the request.
    ++failures;
    if (failures > 1 || settings.EphemerisPathAlt.empty()) return false;
    lib.EphemSetPath(std::string(settings.EphemerisPathAlt.view()).c_str());
    return true;
  };
  for (;;) {
    // Clears geocentric values from the first folder so that they cannot mix with results from the
    // alternate one.
    place = TExtEphemPlace{};
    std::int32_t year, month, day;
    double hours, packed;
    CentToDateGreg(T, year, month, day, hours, packed);
    const double jd = lib.EphemJulDay(year, month, day, hours, 1);
    // With zeros here, a longitude the library leaves unwritten reads as none below.
    std::fill(std::begin(result), std::end(result), 0.0);

    if (lib.EphemCalc(jd + lib.EphemDeltaT(jd), body, trueFlag, result, errorText) == -1) {
      if (retryElsewhere()) continue;
      return false;
    }
    const bool hasLon = result[0] != 0;
    if (hasLon) place.Lon = result[0];
    place.Lat = result[1];
    if (result[2] != 0) place.Dist = result[2];
    if (hasLon) EclToEqu(place.RA, place.Decl, result[0], result[1], T);

    if (lib.EphemCalc(jd, body, ExtEphemHelioFlag + trueFlag, result, errorText) == -1) {
      if (retryElsewhere()) continue;
      return false;
    }
    if (result[0] != 0) {
      place.HelioLon = result[0];
      place.HelioDist = result[2];
    }
    place.HelioLat = result[1];
    return true;
  }
}

bool ExtEphemCalcBody(const TSettings& settings, std::int32_t body, double T, TExtEphemPlace& place) {
  return ExtEphemCalcBody(Library, settings, body, T, place);
}

bool ExtEphemLoaded() { return Loaded; }

void InitExtEphem() {
  const std::lock_guard<std::mutex> busy(ChartBusy);
  if (Library.Handle == nullptr) Loaded = false;
}

void BindExtEphem(const TExtEphemeris& lib) {
  const std::lock_guard<std::mutex> busy(ChartBusy);
  Library = lib;
  Loaded = true;
}

void CloseExtEphem() {
  const std::lock_guard<std::mutex> busy(ChartBusy);
  // Saved first because the reset clears the pointer; a repeated call then finds null and closes
  // nothing. The close entry runs with ChartBusy held, so it must not lock it again.
  const TEphemClose close = Library.EphemClose;
  Library = TExtEphemeris{};
  Loaded = false;
  if (close != nullptr) close();
}
