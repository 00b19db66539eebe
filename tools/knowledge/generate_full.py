#!/usr/bin/env python3
"""Writes data/Full.txt, the knowledge file of the report, from meanings.py.

Every key the natal macros can form for a chart gets a section: planets in signs and houses, the
rising sign, the signs on the cusps, conjunctions among the planets and the ascendant, the ruler of
the ascendant by house, and the first planet of each house, each in its plain form (the individual
portrait) and its relationship form (the natal section of a synastry report). Every aspect between
the two charts gets a harmonious [HI..] and a challenging [LOW..] section in both orders of its two
points, so that the text always names the first person's point first. The file is code page
1251 with CR LF line ends; a key line is "@" + key, a comment line starts with "COM@".

    python3 tools/knowledge/generate_full.py            # writes data/Full.txt
    python3 tools/knowledge/generate_full.py --check    # fails when data/Full.txt is stale
"""

import argparse
import pathlib
import re
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from meanings import ASCENDANT, CONJUNCTIONS, HOUSES, PLANETS, SIGNS, SYNASTRY  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parents[2]
OUTPUT = ROOT / "data" / "Full.txt"

# A template line gets at most 20 expansion passes and each pass fills one occurrence of each
# name or pronoun macro, so a section must not need more than a few of any one of them.
MAX_SAME_MACRO = 8


def cap(text):
    return text[0].upper() + text[1:]


def para(text):
    # Paragraphs of the knowledge file start with a tab, like the report's own fixed texts.
    return "\t" + " ".join(text.split())


# ---- planet in sign -----------------------------------------------------------------------------

SIGN_PORTRAIT = {
    "SU": "With the Sun in {name}, [INSERT NAME 1] is at heart {adj}. The core of [HIS/HER] "
          "identity rests on {gift}, and [HE/SHE] feels most alive when there is room for {need}. "
          "At [HIS/HER] best [HE/SHE] is {high}; the task of a lifetime is to keep {shadow} from "
          "overshadowing these strengths.",
    "MO": "The Moon in {name} describes [INSERT NAME 1]'s emotional nature: [HE/SHE] responds "
          "to life {adv}. [HE/SHE_CAPITAL] needs {need} in order to feel safe, and [HIS/HER] "
          "moods follow this need closely. When upset, [HE/SHE] may fall back on {shadow}; when "
          "content, [HE/SHE] offers those around [HIM/HER] {gift}.",
    "ME": "Mercury in {name} gives [INSERT NAME 1] a {adj} mind. [HE/SHE_CAPITAL] thinks, "
          "learns and speaks {adv}, and [HIS/HER] ideas carry the mark of {gift}. Conversations "
          "go best when they leave room for {need}; the weak point of this mind is {shadow}.",
    "VE": "Venus in {name} shows what [INSERT NAME 1] loves and finds beautiful. [HE/SHE_CAPITAL] "
          "gives affection {adv} and is charmed by people who show {gift}. [HE/SHE_CAPITAL] is "
          "happiest when life offers {need}, though in matters of the heart [HE/SHE] should "
          "watch for {shadow}.",
    "MA": "Mars in {name} shows how [INSERT NAME 1] goes after what [HE/SHE] wants. "
          "[HE/SHE_CAPITAL] acts {adv}, and [HIS/HER] energy is at its strongest when it serves "
          "{need}. This placement lends [HIM/HER] {gift}, while under pressure it can turn into "
          "{shadow}.",
    "JU": "Jupiter in {name} shows where [INSERT NAME 1] finds growth, faith and good fortune. "
          "Opportunities come to [HIM/HER] through {gift}, and [HE/SHE] grows most when [HE/SHE] "
          "meets life {adv}. Generosity is natural to this placement; its excess lies in "
          "{shadow} carried too far.",
    "SA": "Saturn in {name} marks the area where [INSERT NAME 1] meets [HIS/HER] tests and "
          "builds lasting strength. Early in life [HE/SHE] may have doubted [HIS/HER] capacity "
          "for {gift}, and [HE/SHE] may guard too anxiously against {shadow}. With time [HE/SHE] "
          "learns to act {adv}, and what once felt like a burden becomes a source of real "
          "authority.",
    "UR": "Uranus in {name} is shared by everyone born within several years of [INSERT NAME 1] "
          "and marks [HIS/HER] generation's urge to break free. For [HIM/HER] personally it "
          "points to sudden changes and original ideas in matters of {need}. [HE/SHE_CAPITAL] "
          "rebels most against anything that stifles {gift}.",
    "NE": "Neptune in {name} belongs to a whole generation and colours its dreams and ideals. "
          "In [INSERT NAME 1] it awakens a longing for {need} and an imaginative sensitivity to "
          "{gift}. The same influence can blur [HIS/HER] judgement, and [HE/SHE] should be wary "
          "of illusions where these things are concerned.",
    "PL": "Pluto in {name} marks a generation's deep drive for transformation. In [INSERT NAME "
          "1]'s life it works slowly beneath the surface, testing and renewing [HIS/HER] "
          "relationship to {gift}. Crises here are rarely comfortable, but each one leaves "
          "[HIM/HER] stronger and more truly [HIMSELF/HERSELF].",
}

