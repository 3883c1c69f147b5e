# Expected values for the interval integrals of the monotone cubic Hermite interpolant, from
# scipy's PchipInterpolator (an independent implementation of the same derivative rule).
# Writes pchia_cases.inc for pchia_test.cpp; with --check recomputes it and compares.
#   /usr/bin/python3 oracle_pchia.py [--check]
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
from stored_values import store, finish  # noqa: E402

import numpy as np  # noqa: E402
from scipy.interpolate import PchipInterpolator  # noqa: E402

rows = []

rng = np.random.default_rng(20061)
for case in range(4):
    n = int(rng.integers(4, 9))
    x = np.cumsum(rng.uniform(0.2, 2.0, n)) - 0.1
    y = rng.uniform(-1.0, 3.0, n) if case % 2 else np.cumsum(rng.uniform(0.0, 1.0, n))
    p = PchipInterpolator(x, y)
    a, b = sorted(rng.uniform(x[0], x[-1], 2))
    rows.append("{%s, %s, %.17g, %.17g, %.17g}," % (
        "{" + ", ".join("%.17g" % v for v in x) + "}",
        "{" + ", ".join("%.17g" % v for v in y) + "}", a, b, p.integrate(a, b)))
store(__file__, "pchia_cases.inc", "// Written by oracle_pchia.py: {x, y, a, b, integral from a to b}.\n" + "\n".join(rows) + "\n")
finish()
