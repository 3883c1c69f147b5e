#!/usr/bin/python3
"""Makes the expected strings of the formatted I/O tests with gfortran.

The cases are listed once here. The script writes oracle_format.f90 (kept beside the tests),
compiles and runs it, and writes format_cases.inc with the strings gfortran produced.
Run it again after adding a case:  python3 tests/platform/oracle_format.py
With --check it writes nothing and fails when the stored strings differ from gfortran's.
"""
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))

class F32(float):
    """A single-precision item."""

# Output cases: (format, items). Items: str, int, float (double), F32 (single), bool.
WRITES = [
    ("(A7,1PE10.3,3E11.4)", ["Sr-90", 1.5e-3, 2.5, -3.25e-10, 1.0e100]),
    ("(1PE10.3)", [-1.5e-120]),
    ("(1PE10.3)", [0.0]),
    ("(1PE10.3)", [9.9996]),
    ("(I3)", [1234]),
    ("(I3)", [-99]),
    ("(I3)", [-100]),
    ("(I5.3)", [7]),
    ("(I3.0)", [0]),
    ("(A8)", ["abc"]),
    ("(A8)", ["abcdefghijk"]),
    ("(A)", ["Sr-90  "]),
    ("(I1,A79)", [3, "Title line"]),
    ("(A7,1X,A8,1X,A2,1P,E8.1)", ["Cs-137", "sr90ha01", "10", 3.46e-9]),
    ("(A7,1X,A8,1X,A2,1P,2E8.1,2(1X,A1))", ["I-131", "i131hf01", "05", 1.0, 5.0e-7, "f", "m"]),
    ("(A7,1X,A8,1X,A2,1P,E8.1,0P,F6.2,1X,A1)", ["Pu-239", "pu39ha01", "00", 5.0e-4, 1.0, "s"]),
    ("(A9,I3,5(A9,1P,E9.2,1X))", ["Sr-90", 6, "Y-90", 1.0, "Zr-90", 2.5e-1, "a", 3.0, "b", 4.0,
                                  "c", 5.0, "d", 6.0e-30]),
    ("(A7,1P,3E10.2,1X,3E10.2)", ["Ra-226", 1.0, 2.0, 3.0, 4.0, 5.0, 6.0]),
    ("(6X,1P,8E10.3)", [1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0, 9.0, -1.0e-5]),
    ("(6X,1P,6E11.4)", [1.23456789, -9.87654321e-12, 0.0]),
    ("(3X,I2,'. ',A8,': ',A30)", [7, "ICRP-66", "Human respiratory tract model"]),
    ("(3I3,I5,I7,1X,A,A)", [1, 2, 3, 365, 7300, "sr90", ".act"]),
    ("(3I3,I5,I7,1X,A1,4X,A)", [1, 22, 333, 4444, 55555, "h", "text"]),
    ("(1X,I2,'-',I3,1P,7E10.3)", [1, 15, 1.0, 2.0e-3, 3.0e3, 4.0e-33, 5.0e33, -6.0, 7.0e100]),
    ("(1X,I2,'-',I3,1P,8E10.3)", [2, 100, 1.0]),
    ("(12X,'PLORINE: ',A22)", ["Dec 21, 2026, at 12:00"]),
    ("('RedSkn: Ierr ne 0, ierr =',I4)", [-3]),
    ("('Committed Dose (Sv/Bq) =',1P,E10.3)", [2.8e-8]),
    ("(' Bad Resp value =',E11.3)", [-1.25e-3]),
    ("(' Bad Energy value =',E11.3)", [1.0e-120]),
    ("(I5,8X,4E13.5)", [12, 1.0, -2.0, 3.0e-200, 4.5]),
    ("(I3,3(1X,1P,3E9.2))", [1, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0, 9.0]),
    ("(I3,2(1X,1P,3E9.2))", [1, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0, 9.0]),
    ("(I2.2,'-',I2.2,'-',I2.2)", [3, 9, 6]),
    ("(I10,1X,I2.2,'-',I2.2,'-',I2.2,2X,I2,':',I2.2,A1)", [123456, 12, 1, 26, 9, 5, "a"]),
    ("(F7.1)", [-123.45]),
    ("(F7.1)", [123456.7]),
    ("(F6.3)", [0.0005]),
    ("(F6.3)", [-0.0004]),
    ("(2F10.2)", [1.005, 2.675]),
    ("(F5.2)", [99.999]),
    ("(F3.1)", [0.25]),
    ("(F4.0)", [2.5]),
    ("(A8,A11,1P,E9.1,1P,E10.2,2X,E9.2)", ["Am-241", "Inhalation", 1.0, 9.6e-5, 3.3e-6]),
    ("(A7,F6.3,1X,A3,1P,E8.1,1X,A9,10E9.2,1X,A12,2(1X,A8))",
     ["Th-232", 0.1, "d", 1.0e-4, "Bone", 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0, 9.0, 10.0,
      "total", "a", "b"]),
    ("(A7,E10.3,60(E11.4))", ["U-238", 1.0, 2.0, 3.0]),
    ("(A7,A11,F6.3,2X,A1,1P,E8.1,E10.2,E11.2)", ["H-3", "Tritiated", 1.0, "f", 5.0e-1, 2.0, -3.0]),
    ("(A7,1X,A10,I8,1X,A8,4I5,1P,2E9.2)", ["C-14", "Organic", 5730, "years", 1, 2, 3, 4, 1.0, 2.0]),
    ("(79('-'),/,A,A,/,A,/)", ["This is ", "TORVALE log file", "banner"]),
    ("(4X,(A),' ',(A))", ["left", "right", "third"]),
    ("(1X,A7,27E9.2)", ["Sr-90", 1.0, -2.0, 3.0e-3]),
    ("(1X,A7,1P,27E9.0)", ["Sr-90", 1.0, -2.0, 3.0e-3]),
    ("(8X,27A9)", ["Liver", "Lungs", "RBM"]),
    ("(8E10.3, 2(1X,A1))", [1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0, "x", "y"]),
    ("(8(A8,2X))", ["a", "b", "c"]),
    ("(1X,5(A12,3X))", ["one", "two"]),
    ("(1X,1P,E8.2)", [6.02e23]),
    ("(26X,A9,1P,10E9.2,1X,A12,2(1X,A8))", ["Colon", 1.0, 2.0]),
    ("(1P,8E10.3)", [1.0e-99, 1.0e-100, 9.9995e99, -1.0e300]),
    ("(E10.3)", [1.0e-100]),
    ("(E9.2)", [0.0]),
    ("(E12.4E3)", [1.0e-100]),
    ("(ES12.4)", [-12345.678]),
    ("(1P,E10.3,F8.3)", [1.0, 1.0]),
    ("(G12.4)", [1234.5]),
    ("(G12.4)", [0.01]),
    ("(G12.4)", [99999.0]),
    ("(L3,L1)", [True, False]),
    ("(A,T10,A,TL3,A)", ["abc", "def", "X"]),
    ("(A,5X,A,2X)", ["ab", "cd"]),
    ("(I4:' next')", [5]),
    ("(2I3,/,I3)", [1, 2, 3]),
    ("(' heading',I3)", []),
    ("(F10.4)", [F32(0.1)]),
    ("(1PE13.6)", [F32(3.14159)]),
    ("(A8,2X)", ["ab"]),
    ("(1X,A8,1X)", ["x"]),
    ("(2(1X,A1))", ["a", "b"]),
    ("(A7,1X,A8,1X,A2,1P,E8.1)", ["Sr-90", "s", "1", 1.0e5]),
    ("('Total',5X,A1,2X,1P,5E10.3,' Mortality',/,13X,5E10.3,' Morbidity',/,13X,5E10.3,' Life lost (y)')",
     ["M", 1.0e-9, 2.0e-9, 3.0e-9, 4.0e-9, 5.0e-9, 1.5e-9, 2.5e-9, 3.5e-9, 4.5e-9, 5.5e-9,
      0.1, 0.2, 0.3, 0.4, 0.5]),
    ("(10X,A1,I2,1P,5E10.3,' Mortality',/,13X,1P,5E10.3,' Morbidity')",
     ["F", 7, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0, 9.0, 10.0]),
    ("('Cancers',4X,5(I6,'-',I3))", [0, 1, 1, 5, 5, 10, 10, 15, 15, 110]),
    ("(/,' Source organ names in SEE files are:',/,(6X,6(A1,A8,'\"',2X)))",
     ['"', "Lungs", '"', "Liver", '"', "Kidneys", '"', "RBM", '"', "Cort", '"', "Trab",
      '"', "UB_Cont", '"', "LLI_Cont"]),
    ("(' Exposure ages (days) in activity files are:',/,1X,14F8.1)", [0.0, 100.0, 365.0]),
    ("(A7,' inhalation intake, f1 =',1P,E8.1,' amad =',0P,F5.2,' Class/Exposure = ',A3)",
     ["Pu-239", 5.0e-4, 1.0, "m  "]),
    ("(A7,' ingestion intake: ',(A),', f1 =',1P,E8.1)", ["Sr-90", "adult", 0.3]),
    ("(A10,' intake at age',F6.1,' yr.')", ["Inhalation", 15.0]),
    ("(' Elapsed time (100 s) =',I8)", [123456]),
    ("(' Nuclide',28(1X,A8),2(1X,A8))", ["Adrenals", "UB_Wall"]),
    ("('Nuclide  AMAD  f1/Class    Cancer  ',10(2X,I2,'-',I3,1X),1X,A30)", [0, 1, 1, 5]),
    ("(/,' **** FATAL ERROR in subr. CkSEE: LowLetPresent =',I2,' & HiLetPresent =',I2,';',/,6X,"
     "'should have values of 0 or 1 ****')", [2, 0]),
    ("(' **** FATAL ERROR: number of values in array passed to subroutine WRLINE',/,6X,'is',I4,"
     "'; maximum allowed is',I4,' ****')", [61, 60]),
    ("(A8,1X,A1,7E10.3)", ["Bone", "B", 1.0, 2.0, 3.0]),
    ("(19X,'Total    ',1P,10E9.2,1X,A12,2(1X,A8))",
     [1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0, 9.0, 1.0e-12, "x", "a", "b"]),
    ("(1X,A,' file ',A,' already exists --')", ["Activity", "sr90ha01.act"]),
    ("(250A1)", ["a", "b", "c"]),
    ("(1X,14F8.1)", [-0.04, 99999.95, 1234567.0]),
    ("(1P,E10.3,2(1X,E9.2))", [-9.9995e-100, 0.0, 1.0e-5]),
    ("(1P,3E10.2)", [1.0, 2.0, 3.0, 4.0, 5.0]),
    ("(I3,1P,E10.3,0P,F8.3)", [1, 0.5, 0.5, 2, 1.5, 1.5]),
    ("(-1PE11.3)", [-123.456]),
    ("(2PE12.3)", [0.000123456]),
    ("(D10.3)", [6.02e23]),
    ("(1PG12.4)", [1.0e-7]),
    ("(1PG12.4)", [12.5]),
    ("(G10.3)", [0.0]),
    ("(1PES10.2)", [99.5]),
    ("(-1PE12.3)", [0.0]),
    ("(-1PE12.3)", [-1234.5]),
    ("(G12.4)", [9.9995]),
    ("(G12.2)", [-9.95]),
    ("(G14.5)", [0.999995]),
]

