// The number readers on hostile text: the helpers' integer and decimal readings, the packed
// sexagesimal conversions of what they read, the typed fields of "Calculate!" (year and day, clock
// time, coordinates and zones) with their checks, and the atlas's coordinate words. A field the
// checks let pass reads as a value within the field's range.
// Under another LC_NUMERIC, so that a reading that leans on the C locale shows.
#include <clocale>
#include <cmath>
#include <string>

#include "atlas/towns.h"
#include "base/numbers.h"
#include "tests/fuzz/fuzz_input.h"
#include "web/birth_fields.h"
#include "web/calculate.h"

namespace {

void CheckFinite(double x) { FUZZ_CHECK(std::isfinite(x)); }

// Packed D.MMSS within [0, max] whose minutes and seconds are below 60.
void CheckWithin(double packed, double max) {
  FUZZ_CHECK(packed >= 0 && packed <= max);
  const double units = std::trunc(packed * 10000.0 + 0.5);
  FUZZ_CHECK(std::fmod(std::trunc(units / 100), 100) < 60 && std::fmod(units, 100) < 60);
}

void CheckPacked(double x) {
  CheckFinite(DmsToDec(x));
  CheckFinite(DecToDms(x));
  CheckFinite(DecToDms(DmsToDec(x)));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::setlocale(LC_NUMERIC, "de_DE.UTF-8");  // "," as the decimal point, where installed
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  std::int32_t i = 0;
  if (ParseInt(text, i)) {
    // What a reading gives reads back as itself.
    std::int32_t again = 0;
    FUZZ_CHECK(ParseInt(std::to_string(i), again) && again == i);
  }
  double x = 0;
  if (ParseReal(text, x)) CheckPacked(x);
  CheckFinite(x);
  if (ParseRealDef(text, x, 12.0)) CheckPacked(x);
  CheckFinite(x);

  ReadWholeNumber(text, DefaultYear);
  for (int side = 0; side <= 1; ++side) {
    CheckPacked(ReadClockTime(text, side));
    CheckPacked(ReadCoordinate(text, side));
  }
  if (T_Towns::ParseCoordinate(text, x)) CheckPacked(x);

  if (ClockTimeProblem(text).empty()) {
    CheckWithin(ReadClockTime(text, 0), 11.59);
    CheckWithin(ReadClockTime(text, 1), 23.59);
  }
  const std::pair<TPackedField, double> fields[] = {{TPackedField::Latitude, 90},
                                                    {TPackedField::Longitude, 180},
                                                    {TPackedField::Zone, 14}};
  for (const auto& [field, max] : fields)
    if (PackedFieldProblem(field, text).empty()) CheckWithin(ReadCoordinate(text, 0), max);
  if (DateProblem(text, 1, "28").empty()) {
    const std::int32_t year = ReadWholeNumber(text, DefaultYear);
    FUZZ_CHECK(year >= FirstBirthYear && year <= LastBirthYear);
  }
  if (DateProblem("2000", 1, text).empty()) {
    const std::int32_t day = ReadWholeNumber(text, DefaultDay);
    FUZZ_CHECK(day >= 1 && day <= 29);
  }
  const std::string name = PersonNameOf(text);
  for (unsigned char c : name) FUZZ_CHECK(c >= 32 || c == '\t');
  return 0;
}
