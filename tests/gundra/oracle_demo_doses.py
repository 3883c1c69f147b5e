#!/usr/bin/python3
"""Independent expected doses for the demo cases of tests/gundra/data/demo_*/.

Reads the activity files, the SEE files and lungas.dat of one case folder and computes, without
any code of the programs, what the dose-rate files and the batch database hold:
  - dose rates of every target organ and component at every output time (SEEs blended between
    the age groups at the attained age: power law below 5 years, linear to 20 years, adult
    values from 7300 d; 86400 s a day),
  - the respiratory-tract pseudo-organs ET_Reg and Lung_66 (apportionment of lungas.dat),
  - the effective dose rate (tissue weights, gonads, colon, remainder with the split rule
    decided on committed doses at two significant digits) and the remainder rate,
  - committed doses: monotone piecewise cubic Hermite integration (scipy PchipInterpolator,
    the Fritsch-Carlson-Butland derivatives) from the first time to TEnd, or over all times,
    and the genetic dose of the gonads to TGen.
Writes <case>/expected.txt, one line per block:
  <dose-rate file> <block name> <letter> <committed> <genetic or -> <rate 1> ... <rate T>
(the remainder block: "Remaindr", "split" or "normal", committed, the organ its heading names).
Run: /usr/bin/python3 tests/gundra/oracle_demo_doses.py [--check] [folder ...]
(every tests/gundra/data/demo_* folder when none is named). With --check, expected.txt is
recomputed and compared with the stored one instead of written, and where the folder holds the
dose-rate files GUNDRA wrote (.drt/.hrt, demo.?db), they are compared with it too.
"""
import glob
import os
import sys

import numpy as np
from scipy.interpolate import PchipInterpolator

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "common"))
from stored_values import finish, store  # noqa: E402

SEE_AGE = [0.0, 365.0, 1825.0, 3650.0, 5475.0, 7300.0]
AGE_SLOT = {"newborn": 0, "age 1": 1, "age 5": 2, "age 10": 3, "age 15": 4,
            "adult male": 5, "adult female": 5}
LUNG_PREFIX = ("et1", "et2", "bbi", "bbe", "ai ", "ln-")
WEIGHT = {"st_wall": 0.12, "lng_tiss": 0.12, "r_marrow": 0.12, "uli_wall": 0.12 * 0.568,
          "lli_wall": 0.12 * 0.432, "ub_wall": 0.05, "liver": 0.05, "thyroid": 0.05,
          "breasts": 0.05, "thymus": 0.05, "bone_sur": 0.01, "skin": 0.01}
CANDIDATES = ("st_wall", "lng_tiss", "r_marrow", "ub_wall", "liver", "thyroid", "breasts",
              "thymus", "bone_sur", "skin", "ovaries", "testes")
REMAINDER = ("thymus", "adrenals", "si_wall", "kidneys", "pancreas", "spleen", "uterus",
             "brain", "muscle")
REGIONS = {"et1-bas": (0, lambda a: a[0], True), "et2-bas": (0, lambda a: a[1], True),
           "ln-et": (0, lambda a: a[2], True), "bbi-bas": (1, lambda a: 0.5 * a[3], False),
           "bbi-sec": (1, lambda a: 0.5 * a[3], False), "bbe-sec": (1, lambda a: a[4], False),
           "ai": (1, lambda a: a[5], False), "ln-th": (1, lambda a: a[6], False)}
LUNG30_TARGETS = ("lung_np", "lung_tb", "lung_p")
LUNG30_SOURCES = ("np_cont", "tb_cont", "p_cont", "ln_lung")


def lines(path):
    with open(path, "rb") as f:
        text = f.read().decode("latin-1").replace("\x1a", "")
    return [l.rstrip("\r") for l in text.split("\n")]


