#!/usr/bin/env python3
"""Writes the demo response data of the external-exposure program into <data>/dat/ext.

Seven photon response files (one per geometry), four electron skin response files, three
bremsstrahlung files and the nuclide list EXTDEMO.INP. Every number comes from a simple,
documented model and published coefficients; the files demonstrate the program, they are not
reference data.

Photon responses, 12 energies 0.01-10 MeV, Sv/s per unit source emitting one photon a decay:
  air kerma at 1 m above the ground (Gy/s) times an organ factor
      (mu_en/rho tissue / mu_en/rho air) (1 + mu d) exp(-mu d)
  with an effective tissue depth d per organ (tissue taken as liquid water, 1 g/cm^3).
  - air submersion (per Bq/m^3): half the infinite-medium kerma, S E / rho_air / 2;
  - soil surface (per Bq/cm^2): uncollided fluence from an infinite plane through 1 m of air
    with linear buildup B = 1 + mu r: phi = [E1(b) + exp(-b)] / 2, b = mu_air h;
  - soil layers of 1, 5, 15 cm and infinite thickness (per Bq/cm^3) of silica (SiO2,
    1.6 g/cm^3) under 1 m of air: the plane result integrated over depth,
    phi = [E2(b0) - E2(b1) + exp(-b0) - exp(-b1)] / (2 mu_soil), b0 = mu_air h, b1 = b0 + mu_soil L;
  - water immersion (per Bq/m^3): S E / rho_water for every organ (absorbed where emitted).
  The program's geometry factor (1e-4 surface, 1e-6 layers) turns the per-cm values into the
  grid units per m^2 and per m^3.
Skin responses (divided by the program's skin factor 8.5643481E-18): electrons of energy E on
  straight paths with uniform energy loss over their range R(E) (Katz and Penfold:
  R = 412 E^(1.265 - 0.0954 ln E) mg/cm^2 up to 2.5 MeV, 530 E - 106 above), emitted
  isotropically; the dose at the skin's depth t = 7 mg/cm^2 (0.07 mm) behind a layer X0:
  - volume source in a half space of density rho (air, water; soil with 1 m of air between):
    S E / (2 R rho) [R - X0 - X0 ln(R/X0)],  X0 = t (air, water) or t + rho_air h (soil);
  - plane source under 1 m of air: S E / (2 R) ln(R / X0), X0 = t + rho_air h.
  Points on a logarithmic grid from the first energy with a positive value to 10 MeV.
Bremsstrahlung (thick target, Kramers' spectrum scaled to the radiative yield
  Y = 6e-4 Z E / (1 + 6e-4 Z E)): value 100 r dN/dk = 0.12 Z (1 - r) / (1 + 6e-4 Z E), E the
  electron energy in MeV, r = k / E; Z = 7.6 air, 7.4 water, 11 soil; 27 rows from 10 keV to
  30 MeV.
Coefficients mu/rho and mu_en/rho (cm^2/g): tabulated values for dry air, liquid water, and
  oxygen and silicon (mixed by mass for SiO2), rounded.

Usage: make_ext_data.py <data folder>           writes <data folder>/dat/ext
       make_ext_data.py --check <data folder>   compares the files there with fresh ones
"""
import filecmp
import math
import os
import sys
import tempfile

import numpy as np
from scipy.special import expn

ENERGIES = [0.01, 0.015, 0.02, 0.03, 0.05, 0.1, 0.2, 0.5, 1.0, 2.0, 5.0, 10.0]  # MeV

# (mu/rho, mu_en/rho), cm^2/g, at ENERGIES.
AIR = [(5.120, 4.742), (1.614, 1.334), (0.7779, 0.5389), (0.3538, 0.1537), (0.2080, 0.04098),
       (0.1541, 0.02325), (0.1233, 0.02672), (0.08712, 0.02966), (0.06358, 0.02789),
       (0.04447, 0.02345), (0.02751, 0.01740), (0.02045, 0.01450)]
WATER = [(5.329, 4.944), (1.673, 1.374), (0.8096, 0.5503), (0.3756, 0.1557), (0.2269, 0.04223),
         (0.1707, 0.02546), (0.1370, 0.02967), (0.09687, 0.03299), (0.07072, 0.03103),
         (0.04942, 0.02608), (0.03031, 0.01915), (0.02219, 0.01566)]
OXYGEN = [5.952, 1.836, 0.8651, 0.3779, 0.2132, 0.1551, 0.1237, 0.08729, 0.06372, 0.04460,
          0.02763, 0.02068]
SILICON = [33.89, 10.34, 4.464, 1.436, 0.4385, 0.1835, 0.1264, 0.08758, 0.06361, 0.04481,
           0.02910, 0.02330]
