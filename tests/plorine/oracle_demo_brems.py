#!/usr/bin/python3
"""Expected bremsstrahlung organ values of demo beta emitters in air submersion
(demo_brems_oracle.inc), computed apart from the program: cubic splines with the same end
conditions, set up as a banded system (oracle_spline.py), for the beta spectrum and the bremsstrahlung table (in electron energy, then in the energy fraction),
adaptive quadrature (scipy.integrate.quad, relative 1e-9) for the photon spectrum at each
spectrum point from 10 keV on, scipy's monotone cubic interpolation of the photon response in
log-log space, and Simpson's rule over those points. The program uses a Simpson
iteration to 0.1 % and its own running integral, so the two agree to a few tenths of a per cent.

Run:   /usr/bin/python3 oracle_demo_brems.py > demo_brems_oracle.inc
Check: /usr/bin/python3 oracle_demo_brems.py --check demo_brems_oracle.inc
"""
import math
import sys

import numpy as np
from scipy.integrate import quad, simpson
from scipy.interpolate import PchipInterpolator

import oracle_demo_dose as demo
from oracle_spline import Spline

NUCLIDES = ["Sr-90", "Y-90", "Co-60", "Bi-210", "C-14"]
FRACTIONS = [0.0, 0.05, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 0.95, 1.0]
ORGANS = [0, 16, 19]  # Adrenals, Skin, Testes in the demo file order


def brem_table():
    lines = demo.lines_of(demo.os.path.join(demo.DATA, "ext", "bremair.dat"))
    values = [float(v) for line in lines[4:] for v in line.replace(",", " ").split()]
    rows = np.array(values[:27 * 13]).reshape(27, 13)
    return rows[:, 0], rows[:, 1:]


def spectrum(name):
    _, _, (emax, ys) = demo.decay(name)
    eg = demo.energy_grid()
    E, Y = eg[:len(ys)], list(ys)
    if emax - E[-1] >= 1.0e-5:
        E.append(emax)
        Y.append(0.0)
    return np.array(E), np.array(Y)


def brems_values(name):
    energies, organs = demo.photon_response()
    E, Y = spectrum(name)
    s = Spline(E, Y)
    rowE, table = brem_table()
    columns = [Spline(rowE, table[:, j]) for j in range(12)]

    def value(r, z):
        g = [float(c(z)) for c in columns] + [0.0]
        return float(Spline(FRACTIONS, g)(r))

    BrE = E[E >= 0.01]
    top = BrE[-1]
    BrI = []
    for k in BrE[:-1]:
        f = lambda e: float(s(e)) * value(k / e, 1000.0 * e) / (100.0 * k / e)
        BrI.append(quad(f, k, top, epsrel=1e-9, limit=400)[0])
    BrI.append(0.0)
    BrI = np.array(BrI)
    out = []
    for i in ORGANS:
        resp = PchipInterpolator(np.log(energies), np.log(organs[i][1]), extrapolate=True)
        w = np.exp(resp(np.log(BrE))) * BrI
        out.append(float(simpson(w, x=BrE)))
    return out


def table():
    out = ["// Written by oracle_demo_brems.py from the demo data; do not edit.",
           "// Air submersion, bremsstrahlung only: organs 1, 17, 20 (Adrenals, Skin, Testes)."]
    for name in NUCLIDES:
        out.append('BREMS("%s", {%s})' % (name, ", ".join("%.9e" % v for v in brems_values(name))))
    return "\n".join(out) + "\n"


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--check":
        with open(sys.argv[2]) as f:
            stored = f.read()
        if stored != table():
            sys.exit("demo_brems_oracle.inc differs from a fresh computation")
        print("demo_brems_oracle.inc agrees with a fresh computation")
        return
    sys.stdout.write(table())


if __name__ == "__main__":
    main()
