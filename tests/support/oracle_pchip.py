#!/usr/bin/python3
"""Expected values for the randomised PCHIP comparison (pchip_oracle.txt).

The reference is scipy's PchipInterpolator (Fritsch-Carlson-Butland derivatives, extended
end pieces), an implementation independent of ours. Data are dyadic rationals (integers over
16 or 64), so they are exact in both codes and the file stores them as integers.

One data set a line, fields separated by " | ":
  kind n | x*16 (n) | f*64 (n) | ierr | d (n) | xe*16 (4) | fe (4) | ia ib pchid | a*16 b*16 integral
kind: 0 monotone rising, 1 monotone falling, 2 one peak, 3 any shape.
ierr: the number of changes of direction of the data (0 for kinds 0 and 1, 1 for kind 2).

Run: /usr/bin/python3 oracle_pchip.py [--check]  (writes pchip_oracle.txt; --check recomputes and compares)
"""
import os
import random
import sys

import numpy as np
from scipy.interpolate import PchipInterpolator

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
from stored_values import store, finish  # noqa: E402

random.seed(20061507)


def changes(f):
    """Changes of direction among the non-zero interval slopes."""
    count, last = 0, 0
    for k in range(len(f) - 1):
        s = np.sign(f[k + 1] - f[k])
        if s == 0:
            continue
        if last != 0 and s != last:
            count += 1
        last = s
    return count


def data_set(kind):
    n = random.randint(3, 9) if kind != 2 else random.randint(4, 9)
    xs = [random.randint(0, 40)]
    for _ in range(n - 1):
        xs.append(xs[-1] + random.randint(1, 48))
    if kind in (0, 1):
        fs = [random.randint(64, 200)]
        for _ in range(n - 1):
            fs.append(fs[-1] + (0 if random.random() < 0.15 else random.randint(1, 300)))
        if kind == 1:
            fs.reverse()
    elif kind == 2:
        peak = random.randint(1, n - 2)
        fs = [0] * n
        fs[peak] = random.randint(800, 1500)
        for k in range(peak - 1, -1, -1):
            fs[k] = max(64, fs[k + 1] - random.randint(1, 300))
        for k in range(peak + 1, n):
            fs[k] = max(64, fs[k - 1] - random.randint(1, 300))
    else:
        fs = [random.randint(64, 640) for _ in range(n)]
    return n, xs, fs


def fmt(v):
    return repr(float(v))


def main():
    lines = []
    for kind, count in ((0, 600), (1, 600), (2, 550), (3, 300)):
        for _ in range(count):
            n, xi, fi = data_set(kind)
            x = np.array(xi, dtype=float) / 16.0
            f = np.array(fi, dtype=float) / 64.0
            if kind == 2 and changes(fi) != 1:
                continue  # a peak with a flat top: leave such sets to the table tests
            p = PchipInterpolator(x, f, extrapolate=True)
            d = PchipInterpolator._find_derivatives(x, f)
            # Evaluation points: three inside (one at a knot), one a little outside.
            lo, hi = xi[0], xi[-1]
            xe = [random.randint(lo, hi), random.randint(lo, hi), xi[random.randint(0, n - 1)],
                  random.choice([lo - random.randint(1, 8), hi + random.randint(1, 8)])]
            fe = p(np.array(xe, dtype=float) / 16.0)
            ia, ib = random.randint(1, n), random.randint(1, n)
            pid = p.integrate(x[ia - 1], x[ib - 1])
            a = random.randint(lo - 8, hi + 8)
            b = random.randint(lo - 8, hi + 8)
            pia = p.integrate(a / 16.0, b / 16.0)
            fields = [
                "%d %d" % (kind, n),
                " ".join(str(v) for v in xi),
                " ".join(str(v) for v in fi),
                str(changes(fi)),
                " ".join(fmt(v) for v in d),
                " ".join(str(v) for v in xe),
                " ".join(fmt(v) for v in fe),
                "%d %d %s" % (ia, ib, fmt(pid)),
                "%d %d %s" % (a, b, fmt(pia)),
            ]
            lines.append(" | ".join(fields))
    store(__file__, "pchip_oracle.txt", "\n".join(lines) + "\n")
    finish()


main()
