"""Stored values of the independent oracles beside the tests.

An oracle script computes its expected values and hands the text of each stored file to
store(); run as is it writes the files, run with --check it recomputes them and compares
with the stored ones (numbers to a relative 1e-9, other text exactly), so that CI confirms
every stored value:

    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
    from stored_values import store, finish
    store(__file__, "bateman_cases.inc", text)
    finish()
"""
import os
import re
import sys

_failures = []
_NUM = re.compile(r"[-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?")


def _tokens(text):
    out = []
    pos = 0
    for m in _NUM.finditer(text):
        if m.start() > pos:
            out.append(("t", "".join(text[pos:m.start()].split())))
        out.append(("n", float(m.group())))
        pos = m.end()
    out.append(("t", "".join(text[pos:].split())))
    return [t for t in out if t != ("t", "")]


def _same(a, b, rel=1e-9):
    ta, tb = _tokens(a), _tokens(b)
    if len(ta) != len(tb):
        return False
    for (ka, va), (kb, vb) in zip(ta, tb):
        if ka != kb:
            return False
        if ka == "t" and va != vb:
            return False
        if ka == "n" and abs(va - vb) > rel * max(abs(va), abs(vb)) + 1e-300:
            return False
    return True


def checking():
    return "--check" in sys.argv[1:]


def store(script, name, text):
    """Writes text to the file name beside script, or compares it with that file (--check)."""
    path = os.path.join(os.path.dirname(os.path.abspath(script)), name)
    if not checking():
        with open(path, "w") as f:
            f.write(text)
        return
    try:
        with open(path) as f:
            stored = f.read()
    except OSError:
        _failures.append("%s: missing" % path)
        return
    if not _same(stored, text):
        _failures.append("%s: stored values differ from the recomputed ones" % path)


def finish():
    """Reports the comparison (--check) and exits with status 1 on any difference."""
    if checking():
        for f in _failures:
            print(f)
        print("%s: %s" % (os.path.basename(sys.argv[0]), "stored values confirmed" if not _failures else "MISMATCH"))
    sys.exit(1 if _failures else 0)

