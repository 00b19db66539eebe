#!/usr/bin/env python3
"""Writes data/Full.txt, the knowledge file of the report, from meanings.py.

Every key the natal macros can form for a chart gets a section: planets in signs and houses, the
rising sign, the signs on the cusps, conjunctions among the planets and the ascendant, the ruler of
the ascendant by house, and the first planet of each house, each in its plain form (the individual
portrait) and its relationship form (the natal section of a synastry report). Every aspect between
the two charts gets a harmonious [HI..] and a challenging [LOW..] section in both orders of its two
points, so that the text always names the first person's point first. The file is code page
1251 with CR LF line ends; a key line is "@" + key, a comment line starts with "COM@".

Every "a" or "an" is chosen by the sound of the word after it. The generator fails, and writes
nothing, when a section says a clause of five words twice, or when two sections that a template
shows under one heading say one between them (MEANT_REPEATS lists clauses that may recur).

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
          "to life {adv}. [HE/SHE_CAPITAL] needs {need} before [HE/SHE] can feel safe, and [HIS/HER] "
          "moods follow this need closely. When upset, [HE/SHE] may fall back on {shadow}; when "
          "content, [HE/SHE] offers those around [HIM/HER] {gift}.",
    "ME": "Mercury in {name} gives [INSERT NAME 1] a {adj} mind. [HE/SHE_CAPITAL] thinks, "
          "learns and speaks {adv}, and [HIS/HER] ideas carry the mark of {gift}. [HE/SHE_CAPITAL] "
          "does [HIS/HER] best thinking where there is room for {need}; the weak point of this "
          "mind is {shadow}.",
    "VE": "Venus in {name} shows what [INSERT NAME 1] loves and finds beautiful. [HE/SHE_CAPITAL] "
          "gives affection {adv} and is drawn to people who show {gift}. [HE/SHE_CAPITAL] is "
          "happiest when life offers {need}, though in matters of the heart [HE/SHE] should "
          "watch for {shadow}.",
    "MA": "Mars in {name} shows how [INSERT NAME 1] goes after what [HE/SHE] wants. "
          "[HE/SHE_CAPITAL] acts {adv}, and [HIS/HER] energy is at its strongest when it serves "
          "{need}. This placement lends [HIM/HER] {gift}, while under pressure it can turn into "
          "{shadow}.",
    "JU": "Jupiter in {name} shows where [INSERT NAME 1] finds growth, faith and good fortune. "
          "Opportunities come to [HIM/HER] through {gift}, and [HE/SHE] grows most when [HE/SHE] "
          "meets life {adv}. Generosity is natural to this placement, but Jupiter enlarges "
          "whatever it touches and can magnify {shadow} as readily as [HIS/HER] gifts.",
    "SA": "Saturn in {name} marks the area where [INSERT NAME 1] meets [HIS/HER] tests and "
          "builds lasting strength. Early in life [HE/SHE] may have doubted [HIS/HER] capacity "
          "for {gift}, and [HE/SHE] may guard too anxiously against {shadow}. With time [HE/SHE] "
          "learns to act {adv}, and what once felt like a burden becomes a source of real "
          "authority.",
    "UR": "Uranus in {name} is shared by everyone born within several years of [INSERT NAME 1] "
          "and marks [HIS/HER] generation's urge to break free. For [HIM/HER] personally it "
          "points to sudden changes and unexpected turns in matters of {need}. [HE/SHE_CAPITAL] "
          "rebels most against anything that stifles {gift}.",
    "NE": "Neptune in {name} belongs to a whole generation and colours its dreams and ideals. "
          "In [INSERT NAME 1] it awakens a longing for {need}, and with it an imaginative "
          "sensitivity to {gift}. The same influence can blur [HIS/HER] judgement, and [HE/SHE] should be wary "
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
          "[HE/SHE_CAPITAL] feels loved when there is {need}, and [HE/SHE] returns that love "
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
          "tenderness and self-sacrifice for a partner. [HE/SHE_CAPITAL] should take care to "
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
    "MA": "Mars in the {ordinal} house puts [INSERT NAME 1]'s energy and drive into {area}. "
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
    "PL": "Pluto in the {ordinal} house makes {area} a place of deep and lasting change. "
          "[INSERT NAME 1] lives through intense situations here and through them discovers "
          "[HIS/HER] own power. Letting go of what has outlived its purpose is the lesson of "
          "this placement.",
}

HOUSE_IN_LOVE = {
    "SU": "In [INSERT NAME 1]'s love life, the Sun in the {ordinal} house puts the spotlight on "
          "{rel}. This is where [HE/SHE] most wants to be seen and valued, and a relationship "
          "that honours it gives [HIM/HER] confidence and warmth.",
    "MO": "The Moon in the {ordinal} house shows that [INSERT NAME 1]'s emotional security in a "
          "relationship is bound up with {rel}. [HE/SHE_CAPITAL] is sensitive here and needs a "
          "partner who responds with care.",
    "ME": "Mercury in the {ordinal} house turns [INSERT NAME 1]'s thoughts and words toward "
          "{rel}. A partner who will talk this over with [HIM/HER] finds an attentive and lively "
          "companion.",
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
    "NE": "Neptune in the {ordinal} house casts a soft, dreamlike glow over {rel}. "
          "[INSERT NAME 1] is idealistic and compassionate here, but should look at a partner with open eyes.",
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
# Told for the first planet of a house and for any later one, so it does not say "first". The
# heading above it names the house and the text of the sign on its cusp names what the house
# stands for, so this text names neither: two planets of one house would say it twice.
FIRST_IN_HOUSE_LOVE = "In this house {name} lends [HIS/HER] love life {occupant}. {love_note}"
EMPTY_HOUSE_LOVE = ("No planet stands in [INSERT NAME 1]'s {ordinal} house. This side of [HIS/HER] "
                    "love life tends to run quietly and without great drama, and [HE/SHE] meets it "
                    "in the manner of the sign on the cusp.")

# ---- rising sign, cusps, ruler of the ascendant -------------------------------------------------

RISING = ("With {name} rising, [INSERT NAME 1] {asc}. [HE/SHE_CAPITAL] meets new situations "
          "{adv}. People notice at once [HIS/HER] {gift}, though they may also meet {shadow} "
          "before they know [HIM/HER] well.")
CUSP_IN_LOVE = ("With {name} on the cusp of the {ordinal} house, [INSERT NAME 1] deals with "
                "matters of {topic} {style}. In [HIS/HER] relationships this shapes {rel}: "
                "[HE/SHE] brings to it {gift}, but must watch for {shadow}.")
RULER_IN_HOUSE = ("The ruler of [INSERT NAME 1]'s ascendant stands in the {ordinal} house. This links [HIS/HER] whole personality with "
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
    yield "Aspects between the charts, harmonious", aspect_sections(
        "HI", ASPECT_HI, ASPECT_HI_SAME, "harmonious")
    yield "Aspects between the charts, challenging", aspect_sections(
        "LOW", ASPECT_LOW, ASPECT_LOW_SAME, "challenging")


def first_in_house(prefix, occupied, empty):
    """Sections [<prefix><house>.<planet>] and [<prefix><house>.NAP], house by house."""
    out = []
    for n, h in enumerate(HOUSES, 1):
        for p in PLANETS:
            out.append((f"[{prefix}{n}.{p['code']}]",
                        occupied.format(**h, **p)))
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
# A point in contact with the same point of the other chart: both persons bring the same, so it
# is said once of the two.
ASPECT_HI_SAME = ("This contact links [INSERT NAME 1]'s {fa} with [INSERT NAME 2]'s own, and the "
                  "two are in easy accord. [INSERT NAME 1] and [INSERT NAME 2] are alike in this: "
                  "each {ha}. Here [INSERT HIGH SIGN ARCHETYPE FOR NAME 1'S] in "
                  "[INSERT NAME 1] meets [INSERT HIGH SIGN ARCHETYPE FOR NAME 2'S] in "
                  "[INSERT NAME 2], and each brings out the best in the other.")
ASPECT_LOW_SAME = ("This contact links [INSERT NAME 1]'s {fa} with [INSERT NAME 2]'s own, and the "
                   "two rub against each other. They share the same weak spot: each {la}. When "
                   "tempers fray, [INSERT HIGH SIGN ARCHETYPE FOR NAME 1'S] in [INSERT NAME 1] "
                   "meets [INSERT HIGH SIGN ARCHETYPE FOR NAME 2'S] in [INSERT NAME 2]; patience "
                   "and humour help them find the gifts hidden in the friction.")


def aspect_paragraph(text):
    return "</FONT></H4><P>" + " ".join(text.split()) + "</P>"


def aspect_sections(level, pattern, same_pattern, word):
    points = planet_with_ascendant()
    out = []
    for a in points:
        for b in points:
            sa, sb = SYNASTRY[a["code"]], SYNASTRY[b["code"]]
            title = f"{cap(a['name'])} and {b['name']}, {word}"
            text = (same_pattern if a is b else pattern).format(
                fa=sa["func"], fb=sb["func"], ha=sa["hi"], hb=sb["hi"], la=sa["low"], lb=sb["low"])
            out.append((f"[{level}{a['code']}.{b['code']}]", [title, aspect_paragraph(text)]))
    return out


MACRO = re.compile(r"\[[^\[\]]*\]")
# A word of the text, or a macro as one word.
WORD = re.compile(r"\[[^\[\]]*\]|[A-Za-z0-9]+(?:['\-][A-Za-z0-9]+)*")
ARTICLE = re.compile(r"\b([Aa]n?)(\s+)([A-Za-z][A-Za-z'\-]*)")
TAG = re.compile(r"<[^<>]*>")

# The article goes by the first sound of the word that follows, not its first letter.
CONSONANT_SOUND = re.compile(r"(one\b|one-|once|eu|ewe|use|usu|uti|unique|union|unit|univers|unif"
                             r"|uranus)", re.IGNORECASE)
VOWEL_SOUND = re.compile(r"(hour|honest|honour|honor|heir)", re.IGNORECASE)

# A clause of this many words said twice in one section reads as a slip.
CLAUSE_WORDS = 5
# Clauses that may recur where the repetition is meant (lower case, words as WORD reads them).
MEANT_REPEATS = frozenset()


def wants_an(word):
    if VOWEL_SOUND.match(word):
        return True
    if CONSONANT_SOUND.match(word):
        return False
    return word[0].lower() in "aeiou"


def choose_articles(text):
    """Every "a" or "an" before a word as that word sounds; one before a macro stays."""
    def article(m):
        chosen = "an" if wants_an(m.group(3)) else "a"
        if m.group(1)[0] == "A":
            chosen = cap(chosen)
        return chosen + m.group(2) + m.group(3)
    return ARTICLE.sub(article, text)


def wrong_articles(text):
    return [m.group(0) for m in ARTICLE.finditer(text) if (m.group(1).lower() == "an") !=
            wants_an(m.group(3))]


def clauses(text):
    """The runs of CLAUSE_WORDS words of the visible text, in order."""
    words = [w.lower() for w in WORD.findall(TAG.sub(" ", text))]
    return [" ".join(words[i:i + CLAUSE_WORDS]) for i in range(len(words) - CLAUSE_WORDS + 1)]


def repeated_clause(text):
    """The first clause that the text says twice and does not mean to, or None."""
    seen = set()
    for clause in clauses(text):
        if clause in seen and clause not in MEANT_REPEATS:
            return clause
        seen.add(clause)
    return None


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
    wrong = wrong_articles(text)
    if wrong:
        raise ValueError(f"{key}: wrong article in '{wrong[0]}'")


def check_section(key, lines):
    for line in lines:
        check_text(key, line)
    clause = repeated_clause("\n".join(lines))
    if clause:
        raise ValueError(f"{key}: says '{clause}' twice")


# Sections that a template sets under one heading, as families of keys: each yields tuples of
# keys whose texts a report can show together. Signs, houses and points run over all.
def shown_together():
    codes = [p["code"] for p in PLANETS]
    points = codes + [ASCENDANT["code"]]
    signs = [s["code"] for s in SIGNS]
    houses = range(1, len(HOUSES) + 1)
    for p in codes:
        partners = [f"{q}" for q in points if q != p]
        # A planet of the portrait: its sign, its house and one conjunction.
        for s in signs:
            for h in houses:
                yield f"[{p}S.{s}]", f"[{p}H.{h}]"
                yield f"[NATMAT{p}.{s}]", f"[NATMAT{p}.{h}]"
        for q in partners + ["NAP"]:
            for s in signs:
                yield f"[{p}S.{s}]", f"[CNJ{p}.{q}]"
                yield f"[NATMAT{p}.{s}]", f"[NTMT{p}CJ.{q}]" if q != "NAP" else f"[CNJ{p}.NAP]"
            for h in houses:
                yield f"[{p}H.{h}]", f"[CNJ{p}.{q}]"
                yield f"[NATMAT{p}.{h}]", f"[NTMT{p}CJ.{q}]" if q != "NAP" else f"[CNJ{p}.NAP]"
    for s in signs:
        for h in houses:
            yield f"[ASS.{s}]", f"[RLRAS.{h}]"
    # A house of relationship: the sign on its cusp, then its first planet (or none) and perhaps
    # one more planet of the house.
    for h in houses:
        occupants = [f"[NATMATP{h}.{p}]" for p in codes]
        for s in signs:
            for o in occupants + [f"[NATMATP{h}.NAP]"]:
                yield f"[NATMATS{h}.{s}]", o
        for i, first in enumerate(occupants):
            for other in occupants[i + 1:]:
                yield first, other


def check_shown_together(sections_by_key, groups):
    """Fails when texts that one heading can show together say a clause twice between them."""
    said = {}
    for group in groups:
        common = set.intersection(*(said.setdefault(k, set(clauses("\n".join(sections_by_key[k]))))
                                    for k in group)) - MEANT_REPEATS
        if common:
            raise ValueError(f"{' and '.join(group)}: both say '{min(common)}'")


def render():
    lines = ["COM@ Knowledge file of the natal interpretation. Generated by "
             "tools/knowledge/generate_full.py from tools/knowledge/meanings.py; do not edit "
             "by hand."]
    by_key = {}
    for comment, group in sections():
        lines.append(f"COM@ {comment}")
        for key, text in group:
            if key in by_key:
                raise ValueError(f"duplicate key {key}")
            texts = [choose_articles(t) for t in (text if isinstance(text, list) else [para(text)])]
            check_section(key, texts)
            by_key[key] = texts
            lines.append("@" + key)
            lines.extend(texts)
    check_shown_together(by_key, shown_together())
    return ("\r\n".join(lines) + "\r\n").encode("cp1251"), len(by_key)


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