SIGN_IN_LOVE = {
    "SU": "In love and partnership, the Sun in {name} makes [INSERT NAME 1] a {adj} partner. "
          "[HE/SHE_CAPITAL] needs to be appreciated for {gift} and cannot be [HIMSELF/HERSELF] "
          "with someone who stifles [HIS/HER] need for {need}. A partner who understands this "
          "brings out the best in [HIM/HER]; one who provokes {shadow} brings out the worst.",
    "MO": "The Moon in {name} tells what [INSERT NAME 1] needs emotionally from a partner. "
          "[HE/SHE_CAPITAL] feels loved when there is {need}, and [HE/SHE] returns that feeling "
          "{adv}. In close relationships [HIS/HER] instinctive reactions show {gift}, but when "
          "[HE/SHE] feels insecure, {shadow} can come to the surface.",
    "ME": "With Mercury in {name}, [INSERT NAME 1] needs a partner [HE/SHE] can really talk to. "
          "[HE/SHE_CAPITAL] communicates {adv} and values a mind that shows {gift}. "
          "Misunderstandings in love usually stem from {shadow}, so frank and patient "
          "conversation keeps [HIS/HER] relationships healthy.",
    "VE": "Venus in {name} is the key to [INSERT NAME 1]'s way of loving. [HE/SHE_CAPITAL] "
          "{love}. [HE/SHE_CAPITAL] is attracted by {gift}, and a relationship that offers "
          "{need} makes [HIM/HER] blossom.",
    "MA": "Mars in {name} describes [INSERT NAME 1]'s desire and passion. [HE/SHE_CAPITAL] "
          "pursues the one [HE/SHE] wants {adv}, and [HIS/HER] desire is roused by {need}. In "
          "conflict with a partner [HE/SHE] tends toward {shadow}; channelled well, this Mars "
          "brings {gift} to the relationship.",
    "JU": "Jupiter in {name} shows how [INSERT NAME 1] brings generosity and hope into a "
          "relationship. [HE/SHE_CAPITAL] grows through a partner who shares [HIS/HER] delight "
          "in {gift}, and [HE/SHE] is most generous when love offers {need}. [HE/SHE_CAPITAL] "
          "should beware of expecting too much, or of promising more than [HE/SHE] can give.",
    "SA": "Saturn in {name} shows where [INSERT NAME 1] is cautious in love. [HE/SHE_CAPITAL] "
          "may hold back {gift} until [HE/SHE] feels sure of a partner, and may fear that "
          "[HIS/HER] need for {need} will not be met. Once trust is earned, however, [HE/SHE] is "
          "a loyal and dependable companion whose commitment deepens with the years.",
    "UR": "Uranus in {name} brings a need for freedom into [INSERT NAME 1]'s relationships. "
          "[HE/SHE_CAPITAL] is drawn to partners who are unusual or who open new horizons, and "
          "needs room for {need} even within a close bond. Sudden attractions and unexpected "
          "turns are part of [HIS/HER] love life; a partner who allows space keeps [HIM/HER] "
          "close.",
    "NE": "Neptune in {name} gives [INSERT NAME 1] a romantic and idealistic streak. "
          "[HE/SHE_CAPITAL] longs for a love touched by {gift} and is capable of great "
          "compassion and self-sacrifice for a partner. [HE/SHE_CAPITAL] should take care to "
          "see the beloved as a real person and not as a dream.",
    "PL": "Pluto in {name} lends [INSERT NAME 1]'s relationships depth and intensity. "
          "[HE/SHE_CAPITAL] is not interested in superficial bonds: love for [HIM/HER] is a "
          "transforming experience that touches [HIS/HER] need for {need}. Questions of power "
          "and control can arise, and facing them honestly makes [HIS/HER] bonds stronger.",
}