W_O, W_SI = 0.5326, 0.4674          # mass fractions of SiO2
RHO_AIR = 1.205e-3                  # g/cm^3
RHO_WATER = 1.0
RHO_SOIL = 1.6
HEIGHT = 100.0                      # cm above the ground
MEV_G_TO_GY = 1.602177e-13 * 1000.0  # MeV/g -> J/kg
SKIN_DEPTH = 7.0e-3                 # g/cm^2 (0.07 mm)
SKIN_FAC = 8.5643481e-18

# The 25 organs in file order, with an effective depth (cm of tissue) below the body surface.
ORGANS = [("Adrenals", 10.0), ("Bone_Surface", 5.0), ("Brain", 8.0), ("Breasts", 2.0),
          ("Esophagus", 10.0), ("GB_Wall", 8.0), ("Ht_Wall", 8.0), ("Kidneys", 8.0),
          ("LLI_Wall", 8.0), ("Liver", 8.0), ("Lng_Tiss", 6.0), ("Muscle", 4.0), ("Ovaries", 8.0),
          ("Pancreas", 10.0), ("R_Marrow", 6.0), ("SI_Wall", 8.0), ("Skin", 0.007),
          ("Spleen", 8.0), ("St_Wall", 8.0), ("Testes", 2.0), ("Thymus", 6.0), ("Thyroid", 2.0),
          ("UB_Wall", 8.0), ("ULI_Wall", 8.0), ("Uterus", 8.0)]

# Photon response file, its geometry and its title.
PHOTON_FILES = [
    ("subresp.dat", "air", None, "Air submersion, semi-infinite cloud, per Bq/m^3"),
    ("immresp.dat", "water", None, "Water immersion, infinite water, per Bq/m^3"),
    ("grdsurf.dat", "surface", None, "Contaminated soil surface, per Bq/cm^2"),
    ("grdvol1.dat", "layer", 1.0, "Soil layer 1 cm thick, per Bq/cm^3"),
    ("grdvol5.dat", "layer", 5.0, "Soil layer 5 cm thick, per Bq/cm^3"),
    ("grdvol15.dat", "layer", 15.0, "Soil layer 15 cm thick, per Bq/cm^3"),
    ("grdinfin.dat", "layer", math.inf, "Soil of infinite thickness, per Bq/cm^3"),
]
SKIN_FILES = [
    ("subskin.dat", "volume", RHO_AIR, 0.0, 1e-6, "Skin response, air submersion (per Bq/m^3)"),
    ("immskin.dat", "volume", RHO_WATER, 0.0, 1e-6, "Skin response, water immersion (per Bq/m^3)"),
    ("grdskin.dat", "plane", None, RHO_AIR * HEIGHT, 1e-4, "Skin response, soil surface (per Bq/m^2)"),
    ("skinvol.grd", "volume", RHO_SOIL, RHO_AIR * HEIGHT, 1e-6, "Skin response, soil volume (per Bq/m^3)"),
]
BREM_FILES = [("bremair.dat", 7.6, "air"), ("bremwat.dat", 7.4, "water"), ("bremsoil.dat", 11.0, "soil")]
FRACTIONS = [0.0, 0.05, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 0.95]


def soil_mu_over_rho(j):
    return W_O * OXYGEN[j] + W_SI * SILICON[j]


def kerma(geometry, j, thickness):
    """Air kerma at 1 m (Gy/s) per unit source emitting one photon of ENERGIES[j]."""
    e = ENERGIES[j]
    mu_a, mu_en_a = AIR[j]
    b0 = mu_a * RHO_AIR * HEIGHT
    if geometry == "air":
        return e * MEV_G_TO_GY * 1e-6 / RHO_AIR / 2.0  # per Bq/m^3: 1e-6 per cm^3
    if geometry == "surface":
        phi = (expn(1, b0) + math.exp(-b0)) / 2.0
        return phi * e * mu_en_a * MEV_G_TO_GY
    mu_s = soil_mu_over_rho(j) * RHO_SOIL
    if math.isinf(thickness):
        tail = 0.0
    else:
        b1 = b0 + mu_s * thickness
        tail = expn(2, b1) + math.exp(-b1)
    phi = (expn(2, b0) + math.exp(-b0) - tail) / (2.0 * mu_s)
    return phi * e * mu_en_a * MEV_G_TO_GY


def organ_factor(j, depth):
    mu_w, mu_en_w = WATER[j]
    mu_en_a = AIR[j][1]
    x = mu_w * RHO_WATER * depth
    return (mu_en_w / mu_en_a) * (1.0 + x) * math.exp(-x)


def photon_table(geometry, thickness):
    rows = []
    for name, depth in ORGANS:
        values = []
        for j, e in enumerate(ENERGIES):
            if geometry == "water":
                v = e * MEV_G_TO_GY * 1e-6 / RHO_WATER
            else:
                v = kerma(geometry, j, thickness) * organ_factor(j, depth)
            assert v > 0.0 and math.isfinite(v), (name, e)
            values.append(v)
        rows.append((name, values))
    return rows


