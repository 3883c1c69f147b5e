# Expected age-blending fractions (single precision) for attained ages in days: writes
# blend_cases.inc for dosrat_test.cpp; with --check recomputes it and compares.
#   /usr/bin/python3 oracle_blend.py [--check]
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
from stored_values import store, finish  # noqa: E402

import numpy as np  # noqa: E402

rows = []


def flt(v, digits):
    """A float literal of C++: digits significant, always with a decimal point."""
    t = "%.*g" % (digits, v)
    return (t if "." in t or "e" in t else t + ".0") + "f"

f32 = np.float32
see_age = [0, 365, 1825, 3650, 5475, 7300]
for a in [0, 100, 364.9, 365, 1000, 1825, 3000, 7299.5, 7300, 9000]:
    a = f32(a)
    g = next((k for k in range(1, 6) if see_age[k] > int(a)), 5)  # 0-based upper slot
    f = (a - f32(see_age[g - 1])) / f32(see_age[g] - see_age[g - 1])
    q = f32(1) - f
    if a < 365:
        f = f32(f ** (f32(0.7) * q ** f32(10) + f32(0.3)))
    elif a < 1825:
        f = f32(f ** (f32(0.5) * q ** f32(5) + f32(0.5)))
    if a >= 7300:
        f = f32(1)
    rows.append("{%s, %d, %s}," % (flt(a, 6), g + 1, flt(f, 9)))
store(__file__, "blend_cases.inc", "// Written by oracle_blend.py: {attained age, slot, fraction}.\n" + "\n".join(rows) + "\n")
finish()
