#!/usr/bin/python3
"""Independent SEE values for the demo cases in tests/vestin/data/demo_see/.

Reads the same files VESTIN reads (request files as TORVALE wrote them, decay data, standard
names, region masses, photon SAFs, electron and alpha AFs, respiratory-tract AF tables), computes
every SEE of every requested pair from the formulas of the dose model in double precision, and
writes tests/vestin/demo_see_expected.inc with the values of the chosen targets.

Interpolation: monotone cubic Hermite derivatives are formed here (Fritsch-Carlson end rule,
Brodlie weighted harmonic mean inside); the cubic is evaluated and integrated by
scipy.interpolate.CubicHermiteSpline.

The fixture holds copies of the demo data files (data/dat: decay data, standard names, and the
adult-male masses, photon SAFs and electron and alpha AFs, the respiratory-tract tables) and the
request files TORVALE wrote for the batch cases 'Sr-90   g A  0    2' (365 and 7300 d),
'Co-60   j A  0    1', 'Cs-137  h E  0    1' type F 1.0 um and 'Pu-239  h E  0    1' type S
1.0 um (7300 d), with their age lists cut to "Adult Male" and the index path made relative.
Wide66hf.req is the Pu-239 request with seven nuclides, full tables and more sources.
QIRO_ORACLE_DATA names another folder of the same layout (nuc, mis, saf, req), for instance an
installed tree's dat folder with requests of all ages.

  /usr/bin/python3 tests/vestin/oracle_demo_see.py            write the .inc
  /usr/bin/python3 tests/vestin/oracle_demo_see.py --check    recompute it and compare
  /usr/bin/python3 tests/vestin/oracle_demo_see.py SEEDIR     also compare with the SEE files
                                                              VESTIN wrote in SEEDIR/<case>/
"""
import math
import os
import sys

import numpy as np
from scipy.interpolate import CubicHermiteSpline

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "common"))
from stored_values import checking, finish, store  # noqa: E402
DATA = os.environ.get("QIRO_ORACLE_DATA", os.path.join(HERE, "data", "demo_see"))
J_PER_MEV = 1.602e-13
SAF_E = [0.01, 0.015, 0.02, 0.03, 0.05, 0.1, 0.2, 0.5, 1.0, 1.5, 2.0, 4.0]
SUFFIX = {1: "A00", 2: "A01", 3: "A05", 4: "A10", 5: "A15", 6: "AM", 7: "AF", 8: "AMP"}
C_AGE = {1: 1.0, 2: 0.83, 3: 0.65, 4: 0.65, 5: 0.65, 6: 0.5, 7: 0.5, 8: 0.5}

# The cases: request file and photon SAF interpolation ("gamdos"). The first four are the
# requests TORVALE wrote for demo cases (ages cut to the adult male); the last is a request
# with more bone, lung and composite sources and full tables.
CASES = [("Sr-90Ag_", "pchip loglog"), ("Co-60Aj_", "pchip loglog"), ("Cs137AF1", "pchip loglog"),
         ("Pu239AS1", "pchip loglog"), ("Wide66hf", "linear")]
# The values stored for the test: every source to these targets in the demo requests; in the
# wide request the pairs of these sources and targets, where the bone, recoil and composite
# rules act.
KEPT_TARGETS = ["liver", "r_marrow", "bone_sur", "st_wall", "et2-bas", "bbi-bas", "ai", "testes"]
WIDE_SOURCES = ["r_marrow", "other", "bt-soft", "body_tis", "t_bone-v", "c_bone-s", "et2-bnd",
                "bbi-bnd", "bbe-bnd", "lng_tiss", "ht_cont"]
WIDE_TARGETS = ["r_marrow", "bone_sur", "liver", "et2-bas", "bbi-bas", "bbe-sec"]


def kept(case, t, s):
    if case == "Wide66hf":
        return t in WIDE_TARGETS and s in WIDE_SOURCES
    return t in KEPT_TARGETS


def lines_of(path):
    with open(path, "rb") as f:
        return f.read().decode("latin-1").replace("\r", "").split("\n")


def records(path, length):
    with open(path, "rb") as f:
        raw = f.read().decode("latin-1")
    step = length + 2
    return [raw[i:i + length] for i in range(0, len(raw), step)]


