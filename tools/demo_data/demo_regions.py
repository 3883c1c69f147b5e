"""Regions of the demo data set: the standard source, target and age names, the reference
masses of every region at the seven age groups, and the simple body geometry that the
absorbed-fraction generator uses.

Masses are rounded reference values for the newborn, 1, 5, 10 and 15-year-old, the adult male
and the adult female (reference anatomical values of the ICRP reference individuals); the
gastrointestinal tract follows the ICRP-30 division into stomach, small intestine, upper and
lower large intestine. Both gonads are kept at every age, as in the hermaphrodite phantoms.
Respiratory-tract target layers carry the ICRP-66 reference masses (adult) scaled with the
lung mass.
"""

# Age groups in the order of the standard names file; suffixes of the per-age data files.
AGES = ["Newborn", "Age 1", "Age 5", "Age 10", "Age 15", "Adult Male", "Adult Female"]
SUFFIXES = ["A00", "A01", "A05", "A10", "A15", "AM", "AF"]

# Reference masses in grams: newborn, 1 y, 5 y, 10 y, 15 y, adult male, adult female.
TISSUE_G = {
    "adrenals": [6, 4, 5, 7, 10, 14, 13],
    "brain": [380, 950, 1310, 1400, 1420, 1450, 1300],
    "breasts": [0.5, 1.0, 1.5, 2.6, 15, 25, 500],
    "st_wall": [7, 20, 50, 85, 120, 150, 140],
    "st_cont": [40, 67, 83, 117, 200, 250, 230],
    "si_wall": [30, 85, 220, 370, 520, 650, 600],
    "si_cont": [56, 93, 117, 163, 280, 350, 280],
    "uli_wall": [7, 20, 50, 85, 120, 150, 145],
    "uli_cont": [24, 40, 50, 70, 120, 150, 160],
    "lli_wall": [10, 28, 72, 120, 170, 220, 215],
    "lli_cont": [20, 33, 42, 58, 100, 155, 160],
    "gb_wall": [0.5, 1.4, 2.6, 4.4, 7.7, 10, 8],
    "gb_cont": [2.8, 8, 15, 26, 45, 58, 48],
    "ht_wall": [20, 50, 85, 140, 230, 330, 250],
    "ht_cont": [26, 60, 100, 180, 380, 510, 370],
    "kidneys": [25, 70, 110, 180, 250, 310, 275],
    "liver": [130, 330, 570, 830, 1300, 1800, 1400],
    "lungs": [60, 150, 300, 450, 750, 1200, 950],
    "muscle": [800, 1900, 5600, 11000, 24000, 29000, 17500],
    "ovaries": [0.3, 0.8, 2, 3.5, 6, 11, 11],
    "pancreas": [6, 20, 35, 60, 110, 140, 120],
    "r_marrow": [50, 150, 340, 630, 1080, 1170, 900],
    "skin": [175, 350, 570, 820, 2000, 3300, 2300],
    "spleen": [9.5, 29, 50, 80, 130, 150, 130],
    "testes": [0.85, 1.5, 1.7, 2, 16, 35, 35],
    "thymus": [13, 30, 30, 40, 35, 25, 20],
    "thyroid": [1.3, 1.8, 3.4, 7.9, 12, 20, 17],
    "uterus": [4, 1.5, 3, 4, 30, 80, 80],
    "ub_wall": [4, 9, 16, 25, 40, 50, 40],
    "ub_cont": [13, 30, 50, 80, 140, 200, 200],
    "c_bone": [135, 400, 880, 1500, 3000, 4400, 3200],
    "t_bone": [35, 100, 220, 380, 750, 1100, 800],
    "bone_sur": [12, 30, 60, 90, 100, 120, 90],
    "blood": [270, 500, 1500, 2500, 4800, 5600, 4100],
    "body": [3500, 10000, 19000, 32000, 56000, 73000, 60000],
    "ln": [1.0, 2.5, 5, 7.5, 12, 15, 12],
}

# ICRP-66 adult target-layer masses (kg), scaled with the lung mass (layers: power 2/3).
RT_LAYER_KG = {"et1-bas": 2.0e-5, "et2-bas": 4.5e-4, "bbi-bas": 4.3e-4, "bbi-sec": 8.6e-4,
               "bbe-sec": 1.9e-3}
# Source layers of the respiratory tract (mucus, bound, sequestered), adult kg, same scaling.
RT_SOURCE_KG = {"et1-sur": 2.0e-5, "et2-sur": 4.5e-4, "et2-bnd": 4.5e-4, "et2-seq": 4.5e-4,
                "bbi-gel": 2.0e-4, "bbi-sol": 2.0e-4, "bbi-bnd": 4.3e-4, "bbi-seq": 4.3e-4,
                "bbe-gel": 4.0e-4, "bbe-sol": 4.0e-4, "bbe-bnd": 1.9e-3, "bbe-seq": 1.9e-3}


def _grams(key, age):
    return TISSUE_G[key][age] / 1000.0


