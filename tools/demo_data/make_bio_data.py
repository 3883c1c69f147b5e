#!/usr/bin/env python3
"""Writes the demo biokinetic folder (dat/bio/demo) and the model files beside it.

  dat/bio/demo/<El>.def          systemic models of the demo elements
  dat/bio/demo/<El>.gf1          f1 against age
  dat/bio/demo/$BIODEF.DAT, $F1DEF.DAT   model choice lists (no alternatives in this set)
  dat/bio/demo/icrp30.git        ICRP-30 gastrointestinal tract
  dat/bio/demo/icrp67.bld        urinary bladder emptying
  dat/bio/demo/icrp66?.lng       ICRP-66 respiratory tract, absorption types F, M, S
  dat/bio/demo/icrp30?.lng       ICRP-30 lung model, clearance classes D, W, Y
  dat/bio/demo/ICRP66.DEP        ICRP-66 regional deposition against AMAD
  dat/bio/demo/intakexp.age, timin.dat, writim.dat
  dat/mis/$LNGDEF.DAT            special lung files by element (none in this set)
  dat/mis/lungas.dat             apportionment of the respiratory-tract regions

Systemic models are first-order compartment models with rates in 1/d at the ages 100 d and
1, 5, 10, 15 and 20 years. Their structure and values are rounded from the ICRP systemic models
(alkaline earths, iodine, caesium, tritiated water and the actinides' distribution and
retention fractions); where a model is simplified the docstring of its function says how.
Usage: make_bio_data.py [data folder]
"""
import math
import os
import sys

LN2 = math.log(2.0)
AGES = [100, 365, 1825, 3650, 5475, 7300]
LABELS = ["3 months", "1 year", "5 years", "10 years", "15 years", "Adult"]


def lam(t_days):
    return LN2 / t_days


def per_age(v):
    return list(v) if isinstance(v, (list, tuple)) else [v] * len(AGES)


def write_lines(path, lines):
    with open(path, "wb") as f:
        for line in lines:
            f.write((line.rstrip() + "\r\n").encode("ascii"))


class Model:
    """Transfer list of one model file: (donor, receiver, rates at the file's ages)."""

    def __init__(self, title, ages=AGES, labels=LABELS):
        self.title, self.ages, self.labels, self.rows = title, ages, labels, []

    def add(self, donor, receiver, rate):
        rates = per_age(rate) if len(self.ages) == len(AGES) else [rate] * len(self.ages)
        assert len(donor) <= 10 and len(receiver) <= 10, (donor, receiver)
        assert all(r >= 0 for r in rates), (donor, receiver, rates)
        self.rows.append((donor, receiver, rates))

    def split(self, donor, rate, shares):
        """Outflow of total rate from donor divided among receivers by fractions."""
        for receiver, frac in shares:
            self.add(donor, receiver, [r * f for r, f in zip(per_age(rate), per_age(frac))])

    def lines(self):
        out = [self.title, "%3d" % len(self.ages), "Age groups and transfer rates (1/d)",
               "  Age  Label", "Donor       Receiver   Rates at the ages above"]
        out += ["%5d %-8s" % (a, l) for a, l in zip(self.ages, self.labels)]
        for donor, receiver, rates in self.rows:
            out.append("%-10s  %-10s" % (donor, receiver) + "".join("%11.4E" % r for r in rates))
        out.append("EOF Data")
        return out


# ----------------------------------------------------------------------------- systemic models
BLOOD_FAST = lam(0.25)  # blood clearance with a 6-hour half-time


def model_h():
    """Tritiated water: body water (97 %) and organically bound tritium (3 %), ICRP-56 half-times."""
    m = Model("H: tritiated water; body water and organically bound tritium")
    m.split("Blood", 100.0, [("Other_1", 0.97), ("Other_2", 0.03)])
    m.add("Other_1", "UB_Cont", [lam(t) for t in (3.0, 3.5, 4.6, 5.7, 8.2, 10.0)])
    m.add("Other_2", "UB_Cont", [lam(t) for t in (8.0, 15.0, 19.0, 26.0, 34.0, 40.0)])
    return m


def model_c():
    """Carbon-14 labelled compounds: uniform retention, 40-day half-time in the adult, exhaled."""
    m = Model("C: labelled organic compounds; uniform retention")
    m.add("Blood", "Other", 100.0)
    m.add("Other", "Excreta", [lam(t) for t in (8.0, 10.0, 15.0, 20.0, 30.0, 40.0)])
    return m