def num(text):
    t = text.strip()
    return float(t) if t else 0.0


# ---------------------------------------------------------------- PCHIP
def pchip_slopes(x, f):
    x = np.asarray(x, float)
    f = np.asarray(f, float)
    n = len(x)
    h = np.diff(x)
    dl = np.diff(f) / h
    d = np.zeros(n)
    if n == 2:
        d[:] = dl[0]
        return d
    sign = lambda v: int(v > 0) - int(v < 0)

    def end(h1, h2, d1, d2):
        hs = h1 + h2
        v = ((h1 + hs) / hs) * d1 + (-h1 / hs) * d2
        if sign(v) * sign(d1) <= 0:
            return 0.0
        if sign(d1) * sign(d2) < 0 and abs(v) > abs(3 * d1):
            return 3 * d1
        return v

    d[0] = end(h[0], h[1], dl[0], dl[1])
    d[-1] = end(h[-1], h[-2], dl[-1], dl[-2])
    for i in range(1, n - 1):
        h1, h2, d1, d2 = h[i - 1], h[i], dl[i - 1], dl[i]
        if sign(d1) * sign(d2) <= 0:
            d[i] = 0.0
            continue
        hs = h1 + h2
        w1 = (hs + h1) / (3 * hs)
        w2 = (hs + h2) / (3 * hs)
        dmax = max(abs(d1), abs(d2))
        dmin = min(abs(d1), abs(d2))
        d[i] = dmin / (w1 * d1 / dmax + w2 * d2 / dmax)
    return d


def pchip(x, f):
    return CubicHermiteSpline(np.asarray(x, float), np.asarray(f, float), pchip_slopes(x, f), extrapolate=True)


# ---------------------------------------------------------------- inputs
def read_std(path):
    src, tgt, ages, section = [], [], [], None
    for l in lines_of(path):
        u = l.strip().upper()
        if u in ("SOURCE REGIONS", "TARGET REGIONS", "AGE NAMES"):
            section = u
            continue
        if u.startswith("END "):
            section = None
            continue
        if section == "SOURCE REGIONS":
            src.append(l[:8].strip().lower())
        elif section == "TARGET REGIONS":
            tgt.append(l[:8].strip().lower())
        elif section == "AGE NAMES":
            ages.append(l[:20].strip().lower())
    return src, tgt, ages


def read_request(path):
    sec, req = None, {"nuc": [], "age": [], "src": [], "tgt": [], "icrp66": False}
    ls = [l[:8].lower() for l in lines_of(path)]
    full = [l.lower() for l in lines_of(path)]
    keys = {"nuclides": "nuc", "age grou": "age", "source r": "src", "target r": "tgt"}
    for i, l in enumerate(ls):
        if l in keys:
            sec = keys[l]
            continue
        if l.startswith("end "):
            sec = None
            continue
        if l.startswith("equivale") or l.startswith("absorbed"):
            req["quantity"] = full[i][:15].strip()
        if full[i][:10] in ("full table", "total only", "low-hi let"):
            req["table"] = full[i][:10]
        if sec == "nuc":
            req["nuc"].append(lines_of(path)[i][:7].strip())
        elif sec == "age":
            req["age"].append(full[i][:20].strip())
        elif sec in ("src", "tgt"):
            name = l.strip()
            if name not in req[sec]:
                req[sec].append(name)
            if name[:3] in ("et1", "et2", "bbi", "bbe", "ai", "ln-"):
                req["icrp66"] = True
    w = (20.0, 10.0) if req["quantity"].startswith("equiv") else (1.0, 1.0)
    req["w1"], req["w2"] = w
    return req


NOT_REQS = {"c_bone-s", "t_bone-s", "lng_cont", "gb_cont", "st_cont", "si_cont", "uli_cont",
            "lli_cont", "ub_cont", "ht_cont", "np_cont", "tb_cont", "p_cont", "ln_lung", "blood"}


def is_reqs(req, name):
    return name in req["src"] and name not in NOT_REQS


