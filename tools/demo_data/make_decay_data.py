#!/usr/bin/env python3
"""Writes the demo decay data set: index (.ndx), radiation (.rad) and beta-spectrum (.bet) files.

The half-lives, decay modes, branching fractions and principal emissions are rounded published
values (evaluated nuclear data tables). Only the principal lines are kept: enough for the demo
cases to give physically sensible numbers, not a reference set. Minor branches below 0.1 % are
folded into the main branch; chains end at daughters whose half-life exceeds 1e5 years.

Beta spectra are allowed shapes with a non-relativistic Fermi function, times a shape factor
exp(b E/E0) whose b is chosen so that each branch's mean energy equals the tabulated mean
(this stands in for forbidden-transition shape factors); the branches are summed and normalised
to the beta yield, on the 150-point energy grid the programs use.

Usage: make_decay_data.py <output folder>
"""
import math
import os
import sys

import numpy as np

# name: (half-life text, unit, mode, Z of daughter, [(daughter, branch)],
#        photons [(code, yield %, MeV)], betas [(yield %, mean MeV, endpoint MeV)],
#        electrons [(code, yield %, MeV)], alphas [(yield %, MeV)])
NUCLIDES = {
    "H-3": ("12.32", "y ", "B-", 2, [], [], [(100.0, 0.005680, 0.018591)], [], []),
    "C-14": ("5700", "y ", "B-", 7, [], [], [(100.0, 0.049470, 0.156476)], [], []),
    "Co-60": ("5.2714", "y ", "B-", 28, [],
              [(2, 0.0079, 0.00748), (1, 99.85, 1.173228), (1, 99.9826, 1.332492)],
              [(99.88, 0.09577, 0.31788), (0.12, 0.6258, 1.4917)], [], []),
    "Sr-90": ("28.79", "y ", "B-", 39, [("Y-90", 1.0)], [], [(100.0, 0.19580, 0.5460)], [], []),
    "Y-90": ("64.00", "h ", "B-", 40, [], [], [(99.983, 0.93270, 2.2801)], [], []),
    "I-131": ("8.0252", "d ", "B-", 54, [("Xe-131m", 0.01086)],
              [(2, 2.59, 0.02978), (2, 1.32, 0.03364), (1, 2.607, 0.080185), (1, 6.12, 0.284305),
               (1, 81.5, 0.364490), (1, 7.16, 0.636989), (1, 1.77, 0.722911)],
              [(2.08, 0.06936, 0.2478), (7.23, 0.09662, 0.3340), (89.6, 0.19158, 0.6063),
               (0.39, 0.28349, 0.8069)],
              [(7, 5.70, 0.02480), (6, 3.63, 0.04562), (6, 1.55, 0.32978)], []),
    "Xe-131m": ("11.84", "d ", "IT", 54, [],
                [(2, 8.3, 0.00411), (2, 44.0, 0.02978), (2, 10.2, 0.03364), (1, 1.95, 0.163930)],
                [], [(7, 6.9, 0.02450), (6, 61.0, 0.12937), (6, 28.5, 0.15894), (6, 6.5, 0.16314)], []),
    "Cs-137": ("30.08", "y ", "B-", 56, [("Ba-137m", 0.944)], [],
               [(94.4, 0.17436, 0.5140), (5.6, 0.41626, 1.1756)], [], []),
    "Ba-137m": ("2.552", "m ", "IT", 56, [],
                [(2, 0.95, 0.00447), (2, 5.89, 0.03219), (2, 1.38, 0.03645), (1, 89.9, 0.661657)],
                [], [(7, 0.8, 0.02640), (6, 7.79, 0.624216), (6, 1.40, 0.655668)], []),
    "Po-210": ("138.376", "d ", "A", 82, [], [(1, 0.00104, 0.803060)], [], [], [(100.0, 5.30433)]),
    "Pu-239": ("24110", "y ", "A", 92, [("U-235", 1.0)],
               [(2, 4.4, 0.01362), (1, 0.0519, 0.051624), (1, 0.0046, 0.375054)], [],
               [(6, 2.9, 0.03020)], [(11.94, 5.1055), (17.11, 5.1443), (70.77, 5.1566)]),
    "U-235": ("7.04E8", "y ", "A", 90, [],
              [(2, 31.0, 0.01300), (1, 10.96, 0.143760), (1, 57.2, 0.185715), (1, 5.08, 0.205316)], [],
              [(6, 22.0, 0.11720)], [(5.7, 4.2147), (18.9, 4.3661), (57.0, 4.3980), (3.8, 4.5566),
                                     (5.0, 4.5964)]),
    "Am-241": ("432.6", "y ", "A", 93, [("Np-237", 1.0)],
               [(2, 37.0, 0.01390), (1, 2.27, 0.026345), (1, 35.9, 0.059541)], [],
               [(6, 30.0, 0.02110), (6, 8.0, 0.03760)], [(1.66, 5.3881), (13.1, 5.44280), (84.8, 5.48556)]),
    "Np-237": ("2.144E6", "y ", "A", 91, [],
               [(2, 51.0, 0.01380), (1, 14.12, 0.029374), (1, 12.26, 0.086477)], [],
               [(6, 50.0, 0.06290)], [(9.3, 4.7660), (23.2, 4.7713), (47.64, 4.7880)]),
    "Ra-226": ("1600", "y ", "A", 86, [("Rn-222", 1.0)], [(2, 0.8, 0.0116), (1, 3.64, 0.186211)], [],
               [(6, 2.5, 0.0850)], [(6.16, 4.601), (93.84, 4.78434)]),
    "Rn-222": ("3.8235", "d ", "A", 84, [("Po-218", 1.0)], [(1, 0.078, 0.5100)], [], [], [(99.92, 5.48948)]),
    "Po-218": ("3.098", "m ", "A", 82, [("Pb-214", 1.0)], [], [], [], [(99.98, 6.00235)]),
    "Pb-214": ("26.8", "m ", "B-", 83, [("Bi-214", 1.0)],
               [(2, 6.0, 0.07486), (2, 10.1, 0.07710), (1, 1.1, 0.053228), (1, 7.27, 0.241997),
                (1, 18.41, 0.295224), (1, 35.6, 0.351932)],
               [(2.76, 0.1754, 0.4840), (48.9, 0.2072, 0.6720), (42.2, 0.2261, 0.7290), (6.3, 0.3362, 1.0190)],
               [(6, 9.0, 0.1609), (6, 6.0, 0.2053), (7, 5.0, 0.0570)], []),
    "Bi-214": ("19.9", "m ", "B-", 84, [("Po-214", 1.0)],
               [(1, 45.49, 0.609320), (1, 4.89, 0.768356), (1, 3.10, 0.934061), (1, 14.91, 1.120287),
                (1, 5.83, 1.238111), (1, 3.99, 1.377669), (1, 15.31, 1.764494), (1, 4.91, 2.204210)],
               [(8.2, 0.4921, 1.4230), (17.0, 0.5260, 1.5050), (17.5, 0.5395, 1.5400), (8.3, 0.6482, 1.8940),
                (19.1, 1.2694, 3.2720), (29.9, 0.4000, 1.1500)],
               [(6, 1.5, 0.5436)], []),
    "Po-214": ("164.3", "us", "A", 82, [("Pb-210", 1.0)], [(1, 0.0104, 0.79906)], [], [], [(99.99, 7.68682)]),
    "Pb-210": ("22.20", "y ", "B-", 83, [("Bi-210", 1.0)], [(2, 24.0, 0.01080), (1, 4.25, 0.046539)],
               [(84.0, 0.00420, 0.01700), (16.0, 0.01610, 0.06350)],
               [(6, 58.0, 0.03020), (6, 16.0, 0.04350), (7, 36.0, 0.00800)], []),
    "Bi-210": ("5.012", "d ", "B-", 84, [("Po-210", 1.0)], [], [(100.0, 0.38930, 1.16210)], [], []),
    "Cf-252": ("2.645", "y ", "A SF", 96, [("Cm-248", 0.96908)], [(1, 0.0140, 0.043400)], [], [],
               [(15.2, 6.0757), (81.6, 6.1181)]),
    "Cm-248": ("3.48E5", "y ", "A SF", 94, [], [], [], [], [(16.5, 5.0349), (75.0, 5.0785)]),
}