def model_co():
    """Cobalt: half to urine at once, 5 % liver, 39 % other tissue, three retention components each."""
    m = Model("Co: liver and other tissue, three retention components")
    k = lam(0.5)
    comps = [(0.6, 6.0), (0.2, 60.0), (0.2, 800.0)]
    shares = [("UB_Cont", 0.50), ("ULI_Cont", 0.06)]
    shares += [("Liver_%d" % (i + 1), 0.05 * f) for i, (f, _t) in enumerate(comps)]
    shares += [("Other_%d" % (i + 1), 0.39 * f) for i, (f, _t) in enumerate(comps)]
    m.split("Blood", k, shares)
    for i, (_f, t) in enumerate(comps):
        m.add("Liver_%d" % (i + 1), "Blood", lam(t))
        m.add("Other_%d" % (i + 1), "Blood", lam(t))
    return m


def alkaline_earth(title, urine, feces, st0, st0_back, surf_scale):
    """Reduced ICRP-67 alkaline-earth model: soft tissue ST0-ST2, bone surfaces, exchangeable and
    non-exchangeable bone volume; non-exchangeable volume returns to blood at the bone turnover
    rate (trabecular and cortical, per year: children faster)."""
    m = Model(title)
    t_turn = [3.0, 1.0, 0.5, 0.35, 0.25, 0.18]
    c_turn = [3.0, 1.0, 0.3, 0.2, 0.1, 0.03]
    m.add("Blood", "UB_Cont", urine)
    m.add("Blood", "ULI_Cont", feces)
    m.add("Blood", "Other_1", st0)
    m.add("Other_1", "Blood", st0_back)
    m.add("Blood", "Other_2", 1.5)
    m.add("Other_2", "Blood", 0.116)
    m.add("Blood", "Other_3", 0.003)
    m.add("Other_3", "Blood", 0.00038)
    m.add("Blood", "T_Bone-S", [1.67 * s for s in surf_scale])
    m.add("Blood", "C_Bone-S", [1.33 * s for s in surf_scale])
    for bone, turn in (("T", t_turn), ("C", c_turn)):
        m.add("%s_Bone-S" % bone, "Blood", 0.578)
        m.add("%s_Bone-S" % bone, "%s_Bone-V_e" % bone, 0.116)
        m.add("%s_Bone-V_e" % bone, "%s_Bone-S" % bone, 0.0185)
        m.add("%s_Bone-V_e" % bone, "%s_Bone-V_n" % bone, 0.0046)
        m.add("%s_Bone-V_n" % bone, "Blood", [r / 365.25 for r in turn])
    return m


SURF_SCALE = [3.0, 1.8, 1.8, 2.3, 2.8, 1.0]  # higher bone uptake while the skeleton grows


def model_sr():
    return alkaline_earth("Sr: alkaline-earth model (soft tissue, bone surface and volume)",
                          1.73, 0.525, 7.5, 2.5, SURF_SCALE)


def model_ba():
    return alkaline_earth("Ba: alkaline-earth model, mainly faecal excretion",
                          0.32, 2.9, 7.5, 2.5, SURF_SCALE)


def model_ra():
    return alkaline_earth("Ra: alkaline-earth model, mainly faecal excretion, more soft tissue",
                          0.606, 21.8, 18.2, 0.7, SURF_SCALE)


def model_y():
    """Yttrium: bone surfaces, liver and other tissue; 30 % excreted at once in urine."""
    m = Model("Y: bone surface seeker")
    m.split("Blood", lam(0.5), [("T_Bone-S", 0.25), ("C_Bone-S", 0.25), ("Liver", 0.15),
                                ("Other", 0.05), ("UB_Cont", 0.30)])
    m.add("T_Bone-S", "Blood", lam(3650.0))
    m.add("C_Bone-S", "Blood", lam(3650.0))
    m.add("Liver", "Blood", lam(3500.0))
    m.add("Other", "Blood", lam(10.0))
    return m


def model_i():
    """Iodine: 30 % thyroid uptake, the rest to urine; organic iodine from the thyroid to the
    other tissues, 90 % back to blood and 10 % to faeces (ICRP-56/67 half-times by age)."""
    m = Model("I: thyroid uptake, organic iodine in other tissues")
    m.split("Blood", BLOOD_FAST, [("Thyroid", 0.3), ("UB_Cont", 0.7)])
    m.add("Thyroid", "Other", [lam(t) for t in (11.0, 15.0, 23.0, 58.0, 67.0, 80.0)])
    t_o = [1.1, 1.5, 2.3, 3.0, 6.0, 12.0]
    m.split("Other", [lam(t) for t in t_o], [("Blood", 0.9), ("ULI_Cont", 0.1)])
    return m


