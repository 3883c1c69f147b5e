#!/usr/bin/env python3
"""Writes the demo risk data set (dat/rsk) of the risk program.

  dat/rsk/RISK.DAT      mortality and years of life lost per Gy by age at exposure and sex
  dat/rsk/SURVIVAL.DAT  period life table by sex, and the male weight (sex ratio at birth)
  dat/rsk/USAGE.DAT     breathing rate, water and food intake by age and sex, per day
  dat/rsk/GROUPS.DAT    five age groups, the last the whole life
  dat/rsk/HALBERN.DAT   cancer sites, their tissue equations and the thyroid factors
  dat/rsk/RN222.DAT     two radon values (read, used by no calculation)
  dat/ext/extdfs.idx    index of the external grids: record 1 the first and last name records
                        (2I4), then the nuclides of dat/ext/EXTDEMO.INP sorted by name (columns
                        1-7) with their grid pointer p (columns 20-23): the nuclide's record in
                        every grid is record 3 + p, p its line in EXTDEMO.INP (the order in which
                        the grids are written); records of 40 characters

Sources (rounded; a demonstration set, not reference data):
- Mortality per Gy: BEIR VII lifetime attributable risks of cancer death by age at exposure
  (0, 5, 10, 15, 20, 30, ..., 80 years) and sex for stomach, colon, liver, lung, breast, ovary,
  bladder and leukaemia, in deaths per 100 000 per 0.1 Gy; linear in age between those ages,
  falling with a 10-year e-folding after 80. Sites without their own values (oesophagus, bone,
  skin, kidney, thyroid, residual) take the shape of the "other solid" cancers, scaled so that
  the survival-weighted mean over both sexes equals the ICRP 103 nominal mortality (nominal
  incidence times lethality) per Gy.
- Lethality: ICRP 103 lethality fractions.
- Life table: Gompertz-Makeham hazards with an infant term (life expectancy at birth 73 years
  for males, 79 for females), 1 at birth, positive up to 120 years.
- Male weight: the sex ratio at birth, 1.05 males per female.
- Usage: ICRP reference breathing rates (m3/d), water intake (L/d) and food intake (kg/d).
- Years of life lost per Gy per person born: the mortality coefficient times the survival at
  the age of exposure times the remaining life expectancy 15 years later (latency).
Usage: make_risk_data.py [data folder]
"""
import math
import os
import sys

AGES = list(range(121))
BEIR_AGES = [0, 5, 10, 15, 20, 30, 40, 50, 60, 70, 80]
# Deaths per 100 000 per 0.1 Gy, males and females.
BEIR = {
    "Stomach": ([41, 34, 30, 25, 21, 16, 15, 13, 11, 8, 4], [57, 48, 41, 34, 29, 21, 20, 19, 16, 13, 8]),
    "Colon": ([163, 139, 117, 99, 84, 61, 60, 57, 49, 36, 21], [102, 86, 73, 62, 53, 38, 37, 35, 31, 25, 15]),
    "Liver": ([44, 37, 31, 27, 23, 16, 16, 14, 12, 8, 4], [24, 20, 17, 14, 12, 9, 8, 8, 7, 5, 3]),
    "Lung": ([318, 264, 219, 182, 151, 107, 107, 104, 93, 71, 42],
             [643, 534, 442, 367, 305, 213, 212, 204, 183, 140, 81]),
    "Breast": ([0] * 11, [274, 214, 167, 130, 101, 61, 35, 19, 9, 5, 2]),
    "Ovary": ([0] * 11, [55, 47, 39, 34, 28, 20, 20, 18, 15, 10, 5]),
    "Bladder": ([45, 38, 32, 27, 23, 17, 17, 17, 17, 15, 10], [59, 51, 43, 36, 31, 23, 23, 22, 22, 19, 13]),
    "Leukemia": ([71, 71, 71, 70, 67, 64, 67, 71, 73, 69, 51], [53, 52, 53, 52, 51, 51, 52, 54, 55, 52, 38]),
}
OTHER = ([400, 255, 200, 162, 134, 94, 88, 77, 58, 36, 17], [491, 287, 220, 179, 147, 103, 97, 86, 69, 47, 24])
# ICRP 103 nominal incidence per 10 000 per Sv and lethality; kidney takes a share of "other".
NOMINAL = {"Esophagus": (15, 0.93), "Bone": (7, 0.45), "Skin": (1000, 0.002), "Kidney": (10, 0.49),
           "Thyroid": (33, 0.07), "Residual": (134, 0.49)}
LETHALITY = {"Esophagus": 0.93, "Stomach": 0.83, "Colon": 0.48, "Liver": 0.95, "Lung": 0.89, "Bone": 0.45,
             "Skin": 0.002, "Breast": 0.29, "Ovary": 0.57, "Bladder": 0.29, "Kidney": 0.49, "Thyroid": 0.07,
             "Leukemia": 0.67, "Residual": 0.49}
