// The atlas on a hostile index and archive: the index reader, the archive reader under it, the town
// lines and their zone keys.
//
// Input: the index "towns.ndx", then NUL and the archive "towns.nd" as text (every line is stored
// scrambled by the harness). The atlas opens the folder as the main page does; every region and every
// country is selected, and every town is read at noon of two dates and shown as the page lists it.
#include <stdexcept>
#include <string>

#include "atlas/towns.h"
#include "atlas/zones.h"
#include "base/calendar.h"
#include "base/numbers.h"
#include "base/text.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto parts = SplitInput(data, size, 2);
  WriteScratchFile("towns.ndx", parts[0]);
  WriteScratchFile("towns.nd", StoredArchive(parts[1]));

  static const double moments[] = {DateToCent(1991, 4, 1, 12.0), DateToCent(2030, 7, 1, 12.0)};
  T_Towns atlas(ScratchFolder().string());
  FUZZ_CHECK(atlas.Regions.size() == atlas.RegionObjects.size());
  for (std::size_t r = 0; r < atlas.Regions.size(); ++r) {
    atlas.SelectRegion(static_cast<int>(r));
    FUZZ_CHECK(atlas.Countries.size() == atlas.CountryKeys.size());
    for (const std::string& country : atlas.Countries) AbbreviateText(country, 18);
    for (std::size_t c = 0; c < atlas.Countries.size(); ++c) {
      try {
        atlas.SelectCountry(static_cast<int>(c));
      } catch (const std::invalid_argument&) {
        continue;  // a head number that does not read: the page shows this error
      }
      for (const std::string& town : atlas.Towns) {
        AbbreviateText(ExtractWord(1, TranslateChars(town).view(), TCharSet("@")), 24);
        for (double T : moments) {
          std::string name, extra, spare1, spare2;
          double lat = 0, lon = 0, zone = 0;
          std::int32_t code = 0;
          const bool found = atlas.GetTown(town, name, extra, spare1, spare2, T, lat, lon, zone, code);
          FUZZ_CHECK(found == (lat != NotComputed));
          FUZZ_CHECK(code >= ZoneStandard && code <= ZoneLocalMean);
        }
      }
    }
  }
  return 0;
}
