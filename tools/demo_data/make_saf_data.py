#!/usr/bin/env python3
"""Writes the demo standard names, region masses and absorbed-fraction files.

Output (folder arguments default to the repository's data tree):
  dat/mis/STDNAMES.TXT              standard source, target and age names
  dat/saf/RegMass.<sfx>             region masses for A00 A01 A05 A10 A15 AM AF
  dat/saf/PSAFTX66.<sfx>            photon specific absorbed fractions (every source-target pair)
  dat/saf/ElAlphAF.<sfx>            electron and alpha absorbed fractions
  dat/saf/AF_Alpha.lng, AF_Elec.lng respiratory-tract absorbed fractions against energy

Photon model (water, density 1): an organ is a sphere of its reference mass at a fixed centre.
- Self-absorption: AF = 1 - exp(-mu_en * 3r/4); 3r/4 is the mean escape distance from a uniform
  source in a sphere of radius r, so the small-organ limit mu_en * 3r/4 is exact.
- Cross-fire: point-kernel mu_en (1 + mu d) exp(-mu d) / (4 pi d^2) with a linear build-up
  factor, at the distance d between centres widened to d^2 + 3/5 (r_s^2 + r_t^2) (the mean
  square radius of a uniform sphere), limited to 1 / target mass.
- Tissues spread through the body (bone, marrow, muscle, skin, blood, whole body): the whole
  body's self-absorbed fraction over the body mass; twice that between the skeletal tissues,
  half of it for skin.
mu and mu_en are the tabulated attenuation and energy-absorption coefficients of liquid water.

Electrons and alphas outside the respiratory tract are absorbed where they are emitted: AF 1
for a target from the source of the same region (walls from contents are set by the program).
Respiratory tract: planar airway wall, source and target layers at the ICRP-66 depths, straight
paths of the particle's range with uniform energy loss, isotropic emission; energy carried into
the airway lumen is lost. Ranges: electrons by the Katz-Penfold fit in water, alphas by the
Geiger rule (air range 0.318 E^1.5 cm) scaled to tissue (10.3 um per cm of air).

Usage: make_saf_data.py [data folder]
"""
import math
import os
import sys

import numpy as np

import demo_regions as R

SAF_E = [0.01, 0.015, 0.02, 0.03, 0.05, 0.1, 0.2, 0.5, 1.0, 1.5, 2.0, 4.0]
# Liquid water, cm^2/g: total attenuation mu/rho and energy absorption mu_en/rho.
MU = [5.329, 1.673, 0.8096, 0.3756, 0.2269, 0.1707, 0.1370, 0.09687, 0.07072, 0.05754, 0.04942,
      0.03403]
MU_EN = [4.944, 1.374, 0.5503, 0.1557, 0.04223, 0.02546, 0.02967, 0.03299, 0.03103, 0.02833,
         0.02608, 0.02066]
N_SOURCE_SLOTS, N_TARGET_SLOTS = 60, 37
PHOTON_RECL = 126


def write_lines(path, lines):
    with open(path, "wb") as f:
        for line in lines:
            f.write((line.rstrip() + "\r\n").encode("ascii"))


def write_records(path, records, width):
    with open(path, "wb") as f:
        for r in records:
            assert len(r) <= width, r
            f.write((r.ljust(width) + "\r\n").encode("ascii"))


# ----------------------------------------------------------------------------- names, masses
def std_names_lines():
    lines = ["SOURCE REGIONS"]
    lines += ["%-8s %s" % (name, flag) for name, flag, _k, _m in R.SOURCES]
    lines += ["END SOURCE REGIONS", "TARGET REGIONS"]
    lines += ["%-8s y" % name for name, _k, _m in R.TARGETS]
    lines += ["END TARGET REGIONS", "AGE NAMES"]
    lines += ["%-20s" % a for a in R.AGES]
    lines += ["END AGE NAMES"]
    return lines


def mass_text(m):
    return "%10.4E" % m


def reg_mass_lines(age):
    text = "%-20s" % R.AGES[age]
    lines = [text, "MASS TARGET"]
    lines += ["%-8s  %s" % (n, mass_text(R.target_mass(e, age))) for e in R.TARGETS for n in [e[0]]]
    lines += ["END T MASS", text, "MASS SOURCE"]
    # The derived masses ("Other", "BT-Soft") come first with 0: the readers form them.
    order = [e for e in R.SOURCES if e[3] is None] + [e for e in R.SOURCES if e[3] is not None]
    lines += ["%-8s  %s" % (e[0], mass_text(R.source_mass(e, age))) for e in order]
    lines += ["END S MASS"]
    return lines