def read_masses(path, req):
    """Target and source masses; the mass of "other" and of "bt-soft" formed from the rows."""
    mt, ms = {}, {}
    block = None
    other = 0.0
    for l in lines_of(path):
        low = l.lower().ljust(20)
        if low[:12] == "mass target ":
            block = "t"
            continue
        if low[:12] == "mass source ":
            block = "s"
            continue
        if low[:8] in ("end t ma", "end s ma"):
            block = None
            continue
        if block is None or not l.strip():
            continue
        name, m = low[:8].strip(), num(l[9:20])
        if block == "t":
            mt[name] = m
            continue
        ms[name] = m
        if name == "other":
            continue  # the computed mass of "other" never comes from a row
        if name == "body_tis":
            other += m
        elif name == "ht_cont" or is_reqs(req, name):
            other -= m
    s = req["src"]
    if "c_bone-v" not in s and any(b in s for b in ("c_bone-s", "t_bone-s", "t_bone-v")):
        other -= ms["c_bone-v"]
    if "t_bone-v" not in s and any(b in s for b in ("t_bone-s", "c_bone-s", "c_bone-v")):
        other -= ms["t_bone-v"]
    ms["bt-soft"] = ms["body_tis"] - ms["c_bone-v"] - ms["t_bone-v"]
    ms["other"] = other if other != 0.0 else -1.0
    return mt, ms


class Nuclide:
    pass


def read_nuclide(ndx, rad, name):
    for r in ndx[1:]:
        if r[:7].strip() == name:
            n = Nuclide()
            n.name = name
            n.rad_off, n.rad_cnt = int(r[25:32]), int(r[32:37])
            n.bet_rec, n.bet_pts = int(r[37:43]), int(r[43:47])
            n.counts = [int(r[115:119]), int(r[119:123]), int(r[123:127]), int(r[127:132]), int(r[132:136])]
            n.spfiss = int(r[136:139])
            digits = "".join(c for c in name[2:6] if c.isdigit())
            n.A = float(digits)
            n.groups = []
            p = n.rad_off
            for c in n.counts:
                g = [(num(rad[i][1:13]) * 0.01, num(rad[i][13:25])) for i in range(p, p + c)]
                n.groups.append(g)
                p += c
            return n
    raise SystemExit("no decay data for " + name)


def egrid():
    base = [1.0, 1.1, 1.2, 1.3, 1.4, 1.5, 1.6, 1.8, 2.0, 2.2, 2.4, 2.6, 2.8, 3.0, 3.2, 3.6, 4.0,
            4.5, 5.0, 5.5, 6.0, 6.5, 7.0, 7.5, 8.0, 8.5, 9.0]
    g = [0.0] + [float(np.float32(b) * np.float32(1e-4)) for b in base]
    i = 1
    while len(g) < 150:
        for b in g[1:28]:
            if len(g) < 150:
                g.append(float(np.float32(10 ** i) * np.float32(b)))
        i += 1
    return g


def beta_spectrum(bet, n):
    emax = num(bet[n.bet_rec][:9])
    assert bet[n.bet_rec - 1][:7].strip() == n.name
    ys = [num(bet[n.bet_rec + i][:9]) for i in range(1, n.bet_pts + 1)]
    e = egrid()[:n.bet_pts]
    prev = float("%8.5f" % e[-2])
    top = float("%8.5f" % emax)
    e[-1] = emax if top > prev else e[-2] + 0.00001
    return np.array(e), np.array(ys)


def read_lng(path):
    ls = lines_of(path)
    nn, mm = [int(v) for v in ls[0].replace(",", " ").split()[:2]]
    src = [ls[1][7 + 8 * j:15 + 8 * j].strip().lower() for j in range(nn)]
    tgt = [ls[2][7 + 8 * j:15 + 8 * j].strip().lower() for j in range(nn)]
    e, af = [], []
    for l in ls[3:3 + mm]:
        e.append(num(l[:6]))
        af.append([num(l[6 + 8 * j:14 + 8 * j]) for j in range(nn)])
    af = np.array(af)
    table = {}
    for j in range(nn):
        table.setdefault((src[j], tgt[j]), (np.array(e), af[:, j]))  # the first pair found
    return table


# ---------------------------------------------------------------- absorbed fractions
class Age:
    pass