# ---- planet in house ----------------------------------------------------------------------------

HOUSE_PORTRAIT = {
    "SU": "With the Sun in the {ordinal} house, [INSERT NAME 1] seeks to shine through {area}. "
          "This is where [HE/SHE] wants recognition and where [HIS/HER] vitality flows most "
          "freely. Success in this part of life does much for [HIS/HER] confidence, and a "
          "setback here is keenly felt.",
    "MO": "The Moon in the {ordinal} house ties [INSERT NAME 1]'s feelings to {area}. "
          "[HE/SHE_CAPITAL] needs emotional security in this area and meets its ups and downs "
          "with [HIS/HER] whole heart. Circumstances here change often, and [HE/SHE] learns to "
          "follow their tides.",
    "ME": "Mercury in the {ordinal} house turns [INSERT NAME 1]'s mind toward {area}. "
          "[HE/SHE_CAPITAL] thinks, talks and plans a great deal about this part of life, and "
          "[HIS/HER] skill with words serves [HIM/HER] well here.",
    "VE": "Venus in the {ordinal} house brings grace and good fortune to {area}. [INSERT NAME 1] "
          "finds pleasure and harmony here, and others tend to treat [HIM/HER] kindly in this "
          "part of life. [HE/SHE_CAPITAL] should only take care not to expect everything here "
          "to come easily.",
    "MA": "Mars in the {ordinal} house puts [INSERT NAME 1]'s energy and ambition into {area}. "
          "[HE/SHE_CAPITAL] acts decisively here and is ready to fight for what [HE/SHE] wants. "
          "Impatience can cause friction in this area, but [HIS/HER] courage wins [HIM/HER] "
          "much.",
    "JU": "Jupiter in the {ordinal} house is a sign of growth and protection in {area}. "
          "Opportunities open up for [INSERT NAME 1] here, often through [HIS/HER] own optimism "
          "and generosity. [HE/SHE_CAPITAL] may overdo things in this area, yet luck tends to "
          "stay with [HIM/HER].",
    "SA": "Saturn in the {ordinal} house makes {area} a field of responsibility and slow growth "
          "for [INSERT NAME 1]. Things here may come late or with effort, and for a time "
          "[HE/SHE] can feel unequal to them. Patient work is rewarded, however, and what "
          "[HE/SHE] builds here lasts.",
    "UR": "Uranus in the {ordinal} house brings the unexpected into {area}. [INSERT NAME 1] "
          "wants freedom and originality here and dislikes routine in this part of life. "
          "Sudden changes are likely, and they often open doors [HE/SHE] did not know existed.",
    "NE": "Neptune in the {ordinal} house lends {area} a dreamy, inspired quality. "
          "[INSERT NAME 1] is sensitive and idealistic here and can sense what others miss. "
          "[HE/SHE_CAPITAL] must beware of confusion or deception in this area and keep "
          "[HIS/HER] feet on the ground.",
    "PL": "Pluto in the {ordinal} house makes {area} a place of deep transformation. "
          "[INSERT NAME 1] lives through intense situations here and through them discovers "
          "[HIS/HER] own power. Letting go of what has outlived its purpose is the lesson of "
          "this placement.",
}

