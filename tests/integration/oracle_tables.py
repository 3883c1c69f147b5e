#!/usr/bin/python3
"""Independent check of the tabulators' tables on a case's own files, with scipy.

Reads the activity, compartment and dose-rate files of a case by their layouts, recomputes
every tabulated number with scipy's monotone cubic Hermite interpolant (PchipInterpolator:
evaluation and integration) and compares it, as printed, with the table the program wrote.
Values are held as the programs hold them: activities and dose rates in single precision.

  oracle_tables.py u50 <work> <stem>           SOVATH32: <stem>.U50 from <stem>.ACT (and .cpt)
  oracle_tables.py int <work> <stem> <ext>     WOLMAR32: <stem>.INT from <stem><ext>, WOLMAR.INI
  oracle_tables.py eud <work> <stem> <bld>     NUSTAV32: <stem>.EUD from <stem>.ACT, bladder file
  oracle_tables.py hef <work> <ext> <stem>...  PEXU32: <stem1>.hef from the dose-rate files of the stems
  oracle_tables.py balance <work> <stem>       R_WB + both cumulatives of every day row (stable element)
Prints the differences; exit status 1 when there is one.
"""
import math
import sys
from pathlib import Path

import numpy
from scipy.interpolate import PchipInterpolator

F32 = lambda v: float(numpy.float32(v))


def find(folder, name):
    for p in Path(folder).iterdir():
        if p.name.lower() == name.lower():
            return p
    raise SystemExit("no file " + name)


def lines(path):
    return path.read_bytes().decode("latin-1").replace("\r\n", "\n").split("\n")[:-1]


def e(v, w=10, d=3):
    return "%*.*E" % (w, d, v)


def num(text):
    return float(text.replace("D", "E"))


# ---------------------------------------------------------------- activity and compartment files