def load_age(req, std, a):
    src_names, tgt_names, _ = std
    g = Age()
    g.a = a
    g.mt, g.ms = read_masses(os.path.join(DATA, "saf", "RegMass." + SUFFIX[a]), req)
    psaf = records(os.path.join(DATA, "saf", "PSAFTX66." + SUFFIX[a]), 126)

    def pair(s, t):
        r = psaf[src_names.index(s) * 37 + tgt_names.index(t) + 2]
        assert r[:8].strip().lower() == t and r[10:18].strip().lower() == s, (s, t, r[:18])
        return np.array([num(r[18 + 9 * k:27 + 9 * k]) for k in range(12)])

    ms, mt = g.ms, g.mt
    gs = {}
    for t in req["tgt"]:
        w = np.zeros(12)
        for s in req["src"]:
            if s in ("other", "bt-soft"):
                continue
            v = pair("body_tis" if s == "blood" else s, t)
            gs[(s, t)] = v
            if s not in ("body_tis", "blood", "c_bone-s", "t_bone-s", "lng_cont", "gb_cont",
                         "st_cont", "si_cont", "uli_cont", "lli_cont", "ub_cont", "ht_cont",
                         "np_cont", "tb_cont", "p_cont", "ln_lung"):
                w -= v * ms[s]
        s_ = req["src"]
        if any(b in s_ for b in ("c_bone-s", "t_bone-s", "t_bone-v")) and "c_bone-v" not in s_:
            w -= pair("c_bone-v", t) * ms["c_bone-v"]
        if any(b in s_ for b in ("t_bone-s", "c_bone-s", "c_bone-v")) and "t_bone-v" not in s_:
            w -= pair("t_bone-v", t) * ms["t_bone-v"]
        ht = pair("ht_cont", t)
        w -= ht * ms["ht_cont"]
        gs[("ht_cont", t)] = ht
        body = pair("body_tis", t)
        lim = 1.0 / ms["body_tis"]
        if t != "bone_sur":
            body = np.minimum(body, lim)
        w += body * ms["body_tis"]
        gs[("body_tis", t)] = body
        gs[("other", t)] = np.maximum(w / ms["other"], 0.0)
        if "bt-soft" in s_:
            gs[("bt-soft", t)] = (body * ms["body_tis"] - pair("c_bone-v", t) * ms["c_bone-v"]
                                  - pair("t_bone-v", t) * ms["t_bone-v"]) / ms["bt-soft"]
    g.gsaf = gs

    # Electron and alpha blocks of ElAlphAF.
    ls = lines_of(os.path.join(DATA, "saf", "ElAlphAF." + SUFFIX[a]))
    g.age_text = ls[0][:20].strip().lower()
    tables = []
    i = 2
    for end, nu in (("end elec", 1.0), ("end alph", 0.01)):
        tab = {}
        while ls[i][:8].lower() != end:
            t, s = ls[i][:8].strip().lower(), ls[i][10:18].strip().lower()
            tab[(t, s)] = num(ls[i][19:29]) / mt[t] if mt[t] != 0 else 0.0
            i += 1
        i += 3
        for w_, c in (("gb_wall", "gb_cont"), ("ub_wall", "ub_cont"), ("st_wall", "st_cont"),
                      ("si_wall", "si_cont"), ("uli_wall", "uli_cont"), ("lli_wall", "lli_cont"),
                      ("ht_wall", "ht_cont")):
            tab[(w_, c)] = nu / (2 * ms[c])
        for t in req["tgt"]:
            tab[(t, "body_tis")] = tab[(t, "blood")] = 1.0 / ms["body_tis"]
            if t in ("r_marrow", "bone_sur"):
                continue
            tab[(t, "bt-soft")] = 1.0 / ms["bt-soft"]
            region = t
            if req["icrp66"] and t in ("bbi-sec", "bbi-bas", "bbe-sec", "ai", "ln-th"):
                region = "lng_tiss"
            counted = is_reqs(req, region) and not (req["icrp66"] and t in ("et1-bas", "et2-bas", "ln-et"))
            tab[(t, "other")] = 0.0 if counted else 1.0 / ms["other"]
            if g.age_text == "adult female" and t == "testes":
                tab[(t, "other")] = 0.0
        tables.append(tab)
    g.bsaf, g.asaf = tables
    return g


BONE_SRC = ("c_bone-s", "c_bone-v", "t_bone-s", "t_bone-v", "r_marrow", "other", "bt-soft")
BONE_TGT = ("r_marrow", "bone_sur")
RT_SRC = ("et1-sur", "et2-sur", "et2-bnd", "et2-seq", "bbi-gel", "bbi-sol", "bbi-bnd", "bbi-seq",
          "bbe-gel", "bbe-sol", "bbe-bnd", "bbe-seq", "ai")
