"""Line scrambling of the town archive ("towns.nd").

Every stored line is the text XOR a keystream that restarts with each line. A result byte that a
text file cannot carry inside a line (NUL, LF, CR) or the escape byte itself is written as the
escape byte followed by a letter, so any byte string survives as one line. The C++ reader's
UnscrambleLine is the inverse and must stay in step with this file.
"""

ESCAPE = 0x7F
# Bytes that never appear in a stored line unescaped; index i is written as ESCAPE, ESC_BASE + i.
RESERVED = (0x00, 0x0A, 0x0D, ESCAPE)
ESC_BASE = 0x41  # 'A'


def keystream(n):
    """The first n key bytes: a full-period linear congruential sequence modulo 256."""
    s = 0x5D
    out = bytearray()
    for _ in range(n):
        out.append(s)
        s = (s * 109 + 89) & 0xFF
    return bytes(out)


def scramble(text: bytes) -> bytes:
    out = bytearray()
    for b, k in zip(text, keystream(len(text))):
        y = b ^ k
        if y in RESERVED:
            out.append(ESCAPE)
            out.append(ESC_BASE + RESERVED.index(y))
        else:
            out.append(y)
    return bytes(out)


def unscramble(stored: bytes) -> bytes:
    """The inverse of scramble."""
    out = bytearray()
    keys = keystream(len(stored))
    i = 0
    for k in keys:
        if i >= len(stored):
            break
        y = stored[i]
        i += 1
        if y == ESCAPE and i < len(stored):
            c = stored[i]
            i += 1
            y = RESERVED[c - ESC_BASE] if ESC_BASE <= c < ESC_BASE + len(RESERVED) else c
        out.append(y ^ k)
    return bytes(out)
