#!/usr/bin/env python3
"""scripts/check-ports run on small planted trees: each case writes a tree, runs the check and
expects its exit code and the file:line of every slot it must name."""

import os
import subprocess
import sys
import tempfile

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check-ports")

CLEAN = {
    "tables/in/in_ports.h": "using TItemUsagePort = THookSlot<bool(TzvDefaultDatabase&, const std::string& code)>;\n"
                            "extern TItemUsagePort gItemOnOpenSaleLines;\n",
    "tables/in/in_ports.cpp": "ZV_PORT_SLOT TItemUsagePort gItemOnOpenSaleLines(\"the open sales lines\");\n",
    "tables/ge/ge_ports.h": "extern constinit THigherRows<TRow> gRows;\n",
    "tables/ge/ge_ports.cpp": "ZV_PORT_SLOT THigherRows<TRow> gRows{\"rows\"};\n"
                              "ZV_PORT_SLOT THookSlot<std::optional<TGlFund>(TzvDefaultDatabase&,\n"
                              "                                          const std::string&)>\n    gGlFund(\"a fund\");\n"
                              "// THookSlot<int()> gInAComment(\"x\");\n",
    # The lower module adds its own rows to its own list in any of its units.
    "tables/ge/budgets.cpp": "void InstallBudgetRows() { gRows.Add(kOwnRows); }\n",
    "tables/or/or_ports.cpp": "ZV_PORT_SLOT TOptionalPort<bool(int)> gOnActive{\"active\"};\n",
    "tables/or/member.cpp": "bool F(const TItemUsagePort& port) { return port.Holds(); }\n",
    # A higher module fills in its port unit, whose header declares its one install function.
    "tables/so/so_ports_for_in.h": "#pragma once\nnamespace zv {\n// Fills the stock's ports.\nvoid InstallSalesPortsForIn();\n}\n",
    "tables/so/so_ports_for_in.cpp": "void InstallSalesPortsForIn() {\n  gItemOnOpenSaleLines.Fill(&OnOpenLines);\n}\n",
    "tables/so/so_ports_for_ge.h": "void InstallSalesPortsForGe();\n",
    "tables/so/so_ports_for_ge.cpp": "void InstallSalesPortsForGe() { gRows.Add(kSalesRows); }\n",
    # Tests may keep slots of their own, and put stand-ins into any slot.
    "tests/base/slot_test.cpp": "THookSlot<int(int)> gLocal{\"doubling\"};\nvoid T() { gRows.Add(kRows); }\n",
}

