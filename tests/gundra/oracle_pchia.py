# Expected values for the interval integrals of the monotone cubic Hermite interpolant, from
# scipy's PchipInterpolator (an independent implementation of the same derivative rule).
# Run with /usr/bin/python3; the printed table is pasted into numerics_test.cpp.
import numpy as np
from scipy.interpolate import PchipInterpolator

rng = np.random.default_rng(20061)
for case in range(4):
    n = int(rng.integers(4, 9))
    x = np.cumsum(rng.uniform(0.2, 2.0, n)) - 0.1
    y = rng.uniform(-1.0, 3.0, n) if case % 2 else np.cumsum(rng.uniform(0.0, 1.0, n))
    p = PchipInterpolator(x, y)
    a, b = sorted(rng.uniform(x[0], x[-1], 2))
    print("{%s, %s, %.17g, %.17g, %.17g}," % (
        "{" + ", ".join("%.17g" % v for v in x) + "}",
        "{" + ", ".join("%.17g" % v for v in y) + "}", a, b, p.integrate(a, b)))
