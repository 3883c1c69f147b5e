#!/usr/bin/python3
"""Expected ICRP-30 regional deposition fractions (nasopharyngeal, tracheobronchial, pulmonary)
for a table of AMADs, from the probit interpolation between anchor points with the normal
distribution and its inverse by Abramowitz and Stegun 26.2.18 and 26.2.23, written here
independently in double precision. scipy's exact normal distribution confirms that the
approximations stay within 2e-3 of the exact probit curve. Writes amadpar_cases.inc for
deposition_test.cpp; with --check recomputes it and compares:
    /usr/bin/python3 oracle_amadpar.py [--check]"""
import math
import os
import sys

from scipy.stats import norm

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
from stored_values import store, finish  # noqa: E402


def phi(x):
    if x < 0:
        return 1.0 - phi(-x)
    return 1.0 - 0.5 * (1 + 0.196854 * x + 0.115194 * x**2 + 0.000344 * x**3 + 0.019527 * x**4) ** -4


def phi_inv(p):
    if p > 0.5:
        return -phi_inv(1.0 - p)
    t = math.sqrt(-2.0 * math.log(p))
    return -(t - (2.515517 + 0.802853 * t + 0.010328 * t * t) / (1 + 1.432788 * t + 0.189269 * t * t + 0.001308 * t**3))


LOG = {0.1: -1.0, 0.2: -0.69897, 2: 0.30103, 10: 1.0, 20: 1.30103}


def probit(a, a1, p1, a2, p2, f=phi, finv=phi_inv):
    z1, z2 = finv(p1), finv(p2)
    return f(z1 + (z2 - z1) * (math.log10(a) - LOG[a1]) / (LOG[a2] - LOG[a1]))


def amadpar(a, **kw):
    if a == 0:
        return 0.30, 0.08, 0.25
    if a <= 0.1:
        return 0.10, 0.17, 0.615
    if a >= 20:
        return 0.95, 0.035, 0.015
    if a < 0.2:
        return (probit(a, 0.2, 0.05, 0.1, 0.10, **kw), probit(a, 0.2, 0.08, 0.1, 0.17, **kw),
                probit(a, 0.2, 0.50, 0.1, 0.615, **kw))
    if a <= 10:
        return probit(a, 0.2, 0.05, 2, 0.50, **kw), 0.08, probit(a, 0.2, 0.50, 10, 0.05, **kw)
    return (probit(a, 10, 0.875, 20, 0.95, **kw), probit(a, 10, 0.08, 20, 0.035, **kw),
            probit(a, 10, 0.05, 20, 0.015, **kw))


rows = ["// Written by oracle_amadpar.py: {AMAD, D1, D2, D3}."]
AMADS = [0.0, -1.0, 0.05, 0.1, 0.15, 0.2, 0.5, 1.0, 2.0, 5.0, 9.99, 10.0, 10.01, 15.0, 19.99, 20.0, 25.0]
for a in AMADS:
    d = amadpar(a)
    exact = amadpar(a, f=norm.cdf, finv=norm.ppf)
    assert all(abs(x - y) < 2e-3 for x, y in zip(d, exact)), (a, d, exact)
    rows.append("    {%.2ff, %.7f, %.7f, %.7f}," % ((a,) + d))
store(__file__, "amadpar_cases.inc", "\n".join(rows) + "\n")
finish()
