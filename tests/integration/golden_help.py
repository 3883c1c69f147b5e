#!/usr/bin/python3
"""Golden screens of the help program on the installed demo tree, made from its layout.

Every screen is 80 x 25, cleared in bright white on blue (F on 1), with the banner box from
row 1, column 19: a double frame in yellow on light grey (E on 7) around the two banner lines in
black on light grey (0 on 7). Rows and columns count from 1.

- golden_menu.txt: the topic window at row 7, centred (left column 32, 15 = the 14-character
  rows + 1 wide): frame, title "< Help Files >" and footer in yellow on light grey, the rows in
  black on light grey, row 1 highlighted in bright white on black, and each other row's hot
  letter (F Y L B T V) where it occurs in the upper-cased row, in yellow on light grey.
- golden_faq_end.txt: the FAQ page window at row 6, left column 3 (72 + 1 wide), showing its
  last 17 records (data/hlp/FAQ.txt), title "< FAQ Help >", footer "< <PgUp>/<PgDn> >".
- golden_targets_end.txt, golden_sources_end.txt: the mass table (box from column 2, rows 6 to
  23, yellow on green; heading in light magenta on light cyan; rows in black on light cyan) at
  its last 15 rows, its rows made from the demo region-mass files (data/dat/saf/RegMass.*) by
  the rules of the mass texts.

Layout of each file: 25 text rows, an empty line, 25 rows of two hex digits per cell
(foreground, background).

Run: /usr/bin/python3 golden_help.py writes the files beside it; with --check it compares.
"""
import os
import sys

ROWS, COLS = 25, 80
HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.normpath(os.path.join(HERE, "..", ".."))
CP437 = {0xC9: "╔", 0xCD: "═", 0xBB: "╗", 0xBA: "║", 0xC8: "╚", 0xBC: "╝", 0x18: "↑", 0x19: "↓",
         0x11: "◄", 0xC4: "─", 0xD9: "┘"}


def u(codes):
    return "".join(CP437[c] for c in codes)


class Screen:
    def __init__(self):
        self.text = [[" "] * COLS for _ in range(ROWS)]
        self.colour = [["F1"] * COLS for _ in range(ROWS)]

    def put(self, row, col, s, c):
        for k, ch in enumerate(s):
            if 1 <= col + k <= COLS:
                self.text[row - 1][col - 1 + k] = ch
                self.colour[row - 1][col - 1 + k] = c

    def dump(self):
        return ("".join("".join(r) + "\n" for r in self.text) + "\n" +
                "".join("".join(r) + "\n" for r in self.colour))


def banner():
    s = Screen()
    line = "═" * 42
    s.put(1, 19, "╔" + line + "╗", "E7")
    for i, t in enumerate(["     QIROHLP 8.4:  QIRO HELP Facility     ",
                           "                            July 15, 2006 "]):
        s.put(2 + i, 19, "║", "E7")
        s.put(2 + i, 20, t, "07")
        s.put(2 + i, 62, "║", "E7")
    s.put(4, 19, "╚" + line + "╝", "E7")
    return s


