#!/usr/bin/python3
"""Makes the expected size and date texts of directory lines (SizeDateText in ini_test.cpp) with gfortran.

The cases are listed once here. The script writes oracle_sizedate.f90 beside the tests, compiles
and runs it, and writes sizedate_cases.inc with the texts gfortran produced:
    /usr/bin/python3 tests/support/oracle_sizedate.py
With --check it writes nothing: it compiles the program in a temporary folder and fails when the
stored texts (or the stored program) differ from what it makes now.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
from gfortran_oracle import run  # noqa: E402

# (size, (month, day, years since 1900, hour, minute, second), comment)
CASES = [
    (1234, (5, 17, 106, 15, 7, 0), ""),
    (0, (1, 2, 106, 0, 5, 0), "midnight hour"),
    (7, (12, 31, 99, 12, 0, 0), "noon"),
    (7, (12, 31, 100, 23, 59, 0), ""),
    (7, (6, 1, 107, 1, 0, 0), ""),
    (7, (6, 1, 107, 11, 0, 0), ""),
    (7, (6, 1, 200, 13, 0, 0), "2100: year modulo 100"),
    (5000000000, (6, 1, 107, 13, 0, 0), "beyond 32 bits"),
    (10000000000, (6, 1, 107, 13, 0, 0), ""),
]


def make_fortran():
    n = len(CASES)
    sizes = ", ".join(f"{s}_8" for s, _, _ in CASES)
    stamps = ", &\n      ".join(",".join(str(v) for v in st) for _, st, _ in CASES)
    lines = [
        "! Expected size and date texts of directory lines (SizeDateText cases in ini_test.cpp).",
        "! Made by oracle_sizedate.py; run it to change the cases.",
        "program oracle_sizedate",
        "  implicit none",
        f"  integer(kind=8) :: sizes({n}) = [{sizes}]",
        f"  integer :: st(6, {n})",
        "  integer :: k, yr, hr",
        "  character(len=1) :: ap",
        f"  st = reshape([ &\n      {stamps}], [6, {n}])",
        f"  do k = 1, {n}",
        "    yr = mod(st(3, k), 100)",
        "    hr = st(4, k)",
        "    ap = 'a'",
        "    if (hr >= 12) ap = 'p'",
        "    if (hr > 12) hr = hr - 12",
        "    if (hr == 0) hr = 12",
        "    write (*, '(A1,I10,1X,I2.2,A1,I2.2,A1,I2.2,2X,I2,A1,I2.2,A1,A1)') '\"', sizes(k), st(1, k), '-', st(2, k), '-', &",
        "        yr, hr, ':', st(5, k), ap, '\"'",
        "  end do",
        "end program oracle_sizedate",
    ]
    return "\n".join(lines) + "\n"


def parse(out):
    """The texts of the gfortran program's output, checked for shape."""
    texts = [line[1:-1] for line in out.splitlines()]
    if len(texts) != len(CASES) or not all(len(t) == 27 for t in texts):
        sys.exit("oracle_sizedate: unexpected output of the gfortran program:\n" + out)
    return texts


def make_table(texts):
    rows = ["// Made by oracle_sizedate.py from gfortran's output; do not edit by hand."]
    for (size, st, comment), text in zip(CASES, texts):
        size_text = f"{size}ULL" if size >= 2**31 else str(size)
        stamp = ", ".join(str(v) for v in st)
        rows.append(f'{{{size_text}, {{{stamp}}}, "{text}"}},' + (f"  // {comment}" if comment else ""))
    return "\n".join(rows) + "\n"


def main():
    run(__file__, "oracle_sizedate.f90", make_fortran(), "sizedate_cases.inc", lambda out: make_table(parse(out)))


if __name__ == "__main__":
    main()
