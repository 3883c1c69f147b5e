#!/usr/bin/python3
"""Writes the small model files of the model-reader tests in the column layouts the readers
expect. Masses are rounded reference values (kg) for newborn, 1, 5, 10, 15 years and adult."""
import os

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "data", "model")


def write(name, lines):
    with open(os.path.join(HERE, name), "w", newline="\r\n") as f:
        for l in lines:
            f.write(l + "\n")


def model_file(title, ages, transfers, end=True):
    """The layout of .def, .git and .bld files."""
    lines = [title, "%3d" % len(ages), "free text", "free text", "free text"]
    for age, label in ages:
        lines.append("%5d %-8s" % (age, label))
    for d, r, rates in transfers:
        lines.append("%-10s  %-10s" % (d, r) + "".join("%11.4E" % v for v in rates))
    if end:
        lines.append("EOF Data")
    return lines


AGES3 = [(100, "newborn"), (365, "1-year"), (7300, "adult")]

# Systemic model with a remainder, split liver, bone surface, the bladder, excretion paths and
# one pair given twice (the later line's rates count).
write("Sr.def", model_file("Sr test model", AGES3, [
    ("Blood", "Liver_1", [2.0, 1.0, 0.5]),
    ("Blood", "C_Bone-S", [3.0, 2.0, 1.0]),
    ("Blood", "Other", [1.5, 1.5, 1.5]),
    ("Blood", "UB Cont", [1.0, 1.0, 1.0]),
    ("Blood", "ULI_Cont", [0.5, 0.5, 0.5]),
    ("Blood", "Excreta", [0.01, 0.01, 0.01]),
    ("Liver_1", "Liver_2", [0.1, 0.1, 0.1]),
    ("Liver_2", "Blood", [0.2, 0.2, 0.2]),
    ("C_Bone-S", "Blood", [0.03, 0.03, 0.03]),
    ("Other", "Blood", [0.7, 0.7, 0.7]),
    ("Blood", "Urine", [0.25, 0.25, 0.25]),
    ("Blood", "Liver_1", [4.0, 2.0, 1.0]),
]))

# Parent of the iodine path and the iodine daughter's own model.
write("Te.def", model_file("Te test model", AGES3, [
    ("Blood", "Kidneys", [1.0, 1.0, 1.0]),
    ("Blood", "Other", [2.0, 2.0, 2.0]),
    ("Blood", "UB_Cont", [3.0, 3.0, 3.0]),
    ("Kidneys", "Blood", [0.4, 0.4, 0.4]),
    ("Other", "Blood", [0.6, 0.6, 0.6]),
]))
write("I.def", model_file("I test model", AGES3, [
    ("Blood", "Thyroid", [0.8, 0.8, 0.8]),
    ("Thyroid", "Blood", [0.01, 0.01, 0.01]),
    ("Blood", "UB_CONT", [1.9, 1.9, 1.9]),
]))

write("icrp30.git", model_file("GI tract", [(7300, "adult")], [
    ("ST_Cont", "SI_Cont", [24.0]),
    ("SI_Cont", "ULI_Cont", [6.0]),
    ("ULI_Cont", "LLI_Cont", [1.8]),
    ("LLI_Cont", "Feces", [1.0]),
]))

write("icrp67.bld", model_file("Bladder", [(0, "newborn"), (7300, "adult")],
                               [("UB_Cont", "Urine", [24.0, 12.0])], end=False))

# f1 against age: f1 first, then the age in days (free form).
write("Sr.gf1", ["This file is Sr.gf1", "   2 : Number of age groups", "dir line", " " + "-" * 34, "title",
                 "3.00E-01     0", "1.00E-02  7300"])
write("Te.gf1", ["Te", "   1", "", "", "", "0.3, 7300"])
write("I.gf1", ["I", "   1", "", "", "", "1.0 7300"])

