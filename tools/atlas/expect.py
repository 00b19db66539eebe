#!/usr/bin/env python3
"""Writes the table that the atlas tests check the zones against: for 300 towns drawn with a fixed
seed from the atlas in data/ (and a few named ones), dates from 1900 to the histories' end date and
the tz database's offset at local noon of each date in the town's zone, straight from Python's
zoneinfo (not from the atlas's histories).

Columns (tab-separated): section key, the town line's first field (name and coordinates; bytes of
its code page 866 form beyond ASCII as %XX), year, month, day, offset in seconds east, kind (0
standard, 1 summer, 3 double summer, 4 local mean time), tolerance in seconds (offsets with seconds
are kept to the minute; local mean time is the town's own, the database's that of the zone's
principal city).

    python3 tools/atlas/expect.py [--zoneinfo DIR] [--data DIR] [--out FILE]
"""

import argparse
import datetime
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import generate  # noqa: E402
import scramble  # noqa: E402
import tzhistory  # noqa: E402

FIRST = datetime.date(1900, 1, 1)
DRAWN = 300
RANDOM_DATES = 6
# Towns the hand-written checks turn on, with the dates they need: Moscow's changes of 1991, and
# summer dates of both hemispheres in the histories' later years, which the database's running
# rules give.
NORTHERN_SUMMERS = [(2027, 7, 1), (2037, 7, 1)]
SOUTHERN_SUMMERS = [(2027, 1, 15), (2037, 1, 15)]
NAMED = [
    ("RU.48", "Moscow", [(1991, 3, 30), (1991, 3, 31), (1991, 4, 1), (1991, 9, 29), (1991, 9, 30), (1992, 1, 19),
                         (1992, 1, 20), (1918, 6, 1), (1918, 9, 16)]),
    ("GB.ENG", "London", NORTHERN_SUMMERS),
    ("US.NY", "New York City", NORTHERN_SUMMERS),
    ("Australia.AU", "Sydney", SOUTHERN_SUMMERS),
    ("Pacific.NZ", "Auckland", SOUTHERN_SUMMERS),
    ("America.CL", "Santiago", SOUTHERN_SUMMERS),
]


def read_atlas(data_dir):
    """-> [(section key, first field as cp866 bytes, zone, longitude in degrees)] in file order."""
    with open(os.path.join(data_dir, "towns.nd"), "rb") as f:
        lines = [scramble.unscramble(line) for line in f.read().split(b"\r\n")]
    head = []
    for line in lines:
        if line.startswith(b"[$"):
            break
        head.append(line.decode("ascii"))
    towns = []
    for entry in head:
        key, first, last = entry.split("@")
        for line in lines[int(first):int(last)]:
            if line == b"[$TIME]":
                break
            if line.startswith(b"[$COUNTRY="):
                continue
            field1, _, zone = line.split(b"@")
            lon = field1.split()[-1].decode("ascii")
            d, rest = lon.replace("W", "E").split("E")
            degrees = int(d) + int(rest[:2]) / 60 + int(rest[2:]) / 3600
            towns.append((key, field1, zone.decode("ascii"), -degrees if "W" in lon else degrees))
    return towns


def kind_of(offset, summer, abbreviation):
    if abbreviation == "LMT":
        return 4
    return {3600: 1, 7200: 3}.get(summer, 0)


def escaped(data):
    return "".join(chr(b) if b < 128 else "%%%02X" % b for b in data)


def sample_dates(rng, zone):
    span = (tzhistory.END - FIRST).days
    days = {FIRST + datetime.timedelta(days=rng.randrange(span + 1)) for _ in range(RANDOM_DATES)}
    # The days around one change of a random year, where an off-by-one in dating would show.
    for _ in range(5):
        year = rng.randrange(FIRST.year, tzhistory.END.year + 1)
        day = datetime.date(year, 1, 1)
        changes = []
        prev = tzhistory.noon_state(zone, day)
        while day.year == year:
            day += tzhistory.ONE_DAY
            state = tzhistory.noon_state(zone, day)
            if state[:2] != prev[:2]:
                changes.append(day)
            prev = state
        if changes:
            change = rng.choice(changes)
            days.update(change + datetime.timedelta(days=d) for d in (-1, 0, 1))
            break
    return sorted(d for d in days if FIRST <= d <= tzhistory.END)


def rows(zoneinfo_dir, data_dir):
    principal = {}
    for fields in generate.read_tab(os.path.join(zoneinfo_dir, "zone.tab")):
        _, lon = generate.zone_tab_coords(fields[1])
        principal[fields[2]] = lon / 1e5
    towns = read_atlas(data_dir)
    rng = random.Random(1900)
    chosen = [(t, sample_dates) for t in rng.sample(towns, DRAWN)]
    for key, name, dates in NAMED:
        found = [t for t in towns if t[0] == key and t[1].decode("cp866").startswith(name + " ")]
        if not found:
            sys.exit("expect.py: no town %s in %s" % (name, key))
        chosen.append((found[0], lambda _rng, _zone, d=dates: [datetime.date(*x) for x in d]))
    # In the archive's order, so that a reader opens each section once.
    position = {t: i for i, t in enumerate(towns)}
    chosen.sort(key=lambda c: position[c[0]])
    for (key, field1, zone_name, lon), pick in chosen:
        zone = tzhistory.zone_from(zoneinfo_dir, zone_name)
        for day in pick(rng, zone):
            offset, summer, abbreviation = tzhistory.noon_state(zone, day)
            kind = kind_of(offset, summer, abbreviation)
            if kind == 4:
                tolerance = 60 + int(abs(lon - principal[zone_name]) * 240 + 1)
            else:
                tolerance = 0 if offset % 60 == 0 else 30
            yield "\t".join(str(v) for v in (key, escaped(field1), day.year, day.month, day.day, offset, kind,
                                             tolerance))


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--zoneinfo", default="/usr/share/zoneinfo")
    ap.add_argument("--data", default=os.path.join(HERE, "..", "..", "data"))
    ap.add_argument("--out", default=os.path.join(HERE, "..", "..", "tests", "atlas", "zone_expect.txt"))
    args = ap.parse_args()
    lines = ["# Generated by tools/atlas/expect.py from the tz database (%s) and the atlas; do not edit."
             % generate.tz_version(args.zoneinfo)]
    lines += rows(args.zoneinfo, args.data)
    with open(args.out, "w", encoding="ascii", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
