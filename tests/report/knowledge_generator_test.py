#!/usr/bin/env python3
"""The knowledge generator's text checks (tools/knowledge/generate_full.py), on small texts that
show each slip: an article that does not fit the word after it, a clause said twice in one
section, and a clause said twice by two sections that one heading of a template shows together.

    python3 tests/report/knowledge_generator_test.py
"""

import pathlib
import sys
import unittest
from unittest import mock

ROOT = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tools" / "knowledge"))
import generate_full as g  # noqa: E402


class Articles(unittest.TestCase):
    def test_the_article_follows_the_sound_of_the_next_word(self):
        cases = [
            ("gives her a independent, original and humane mind", "gives her an independent, original and humane mind"),
            ("makes him a intense partner", "makes him an intense partner"),
            ("A optimistic start", "An optimistic start"),
            ("an bold step", "a bold step"),
            ("a hour of need", "an hour of need"),
            ("a honest word", "an honest word"),
            ("an unique gift", "a unique gift"),
            ("an useful habit", "a useful habit"),
            ("an one-sided view", "a one-sided view"),
            ("an European", "a European"),
            ("a umbrella", "an umbrella"),
            ("a union and an uninvited guest", "a union and an uninvited guest"),
            # A macro's sound is not known here: the article before it stays as written.
            ("a [INSERT NAME 1] and an [HIS/HER]", "a [INSERT NAME 1] and an [HIS/HER]"),
            # Words that merely end in "a" or "an" are no articles.
            ("Anna, a Roman and a umbrella", "Anna, a Roman and an umbrella"),
        ]
        for text, expected in cases:
            with self.subTest(text=text):
                self.assertEqual(g.choose_articles(text), expected)
                self.assertEqual(g.wrong_articles(expected), [])

    def test_a_wrong_article_fails_the_section(self):
        with self.assertRaisesRegex(ValueError, r"\[MES\.AQ\]: wrong article in 'a independent'"):
            g.check_section("[MES.AQ]", ["\tMercury in Aquarius gives [INSERT NAME 1] a independent mind."])

    def test_the_shipped_texts_get_their_articles_chosen(self):
        data, _ = g.render()
        text = data.decode("cp1251")
        for slip in ("a independent", "a intense", "a optimistic"):
            self.assertNotIn(slip, text)
        self.assertIn("gives [INSERT NAME 1] an independent, original and humane mind", text)


class RepeatedClauses(unittest.TestCase):
    def test_a_clause_said_twice_fails_the_section(self):
        same = ("\tAnna meets the other openly and with instinctive sympathy, and Anna meets the other "
                "openly and with instinctive sympathy.")
        with self.assertRaisesRegex(ValueError, r"\[HIAS\.AS\]: says 'anna meets the other openly' twice"):
            g.check_section("[HIAS.AS]", [same])

    def test_the_lines_of_a_section_are_one_text(self):
        lines = ["The ascendant and the ascendant, harmonious",
                 "</FONT></H4><P>They meet the world with open hearts; they meet the world with care.</P>"]
        with self.assertRaisesRegex(ValueError, "says 'they meet the world with' twice"):
            g.check_section("[HIAS.AS]", lines)

    def test_shorter_echoes_and_markup_pass(self):
        # Four words again, and the tags of a paragraph frame, are no repeated clause.
        g.check_section("[ASS.LE]", ["</FONT></H4><P>He meets new people with flair and a smile, and "
                                     "loves with flair and a generous heart.</P></FONT></H4><P>"])

    def test_a_meant_repetition_passes(self):
        text = ["\tEach of us wants to be heard; each of us wants to be heard."]
        with self.assertRaises(ValueError):
            g.check_section("[X]", text)
        with mock.patch.object(g, "MEANT_REPEATS", frozenset({"each of us wants to", "of us wants to be",
                                                               "us wants to be heard"})):
            g.check_section("[X]", text)


class ShownTogether(unittest.TestCase):
    SECTIONS = {
        "[NATMATS7.LE]": ["\tWith Leo on the cusp, this shapes the partner he is drawn to and what he needs."],
        "[NATMATP7.MO]": ["\tThe Moon colours the partner he is drawn to and what he needs."],
        "[NATMATP7.VE]": ["\tIn this house Venus brings harmony to his love life."],
    }

    def test_two_sections_of_one_heading_may_not_say_the_same(self):
        g.check_shown_together(self.SECTIONS, [("[NATMATS7.LE]", "[NATMATP7.VE]")])
        with self.assertRaisesRegex(ValueError, r"\[NATMATS7\.LE\] and \[NATMATP7\.MO\]: both say '[a-z ]+'"):
            g.check_shown_together(self.SECTIONS, [("[NATMATS7.LE]", "[NATMATP7.MO]")])

    def test_the_shipped_headings_are_checked_for_every_house_of_relationship(self):
        groups = set(g.shown_together())
        self.assertIn(("[NATMATS8.CA]", "[NATMATP8.MO]"), groups)
        self.assertIn(("[NATMATP5.VE]", "[NATMATP5.SA]"), groups)
        self.assertIn(("[NATMATS7.GE]", "[NATMATP7.NAP]"), groups)
        self.assertIn(("[SUS.AR]", "[CNJSU.VE]"), groups)


if __name__ == "__main__":
    unittest.main()
