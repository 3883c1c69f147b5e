#!/usr/bin/python3
"""QIROmenu32 in a real terminal: tmux (a private socket, 80 x 25, UTF-8) runs the built menu in
a scratch tree whose bin holds stub programs that record their argument list, folder, standard
input and output and whether they have a terminal. Screens are compared, text and colour, with
the golden screens of golden_menu.py (computed from the layout rules, never recorded).

  menu_tmux.py --menu <qiromenu32> [unittest arguments]
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import golden_menu as G  # noqa: E402

MENU = None
ANSI_TO_CONSOLE = [0, 4, 2, 6, 1, 5, 3, 7]  # ANSI colour index -> console colour (bit 0 blue, 2 red)

STUB = r"""#!/bin/sh
# A stand-in program: records how it was started, then says it is done.
me=$(basename "$0")
in=$(readlink /proc/$$/fd/0)
out=$(readlink /proc/$$/fd/1)
{
  printf '%s' "$me"
  for a in "$@"; do printf '|%s' "$a"; done
  printf '|cwd=%s|in=%s|out=%s' "$(pwd)" "$in" "$out"
  if (exec 3</dev/tty) 2>/dev/null; then printf '|tty=yes'; else printf '|tty=no'; fi
  echo
} >> "@ROOT@/starts.log"
[ -f "@ROOT@/hooks/$me" ] && . "@ROOT@/hooks/$me"
echo "stub $me done"
"""

OPENER = """#!/bin/sh
echo "$@" >> "@ROOT@/opened.log"
"""

PROGRAMS = ["torvale", "vestin", "gundra", "halbern", "plorine", "tamiro32", "telmar32", "pexu32", "sornik32",
            "qirohlp32", "sovath32", "wolmar32", "nustav32", "kovanda", "qirosys"]


def parse_capture(text):
    """capture-pane -e -N output -> 25 rows of 80 (char, fg, bg) cells."""
    rows = []
    fg, bg = 7, 0
    for line in text.split("\n")[:25]:
        cells = []
        pos = 0
        for m in re.finditer(r"\x1b\[([0-9;]*)m|([^\x1b])", line):
            if m.group(2) is not None:
                cells.append((m.group(2), fg, bg))
                continue
            codes = [int(c) if c else 0 for c in m.group(1).split(";")]
            i = 0
            while i < len(codes):
                c = codes[i]
                if c == 0:
                    fg, bg = 7, 0
                elif 30 <= c <= 37:
                    fg = ANSI_TO_CONSOLE[c - 30]
                elif 90 <= c <= 97:
                    fg = ANSI_TO_CONSOLE[c - 90] + 8
                elif 40 <= c <= 47:
                    bg = ANSI_TO_CONSOLE[c - 40]
                elif 100 <= c <= 107:
                    bg = ANSI_TO_CONSOLE[c - 100] + 8
                elif c == 39:
                    fg = 7
                elif c == 49:
                    bg = 0
                elif c in (38, 48) and i + 2 < len(codes) and codes[i + 1] == 5:
                    n = codes[i + 2]
                    v = ANSI_TO_CONSOLE[n] if n < 8 else ANSI_TO_CONSOLE[n - 8] + 8 if n < 16 else n
                    if c == 38:
                        fg = v
                    else:
                        bg = v
                    i += 2
                i += 1
            pos += 1
        while len(cells) < 80:
            cells.append((" ", fg, bg))
        rows.append(cells[:80])
    while len(rows) < 25:
        rows.append([(" ", 7, 0)] * 80)
    return rows


def differences(got, want, rows=range(1, 26)):
    out = []
    for r in rows:
        for c in range(1, 81):
            g, w = got[r - 1][c - 1], want.cells[r - 1][c - 1]
            if g != w:
                out.append("row %d col %d: got %r want %r" % (r, c, g, w))
    return out


class Tree:
    """A scratch installation tree with stub programs."""

    def __init__(self, programs=PROGRAMS):
        self.root = tempfile.mkdtemp(prefix="qiro-mt-", dir="/tmp")
        for d in ("ini", "bin", "dat/bio/demo", "wrk/work", "man", "hooks", "pathbin"):
            os.makedirs(os.path.join(self.root, d))
        self.write("ini/QIROMENU.INI", "Default Folders\r\n\\bio\\demo\r\n\\wrk\\work\r\n")
        self.write("man/RARUVAV.PDF", "%PDF-1.4\n")
        for p in programs:
            self.stub(p)
        self.write("pathbin/xdg-open", OPENER.replace("@ROOT@", self.root), mode=0o755)
        self.work = os.path.join(self.root, "wrk", "work")

    def write(self, rel, text, mode=None):
        p = os.path.join(self.root, rel)
        with open(p, "w", newline="") as f:
            f.write(text)
        if mode:
            os.chmod(p, mode)
        return p

    def stub(self, name):
        self.write("bin/" + name, STUB.replace("@ROOT@", self.root), mode=0o755)

    def starts(self):
        p = os.path.join(self.root, "starts.log")
        if not os.path.exists(p):
            return []
        with open(p) as f:
            return [l.rstrip("\n").split("|") for l in f]

    def remove(self):
        shutil.rmtree(self.root, ignore_errors=True)


class Term:
    """The menu in a tmux pane of 80 x 25; the terminal's modes are saved before and after."""
    count = 0

    def __init__(self, tree, command=None):
        Term.count += 1
        self.tree = tree
        self.sock = "qmenu%d_%d" % (os.getpid(), Term.count)
        r = tree.root
        cmd = command or MENU
        path = os.path.join(r, "pathbin") + ":" + os.environ.get("PATH", "/usr/bin:/bin")
        script = ("PATH='%s'; export PATH; LANG=C.UTF-8; LC_ALL=C.UTF-8; export LANG LC_ALL; " % path) + (
                  "cd %s && stty -g > %s/stty.before; %s; echo $? > %s/rc.tmp; mv %s/rc.tmp %s/rc; "
                  "stty -g > %s/stty.after; sleep 600") % (r, r, cmd, r, r, r, r)
        subprocess.run(["tmux", "-L", self.sock, "-f", "/dev/null", "new-session", "-d", "-x", "80", "-y", "25",
                        "sh", "-c", script], check=True)

    def keys(self, *keys, pause=0.25):
        for k in keys:
            subprocess.run(["tmux", "-L", self.sock, "send-keys", "-t", "0"] + ([k] if k != ";" else ["\\;"]),
                           check=True)
            time.sleep(pause)

    def text(self, t):
        subprocess.run(["tmux", "-L", self.sock, "send-keys", "-t", "0", "-l", t], check=True)
        time.sleep(0.25)

    def raw(self):
        return subprocess.run(["tmux", "-L", self.sock, "capture-pane", "-p", "-e", "-N", "-t", "0"],
                              capture_output=True, text=True).stdout

    def screen(self):
        return parse_capture(self.raw())

    def wait_for(self, text, timeout=10.0):
        end = time.time() + timeout
        while time.time() < end:
            s = self.screen()
            if any(text in "".join(c[0] for c in row) for row in s):
                time.sleep(0.15)
                return self.screen()
            time.sleep(0.05)
        raise AssertionError("the screen never showed %r:\n%s" % (text, self.plain()))

    def plain(self):
        return "\n".join("".join(c[0] for c in row) for row in self.screen())

    def ended(self, timeout=10.0):
        end = time.time() + timeout
        rc = os.path.join(self.tree.root, "rc")
        while time.time() < end:
            if os.path.exists(rc) and os.path.exists(os.path.join(self.tree.root, "stty.after")):
                time.sleep(0.1)
                with open(rc) as f:
                    return int(f.read().strip())
            time.sleep(0.05)
        raise AssertionError("the menu did not end:\n" + self.plain())

    def stty_unchanged(self):
        with open(os.path.join(self.tree.root, "stty.before")) as a, open(os.path.join(self.tree.root,
                                                                                       "stty.after")) as b:
            return a.read() == b.read()

    def close(self):
        subprocess.run(["tmux", "-L", self.sock, "kill-server"], capture_output=True)