def noble_gas(symbol):
    """Noble gas dissolved in blood and tissues, exhaled within hours."""
    m = Model("%s: noble gas, exhaled from blood" % symbol)
    m.add("Blood", "Excreta", 100.0)
    m.add("Blood", "Other", 20.0)
    m.add("Other", "Blood", 10.0)
    return m


def model_cs():
    """Caesium: uniform in the body, 10 % with 2 d and 90 % with the age-dependent long half-time;
    excretion 80 % urine, 20 % faeces."""
    m = Model("Cs: uniform retention, two components")
    m.split("Blood", BLOOD_FAST, [("Other_1", 0.1), ("Other_2", 0.9)])
    for comp, times in (("Other_1", [2.0] * 6), ("Other_2", [16.0, 13.0, 30.0, 50.0, 93.0, 110.0])):
        m.split(comp, [lam(t) for t in times], [("UB_Cont", 0.8), ("ULI_Cont", 0.2)])
    return m


def model_po():
    """Polonium: liver 30 %, kidneys 10 %, spleen 5 %, red marrow 10 %, other 45 %; 50-day
    retention; excretion one third urine, two thirds faeces."""
    m = Model("Po: soft-tissue distribution, 50-day retention")
    organs = [("Liver", 0.30), ("Kidneys", 0.10), ("Spleen", 0.05), ("R_Marrow", 0.10), ("Other", 0.45)]
    m.split("Blood", BLOOD_FAST, organs)
    for organ, _f in organs:
        m.split(organ, lam(50.0), [("UB_Cont", 1.0 / 3.0), ("ULI_Cont", 2.0 / 3.0)])
    return m


def actinide(symbol, liver, liver_t, other, urine):
    """Actinide distribution of the ICRP-48 type: half to the bone surfaces (50-year retention),
    liver with its retention, gonads, other tissue (1 year), the rest excreted at once;
    removal from tissues goes half to urine and half to faeces."""
    m = Model("%s: bone surface and liver (actinide distribution)" % symbol)
    gonads = [("Testes", 3.5e-4), ("Ovaries", 1.1e-4)]
    shares = [("T_Bone-S", 0.25), ("C_Bone-S", 0.25), ("Liver", liver), ("Other", other)] + gonads
    shares.append(("UB_Cont", 1.0 - sum(f for _c, f in shares)))
    assert urine >= 0
    m.split("Blood", BLOOD_FAST, shares)
    half = [("UB_Cont", 0.5), ("ULI_Cont", 0.5)]
    for comp, t in (("T_Bone-S", 50 * 365.25), ("C_Bone-S", 50 * 365.25), ("Liver", liver_t),
                    ("Other", 365.25), ("Testes", 1e5 * 365.25), ("Ovaries", 1e5 * 365.25)):
        m.split(comp, lam(t), half)
    return m


def model_pu():
    return actinide("Pu", 0.30, 20 * 365.25, 0.10, 0.0)


def model_am():
    return actinide("Am", 0.30, 20 * 365.25, 0.10, 0.0)


def model_np():
    return actinide("Np", 0.10, 20 * 365.25, 0.10, 0.0)


def model_cm():
    return actinide("Cm", 0.30, 20 * 365.25, 0.10, 0.0)


def model_cf():
    return actinide("Cf", 0.30, 20 * 365.25, 0.10, 0.0)


def model_u():
    """Uranium (ICRP-30 type): 54 % urine at once; bone 20 % (surfaces 20 d, volume 5000 d),
    kidneys and other tissue 12 % each (6 d) with a small long component (1500 d)."""
    m = Model("U: bone, kidneys and other tissue")
    shares = [("T_Bone-S", 0.0885), ("C_Bone-S", 0.0885), ("T_Bone-V", 0.0115), ("C_Bone-V", 0.0115),
              ("Kidneys_1", 0.1195), ("Kidneys_2", 0.0005), ("Other_1", 0.1195), ("Other_2", 0.0005)]
    shares.append(("UB_Cont", 1.0 - sum(f for _c, f in shares)))
    m.split("Blood", BLOOD_FAST, shares)
    for comp, t in (("T_Bone-S", 20.0), ("C_Bone-S", 20.0), ("T_Bone-V", 5000.0), ("C_Bone-V", 5000.0),
                    ("Kidneys_1", 6.0), ("Kidneys_2", 1500.0), ("Other_1", 6.0), ("Other_2", 1500.0)):
        m.add(comp, "UB_Cont", lam(t))
    return m