def read_act(path):
    rec = lines(path)
    d = next(i for i, l in enumerate(rec) if l.upper().startswith("END DIR"))
    c = rec[d + 1]
    ntitle, nsrc, nnuc, ntim, expage = (int(c[0:3]), int(c[3:6]), int(c[6:9]), int(c[9:14]),
                                        int(c[14:21]))
    head = rec[d + 4 + ntitle]
    sources = [head[17 + 11 * j + 3:17 + 11 * j + 11].strip() for j in range(nsrc)]
    rows = rec[d + 5 + ntitle:]
    members = [rows[n][0:7] for n in range(nnuc)]
    times = np.array([float(rows[t * nnuc][7:17]) for t in range(ntim)])
    act = np.zeros((nnuc, ntim, nsrc))
    for t in range(ntim):
        for n in range(nnuc):
            r = rows[t * nnuc + n]
            assert r[0:7] == members[n] and float(r[7:17]) == times[t]
            act[n, t] = [float(r[17 + 11 * j:28 + 11 * j]) for j in range(nsrc)]
    return dict(expage=float(expage), times=times, sources=sources, act=act, members=members,
                mode=c[22])


def read_see(path):
    rec = lines(path)
    na = int(rec[6][0])
    nt = int(rec[7 + 3 * na][0])
    p = 13 + 3 * na + nt  # the table-type record
    table = rec[p].split("'")[1]
    ages = [rec[p + 4 + i].split("'")[1].strip().lower() for i in range(na)]
    q = p + 4 + na
    ns, per, pages = (int(x) for x in rec[q][:8].split(","))
    src = [rec[q + 2 + j].split("'")[1].strip() for j in range(ns)]
    q += 2 + ns
    ng = int(rec[q][:2])
    tgt, mass = [], np.zeros((ng, 6))
    for t in range(ng):
        r = rec[q + 2 + t]
        tgt.append(r.split("'")[1].strip())
        for i in range(na):
            mass[t, AGE_SLOT[ages[i]]] = float(r[11 + 9 * i:19 + 9 * i])
    body = rec[q + 2 + ng:]
    # see[slot, component, source, target]; component 0 low-LET or total, 1 high-LET
    see = np.zeros((6, 2, ns, ng))
    letters = set()
    pos = 0
    for i in range(na):
        for pg in range(pages):
            assert ("p. %d of %d" % (pg + 1, pages)) in body[pos], (path, body[pos])
            pos += 3
            s1, s2 = pg * per, min((pg + 1) * per, ns)
            while pos < len(body) and body[pos].strip() and "(Gy/nt)" not in body[pos] \
                    and "(Sv/nt)" not in body[pos]:
                r = body[pos]
                pos += 1
                t = [x.lower() for x in tgt].index(r[0:8].strip().lower())
                letter = r[9]
                letters.add(letter)
                if letter == "t" and table == "low-hi let":
                    continue
                comp = 1 if letter == "h" else 0
                for j in range(s1, s2):
                    see[AGE_SLOT[ages[i]], comp, j, t] = float(r[10 + 10 * (j - s1):20 + 10 * (j - s1)])
    return dict(table=table, src=src, tgt=tgt, mass=mass, see=see, letters=letters,
                slots=[AGE_SLOT[a] for a in ages])


def read_lungas(path):
    rec = lines(path)
    int_age, adult_age, adult_period = (float(rec[1][i:i + 10]) for i in (0, 10, 20))
    app = [float(rec[2 + i][10:20]) for i in range(7)]
    return int_age, adult_age, adult_period, app


def blend(a, linear):
    """Age group index g (1-5, upper group) and fraction f for attained age a."""
    g = next((k for k in range(1, 6) if SEE_AGE[k] > int(a)), 5)
    f = (a - SEE_AGE[g - 1]) / (SEE_AGE[g] - SEE_AGE[g - 1])
    q = 1.0 - f
    if a >= 7300:
        f = 1.0
    elif not linear:
        if a < 365:
            f = f ** (0.7 * q ** 10 + 0.3)
        elif a < 1825:
            f = f ** (0.5 * q ** 5 + 0.5)
    return g, f


def integral(times, values, upper):
    if len(times) == 1:
        return values[0]
    p = PchipInterpolator(times, values)
    return float(p.integrate(times[0], upper if times[-1] > upper else times[-1]))