def _rt(table, name, age):
    ratio = TISSUE_G["lungs"][age] / TISSUE_G["lungs"][5]
    return table[name] * ratio ** (2.0 / 3.0)


# Region: (written name, StdFlag, tissue key for mass and geometry, mass function or None).
# The tissue key names the organ whose position and size stand for the region.
def _m(key):
    return lambda age: _grams(key, age)


SOURCES = [
    ("Adrenals", "y", "adrenals", _m("adrenals")),
    ("Brain", "y", "brain", _m("brain")),
    ("Breasts", "y", "breasts", _m("breasts")),
    ("GB_Cont", " ", "gb_cont", _m("gb_cont")),
    ("ST_Cont", " ", "st_cont", _m("st_cont")),
    ("SI_Cont", " ", "si_cont", _m("si_cont")),
    ("ULI_Cont", " ", "uli_cont", _m("uli_cont")),
    ("LLI_Cont", " ", "lli_cont", _m("lli_cont")),
    ("Ht_Cont", " ", "ht_cont", _m("ht_cont")),
    ("Kidneys", "y", "kidneys", _m("kidneys")),
    ("Liver", "y", "liver", _m("liver")),
    ("Muscle", "y", "muscle", _m("muscle")),
    ("Ovaries", "y", "ovaries", _m("ovaries")),
    ("Pancreas", "y", "pancreas", _m("pancreas")),
    ("R_Marrow", "y", "r_marrow", _m("r_marrow")),
    ("C_Bone-S", " ", "c_bone", _m("c_bone")),
    ("T_Bone-S", " ", "t_bone", _m("t_bone")),
    ("C_Bone-V", "y", "c_bone", _m("c_bone")),
    ("T_Bone-V", "y", "t_bone", _m("t_bone")),
    ("Skin", "y", "skin", _m("skin")),
    ("Spleen", "y", "spleen", _m("spleen")),
    ("Testes", "y", "testes", _m("testes")),
    ("Thymus", "y", "thymus", _m("thymus")),
    ("Thyroid", "y", "thyroid", _m("thyroid")),
    ("UB_Cont", " ", "ub_cont", _m("ub_cont")),
    ("Uterus", "y", "uterus", _m("uterus")),
    ("ST_Wall", "y", "st_wall", _m("st_wall")),
    ("SI_Wall", "y", "si_wall", _m("si_wall")),
    ("ULI_Wall", "y", "uli_wall", _m("uli_wall")),
    ("LLI_Wall", "y", "lli_wall", _m("lli_wall")),
    ("Ht_Wall", "y", "ht_wall", _m("ht_wall")),
    ("Lng_Tiss", "y", "lungs", _m("lungs")),
    ("Blood", " ", "body", _m("blood")),
    ("Body_Tis", " ", "body", _m("body")),
    # Derived by the programs from the other masses; listed first in the source block with 0.
    ("Other", " ", "body", None),
    ("BT-Soft", " ", "body", None),
    # ICRP-30 lung model regions.
    ("Lng_Cont", " ", "lungs", _m("lungs")),
    ("NP_Cont", " ", "et", lambda age: _rt(RT_LAYER_KG, "et2-bas", age) * 40.0),
    ("TB_Cont", " ", "lungs", _m("lungs")),
    ("P_Cont", " ", "lungs", _m("lungs")),
    ("LN_Lung", " ", "ln_th", _m("ln")),
    # ICRP-66 respiratory-tract regions.
    ("ET1-sur", " ", "et", lambda age: _rt(RT_SOURCE_KG, "et1-sur", age)),
    ("ET2-sur", " ", "et", lambda age: _rt(RT_SOURCE_KG, "et2-sur", age)),
    ("ET2-bnd", " ", "et", lambda age: _rt(RT_SOURCE_KG, "et2-bnd", age)),
    ("ET2-seq", " ", "et", lambda age: _rt(RT_SOURCE_KG, "et2-seq", age)),
    ("LN-ET", "y", "ln_et", _m("ln")),
    ("BBi-gel", " ", "lungs", lambda age: _rt(RT_SOURCE_KG, "bbi-gel", age)),
    ("BBi-sol", " ", "lungs", lambda age: _rt(RT_SOURCE_KG, "bbi-sol", age)),
    ("BBi-bnd", " ", "lungs", lambda age: _rt(RT_SOURCE_KG, "bbi-bnd", age)),
    ("BBi-seq", " ", "lungs", lambda age: _rt(RT_SOURCE_KG, "bbi-seq", age)),
    ("bbe-gel", " ", "lungs", lambda age: _rt(RT_SOURCE_KG, "bbe-gel", age)),
    ("bbe-sol", " ", "lungs", lambda age: _rt(RT_SOURCE_KG, "bbe-sol", age)),
    ("bbe-bnd", " ", "lungs", lambda age: _rt(RT_SOURCE_KG, "bbe-bnd", age)),
    ("bbe-seq", " ", "lungs", lambda age: _rt(RT_SOURCE_KG, "bbe-seq", age)),
    ("AI", "y", "lungs", lambda age: 0.9 * _grams("lungs", age)),
    ("LN-Th", "y", "ln_th", _m("ln")),
]

