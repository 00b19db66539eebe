#!/usr/bin/env python3
"""Writes the atlas files "towns.ndx" and "towns.nd" from a readable source.

Source (UTF-8): lines starting with "%" are directives, all others are file lines.
    % any text          a comment
    %index              the following lines go to towns.ndx
    %section KEY        the following lines form the archive section KEY
    %%...               a file line that starts with "%" (one "%" dropped)
The index is written in code page 1251, the sections in code page 866. Every archive line, its head
included, is scrambled (scramble.py); the head names each section with the count of lines before
it and the number of its last line. Lines end in CR LF.

    python3 tools/atlas/write.py [SOURCE] [--out DIR] [--check]

--check writes nothing and fails when the files in DIR are not what SOURCE gives.
"""

import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import scramble  # noqa: E402

HEAD_END = "[$END]"
EOL = b"\r\n"


class SourceError(Exception):
    pass


def read_source(path):
    """-> (index lines, [(key, lines)]) as text."""
    with open(path, encoding="utf-8") as f:
        return parse_source(f, path)


def parse_source(lines, path):
    """The source's lines (with or without line ends) -> (index lines, [(key, lines)])."""
    index, sections = [], []
    current = None
    for number, raw in enumerate(lines, 1):
        line = raw.rstrip("\r\n")
        if line.startswith("%%"):
            line = line[1:]
        elif line.startswith("%"):
            words = line[1:].split()
            if words[:1] == ["index"]:
                current = index
            elif words[:1] == ["section"]:
                if len(words) != 2 or "@" in words[1] or "[$" in words[1]:
                    raise SourceError("%s:%d: a section needs one key without '@' or '[$'" % (path, number))
                if any(k == words[1] for k, _ in sections):
                    raise SourceError("%s:%d: section %s given twice" % (path, number, words[1]))
                sections.append((words[1], []))
                current = sections[-1][1]
            continue
        if current is None:
            raise SourceError("%s:%d: a line before %%index or %%section" % (path, number))
        current.append(line)
    return index, sections


def check_index(index, sections):
    keys = {k for k, _ in sections}
    for line in index:
        # The atlas reads any line holding this word as one fixed country.
        if "EUROPE" in line:
            raise SourceError("index line %r holds 'EUROPE'" % line)
        if "[" not in line and "@" in line:
            key = [w for w in line.split("@") if w][1:2]
            if key and key[0] not in keys:
                raise SourceError("index line %r names no section" % line)


def encode(text, codepage, what):
    try:
        return text.encode(codepage)
    except UnicodeEncodeError as e:
        raise SourceError("%s %r is not in %s" % (what, text, codepage)) from e


def archive_lines(sections):
    """The archive's lines as text bytes, head first."""
    body, head = [], []
    before = len(sections) + 1  # the head and its end line
    for key, lines in sections:
        for line in lines:
            data = encode(line, "cp866", "line")
            if any(b in (0, 10, 13) for b in data):
                raise SourceError("line %r holds a line end or NUL" % line)
            body.append(data)
        head.append(("%s@%d@%d" % (key, before, before + len(lines))).encode("ascii"))
        before += len(lines)
    return head + [HEAD_END.encode("ascii")] + body


def read_bytes(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except FileNotFoundError:
        return None


def render(source):
    """-> {file name: bytes} of the two atlas files."""
    return render_sections(*read_source(source))


def render_lines(lines, name):
    """The same from the source's lines; name is what errors call it."""
    return render_sections(*parse_source(lines, name))


def render_sections(index, sections):
    check_index(index, sections)
    return {
        "towns.ndx": b"".join(encode(line, "cp1251", "index line") + EOL for line in index),
        "towns.nd": b"".join(scramble.scramble(line) + EOL for line in archive_lines(sections)),
    }


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("source", nargs="?", default=os.path.join(HERE, "atlas.txt"))
    ap.add_argument("--out", default=os.path.join(HERE, "..", "..", "data"), help="folder of the atlas files")
    ap.add_argument("--check", action="store_true", help="compare with the files in --out instead of writing")
    args = ap.parse_args()
    try:
        files = render(args.source)
    except SourceError as e:
        sys.exit("write.py: %s" % e)
    if args.check:
        stale = [name for name, data in files.items() if read_bytes(os.path.join(args.out, name)) != data]
        if stale:
            sys.exit("write.py: out of date in %s: %s" % (args.out, ", ".join(stale)))
        return
    for name, data in files.items():
        with open(os.path.join(args.out, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