# Fixed-column input cases: (format, record, kinds). Kinds: d double, f single, i integer,
# aN text of N characters.
READS = [
    ("(F5.3)", "  125", ["d"]),
    ("(F5.3)", "     ", ["d"]),
    ("(F5.3)", "1.5  ", ["d"]),
    ("(F7.0)", "  12345", ["d"]),
    ("(E10.0)", "    1.0-02", ["d"]),
    ("(E10.0)", "  1.5 E 3 ", ["d"]),
    ("(E9.0)", "1.234D+02", ["d"]),
    ("(E9.0)", "  -7.5e-3", ["f"]),
    ("(2E8.0)", "  1.5E3   2 5  ", ["d", "d"]),
    ("(3E10.0)", "       1.5", ["d", "d", "d"]),
    ("(I3)", " -7", ["i"]),
    ("(I3)", "   ", ["i"]),
    ("(I5)", " 1 2 ", ["i"]),
    ("(2I4)", "  12  34", ["i", "i"]),
    ("(I1,2E12.0)", "2  1.0000E+00 -2.500E-01", ["i", "d", "d"]),
    ("(A8,E10.0)", "sr90ha01 3.7E+10", ["a8", "d"]),
    ("(F7.0,2E10.0)", "   365.  1.000E-02  2.00E-03", ["d", "d", "d"]),
    ("(F7.0,20X,4E10.0)", "  7300." + " " * 20 + "  1.0E+00  2.0E+00  3.0E+00  4.0E+00", ["d", "d", "d", "d", "d"]),
    ("(I3,11X,F7.0,1X,A1)", "  5           1825.0 g", ["i", "d", "a1"]),
    ("(A7,1X,A11,2E8.0,1X,A3)", "Cs-137 Ingestion    1.0E-01 3.0E+00 abc", ["a7", "a11", "d", "d", "a3"]),
    ("(A7,1X,A11,E8.0)", "I-131   Inhalation   5.0-01", ["a7", "a11", "d"]),
    ("(A9,3X,2F5.3,1X,A120)", "Sr-90" + " " * 7 + "  0.3  125 comment", ["a9", "d", "d", "a12"]),
    ("(A7,1X,A8,1X,A2)", "Sr-90   sr90ha01 10", ["a7", "a8", "a2"]),
    ("(A7,F6.3)", "Pu-239 0.001", ["a7", "f"]),
    ("(F6.3)", "  -125", ["d"]),
    ("(E8.0)", "   12-3 ", ["d"]),
    ("(2PF6.0)", "   125", ["d"]),
    ("(10X,E10.0)", "ET1         0.0010", ["d"]),
    ("(17x,60(3x,A8))", " " * 17 + "   Lungs      Liver      UB_Cont$", ["a8", "a8", "a8"]),
    ("(T5,I2,TL4,I2)", "ab1234", ["i", "i"]),
    ("(BZ,I5)", "1 2  ", ["i"]),
    ("(I1,A79)", "1Title of the case", ["i", "a79"]),
]

