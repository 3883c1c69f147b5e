#!/usr/bin/python3
"""Reference activities and integrals of the chain tests (Debian python3-scipy, run with
/usr/bin/python3). It writes bateman_cases.inc; with --check it recomputes and compares:
    /usr/bin/python3 oracle_bateman.py [--check]

A chain is given by its decay constants (per day, computed as the program does:
0.693147181 / half-life in days) and its branching fractions rounded to single precision.
N' = M N with M[j][j] = -lambda_j and M[j][i] = B(i, j) lambda_i; N(0) = e_1 / lambda_1 so
that the parent's initial activity is 1; the integral comes from the augmented matrix
[[M, N0], [0, 0]], whose exponential holds the integral of N in its last column.

scipy.linalg.expm serves every chain but one: in the Bi-214 chain the decay constants span
thirteen orders of magnitude (Po-214 164 us, Pb-210 22 y), where the Pade approximation
loses digits in the small entries. That chain uses the classical Bateman sums over its two
decay paths in 60-digit decimal arithmetic instead, exact for distinct decay constants;
the script checks that both methods agree on every non-stiff chain with distinct constants.
"""
import os
import sys
from decimal import Decimal, getcontext

import numpy as np
from scipy.linalg import expm

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
from stored_values import store, finish  # noqa: E402

getcontext().prec = 60
LN2 = "0.693147181"
DAYS = {"us": "1.157407e-11", "m ": "6.94444e-4", "h ": "4.16667e-2", "d ": "1", "y ": "365.2425"}


def lam(value, unit):
    return Decimal(LN2) / (Decimal(value) * Decimal(DAYS[unit]))


def f32(x):
    return float(np.float32(x))


def by_expm(lams, branches, m, t):
    lams = [float(x) for x in lams]
    n = len(lams)
    M = np.zeros((n + 1, n + 1))
    for j in range(n):
        M[j, j] = -lams[j]
    for (i, j), f in branches.items():
        M[j - 1, i - 1] += f32(f) * lams[i - 1]
    M[0, n] = 1.0 / lams[0]
    # Lower triangular: scipy treats upper triangular matrices with extra care.
    E = expm((M * float(t)).T).T
    act = lams[m - 1] * E[m - 1, 0] / lams[0]
    integ = lams[m - 1] * E[m - 1, n]
    return act, integ


def paths(branches, m):
    if m == 1:
        return [[1]]
    out = []
    for (i, j) in sorted(branches):
        if j == m:
            out += [p + [m] for p in paths(branches, i)]
    return out


def by_decimal(lams, branches, m, t):
    lams = [Decimal(x) for x in lams]
    t = Decimal(t)
    act = integ = Decimal(0)
    for path in paths(branches, m):
        L = [lams[p - 1] for p in path]
        C = [Decimal(f32(branches[(path[k], path[k + 1])])) * L[k] for k in range(len(path) - 1)] + [L[-1]]
        for j in range(len(path)):
            c = Decimal(1)
            for p in C:
                c *= p
            c /= L[0]
            for p in range(len(path)):
                if p != j:
                    c /= L[p] - L[j]
            e = (-L[j] * t).exp()
            act += c * e
            integ += c * (1 - e) / L[j]
    return float(act), float(integ)


ln2 = Decimal(LN2)
CASES = {
    "Sr90": ([lam("28.79", "y "), lam("64.0", "h ")], {(1, 2): 1.0}, ["1.0", "10.0", "100.0", "36525.0"], by_expm),
    "Bi214": ([lam("19.9", "m "), lam("164.3", "us"), lam("1.30", "m "), lam("22.20", "y "), lam("5.012", "d "),
               lam("138.376", "d ")],
              {(1, 2): 0.99979, (1, 3): 0.00021, (2, 4): 1.0, (3, 4): 1.0, (4, 5): 1.0, (5, 6): 1.0},
              ["0.01", "1.0", "100.0", "36525.0"], by_decimal),
    "Ac227": ([lam("21.772", "y "), lam("18.697", "d "), lam("22.00", "m "), lam("11.43", "d ")],
              {(1, 2): 0.9862, (1, 3): 0.0138, (2, 4): 1.0, (3, 4): 1.0}, ["1.0", "30.0", "1000.0", "36525.0"],
              by_expm),
    "Equal": ([ln2, ln2, ln2], {(1, 2): 1.0, (2, 3): 1.0}, ["0.5", "2.0", "10.0"], by_expm),
    "Near": ([ln2, ln2 * (1 + Decimal(1e-9)), ln2 * (1 + Decimal(2e-7)), ln2 * Decimal("0.5")],
             {(1, 2): 1.0, (2, 3): 1.0, (3, 4): 0.75}, ["0.5", "2.0", "10.0"], by_expm),
    "EqualDiamond": ([Decimal("0.1"), Decimal("0.3"), Decimal("0.3"), Decimal("0.3")],
                     {(1, 2): 0.6, (1, 3): 0.4, (2, 4): 1.0, (3, 4): 1.0}, ["0.5", "5.0", "50.0"], by_expm),
    # Two joins in sequence, the first of three parents: six decay paths to the last member.
    "DoubleJoin": ([Decimal("0.05"), Decimal("0.4"), Decimal("0.9"), Decimal("0.2"), Decimal("1.3"), Decimal("0.7"),
                    Decimal("0.1")],
                   {(1, 2): 0.5, (1, 3): 0.3, (1, 4): 0.2, (2, 4): 1.0, (3, 4): 1.0, (4, 5): 0.6, (4, 6): 0.4,
                    (5, 7): 1.0, (6, 7): 1.0}, ["0.5", "5.0", "50.0"], by_expm),
}

# The two methods agree where both are sound.
for name in ("Sr90", "Ac227", "DoubleJoin"):
    lams, br, times, _ = CASES[name]
    for t in times:
        for m in range(1, len(lams) + 1):
            for x, y in zip(by_expm(lams, br, m, t), by_decimal(lams, br, m, t)):
                assert abs(x - y) <= 1e-10 * abs(y), (name, t, m, x, y)

out = ["// Written by oracle_bateman.py: {case, {{t, {{A/A0, integral} per member}}}}."]
for name, (lams, br, times, method) in CASES.items():
    out.append('{"%s", {' % name)
    for t in times:
        row = ["{%.17g, %.17g}" % method(lams, br, m, t) for m in range(1, len(lams) + 1)]
        out.append("    {%s, {%s}}," % (t, ", ".join(row)))
    out.append("}},")
store(__file__, "bateman_cases.inc", "\n".join(out) + "\n")
finish()
