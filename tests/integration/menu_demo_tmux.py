#!/usr/bin/python3
"""QIROmenu32 on the installed demo tree, in tmux, with the real programs: a batch of two cases
chosen with K (its log and dose-coefficient table equal, dates aside, to the same cases run from
hand-written case files), an external batch (HALBERN once, on grids PLORINE made), and one case typed at TORVALE's console from row 1, then VESTIN and
GUNDRA, the dose type switched with Shift+F2 in the active-case view, VESTIN and GUNDRA again.

  menu_demo_tmux.py --cmake <cmake> --build <build folder> [unittest arguments]
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "menu"))
import menu_tmux as T  # noqa: E402

CMAKE = BUILD = None

CASES = [  # nuclide, lung type, AMAD columns (blank: the default)
    ("Sr-90", "M", ""),
    ("Cs-137", "F", "5"),
]


def case_line(nuclide, lung, amad):
    line = list(" " * 56)
    for col, text in ((1, nuclide), (10, "0"), (12, "S"), (38, lung), (40, amad)):
        line[col - 1:col - 1 + len(text)] = text
    return "".join(line).rstrip()


def batch_file(codes):
    return "\r\n".join(["A demo batch of two inhaled nuclides", "BATCH CODES"] + codes + [
        "END CODES", "DELETE CASE FILES", "*.SEE", "*.REQ", "*.ACT", "END DELETE", "GLOBAL",
        "DOSE_TYPE      ABSORBED", "EXPOSURE_TYPE  ENVIRONMENTAL", "INTAKE_ROUTE   INHALATION",
        "DEFAULT_AMAD   1", "#_AGES         2", "365 7300", "END GLOBAL", "CASE INPUT"] +
        [case_line(*c) for c in CASES] + ["END CASE", ""])


def crlf_lines(path):
    with open(path, "rb") as f:
        return f.read().decode("latin-1").split("\r\n")


def undated(lines):
    out = []
    for l in lines:
        l = re.sub(r"[A-Z][a-z]{2} \d\d, \d{4}(, at \d\d:\d\d)?", "<date>", l)
        l = re.sub(r"\d\d-\d\d-\d{2,4}( +\d\d?:\d\d[ap]?)?", "<date>", l)
        out.append(l)
    return out


def committed_effective(path):
    eff = False
    for l in crlf_lines(path):
        if l.startswith("Effective Dose Rate"):
            eff = True
        if eff and l.startswith("Committed Dose"):
            return l
    return ""


def find(folder, name):
    for f in os.listdir(folder):
        if f.lower() == name.lower():
            return os.path.join(folder, f)
    return ""


class Installed(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="qiro-md-", dir="/tmp")
        r = subprocess.run([CMAKE, "--install", BUILD, "--prefix", self.root], capture_output=True, text=True)
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)
        self.terms = []

    def tearDown(self):
        for t in self.terms:
            t.close()
        shutil.rmtree(self.root, ignore_errors=True)

    def term(self):
        tree = T.Tree.__new__(T.Tree)
        tree.root = self.root
        os.makedirs(os.path.join(self.root, "pathbin"), exist_ok=True)
        for f in ("rc", "stty.before", "stty.after"):
            if os.path.exists(os.path.join(self.root, f)):
                os.remove(os.path.join(self.root, f))
        t = T.Term(tree, os.path.join(self.root, "bin", "qiromenu32"))
        self.terms.append(t)
        return t

    def programs(self):
        names = ["TORVALE.EXE", "VESTIN.EXE", "GUNDRA.EXE", "HALBERN.EXE"]
        return [n for n in names if os.path.exists(os.path.join(self.root, "bin", n[:-4].lower()))]

    def test_batch_of_two_cases_from_the_menu(self):
        codes = self.programs()
        if "GUNDRA.EXE" not in codes:
            self.skipTest("GUNDRA not built")
        work = os.path.join(self.root, "wrk", "work")
        with open(os.path.join(work, "demo2.inp"), "w", newline="") as f:
            f.write(batch_file(codes))
        t = self.term()
        t.wait_for("QIRO Main Menu", timeout=20)
        t.keys("K")
        t.wait_for("Select Input File")
        t.keys("Enter")
        t.wait_for("Batch calculations are complete.", timeout=600)
        t.keys("x")
        t.wait_for("QIRO Main Menu")
        t.keys("Escape")
        self.assertEqual(t.ended(), 0)
        self.assertTrue(t.stty_unchanged())

        # The same cases from hand-written case files, as the integration test runs them.
        hand = os.path.join(self.root, "wrk", "hand")
        os.makedirs(hand)
        bio = "..\\..\\dat\\bio\\demo"
        with open(os.path.join(hand, "DEMO2.out"), "wb"):
            pass
        for k, (nuclide, lung, amad) in enumerate(CASES, 1):
            a = float(amad) if amad else 1.0
            with open(os.path.join(hand, "$BATCH.DIR"), "wb") as f:
                f.write(b"demo2\r\n")
            with open(os.path.join(hand, "DEMO2.out"), "ab") as f:
                f.write(("Case =%-6s%-7s h A  0 S  2e %s%6.3f %-8s\r\n" % (" %d" % k, nuclide, lung, a, "")).encode())
            with open(os.path.join(hand, "$casedat.inp"), "wb") as f:
                f.write(("%-7s h A  0 S  2\r\n%-33s%-18s%s\r\n  365 7300\r\ne %s %.1fE+00 %-8s\r\n"
                         % (nuclide, bio, "", bio, lung, a, "")).encode())
            for p in codes:
                r = subprocess.run(["../../bin/" + p[:-4].lower(), "batch"], cwd=hand, stdin=subprocess.DEVNULL,
                                   capture_output=True)
                self.assertEqual(r.returncode, 0, r.stdout.decode("latin-1"))
            for f in os.listdir(hand):
                if f.lower().endswith((".see", ".req", ".act")):
                    os.remove(os.path.join(hand, f))

        out = crlf_lines(find(work, "demo2.out"))
        self.assertTrue(out[0].startswith("Case = 1    Sr-90   h A  0 S  2e M 1.000"), out[:3])
        second = [i for i, l in enumerate(out) if l.startswith("Case = 2")]
        self.assertEqual(len(second), 1, out)
        self.assertGreater(second[0], 1)  # the programs' stamps follow the first case line
        self.assertTrue(out[second[0]].startswith("Case = 2    Cs-137  h A  0 S  2e F 5.000"))
        self.assertGreater(len(out), second[0] + 2)
        self.assertEqual(undated(out), undated(crlf_lines(find(hand, "DEMO2.out"))))
        hdb = crlf_lines(find(work, "demo2.hdb"))
        self.assertGreaterEqual(len([l for l in hdb if l.startswith(("Sr-90", "Cs-137"))]), 4, hdb)
        self.assertEqual(undated(hdb), undated(crlf_lines(find(hand, "DEMO2.hdb"))))
        self.assertEqual([f for f in os.listdir(work) if f.startswith("$")], [])
        if "HALBERN.EXE" in codes:
            self.assertTrue(find(work, "demo2.rbs"), os.listdir(work))

    def test_external_batch_runs_halbern_once_on_the_grids(self):
        if not os.path.exists(os.path.join(self.root, "bin", "halbern")) or not os.path.exists(
                os.path.join(self.root, "bin", "plorine")):
            self.skipTest("HALBERN or PLORINE not built")
        work = os.path.join(self.root, "wrk", "work")
        # The grids of the three geometries HALBERN's external road reads, made by PLORINE.
        shutil.copy(os.path.join(self.root, "dat", "ext", "EXTDEMO.INP"), work)
        for answers in (["f", "EXTDEMO", "a"], ["f", "EXTDEMO", "s", "s"], ["f", "EXTDEMO", "s", "v", "I"]):
            r = subprocess.run(["../../bin/plorine"], cwd=work, input="\n".join(answers) + "\n", text=True,
                               capture_output=True)
            self.assertEqual(r.returncode, 0, r.stdout + r.stderr)
        os.remove(os.path.join(work, "EXTDEMO.INP"))
        with open(os.path.join(work, "ext1.inp"), "w", newline="") as f:
            f.write("\r\n".join(["BATCH CODES", "HALBERN.EXE", "TORVALE.EXE", "END CODES", "DELETE CASE FILES",
                                  "END DELETE", "GLOBAL", "DOSE_TYPE EXTERNAL", "END", "CASE INPUT", "Cs-137",
                                  "Co-60", "END CASE", ""]))
        before = set(os.listdir(work))
        t = self.term()
        t.wait_for("QIRO Main Menu", timeout=20)
        t.keys("K")
        t.wait_for("Select Input File")
        t.keys("Enter")
        t.wait_for("Batch calculations are complete.", timeout=300)
        t.keys("x")
        t.wait_for("QIRO Main Menu")
        t.keys("Escape")
        self.assertEqual(t.ended(), 0)
        made = set(os.listdir(work)) - before
        self.assertTrue(find(work, "ext1.tab"), made)
        self.assertFalse(find(work, "$externl.dir"))
        self.assertFalse([f for f in os.listdir(work) if f.startswith("$")])
        self.assertFalse([f for f in made if f.lower().endswith(".act")])  # TORVALE did not run
        tab = crlf_lines(find(work, "ext1.tab"))
        self.assertTrue(any("Cs-137" in l for l in tab) and any("Co-60" in l for l in tab), tab)

    def test_case_typed_at_the_console_then_the_dose_type_switched(self):
        if "GUNDRA.EXE" not in self.programs():
            self.skipTest("GUNDRA not built")
        work = os.path.join(self.root, "wrk", "work")
        t = self.term()
        t.wait_for("QIRO Main Menu", timeout=20)
        t.keys("T")
        # Tritium injected in an adult, equivalent dose, no age file, no titles.
        for answer in ("H-3", "n", "1", "7300", "e", "n", "j", ""):
            t.text(answer)
            t.keys("Enter", pause=0.4)
        t.wait_for("Program TORVALE ended normally.", timeout=120)
        t.keys("x")
        for program in ("VESTIN", "GUNDRA"):
            t.wait_for("QIRO Main Menu")
            t.keys("Enter")  # the next row is highlighted
            t.wait_for("Program %s ended normally." % program, timeout=300)
            t.keys("x")
        hrt = find(work, "H-3__Aj_.hrt")
        self.assertTrue(hrt, os.listdir(work))
        equivalent = committed_effective(hrt)
        self.assertTrue(equivalent)
        req, caselist = find(work, "H-3__Aj_.req"), find(work, "$StemNam.DIR")
        with open(req, "rb") as f:
            req_before = f.read()
        with open(caselist, "rb") as f:
            list_before = f.read()
        t.wait_for("QIRO Main Menu")
        t.keys("F2")
        t.wait_for("EQUIVALENT DOSE")
        t.keys("S-F2")
        t.wait_for("ABSORBED DOSE")
        t.keys("x")
        with open(req, "rb") as f:
            req_after = f.read()
        changed = [i for i in range(len(req_before)) if req_before[i] != req_after[i]]
        self.assertEqual(len(req_after), len(req_before))
        dose = req_before.find(b"EQUIVALENT DOSE")
        self.assertGreater(dose, 0)
        self.assertEqual(dose % 76, 0)
        self.assertTrue(all(dose <= i < dose + 15 or dose + 76 <= i < dose + 86 for i in changed), changed)
        self.assertEqual(req_after[dose:dose + 15] + req_after[dose + 76:dose + 86], b"ABSORBED DOSE  LOW-HI LET")
        with open(caselist, "rb") as f:
            self.assertEqual(f.read(), list_before.replace(b"EQUIVALENT DOSE", b"ABSORBED DOSE  "))
        for key, program in (("V", "VESTIN"), ("G", "GUNDRA")):
            t.wait_for("QIRO Main Menu")
            t.keys(key)
            t.wait_for("Program %s ended normally." % program, timeout=300)
            t.keys("x")
        t.wait_for("QIRO Main Menu")
        drt = find(work, "H-3__Aj_.drt")
        self.assertTrue(drt, os.listdir(work))
        self.assertEqual(committed_effective(drt), equivalent)  # tritium emits betas only
        self.assertEqual(crlf_lines(find(work, "$StemNam.DIR"))[-2], "ABSORBED DOSE  ")
        # A second switch gives the request back byte for byte.
        t.keys("F2")
        t.wait_for("ABSORBED DOSE")
        t.keys("S-F2")
        t.wait_for("EQUIVALENT DOSE")
        t.keys("x")
        with open(req, "rb") as f:
            self.assertEqual(f.read(), req_before)
        with open(caselist, "rb") as f:
            self.assertEqual(f.read(), list_before)
        t.wait_for("QIRO Main Menu")
        t.keys("Escape")
        self.assertEqual(t.ended(), 0)


if __name__ == "__main__":
    args = sys.argv[1:]
    for opt in ("--cmake", "--build"):
        if opt in args:
            i = args.index(opt)
            globals()[opt[2:].upper()] = args[i + 1]
            del args[i:i + 2]
    if not CMAKE or not BUILD or shutil.which("tmux") is None:
        print("menu_demo_tmux.py: needs --cmake, --build and tmux")
        sys.exit(77)
    unittest.main(argv=[sys.argv[0]] + args)
