#!/usr/bin/python3
"""Writes the small decay data set of the decay tests (fixture.ndx, .rad, .bet).

Half-lives, branchings and mean energies per decay are rounded published values; the
chains are cut where the tests need no more members. Run from this folder; the files it
writes are kept beside it.
"""

# name, half-life text, unit, mode, daughters [(name or "SF", fraction)], Ealpha, Ebeta, Egamma,
# radiation groups {lt10, ge10, beta, elec, alpha: [(icode, yield %, MeV)]}, fission (yield %, nu),
# SpFiss, beta spectrum (Emax, [values]) or None
N = [
    ("Ac-227", "21.772", "y ", "B-A", [("Th-227", 0.9862), ("Fr-223", 0.0138)], 0.0690, 0.0155, 0.0004, {}, None, 0, None),
    ("Am-241", "432.6", "y ", "A", [], 5.4836, 0.0524, 0.0327,
     {"lt10": [(3, 19.4, 0.0034), (3, 10.1, 0.0088)], "ge10": [(1, 35.9, 0.0595), (3, 18.2, 0.0139)],
      "elec": [(6, 30.7, 0.0052), (7, 8.3, 0.0379)], "alpha": [(8, 84.8, 5.4856), (8, 13.1, 5.4429), (8, 1.66, 5.3880)]},
     None, 0, None),
    ("Ba-137m", "2.552", "m ", "IT", [], 0.0, 0.0650, 0.6070,
     {"lt10": [(3, 0.96, 0.0046)], "ge10": [(1, 85.1, 0.66166)], "elec": [(6, 7.79, 0.62422), (6, 1.40, 0.65593)]},
     None, 0, None),
    ("Bi-210", "5.012", "d ", "B-", [("Po-210", 1.0)], 0.0, 0.3893, 0.0, {}, None, 0, None),
    ("Bi-214", "19.9", "m ", "B-A", [("Po-214", 0.99979), ("Tl-210", 0.00021)], 0.00115, 0.6594, 1.4750, {}, None, 0, None),
    ("Cf-252", "2.645", "y ", "A SF", [("SF", 0.03092), ("Cm-248", 0.96908)], 5.9300, 0.0055, 0.0012,
     {"lt10": [(3, 5.3, 0.0153 - 0.0063)], "ge10": [(1, 0.014, 0.0432)],
      "alpha": [(8, 81.6, 6.1181), (8, 15.2, 6.0756)]}, (3.092, 3.77), 1, None),
    ("Cm-248", "3.48E+5", "y ", "A SF", [("SF", 0.0839), ("Pu-244", 0.9161)], 4.6500, 0.0, 0.0, {}, None, 2, None),
    ("Cs-137", "30.08", "y ", "B-", [("Ba-137m", 0.944)], 0.0, 0.1873, 0.0,
     {"lt10": [(3, 0.80, 0.0045), (3, 0.10, 0.0048)], "beta": [(2, 94.4, 0.1741), (2, 5.6, 0.4163)],
      "elec": [(6, 0.78, 0.0264), (6, 0.10, 0.0304), (7, 0.02, 0.0316)]},
     None, 0, (1.1756, [3.21, 2.95, 1.80, 0.62, 0.0])),
    ("Fr-223", "22.00", "m ", "B-", [("Ra-223", 1.0)], 0.0, 0.3840, 0.0600, {}, None, 0, None),
    ("Np-240m", "7.22", "m ", "B-", [("Pu-240", 0.9988)], 0.0, 0.7340, 0.5000, {}, None, 0, None),
    ("Pb-210", "22.20", "y ", "B-", [("Bi-210", 1.0)], 0.0, 0.0381, 0.0048, {}, None, 0, None),
    ("Po-210", "138.376", "d ", "A", [], 5.3044, 0.0, 0.0, {}, None, 0, None),
    ("Po-214", "164.3", "us", "A", [("Pb-210", 1.0)], 7.6869, 0.0, 0.0001, {}, None, 0, None),
    ("Pu-240", "6561.", "y ", "A SF", [], 5.1500, 0.0106, 0.0017,
     {"alpha": [(8, 72.8, 5.1683), (8, 27.1, 5.1238)]}, (5.7e-6, 2.15), 1, None),
    ("Pu-244", "8.00E+7", "y ", "A SF", [("U-240", 0.99879), ("SF", 0.00121)], 4.5700, 0.0, 0.0, {}, None, 0, None),
    ("Ra-223", "11.43", "d ", "A", [], 5.6700, 0.0, 0.1330, {}, None, 0, None),
    ("Sr-90", "28.79", "y ", "B-", [("Y-90", 1.0)], 0.0, 0.1958, 0.0,
     {"beta": [(2, 100.0, 0.1958)]}, None, 0, (0.5460, [1.75, 2.10, 1.20, 0.35, 0.0])),
    ("Th-227", "18.697", "d ", "A", [("Ra-223", 1.0)], 5.9000, 0.0500, 0.1100, {}, None, 0, None),
    ("Tl-210", "1.30", "m ", "B-", [("Pb-210", 1.0)], 0.0, 1.3000, 2.9000, {}, None, 0, None),
    ("U-240", "14.1", "h ", "B-", [("Np-240m", 1.0)], 0.0, 0.1266, 0.0060, {}, None, 0, None),
    ("Y-90", "64.0", "h ", "B-", [], 0.0, 0.9327, 0.0,
     {"beta": [(2, 99.98, 0.9327)]}, None, 0, None),
]

