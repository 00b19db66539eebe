// Adapter of an external ephemeris library: five entry points (data folder, Julian day, Delta T,
// calculation, close) held as a table of function pointers with the library's handle, and the one
// request the chart computation makes of it, a body's geocentric and heliocentric place.
//
// Nothing in the service loads such a library: the table stays unset, ExtEphemLoaded stays false
// and every chart comes from the built-in theories. A loader, or a test, binds a table with
// BindExtEphem; binding and closing wait for the chart lock, so they never meet a computation.
//
// Moments are T, Julian centuries from JD 2415020.0 in universal time; the library gets Julian days
// (its own Delta T added for the geocentric request). Angles in degrees, distances in AU.
#pragma once

#include <cstdint>

#include "engine/chart_record.h"
#include "engine/settings.h"

using TEphemSetPath = void (*)(const char* folder);
using TEphemJulDay = double (*)(std::int32_t year, std::int32_t month, std::int32_t day, double hours,
                                std::int32_t gregorian);
using TEphemDeltaT = double (*)(double jd);  // days
// -1 on failure; result[0..2] longitude, latitude (degrees), distance (AU).
using TEphemCalc = std::int32_t (*)(double jd, std::int32_t body, std::int32_t options, double* result,
                                    char* errorText);
using TEphemClose = void (*)();

struct TExtEphemeris {
  void* Handle = nullptr;  // the loaded library; only its loader knows what it is
  TEphemSetPath EphemSetPath = nullptr;
  TEphemJulDay EphemJulDay = nullptr;
  TEphemDeltaT EphemDeltaT = nullptr;
  TEphemCalc EphemCalc = nullptr;
  TEphemClose EphemClose = nullptr;
};

// Calculation options and body numbers as the library takes them; bodies 0..9 are the Sun, the
// Moon and Mercury..Pluto, as the object codes.
inline constexpr std::int32_t ExtEphemHelioFlag = 8;
inline constexpr std::int32_t ExtEphemTruePosFlag = 16;
inline constexpr std::int32_t EphemMeanNode = 10;
inline constexpr std::int32_t EphemTrueNode = 11;
inline constexpr std::int32_t EphemMeanApogee = 12;
inline constexpr int ExtEphemResultSize = 51;  // doubles the adapter hands the calculation
inline constexpr int ExtEphemErrorSize = 256;  // bytes of error text, never read

// One body's place as the library gives it; what it does not deliver stays NotComputed.
struct TExtEphemPlace {
  double Lon = NotComputed, Lat = NotComputed, Dist = NotComputed;
  double RA = NotComputed, Decl = NotComputed;  // from Lon and Lat with the system's obliquity
  double HelioLon = NotComputed, HelioLat = NotComputed, HelioDist = NotComputed;
};

// The body's place at T from the library `lib`, with the settings EphemerisPath, EphemerisPathAlt and
// ApparentPositions. The folder is set at every call; after the first failed calculation the
// alternate folder, when there is one, is set and the whole request made once more. A longitude of
// exactly 0 counts as none (nor its equatorial place, nor the heliocentric distance). True when
// both requests succeeded; false at once when the table lacks an entry point it needs. Errors
// raised inside the library reach the caller.
bool ExtEphemCalcBody(const TExtEphemeris& lib, const TSettings& settings, std::int32_t body, double T,
                      TExtEphemPlace& place);
// Same, with the process-wide table.
bool ExtEphemCalcBody(const TSettings& settings, std::int32_t body, double T, TExtEphemPlace& place);

// The calendar date of T, Gregorian for every date (also before 1582 Oct 15), with decimal and
// packed (H.MMSS) hours of the day. A negative year is lowered by one, year 0 stays.
void CentToDateGreg(double T, std::int32_t& year, std::int32_t& month, std::int32_t& day, double& hours,
                    double& packed);

// The library is available: a table was bound and not closed since.
bool ExtEphemLoaded();
// At load: without a library handle the library counts as not loaded.
void InitExtEphem();
// Binds a library's entry points (the loader's way in, and the tests'); it counts as loaded.
void BindExtEphem(const TExtEphemeris& lib);
// At unload: calls the library's close entry once when it is set, then unbinds the table.
void CloseExtEphem();
