#!/usr/bin/python3
"""Golden screen of the decay-chain viewer's chart (golden_chart.txt), from its layout.

The screen is 80 x 33, bright white on blue (F on 1). The chart fills the area of columns 2-79
and rows 2-29 with grid cells of 4 columns by 3 rows: grid column c (1-18) from screen column
5 + 4 (c - 1), grid row r from screen row 2 + 3 (r - 1) for the periods 1-7 and 24 + 3 (r - 8)
for the lanthanides (r = 8) and actinides (r = 9). An element's cell shows its atomic number
right-aligned in the first 3 columns of its first row and its symbol (a one-letter symbol
without its "-") left-aligned in the first 3 columns of the second row, both black on cyan
(0 on 3); the rest of the cell is the screen's colour. The atomic numbers by grid cell are those of the chart cursor's table. Row 31 from
column 2: "Click element to list its radioisotopes in demo."; row 32 from column 2:
"Press <Esc> to exit SORNIK32.". Rows and columns count from 1.

Layout of the file: 33 text rows, an empty line, 33 rows of two hex digits per cell
(foreground, background).

Run: /usr/bin/python3 golden_chart.py > golden_chart.txt; with --check it compares instead.
"""
import sys

ROWS, COLS = 33, 80
SYMBOLS = ("H-HeLiBeB-C-N-O-F-NeNaMgAlSiP-S-ClArK-CaScTiV-CrMnFeCoNiCuZnGaGeAsSeBrKrRbSrY-ZrNbMoTcRuRhPdAgCdInSnSbTeI-"
           "XeCsBaLaCePrNdPmSmEuGdTbDyHoErTmYbLuHfTaW-ReOsIrPtAuHgTlPbBiPoAtRnFrRaAcThPaU-NpPuAmCmBkCfEsFmMdNoLr")


def atomic_number(c, r):
    if r == 1:
        return 1 if c == 1 else 2 if c == 18 else 0
    if r in (2, 3):
        if 1 <= c <= 2:
            return c + 2 if r == 2 else c + 10
        if 13 <= c <= 18:
            return c - 8 if r == 2 else c
        return 0
    if r in (4, 5):
        return 18 * (r - 4) + c + 18
    if r == 6:
        return c + 54 if c <= 3 else c + 68
    if r == 7:
        return c + 86 if c <= 3 else 0
    if r == 8:
        return c + 53 if c >= 5 else 0
    if r == 9:
        return c + 85 if c >= 5 else 0
    return 0


def screen():
    text = [[" "] * COLS for _ in range(ROWS)]
    colour = [["F1"] * COLS for _ in range(ROWS)]

    def put(row, col, s, c):
        for k, ch in enumerate(s):
            text[row - 1][col - 1 + k] = ch
            colour[row - 1][col - 1 + k] = c

    for r in range(1, 10):
        for c in range(1, 19):
            z = atomic_number(c, r)
            if z == 0:
                continue
            row = 2 + 3 * (r - 1) if r <= 7 else 24 + 3 * (r - 8)
            col = 5 + 4 * (c - 1)
            symbol = SYMBOLS[2 * z - 2:2 * z].replace("-", " ")
            put(row, col, "%3d" % z, "03")
            put(row + 1, col, symbol + " ", "03")
    put(31, 2, "Click element to list its radioisotopes in demo.", "F1")
    put(32, 2, "Press <Esc> to exit SORNIK32.", "F1")
    return "".join("".join(r) + "\n" for r in text) + "\n" + "".join("".join(r) + "\n" for r in colour)


def main():
    golden = screen()
    if "--check" in sys.argv:
        with open(__file__.replace("golden_chart.py", "golden_chart.txt"), encoding="utf-8") as f:
            stored = f.read()
        print("golden_chart.txt matches" if stored == golden else "golden_chart.txt differs")
        sys.exit(0 if stored == golden else 1)
    sys.stdout.write(golden)


if __name__ == "__main__":
    main()