GROUPS = ["lt10", "ge10", "beta", "elec", "alpha"]


def e(v, w):
    return f"{v:{w}.4E}" if v != 0 else f"{'0.0':>{w}}"


def main():
    N.sort(key=lambda r: r[0].ljust(7))
    recno = {r[0]: k + 2 for k, r in enumerate(N)}
    recno["SF"] = 9999
    ndx = [f"{2:4d}{len(N) + 1:4d}".ljust(160)]
    rad, bet = [], []
    for (name, hl, unit, mode, dau, ea, eb, eg, groups, fis, spf, spec) in N:
        radoff = len(rad)
        for g in GROUPS:
            for (c, y, en) in groups.get(g, []):
                rad.append(f"{c:1d}{y:12.4E}{en:12.4E}")
        if fis:
            rad.append(f"9{fis[0]:12.4E}{fis[1]:12.4E}")
        radcnt = len(rad) - radoff
        if spf == 2:  # fission flag without a fission record: the pointer leads past the file
            radoff, radcnt = 900, 5
        betrec = betpts = 0
        if spec:
            betrec, betpts = len(bet) + 1, len(spec[1])
            bet.append(name.ljust(9))
            bet.append(f"{spec[0]:9.4f}")
            bet += [f"{v:9.3E}" for v in spec[1]]
        d = dau + [("", 0.0)] * (3 - len(dau))
        rec = f"{name:<7}{hl:<8}{unit:2}{mode:<8}{radoff:7d}{radcnt:5d}{betrec:6d}{betpts:4d}"
        for (dn, f) in d:
            rec += f"{recno.get(dn, 0):4d}{e(f, 11)}"
        rec += f"{ea:7.4f}{eb:8.5f}{eg:8.5f}"
        rec += "".join(f"{len(groups.get(g, [])):{w}d}" for g, w in zip(GROUPS, [4, 4, 4, 5, 4]))
        rec += f"{spf:3d}"
        ndx.append(rec.ljust(160))
    for fn, recs, n in (("fixture.ndx", ndx, 160), ("fixture.rad", rad, 25), ("fixture.bet", bet, 9)):
        assert all(len(r) == n for r in recs), fn
        with open(fn, "wb") as f:
            f.write("".join(r + "\r\n" for r in recs).encode("ascii"))


main()
