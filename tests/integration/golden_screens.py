#!/usr/bin/python3
"""Golden screens of the tabulators, laid out from their screen descriptions: rows, columns,
texts and colours (bright white on blue, titles in yellow), in the form of the tmux capture
dump (25 text rows of 80 cells, an empty line, 25 rows of two hex digits per cell, foreground
then background).

  golden_screens.py nustav32-start              NUSTAV32 at its first key wait
  golden_screens.py sovath32-end <work> <stem>  SOVATH32 at its last key wait, <stem> the last
                                                activity file of the case list
  golden_screens.py wolmar32-end <ext> <stem>...  WOLMAR32 at its last key wait
  golden_screens.py pexu32-lung                 PEXU32 asking for the regional lung rows
"""
import sys
from pathlib import Path

WHITE_ON_BLUE, YELLOW_ON_BLUE = "F1", "E1"


class Screen:
    def __init__(self):
        self.text = [[" "] * 80 for _ in range(25)]
        self.colour = [[WHITE_ON_BLUE] * 80 for _ in range(25)]

    def put(self, row, col, s, colour=WHITE_ON_BLUE):
        for k, ch in enumerate(s):
            if col + k <= 80:
                self.text[row - 1][col + k - 1] = ch
                self.colour[row - 1][col + k - 1] = colour

    def dump(self):
        return "".join("".join(r) + "\n" for r in self.text) + "\n" + "".join("".join(r) + "\n" for r in self.colour)


def nustav_start():
    s = Screen()
    title = "Nustav32 Ver. 8.4  (Aug 16, 2006)"
    s.put(2, (80 - len(title)) // 2, title, YELLOW_ON_BLUE)
    intro = [
        " NUSTAV32 computes the fractional 24 hr urinary and fecal excretion rates ",
        " for each chain member from TORVALE's ACT file.  The input file is the    ",
        " name of the activity file (*.ACT) which is taken from the current        ",
        " $StemNam.DIR file in the work directory. The ACT file can be generated   ",
        " for the stable element by not include a mass number on TORVALE's request ",
        " for the nuclide name. NUSTAVS is invoked by <F8> at the QIRO Main Menu   ",
        " following completion of TORVALE's calculation. NUSTAVS's output is       ",
        " written to a file with the extenstion EUD (*.EUD).",
    ]
    for k, line in enumerate(intro):
        s.put(4 + k, 1, line)
    s.put(12, 1, " <Hit any key to continue.>")
    return s.dump()


def counts(path):
    lines = path.read_bytes().decode("latin-1").replace("\r\n", "\n").split("\n")
    k = next(i for i, l in enumerate(lines) if l[:13] == "END DIRECTORY")
    c = lines[k + 1]
    nsorg, nnuc, numtim = int(c[3:6]), int(c[6:9]), int(c[9:14])
    ntitle = int(c[0:3])
    head = lines[k + 4 + ntitle]
    last_name = head[11 * (nsorg + 1) + 9: 11 * (nsorg + 1) + 17]
    last_member = lines[k + 4 + ntitle + nnuc][:7]
    return nsorg, nnuc, numtim, last_name, last_member


def sovath_end(work, stem):
    s = Screen()
    s.put(1, 34, "SOVATH32", YELLOW_ON_BLUE)
    intro = [
        " SOVATH32 computes the number of nuclear transformations via the integral of  ",
        " the time varying activity within compartments and source regions of the body.",
        " If a CPT file exists then the intergral of compartment activities will also  ",
        " be evaluated.  The output is written to a file with the extenstion U50.  The ",
        " tabluated values are (Bq-s) or nt per Bq intake; if the ACT file was for a   ",
        " stable element then the values are (g-s) per g intake.       ",
    ]
    for k, line in enumerate(intro):
        s.put(2 + k, 1, line)
    act = next(p for p in Path(work).iterdir() if p.name.lower() == (stem + ".act").lower())
    nsorg, nnuc, numtim, last_name, last_member = counts(act)
    # One input file: from row 11, its counts, then the member and region being integrated.
    s.put(11, 1, "Reading data from file " + stem + ".ACT ...")
    s.put(12, 1, "Number of times =  %d " % numtim)
    s.put(13, 1, "Number of nuclides =  %d " % nnuc)
    s.put(14, 1, "Number of source regions =  %d " % (nsorg + 1))
    s.put(15, 1, "Output written to file = " + stem + ".U50")
    s.put(16, 1, "Computing activity integrals ...")
    s.put(18, 20, "Nuclide:     " + last_member)
    s.put(20, 20, "Source Region: " + last_name.ljust(10))
    s.put(23, 1, "Press any key to return to the QIRO Menu.")
    return s.dump()


def wolmar_end(ext, stems):
    s = Screen()
    s.put(1, 35, "WOLMAR32", YELLOW_ON_BLUE)
    intro = [
        " WOLMAR32 tabulates the integrated dose coefficients for a unit intake   ",
        " at time zero. The name of the dose rate file(s) (*.HRT or *.DRT) used   ",
        " is extracted from the system if WOLMAR32 is invoked from QIRO's Main    ",
        " Menu by pressing <F7>. Output is written to a file with extension INT.  ",
        " The integration times are read from a local or global WOLMAR.INI file.  ",
    ]
    for k, line in enumerate(intro):
        s.put(3 + k, 1, line)
    # Each dose-rate file is announced at row 11, its integral file below it.
    last = stems[-1]
    s.put(11, 1, "     Reading dose rate file: " + last + ext)
    s.put(12, 1, "     Writing integral file:  " + last + ".INT")
    s.put(13, 1, " Number of cases processed = %d" % len(stems))
    s.put(15, 1, " Press any key to return to QIRO Menu.")
    return s.dump()


def pexu_lung():
    s = Screen()
    s.put(3, 20, "Tabulate Age-Dependent Dose Coefficients", YELLOW_ON_BLUE)
    s.put(6, 1, "Tabulate the regional lung dose values (y/[n])   n")
    return s.dump()


if __name__ == "__main__":
    if sys.argv[1] == "nustav32-start":
        sys.stdout.write(nustav_start())
    elif sys.argv[1] == "wolmar32-end":
        sys.stdout.write(wolmar_end(sys.argv[2], sys.argv[3:]))
    elif sys.argv[1] == "pexu32-lung":
        sys.stdout.write(pexu_lung())
    else:
        sys.stdout.write(sovath_end(sys.argv[2], sys.argv[3]))