def model_pb():
    """Lead (ICRP-30 type): bone volume 40 % (10^4 d), liver 25 %, kidneys 2 %, other tissue
    18 % (12 d and 180 d), 15 % excreted at once; removal 60 % urine, 40 % faeces."""
    m = Model("Pb: bone volume, liver, kidneys and other tissue")
    shares = [("C_Bone-V", 0.30), ("T_Bone-V", 0.10), ("Liver", 0.25), ("Kidneys", 0.02),
              ("Other_1", 0.16), ("Other_2", 0.02), ("UB_Cont", 0.15)]
    m.split("Blood", lam(0.5), shares)
    out = [("UB_Cont", 0.6), ("ULI_Cont", 0.4)]
    for comp, t in (("C_Bone-V", 1e4), ("T_Bone-V", 1e4), ("Liver", 12.0), ("Kidneys", 12.0),
                    ("Other_1", 12.0), ("Other_2", 180.0)):
        m.split(comp, lam(t), out)
    return m


def model_bi():
    """Bismuth (ICRP-30 type): kidneys 40 %, other tissue 30 %, each 60 % with 0.6 d and 40 %
    with 5 d; 30 % excreted at once in urine."""
    m = Model("Bi: kidneys and other tissue")
    m.split("Blood", lam(0.5), [("Kidneys_1", 0.24), ("Kidneys_2", 0.16), ("Other_1", 0.18),
                                ("Other_2", 0.12), ("UB_Cont", 0.30)])
    for comp, t in (("Kidneys_1", 0.6), ("Kidneys_2", 5.0), ("Other_1", 0.6), ("Other_2", 5.0)):
        m.add(comp, "UB_Cont", lam(t))
    return m


SYSTEMIC = {
    "H": model_h, "C": model_c, "Co": model_co, "Sr": model_sr, "Y": model_y, "I": model_i,
    "Xe": lambda: noble_gas("Xe"), "Cs": model_cs, "Ba": model_ba, "Po": model_po, "Pu": model_pu,
    "U": model_u, "Am": model_am, "Np": model_np, "Ra": model_ra, "Rn": lambda: noble_gas("Rn"),
    "Pb": model_pb, "Bi": model_bi, "Cm": model_cm, "Cf": model_cf,
}

# f1 at 100 d, 1, 5, 10, 15 y and adult (ICRP-56/67/30 values, rounded).
F1 = {
    "H": [1.0] * 6, "C": [1.0] * 6, "Co": [0.6, 0.3, 0.3, 0.3, 0.3, 0.1],
    "Sr": [0.6, 0.4, 0.4, 0.4, 0.4, 0.3], "Y": [1e-3, 1e-4, 1e-4, 1e-4, 1e-4, 1e-4], "I": [1.0] * 6,
    "Xe": [1.0] * 6, "Cs": [1.0] * 6, "Ba": [0.6, 0.3, 0.3, 0.3, 0.3, 0.2],
    "Po": [1.0, 0.5, 0.5, 0.5, 0.5, 0.5], "Pu": [5e-3, 5e-4, 5e-4, 5e-4, 5e-4, 5e-4],
    "U": [0.04, 0.02, 0.02, 0.02, 0.02, 0.02], "Am": [5e-3, 5e-4, 5e-4, 5e-4, 5e-4, 5e-4],
    "Np": [5e-3, 5e-4, 5e-4, 5e-4, 5e-4, 5e-4], "Ra": [0.6, 0.3, 0.3, 0.3, 0.3, 0.2],
    "Rn": [1.0] * 6, "Pb": [0.6, 0.4, 0.4, 0.4, 0.4, 0.2], "Bi": [0.1, 0.05, 0.05, 0.05, 0.05, 0.05],
    "Cm": [5e-3, 5e-4, 5e-4, 5e-4, 5e-4, 5e-4], "Cf": [5e-3, 5e-4, 5e-4, 5e-4, 5e-4, 5e-4],
}


def f1_lines(symbol):
    lines = ["f1 values of %s by age at intake (demo set)" % symbol, "%4d : Number of age groups" % len(AGES),
             "f1 (fraction absorbed from the small intestine), age (d)", "-" * 34,
             "Demo data; not a reference set for dose assessment"]
    lines += ["%9.2E %6d" % (f, a) for f, a in zip(F1[symbol], AGES)]
    return lines


# ----------------------------------------------------------------------------- GI tract, bladder
GI_RATES = [("ST_Cont", "SI_Cont", 24.0), ("SI_Cont", "ULI_Cont", 6.0), ("ULI_Cont", "LLI_Cont", 1.8),
            ("LLI_Cont", "Feces", 1.0)]


def git_model():
    m = Model("ICRP-30 gastrointestinal tract (mean residence 1 h, 4 h, 13 h, 24 h)", [100, 7300],
              ["3 months", "Adult"])
    for d, r, k in GI_RATES:
        m.add(d, r, k)
    return m


