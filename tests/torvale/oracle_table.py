#!/usr/bin/python3
"""Makes the expected rows of the 100-year table and the fraction texts of the chain listing
(chain_test.cpp) with gfortran, in the formats the program uses.

The values are listed once here: the table rows carry the single-precision results of the run of
the Sr-90 fixture chain. The script writes oracle_table.f90 beside the tests, compiles and runs
it, and writes chain_table.inc with the texts gfortran produced:
    /usr/bin/python3 tests/torvale/oracle_table.py
With --check it writes nothing: it compiles the program in a temporary folder and fails when the
stored texts (or the stored program) differ from what it makes now.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
from gfortran_oracle import run  # noqa: E402

# Table rows: (member, nuclide, half-life, unit, A(t)/Ao, intA/Ao, mean beta energy per decay).
ROWS = [
    (1, "Sr-90  ", "28.79   ", "y ", "9.0026928e-02", "1.3804671e+04", "0.1958"),
    (2, "Y-90   ", "64.0    ", "h ", "9.0049764e-02", "1.3804324e+04", "0.9327"),
]
# Branching fractions of the chain listing.
FRACTIONS = ["0.125", "0.00021", "0.87479"]


def make_fortran():
    lines = [
        "! Rows of the 100-year table and fraction texts of the chain listing (chain_test.cpp), written",
        "! with the formats the program uses; the table values are the single-precision results of the",
        "! run of the Sr-90 fixture chain. Made by oracle_table.py; run it to change the values.",
        "program oracle_table",
        "  implicit none",
        "  real :: a, i, eb, f",
        "  character(len=7) :: frac",
        "  eb = 0.0",
    ]
    for k, name, thalf, unit, a, integral, ebeta in ROWS:
        lines += [
            f"  a = {a}; i = {integral}",
            f"  eb = eb + i * {ebeta}",
            f"  write (*, '(I4,1X,A7,1X,A8,A2,1P,2D12.5,3E9.2)') {k}, '{name}', '{thalf}', '{unit}', a, i, 0.0, eb, 0.0",
        ]
    for f in FRACTIONS:
        lines += [f"  f = {f}", "  write (frac, '(1PE7.1)') f", "  write (*, '(A)') frac"]
    lines.append("end program oracle_table")
    return "\n".join(lines) + "\n"


def parse(out):
    """The texts of the gfortran program's output, checked for shape."""
    lines = out.splitlines()
    if len(lines) != len(ROWS) + len(FRACTIONS):
        sys.exit("oracle_table: unexpected output of the gfortran program:\n" + out)
    return lines[:len(ROWS)], lines[len(ROWS):]


def make_table(rows, fractions):
    out = ["// Made by oracle_table.py from gfortran's output; do not edit by hand.",
           "const char* const kTableRows[] = {"]
    out += [f'    "{r}",' for r in rows]
    out += ["};", "// 1PE7.1 of the fractions " + ", ".join(FRACTIONS) + ".",
            "const char* const kFractionTexts[] = {"]
    out += [f'    "{f}",' for f in fractions]
    out.append("};")
    return "\n".join(out) + "\n"


def main():
    run(__file__, "oracle_table.f90", make_fortran(), "chain_table.inc", lambda out: make_table(*parse(out)))


if __name__ == "__main__":
    main()
