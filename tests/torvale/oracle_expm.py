#!/usr/bin/python3
"""Reference contents for the solver tests, from the matrix exponential of the same models.

Run with /usr/bin/python3 (Debian python3-scipy); writes expm_series.inc, expm_recycling.inc and
expm_ingrowth.inc for kinsolv_test.cpp; with --check recomputes them and compares. Compartment
order and rates follow the test models exactly.
    /usr/bin/python3 oracle_expm.py [--check]
"""
import os
import sys

import numpy as np
from scipy.linalg import expm

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
from stored_values import store, finish  # noqa: E402

np.set_printoptions(precision=17)


def contents(rates, lam, n, t, x0):
    """rates: {(donor, receiver): r} per day (0-based); lam: decay constant per day."""
    m = np.zeros((n, n))
    for (d, r), k in rates.items():
        m[r, d] += k
        m[d, d] -= k
    m -= lam * np.eye(n)
    return expm(m * t) @ np.asarray(x0, dtype=float)


def show(name, title, rates, lam, n, times):
    rows = ["// Written by oracle_expm.py: %s, {t, {contents}}." % title]
    for t in times:
        x = contents(rates, lam, n, t, [1.0] + [0.0] * (n - 1))
        rows.append("{%g, {%s}}," % (t, ", ".join("%.17g" % v for v in x)))
    store(__file__, name, "\n".join(rows) + "\n")


# Two compartments in series: a -> b at 0.5/d, b -> excreta at 0.1/d; decay 0.01/d.
show("expm_series.inc", "series", {(0, 1): 0.5, (1, 2): 0.1}, 0.01, 3, [1, 5, 20])
# Recycling pair: a -> b 0.7/d, b -> a 0.3/d, b -> excreta 0.05/d; decay 0.02/d.
show("expm_recycling.inc", "recycling", {(0, 1): 0.7, (1, 0): 0.3, (1, 2): 0.05}, 0.02, 3, [1, 5, 20])

# Parent and daughter in one compartment, removal r from both; closed-form ingrowth.
r, l1, l2 = 0.2, 0.1, 0.5
rows = ["// Written by oracle_expm.py: daughter activity at t = 1, 5, 20 d."]
for t in [1, 5, 20]:
    a2 = l2 / (l2 - l1) * (np.exp(-(l1 + r) * t) - np.exp(-(l2 + r) * t))
    rows.append("%.17g," % a2)
store(__file__, "expm_ingrowth.inc", "\n".join(rows) + "\n")
finish()