# ----------------------------------------------------------------------------- photons
def radius(mass_kg):
    return (3.0 * mass_kg * 1000.0 / (4.0 * math.pi)) ** (1.0 / 3.0)


def self_af(mass_kg, k):
    return 1.0 - math.exp(-MU_EN[k] * 0.75 * radius(mass_kg))


def photon_saf(skey, tkey, age):
    """SAF (1/kg) at the 12 energies for a source organ key and a target organ key."""
    body = R.geometry_mass("body", age)
    out = []
    for k in range(len(SAF_E)):
        wb = self_af(body, k) / body
        if skey in R.DISTRIBUTED or tkey in R.DISTRIBUTED:
            if skey in R.BONE_GROUP and tkey in R.BONE_GROUP:
                v = 2.0 * wb
            elif "skin" in (skey, tkey):
                v = 0.5 * wb
            else:
                v = wb
        elif skey == tkey:
            m = R.geometry_mass(skey, age)
            v = self_af(m, k) / m
        else:
            ms, mt = R.geometry_mass(skey, age), R.geometry_mass(tkey, age)
            cs, ct = R.centre(skey, age), R.centre(tkey, age)
            d2 = sum((a - b) ** 2 for a, b in zip(cs, ct)) + 0.6 * (radius(ms) ** 2 + radius(mt) ** 2)
            d = math.sqrt(d2)
            v = 1000.0 * MU_EN[k] * (1.0 + MU[k] * d) * math.exp(-MU[k] * d) / (4.0 * math.pi * d2)
            v = min(v, 1.0 / mt)
        out.append(v if v >= 1e-30 else 0.0)
    return out


def photon_records(age):
    recs = ["%-20s" % R.AGES[age], "PHOTON SAFS"]
    for s in range(len(R.SOURCES)):
        sname, _f, skey, _m = R.SOURCES[s]
        for t in range(N_TARGET_SLOTS):
            if t < len(R.TARGETS):
                tname, tkey, _tm = R.TARGETS[t]
                safs = photon_saf(skey, tkey, age)
            else:
                tname, safs = "", [0.0] * 12
            recs.append("%-8s  %-8s" % (tname, sname) + "".join("%9.3E" % v for v in safs))
    return recs


# ----------------------------------------------------------------------------- electrons, alphas
SELF_PAIRS_EXTRA = [("Lng_Tiss", "Lng_Cont"), ("Lng_Tiss", "TB_Cont"), ("Lng_Tiss", "P_Cont"),
                    ("Lung_TB", "TB_Cont"), ("Lung_P", "P_Cont"), ("Lung_NP", "NP_Cont")]


def el_alpha_lines(age):
    sources = {e[0].lower(): e[0] for e in R.SOURCES}
    pairs = [(t[0], sources[t[0].lower()]) for t in R.TARGETS if t[0].lower() in sources]
    pairs += SELF_PAIRS_EXTRA
    text = "%-20s" % R.AGES[age]
    lines = [text, "ELECTRON AFS"]
    lines += ["%-8s  %-8s %10.4E" % (t, s, 1.0) for t, s in pairs]
    lines += ["END ELECTRON AFS", text, "ALPHA AFS"]
    lines += ["%-8s  %-8s %10.4E" % (t, s, 1.0) for t, s in pairs]
    lines += ["END ALPHA AFS"]
    return lines


