#!/usr/bin/python3
"""Expected air-submersion values of demo nuclides (demo_dose_oracle.inc), computed apart from
the program with scipy's PchipInterpolator (Fritsch-Carlson-Butland derivatives, end cubics
extended) from the installed demo files: the photon organ values of nuclides without a beta
spectrum (log-log interpolation of the response, summed over the lines at or above 10 keV),
and the skin value of every nuclide with electrons or a beta spectrum (linear interpolation
of the skin response; the beta part the exact integral of the monotone interpolant of
spectrum x response over the spectrum points from the first skin energy on).

Run:   /usr/bin/python3 oracle_demo_dose.py > demo_dose_oracle.inc
Check: /usr/bin/python3 oracle_demo_dose.py --check demo_dose_oracle.inc
"""
import math
import os
import sys

import numpy as np
from scipy.interpolate import PchipInterpolator

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data", "dat")
SKIN_FAC = 8.5643481e-18
PHOTON_NUCLIDES = ["Am-241", "Ba-137m", "Xe-131m", "Np-237", "U-235", "Ra-226"]
SKIN_NUCLIDES = ["Ba-137m", "Xe-131m", "Cs-137", "Sr-90", "Y-90", "Co-60", "I-131"]


def lines_of(path):
    with open(path, "rb") as f:
        return f.read().decode("ascii").replace("\r", "").split("\n")


def photon_response():
    lines = lines_of(os.path.join(DATA, "ext", "subresp.dat"))
    energies = [float(lines[3][17 + 10 * j:27 + 10 * j]) for j in range(12)]
    organs = []
    for line in lines[5:30]:
        organs.append((line[1:17].rstrip(), [float(line[17 + 10 * j:27 + 10 * j]) for j in range(12)]))
    return np.array(energies), organs


def skin_response():
    lines = lines_of(os.path.join(DATA, "ext", "subskin.dat"))
    n = int(lines[1])
    pts = [[float(v) for v in lines[2 + k].replace(",", " ").split()] for k in range(n)]
    return np.array([p[0] for p in pts]), np.array([p[1] for p in pts])


def energy_grid():
    first = [0.0, 1.0e-4, 1.1e-4, 1.2e-4, 1.3e-4, 1.4e-4, 1.5e-4, 1.6e-4, 1.8e-4, 2.0e-4, 2.2e-4, 2.4e-4,
             2.6e-4, 2.8e-4, 3.0e-4, 3.2e-4, 3.6e-4, 4.0e-4, 4.5e-4, 5.0e-4, 5.5e-4, 6.0e-4, 6.5e-4, 7.0e-4,
             7.5e-4, 8.0e-4, 8.5e-4, 9.0e-4]
    eg = list(first)
    for i in range(1, 6):
        for j in range(2, 29):
            if 27 * i + j <= 150:
                eg.append(10.0 ** i * first[j - 1])
    return eg


def decay(name):
    ndx = lines_of(os.path.join(DATA, "nuc", "demo.ndx"))
    rad = lines_of(os.path.join(DATA, "nuc", "demo.rad"))
    bet = lines_of(os.path.join(DATA, "nuc", "demo.bet"))
    rec = next(r for r in ndx[1:] if r[0:7].rstrip() == name)
    f = lambda a, b: int(rec[a - 1:b])
    RadOff, BetPtr, BetPts = f(26, 32), f(38, 43), f(44, 47)
    nLT, nGE, nB, nE = f(116, 119), f(120, 123), f(124, 127), f(128, 132)
    r = lambda n: (int(rad[n - 1][0]), float(rad[n - 1][1:13]), float(rad[n - 1][13:25]))
    photons = [r(RadOff + nLT + k) for k in range(1, nGE + 1)]
    electrons = [r(RadOff + nLT + nGE + nB + k) for k in range(1, nE + 1)]
    spectrum = None
    if BetPtr > 0:
        emax = float(bet[BetPtr])
        ys = [float(bet[BetPtr + k]) for k in range(1, BetPts)]
        spectrum = (emax, ys)
    return photons, electrons, spectrum


def photon_values(name):
    energies, organs = photon_response()
    photons, _, _ = decay(name)
    lnE = np.log([p[2] for p in photons])
    out = []
    for _, resp in organs:
        interp = PchipInterpolator(np.log(energies), np.log(resp), extrapolate=True)
        out.append(sum(p[1] / 100.0 * math.exp(v) for p, v in zip(photons, interp(lnE))))
    return out


def skin_value(name):
    sknE, sknR = skin_response()
    skin = PchipInterpolator(sknE, sknR, extrapolate=True)
    _, electrons, spectrum = decay(name)
    total = 0.0
    if electrons and max(e[2] for e in electrons) >= sknE[0]:
        total += sum(e[1] / 100.0 * skin(e[2]) for e in electrons if e[2] >= sknE[0])
    if spectrum:
        emax, ys = spectrum
        eg = energy_grid()
        E = eg[:len(ys)]
        Y = list(ys)
        if emax - E[-1] >= 1.0e-5:
            E.append(emax)
            Y.append(0.0)
        if E[-1] >= sknE[0]:
            w = [y * float(skin(e)) if e >= sknE[0] else 0.0 for e, y in zip(E, Y)]
            total += float(PchipInterpolator(E, w).integrate(E[0], E[-1]))
    return SKIN_FAC * total


def table():
    out = ["// Written by oracle_demo_dose.py from the demo data; do not edit.",
           "// Air submersion: photon organ values of nuclides without a beta spectrum."]
    for name in PHOTON_NUCLIDES:
        vals = ", ".join("%.15e" % v for v in photon_values(name))
        out.append('PHOTON("%s", {%s})' % (name, vals))
    out.append("// Air submersion: electron and beta skin values (SkinDose).")
    for name in SKIN_NUCLIDES:
        out.append('SKIN("%s", %.15e)' % (name, skin_value(name)))
    return "\n".join(out) + "\n"


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--check":
        with open(sys.argv[2]) as f:
            stored = f.read()
        if stored != table():
            sys.exit("demo_dose_oracle.inc differs from a fresh computation")
        print("demo_dose_oracle.inc agrees with a fresh computation")
        return
    sys.stdout.write(table())


if __name__ == "__main__":
    main()
