#!/usr/bin/python3
"""Makes the expected size and date texts of directory lines (SizeDateText in ini_test.cpp) with gfortran.

The cases are listed once here. The script writes oracle_sizedate.f90 beside the tests, compiles
and runs it, and writes sizedate_cases.inc with the texts gfortran produced:
    /usr/bin/python3 tests/support/oracle_sizedate.py
With --check it writes nothing: it compiles the program in a temporary folder and fails when the
stored texts (or the stored program) differ from what it makes now.
"""
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))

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


def run_oracle(source):
    with tempfile.TemporaryDirectory() as tmp:
        exe = os.path.join(tmp, "oracle")
        subprocess.run(["gfortran", "-o", exe, source], check=True)
        out = subprocess.run([exe], check=True, capture_output=True, text=True).stdout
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
    check = "--check" in sys.argv[1:]
    program = make_fortran()
    stored_program = os.path.join(HERE, "oracle_sizedate.f90")
    target = os.path.join(HERE, "sizedate_cases.inc")
    with tempfile.TemporaryDirectory() as tmp:
        source = os.path.join(tmp if check else HERE, "oracle_sizedate.f90")
        with open(source, "w") as f:
            f.write(program)
        table = make_table(run_oracle(source))
    if check:
        failures = []
        with open(stored_program) as f:
            if f.read() != program:
                failures.append("oracle_sizedate.f90 differs from the cases of oracle_sizedate.py")
        with open(target) as f:
            if f.read() != table:
                failures.append("sizedate_cases.inc differs from gfortran's output")
        for m in failures:
            print(m)
        if failures:
            sys.exit("oracle_sizedate.py: MISMATCH (run it without --check to remake the files)")
        print("sizedate_cases.inc agrees with gfortran")
        return
    with open(target, "w") as f:
        f.write(table)


if __name__ == "__main__":
    main()