SITES = ["Esophagus", "Stomach", "Colon", "Liver", "Lung", "Bone", "Skin", "Breast", "Ovary", "Bladder", "Kidney",
         "Thyroid", "Leukemia", "Residual"]
# Tissue equations on the target organs of both roads (internal dose rates, external grids).
EQUATIONS = [
    ("Esophagus", "Thymus"),
    ("Stomach", "St_Wall"),
    ("Colon", "0.57*ULI_Wall + 0.43*LLI_Wall"),
    ("Liver", "Liver"),
    ("Lung", "0.167*BBi-bas + 0.167*BBi-sec + 0.333*bbe-sec + 0.333*AI"),  # ICRP-66 regions
    ("Lung", "Lng_Tiss"),  # ICRP-30 lungs and the external grids
    ("Bone", "Bone_Sur"),
    ("Skin", "Skin"),
    ("Breast", "Breasts"),
    ("Ovary", "Ovaries"),
    ("Bladder", "UB_Wall"),
    ("Kidney", "Kidneys"),
    ("Thyroid", "Thyroid"),
    ("Leukemia", "R_Marrow"),
    ("Residual", "0.2*Muscle + 0.2*Pancreas + 0.2*Spleen + 0.2*Adrenals + 0.2*Brain"),
]
MALE_WEIGHT = 1.05


def write_lines(path, lines):
    with open(path, "wb") as f:
        for line in lines:
            f.write((line + "\r\n").encode("ascii"))


def survival(sex):
    """Survivors at ages 0..120 (1 at birth): Gompertz-Makeham hazard A + B exp(c x), and an
    infant death probability in the first year."""
    A, B, c, q0 = (0.0005, 6.0e-5, 0.090, 0.006) if sex == 0 else (0.0003, 2.5e-5, 0.095, 0.005)
    S = [1.0]
    for x in range(120):
        integral = A + B / c * (math.exp(c * (x + 1)) - math.exp(c * x))
        p = math.exp(-integral) * ((1.0 - q0) if x == 0 else 1.0)
        S.append(S[-1] * p)
    return S


def expectancy(S, x):
    """Remaining life expectancy at age x (trapezoid over the table, nothing past 120)."""
    if S[x] <= 0:
        return 0.0
    return sum(0.5 * (S[a] + S[a + 1]) for a in range(x, 120)) / S[x]


def by_age(values):
    """Per Gy at ages 0..120 from the values at BEIR_AGES (per 100 000 per 0.1 Gy)."""
    out = []
    for a in AGES:
        if a >= 80:
            v = values[-1] * math.exp(-(a - 80) / 10.0)
        else:
            k = max(i for i in range(len(BEIR_AGES)) if BEIR_AGES[i] <= a)
            a0, a1 = BEIR_AGES[k], BEIR_AGES[k + 1]
            v = values[k] + (values[k + 1] - values[k]) * (a - a0) / (a1 - a0)
        out.append(v * 1.0e-4)
    return out


def risk_dat(S):
    mort = {}
    for site, (m, f) in BEIR.items():
        mort[site] = (by_age(m), by_age(f))
    shape = (by_age(OTHER[0]), by_age(OTHER[1]))
    weight = sum(S[s][a] for s in (0, 1) for a in AGES)
    mean = sum(shape[s][a] * S[s][a] for s in (0, 1) for a in AGES) / weight
    for site, (incidence, lethality) in NOMINAL.items():
        scale = incidence * lethality * 1.0e-4 / mean
        mort[site] = ([v * scale for v in shape[0]], [v * scale for v in shape[1]])
    life = [[expectancy(S[s], min(a + 15, 120)) for a in AGES] for s in (0, 1)]
    lines = ["Risk coefficients of the QIRO demo data set (rounded published values; not for assessment)",
             "Mortality: risk of cancer death per Gy by age at exposure; life lost: years per Gy per person born", ""]
    for site in SITES:
        m, f = mort[site]
        lost = [[(m, f)[s][a] * S[s][a] * life[s][a] for a in AGES] for s in (0, 1)]
        lines.append(" Risk model for cancer site")
        lines.append(" " * 18 + site.ljust(9))
        lines.append("  Exposure   -- Mortality (/Gy) --        -- Life lost (y/Gy) --")
        for a in AGES:
            lines.append("%5d%8s%13.5E%13.5E%13.5E%13.5E" % (a, "", m[a], f[a], lost[0][a], lost[1][a]))
        lines.append("")
    return lines


