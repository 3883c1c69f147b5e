"""A gfortran oracle beside the tests: the script lists its cases once and makes from them a
Fortran program (stored beside the test as <name>.f90) and, from that program's output, the
generated values file the test includes. Run as is, it writes both; with --check it writes
nothing: it compiles and runs the program in a temporary folder and fails when the stored
program or the stored values differ from what it makes now.

    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
    from gfortran_oracle import run
    run(__file__, "oracle_fields.f90", program, "see_fields.inc", make_values)
    # make_values(output of the program) gives the text of the values file
"""
import os
import subprocess
import sys
import tempfile


def compile_and_run(program):
    """The standard output of the Fortran program text, compiled with gfortran."""
    with tempfile.TemporaryDirectory() as tmp:
        source = os.path.join(tmp, "oracle.f90")
        with open(source, "w") as f:
            f.write(program)
        exe = os.path.join(tmp, "oracle")
        subprocess.run(["gfortran", "-o", exe, source], check=True)
        return subprocess.run([exe], check=True, capture_output=True, text=True).stdout


def run(script, f90_name, program, values_name, make_values):
    here = os.path.dirname(os.path.abspath(script))
    name = os.path.basename(script)
    values = make_values(compile_and_run(program))
    stored = [(f90_name, program, f"{f90_name} differs from the cases of {name}"),
              (values_name, values, f"{values_name} differs from gfortran's output")]
    if "--check" not in sys.argv[1:]:
        for file, text, _ in stored:
            with open(os.path.join(here, file), "w") as f:
                f.write(text)
        return
    failures = []
    for file, text, failure in stored:
        with open(os.path.join(here, file)) as f:
            if f.read() != text:
                failures.append(failure)
    for m in failures:
        print(m)
    if failures:
        sys.exit(f"{name}: MISMATCH (run it without --check to remake the files)")
    print(f"{values_name} agrees with gfortran")
