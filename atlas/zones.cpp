/*
 * Turns zone texts into packed hours. ZoneRuleText resolves a key to a history text; ZoneAtTime
 * splits such a text at commas, has ReadEntry turn each item into a moment, a zone and a kind
 * code, and picks the entry in force. First and dated items share ParseZoneToken, so both follow
 * the same token rules. A failed read travels up as false and ends as NotComputed.
 */
#include "atlas/zones.h"

#include "base/calendar.h"
#include "base/numbers.h"
#include "base/text.h"

namespace {

const TCharSet EastWest("EW");
const TCharSet Blank(" ");
const TCharSet Slash("/");

bool HasEastWest(std::string_view upper) { return upper.find_first_of("EW") != std::string_view::npos; }

// Hours and minutes on either side of the "E" or "W" of an upper-case offset; west is negative.
bool ReadOffset(std::string_view upper, double& zone) {
  std::int32_t hours = 0;
  std::int32_t minutes = 0;
  if (!ParseInt(ExtractWord(1, upper, EastWest), hours)) return false;
  if (!ParseInt(ExtractWord(2, upper, EastWest), minutes)) return false;
  // Minutes become hundredths: "05W30" gives 5.30, then -5.30. The zone is written only once both
  // numbers have read, since a failed ParseInt leaves a stopping position in its argument.
  zone = hours + minutes / 100.0;
  if (upper.find('W') != std::string_view::npos) zone = -zone;
  return true;
}

struct TZoneEntry {
  double Moment;
  double Zone;
  std::int32_t Code;
};

// One history item, cut to a short string as it is read.
bool ReadEntry(std::string_view item, bool first, double longitude, TZoneEntry& e) {
  ShortStr text(item);
  if (first) {
    e.Moment = 0;
    return ParseZoneToken(RemoveChar(text, ' '), longitude, e.Zone, e.Code);
  }
  if (!ParseZoneToken(ExtractWord(2, text, Blank), longitude, e.Zone, e.Code)) return false;
  std::string date = ExtractWord(1, text, Blank);
  std::int32_t month = 0, day = 0, year = 0;
  if (!ParseInt(ExtractWord(1, date, Slash), month) || !ParseInt(ExtractWord(2, date, Slash), day) ||
      !ParseInt(ExtractWord(3, date, Slash), year))
    return false;
  e.Moment = DateToCent(year, month, day, 12.0);
  return true;
}

}  // namespace

bool ParseZoneToken(std::string_view token, double longitude, double& zone, std::int32_t& code) {
  zone = 0;
  std::string t = UpperCase(token);
  if (t.size() <= 2) return false;
  std::string kind = t.substr(t.size() - 2);
  code = kind == "SZ"   ? ZoneSummer
         : kind == "AR" ? ZoneAr
         : kind == "DZ" ? ZoneDoubleSummer
         : kind == "LM" ? ZoneLocalMean
                        : ZoneStandard;
  std::string_view rest = std::string_view(t).substr(0, t.size() - 2);
  if (!HasEastWest(rest) || !ReadOffset(rest, zone)) return false;
  // The hour is added in decimal because packed minutes do not carry: "00W30SZ" goes from -0.30 to
  // -0.5, 0.5 and 0.30, where packed addition would give 0.70.
  if (code == ZoneSummer || code == ZoneAr) zone = DecToDms(DmsToDec(zone) + 1);
  if (code == ZoneDoubleSummer) zone = DecToDms(DmsToDec(zone) + 2);
  // Replaces the offset, which must still have read: longitude 37.30 is 37.5 degrees, so 2.5
  // hours, packed 2.30.
  if (code == ZoneLocalMean) zone = DecToDms(DmsToDec(longitude) / 15);
  return true;
}

bool ParseZoneOffset(std::string_view text, double& zone) {
  zone = 0;
  std::string t = UpperCase(text);
  return HasEastWest(t) && ReadOffset(t, zone);
}

double ZoneAtTime(std::string_view history, double T, double longitude, std::int32_t& code) {
  // Items are ","-separated words; one pass over the text, since histories run to thousands of
  // characters and are read at every lookup.
  std::vector<TZoneEntry> entries;
  std::size_t pos = 0;
  while (pos < history.size()) {
    if (history[pos] == ',') {
      ++pos;
      continue;
    }
    std::size_t end = history.find(',', pos);
    if (end == std::string_view::npos) end = history.size();
    TZoneEntry e{};
    // One unreadable item fails the whole lookup, even one dated after T; the caller's code is
    // still untouched here.
    if (!ReadEntry(history.substr(pos, end - pos), entries.empty(), longitude, e)) return NotComputed;
    entries.push_back(e);
    pos = end;
  }
  if (entries.empty()) return NotComputed;
  const TZoneEntry* chosen = &entries.front();
  // Searches backwards in text order, so the items must run by date. Entry 0 is the fallback and
  // its Moment is not compared.
  for (std::size_t i = entries.size() - 1; i >= 1; --i)
    if (entries[i].Moment < T) {
      chosen = &entries[i];
      break;
    }
  code = chosen->Code;
  return chosen->Zone;
}

std::string ZoneRuleText(std::string_view key, const std::vector<std::string>& rules) {
  std::string k = RemoveChar(key, ' ');
  // The key goes back with its blanks, which separate date from token in a history.
  if (UpperCase(k).find("TIME") == std::string::npos) return std::string(key);
  std::string wanted = k + "=";
  for (const std::string& rule : rules)
    if (rule.find(wanted) != std::string::npos) return ExtractWord(2, rule, TCharSet("="));
  return {};
}