def survival_dat(S):
    lines = ["Period life table of the QIRO demo data set: survivors of 1 at birth (Gompertz-Makeham)",
             "Columns 18-28 male, 29-39 female; columns 65-73 of the first row: males per female at birth",
             "     Age               Male     Female"]
    for a in AGES:
        row = "%7d%10s%11.4E%11.4E%9s%8s%8s" % (a, "", S[0][a], S[1][a], "", "", "")
        if a == 0:
            row += "%9.3f" % MALE_WEIGHT
        lines.append(row)
    return lines


def interp(points, a):
    ages = sorted(points)
    if a >= ages[-1]:
        return points[ages[-1]]
    k = max(i for i in range(len(ages)) if ages[i] <= a)
    a0, a1 = ages[k], ages[k + 1]
    return points[a0] + (points[a1] - points[a0]) * (a - a0) / (a1 - a0)


def usage_dat():
    # Per day at the reference ages; adults from 20 years, 10 % less food from 60 years on.
    breath = ({0: 2.86, 1: 5.16, 5: 8.72, 10: 15.3, 15: 20.1, 20: 22.2},
              {0: 2.86, 1: 5.16, 5: 8.72, 10: 15.3, 15: 15.7, 20: 17.5})
    water = ({0: 0.2, 1: 0.5, 5: 0.8, 10: 1.0, 15: 1.4, 20: 1.7}, {0: 0.2, 1: 0.5, 5: 0.8, 10: 1.0, 15: 1.1, 20: 1.4})
    food = ({0: 0.5, 1: 0.8, 5: 1.0, 10: 1.3, 15: 1.6, 20: 1.8, 60: 1.8, 70: 1.62},
            {0: 0.5, 1: 0.8, 5: 1.0, 10: 1.3, 15: 1.3, 20: 1.4, 60: 1.4, 70: 1.26})
    lines = ["Intake rates by age of the QIRO demo data set (ICRP reference values, rounded), per day",
             "  inhalation  water  food",
             "  (m3/d)  (L/d)  (kg/d)",
             "    Age  Breath M  Breath F   Water M   Water F    Food M    Food F"]
    for a in AGES:
        v = [interp(breath[0], a), interp(breath[1], a), interp(water[0], a), interp(water[1], a),
             interp(food[0], a), interp(food[1], a)]
        lines.append("%7.0f" % a + "".join("%10.3E" % x for x in v))
    return lines


def groups_dat():
    return ["Age groups of the risk coefficient tables (first and last age in years)",
            "The last group is the whole life.", "START", "  0   9", " 10  19", " 20  59", " 60 120", "  0 120"]


def halbern_dat():
    lines = ["Cancer sites of the QIRO demo data set: name (1-9), high-LET factor (13-17),",
             "lethality (18-22) and the tissue equation from column 24 (weight*tissue + ...).",
             "Name         LETF Leth  Equation",
             "START CANCERS"]
    for site, eq in EQUATIONS:
        letf = 1.0 if site == "Leukemia" else 20.0
        lines.append("%-9s   %5.2f%5.3f %s" % (site, letf, LETHALITY[site], eq))
    lines += ["END CANCERS", "",
              "Thyroid risk divided by the factor below for the nuclide (lower effectiveness of a",
              "protracted beta dose): name (1-8), factor (9-18).",
              "START THYROID", "I-131   %10.3E" % 3.0, "END THYROID"]
    return lines


def extdfs_idx(data):
    listing = os.path.join(data, "dat", "ext", "EXTDEMO.INP")
    if not os.path.exists(listing):
        return None
    with open(listing, "rb") as f:
        names = [l.decode("ascii").rstrip("\r\n").rstrip()[:7] for l in f]
    names = [n for n in names if n]
    recs = sorted((n.ljust(7), p) for p, n in enumerate(names, start=1))
    lines = [("%4d%4d" % (2, len(recs) + 1)).ljust(40)]
    for n, p in recs:
        lines.append((n + " " * 12 + "%4d" % p).ljust(40))
    return lines


def main():
    data = sys.argv[1] if len(sys.argv) > 1 else "data"
    out = os.path.join(data, "dat", "rsk")
    os.makedirs(out, exist_ok=True)
    S = (survival(0), survival(1))
    write_lines(os.path.join(out, "RISK.DAT"), risk_dat(S))
    write_lines(os.path.join(out, "SURVIVAL.DAT"), survival_dat(S))
    write_lines(os.path.join(out, "USAGE.DAT"), usage_dat())
    write_lines(os.path.join(out, "GROUPS.DAT"), groups_dat())
    write_lines(os.path.join(out, "HALBERN.DAT"), halbern_dat())
    write_lines(os.path.join(out, "RN222.DAT"), ["%10.2f%10.2f" % (1.0, 0.4)])
    idx = extdfs_idx(data)
    if idx:
        write_lines(os.path.join(data, "dat", "ext", "extdfs.idx"), idx)
    print("e0 male %.1f y, female %.1f y" % (expectancy(S[0], 0), expectancy(S[1], 0)))


if __name__ == "__main__":
    main()