# List-directed input cases: (records, kinds). The count read is checked against gfortran's values.
LISTS = [
    (["1, 2.5, 'ab c', 3*7"], ["i", "d", "a8", "i", "i", "i"]),
    (["1 2", "  3.5e2"], ["i", "i", "d"]),
    (["2*1.5 -4"], ["d", "d", "d"]),
    (["'it''s' next"], ["a8", "a8"]),
    (["7 1.0D-3 1.0E+05"], ["i", "d", "f"]),
    (["", "   ", "5,6"], ["i", "i"]),
    (["'Lung apportionment' ignored"], ["a20"]),
    (["3*2.5e-1,", "-1"], ["d", "d", "d", "i"]),
]


def fort_value(v):
    if isinstance(v, bool):
        return ".true." if v else ".false."
    if isinstance(v, str):
        return '"' + v.replace('"', '""') + '"'
    if isinstance(v, int):
        return str(v)
    if isinstance(v, F32):
        return repr(float(v)).replace("e", "e") + ("" if "e" in repr(float(v)) else "e0")
    r = repr(float(v))
    return (r.replace("e", "d") if "e" in r else r + "d0")


def cpp_string(s):
    out = '"'
    for c in s:
        out += {"\\": "\\\\", '"': '\\"', "\n": "\\n"}.get(c, c)
    return out + '"'


