#!/usr/bin/python3
"""Reference activities and integrals of the chain tests, from the matrix exponential of
each chain's decay matrix (Debian python3-scipy, run with /usr/bin/python3).

A chain is given by its decay constants (per day, computed exactly as the program does:
0.693147181 / half-life in days) and its branching fractions rounded to single precision.
N' = M N with M[j][j] = -lambda_j and M[j][i] = B(i, j) lambda_i; N(0) = e_1 / lambda_1 so
that the parent's initial activity is 1. The integral comes from the augmented matrix
[[M, N0], [0, 0]]. The printed rows are pasted into chain_test.cpp.
"""
import numpy as np
from scipy.linalg import expm

LN2 = 0.693147181
DAYS = {"us": 1.157407e-11, "m ": 6.94444e-4, "h ": 4.16667e-2, "d ": 1.0, "y ": 365.2425}


def lam(value, unit):
    return LN2 / (value * DAYS[unit])


def solve(lams, branches, m, t):
    n = len(lams)
    M = np.zeros((n + 1, n + 1))
    for j in range(n):
        M[j, j] = -lams[j]
    for (i, j), f in branches.items():
        M[j - 1, i - 1] += float(np.float32(f)) * lams[i - 1]
    M[0, n] = 1.0 / lams[0]
    # The chain matrix is lower triangular: scipy treats upper triangular matrices with
    # extra care, so exponentiate the transpose.
    E = expm((M * t).T).T
    N0 = np.zeros(n + 1)
    N0[0] = 1.0 / lams[0]
    N0[n] = 0.0
    act = lams[m - 1] * (E @ N0)[m - 1]
    integ = lams[m - 1] * E[m - 1, n] * t  # the augmented column was scaled by t with M
    return act, integ


CASES = {
    "Sr90": ([lam(28.79, "y "), lam(64.0, "h ")], {(1, 2): 1.0}, [1.0, 10.0, 100.0, 36525.0]),
    "Bi214": ([lam(19.9, "m "), lam(164.3, "us"), lam(1.30, "m "), lam(22.20, "y "), lam(5.012, "d "),
               lam(138.376, "d ")],
              {(1, 2): 0.99979, (1, 3): 0.00021, (2, 4): 1.0, (3, 4): 1.0, (4, 5): 1.0, (5, 6): 1.0},
              [0.01, 1.0, 100.0, 36525.0]),
    "Ac227": ([lam(21.772, "y "), lam(18.697, "d "), lam(22.00, "m "), lam(11.43, "d ")],
              {(1, 2): 0.9862, (1, 3): 0.0138, (2, 4): 1.0, (3, 4): 1.0}, [1.0, 30.0, 1000.0, 36525.0]),
    "Equal": ([LN2, LN2, LN2], {(1, 2): 1.0, (2, 3): 1.0}, [0.5, 2.0, 10.0]),
    "Near": ([LN2, LN2 * (1 + 1e-9), LN2 * (1 + 2e-7), LN2 * 0.5], {(1, 2): 1.0, (2, 3): 1.0, (3, 4): 0.75},
             [0.5, 2.0, 10.0]),
    "EqualDiamond": ([0.1, 0.3, 0.3, 0.3], {(1, 2): 0.6, (1, 3): 0.4, (2, 4): 1.0, (3, 4): 1.0},
                     [0.5, 5.0, 50.0]),
}

for name, (lams, br, times) in CASES.items():
    print("// %s" % name)
    for t in times:
        row = []
        for m in range(1, len(lams) + 1):
            a, i = solve(lams, br, m, t)
            row.append("{%.17g, %.17g}" % (a, i))
        print("{%s, {%s}}," % (repr(t), ", ".join(row)))