def window(s, top, left, texts, title, footer, highlight=0, hot=None):
    w = max(len(t) for t in texts) + 1
    s.put(top, left, "╔" + "═" * (w + 1) + "╗", "E7")
    for i, t in enumerate(texts, start=1):
        s.put(top + i, left, "║", "E7")
        s.put(top + i, left + 1, " " + t[:w - 1].ljust(w - 1) + " ", "F0" if i == highlight else "07")
        s.put(top + i, left + w + 2, "║", "E7")
        if hot and i != highlight:
            at = t.upper().find(hot[i - 1])
            if at >= 0:
                s.put(top + i, left + 2 + at, t[at], "E7")
    bottom = top + len(texts) + 1
    s.put(bottom, left, "╚" + "═" * (w + 1) + "╝", "E7")
    s.put(top, (w - len(title) + 2) // 2 + left + 1, title, "E7")
    s.put(bottom, (w - len(footer) + 2) // 2 + left + 1, footer, "E7")


def menu():
    s = banner()
    rows = [" FAQ,  etc.   ", " QIRO System  ", " QIRO Files   ", " QIRO Batch   ", " Organ Masses ",
            " QUIT Help    "]
    window(s, 7, (80 - 15) // 2, rows, "< Help Files >", "< " + u([0x18, 0x19, 0x11, 0xC4, 0xD9]) + "<Esc> >",
           highlight=1, hot="FYLBTVGNPOQ")
    return s.dump()


def faq_end():
    with open(os.path.join(SOURCE, "data", "hlp", "FAQ.txt"), encoding="ascii") as f:
        records = [line.rstrip("\r\n").ljust(72) for line in f]
    s = banner()
    window(s, 6, (80 - 73) // 2, records[-17:], "< FAQ Help >", "< <PgUp>/<PgDn> >")
    return s.dump()


def columns(line, first, last):
    return line.ljust(last)[first - 1:last]


def fit_exponent(text):
    if len(text) <= 8 or "E" not in text.upper():
        return text
    e = text.upper().index("E")
    sign = 1 if text[0] in "+-" else 0
    return text[:min(e, sign + 4)] + text[e:]


def target_text(line):
    if columns(line, 16, 16) == "E":
        return columns(line, 11, 14) + columns(line, 16, 19)
    field = columns(line, 11, 20).strip()
    return fit_exponent(field) if len(field) > 8 and "E" in field.upper() else columns(line, 11, 18)


def source_text(line, first):
    if columns(line, 1, 6) == "Body_T":
        text = columns(line, 11, 20).strip()
        if first:
            return text[:6]
        exponent = text.ljust(10)[6:10]
        if exponent == "E+00":
            return text[:6]
        if exponent == "E+01":
            return text[0] + text[2] + "." + text[3:6]
        return fit_exponent(text)
    field = columns(line, 11, 20).strip()
    return fit_exponent(field) if len(field) > 8 and "E" in field.upper() else columns(line, 11, 18).strip()


def mass_rows():
    targets, sources = [], []
    for n, ext in enumerate(["A00", "A01", "A05", "A10", "A15", "AF", "AM"]):
        with open(os.path.join(SOURCE, "data", "dat", "saf", "RegMass." + ext), encoding="ascii") as f:
            lines = [l.rstrip("\r\n") for l in f]
        t0 = next(i for i, l in enumerate(lines) if l[:9].upper() == "MASS TARG") + 1
        t1 = next(i for i, l in enumerate(lines) if l[:9].upper() == "END T MAS")
        s0 = next(i for i, l in enumerate(lines) if l[:9].upper() == "MASS SOUR") + 1
        s1 = next(i for i, l in enumerate(lines) if l[:9].upper() == "END S MAS")
        for table, block, source in ((targets, lines[t0:t1], False), (sources, lines[s0:s1], True)):
            for k, line in enumerate(block):
                if n == 0:
                    table.append(columns(line, 1, 10))
                text = source_text(line, n == 0) if source else target_text(line)
                table[k] += text.ljust(8) + " "
    return targets, sources


def mass_table_end(rows, title):
    s = banner()
    inner = len(rows[0]) + 1
    left, right = 2, 2 + inner + 1
    s.put(6, left, "╔" + "═" * inner + "╗", "E2")
    for row in range(7, 23):
        s.put(row, left, "║", "E2")
        s.put(row, right, "║", "E2")
    s.put(23, left, "╚" + "═" * inner + "╝", "E2")
    s.put(6, 24, title, "E2")
    s.put(7, 3, " Organ     Newborn     1 y      5 y     10 y     15 y    Female    Male   ", "DB")
    top = len(rows) - 15
    for i in range(15):
        s.put(8 + i, 3, (" " + rows[top + i]).ljust(inner), "0B")
    s.put(23, 23, "< " + u([0x18]) + " & " + u([0x19]) + "; <Esc> to continue >", "E2")
    return s.dump()


def goldens():
    targets, sources = mass_rows()
    assert len(targets) == 35 and len(sources) == 56, (len(targets), len(sources))
    return {
        "golden_menu.txt": menu(),
        "golden_faq_end.txt": faq_end(),
        "golden_targets_end.txt": mass_table_end(targets, "< Target Region Masses (kg)  >"),
        "golden_sources_end.txt": mass_table_end(sources, "< Source Region Masses (kg)  >"),
    }


def main():
    check = "--check" in sys.argv
    ok = True
    for name, golden in goldens().items():
        path = os.path.join(HERE, name)
        if check:
            with open(path, encoding="utf-8") as f:
                same = f.read() == golden
            print(name, "matches" if same else "differs")
            ok = ok and same
        else:
            with open(path, "w", encoding="utf-8") as f:
                f.write(golden)
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