# Spontaneous fission: (branch per 100 decays, mean neutrons per fission). The index lists it as
# the last daughter (record 9999, fraction branch/100); the fission record ends the nuclide's
# radiation records (code 9, the branch as its yield, the neutrons per fission as its energy).
SPONTANEOUS_FISSION = {"Cf-252": (3.092, 3.7676), "Cm-248": (8.39, 3.13)}
FISSION_RECORD = 9999

ALPHA_FINE = 1.0 / 137.035999
ME = 0.51099895  # electron rest energy, MeV


def energy_grid():
    """The 150-point grid of beta-spectrum energies (MeV), single precision."""
    base = [1.0, 1.1, 1.2, 1.3, 1.4, 1.5, 1.6, 1.8, 2.0, 2.2, 2.4, 2.6, 2.8, 3.0, 3.2, 3.6, 4.0,
            4.5, 5.0, 5.5, 6.0, 6.5, 7.0, 7.5, 8.0, 8.5, 9.0]
    grid = [np.float32(0.0)] + [np.float32(np.float32(b) * np.float32(1e-4)) for b in base]
    i = 1
    while len(grid) < 150:
        for j in range(2, 29):
            if len(grid) >= 150:
                break
            grid.append(np.float32(np.float32(10 ** i) * grid[j - 1]))
        i += 1
    return np.array(grid[:150], dtype=np.float32)