def cpp_value(v):
    if isinstance(v, bool):
        return "true" if v else "false"
    if isinstance(v, str):
        return "std::string(" + cpp_string(v) + ")"
    if isinstance(v, int):
        return str(v)
    if isinstance(v, F32):
        return repr(float(v)) + "f"
    r = repr(float(v))
    return r if ("e" in r or "." in r) else r + ".0"


def fort_decl(kind, name):
    if kind == "d":
        return f"real(8) :: {name}"
    if kind == "f":
        return f"real(4) :: {name}"
    if kind == "i":
        return f"integer :: {name}"
    return f"character(len={kind[1:]}) :: {name}"


def fort_show(kind, name):
    if kind == "d":
        return f"write(*,'(ES26.17E3)') {name}"
    if kind == "f":
        return f"write(*,'(ES17.9E2)') {name}"
    if kind == "i":
        return f"write(*,'(I0)') {name}"
    return f"write(*,'(A)') '[' // {name} // ']'"


def fq(text):
    """A text inside a Fortran double-quoted constant."""
    return text.replace('"', '""')


def make_fortran():
    lines = ["program oracle_format", "implicit none"]
    for k, (fmt, items) in enumerate(WRITES):
        lines.append(f"write(*,'(A)') '#W{k}'")
        args = ", ".join(fort_value(v) for v in items)
        lines.append(f'write(*,"{fq(fmt)}") {args}'.rstrip())
    for k, (fmt, rec, kinds) in enumerate(READS):
        lines.append(f"write(*,'(A)') '#R{k}'")
        lines.append("block")
        lines.append(f"character(len={max(len(rec), 1)}) :: rec")
        names = [f"v{j}" for j in range(len(kinds))]
        lines += [fort_decl(kd, n) for kd, n in zip(kinds, names)]
        lines.append(f'rec = "{rec}"')
        lines.append(f'read(rec,"{fq(fmt)}") {", ".join(names)}')
        lines += [fort_show(kd, n) for kd, n in zip(kinds, names)]
        lines.append("end block")
    for k, (recs, kinds) in enumerate(LISTS):
        lines.append(f"write(*,'(A)') '#L{k}'")
        lines.append("block")
        lines.append(f"character(len=40) :: recs({len(recs)})")
        names = [f"v{j}" for j in range(len(kinds))]
        lines += [fort_decl(kd, n) for kd, n in zip(kinds, names)]
        for j, r in enumerate(recs):
            lines.append(f'recs({j + 1}) = "{r.replace(chr(34), chr(34) * 2)}"')
        lines.append(f'read(recs,*) {", ".join(names)}')
        lines += [fort_show(kd, n) for kd, n in zip(kinds, names)]
        lines.append("end block")
    lines.append("end program oracle_format")
    # Free-form lines are limited to 132 columns: continue long ones.
    out = []
    for ln in lines:
        while len(ln) > 120:
            out.append(ln[:120] + "&")
            ln = "&" + ln[120:]
        out.append(ln)
    return "\n".join(out) + "\n"