def read_act(path, compartment=False):
    ls = lines(path)
    k = next(i for i, l in enumerate(ls) if l[:7].lower() == "end dir")
    c = ls[k + 1]
    ntitle, nsorg, nnuc, numtim, age, mode = int(c[0:3]), int(c[3:6]), int(c[6:9]), int(c[9:14]), int(c[14:21]), c[22]
    ncols = nsorg + 1
    per = 1 if not compartment else -(-ncols // 60)
    pos = k + 4 + ntitle

    def row(lead):
        nonlocal pos
        text = ls[pos]
        for m in range(1, per):
            text = text.ljust(lead + 660 * m) + ls[pos + m]
        pos += per
        return text

    head = row(19 if compartment else 17)
    width = 10 if compartment else 8
    names = [head[11 * j + 9: 11 * j + 9 + width].strip() for j in range(1, ncols + 1)]
    times, members, values = [], [], []
    for t in range(numtim):
        block = []
        for n in range(nnuc):
            r = row(17)
            if t == 0:
                members.append(r[:7])
            if n == 0:
                times.append(num(r[7:17]))
            block.append([F32(num(r[11 * j + 6: 11 * j + 17])) for j in range(1, ncols + 1)])
        values.append(block)
    return dict(names=names, times=times, members=members, values=values, age=age, mode=mode,
                nsorg=nsorg, numtim=numtim)


def pchip_integral(x, y, a, b):
    return float(PchipInterpolator(x, y).integrate(a, b))


def check_u50(work, stem):
    bad = []
    out = lines(find(work, stem + ".U50"))
    parts = [(read_act(find(work, stem + ".ACT")), False)]
    try:
        parts.append((read_act(find(work, stem + ".cpt"), True), True))
    except SystemExit:
        pass
    at = 0
    for act, cpt in parts:
        at = next(i for i in range(at, len(out)) if out[i].startswith("          U50 (nt/Bq intake)")) + 1
        ncols = len(act["names"]) - (1 if cpt else 0)
        x = act["times"]
        end = min(18250.0, x[-1])
        for first in range(0, len(act["members"]), 7):
            block = range(first, min(first + 7, len(act["members"])))
            at += 1
            for j in range(ncols):
                want = act["names"][j][:8].ljust(8)
                for i in block:
                    y = [act["values"][k][i][j] for k in range(len(x))]
                    u = y[0] if len(x) < 2 else pchip_integral(x, y, 0.0, end) * 86400.0
                    want += e(u)
                want += " "
                if out[at] != want:
                    bad.append("U50 line %d: %r, oracle %r" % (at + 1, out[at], want))
                at += 1
            at += 1
    return bad


# ---------------------------------------------------------------- dose-rate files

def read_drt(path):
    ls = lines(path)
    k = next(i for i, l in enumerate(ls) if l.startswith("END HEADER RECORDS"))
    T = int(ls[k + 2][:3])
    rows = -(-T // 8)
    pos = k + 4

    def table(n):
        nonlocal pos
        vals = []
        for _ in range(-(-n // 8)):
            l = ls[pos]
            pos += 1
            vals += [F32(num(l[c:c + 10])) for c in range(0, len(l), 10) if l[c:c + 10].strip()]
        return vals

    times = table(T)
    nsrc = int(ls[pos][:2])
    pos += 1 + (-(-nsrc // 8))
    pos += 1  # target count
    kind = ls[pos]
    pos += 2
    blocks = []
    while pos < len(ls) and ls[pos].strip():
        head = ls[pos]
        pos += 1
        blocks.append((head, table(T)))
        pos += 1  # committed dose
    return dict(times=times, kind=kind, blocks=blocks, rows=rows)


def check_int(work, stem, ext):
    bad = []
    d = read_drt(find(work, stem + ext))
    out = lines(find(work, stem + ".INT"))
    ini = lines(find(work, "WOLMAR.INI")) if any(p.name.lower() == "wolmar.ini" for p in Path(work).iterdir()) \
        else lines(find(Path(work) / ".." / ".." / "ini", "WOLMAR.INI"))
    start = next(i for i, l in enumerate(ini) if l.startswith("START"))
    intervals = []
    for l in ini[start + 1:]:
        if l.startswith("END"):
            break
        w = l.split()
        intervals.append((float(w[0]), float(w[1])))
    two = d["kind"][:8].upper() == "BOTH LET"
    groups = []
    b = d["blocks"]
    i = 0
    while i < len(b):
        name = b[i][0][:8]
        one = name.startswith("Eff") or name.startswith("Rem")
        n = 1 if one or not two else 2
        groups.append([v for _, v in b[i:i + n]])
        i += n
    groups[-1], groups[-2] = groups[-2], groups[-1]
    equivalent = d["kind"][:8] == "EQUIVALE"
    shown = groups if equivalent else groups[:-2]
    x = d["times"]
    at = next(i for i, l in enumerate(out) if l.startswith("    T1     ")) + 1
    for t1, t2 in intervals:
        if t1 > x[-1]:
            break
        t2 = min(t2, x[-1])
        want = e(t1) + " - " + e(t2) + "".join(e(pchip_integral(x, g[0], t1, t2)) for g in shown)
        if out[at] != want:
            bad.append("INT line %d: %r, oracle %r" % (at + 1, out[at], want))
        at += 1
        if two:
            want = " " * 23 + "".join(e(pchip_integral(x, g[1], t1, t2)) for g in shown if len(g) > 1)
            if out[at] != want:
                bad.append("INT line %d: %r, oracle %r" % (at + 1, out[at], want))
            at += 1
    if at != len(out):
        bad.append("INT: %d lines, oracle %d" % (len(out), at))
    return bad


# ---------------------------------------------------------------- excretion tables

def voiding(ages, rates, a):
    if not ages:
        return 0.0
    if a > ages[-1]:
        return rates[-1]
    if a <= ages[0]:
        return rates[0]
    m = next(i for i, g in enumerate(ages) if g >= a)
    return rates[m - 1] + (a - ages[m - 1]) * (rates[m] - rates[m - 1]) / (ages[m] - ages[m - 1])


def read_bld(path):
    ls = lines(path)
    n = int(ls[1][:3])
    ages = [int(l[:5]) for l in ls[5:5 + n]]
    rl = ls[5 + n]
    return ages, [num(rl[22 + 11 * k: 33 + 11 * k]) for k in range(n)]


def row_times(last):
    t, hours = 0.0, []
    for _ in range(5):
        t += 1.0 / 6.0
        if t > last:
            break
        hours.append(t)
    days = []
    for k in range(5):
        for m in (1, 1.5, 2, 2.5, 3, 3.5, 4, 4.5, 5, 5.5, 6, 6.5, 7, 8, 9):
            if m * 10 ** k > last:
                return hours, days
            days.append(m * 10 ** k)
    return hours, days


def eud_rows(act, bld):
    ages, rates = bld
    names = act["names"]
    x = act["times"]
    col = lambda n: [j for j, c in enumerate(names) if c == n]
    pre = lambda *p: [j for j, c in enumerate(names) if any(c.startswith(q) for q in p)]
    skel = [j for j, c in enumerate(names) if c in ("C_Bone-S", "C_Bone-V", "T_Bone-S", "T_Bone-V", "R_Marrow")]
    lung = pre("AI", "bbe", "BBi", "LN-Th")
    groups = [col("Retained"), col("Thyroid"), col("Liver"), skel, lung, pre("ET2", "ET1", "LN-ET") if lung else []]
    present = [True, bool(groups[1]), bool(groups[2]), bool(skel), bool(lung), bool(lung)]
    hours, days = row_times(x[-1])
    out = []
    for i, member in enumerate(act["members"]):
        series = lambda js: [sum(act["values"][k][i][j] for j in js) for k in range(len(x))]
        ef = PchipInterpolator(x, series(col("LLI_Cont")))
        eu = PchipInterpolator(x, [v * voiding(ages, rates, t + act["age"])
                                   for v, t in zip(series(col("UB_Cont")), x)])
        others = [PchipInterpolator(x, series(g)) for g, p in zip(groups, present) if p]
        f = lambda v: e(F32(v))
        rows = [" 0.0E+00" + f(0) * 4 + "".join(f(series(g)[0]) for g, p in zip(groups, present) if p)]
        for t, start, label in [(t, 0.0, "  %2d h  " % round(24 * t)) for t in hours] + \
                               [(t, t - 1.0, "%8.1E" % t) for t in days]:
            r = label
            for s in (ef, eu):
                r += f(s.integrate(start, t) if s(t) > 0 else 0.0) + f(s.integrate(0.0, t))
            r += "".join(f(o(t)) for o in others)
            rows.append(r)
        out.append((member, rows))
    return out


def same_row(got, want):
    """Equal as printed; fields of noise below 1E-30 (interpolation of a series that has died
    away, in single precision) count as equal."""
    if got == want:
        return True
    if got is None or len(got) != len(want):
        return False
    for c in range(8, len(want), 10):
        g, w = got[c:c + 10], want[c:c + 10]
        if g != w and not (abs(num(g)) < 1e-30 and abs(num(w)) < 1e-30):
            return False
    return got[:8] == want[:8]


def check_eud(work, stem, bld):
    bad = []
    act = read_act(find(work, stem + ".ACT"))
    out = lines(find(work, stem + ".EUD"))
    at = 4
    for member, rows in eud_rows(act, read_bld(Path(bld))):
        if len(act["members"]) > 1:
            at += 1
        at += 2
        for r in rows:
            if at >= len(out) or not same_row(out[at], r):
                bad.append("EUD line %d: %r, oracle %r" % (at + 1, out[at] if at < len(out) else None, r))
            at += 1
    if at != len(out):
        bad.append("EUD: %d lines, oracle %d" % (len(out), at))
    return bad


def committed(path):
    """The committed doses of a dose-rate file by block heading, in file order."""
    ls = lines(path)
    k = next(i for i, l in enumerate(ls) if l.startswith("END HEADER RECORDS"))
    out, head = [], None
    for l in ls[k:]:
        if l.startswith("Committed Dose") and head is not None:
            out.append((head, float(l.split("=")[1].split()[0])))
            head = None
        elif l[:1].isalpha() and ("," in l[:10] or l.startswith("Effective Dose Rate") or l.startswith("Remaindr")):
            head = l
    return out


def check_hef(work, ext, stems):
    bad = []
    out = lines(find(work, stems[0] + ".hef"))
    doses = [committed(find(work, s + ext)) for s in stems]
    start = 4 if out[3].startswith("           f_1") else 3
    end = next(i for i, l in enumerate(out) if l == "-" * 25)
    for l in out[start:end]:
        if l in ("GI-Tract", "Resp. Tract"):
            continue
        for k, d in enumerate(doses):
            field = l[16 + 10 * k: 25 + 10 * k]
            if l.startswith("Effective Dose "):
                want = {"%9.2E" % v for h, v in d if h.startswith("Effective Dose Rate")}
            elif l.startswith("Remainder\x14"):
                want = {"%9.2E" % v for h, v in d if h.startswith("Remaindr")}
            else:
                want = {"%9.2E" % v for h, v in d if not h.startswith(("Effective Dose Rate", "Remaindr"))}
            if field not in want:
                bad.append("hef %r column %d: %r is no committed dose of %s" % (l[:16], k + 1, field, stems[k]))
    return bad


def check_balance(work, stem):
    bad = []
    out = lines(find(work, stem + ".EUD"))
    for l in out[6:]:
        if l[5:6] == "h":
            continue
        total = float(l[18:28]) + float(l[38:48]) + float(l[48:58])
        if abs(total - 1.0) > 0.01:
            bad.append("balance at %s: %.4f" % (l[:8], total))
    return bad


if __name__ == "__main__":
    what = sys.argv[1]
    if what == "u50":
        bad = check_u50(sys.argv[2], sys.argv[3])
    elif what == "int":
        bad = check_int(sys.argv[2], sys.argv[3], sys.argv[4])
    elif what == "hef":
        bad = check_hef(sys.argv[2], sys.argv[3], sys.argv[4:])
    elif what == "eud":
        bad = check_eud(sys.argv[2], sys.argv[3], sys.argv[4])
    else:
        bad = check_balance(sys.argv[2], sys.argv[3])
    for b in bad[:20]:
        print(b)
    print("%d difference(s)" % len(bad))
    sys.exit(1 if bad else 0)
