"""The cubic spline of the bremsstrahlung oracle, set up apart from the program's code.

End conditions of Forsythe, Malcolm and Moler: the third derivative on each end interval equals
that of the cubic through the four end points (n > 3); s'' = 0 at the ends for n = 3; a line
for n = 2. Unknowns are the second derivatives at the points, from a tridiagonal system solved
by scipy.linalg.solve_banded. Beyond the ends the end cubics are extended.
"""
import numpy as np
from scipy.linalg import solve_banded


class Spline:
    def __init__(self, x, y):
        x, y = np.asarray(x, float), np.asarray(y, float)
        n = len(x)
        self.x, self.y = x, y
        if n == 2:
            self.M = np.zeros(2)
            return
        h = np.diff(x)
        dd = np.diff(y) / h
        ab = np.zeros((3, n))
        rhs = np.zeros(n)
        for i in range(1, n - 1):
            ab[0, i + 1] = h[i] / 6.0
            ab[1, i] = (h[i - 1] + h[i]) / 3.0
            ab[2, i - 1] = h[i - 1] / 6.0
            rhs[i] = dd[i] - dd[i - 1]
        if n > 3:
            # (M1 - M0) / h0 = 6 x the third divided difference of the first four points.
            d3a = ((dd[2] - dd[1]) / (x[3] - x[1]) - (dd[1] - dd[0]) / (x[2] - x[0])) / (x[3] - x[0])
            d3b = ((dd[-1] - dd[-2]) / (x[-1] - x[-3]) - (dd[-2] - dd[-3]) / (x[-2] - x[-4])) / (x[-1] - x[-4])
            ab[1, 0], ab[0, 1], rhs[0] = -1.0, 1.0, 6.0 * h[0] * d3a
            ab[1, n - 1], ab[2, n - 2], rhs[n - 1] = 1.0, -1.0, 6.0 * h[-1] * d3b
        else:
            ab[1, 0], ab[1, n - 1] = 1.0, 1.0
        self.M = solve_banded((1, 1), ab, rhs)

    def __call__(self, u):
        x, y, M = self.x, self.y, self.M
        i = int(np.clip(np.searchsorted(x, u, side="right") - 1, 0, len(x) - 2))
        h = x[i + 1] - x[i]
        a, b = (x[i + 1] - u) / h, (u - x[i]) / h
        return a * y[i] + b * y[i + 1] + ((a ** 3 - a) * M[i] + (b ** 3 - b) * M[i + 1]) * h * h / 6.0