def gt2sig(a, b):
    """A greater than B at two significant digits (both as 1PE8.1 would write them)."""
    if a == 0:
        return False
    if b == 0:
        return True
    ma, ea = ("%.1E" % np.float32(a)).split("E")
    mb, eb = ("%.1E" % np.float32(b)).split("E")
    if int(ea) != int(eb):
        return int(ea) > int(eb)
    return float(ma) > float(mb)


def case(folder):
    int_age, adult_age, adult_period, app = read_lungas(os.path.join(folder, "lungas.dat"))
    stems = []
    for l in lines(glob.glob(os.path.join(folder, "$*.dir"))[0]):
        if l.strip().upper() == "END LIST":
            break
        stems.append(l.strip())
    dose_q = [l for l in lines(glob.glob(os.path.join(folder, "$*.dir"))[0]) if "DOSE" in l][0]
    acts = [read_act(glob.glob(os.path.join(folder, s + ".act"))[0]) for s in stems]
    members = acts[0]["members"]
    sees = []
    for m in members:
        name = m.strip().replace("-", "")
        hits = [f for f in os.listdir(folder)
                if f.lower().startswith(name.lower()) and f.lower().endswith(".see")
                and len(f) == len(name) + 6]
        sees.append(read_see(os.path.join(folder, hits[0])))
    table = sees[0]["table"]
    low = any("l" in s["letters"] for s in sees)
    high = any("h" in s["letters"] for s in sees)
    kind = "EQUIVALENT DOSE" if table == "total only" else (
        "BOTH LET" if low and high else "LOW LET" if low else "HIGH LET")
    comps = {"EQUIVALENT DOSE": [0], "LOW LET": [0], "HIGH LET": [1], "BOTH LET": [0, 1]}[kind]
    letter = {0: "t" if kind == "EQUIVALENT DOSE" else "l", 1: "h"}
    tgt = sees[0]["tgt"]
    low_t = [t.lower() for t in tgt]
    mass = sees[0]["mass"]
    ext = ".hrt" if dose_q.startswith("EQUIVALENT") else ".drt"
    age_min = min(a["expage"] for a in acts)
    iagemin = max(k for k in range(6) if SEE_AGE[k] <= age_min)
    lung = any(s.lower()[:3].ljust(3) in LUNG_PREFIX for s in acts[0]["sources"]) or any(
        t[:3].ljust(3) in LUNG_PREFIX for t in low_t
        if t not in CANDIDATES + REMAINDER + ("ai", "lli_wall", "uli_wall", "et1-bas"))
    out = []
    for stem, a in zip(stems, acts):
        times, ntim = a["times"], len(a["times"])
        day = 86400.0 if ntim > 1 else 1.0
        dr = np.zeros((2, ntim, len(tgt)))
        for n, s in enumerate(sees):
            smap = [[x.lower() for x in s["src"]].index(y.lower()) for y in a["sources"]]
            see = s["see"].copy()
            see[:iagemin] = 0.0
            for i in range(ntim):
                g, f = blend(a["expage"] + times[i], False)
                blended = see[g - 1] + f * (see[g] - see[g - 1])  # [comp, src, tgt]
                for t in range(len(tgt)):
                    for j, name in enumerate(a["sources"]):
                        sl = name.lower()
                        if low_t[t] in LUNG30_TARGETS and sl == "lng_cont":
                            continue
                        if sl in LUNG30_SOURCES and low_t[t] not in LUNG30_TARGETS:
                            continue
                        for c in comps:
                            dr[c, i, t] += blended[c, smap[j], t] * day * a["act"][n, i, j]
        t_end = int_age - a["expage"]
        t_gen = t_end
        if a["expage"] > adult_age:
            t_end = adult_period
        # LET-weighted rates
        drh = dr[0] + 20.0 * dr[1]
        # respiratory-tract pseudo-organs
        lr = np.zeros((2, 2, ntim))
        lrh = np.zeros((2, ntim))
        et_mass = np.zeros(6)
        if lung:
            for t, name in enumerate(low_t):
                if name in REGIONS:
                    r, w, et = REGIONS[name]
                    w = w(app)
                    lr[r, 0] += w * dr[0, :, t]
                    lr[r, 1] += w * dr[1, :, t]
                    lrh[r] += w * drh[:, t]
                    if et:
                        et_mass += mass[t]
        lr_dose = [integral(times, lrh[r], t_end) for r in range(2)]
        # committed doses for the choice of the remainder formulation
        if lung:
            max_wt, max_rem, max_rem_pos = lr_dose[1], lr_dose[0], 0
            max_wt_org = "Lung_66"
            rem_names = ["H50ET"]
        else:
            max_wt, max_rem, max_rem_pos, max_wt_org, rem_names = 0.0, 0.0, -1, "none", []
        colon = 0.0
        for t, name in enumerate(low_t):
            if lung and name in REGIONS:
                continue
            v = np.float32(integral(times, drh[:, t], t_end))
            if name == "uli_wall":
                colon += 0.568 * v
            if name == "lli_wall":
                colon += 0.432 * v
            if name in CANDIDATES and gt2sig(v, max_wt):
                max_wt, max_wt_org = v, name
            if name in REMAINDER:
                rem_names.append(name)
                if gt2sig(v, max_rem):
                    max_rem, max_rem_pos = v, len(rem_names) - 1
        if gt2sig(colon, max_wt):
            max_wt, max_wt_org = colon, "Colon"
        split = gt2sig(max_rem, max_wt)
        eff = np.zeros(ntim)
        rem = np.zeros(ntim)
        for i in range(ntim):
            g, f = blend(a["expage"] + times[i], True)
            entries = []
            if lung:
                entries.append((lrh[0, i], et_mass[g - 1] + f * (et_mass[g] - et_mass[g - 1])))
            ovary = testis = 0.0
            for t, name in enumerate(low_t):
                if lung and name in REGIONS:
                    continue
                h = drh[i, t]
                eff[i] += WEIGHT.get(name, 0.0) * h
                if name == "ovaries":
                    ovary = h
                if name == "testes":
                    testis = h
                if name in REMAINDER:
                    entries.append((h, mass[t, g - 1] + f * (mass[t, g] - mass[t, g - 1])))
            if lung:
                eff[i] += 0.12 * lrh[1, i]
            eff[i] += 0.20 * (testis if gt2sig(testis, ovary) else ovary)
            if entries:
                if split and len(entries) == 1:
                    rem[i] = entries[0][0]
                elif split:
                    others = [e for k, e in enumerate(entries) if k != max_rem_pos]
                    rem[i] = 0.5 * sum(m * r for r, m in others) / sum(m for _, m in others) \
                        + 0.5 * entries[max_rem_pos][0]
                else:
                    rem[i] = sum(m * r for r, m in entries) / sum(m for _, m in entries)
                eff[i] += 0.05 * rem[i]
        blocks = []
        for t, name in enumerate(tgt):
            for c in comps:
                v = integral(times, dr[c, :, t], t_end)
                gen = "-"
                if name.lower() in ("ovaries", "testes"):
                    gen = v if ntim == 1 or times[-1] <= t_gen else integral(times, dr[c, :, t], t_gen)
                blocks.append((name.lower(), letter[c], v, gen, dr[c, :, t]))
        if lung:
            for r, name in enumerate(("ET_Reg", "Lung_66")):
                for c in comps:
                    blocks.append((name, letter[c], integral(times, lr[r, c], t_end), "-", lr[r, c]))
        blocks.append(("Effective", "-", integral(times, eff, t_end), "-", eff))
        blocks.append(("Remaindr", "split" if split else "normal", integral(times, rem, t_end),
                       max_rem_org(rem_names, max_rem_pos) if split else max_wt_org, rem))
        for b in blocks:
            out.append("%s%s %s %s %.7e %s %s" % (stem, ext, b[0], b[1], b[2],
                                                   b[3] if isinstance(b[3], str) else "%.7e" % b[3],
                                                   " ".join("%.7e" % x for x in b[4])))
    store(__file__, os.path.abspath(os.path.join(folder, "expected.txt")), "\n".join(out) + "\n")
    return out


