# Expected value of the respiratory-tract beta integral when the PCHIP extrapolation of the
# absorbed fraction falls below zero: AF is taken as zero there. Independent PCHIP (scipy).
# Writes lnginteg_clipped.inc for lngaf_test.cpp; with --check recomputes it and compares.
#   /usr/bin/python3 oracle_lnginteg.py [--check]
import os
import sys

import numpy as np
from scipy.interpolate import PchipInterpolator

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
from stored_values import store, finish  # noqa: E402

f32 = np.float32
base = [1.0, 1.1, 1.2, 1.3, 1.4, 1.5, 1.6, 1.8, 2.0, 2.2, 2.4, 2.6, 2.8, 3.0, 3.2, 3.6, 4.0, 4.5,
        5.0, 5.5, 6.0, 6.5, 7.0, 7.5, 8.0, 8.5, 9.0]
grid = [f32(0.0)] + [f32(b) * f32(1e-4) for b in base]
for i in range(1, 6):
    grid += [f32(10.0 ** i) * grid[j] for j in range(1, 28)]
grid = grid[:150]

emax, npts, mass = 0.546, 102, 4.0e-4
e = np.array([float(g) for g in grid[:npts - 1]] + [float(f32(emax))])
y = np.full(npts, float(f32(round(1.0 / emax, 4))))
af_tab = PchipInterpolator([float(f32(v)) for v in (0.01, 0.1, 0.2)], [1.0, 1.0, 0.0], extrapolate=True)
value = {}
for clip in (True, False):
    af = af_tab(e)
    if clip:
        af = np.maximum(af, 0.0)
    g = PchipInterpolator(e, e * y * af)
    value[clip] = g.integrate(e[0], e[-1]) / mass
store(__file__, "lnginteg_clipped.inc",
      "// Written by oracle_lnginteg.py: the integral with AF clipped at zero (%.6g unclipped).\n%.17g\n"
      % (value[False], value[True]))
finish()
