"""Runs a check script on small planted trees, the one way the checks' own tests do: each case
writes its files into a fresh folder, runs the check on it and compares the exit code and the
lines it must print."""

import os
import subprocess
import sys
import tempfile


def run_case(check, args, name, files, want_code, want_lines, exact):
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(root, path), "w", encoding="utf-8") as f:
                f.write(text)
        run = subprocess.run([sys.executable, check, "--root", root, *args], capture_output=True, text=True)
    out = run.stdout + run.stderr
    failures = []
    if run.returncode != want_code:
        failures.append(f"exit code {run.returncode}, expected {want_code}")
    for line in want_lines:
        if line not in out:
            failures.append(f"missing: {line}")
    if exact and len(out.splitlines()) != len(want_lines):
        failures.append(f"{len(out.splitlines())} lines printed, expected {len(want_lines)}")
    if not exact and want_code == 0 and run.stdout:
        failures.append("printed lines on a passing tree")
    if failures:
        print(f"FAIL {name}:\n  " + "\n  ".join(failures) + "\n  output:\n" + out)
    return not failures


def run_cases(check, cases, args=(), exact=True):
    """Runs every (name, files, exit code, lines) case; `exact`: the check prints those lines and
    no others. Answers the exit code of the test: 0 when every case passed."""
    failed = [c[0] for c in cases if not run_case(check, args, *c, exact=exact)]
    print(f"{len(cases) - len(failed)} of {len(cases)} cases passed")
    return 1 if failed else 0