def write_lines(path, lines):
    with open(path, "w", newline="") as f:
        for line in lines:
            f.write(line + "\r\n")


def write_photon_file(folder, file, geometry, thickness, title):
    lines = [" " + title,
             " Organ dose-equivalent rate (Sv/s) per photon of each energy; demonstration data",
             " written by make_ext_data.py (see dat/README)"]
    lines.append(" Energy (MeV)    " + "".join("%10.3E" % e for e in ENERGIES))
    lines.append(" Organ")
    for name, values in photon_table(geometry, thickness):
        lines.append(" %-16s" % name + "".join("%10.3E" % v for v in values))
    write_lines(os.path.join(folder, file), lines)


def electron_range(e):
    """Katz-Penfold range, g/cm^2."""
    if e <= 2.5:
        return 412.0 * e ** (1.265 - 0.0954 * math.log(e)) * 1e-3
    return (530.0 * e - 106.0) * 1e-3


def skin_dose(kind, rho, layer, unit, e):
    """Sv/s at the skin's depth per unit source emitting one electron of energy e."""
    r = electron_range(e)
    x0 = SKIN_DEPTH + layer
    if r <= x0:
        return 0.0
    if kind == "plane":
        d = e / (2.0 * r) * math.log(r / x0)
    else:
        d = e / (2.0 * r * rho) * (r - x0 - x0 * math.log(r / x0))
    return d * unit * MEV_G_TO_GY


def write_skin_file(folder, file, kind, rho, layer, unit, title):
    grid = np.geomspace(0.01, 10.0, 400)
    first = next(e for e in grid if skin_dose(kind, rho, layer, unit, e) > 0.0)
    energies = np.geomspace(first, 10.0, 30)
    values = [skin_dose(kind, rho, layer, unit, e) / SKIN_FAC for e in energies]
    assert all(v > 0.0 for v in values), file
    assert all(b > a for a, b in zip(values, values[1:])), file + " must rise"
    lines = [" " + title + "; demonstration data, make_ext_data.py", "%d" % len(energies)]
    lines += ["%12.5E, %12.5E" % (e, v) for e, v in zip(energies, values)]
    write_lines(os.path.join(folder, file), lines)


def write_brem_file(folder, file, z, medium):
    rows = np.geomspace(10.0, 30000.0, 27)  # keV
    lines = ["Bremsstr", "ahlung, " + medium, "Z = %.1f" % z, "E(keV), 100 r dN/dk at r = 0 ... 0.95"]
    for e_kev in rows:
        e = e_kev / 1000.0
        vals = [0.12 * z * (1.0 - r) / (1.0 + 6e-4 * z * e) for r in FRACTIONS]
        # Each row spans two lines; the file is read free-form.
        lines.append("%11.5E " % e_kev + " ".join("%11.5E" % v for v in vals[:6]))
        lines.append("            " + " ".join("%11.5E" % v for v in vals[6:]))
    write_lines(os.path.join(folder, file), lines)


def index_names(data):
    """Nuclide names of the demo decay-data index, in index order."""
    with open(os.path.join(data, "dat", "nuc", "demo.ndx"), "rb") as f:
        lines = f.read().decode("ascii").splitlines()
    first, last = int(lines[0][0:4]), int(lines[0][4:8])
    return [lines[n - 1][0:7].rstrip() for n in range(first, last + 1)]


def write_all(data, folder):
    os.makedirs(folder, exist_ok=True)
    for file, geometry, thickness, title in PHOTON_FILES:
        write_photon_file(folder, file, geometry, thickness, title)
    for file, kind, rho, layer, unit, title in SKIN_FILES:
        write_skin_file(folder, file, kind, rho, layer, unit, title)
    for file, z, medium in BREM_FILES:
        write_brem_file(folder, file, z, medium)
    write_lines(os.path.join(folder, "EXTDEMO.INP"), index_names(data))


def main():
    args = sys.argv[1:]
    check = bool(args) and args[0] == "--check"
    if check:
        args = args[1:]
    if len(args) != 1:
        sys.exit(__doc__)
    data = args[0]
    folder = os.path.join(data, "dat", "ext")
    if not check:
        write_all(data, folder)
        return
    with tempfile.TemporaryDirectory() as fresh:
        write_all(data, fresh)
        names = sorted(os.listdir(fresh))
        bad = [n for n in names if not os.path.exists(os.path.join(folder, n))
               or not filecmp.cmp(os.path.join(fresh, n), os.path.join(folder, n), shallow=False)]
    if bad:
        sys.exit("differ from a fresh run: " + ", ".join(bad))
    print("%d files as written by a fresh run" % len(names))


if __name__ == "__main__":
    main()