def max_rem_org(names, pos):
    return names[pos] if pos >= 0 else "none"


def printed_ok(text, expected):
    """The printed 4-digit mantissa equals the correct rounding of the expected value."""
    p = float(text)
    if expected == 0:
        return p == 0
    e = np.floor(np.log10(abs(p))) if p != 0 else 0
    # single-precision sums: 2e-6 relative; below 1.2e-38 their spacing is 1.4e-45
    return abs(p - expected) <= 0.5 * 10 ** (e - 3) * (1 + 1e-3) + 2e-6 * abs(expected) + 3e-45


def check(folder, out):
    bad = 0
    for l in out:
        f = l.split()
        drt = lines(glob.glob(os.path.join(folder, f[0]))[0] if glob.glob(os.path.join(folder, f[0]))
                    else os.path.join(folder, f[0]))
        name = f[1]
        if name == "Effective":
            h = next(i for i, x in enumerate(drt) if x.startswith("Effective Dose Rate"))
        elif name == "Remaindr":
            h = next(i for i, x in enumerate(drt) if x.startswith("Remaindr"))
            org = drt[h].split(":")[-1].strip()
            if org != f[4] or (("Split" in drt[h]) != (f[2] == "split")):
                print("remainder heading", f[0], drt[h], f[2], f[4])
                bad += 1
        else:
            h = next(i for i, x in enumerate(drt)
                     if x.split(",")[0].strip() == name and x[10:11] == f[2] and " = " in x)
        rates = [float(x) for x in f[5:]]
        vals = []
        k = h + 1
        while len(vals) < len(rates):
            row = drt[k]
            vals += [row[j:j + 10] for j in range(0, len(row), 10)]
            k += 1
        for i, (v, e) in enumerate(zip(vals, rates)):
            if not printed_ok(v, e):
                print("rate", f[0], name, f[2], i + 1, v, "%.6e" % e)
                bad += 1
        cd = drt[k]
        got = cd.split("=")[1].split()[0]
        if not printed_ok(got, float(f[3])):
            print("committed", f[0], name, f[2], got, f[3])
            bad += 1
        if f[4] != "-" and name not in ("Remaindr",):
            gen = cd.split("=")[2].strip()
            if not printed_ok(gen, float(f[4])):
                print("genetic", f[0], name, gen, f[4])
                bad += 1
    # database rows: per activity file, component rows of the target and pseudo-organ doses,
    # then h_Rem and e_50 on the first row
    db_file = glob.glob(os.path.join(folder, "demo.?db"))[0]
    db = [l for l in lines(db_file)[2:] if l.strip()]
    first = {"h": 36, "g": 24, "j": 22}[db_file[-3]]
    stems = []
    for l in out:
        if l.split()[0] not in stems:
            stems.append(l.split()[0])
    row = 0
    for stem in stems:
        blocks = [l.split() for l in out if l.split()[0] == stem]
        letters = []
        for b in blocks[:-2]:
            if b[2] not in letters:
                letters.append(b[2])
        for n, letter in enumerate(letters):
            want = [float(b[3]) for b in blocks[:-2] if b[2] == letter]
            if n == 0:
                want += [float(blocks[-1][3]), float(blocks[-2][3])]
            got = db[row][first:first + 10 * len(want)]
            got = [got[j:j + 10] for j in range(0, len(got), 10)]
            for g, w in zip(got, want):
                if not printed_ok(g, w):
                    print("database", stem, letter, g, w)
                    bad += 1
            row += 1
    return bad


if __name__ == "__main__":
    do_check = "--check" in sys.argv
    folders = [x for x in sys.argv[1:] if x != "--check"] or sorted(glob.glob(os.path.join(HERE, "data", "demo_*")))
    mismatches = 0
    for folder in folders:
        result = case(folder)
        print(folder, len(result), "blocks")
        if do_check and glob.glob(os.path.join(folder, "*.[dh]rt")):
            n = check(folder, result)
            print("mismatches:", n)
            mismatches += n
    if mismatches:
        sys.exit(1)
    finish()
