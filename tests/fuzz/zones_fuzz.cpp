// The zone-history parser on hostile histories, moments and longitudes.
//
// Input: 4 bytes of year, 1 of month, 1 of day and 4 of longitude (in 1/10000 degree, packed), then
// the text. The moment is noon of that date, as the main page asks for a town typed with any year
// and day. The text is read as a history, as a single token and as an offset; its first line is also
// read as a town's zone key against the other lines as the country's zone rules.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "atlas/zones.h"
#include "base/calendar.h"
#include "base/numbers.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

std::int32_t Int32At(const std::uint8_t* p) {
  std::int32_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// A zone is a finite number of hours, or NotComputed; never a NaN or an infinity.
void CheckZone(double zone) { FUZZ_CHECK(std::isfinite(zone)); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr std::size_t head = 10;
  if (size < head) return 0;
  const std::int32_t year = Int32At(data);
  const int month = data[4] % 12 + 1;
  const int day = static_cast<std::int8_t>(data[5]);
  const double longitude = Int32At(data + 6) / 10000.0;
  const std::string_view text(reinterpret_cast<const char*>(data) + head, size - head);
  const double T = DateToCent(year, month, day, 12.0);

  std::int32_t code = -1;
  CheckZone(ZoneAtTime(text, T, longitude, code));
  FUZZ_CHECK(code >= -1 && code <= ZoneLocalMean);

  double zone = 0;
  if (ParseZoneToken(text, longitude, zone, code)) CheckZone(zone);
  if (ParseZoneOffset(text, zone)) CheckZone(zone);

  const std::vector<std::string_view> lines = LfPieces(text);
  const std::vector<std::string> rules(lines.begin() + 1, lines.end());
  CheckZone(ZoneAtTime(ZoneRuleText(lines.front(), rules), T, longitude, code));
  return 0;
}