# Layers of the airway wall, depth in micrometres below the epithelial surface (negative: mucus).
RT_LAYERS = {
    "et1-sur": (0.0, 0.5), "et1-bas": (40.0, 100.0),
    "et2-sur": (-15.0, 0.0), "et2-bnd": (0.0, 50.0), "et2-seq": (50.0, 60.0), "et2-bas": (40.0, 90.0),
    "bbi-gel": (-11.0, -6.0), "bbi-sol": (-6.0, 0.0), "bbi-bnd": (0.0, 50.0), "bbi-seq": (50.0, 60.0),
    "bbi-sec": (10.0, 40.0), "bbi-bas": (35.0, 50.0),
    "bbe-gel": (-4.0, -2.0), "bbe-sol": (-2.0, 0.0), "bbe-bnd": (0.0, 20.0), "bbe-seq": (20.0, 25.0),
    "bbe-sec": (4.0, 12.0),
}
RT_PAIRS = [("ET1-sur", "ET1-bas"), ("ET2-sur", "ET2-bas"), ("ET2-bnd", "ET2-bas"), ("ET2-seq", "ET2-bas"),
            ("BBi-gel", "BBi-sec"), ("BBi-sol", "BBi-sec"), ("BBi-bnd", "BBi-sec"), ("BBi-seq", "BBi-sec"),
            ("BBi-gel", "BBi-bas"), ("BBi-sol", "BBi-bas"), ("BBi-bnd", "BBi-bas"), ("BBi-seq", "BBi-bas"),
            ("bbe-gel", "bbe-sec"), ("bbe-sol", "bbe-sec"), ("bbe-bnd", "bbe-sec"), ("bbe-seq", "bbe-sec")]
ALPHA_E = [2.0 + 0.5 * i for i in range(15)]
ELEC_E = [0.01, 0.015, 0.02, 0.03, 0.04, 0.05, 0.06, 0.08, 0.1, 0.15, 0.2, 0.3, 0.4, 0.5, 0.6, 0.8,
          1.0, 1.5, 2.0, 3.0, 4.0, 5.0, 6.0, 8.0, 10.0]


def electron_range_um(e):
    if e <= 2.5:
        n = 1.265 - 0.0954 * math.log(e)
        return 0.412 * e ** n * 1.0e4
    return (0.530 * e - 0.106) * 1.0e4


def alpha_range_um(e):
    return 10.3 * 0.318 * e ** 1.5


def layer_af(src, tgt, rng):
    """Fraction of the emitted energy absorbed in the target layer (planar wall model)."""
    s1, s2 = RT_LAYERS[src]
    a, b = RT_LAYERS[tgt]
    floor = min(s1, 0.0)  # the lumen begins above the source layer or at the surface
    z0 = np.linspace(s1, s2, 41)[:, None]
    mu = np.linspace(-1.0, 1.0, 2001)[None, :]
    mu = np.where(np.abs(mu) < 1e-9, 1e-9, mu)
    end = z0 + mu * rng
    lo = np.minimum(z0, end)
    hi = np.maximum(z0, end)
    seg_lo = np.maximum(lo, max(a, floor))
    seg_hi = np.minimum(hi, b)
    inside = np.clip(seg_hi - seg_lo, 0.0, None)
    frac = inside / (np.abs(mu) * rng)
    return float(np.trapz(np.mean(frac, axis=0), mu[0]) / 2.0)


def rt_table_lines(energies, range_fn):
    n = len(RT_PAIRS)
    lines = ["%d %d" % (n, len(energies)),
             " " * 7 + "".join("%-8s" % s for s, _t in RT_PAIRS),
             " " * 7 + "".join("%-8s" % t for _s, t in RT_PAIRS)]
    for e in energies:
        vals = [layer_af(s.lower(), t.lower(), range_fn(e)) for s, t in RT_PAIRS]
        lines.append("%6.3f" % e + "".join("%8.2E" % v for v in vals))
    return lines


def main(data):
    mis, saf = os.path.join(data, "dat", "mis"), os.path.join(data, "dat", "saf")
    os.makedirs(mis, exist_ok=True)
    os.makedirs(saf, exist_ok=True)
    assert len(R.SOURCES) <= N_SOURCE_SLOTS and len(R.TARGETS) <= N_TARGET_SLOTS
    write_lines(os.path.join(mis, "STDNAMES.TXT"), std_names_lines())
    for age, sfx in enumerate(R.SUFFIXES):
        write_lines(os.path.join(saf, "RegMass." + sfx), reg_mass_lines(age))
        write_records(os.path.join(saf, "PSAFTX66." + sfx), photon_records(age), PHOTON_RECL)
        write_lines(os.path.join(saf, "ElAlphAF." + sfx), el_alpha_lines(age))
    write_lines(os.path.join(saf, "AF_Alpha.lng"), rt_table_lines(ALPHA_E, alpha_range_um))
    write_lines(os.path.join(saf, "AF_Elec.lng"), rt_table_lines(ELEC_E, electron_range_um))


if __name__ == "__main__":
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    main(sys.argv[1] if len(sys.argv) > 1 else "data")