def allowed_shape(e, e0, z):
    """Allowed beta-minus spectrum shape (unnormalised) at kinetic energy e below endpoint e0."""
    if e <= 0.0 or e >= e0:
        return 0.0
    w = e + ME
    p = math.sqrt(w * w - ME * ME)
    eta = ALPHA_FINE * z * w / p
    fermi = 2 * math.pi * eta / (1 - math.exp(-2 * math.pi * eta))
    return p * w * (e0 - e) ** 2 * fermi


def shape_exponent(base, fine, e0, mean):
    """b such that the spectrum base(x) exp(b x), x = E/E0, has the given mean energy."""
    def mean_of(b):
        w = base * np.exp(b * fine)
        return np.trapz(w * fine * e0, fine) / np.trapz(w, fine)
    lo, hi = -30.0, 30.0
    for _ in range(200):
        mid = 0.5 * (lo + hi)
        if mean_of(mid) < mean:
            lo = mid
        else:
            hi = mid
    return 0.5 * (lo + hi)


def spectrum(betas, z, grid):
    """Points (count, Emax, values): the summed spectrum in betas per MeV per decay."""
    emax = max(b[2] for b in betas)
    below = [k for k in range(150) if grid[k] < np.float32(round(emax, 5))]
    n = below[-1] + 2  # last grid point below Emax, then the end point itself
    energies = [float(grid[k]) for k in range(n - 1)] + [emax]
    values = np.zeros(n)
    fine = np.linspace(0.0, 1.0, 4001)
    for yld, mean, e0 in betas:
        base = np.array([allowed_shape(x * e0, e0, z) for x in fine])
        b = shape_exponent(base, fine, e0, mean)
        shape = base * np.exp(b * fine)
        norm = np.trapz(shape, fine * e0)
        for k, e in enumerate(energies):
            values[k] += yld * 0.01 * allowed_shape(e, e0, z) * math.exp(b * e / e0) / norm
    return n, emax, values


def pad(text, width):
    assert len(text) <= width, (text, width)
    return text + " " * (width - len(text))


def write_records(path, records, width):
    with open(path, "wb") as f:
        for r in records:
            f.write((pad(r, width) + "\r\n").encode("ascii"))


def main(out):
    os.makedirs(out, exist_ok=True)
    grid = energy_grid()
    names = sorted(NUCLIDES, key=lambda n: pad(n, 7))
    recno = {n: k + 2 for k, n in enumerate(names)}
    index = ["%4d%4d" % (2, len(names) + 1)]
    rad, bet = [], []
    for name in names:
        half, unit, mode, z, daus, phot, betas, elec, alph = NUCLIDES[name]
        lt10 = [p for p in phot if p[2] < 0.010]
        ge10 = [p for p in phot if p[2] >= 0.010]
        rad_off = len(rad)
        for code, y, e in lt10 + ge10:
            rad.append("%1d%12.5E%12.5E" % (code, y, e))
        for y, mean, _e0 in betas:
            rad.append("%1d%12.5E%12.5E" % (5, y, mean))
        for code, y, e in elec:
            rad.append("%1d%12.5E%12.5E" % (code, y, e))
        for y, e in alph:
            rad.append("%1d%12.5E%12.5E" % (8, y, e))
        fission = SPONTANEOUS_FISSION.get(name)
        if fission:
            rad.append("%1d%12.5E%12.5E" % (9, fission[0], fission[1]))
        rad_cnt = len(rad) - rad_off
        bet_rec, bet_pts = 0, 0
        if betas:
            bet_rec = len(bet) + 1
            bet_pts, emax, values = spectrum(betas, z, grid)
            bet.append(name)
            bet.append("%9.3E" % emax)
            bet.extend("%9.3E" % v for v in values)
        dau_list = [(recno[d], b) for d, b in daus]
        if fission:
            dau_list.append((FISSION_RECORD, fission[0] * 0.01))
        dau_fields = ""
        for k in range(3):
            if k < len(dau_list):
                dau_fields += "%4d%11.4E" % dau_list[k]
            else:
                dau_fields += "%4d%11s" % (0, "0.0")
        e_alpha = sum(y * 0.01 * e for y, e in alph)
        e_beta = sum(y * 0.01 * m for y, m, _ in betas) + sum(y * 0.01 * e for _, y, e in elec)
        e_gamma = sum(y * 0.01 * e for _, y, e in phot)
        rec = (pad(name, 7) + pad(half, 8) + unit + pad(mode, 8) + "%7d%5d%6d%4d" % (rad_off, rad_cnt, bet_rec, bet_pts)
               + dau_fields + "%7.4f%8.5f%8.5f" % (e_alpha, e_beta, e_gamma)
               + "%4d%4d%4d%5d%4d%3d" % (len(lt10), len(ge10), len(betas), len(elec), len(alph), 1 if fission else 0))
        assert len(rec) == 139, (name, len(rec))
        index.append(rec)
    write_records(os.path.join(out, "demo.ndx"), index, 160)
    write_records(os.path.join(out, "demo.rad"), rad, 25)
    write_records(os.path.join(out, "demo.bet"), bet, 9)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "data/dat/nuc")
