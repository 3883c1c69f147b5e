#!/usr/bin/python3
"""Golden screen of the probe's box test (golden_box.txt), from the layout it draws.

The screen is 80 x 25, bright white on blue (F on 1). A double frame (201 187 200 188, 205 along
the top and bottom rows, 186 down the sides) from row 5, column 14 to row 10, column 40 in bright
white on red (F on 4), its interior blank; "Saved µ ◄ ↑" (code page 437 bytes 230, 17, 24) at
row 7, column 16 in yellow on red (E on 4). A second frame drawn over it and the text
"overdrawn" are gone after the restore. Rows and columns count from 1.

With --ascii it gives the screen of a terminal whose locale is not UTF-8 (golden_box_ascii.txt):
the frame as "+", "-" and "|", and "Saved u < ^".

Layout of the file: 25 text rows, an empty line, 25 rows of two hex digits per cell
(foreground, background).

Run: /usr/bin/python3 golden_box.py [--ascii] > golden_box[_ascii].txt; with --check it compares
both files instead.
"""
import sys

ROWS, COLS = 25, 80


def screen(ascii):
    text = [[" "] * COLS for _ in range(ROWS)]
    colour = [["F1"] * COLS for _ in range(ROWS)]

    def put(row, col, s, c):
        for k, ch in enumerate(s):
            text[row - 1][col - 1 + k] = ch
            colour[row - 1][col - 1 + k] = c

    horizontal, vertical, corners = ("-", "|", "++++") if ascii else ("═", "║", "╔╗╚╝")
    top, left, bottom, right = 5, 14, 10, 40
    width = right - left + 1
    for row in range(top, bottom + 1):
        fill = horizontal if row in (top, bottom) else " "
        put(row, left, vertical + fill * (width - 2) + vertical, "F4")
    put(top, left, corners[0], "F4")
    put(top, right, corners[1], "F4")
    put(bottom, left, corners[2], "F4")
    put(bottom, right, corners[3], "F4")
    put(7, 16, "Saved u < ^" if ascii else "Saved µ ◄ ↑", "E4")
    return "".join("".join(r) + "\n" for r in text) + "\n" + "".join("".join(r) + "\n" for r in colour)


def main():
    if "--check" in sys.argv:
        ok = True
        for ascii, name in ((False, "golden_box.txt"), (True, "golden_box_ascii.txt")):
            with open(__file__.replace("golden_box.py", name), encoding="utf-8") as f:
                same = f.read() == screen(ascii)
            print(name, "matches" if same else "differs")
            ok = ok and same
        sys.exit(0 if ok else 1)
    sys.stdout.write(screen("--ascii" in sys.argv))


if __name__ == "__main__":
    main()
