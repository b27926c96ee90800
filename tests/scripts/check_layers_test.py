#!/usr/bin/env python3
"""scripts/check-layers run on small planted trees: each case writes a tree, runs the check and
expects its exit code and the file:line and rule of every line it must print."""

import os
import subprocess
import sys
import tempfile

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check-layers")

# A tree that keeps every rule: down the layers, a relative include, modules down their ranks,
# a file pair directly in tables/ that lists the modules, tests including from the top.
CLEAN = {
    "platform/files.h": "#pragma once\n",
    "foundation/text.h": '#pragma once\n#include "platform/files.h"\n',
    "foundation/text.cpp": '#include "text.h"\n#include <string>\n',
    "dataset/field.h": '#include "foundation/text.h"\n',
    "recman/btr.h": '#include "foundation/text.h"\n',
    "engine/table.h": '#include "dataset/field.h"\n#include "recman/btr.h"\n#include "sqlite3.h"\n',
    "facade/database.h": '#include "engine/table.h"\n',
    "lookups/names.h": '#include "facade/database.h"\n',
    "tables/record_table.h": '#include "engine/table.h"\n',
    "tables/base/doc.h": '#include "tables/record_table.h"\n',
    "tables/gl/gl.h": '#include "tables/base/doc.h"\n#include "lookups/names.h"\n',
    "tables/ap/ap.h": '#include "tables/gl/gl.h"\n',
    "tables/modules.cpp": '#include "tables/ap/ap.h"\n#include "tables/gl/gl.h"\n',
    "tools/install/maker.h": '#include "tables/modules.h"\n',
    "tools/mkinstall/main.cpp": '#include "tools/install/maker.h"\n',
    "tool/main.cpp": '#include "tables/ap/ap.h"\n',
    "tests/support/fixture.h": '#include "tools/install/maker.h"\n',
    "bench/tool.cpp": '#include "tool/main.cpp"\n',
    "scripts/x.cpp": '#include "tool/main.cpp"\n',
}


def tree(changes):
    """CLEAN with the given files added or replaced."""
    return {**CLEAN, **changes}


UPWARD = '#pragma once\n#include "platform/files.h"\n#include "engine/table.h"\n'
CYCLE_GL = '#include "tables/base/doc.h"\n#include "tables/ap/ap.h"\n'
# Receivables rank below sales: a planted include of a sales header.
AR_TO_SO = '#pragma once\n#include "tables/base/doc.h"\n#include "tables/so/so_head.h"\n'

# Sales rank above receivables: the sales head's table class declares its id; the receivables, the
# facade and the ledger below must not name it, the lookups, the engine, a view id and sales may.
SO_HEAD = '#include "tables/base/doc.h"\nconst TzvTableLayout kHead{.TableId = IDTABLESOHEAD};\n'
AR_REACH = '#include "tables/base/doc.h"\nvoid F() {\n  Open(IDTABLESOHEAD);\n}\n'
REACHES = tree({"tables/so/so_head.cpp": SO_HEAD, "tables/ar/ar.cpp": AR_REACH})
ALLOWED_NAMES = tree({
    "tables/so/so_head.cpp": SO_HEAD,
    "tables/so/so_line.cpp": '#include "tables/base/doc.h"\nint x = IDTABLESOHEAD;\n',
    "lookups/names.cpp": '#include "facade/database.h"\nint x = IDTABLESOHEAD;\n',
    "engine/rows.cpp": "int x = IDTABLESOHEAD;\n",
    "tables/ar/ar.cpp": '#include "tables/base/doc.h"\nvoid F(O& o) { o.Sale->Viewid = IDTABLESOHEAD; }\n',
    "tables/ar/ar_views.cpp": ('const std::pair<TzvField*, int32_t> views[] = {\n'
                               '    {o.Sale, IDTABLESOHEAD}, {Obj().Line, IDTABLESOHEAD},\n};\n'
                               'static constexpr int32_t kSaleViews[] = {0, IDTABLESOHEAD};\n'
                               'constexpr FieldViewId kViewIds[] = {\n    {"Sale", IDTABLESOHEAD},\n};\n'),
    "tables/ar/ar_own.cpp": '#include "tables/base/doc.h"\nint x = IDTABLEUNKNOWN;\n',
    "tables/modules.cpp": '#include "tables/ap/ap.h"\nint x = IDTABLESOHEAD;\n',
    "tables/startup/startup.cpp": '#include "tables/modules.h"\nint x = IDTABLESOHEAD;\n',
})
# Once the list of reaches is gone, nothing excuses a reach: the facade's and a module's both fail
# while the other scripts/ lists stay.
NO_REACH_LIST = tree({
    "tables/so/so_head.cpp": SO_HEAD,
    "tables/ar/ar.cpp": AR_REACH,
    "facade/settings.cpp": "int y = IDTABLESOHEAD;\n",
    "scripts/layer-exceptions.txt": "# none\n",
})