def bladder_lines():
    m = Model("Urinary bladder emptying (ICRP-67 voiding rates)")
    m.add("UB_Cont", "Urine", [20.0, 12.0, 12.0, 12.0, 12.0, 12.0])
    return m.lines()[:-1]  # one transfer line, no end line


# ----------------------------------------------------------------------------- respiratory tract
DEPOSIT = ["et1-sur", "et2-sur", "et2-seq", "bbi-gel", "bbi-sol", "bbi-seq", "bbe-gel", "bbe-sol",
           "bbe-seq", "ai_1", "ai_2", "ai_3"]
NODES = ["ln-et", "ln-th"]
# ICRP-66 particle transport (1/d).
TRANSPORT = [("ai_1", "bbe-gel", 0.02), ("ai_2", "bbe-gel", 0.001), ("ai_3", "bbe-gel", 1e-4),
             ("ai_3", "ln-th", 2e-5), ("bbe-gel", "bbi-gel", 2.0), ("bbe-sol", "bbi-gel", 0.03),
             ("bbe-seq", "ln-th", 0.01), ("bbi-gel", "et2-sur", 10.0), ("bbi-sol", "et2-sur", 0.03),
             ("bbi-seq", "ln-th", 0.01), ("et2-sur", "st_cont", 100.0), ("et2-seq", "ln-et", 0.001),
             ("et1-sur", "excreta", 1.0)]
# Absorption: rapid dissolution sp, transformation spt, dissolution after transformation st (1/d).
ABSORPTION = {"f": (100.0, 0.0, 0.0), "m": (10.0, 90.0, 0.005), "s": (0.1, 100.0, 1e-4)}
TRANSFORMED_AI = {"ai_1": "ai_4", "ai_2": "ai_5", "ai_3": "ai_6"}


def transformed(name):
    if name in TRANSFORMED_AI:
        return TRANSFORMED_AI[name]
    if name in ("st_cont", "excreta"):
        return name
    return name + "_t"


def fmt_lng(title, names, fractions, transfers, m=0):
    lines = [title, "%4d%4d" % (len(names), m), "Compartments, then transfers: donor, receiver, rate (1/d)",
             "-" * 60]
    for i, n in enumerate(names):
        lines.append("%-10s" % n + ("%5.3f" % fractions[i] if fractions else ""))
    for d, r, k in transfers:
        lines.append("%-10s  %-10s%11.4E" % (d, r, k))
    lines.append("EOF Data")
    return lines


def icrp66_lines(ltype):
    sp, spt, st = ABSORPTION[ltype]
    absorbing = [n for n in DEPOSIT + NODES if n != "et1-sur"]  # ET1 is cleared only by nose-blowing
    names = DEPOSIT + NODES
    transfers = list(TRANSPORT)
    for n in absorbing:
        transfers.append((n, "blood", sp))
    if spt > 0:
        tnames = [transformed(n) for n in absorbing]
        names += tnames
        for n in absorbing:
            transfers.append((n, transformed(n), spt))
        for d, r, k in TRANSPORT:
            if d in absorbing:
                transfers.append((transformed(d), transformed(r), k))
        for n in absorbing:
            transfers.append((transformed(n), "blood", st))
    names += ["st_cont", "si_cont", "uli_cont", "lli_cont", "feces", "excreta"]
    transfers += [(d.lower(), r.lower(), k) for d, r, k in GI_RATES]
    title = "ICRP-66 respiratory tract, absorption type %s (sp %g, spt %g, st %g per day)" % (
        ltype.upper(), sp, spt, st)
    return fmt_lng(title, names, None, transfers, len(DEPOSIT))


# ICRP-30 lung model: class fractions and half-times (d) of compartments a-j; None = no clearance.
ICRP30 = {
    "d": [(0.5, 0.01), (0.5, 0.01), (0.95, 0.01), (0.05, 0.2), (0.8, 0.5), (0.0, None), (0.0, None),
          (0.2, 0.5), (1.0, 0.5), (0.0, None)],
    "w": [(0.1, 0.01), (0.9, 0.4), (0.5, 0.01), (0.5, 0.2), (0.15, 50.0), (0.4, 1.0), (0.4, 50.0),
          (0.05, 50.0), (1.0, 50.0), (0.0, None)],
    "y": [(0.01, 0.01), (0.99, 0.4), (0.01, 0.01), (0.99, 0.2), (0.05, 500.0), (0.4, 1.0), (0.4, 500.0),
          (0.15, 500.0), (0.9, 1000.0), (0.1, None)],
}
ICRP30_PATH = ["blood", "st_cont", "blood", "st_cont", "blood", "lng_cont_d", "lng_cont_d",
               "lng_cont_i", "blood", None]