HOUSE_IN_LOVE = {
    "SU": "In [INSERT NAME 1]'s love life, the Sun in the {ordinal} house puts the spotlight on "
          "{rel}. This is where [HE/SHE] most wants to be seen and valued by a partner, and a "
          "relationship that honours it gives [HIM/HER] confidence and warmth.",
    "MO": "The Moon in the {ordinal} house shows that [INSERT NAME 1]'s emotional security in a "
          "relationship is bound up with {rel}. [HE/SHE_CAPITAL] is sensitive here and needs a "
          "partner who responds with care.",
    "ME": "Mercury in the {ordinal} house makes {rel} a subject of constant thought and talk "
          "for [INSERT NAME 1]. A partner who shares [HIS/HER] ideas about this finds [HIM/HER] "
          "an attentive and lively companion.",
    "VE": "Venus in the {ordinal} house is a gentle blessing on {rel}. [INSERT NAME 1] gives "
          "and receives love easily here, and this is often the door through which love itself "
          "enters [HIS/HER] life.",
    "MA": "Mars in the {ordinal} house brings passion, and at times friction, to {rel}. "
          "[INSERT NAME 1] takes the initiative here and expects a partner to meet [HIM/HER] "
          "with equal energy.",
    "JU": "Jupiter in the {ordinal} house promises growth through {rel}. [INSERT NAME 1] is "
          "generous here, and a partner can bring [HIM/HER] luck and a wider view of life.",
    "SA": "Saturn in the {ordinal} house makes {rel} an area where [INSERT NAME 1] is careful "
          "and sometimes fearful. Commitment here takes time, but what [HE/SHE] builds with a "
          "partner is meant to last.",
    "UR": "Uranus in the {ordinal} house brings surprises to {rel}. [INSERT NAME 1] needs "
          "freedom and variety here and may meet partners suddenly or in unusual "
          "circumstances.",
    "NE": "Neptune in the {ordinal} house casts a romantic glow over {rel}. [INSERT NAME 1] is "
          "idealistic and compassionate here, but should look at a partner with open eyes.",
    "PL": "Pluto in the {ordinal} house makes {rel} a field of intense, transforming "
          "experience for [INSERT NAME 1]. Relationships touch [HIM/HER] deeply here, and they "
          "change [HIM/HER] for good.",
}

FIRST_IN_HOUSE = ("[INSERT NAME 1]'s {ordinal} house, the house of {area}, holds {name}. The "
                  "planet lends this part of life {occupant}, and it is here that [HE/SHE] meets "
                  "{theme} most directly. {occupied}")
EMPTY_HOUSE = ("No planet stands in [INSERT NAME 1]'s {ordinal} house. This does not make "
               "{topic} unimportant in [HIS/HER] life, only less of a main stage for [HIS/HER] "
               "energies. The sign on the cusp and the house of its ruler show how [HE/SHE] "
               "handles this area when it calls for attention.")
# Told for the first planet of a house and for any later one, so it does not say "first".
FIRST_IN_HOUSE_LOVE = ("{Name} in [INSERT NAME 1]'s {ordinal} house colours {rel}. It lends "
                       "this part of [HIS/HER] love life {occupant}. {love_note}")
EMPTY_HOUSE_LOVE = ("No planet stands in [INSERT NAME 1]'s {ordinal} house. In [HIS/HER] "
                    "relationships, matters of {topic} tend to run quietly and without great "
                    "drama, and [HE/SHE] meets them in the manner of the sign on the cusp.")

# ---- rising sign, cusps, ruler of the ascendant -------------------------------------------------

RISING = ("With {name} rising, [INSERT NAME 1] {asc}. [HE/SHE_CAPITAL] meets new situations "
          "{adv}, approaching life {style}. People sense at once [HIS/HER] {gift}, though they "
          "may also meet {shadow} before they know [HIM/HER] well.")
CUSP_IN_LOVE = ("With {name} on the cusp of the {ordinal} house, [INSERT NAME 1] deals with "
                "matters of {topic} {style}. In [HIS/HER] relationships this shapes {rel}: "
                "[HE/SHE] brings to it {gift}, but must watch for {shadow}.")
RULER_IN_HOUSE = ("The ruler of [INSERT NAME 1]'s ascendant ([INSERT RULER OF ASCENDANT]) "
                  "stands in the {ordinal} house. This links [HIS/HER] whole personality with "
                  "{area}, and much of what [HE/SHE] becomes is worked out in this part of life. "
                  "{ruler}")

# ---- conjunctions -------------------------------------------------------------------------------