STD_SOURCES = [("Other", " "), ("Liver", "y"), ("Kidneys", "y"), ("Thyroid", "y"), ("Muscle", "y"),
               ("C_Bone-S", " "), ("C_Bone-V", " "), ("T_Bone-S", " "), ("T_Bone-V", " "),
               ("Body_Tis", " "), ("Ht_Cont", " "), ("Blood", " "), ("ST_Cont", " "), ("SI_Cont", " "),
               ("ULI_Cont", " "), ("LLI_Cont", " "), ("UB_Cont", " "), ("NP_Cont", " "), ("TB_Cont", " "),
               ("P_Cont", " "), ("LN_Lung", " "), ("Lng_Cont", " "), ("Reserved", " "), ("ET1_Sur", " "),
               ("AI", " ")]
write("stdnames.txt", ["SOURCE REGIONS"] + ["%-8s %s" % s for s in STD_SOURCES] + ["END SOURCE REGIONS",
      "TARGET REGIONS", "Liver    y", "END TARGET REGIONS", "AGE NAMES", "Adult Male", "END AGE NAMES"])

MASSES = {
    "Liver": [0.130, 0.330, 0.570, 0.830, 1.300, 1.800],
    "Kidneys": [0.025, 0.070, 0.110, 0.180, 0.250, 0.310],
    "Thyroid": [0.0013, 0.0018, 0.0034, 0.0079, 0.012, 0.020],
    "Muscle": [0.80, 1.90, 5.60, 11.0, 24.0, 29.0],
    "Body_Tis": [3.5, 9.7, 19.0, 31.4, 54.0, 68.0],
    "Ht_Cont": [0.036, 0.085, 0.17, 0.30, 0.50, 0.50],
    "C_Bone-V": [0.11, 0.28, 0.68, 1.3, 2.6, 4.0],
    "T_Bone-V": [0.03, 0.07, 0.17, 0.33, 0.65, 1.0],
    "C_Bone-S": [0.11, 0.28, 0.68, 1.3, 2.6, 4.0],
    "Other": [9.0, 9.0, 9.0, 9.0, 9.0, 9.0],
    "liver": [5.0, 5.0, 5.0, 5.0, 5.0, 5.0],  # wrong letter case: sets no mass
}
for j, sfx in enumerate(["a00", "a01", "a05", "a10", "a15", "am"]):
    lines = ["%-20s" % ("Age " + sfx), "MASS TARGET", "Liver       %.4E" % MASSES["Liver"][j], "END T MAS",
             "%-20s" % ("Age " + sfx), "MASS SOURCE"]
    for name, m in MASSES.items():
        lines.append("%-8s  %10.4E" % (name, m[j]))
    lines.append("END S MAS")
    write("RegMass." + sfx, lines)

# ICRP-30 lung files: class fractions in columns 11-15; the pulmonary shares of each class sum to 1.
LUNG30 = {
    "d": [("lng_cont_a", 0.5), ("lng_cont_b", 0.5), ("lng_cont_c", 0.95), ("lng_cont_d", 0.05),
          ("lng_cont_e", 0.8), ("lng_cont_h", 0.2), ("lng_cont_i", 1.0)],
    "w": [("lng_cont_a", 0.1), ("lng_cont_b", 0.9), ("lng_cont_c", 0.5), ("lng_cont_d", 0.5),
          ("lng_cont_e", 0.15), ("lng_cont_f", 0.4), ("lng_cont_g", 0.4), ("lng_cont_h", 0.05),
          ("lng_cont_i", 1.0)],
    "y": [("lng_cont_a", 0.01), ("lng_cont_b", 0.99), ("lng_cont_c", 0.01), ("lng_cont_d", 0.99),
          ("lng_cont_e", 0.05), ("lng_cont_f", 0.4), ("lng_cont_g", 0.4), ("lng_cont_h", 0.15),
          ("lng_cont_i", 0.9), ("lng_cont_j", 0.1)],
}
GI_LINES = [("ST Cont", 0.0), ("SI_Cont", 0.0), ("ULI_Cont", 0.0), ("LLI_Cont", 0.0), ("Feces", 0.0)]
for cls, comps in LUNG30.items():
    allc = comps + GI_LINES
    lines = ["ICRP-30 lung class " + cls.upper(), "%4d" % len(allc), "", ""]
    lines += ["%-10s%5.3f" % c for c in allc]
    for name, _ in comps:
        to = "ST_Cont" if name in ("lng_cont_b", "lng_cont_d") else "Blood"
        lines.append("%-10s  %-10s%11.4E" % (name.upper() if name == "lng_cont_a" else name, to, 50.0))
    lines += ["%-10s  %-10s%11.4E" % t for t in [("st cont", "SI_Cont", 24.0), ("SI_Cont", "ULI_Cont", 6.0),
                                                  ("ULI_Cont", "LLI_Cont", 1.8), ("LLI_Cont", "Feces", 1.0)]]
    lines.append("EOF Data")
    write("icrp30%s.lng" % cls, lines)