TARGETS = [
    ("Adrenals", "adrenals", _m("adrenals")),
    ("UB_Wall", "ub_wall", _m("ub_wall")),
    ("Bone_Sur", "c_bone", _m("bone_sur")),
    ("Brain", "brain", _m("brain")),
    ("Breasts", "breasts", _m("breasts")),
    ("ST_Wall", "st_wall", _m("st_wall")),
    ("SI_Wall", "si_wall", _m("si_wall")),
    ("ULI_Wall", "uli_wall", _m("uli_wall")),
    ("LLI_Wall", "lli_wall", _m("lli_wall")),
    ("Kidneys", "kidneys", _m("kidneys")),
    ("Liver", "liver", _m("liver")),
    ("Lng_Tiss", "lungs", _m("lungs")),
    ("Muscle", "muscle", _m("muscle")),
    ("Ovaries", "ovaries", _m("ovaries")),
    ("Pancreas", "pancreas", _m("pancreas")),
    ("R_Marrow", "r_marrow", _m("r_marrow")),
    ("Skin", "skin", _m("skin")),
    ("Spleen", "spleen", _m("spleen")),
    ("Testes", "testes", _m("testes")),
    ("Thymus", "thymus", _m("thymus")),
    ("Thyroid", "thyroid", _m("thyroid")),
    ("GB_Wall", "gb_wall", _m("gb_wall")),
    ("Ht_Wall", "ht_wall", _m("ht_wall")),
    ("Uterus", "uterus", _m("uterus")),
    ("Lung_NP", "et", lambda age: _rt(RT_LAYER_KG, "et2-bas", age) * 40.0),
    ("Lung_TB", "lungs", _m("lungs")),
    ("Lung_P", "lungs", _m("lungs")),
    ("ET1-bas", "et", lambda age: _rt(RT_LAYER_KG, "et1-bas", age)),
    ("ET2-bas", "et", lambda age: _rt(RT_LAYER_KG, "et2-bas", age)),
    ("LN-ET", "ln_et", _m("ln")),
    ("BBi-bas", "lungs", lambda age: _rt(RT_LAYER_KG, "bbi-bas", age)),
    ("BBi-sec", "lungs", lambda age: _rt(RT_LAYER_KG, "bbi-sec", age)),
    ("bbe-sec", "lungs", lambda age: _rt(RT_LAYER_KG, "bbe-sec", age)),
    ("AI", "lungs", lambda age: 0.9 * _grams("lungs", age)),
    ("LN-Th", "ln_th", _m("ln")),
]

# Organ centres of the adult male in cm (x to the body's left, y to the front, z up from the
# base of the trunk); scaled for the children by the cube root of the body-mass ratio.
# Tissues spread over the body (bone, marrow, muscle, skin, blood, whole body) have no centre.
CENTRES = {
    "brain": (0, 0, 82), "et": (0, 8, 76), "thyroid": (0, 3, 64), "ln_et": (0, 0, 66),
    "thymus": (0, 5, 53), "lungs": (0, 0, 46), "ln_th": (0, 0, 49), "ht_wall": (2, 3, 43),
    "ht_cont": (2, 3, 43), "breasts": (0, 10, 43), "liver": (-7, 0, 31), "st_wall": (8, 0, 31),
    "st_cont": (8, 0, 31), "spleen": (11, -3, 33), "pancreas": (2, 0, 28), "adrenals": (0, -3, 34),
    "kidneys": (0, -4, 26), "gb_wall": (-5, 3, 27), "gb_cont": (-5, 3, 27), "si_wall": (0, 3, 16),
    "si_cont": (0, 3, 16), "uli_wall": (-5, 3, 14), "uli_cont": (-5, 3, 14), "lli_wall": (3, 0, 9),
    "lli_cont": (3, 0, 9), "ub_wall": (0, 3, 4), "ub_cont": (0, 3, 4), "uterus": (0, 0, 7),
    "ovaries": (0, 0, 9), "testes": (0, 2, -5),
}
DISTRIBUTED = {"muscle", "skin", "body", "r_marrow", "c_bone", "t_bone"}
BONE_GROUP = {"r_marrow", "c_bone", "t_bone"}


def geometry_mass(key, age):
    """Mass (kg) of the organ that stands for a region in the geometry."""
    if key == "et":
        return 0.05 * TISSUE_G["body"][age] / TISSUE_G["body"][5]
    if key in ("ln_et", "ln_th"):
        return _grams("ln", age)
    return _grams(key, age)


def centre(key, age):
    s = (TISSUE_G["body"][age] / TISSUE_G["body"][5]) ** (1.0 / 3.0)
    x, y, z = CENTRES[key]
    return (x * s, y * s, z * s)


def source_mass(entry, age):
    f = entry[3]
    return 0.0 if f is None else f(age)


def target_mass(entry, age):
    return entry[2](age)