CONJ_PORTRAIT = ("[INSERT NAME 1]'s {a} stands in conjunction with {b}, so that {fa} and {fb} "
                 "work closely together. {pair}")
CONJ_IN_LOVE = ("In love, [INSERT NAME 1]'s {a} and {b} act together. {adds} The two "
                "cannot be separated in [HIS/HER] relationships: a partner meets them as one.")
CONJ_NONE = ("[INSERT NAME 1]'s {a} forms no close conjunction. This part of [HIS/HER] nature, "
             "{fa}, works on its own terms, shaped mainly by its sign and house rather than by "
             "another planet.")


def planet_with_ascendant():
    return PLANETS + [ASCENDANT]


def pair_sentence(a, b):
    return CONJUNCTIONS.get((a, b)) or CONJUNCTIONS[(b, a)]


def short(name):
    # "[INSERT NAME 1]'s the Sun" would not read: the possessive takes the bare name.
    return name[4:] if name.startswith("the ") else name


def sections():
    """Yields (comment, [(key, text), ...]) groups in file order."""
    signs, houses, points = SIGNS, HOUSES, planet_with_ascendant()

    yield "Planets in signs", [
        (f"[{p['code']}S.{s['code']}]", SIGN_PORTRAIT[p["code"]].format(**s))
        for p in PLANETS for s in signs]
    yield "Planets in signs, in love and partnership", [
        (f"[NATMAT{p['code']}.{s['code']}]", SIGN_IN_LOVE[p["code"]].format(**s))
        for p in PLANETS for s in signs]
    yield "Planets in houses", [
        (f"[{p['code']}H.{n}]", HOUSE_PORTRAIT[p["code"]].format(**h))
        for p in PLANETS for n, h in enumerate(houses, 1)]
    yield "Planets in houses, in love and partnership", [
        (f"[NATMAT{p['code']}.{n}]", HOUSE_IN_LOVE[p["code"]].format(**h))
        for p in PLANETS for n, h in enumerate(houses, 1)]
    yield "Rising signs", [(f"[ASS.{s['code']}]", RISING.format(**s)) for s in signs]
    yield "Signs on the cusps, in love and partnership", [
        (f"[NATMATS{n}.{s['code']}]", CUSP_IN_LOVE.format(**s, **h))
        for n, h in enumerate(houses, 1) for s in signs]

    conj, conj_love = [], []
    for a in points:
        for b in points:
            if a is b:
                continue
            names = dict(a=short(a["name"]), b=b["name"])
            conj.append((f"[CNJ{a['code']}.{b['code']}]", CONJ_PORTRAIT.format(
                **names, fa=a["func"], fb=b["func"], pair=pair_sentence(a["code"], b["code"]))))
            # The ascendant's sentence refers to the pair as a whole, so it always comes last.
            adds = " ".join(x["adds"] for x in sorted((a, b), key=lambda x: x is ASCENDANT))
            conj_love.append((f"[NTMT{a['code']}CJ.{b['code']}]", CONJ_IN_LOVE.format(
                a=short(a["name"]), b=b["name"], adds=adds)))
        conj.append((f"[CNJ{a['code']}.NAP]", CONJ_NONE.format(
            a=short(a["name"]), fa=a["func"])))
    yield "Conjunctions (and no conjunction)", conj
    yield "Conjunctions, in love and partnership", conj_love

    yield "Ruler of the ascendant in the houses", [
        (f"[RLRAS.{n}]", RULER_IN_HOUSE.format(**h)) for n, h in enumerate(houses, 1)]

    yield "First planet in each house", first_in_house("P", FIRST_IN_HOUSE, EMPTY_HOUSE)
    yield "First planet in each house, in love and partnership", first_in_house(
        "NATMATP", FIRST_IN_HOUSE_LOVE, EMPTY_HOUSE_LOVE)
    yield "Aspects between the charts, harmonious", aspect_sections("HI", ASPECT_HI, "harmonious")
    yield "Aspects between the charts, challenging", aspect_sections("LOW", ASPECT_LOW, "challenging")