# A special lung file whose name begins "icrp": one deposition fraction per leading compartment.
write("icrp71x.lng", ["special", "   6   2", "", "", "%-10s%10.4f" % ("ET1_Sur", 0.2), "%-10s%10.4f" % ("AI", 0.3),
                      "ST_Cont", "SI_Cont", "ULI_Cont", "Feces",
                      "%-10s  %-10s%11.4E" % ("ET1_Sur", "ST_Cont", 1.0), "%-10s  %-10s%11.4E" % ("AI", "Blood", 0.02),
                      "%-10s  %-10s%11.4E" % ("ST_Cont", "SI_Cont", 24.0),
                      "%-10s  %-10s%11.4E" % ("SI_Cont", "ULI_Cont", 6.0),
                      "%-10s  %-10s%11.4E" % ("ULI_Cont", "Feces", 1.8), "EOF Data"])


def dep_file(name, amads, c_env, c_occ, M=3, fmt="(A7,4E14.7)", recl=110):
    """Deposition table: fractions c*sqrt(AMAD) per entry (c per entry and block)."""
    recs = ["ICRP-66 deposition test table", "%4d%4d" % (len(amads), M), "".join("%6.2f" % a for a in amads),
            "%4d %-12s" % (recl, fmt), "", ""]
    for j in range(6):
        for k in range(M):
            c = c_env[j][k]
            if amads:
                recs.append("%-7s" % ("E%d-%d" % (j + 1, k + 1)) + "".join("%14.7E" % (c * a ** 0.5) for a in amads))
            else:
                recs.append(" " * 97 + "%10.4f" % c)
        if j < 5:
            recs += ["", ""]
    while len(recs) < 90:
        recs.append("")
    for k in range(M):
        c = c_occ[k]
        if amads:
            recs.append("%-7s" % ("O-%d" % (k + 1)) + "".join("%14.7E" % (c * a ** 0.5) for a in amads))
        else:
            recs.append(" " * 97 + "%10.4f" % c)
    write(name, [r.ljust(recl) for r in recs])


C_ENV = [[0.01 * (j + 1), 0.02, 0.05] for j in range(6)]
dep_file("icrp66.dep", [0.5, 1.0, 5.0, 10.0], C_ENV, [0.03, 0.04, 0.06])
dep_file("icrp66z.dep", [], [[0.1 * (j + 1), 0.05, 0.02] for j in range(6)], [0.15, 0.07, 0.01])

write("$biodef.dat", [
    "Biokinetic file choices", "NUC", "Sr 2", "   Sr-85   h Sr_inh", "   Rest    a Sr_rest", "Cs 1",
    "   Cs-137  a Cs_nuc", "END", "INT", "Sr 1", "   Sr_int   g", "I  1", "   I_int    a", "END", "USE", "Pu 1",
    "   Pu_a     a Plutonium model A", "Te 2", "   Te_one   a Te first model", "   Te_two   j Te second model",
    "Ba 1", "   Ba_x     h Ba inhalation only", "END"])
write("$f1def.dat", [
    "f1 choices", "BIO", "Sr_vol   a Sr_vf1", "Cs_nuc   g Cs_g", "Te       a Te_f1", "END", "USER", "Sr 1",
    "   Sr_alt   a Sr alternative f1", "Ba 2", "   Ba_1     a Ba one", "   Ba_2     a Ba two", "END"])