RT_TGT = ("et1-bas", "et2-bas", "bbi-sec", "bbi-bas", "bbe-sec")
CONTENTS = ("lli_cont", "si_cont", "st_cont", "uli_cont", "ht_cont", "gb_cont", "ub_cont")
BOUND = (("et2-bnd", "et2-bas"), ("bbi-bnd", "bbi-bas"), ("bbi-bnd", "bbi-sec"), ("bbe-bnd", "bbe-sec"))


def bone_saf(req, g, s, t, alpha, cls, A):
    R = 1 + 4.0026 / (A - 4) if alpha else 1.0
    mt, ms = g.mt, g.ms
    C = C_AGE[g.a]
    tv_rm = 0.05 if alpha else 0.35
    if s == "r_marrow":
        af = 1.0 if t == "r_marrow" else C * mt["bone_sur"] / ms["r_marrow"]
        return af * R / mt[t]
    if s == "other":
        if t == "bone_sur":
            return R / ms["other"]
        four = any(b in req["src"] for b in ("c_bone-s", "c_bone-v", "t_bone-s", "t_bone-v"))
        if "r_marrow" in req["src"] and four:
            return 0.0
        if "r_marrow" in req["src"]:
            return tv_rm * ms["t_bone-v"] / ms["other"] / mt["r_marrow"]
        return R / ms["other"]
    if s == "bt-soft":
        return (1.0 if t == "r_marrow" else C) * R / ms["bt-soft"]
    table = {
        "c_bone-s": (0.0, 0.25 if alpha else (0.25 if cls == 1 else 0.015)),
        "c_bone-v": (0.0, 0.01 if alpha else 0.015),
        "t_bone-s": (0.5, 0.25 if alpha else (0.25 if cls == 1 else 0.025)),
        "t_bone-v": (tv_rm, 0.025),
    }
    af = table[s][0 if t == "r_marrow" else 1]
    return af / mt[t]


def lung_repl(req, g, s, t, saf):
    if s == "lng_tiss" and ((req["icrp66"] and t in ("bbi-sec", "bbi-bas", "bbe-sec", "ai", "ln-th"))
                            or t in ("lung_tb", "lung_p")):
        return 1.0 / g.mt["lng_tiss"]
    return saf


def lint(x, x1, x2, y1, y2):
    return y1 + (x - x1) * (y2 - y1) / (x2 - x1)


