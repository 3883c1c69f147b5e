#!/usr/bin/python3
"""Golden screen of the probe's box test (golden_box.txt), from the layout it draws.

The screen is 80 x 25, bright white on blue (F on 1). A double frame (201 187 200 188, 205 along
the top and bottom rows, 186 down the sides) from row 5, column 14 to row 10, column 40 in bright
white on red (F on 4), its interior blank; "Saved µ ◄ ↑" (code page 437 bytes 230, 17, 24) at
row 7, column 16 in yellow on red (E on 4). A second frame drawn over it and the text
"overdrawn" are gone after the restore. Rows and columns count from 1.

Layout of the file: 25 text rows, an empty line, 25 rows of two hex digits per cell
(foreground, background).

Run: /usr/bin/python3 golden_box.py > golden_box.txt; with --check it compares instead.
"""
import sys

ROWS, COLS = 25, 80


def screen():
    text = [[" "] * COLS for _ in range(ROWS)]
    colour = [["F1"] * COLS for _ in range(ROWS)]

    def put(row, col, s, c):
        for k, ch in enumerate(s):
            text[row - 1][col - 1 + k] = ch
            colour[row - 1][col - 1 + k] = c

    top, left, bottom, right = 5, 14, 10, 40
    width = right - left + 1
    for row in range(top, bottom + 1):
        fill = "═" if row in (top, bottom) else " "
        put(row, left, "║" + fill * (width - 2) + "║", "F4")
    put(top, left, "╔", "F4")
    put(top, right, "╗", "F4")
    put(bottom, left, "╚", "F4")
    put(bottom, right, "╝", "F4")
    put(7, 16, "Saved µ ◄ ↑", "E4")
    return "".join("".join(r) + "\n" for r in text) + "\n" + "".join("".join(r) + "\n" for r in colour)


def main():
    golden = screen()
    if "--check" in sys.argv:
        with open(__file__.replace("golden_box.py", "golden_box.txt"), encoding="utf-8") as f:
            stored = f.read()
        print("golden_box.txt matches" if stored == golden else "golden_box.txt differs")
        sys.exit(0 if stored == golden else 1)
    sys.stdout.write(golden)


if __name__ == "__main__":
    main()