SPECIAL_LUNG = ("pu_ins", "Pu oxide, type S, 1 um AMAD")


def special_lung_lines():
    """A special lung file: the type S model with the deposition of an adult member of the
    public at 1 um AMAD written into the file (the same at every age)."""
    lines = icrp66_lines("s")
    ages = len(AGE_FACTORS) - 1
    fe, fb, fa = AGE_FACTORS[ages]
    et1, et2, bb, bbe, ai = DEP_WORKER[1.0]
    fractions = entry_fractions(et1 * fe, et2 * fe, bb * fb, bbe * fb, ai * fa)
    lines[0] = "Special lung file: %s (deposition fractions in the file)" % SPECIAL_LUNG[1]
    for i, f in enumerate(fractions):
        lines[4 + i] = "%-10s%10.4E" % (lines[4 + i].strip(), f)
    return lines


def icrp30_lines(cls):
    names = ["lng_cont_" + c for c in "abcdefghij"]
    fracs = [f for f, _t in ICRP30[cls]]
    transfers = []
    for name, (f, t), to in zip(names, ICRP30[cls], ICRP30_PATH):
        if t is not None and to is not None and (f > 0 or name in ("lng_cont_d", "lng_cont_i")):
            transfers.append((name, to, lam(t)))
    transfers += [(d.lower(), r.lower(), k) for d, r, k in GI_RATES]
    names += ["st_cont", "si_cont", "uli_cont", "lli_cont", "feces"]
    return fmt_lng("ICRP-30 lung model, clearance class %s" % cls.upper(), names, fracs + [0.0] * 5, transfers)


# Regional deposition of the adult worker (ICRP-66, nose breathing) at the tabulated AMADs.
DEP_AMAD = [0.1, 0.3, 1.0, 3.0, 5.0, 10.0, 20.0]
DEP_WORKER = {  # ET1, ET2, BB, bb, AI
    0.1: (0.035, 0.045, 0.013, 0.055, 0.30), 0.3: (0.07, 0.09, 0.008, 0.03, 0.17),
    1.0: (0.165, 0.204, 0.012, 0.021, 0.107), 3.0: (0.29, 0.36, 0.016, 0.014, 0.072),
    5.0: (0.339, 0.400, 0.018, 0.011, 0.053), 10.0: (0.38, 0.45, 0.016, 0.006, 0.02),
    20.0: (0.40, 0.47, 0.010, 0.002, 0.005),
}
# Members of the public by age (100 d, 1, 5, 10, 15 y, adult): factors on ET, BB+bb and AI.
AGE_FACTORS = [(1.35, 1.2, 0.75), (1.3, 1.2, 0.8), (1.2, 1.1, 0.9), (1.1, 1.05, 0.95),
               (1.0, 1.0, 1.0), (0.87, 1.0, 1.08)]
MAX_DEPOSIT = 0.95  # most of the inhaled activity that may deposit
SLOW_FRACTION = 0.5  # share of the bronchial deposit that clears slowly


def entry_fractions(et1, et2, bb, bbe, ai):
    fs = SLOW_FRACTION
    return [et1, 0.9995 * et2, 0.0005 * et2, (1 - fs) * 0.993 * bb, fs * 0.993 * bb, 0.007 * bb,
            (1 - fs) * 0.993 * bbe, fs * 0.993 * bbe, 0.007 * bbe, 0.3 * ai, 0.6 * ai, 0.1 * ai]


DEP_RECL = 80
DEP_FORMAT = "(A7,7E10.3)"


def dep_records():
    rec = ["ICRP-66 deposition fractions by compartment against AMAD (demo set)",
           "%4d%4d" % (len(DEP_AMAD), len(DEPOSIT)),
           "".join("%6.2f" % a for a in DEP_AMAD),
           "%4d %-12s" % (DEP_RECL, DEP_FORMAT)]

    def block(factors):
        rows = []
        for k, name in enumerate(DEPOSIT):
            vals = []
            for a in DEP_AMAD:
                et1, et2, bb, bbe, ai = DEP_WORKER[a]
                if factors:
                    fe, fb, fa = factors
                    et1, et2, bb, bbe, ai = et1 * fe, et2 * fe, bb * fb, bbe * fb, ai * fa
                    total = et1 + et2 + bb + bbe + ai
                    if total > MAX_DEPOSIT:  # the scaled fractions must stay a deposit
                        et1, et2, bb, bbe, ai = (x * MAX_DEPOSIT / total for x in (et1, et2, bb, bbe, ai))
                vals.append(entry_fractions(et1, et2, bb, bbe, ai)[k])
            rows.append("%-7s" % name[:7] + "".join("%10.3E" % v for v in vals))
        return rows

    for j, factors in enumerate(AGE_FACTORS):
        rec += ["Environmental exposure, age %d d" % AGES[j], "Compartment, fractions at the AMADs"]
        rec += block(factors)
    while len(rec) < 88:
        rec.append("")
    rec += ["Occupational exposure (adult worker)", "Compartment, fractions at the AMADs"]
    rec += block(None)
    return rec