def see_tables(req, g, n, elec, alph, bet, gamdos):
    """The SEE rows (o, p, b, e, a) of one nuclide and age, MeV per kg per transformation."""
    acc = {k: {} for k in "opbea"}
    lt_g, ge_g, beta_g, el_g, al_g = n.groups
    loge = np.log10(SAF_E)
    for s in req["src"]:
        for t in req["tgt"]:
            bone = s in BONE_SRC and t in BONE_TGT
            rt = req["icrp66"] and s in RT_SRC and t in RT_TGT
            mt_t = g.mt[t]
            # photons of 10 keV and more: PCHIP in log-log of the limited SAFs
            if ge_g and gamdos == "linear":
                v = g.gsaf[(s, t)]
                tot = 0.0
                for y, e in ge_g:
                    k = 11 if e >= 4.0 else next(j for j in range(1, 12) if SAF_E[j] > e)
                    saf = lint(e, SAF_E[k - 1], SAF_E[k], v[k - 1], v[k])
                    if mt_t > 0 and saf > 1.0 / mt_t:
                        saf = 1.0 / mt_t
                    if saf > 0:
                        tot += y * e * saf
                acc["p"][(s, t)] = tot
            elif ge_g:
                v = np.array(g.gsaf[(s, t)], float)
                if mt_t > 0:
                    v = np.minimum(v, 1.0 / mt_t)
                v = np.where(v <= 0, 1e-10, v)
                f = pchip(loge, np.log10(v))
                tot = 0.0
                for y, e in ge_g:
                    saf = v[11] if e > 4.0 else 10 ** float(f(math.log10(e)))
                    tot += y * e * saf
                acc["p"][(s, t)] = tot
            # non-penetrating kinds
            for kind, grp in (("o", lt_g), ("b", beta_g), ("e", el_g)):
                if not grp:
                    continue
                if kind == "o":
                    slo, shi = sum(y * e for y, e in grp), 0.0
                else:
                    slo = sum(y * e for y, e in grp if e < 0.2)
                    shi = sum(y * e for y, e in grp if e >= 0.2)
                saf = lung_repl(req, g, s, t, g.bsaf.get((t, s), 0.0))
                if bone:
                    val = slo * bone_saf(req, g, s, t, False, 1, n.A) + shi * bone_saf(req, g, s, t, False, 2, n.A)
                elif not rt:
                    val = (slo + shi) * saf
                elif kind == "b":
                    val = 0.0
                    if (s, t) in elec and n.bet_rec > 0:
                        x, af = elec[(s, t)]
                        es, ys = beta_spectrum(bet, n)
                        # an absorbed fraction extrapolated below zero counts as zero
                        gv = es * ys * np.maximum(pchip(x, af)(es), 0.0)
                        val = float(pchip(es, gv).integrate(es[0], es[-1])) / mt_t
                else:
                    val = 0.0
                    if (s, t) in elec:
                        x, af = elec[(s, t)]
                        f = pchip(x, af)
                        for y, e in grp:
                            val += y * e * max(float(f(e)) / mt_t, 0.0)
                acc[kind][(s, t)] = val
            if al_g:
                S = sum(y * e for y, e in al_g)
                R = 1.0 if s in CONTENTS else 1 + 4.0026 / (n.A - 4)
                saf = lung_repl(req, g, s, t, g.asaf.get((t, s), 0.0))
                if bone:
                    val = S * bone_saf(req, g, s, t, True, 0, n.A)
                elif rt:
                    val = 0.0
                    if (s, t) in alph:
                        x, af = alph[(s, t)]
                        assert x[0] == 2.0
                        f = pchip(x, af)
                        for y, e in al_g:
                            if (s, t) in BOUND:
                                sf = (float(f(e)) + af[0] * 4.0026 / (n.A - 4)) / mt_t
                            else:
                                sf = float(f(e)) / mt_t
                            if sf > 0:
                                val += y * e * sf
                else:
                    val = S * saf * R
                acc["a"][(s, t)] = val
    return acc


def see_rows(req, n, acc):
    """Converted rows of the SEE file: {(target, letter, source): value}."""
    kinds = [bool(n.groups[0]), bool(n.groups[1]), n.bet_rec != 0 or bool(n.groups[2]), bool(n.groups[3]), bool(n.groups[4])]
    out = {}
    for s in req["src"]:
        for t in req["tgt"]:
            v = {k: acc[k].get((s, t), 0.0) * J_PER_MEV for k in "opbea"}
            v["a"] *= req["w1"]
            low = v["o"] + v["p"] + v["b"] + v["e"]
            tot = low + v["a"]
            if req["table"] == "total only":
                out[(t, "t", s)] = tot
            elif req["table"] == "low-hi let":
                has_l = any(kinds[:4])
                has_h = kinds[4]
                if has_l:
                    out[(t, "l", s)] = low
                if has_h:
                    out[(t, "h", s)] = v["a"]
                if has_l and has_h:
                    out[(t, "t", s)] = tot
            else:
                for k, flag in zip("opbea", kinds):
                    if flag:
                        out[(t, k, s)] = v[k]
                if sum(kinds) > 1:
                    out[(t, "t", s)] = tot
    return out


def printed(v):
    if v == 0.0:
        return "0.0"
    m, e = ("%.3E" % v).split("E")
    return "%sE%+03d" % (m, int(e))


def read_see(path):
    """{(target, letter, source, age position): printed text} of a SEE file."""
    ls = lines_of(path)
    i = next(k for k, l in enumerate(ls) if "= # of source regions" in l)
    ns = int(ls[i].split(",")[0])
    srcs = [ls[i + 2 + j][1:9].strip().lower() for j in range(ns)]
    nt = int(ls[i + 2 + ns].split()[0])
    k = i + 2 + ns + 2 + nt
    out = {}
    page_srcs, age = [], -1
    pages_seen = 0
    pages = int(ls[i].split(",")[2].split("=")[0])
    while k < len(ls) and ls[k]:
        l = ls[k]
        if "(Gy/nt)" in l or "(Sv/nt)" in l:
            if pages_seen % pages == 0:
                age += 1
            page = pages_seen % pages
            pages_seen += 1
            page_srcs = srcs[7 * page:7 * page + 7]
            k += 3
            continue
        t, letter = l[:8].strip().lower(), l[9]
        for j, s in enumerate(page_srcs):
            field = l[10 + 10 * j:20 + 10 * j]
            out[(t, letter, s, age)] = "0.0" if field[:4] == " 0.0" else field.strip()
        k += 1
    return out


