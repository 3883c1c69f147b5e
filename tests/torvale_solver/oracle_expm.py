#!/usr/bin/python3
"""Reference contents for the solver tests, from the matrix exponential of the same models.

Run with /usr/bin/python3 (Debian python3-scipy); the printed values are stored in
kinsolv_test.cpp. Compartment order and rates follow the test models exactly.
"""
import numpy as np
from scipy.linalg import expm

np.set_printoptions(precision=17)


def contents(rates, lam, n, t, x0):
    """rates: {(donor, receiver): r} per day (0-based); lam: decay constant per day."""
    m = np.zeros((n, n))
    for (d, r), k in rates.items():
        m[r, d] += k
        m[d, d] -= k
    m -= lam * np.eye(n)
    return expm(m * t) @ np.asarray(x0, dtype=float)


def show(title, rates, lam, n, times):
    print(title)
    for t in times:
        x = contents(rates, lam, n, t, [1.0] + [0.0] * (n - 1))
        print("  {%g, {%s}}," % (t, ", ".join("%.17g" % v for v in x)))


# Two compartments in series: a -> b at 0.5/d, b -> excreta at 0.1/d; decay 0.01/d.
show("series", {(0, 1): 0.5, (1, 2): 0.1}, 0.01, 3, [1, 5, 20])
# Recycling pair: a -> b 0.7/d, b -> a 0.3/d, b -> excreta 0.05/d; decay 0.02/d.
show("recycling", {(0, 1): 0.7, (1, 0): 0.3, (1, 2): 0.05}, 0.02, 3, [1, 5, 20])

# Parent and daughter in one compartment, removal r from both; closed-form ingrowth.
r, l1, l2 = 0.2, 0.1, 0.5
print("ingrowth (daughter activity)")
for t in [1, 5, 20]:
    a2 = l2 / (l2 - l1) * (np.exp(-(l1 + r) * t) - np.exp(-(l2 + r) * t))
    print("  {%g, %.17g}," % (t, a2))