def write_records(path, records, width):
    with open(path, "wb") as f:
        for r in records:
            assert len(r) <= width, r
            f.write((r.ljust(width) + "\r\n").encode("ascii"))


# ----------------------------------------------------------------------------- time grids, ages
STEPS = ([0.0, 0.001, 0.01, 0.05, 0.1, 1.0], [46670, 100, 190, 2170, 11170])
OUTPUT_TIMES = [0.002, 0.005, 0.01, 0.02, 0.05, 0.1, 0.2, 0.3, 0.5, 0.7, 1.0, 1.5, 2.0, 3.0, 4.0, 5.0,
                6.0, 7.0, 8.0, 10.0, 12.0, 15.0, 20.0, 25.0, 30.0, 40.0, 50.0, 60.0, 70.0, 80.0, 90.0,
                100.0, 120.0, 150.0, 180.0, 200.0, 250.0, 300.0, 365.0, 400.0, 500.0, 600.0, 730.0,
                800.0, 900.0, 1000.0, 1100.0, 1250.0, 1460.0, 1600.0, 1830.0, 2000.0, 2200.0, 2560.0,
                3000.0, 3290.0, 3650.0, 4000.0, 4380.0, 5000.0, 5480.0, 6000.0, 6570.0, 7300.0, 8000.0,
                9000.0, 10000.0, 10950.0, 12000.0, 13000.0, 14600.0, 16000.0, 18250.0, 20000.0, 22000.0,
                25550.0, 27000.0, 29200.0, 32000.0, 36500.0]


def step_end_times():
    d, n = STEPS
    t, ends = 0.0, []
    for i in range(1, n[0] + 1):
        dt = d[1] if i <= n[1] else d[2] if i <= n[2] else d[3] if i <= n[3] else d[4] if i <= n[4] else d[5]
        t += dt
        ends.append(t)
    return ends


# ----------------------------------------------------------------------------- daughter files
def element(nuclide):
    return nuclide[0] if nuclide[1] == "-" else nuclide[:2]


def descendants(nuclides, parent):
    out, todo = [], [parent]
    while todo:
        for d, _b in nuclides[todo.pop(0)][4]:
            if d not in out:
                out.append(d)
                todo.append(d)
    return out


def receivers(model):
    return [r for _d, r, _k in model.rows]


def daughter_model(daughter, parent, chain_elements):
    """Daughter element's own model plus removal from every compartment of the chain's other
    models, so that activity formed there follows the daughter: bone volume at the adult
    trabecular turnover (it stays with the mineral), bone surfaces at the surface-to-blood rate
    of the alkaline-earth model, soft tissue within a day; a noble gas leaves bone volume at
    0.36 per day and everything else at once."""
    m = SYSTEMIC[daughter]()
    m.title = "%s formed from a parent of %s (independent kinetics): %s" % (daughter, parent, m.title)
    own = {r.lower() for r in receivers(m)}
    extra = []
    for el in chain_elements:
        for r in receivers(SYSTEMIC[el]()):
            low = r.lower()
            if (low in own or low == "blood" or low.endswith("_cont") or low in ("feces", "urine", "excreta")
                    or low in (e.lower() for e in extra)):
                continue
            extra.append(r)
    gas = daughter in ("Rn", "Xe")
    for c in extra:
        low = c.lower()
        if "bone-v" in low:
            rate = 0.36 if gas else 4.93e-4
        elif "bone-s" in low:
            rate = 100.0 if gas else 0.578
        else:
            rate = 100.0 if gas else 1.0
        m.add(c, "Blood", rate)
    return m


def daughter_files():
    """(file name, model) of every member file an independent-kinetics chain of the demo
    nuclides reads: the member's first two characters followed by the parent's file name."""
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    from make_decay_data import NUCLIDES
    files = {}
    for parent in NUCLIDES:
        members = descendants(NUCLIDES, parent)
        chain_elements = []
        for n in [parent] + members:
            if element(n) not in chain_elements:
                chain_elements.append(element(n))
        for d in members:
            name = d[:2] + element(parent) + ".def"
            files.setdefault(name, daughter_model(element(d), element(parent), chain_elements))
    return files