CASES = [
    # (name, changes, exit code, substrings of the output)
    ("clean tree passes", {}, 0, []),
    ("a slot defined constinit but outside the list start-up walks",
     {"tables/ar/ar_ports.cpp": "namespace zv {\nconstinit THookSlot<int()> gQuality(\"quality rows\");\n}\n"}, 1,
     ["tables/ar/ar_ports.cpp:2: port slot gQuality defined without ZV_PORT_SLOT"]),
    ("a slot of an alias type defined as a plain global",
     {"tables/in/in_ports.cpp": "\nTItemUsagePort gItemOnReceiptLines(\"receipts\");\n"}, 1,
     ["tables/in/in_ports.cpp:2: port slot gItemOnReceiptLines defined without ZV_PORT_SLOT"]),
    ("a row list and an optional port over several lines",
     {"tables/ge/ge_ports.cpp": "THigherRows<TBreak>\n    gBreaks{\"breaks\"};\n",
      "facade/facade_ports.cpp": "static TOptionalPort<void(TzvDefaultDatabase&,\n   int)> gHostEvent{\"event\"};\n"}, 1,
     ["tables/ge/ge_ports.cpp:1: port slot gBreaks defined without ZV_PORT_SLOT",
      "facade/facade_ports.cpp:1: port slot gHostEvent defined without ZV_PORT_SLOT"]),
    # The shape of the files of a port.
    ("slots declared and defined in the units of their tables instead of the module's ports files",
     {"tables/gl/gl_account.h": "int A();\nextern THookSlot<bool(int)> gGlFundClosed;\n",
      "tables/gl/gl_account.cpp": "ZV_PORT_SLOT THookSlot<bool(int)> gGlFundClosed{\"a fund\"};\n",
      "tables/ge/sub/ge_ports.h": "extern constinit THigherRows<TRow> gSubRows;\n"}, 1,
     ["tables/gl/gl_account.h:2: port slot gGlFundClosed declared outside tables/gl/gl_ports.h",
      "tables/gl/gl_account.cpp:1: port slot gGlFundClosed defined outside tables/gl/gl_ports.cpp",
      "tables/ge/sub/ge_ports.h:1: port slot gSubRows declared outside tables/ge/sub/sub_ports.h"]),
    ("a higher module fills a slot and adds rows in a unit of its own tables and in its start-up",
     {"tables/so/so_module.cpp": "void Install() {\n  InstallSalesPortsForIn();\n  gItemOnOpenSaleLines . Fill(&F);\n}\n",
      "tables/startup/data_layer_startup.cpp": "\n\n  gRows.Add(kBookingRows);\n"}, 1,
     ["tables/so/so_module.cpp:3: port slot gItemOnOpenSaleLines filled outside a *_ports_for_*.cpp unit",
      "tables/startup/data_layer_startup.cpp:3: port slot gRows filled outside a *_ports_for_*.cpp unit"]),
    ("a port unit for one lower module fills a slot of another",
     {"tables/so/so_ports_for_in.cpp": "void InstallSalesPortsForIn() {\n  gItemOnOpenSaleLines.Fill(&OnOpenLines);\n"
                                       "  gRows.Add(kSalesRows);\n}\n"}, 1,
     ["tables/so/so_ports_for_in.cpp:3: port slot gRows of tables/ge filled in a port unit of another module"]),
    ("port unit headers that declare two functions, a Fill function, or none; a port unit without a header",
     {"tables/so/so_ports_for_in.h": "void InstallSalesPortsForIn();\nvoid InstallSalesRows();\n",
      "tables/pj/pj_ports_for_gl.h": "// Fills the ledger's ports.\nvoid FillProjectPortsForLedger();\n",
      "tables/pj/pj_ports_for_ap.h": "#pragma once\nnamespace zv {\n}\n",
      "tables/pj/pj_ports_for_ap.cpp": "",
      "tables/pj/pj_ports_for_in.cpp": "void InstallProjectPortsForIn() {}\n"}, 1,
     ["tables/so/so_ports_for_in.h: a port unit's header declares InstallSalesPortsForIn, InstallSalesRows, not one",
      "tables/pj/pj_ports_for_gl.h: a port unit's header declares FillProjectPortsForLedger, not one",
      "tables/pj/pj_ports_for_ap.h: a port unit's header declares nothing, not one",
      "tables/pj/pj_ports_for_in.cpp: a port unit without its header pj_ports_for_in.h"]),
]

# Files out of shape forgiven by --not-yet: their faults of shape go quiet, a slot without
# ZV_PORT_SLOT does not, and an entry that is in shape or gone fails so that the list shrinks.
NOT_YET_CASES = [
    ("a listed file out of shape is forgiven",
     {"tables/so/so_module.cpp": "void Install() { gItemOnOpenSaleLines.Fill(&F); }\n"},
     ["tables/so/so_module.cpp"], 0, []),
    ("a listed file is not forgiven a slot defined without ZV_PORT_SLOT",
     {"tables/ar/quality.cpp": "THookSlot<int()> gQuality(\"quality rows\");\n"},
     ["tables/ar/quality.cpp"], 1, ["tables/ar/quality.cpp:1: port slot gQuality defined without ZV_PORT_SLOT"]),
    ("listed files in shape or gone fail",
     {}, ["tables/ge/budgets.cpp", "tables/ar/gone.cpp"], 1,
     ["tables/ge/budgets.cpp: in NOT_YET_IN_SHAPE but in shape", "tables/ar/gone.cpp: in NOT_YET_IN_SHAPE but no such file"]),
]


def run(files, not_yet=()):
    with tempfile.TemporaryDirectory() as root:
        for rel, text in files.items():
            path = os.path.join(root, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
        args = [sys.executable, CHECK, "--root", root] + [a for f in not_yet for a in ("--not-yet", f)]
        done = subprocess.run(args, capture_output=True, text=True)
        return done.returncode, done.stdout


def main():
    failed = 0
    cases = [(name, changes, (), code, expected) for name, changes, code, expected in CASES] + NOT_YET_CASES
    for name, changes, not_yet, code, expected in cases:
        rc, out = run({**CLEAN, **changes}, not_yet)
        lines = [l for l in out.splitlines() if l]
        if rc != code or any(e not in out for e in expected) or len(lines) != len(expected):
            failed += 1
            print(f"FAIL {name}: exit {rc}, output:\n{out}")
    print(f"{len(cases) - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