CASES = [
    # (name, files, exceptions file's text or {name in scripts/: text} or None, exit code,
    #  substrings of the output)
    ("clean tree passes", CLEAN, None, 0, []),
    ("lower layer includes an upper one", tree({"foundation/text.h": UPWARD}), None, 1,
     ['foundation/text.h:3: include "engine/table.h": foundation may not include engine, a layer above it']),
    ("facade includes a module table", tree({"facade/database.h": '#include "engine/table.h"\n#include "tables/gl/gl.h"\n'}),
     None, 1, ['facade/database.h:2: include "tables/gl/gl.h": facade may not include tables']),
    ("a layer includes one beside it", tree({"recman/btr.h": '#include "dataset/field.h"\n'}), None, 1,
     ['recman/btr.h:1: include "dataset/field.h": recman may not include dataset, a layer beside it']),
    ("lower-ranked module includes a higher one", tree({"tables/ar/ar.h": AR_TO_SO,
                                                        "tables/so/so_head.h": "#pragma once\n"}), None, 1,
     ['tables/ar/ar.h:3: include "tables/so/so_head.h": module tables/ar may not include tables/so, '
      'a module ranked above it']),
    ("a module includes one ranked above it, closing a cycle", tree({"tables/gl/gl.h": CYCLE_GL}), None, 1,
     ['tables/gl/gl.h:2: include "tables/ap/ap.h": module tables/gl may not include tables/ap, '
      'a module ranked above it']),
    ("modules of one rank include each other", tree({"tables/in/in.h": '#include "tables/ap/ap.h"\n'}), None, 1,
     ['tables/in/in.h:1: include "tables/ap/ap.h": module tables/in may not include tables/ap, '
      'a module of the same rank']),
    ("module without a rank", tree({"tables/zz/zz.h": '#include "tables/base/doc.h"\n'}), None, 1,
     ["tables/zz/zz.h:1: module tables/zz has no rank"]),
    ("production code includes a test header", tree({"tool/main.cpp": '#include "tests/support/fixture.h"\n'}),
     None, 1, ['tool/main.cpp:1: include "tests/support/fixture.h": tool/ may not include from tests/']),
    ("folder in no layer", tree({"reports/print.cpp": '#include "engine/table.h"\n'}), None, 1,
     ["reports/print.cpp:1: folder reports/ belongs to no layer"]),
    ("exception with its reason lets an include stand", tree({"foundation/text.h": UPWARD}),
     "foundation/text.h -> engine/table.h  # planted\n", 0, []),
    ("exception lets a module include one ranked above it", tree({"tables/gl/gl.h": CYCLE_GL}),
     "tables/gl/gl.h -> tables/ap/ap.h  # planted\n", 0, []),
    ("exception for an include the order allows", CLEAN, "tables/ap/ap.h -> tables/gl/gl.h  # planted\n", 1,
     ["scripts/layer-exceptions.txt:1: exception tables/ap/ap.h -> tables/gl/gl.h is not needed"]),
    ("exception that matches nothing", CLEAN, "# comment\n\nfoundation/text.h -> engine/table.h  # gone\n", 1,
     ["scripts/layer-exceptions.txt:3: exception foundation/text.h -> engine/table.h matches no include"]),
    ("table ids a lower file may name", ALLOWED_NAMES, None, 0, []),
    ("a module names the table id of a module ranked above it", REACHES, None, 1,
     ["tables/ar/ar.cpp:3: table id IDTABLESOHEAD: tables/so ranks above tables/ar"]),
    ("the facade names a module's table id",
     tree({"tables/so/so_head.cpp": SO_HEAD, "facade/settings.cpp": 'int x = 0;\nint y = IDTABLESOHEAD;\n'}), None, 1,
     ["facade/settings.cpp:2: table id IDTABLESOHEAD: tables/so ranks above facade"]),
    ("a view id beside a reach on one line still fails",
     tree({"tables/so/so_head.cpp": SO_HEAD,
           "tables/ar/ar.cpp": "void F(O& o) { o.A->Viewid = IDTABLESOHEAD; Open(IDTABLESOHEAD); }\n"}), None, 1,
     ["tables/ar/ar.cpp:1: table id IDTABLESOHEAD"]),
    ("a rule table that opens the table by its id is a reach, not a view",
     tree({"tables/so/so_head.cpp": SO_HEAD,
           "tables/ar/ar.cpp": '{o.Sale, Exists, IDTABLESOHEAD, "Sala er ekki til"},\n'}), None, 1,
     ["tables/ar/ar.cpp:1: table id IDTABLESOHEAD"]),
    ("without the list of reaches every reach fails", NO_REACH_LIST, None, 1,
     ["tables/ar/ar.cpp:3: table id IDTABLESOHEAD: tables/so ranks above tables/ar",
      "facade/settings.cpp:1: table id IDTABLESOHEAD: tables/so ranks above facade"]),
    ("a listed reach stands", REACHES, {"layer-reaches.txt": "# left\ntables/ar/ar.cpp: IDTABLESOHEAD\n"}, 0, []),
    ("a listed reach that is gone", CLEAN, {"layer-reaches.txt": "\ntables/ar/ar.cpp: IDTABLESOHEAD\n"}, 1,
     ["scripts/layer-reaches.txt:2: reach tables/ar/ar.cpp: IDTABLESOHEAD matches no table id of a higher module"]),
    ("a reach list line of another form", REACHES, {"layer-reaches.txt": "tables/ar/ar.cpp IDTABLESOHEAD\n"}, 2,
     ['scripts/layer-reaches.txt:1: expected "file: IDTABLE..."']),
    ("exception without a reason", tree({"foundation/text.h": UPWARD}), "foundation/text.h -> engine/table.h\n", 2,
     ['scripts/layer-exceptions.txt:1: expected "file -> include  # reason"']),
]