def output_times():
    """The times of OUTPUT_TIMES, each moved a quarter step before the step end it names: the
    solver writes a block at the first step end past the time, and its accumulated time may
    fall a rounding error short of an exact step end, which would delay the block one step."""
    ends = step_end_times()
    assert len(OUTPUT_TIMES) <= 150 and OUTPUT_TIMES == sorted(OUTPUT_TIMES)
    out = []
    for t in OUTPUT_TIMES:
        k = min(range(len(ends)), key=lambda i: abs(ends[i] - t))
        assert abs(ends[k] - t) < 1e-6, "output time %g is not a step end" % t
        step = ends[k] - (ends[k - 1] if k > 0 else 0.0)
        out.append(t - 0.25 * step)
    return out


def main(data):
    bio = os.path.join(data, "dat", "bio", "demo")
    mis = os.path.join(data, "dat", "mis")
    os.makedirs(bio, exist_ok=True)
    os.makedirs(mis, exist_ok=True)
    for symbol, make in SYSTEMIC.items():
        write_lines(os.path.join(bio, symbol + ".def"), make().lines())
        write_lines(os.path.join(bio, symbol + ".gf1"), f1_lines(symbol))
    for name, model in daughter_files().items():
        write_lines(os.path.join(bio, name), model.lines())
    write_lines(os.path.join(bio, "$BIODEF.DAT"), [
        "Systemic model choice list of the demo set: every element uses its own <El>.def.",
        "NUC   nuclide entries: element (2), count (2); then nuclide (4-10), mode (12), stem (14-21)",
        "END", "INT   element and route entries: element (2), count (2); then stem (4-11), mode (13)",
        "END", "USE   user alternatives: element (2), count (2); then stem, mode, description (15-44)",
        "END"])
    write_lines(os.path.join(bio, "$F1DEF.DAT"), [
        "f1 file choice list of the demo set: every element uses its own <El>.gf1.",
        "BIO   entries: biokinetic stem (1-8), mode (10), f1 stem (12-19)", "END",
        "USER  user alternatives: element (2), count (2); then stem, mode, description", "END"])
    write_lines(os.path.join(bio, "icrp30.git"), git_model().lines())
    write_lines(os.path.join(bio, "icrp67.bld"), bladder_lines())
    for t in "fms":
        write_lines(os.path.join(bio, "icrp66%s.lng" % t), icrp66_lines(t))
    for c in "dwy":
        write_lines(os.path.join(bio, "icrp30%s.lng" % c), icrp30_lines(c))
    dep = dep_records()
    assert len(dep) == 90 + len(DEPOSIT), len(dep)
    write_records(os.path.join(bio, "ICRP66.DEP"), dep, DEP_RECL)
    write_lines(os.path.join(bio, "intakexp.age"),
                ["Default ages at intake (d): 100 d, 1, 5, 10, 15 and 20 years", "%6d" % len(AGES)]
                + ["%5d" % a for a in AGES])
    d, n = STEPS
    write_lines(os.path.join(bio, "timin.dat"), [" ".join("%g" % x for x in d), " ".join("%d" % x for x in n)])
    write_lines(os.path.join(bio, "writim.dat"),
                ["Output times (d): each a quarter step before the step end at which its block is written",
                 "START"] + ["%.6g" % t for t in output_times()] + ["END"])
    write_lines(os.path.join(bio, SPECIAL_LUNG[0] + ".lng"), special_lung_lines())
    write_lines(os.path.join(mis, "$LNGDEF.DAT"), [
        "Special lung files by element (demo set: one for plutonium)",
        "Entry: element (1-2), number of files (3-4); then per file stem (4-11), description (13-42)",
        "ELE", "Pu 1", "   %-8s %-30s" % SPECIAL_LUNG, "END"])
    write_lines(os.path.join(mis, "lungas.dat"), [
        "'Apportionment of the respiratory-tract regions (ICRP-66)'",
        "%10.1f%10.1f%10.1f" % (25550.0, 7300.0, 18250.0),
        "%-10s%10.3f" % ("ET1", 0.001), "%-10s%10.3f" % ("ET2", 0.998), "%-10s%10.3f" % ("LN-ET", 0.001),
        "%-10s%10.3f" % ("BB", 0.333), "%-10s%10.3f" % ("bb", 0.333), "%-10s%10.3f" % ("AI", 0.333),
        "%-10s%10.3f" % ("LN-Th", 0.001)])


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "data")
