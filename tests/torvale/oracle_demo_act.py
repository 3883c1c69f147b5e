#!/usr/bin/python3
"""Expected .ACT values of demo cases (adult intake, constant rates) from the matrix exponential.

Run with /usr/bin/python3 (numpy, scipy); writes data/demo_cases/expected.txt, or with --check
recomputes it and compares.
The model is built here from the model files in data/demo_cases (copies of the demo set):
systemic file, GI-tract file, bladder file and f1 file, adult (7300 d) column. The absorption
from the small-intestine contents is  f1 / (1 - f1) x (si_cont -> uli_cont), f1 capped at 0.99.
An inhalation (absorption type M, adult environmental exposure, 1 um AMAD) takes the
respiratory-tract file, whose own GI-tract lines carry swallowed activity, and starts from the
deposition fractions of ICRP66.DEP. For an injection the GI-tract lines are taken only from
the compartments the systemic model reaches. Daughters share the parent's kinetics; activity of member m grows in from its parent
in the same compartment (lambda_m x branching x parent amount). Source regions gather the
compartments whose name ends in "_x" (one character) with the name before it.
Lines of expected.txt: "# case source regions...", then case member time, the value per
source region and the retained activity.
"""
import io
import os
import sys

import numpy as np
from scipy.linalg import expm

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
from stored_values import store, finish  # noqa: E402

os.chdir(os.path.dirname(os.path.abspath(__file__)))

LN2 = 0.693147181
YEAR, HOUR = 365.2425, 1.0 / 24.0


def transfers(path):
    """(donor, receiver, adult rate) of a model file, names lower case."""
    out, rows = [], False
    for line in open(path):
        if line.startswith("EOF"):
            break
        if rows and line[:12].strip() and not line[:12].strip()[0].isdigit():
            f = line.split()
            out.append((f[0].lower(), f[1].lower(), float(f[-1])))
        if line.startswith("Donor"):
            rows = True
    return out


def adult_f1(path):
    lines = open(path).read().splitlines()
    for line in lines[5:]:
        f = line.split()
        if len(f) == 2 and int(f[1]) == 7300:
            return float(f[0])
    raise SystemExit("no adult f1")


def lung(path):
    """Compartments (in file order) and transfers of a respiratory-tract model file."""
    comps, edges, body = [], [], False
    for line in open(path):
        if line.startswith("EOF"):
            break
        f = line.split()
        if body and len(f) in (1, 2):
            comps.append(f[0].lower())
        elif body and len(f) == 3:
            edges.append((f[0].lower(), f[1].lower(), float(f[2])))
        if line.startswith("----"):
            body = True
    return comps, edges


def deposition(path, heading, amad):
    """Deposition fractions of the block with that heading, at a tabulated AMAD."""
    lines = open(path).read().splitlines()
    column = [float(v) for v in lines[2].split()].index(amad)
    at = [i for i, l in enumerate(lines) if l.strip() == heading][0] + 2
    out = {}
    for l in lines[at:at + int(lines[1].split()[1])]:
        f = l.split()
        out[f[0].lower()] = float(f[1 + column])
    return out


def model(route, element):
    systemic = transfers("data/demo_cases/%s.def" % element)
    git = transfers("data/demo_cases/icrp30.git")
    bld = transfers("data/demo_cases/icrp67.bld")
    edges = []
    if route == "h":
        edges += lung("data/demo_cases/icrp66m.lng")[1]
        si_uli = [r for d, c, r in edges if (d, c) == ("si_cont", "uli_cont")][0]
        f1 = min(adult_f1("data/demo_cases/%s.gf1" % element), 0.99)
        edges.append(("si_cont", "blood", f1 / (1 - f1) * si_uli))
        edges += systemic
    elif route == "g":
        edges += git
        si_uli = [r for d, c, r in git if (d, c) == ("si_cont", "uli_cont")][0]
        f1 = min(adult_f1("data/demo_cases/%s.gf1" % element), 0.99)
        edges.append(("si_cont", "blood", f1 / (1 - f1) * si_uli))
        edges += systemic
    else:
        edges += systemic
        reached = {c for _, c, _ in systemic} | {d for d, _, _ in systemic}
        grow = True
        while grow:
            grow = False
            for d, c, r in git:
                if d in reached and (d, c, r) not in edges:
                    edges.append((d, c, r))
                    reached.add(c)
                    grow = True
    edges += bld
    return edges


def region(name):
    return name[:-2] if len(name) > 2 and name[-2] == "_" else name


def solve(case, route, element, members, times, out):
    """members: [(name, decay constant per day, branching from the previous member)]."""
    edges = model(route, element)
    sinks = {"urine", "feces", "excreta"}
    comps = [c for c in lung("data/demo_cases/icrp66m.lng")[0] if c not in sinks] if route == "h" else []
    for d, c, _ in edges:
        for n in (d, c):
            if n not in comps and n not in sinks:
                comps.append(n)
    nc, nm = len(comps), len(members)
    a = np.zeros((nc * nm, nc * nm))
    for m, (_, lam, branch) in enumerate(members):
        o = m * nc
        for d, c, r in edges:
            i = comps.index(d)
            a[o + i, o + i] -= r
            if c not in sinks:
                a[o + comps.index(c), o + i] += r
        for i in range(nc):
            a[o + i, o + i] -= lam
            if m > 0:
                a[o + i, o - nc + i] += lam * branch
    x0 = np.zeros(nc * nm)
    if route == "h":
        # Environmental exposure of an adult, 1 um AMAD (a tabulated size: no interpolation).
        for c, v in deposition("data/demo_cases/ICRP66.DEP", "Environmental exposure, age 7300 d", 1.0).items():
            x0[comps.index(c)] = v
    else:
        x0[comps.index("st_cont" if route == "g" else "blood")] = 1.0
    regions = []
    for c in comps:
        if region(c) not in regions:
            regions.append(region(c))
    out.write("# %s %s\n" % (case, " ".join(regions)))
    for t in times:
        x = expm(a * t) @ x0
        for m, (name, _, _) in enumerate(members):
            xs = x[m * nc:(m + 1) * nc]
            v = [sum(xs[i] for i, c in enumerate(comps) if region(c) == s) for s in regions]
            out.write("%s %s %.6g %s %.10e\n" % (case, name, t, " ".join("%.10e" % y for y in v), xs.sum()))
    return regions


TIMES = [0.1, 1, 3, 10, 30, 100, 365, 1000, 3650, 10000]
with io.StringIO() as out:
    cs = [("Cs-137", LN2 / (30.08 * YEAR), 0.0)]
    print(solve("csj", "j", "Cs", cs, TIMES, out))
    print(solve("csg", "g", "Cs", cs, TIMES, out))
    sr = [("Sr-90", LN2 / (28.79 * YEAR), 0.0), ("Y-90", LN2 / (64.00 * HOUR), 1.0)]
    print(solve("srg", "g", "Sr", sr, TIMES, out))
    print(solve("puh", "h", "Pu", [("Pu-239", LN2 / (24110 * YEAR), 0.0)], TIMES, out))
    print(solve("ig", "g", "I", [("I-131", LN2 / 8.0252, 0.0)], TIMES, out))
    store(__file__, "data/demo_cases/expected.txt", out.getvalue())
finish()