def compare_masses(path, req, g, k):
    """Differences between the region masses of a SEE file header and the masses formed here."""
    ls = lines_of(path)
    i = next(j for j, l in enumerate(ls) if "= # of source regions" in l)
    bad = 0
    for names, masses, first in ((req["src"], g.ms, i + 2), (req["tgt"], g.mt, i + 2 + len(req["src"]) + 2)):
        for j, name in enumerate(names):
            line = ls[first + j]
            assert line[1:9].strip().lower() == name, (line, name)
            text = line[11 + 9 * k:19 + 9 * k]
            want = "%.2E" % masses[name]
            if text != want:
                print("MASS %s %s: file %s, formed %s" % (path, name, text, want))
                bad += 1
    return bad


def main():
    std = read_std(os.path.join(DATA, "mis", "STDNAMES.TXT"))
    ndx = records(os.path.join(DATA, "nuc", "demo.ndx"), 160)
    rad = records(os.path.join(DATA, "nuc", "demo.rad"), 25)
    bet = records(os.path.join(DATA, "nuc", "demo.bet"), 9)
    elec = read_lng(os.path.join(DATA, "saf", "AF_Elec.lng"))
    alph = read_lng(os.path.join(DATA, "saf", "AF_Alpha.lng"))
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    see_dir = args[0] if args else None
    entries = []
    worst = 0
    for case, gamdos in CASES:
        req = read_request(os.path.join(DATA, "req", case + ".req"))
        for k, age in enumerate(req["age"]):
            a = std[2].index(age) + 1
            g = load_age(req, std, a)
            for name in req["nuc"]:
                n = read_nuclide(ndx, rad, name)
                rows = see_rows(req, n, see_tables(req, g, n, elec, alph, bet, gamdos))
                qty = "h" if req["quantity"].startswith("equiv") else "d"
                fname = name.replace("-", "") + qty + {"full table": "f", "total only": "t", "low-hi let": "l"}[req["table"]] + ".SEE"
                if see_dir:
                    got = read_see(os.path.join(see_dir, case, fname))
                    bad = 0
                    for key, v in rows.items():
                        txt = got.get(key + (k,))
                        if txt is None or txt.replace(" ", "") != printed(v):
                            bad += 1
                            rel = abs(float(txt) - v) / v if (txt and v) else float("inf")
                            worst = max(worst, 1 if rel > 6e-4 else 0)
                            print("DIFF %s %s age %d %s: vestin %s oracle %s (%.6e, rel %.2e)" % (case, fname, k, key, txt, printed(v), v, rel))
                    extra = [key for key in got if key[3] == k and key[:3] not in rows]
                    for key in extra:
                        print("EXTRA %s %s %s" % (case, fname, key))
                    bad += len(extra)
                    bad += compare_masses(os.path.join(see_dir, case, fname), req, g, k)
                    print("%s %s age %s: %d values compared, %d differ in print" % (case, fname, age, len(rows), bad))
                for (t, letter, s), v in sorted(rows.items()):
                    if kept(case, t, s):
                        entries.append((case, gamdos, fname, k, t, letter, s, v))
    text = ("// Written by oracle_demo_see.py: case, photon interpolation, SEE file, age position, target,\n"
            "// row, source, SEE (Gy or Sv per nuclear transformation).\n")
    text += "".join('{"%s", "%s", "%s", %d, "%s", \'%s\', "%s", %.9e},\n' % e for e in entries)
    store(__file__, "demo_see_expected.inc", text)
    print("%d values %s" % (len(entries), "recomputed" if checking() else "written"))
    return worst


if __name__ == "__main__":
    worst = main()
    if worst:
        sys.exit(worst)
    finish()
