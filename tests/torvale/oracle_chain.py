"""Independent solution of the two-member ingestion fixture (Sr-90 -> Y-90, shared kinetics).

Compartments: ST, SI, ULI, LLI (GI tract of the fixture), blood, liver; feces and urine are sinks.
Both members move with the parent's rates (SI -> blood at f1 / (1 - f1) x the SI -> ULI rate); Y-90
grows in from Sr-90 in every compartment. Activities per unit intake from the matrix exponential.
Run with /usr/bin/python3 (python3-scipy); writes chain_oracle.inc and tritium_oracle.inc for
kinmain_test.cpp (values below the solver's floor of 1e-25 as 0); with --check recomputes and compares.
    /usr/bin/python3 oracle_chain.py [--check]
"""
import os
import sys

import numpy as np
from scipy.linalg import expm

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
from stored_values import store, finish  # noqa: E402


def field(a):
    return "0" if a < 1e-25 else "%.5e" % a


f1 = 0.3
k = {("st", "si"): 24.0, ("si", "uli"): 6.0, ("uli", "lli"): 1.8, ("lli", "out"): 1.0,
     ("blood", "liver"): 1.0, ("liver", "blood"): 0.1, ("blood", "out"): 0.5}
k[("si", "blood")] = f1 * 6.0 / (1.0 - f1)
comps = ["st", "si", "uli", "lli", "blood", "liver"]
lam_sr = np.log(2.0) / (28.79 * 365.2425)
lam_y = np.log(2.0) / (64.00 * 4.16667e-2)

n = len(comps)
A = np.zeros((2 * n, 2 * n))
for m, lam in enumerate((lam_sr, lam_y)):
    o = m * n
    for (a, b), r in k.items():
        i = comps.index(a)
        A[o + i, o + i] -= r
        if b != "out":
            A[o + comps.index(b), o + i] += r
    for i in range(n):
        A[o + i, o + i] -= lam
for i in range(n):  # ingrowth of activity: dA_Y/dt gets lam_Y x A_Sr
    A[n + i, i] += lam_y

x0 = np.zeros(2 * n)
x0[0] = 1.0
rows = ["// Written by oracle_chain.py: [time 1, 10, 100 d][Sr-90, Y-90][ST SI ULI LLI blood liver, sum]."]
for t in (1.0, 10.0, 100.0):
    x = expm(A * t) @ x0
    members = []
    for m, name in enumerate(("Sr-90", "Y-90")):
        v = x[m * n:(m + 1) * n]
        members.append("{" + ", ".join(field(a) for a in list(v) + [v.sum()]) + "}")
    rows.append("{" + ", ".join(members) + "},")
store(__file__, "chain_oracle.inc", "\n".join(rows) + "\n")

# One-member injection fixture (H-3): blood <-> liver, blood -> urine.
lam_h = np.log(2.0) / (12.32 * 365.2425)
B = np.array([[-1.5 - lam_h, 0.1], [1.0, -0.1 - lam_h]])
rows = ["// Written by oracle_chain.py: [time 1, 10, 100 d][blood, liver, sum]."]
for t in (1.0, 10.0, 100.0):
    x = expm(B * t) @ np.array([1.0, 0.0])
    rows.append("{" + ", ".join(field(a) for a in list(x) + [x.sum()]) + "},")
store(__file__, "tritium_oracle.inc", "\n".join(rows) + "\n")
finish()