def run_case(name, files, exceptions, want_code, want_lines):
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(root, path), "w", encoding="utf-8") as f:
                f.write(text)
        if isinstance(exceptions, str):
            exceptions = {"layer-exceptions.txt": exceptions}
        for name, text in (exceptions or {}).items():
            os.makedirs(os.path.join(root, "scripts"), exist_ok=True)
            with open(os.path.join(root, "scripts", name), "w", encoding="utf-8") as f:
                f.write(text)
        run = subprocess.run([sys.executable, CHECK, "--root", root], capture_output=True, text=True)
    out = run.stdout + run.stderr
    failures = []
    if run.returncode != want_code:
        failures.append(f"exit code {run.returncode}, expected {want_code}")
    for line in want_lines:
        if line not in out:
            failures.append(f"missing: {line}")
    if want_code == 0 and run.stdout:
        failures.append("printed lines on a passing tree")
    if failures:
        print(f"FAIL {name}:\n  " + "\n  ".join(failures) + "\n  output:\n" + out)
    return not failures


# The ports of a planted tree: slots and row lists declared in a lower node's header, filled or
# added to by higher ones; a node's own fill and a slot declared only in a source file are no edge.
PORTS = tree({
    "facade/database.h": ('#include "engine/table.h"\nextern THookSlot<int(Db&, const std::string&)> gCoreRows;\n'
                          "extern constinit THigherRows<Row>\n    gCoreLists;\n"),
    "tables/base/doc.h": '#include "tables/record_table.h"\nextern THookSlot<void()> gBaseOpen;\n',
    "tables/base/doc.cpp": "THookSlot<void()> gBaseOpen{\"x\"};\nvoid F() { gBaseOpen.Fill(&G); }\n",
    "tables/gl/gl.cpp": "THookSlot<int()> gLocal{\"y\"};\nvoid I() { gCoreRows.Fill(&R); gCoreLists.Add(kRows); gLocal.Fill(&L); }\n",
    "tables/ap/ap.cpp": "void I() {\n  gBaseOpen . Fill(&O);\n  gCoreRows.Fill(&R);\n}\n",
})
PORT_LINES = ["facade <- tables/ap: gCoreRows", "facade <- tables/gl: gCoreLists, gCoreRows",
              "tables/base <- tables/ap: gBaseOpen"]


def run_ports():
    with tempfile.TemporaryDirectory() as root:
        for path, text in PORTS.items():
            os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(root, path), "w", encoding="utf-8") as f:
                f.write(text)
        run = subprocess.run([sys.executable, CHECK, "--root", root, "--ports"], capture_output=True, text=True)
    if run.returncode != 0 or run.stdout.splitlines() != PORT_LINES:
        print(f"FAIL the ports of a planted tree:\n  exit code {run.returncode}\n  output:\n{run.stdout}{run.stderr}")
        return False
    return True


def main():
    failed = [c[0] for c in CASES if not run_case(*c)]
    if not run_ports():
        failed.append("ports")
    print(f"{len(CASES) + 1 - len(failed)} of {len(CASES) + 1} cases passed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
