#!/usr/bin/python3
"""Makes the expected SEE table fields (1PE10.3 of single-precision values, SeeFormat.Fields in
seefile_test.cpp) with gfortran.

The values are listed once here. The script writes oracle_fields.f90 beside the tests, compiles
and runs it, and writes see_fields.inc with the texts gfortran produced:
    /usr/bin/python3 tests/vestin/oracle_fields.py
With --check it writes nothing: it compiles the program in a temporary folder and fails when the
stored texts (or the stored program) differ from what it makes now.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
from gfortran_oracle import run  # noqa: E402

# Single-precision values, written as in both programs' sources.
VALUES = ["1.2345e-5", "1.2355e-5", "3.0e-3", "-2.5e-14", "9.9996e-20", "1.0e-38"]


def make_fortran():
    n = len(VALUES)
    lines = [
        "! Expected SEE table fields: 1PE10.3 of single-precision values (seefile_test.cpp, SeeFormat.Fields).",
        "! Made by oracle_fields.py; run it to change the values.",
        "program oracle_fields",
        f"  real :: v({n}) = (/ {', '.join(VALUES)} /)",
        "  integer :: i",
        f"  do i = 1, {n}",
        "    write (*, '(A,1PE10.3,A)') '\"', v(i), '\"'",
        "  end do",
        "end program oracle_fields",
    ]
    return "\n".join(lines) + "\n"


def parse(out):
    """The texts of the gfortran program's output, checked for shape."""
    texts = [line[1:-1] for line in out.splitlines()]
    if len(texts) != len(VALUES) or not all(len(t) == 10 for t in texts):
        sys.exit("oracle_fields: unexpected output of the gfortran program:\n" + out)
    return texts


def make_table(texts):
    rows = ["// Made by oracle_fields.py from gfortran's output; do not edit by hand."]
    rows += [f'{{{v}f, "{t}"}},' for v, t in zip(VALUES, texts)]
    return "\n".join(rows) + "\n"


def main():
    run(__file__, "oracle_fields.f90", make_fortran(), "see_fields.inc", lambda out: make_table(parse(out)))


if __name__ == "__main__":
    main()