class MenuCase(unittest.TestCase):
    def setUp(self):
        self.tree = Tree()
        self.terms = []

    def tearDown(self):
        for t in self.terms:
            t.close()
        self.tree.remove()

    def start(self, command=None):
        t = Term(self.tree, command)
        self.terms.append(t)
        return t

    def assertScreen(self, got, want, rows=range(1, 26)):
        d = differences(got, want, rows)
        self.assertEqual(d[:12], [], "%d cells differ" % len(d))


class Screens(MenuCase):
    def test_menu_windows_and_exit_screen(self):
        t = self.start()
        self.assertScreen(t.wait_for("QIRO Main Menu"), G.menu())
        t.keys("F1")
        self.assertScreen(t.wait_for("HELP - TORVALE"), G.help_window(G.menu(), *G.HELP_ROW1))
        t.keys("x")
        t.keys("Down")
        self.assertScreen(t.wait_for("Compute SEE values"), G.menu(row=2))
        t.keys("Space")
        self.assertScreen(t.wait_for("<F6>=Sovath"), G.menu(row=2, form=2))
        t.keys("F2")
        self.assertScreen(t.wait_for("doesn't exist"), G.active_case(G.menu(row=2, form=2)))
        t.keys("Escape", pause=0.4)
        self.tree.write("wrk/work/$StemNam.DIR", "H-3__Aj_\r\nEnd List\r\nEQUIVALENT DOSE\r\n")
        t.keys("F2")
        self.assertScreen(t.wait_for("$StemNam Contents"),
                          G.active_case(G.menu(row=2, form=2), ["H-3__Aj_", "End List", "EQUIVALENT DOSE"]))
        t.keys("x")
        t.keys("F5")
        self.assertScreen(t.wait_for("About QIRO System"), G.about(G.menu(row=2, form=2)))
        t.keys("x")
        t.keys("F3")
        self.assertScreen(t.wait_for("Select Folder"),
                          G.pick_list(G.menu(row=2, form=2), ["\\bio\\demo", "Create Folder"], "Select Folder", 1))
        ini = os.path.join(self.tree.root, "ini", "QIROMENU.INI")
        with open(ini, "rb") as f:
            before = f.read()
        t.keys("Escape", pause=0.4)
        with open(ini, "rb") as f:
            self.assertEqual(f.read(), before)
        t.keys("Escape", pause=0.1)
        self.assertScreen(t.wait_for("Q I R O", timeout=2), G.exit_screen())
        self.assertEqual(t.ended(), 0)
        self.assertTrue(t.stty_unchanged())

    def test_without_qiromenu_ini(self):
        os.remove(os.path.join(self.tree.root, "ini", "QIROMENU.INI"))
        t = self.start()
        self.assertScreen(t.wait_for("Press any key to continue."), G.no_ini())
        t.keys("x")
        self.assertEqual(t.ended(timeout=3), 0)
        self.assertTrue(t.stty_unchanged())

    def test_batch_screens_with_stub_programs(self):
        t = self.start()
        t.wait_for("QIRO Main Menu")
        t.keys("K")
        self.assertScreen(t.wait_for("No batch input files"), G.no_batch_files(G.menu(row=12)))
        t.keys("x")
        self.tree.write("wrk/work/run1.inp", "\r\n".join([
            "BATCH CODES", "TORVALE.EXE", "VESTIN.EXE", "GUNDRA.EXE", "END CODES",
            "DELETE CASE FILES", "*.SEE", "*.ACT", "END DELETE",
            "GLOBAL", "DOSE_TYPE ABSORBED", "EXPOSURE_TYPE ENVIRONMENTAL", "INTAKE_ROUTE INHALATION",
            "DEFAULT_AMAD 1", "#_AGES 2", "365 7300", "END GLOBAL", "CASE INPUT",
            "Sr-90    0 S" + " " * 25 + "M", "Cs-137   0 S" + " " * 25 + "F  5", "END CASE", ""]))
        # TORVALE's stand-in writes an activity file and keeps a copy of the case file.
        self.tree.write("hooks/torvale", 'echo a > case.act; cat "$(pwd)/\\$casedat.inp" >> "%s/casedat.seen"\n'
                        % self.tree.root)
        t.keys("K")
        t.wait_for("Select Input File")
        t.keys("Enter")
        self.assertScreen(t.wait_for("Batch calculations are complete."),
                          G.batch_end("run1", 2, "Cs-137", "h", "GUNDRA.EXE"))
        starts = self.tree.starts()
        self.assertEqual([s[0] for s in starts], ["torvale", "vestin", "gundra"] * 2)
        for s in starts:
            self.assertEqual(s[1:5], ["batch", "cwd=" + self.tree.work, "in=/dev/null", "out=/dev/null"])
            self.assertEqual(s[5], "tty=no")
        with open(os.path.join(self.tree.root, "casedat.seen"), "rb") as f:
            seen = f.read().decode().split("\r\n")
        self.assertEqual(seen[0], "Sr-90   h A  0 S  2")
        self.assertEqual(seen[2:4], ["  365 7300", "e M 1.0E+00         "])
        self.assertEqual(seen[4], "Cs-137  h A  0 S  2")
        self.assertEqual(seen[7], "e F 5.0E+00         ")
        t.keys("x")
        self.assertScreen(t.wait_for("QIRO Main Menu"), G.menu(row=7))
        left = sorted(os.listdir(self.tree.work))
        self.assertEqual(left, ["run1.inp", "run1.out"])
        t.keys("Escape")
        self.assertEqual(t.ended(), 0)


