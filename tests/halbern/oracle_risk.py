#!/usr/bin/env python3
"""Independent values of the colon's mortality per Bq intake by age at intake for the demo
ingestion case (Sr-90 at 1 year and as an adult, the dose-rate files in data/), from the demo
risk data, computed with scipy's monotone cubic (PchipInterpolator):

  site rate(t)  = 0.57 x ULI wall + 0.43 x LLI wall rate, per day x 365.24 (single precision)
  dose curve    = the 1-year file up to age 0, the adult file from age 19 on, linear in age
                  between them at the times both files share
  W(x)          = pchip through (age, survival x coefficient), W(120) past age 120
  mortality(a)  = integral over attained age x = a + t / 365.24 up to 120 of
                  pchip(x, rate x W(x)), divided by the survival at a

Writes oracle_risk.inc beside this script; with --check recomputes and compares.
"""
import os
import sys

import numpy as np
from scipy.interpolate import PchipInterpolator

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
AGES = [0, 1, 5, 10, 18, 19, 20, 40, 60, 80, 100, 110]
TERMS = [("uli_wall", 0.57), ("lli_wall", 0.43)]


def lines(path):
    with open(path, "rb") as f:
        return [l.decode("ascii").rstrip("\r\n") for l in f]


def read_drt(path):
    L = lines(path)
    k = next(i for i, l in enumerate(L) if l.startswith("END HEAD"))
    age_days = float(L[k + 1].split()[0])
    n = int(L[k + 2][:3])
    pos = k + 4
    times = []
    while len(times) < n:
        times += [float(v) for v in L[pos].split()]
        pos += 1
    rates = {}
    for name, _ in TERMS:
        h = next(i for i, l in enumerate(L) if l.startswith(name + ","))
        vals, p = [], h + 1
        while len(vals) < n:
            vals += [float(v) for v in L[p].split()]
            p += 1
        rates[name] = np.array(vals)
    f32 = np.float32
    site = np.zeros(n, dtype=np.float32)
    for name, w in TERMS:
        site = site + f32(w) * f32(365.24) * rates[name].astype(np.float32)
    return age_days / 365.24, np.array(times), site.astype(np.float64)


def read_risk(site):
    L = lines(os.path.join(ROOT, "data", "dat", "rsk", "RISK.DAT"))
    i = next(k for k, l in enumerate(L) if l.startswith(" Risk mo") and L[k + 1][18:27].strip() == site)
    j = next(k for k in range(i, len(L)) if L[k].startswith("  Exposu"))
    rows = L[j + 1:j + 122]
    m = np.array([[float(r[13:26]), float(r[26:39])] for r in rows], dtype=np.float32)
    return m.astype(np.float64)


def read_survival():
    L = lines(os.path.join(ROOT, "data", "dat", "rsk", "SURVIVAL.DAT"))[3:124]
    return np.array([[float(r[17:28]), float(r[28:39])] for r in L], dtype=np.float32).astype(np.float64)


def mortality():
    files = sorted(read_drt(os.path.join(HERE, "data", n)) for n in ("Sr-90Ag_.drt", "Sr-90Bg_.drt"))
    coef, surv = read_risk("Colon"), read_survival()
    x = np.arange(121.0)
    out = []
    for s in (0, 1):
        W = PchipInterpolator(x, surv[:, s] * coef[:, s])
        for a in AGES:
            (y1, t1, r1), (y2, t2, r2) = files
            if a <= int(y1):
                t, r = t1, r1
            elif a >= int(y2):
                t, r = t2, r2
            else:
                nt = min(len(t1), len(t2))
                t = t1[:nt]
                r = r1[:nt] + (r2[:nt] - r1[:nt]) * (a - y1) / (y2 - y1)
            att = t / 365.24 + a
            w = np.where(att > 120, W(120.0), W(np.minimum(att, 120.0)))
            P = r * w
            upper = min(att[-1], 120.0)
            I = PchipInterpolator(att, P).integrate(att[0], upper) if upper > att[0] else 0.0
            out.append((a, s + 1, float(np.float32(I / surv[a, s]))))
    return out


def main():
    inc = os.path.join(HERE, "oracle_risk.inc")
    values = mortality()
    text = "".join("{%d, %d, %.9e},\n" % v for v in values)
    if "--check" in sys.argv:
        with open(inc) as f:
            stored = [l.strip().strip("{},").split(",") for l in f if l.startswith("{")]
        worst = max(abs(float(s[2]) - v[2]) / abs(v[2]) for s, v in zip(stored, values) if v[2] != 0)
        print("largest relative difference %.2e" % worst)
        sys.exit(0 if worst < 1e-6 and len(stored) == len(values) else 1)
    with open(inc, "w") as f:
        f.write("// Colon mortality per Bq intake {age, sex, value}: tests/halbern/oracle_risk.py\n" + text)


if __name__ == "__main__":
    main()
