#!/usr/bin/env python3
"""scripts/check-ports run on small planted trees: each case writes a tree, runs the check and
expects its exit code and the file:line of every slot it must name."""

import os
import subprocess
import sys
import tempfile

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check-ports")

CLEAN = {
    "tables/in/item_usage.h": "using TItemUsagePort = THookSlot<bool(TzvDefaultDatabase&, const std::string& code)>;\n"
                              "extern TItemUsagePort gItemOnOpenSaleLines;\n",
    "tables/in/item_usage.cpp": "ZV_PORT_SLOT TItemUsagePort gItemOnOpenSaleLines(\"the open sales lines\");\n",
    "tables/ge/crm.cpp": "ZV_PORT_SLOT THigherRows<TRow> gRows{\"rows\"};\n"
                         "ZV_PORT_SLOT THookSlot<std::optional<TGlFund>(TzvDefaultDatabase&,\n"
                         "                                          const std::string&)>\n    gGlFund(\"a fund\");\n"
                         "// THookSlot<int()> gInAComment(\"x\");\n",
    "tables/or/or_member.cpp": "ZV_PORT_SLOT TOptionalPort<bool(int)> gOnActive{\"active\"};\n"
                               "bool F(const TItemUsagePort& port) { return port.Holds(); }\n",
    # Tests may keep slots of their own.
    "tests/base/slot_test.cpp": "THookSlot<int(int)> gLocal{\"doubling\"};\n",
}

CASES = [
    # (name, changes, exit code, substrings of the output)
    ("clean tree passes", {}, 0, []),
    ("a slot defined constinit but outside the list start-up walks",
     {"tables/ar/quality.cpp": "namespace zv {\nconstinit THookSlot<int()> gQuality(\"quality rows\");\n}\n"}, 1,
     ["tables/ar/quality.cpp:2: port slot gQuality defined without ZV_PORT_SLOT"]),
    ("a slot of an alias type defined as a plain global",
     {"tables/in/serial.cpp": "\nTItemUsagePort gItemOnReceiptLines(\"receipts\");\n"}, 1,
     ["tables/in/serial.cpp:2: port slot gItemOnReceiptLines defined without ZV_PORT_SLOT"]),
    ("a row list and an optional port over several lines",
     {"tables/ge/budgets.cpp": "THigherRows<TBreak>\n    gBreaks{\"breaks\"};\n",
      "facade/settings.cpp": "static TOptionalPort<void(TzvDefaultDatabase&,\n   int)> gHostEvent{\"event\"};\n"}, 1,
     ["tables/ge/budgets.cpp:1: port slot gBreaks defined without ZV_PORT_SLOT",
      "facade/settings.cpp:1: port slot gHostEvent defined without ZV_PORT_SLOT"]),
]


def run(files):
    with tempfile.TemporaryDirectory() as root:
        for rel, text in files.items():
            path = os.path.join(root, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
        done = subprocess.run([sys.executable, CHECK, "--root", root], capture_output=True, text=True)
        return done.returncode, done.stdout


def main():
    failed = 0
    for name, changes, code, expected in CASES:
        rc, out = run({**CLEAN, **changes})
        lines = [l for l in out.splitlines() if l]
        if rc != code or any(e not in out for e in expected) or len(lines) != len(expected):
            failed += 1
            print(f"FAIL {name}: exit {rc}, output:\n{out}")
    print(f"{len(CASES) - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
