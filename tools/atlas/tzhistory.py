"""Zone histories from the tz database, in the atlas's zone-history form.

A history is a list of (date, token). The first date is None (the zone in force at first); every
later token holds from noon of the day after its date, because the atlas applies a change only to
noons strictly after noon of the change's own date. Dating each change on the day before the first
local noon that shows it makes the atlas's zone at noon of every date equal the database's offset at
local noon of that date (to the minute; offsets with seconds are rounded).
"""

import datetime
import zoneinfo

START = datetime.date(1800, 1, 1)
# Fixed "today", so that reruns give the same files.
END = datetime.date(2037, 12, 31)

ONE_DAY = datetime.timedelta(days=1)
HOUR = 3600
# Local mean time is shown as "LM" (the atlas derives it from the town's longitude) only where the
# database's own mean time agrees with the town's longitude this closely; else as plain minutes.
LMT_AGREEMENT_SECONDS = 60


def noon_state(zone, day):
    """The database's (offset seconds, summer seconds, abbreviation) at local noon of a day."""
    t = datetime.datetime(day.year, day.month, day.day, 12, tzinfo=zone)
    return int(t.utcoffset().total_seconds()), int(t.dst().total_seconds()), t.tzname()


def offset_text(seconds):
    """Hours, "E" or "W", minutes: seconds rounded to the nearest minute."""
    minutes = (abs(seconds) + 30) // 60
    return "%02d%s%02d" % (minutes // 60, "W" if seconds < 0 else "E", minutes % 60)


def token(state, longitude):
    """The zone token for one noon state; longitude in decimal degrees, east positive."""
    offset, summer, abbreviation = state
    if abbreviation == "LMT" and abs(offset - longitude * 240) <= LMT_AGREEMENT_SECONDS:
        return offset_text(offset) + "LM"
    if summer == HOUR:
        return offset_text(offset - HOUR) + "SZ"
    if summer == 2 * HOUR:
        return offset_text(offset - 2 * HOUR) + "DZ"
    # Standard time, and summer times the token cannot carry (half an hour, negative) as their sum.
    return offset_text(offset) + "ST"


def history(zone_name, longitude, tzpath=None):
    """[(None, first token), (change date, token), ...] from START to END."""
    zone = zoneinfo.ZoneInfo.no_cache(zone_name) if tzpath is None else zone_from(tzpath, zone_name)
    day = START
    items = [(None, token(noon_state(zone, day), longitude))]
    while day < END:
        day += ONE_DAY
        t = token(noon_state(zone, day), longitude)
        if t != items[-1][1]:
            items.append((day - ONE_DAY, t))
    return items


def history_text(items):
    parts = [items[0][1]]
    for day, t in items[1:]:
        parts.append("%d/%d/%d %s" % (day.month, day.day, day.year, t))
    return ",".join(parts)


def zone_from(tzpath, zone_name):
    with open("%s/%s" % (tzpath, zone_name), "rb") as f:
        return zoneinfo.ZoneInfo.from_file(f, key=zone_name)