class Starts(MenuCase):
    def test_rows_and_function_keys_start_their_programs(self):
        for f in ("a.SEE", "b.req", "c.Log", "d.act", "$StemNam.DIR"):
            self.tree.write("wrk/work/" + f, "x")
        os.remove(os.path.join(self.tree.root, "bin", "sornik32"))
        t = self.start()
        t.wait_for("QIRO Main Menu")
        t.keys("T")
        t.wait_for("stub torvale done")  # the last screen stays until a key
        self.assertEqual(sorted(os.listdir(self.tree.work)), ["$StemNam.DIR", "d.act"])
        t.keys("x")
        t.wait_for("Compute SEE values")  # row 2 highlighted next
        for k in ("F6", "F7", "F8", "F9", "F10", "F11", "l", "C", "h"):
            t.keys(k, pause=0.5)
        t.wait_for("QIRO Main Menu")
        starts = self.tree.starts()
        names = [s[0] for s in starts]
        self.assertEqual(names, ["torvale", "sovath32", "wolmar32", "nustav32", "kovanda", "qirosys", "tamiro32",
                                 "qirohlp32"])  # sornik32 is missing: nothing happens
        for s in starts:
            folder = self.tree.root if s[0] == "qirosys" else self.tree.work
            self.assertEqual(s[1], "cwd=" + folder, s)
            self.assertEqual(s[-1], "tty=yes", s)
            self.assertTrue(s[2].startswith("in=/dev/pts/"), s)
        with open(os.path.join(self.tree.root, "opened.log")) as f:
            self.assertEqual(os.path.realpath(f.read().strip()), os.path.join(self.tree.root, "man", "RARUVAV.PDF"))
        t.keys("Escape")
        self.assertEqual(t.ended(), 0)
        self.assertTrue(t.stty_unchanged())

    def test_missing_batch_program_ends_the_menu(self):
        os.remove(os.path.join(self.tree.root, "bin", "gundra"))
        self.tree.write("wrk/work/run1.inp", "\r\n".join([
            "BATCH CODES", "TORVALE.EXE", "GUNDRA.EXE", "END CODES", "DELETE CASE FILES", "END DELETE", "GLOBAL",
            "DOSE_TYPE ABSORBED", "EXPOSURE_TYPE ENVIRONMENTAL", "INTAKE_ROUTE INGESTION", "#_AGES 1", "7300",
            "END", "CASE I", "Sr-90", "END CASE", ""]))
        t = self.start()
        t.wait_for("QIRO Main Menu")
        t.keys("K")
        t.wait_for("Select Input File")
        t.keys("Enter")
        t.wait_for("does not exist.")
        self.assertIn("The executable ..\\..\\bin\\GUNDRA.EXE does not exist.", t.plain().split("\n")[1])
        t.keys("x")
        self.assertEqual(t.ended(), 0)
        self.assertTrue(t.stty_unchanged())
        self.assertEqual(sorted(os.listdir(self.tree.work)), ["run1.inp"])


if __name__ == "__main__":
    args = sys.argv[1:]
    if "--menu" in args:
        i = args.index("--menu")
        MENU = os.path.abspath(args[i + 1])
        del args[i:i + 2]
    if not MENU or shutil.which("tmux") is None:
        print("menu_tmux.py: needs --menu <qiromenu32> and tmux")
        sys.exit(77)
    unittest.main(argv=[sys.argv[0]] + args)