def first_in_house(prefix, occupied, empty):
    """Sections [<prefix><house>.<planet>] and [<prefix><house>.NAP], house by house."""
    out = []
    for n, h in enumerate(HOUSES, 1):
        for p in PLANETS:
            out.append((f"[{prefix}{n}.{p['code']}]",
                        occupied.format(**h, **p, Name=cap(p["name"]))))
        out.append((f"[{prefix}{n}.NAP]", empty.format(**h)))
    return out


# The synastry texts fill their names and pronouns themselves; the first person owns the first
# point. Their first line is a title that the report does not print. The report writes each text
# after the interpretation's own heading and the markup tag that opens a heading for the text to
# follow; the text closes that heading and stands as a paragraph of its own.
ASPECT_HI = ("This contact links [INSERT NAME 1]'s {fa} with [INSERT NAME 2]'s {fb}, and the two "
             "are in easy accord. [INSERT NAME 1] {ha}, and [INSERT NAME 2] {hb}. Here "
             "[INSERT HIGH SIGN ARCHETYPE FOR NAME 1'S] in [INSERT NAME 1] meets "
             "[INSERT HIGH SIGN ARCHETYPE FOR NAME 2'S] in [INSERT NAME 2], and each brings out "
             "the best in the other.")
ASPECT_LOW = ("This contact links [INSERT NAME 1]'s {fa} with [INSERT NAME 2]'s {fb}, and the two "
              "rub against each other. [INSERT NAME 1] {la}, while [INSERT NAME 2] {lb}. When "
              "tempers fray, [INSERT HIGH SIGN ARCHETYPE FOR NAME 1'S] in [INSERT NAME 1] meets "
              "[INSERT HIGH SIGN ARCHETYPE FOR NAME 2'S] in [INSERT NAME 2]; patience and humour "
              "help them find the gifts hidden in the friction.")


def aspect_paragraph(text):
    return "</FONT></H4><P>" + " ".join(text.split()) + "</P>"


def aspect_sections(level, pattern, word):
    points = planet_with_ascendant()
    out = []
    for a in points:
        for b in points:
            sa, sb = SYNASTRY[a["code"]], SYNASTRY[b["code"]]
            title = f"{cap(a['name'])} and {b['name']}, {word}"
            text = pattern.format(fa=sa["func"], fb=sb["func"], ha=sa["hi"], hb=sb["hi"],
                                  la=sa["low"], lb=sb["low"])
            out.append((f"[{level}{a['code']}.{b['code']}]", [title, aspect_paragraph(text)]))
    return out


MACRO = re.compile(r"\[[^\[\]]*\]")


def check_text(key, text):
    if "@" in text or "@" in key:
        raise ValueError(f"{key}: '@' would end the section")
    text.encode("cp1251")
    counts = {}
    for m in MACRO.findall(text):
        counts[m] = counts.get(m, 0) + 1
    for m, c in counts.items():
        if c > MAX_SAME_MACRO:
            raise ValueError(f"{key}: {m} occurs {c} times")
    if "{" in text or "}" in text:
        raise ValueError(f"{key}: unfilled pattern field")


def render():
    lines = ["COM@ Knowledge file of the natal interpretation. Generated by "
             "tools/knowledge/generate_full.py from tools/knowledge/meanings.py; do not edit "
             "by hand."]
    seen = set()
    for comment, group in sections():
        lines.append(f"COM@ {comment}")
        for key, text in group:
            if key in seen:
                raise ValueError(f"duplicate key {key}")
            seen.add(key)
            texts = text if isinstance(text, list) else [para(text)]
            lines.append("@" + key)
            for line in texts:
                check_text(key, line)
                lines.append(line)
    return ("\r\n".join(lines) + "\r\n").encode("cp1251"), len(seen)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="compare instead of writing")
    parser.add_argument("--output", type=pathlib.Path, default=OUTPUT)
    args = parser.parse_args()
    data, count = render()
    if args.check:
        if not args.output.exists() or args.output.read_bytes() != data:
            print(f"{args.output} is stale; run {pathlib.Path(__file__).name}", file=sys.stderr)
            return 1
        print(f"{args.output}: {count} sections, up to date")
        return 0
    args.output.parent.mkdir(parents=True, exist_ok=True)
    args.output.write_bytes(data)
    print(f"{args.output}: {count} sections")
    return 0


if __name__ == "__main__":
    sys.exit(main())