def run_oracle(source):
    with tempfile.TemporaryDirectory() as tmp:
        exe = os.path.join(tmp, "oracle")
        subprocess.run(["gfortran", "-o", exe, source], check=True)
        text = subprocess.run([exe], check=True, capture_output=True, text=True).stdout
    blocks, key = {}, None
    for line in text.split("\n")[:-1]:
        if line.startswith("#") and line[1:2] in "WRL" and line[2:].isdigit():
            key = line[1:]
            blocks[key] = []
        else:
            blocks[key].append(line)
    return blocks


def main():
    check = "--check" in sys.argv[1:]
    with tempfile.TemporaryDirectory() as tmp:
        source = os.path.join(tmp if check else HERE, "oracle_format.f90")
        with open(source, "w") as f:
            f.write(make_fortran())
        blocks = run_oracle(source)
    table = make_table(blocks)
    target = os.path.join(HERE, "format_cases.inc")
    if check:
        with open(target) as f:
            if f.read() != table:
                sys.exit("format_cases.inc differs from gfortran's output: run oracle_format.py")
        print("format_cases.inc agrees with gfortran")
        return
    with open(target, "w") as f:
        f.write(table)


def make_table(blocks):
    rows = ["// Made by oracle_format.py from gfortran's output; do not edit by hand.", "",
            "const WriteCase kWriteCases[] = {"]
    for k, (fmt, items) in enumerate(WRITES):
        vals = ", ".join(cpp_value(v) for v in items)
        rows.append(f"    {{{cpp_string(fmt)}, {{{vals}}}, {cpp_string(chr(10).join(blocks['W%d' % k]))}}},")
    rows += ["};", "", "const ReadCase kReadCases[] = {"]
    for k, (fmt, rec, kinds) in enumerate(READS):
        kk = ", ".join(cpp_string(x) for x in kinds)
        vals = ", ".join(cpp_string(x) for x in blocks["R%d" % k])
        rows.append(f"    {{{cpp_string(fmt)}, {cpp_string(rec)}, {{{kk}}}, {{{vals}}}}},")
    rows += ["};", "", "const ListCase kListCases[] = {"]
    for k, (recs, kinds) in enumerate(LISTS):
        rr = ", ".join(cpp_string(x) for x in recs)
        kk = ", ".join(cpp_string(x) for x in kinds)
        vals = ", ".join(cpp_string(x) for x in blocks["L%d" % k])
        rows.append(f"    {{{{{rr}}}, {{{kk}}}, {{{vals}}}}},")
    rows.append("};")
    return "\n".join(rows) + "\n"


if __name__ == "__main__":
    main()
