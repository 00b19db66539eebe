// The number readers on hostile text: the helpers' integer and decimal readings, the packed
// sexagesimal conversions of what they read, the typed fields of "Calculate!" (year and day, clock
// time, coordinates and zones), and the atlas's coordinate words.
// Under another LC_NUMERIC, so that a reading that leans on the C locale shows.
#include <clocale>
#include <cmath>
#include <string>

#include "atlas/towns.h"
#include "base/numbers.h"
#include "tests/fuzz/fuzz_input.h"
#include "web/calculate.h"

namespace {

void CheckFinite(double x) { FUZZ_CHECK(std::isfinite(x)); }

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
  return 0;
}
