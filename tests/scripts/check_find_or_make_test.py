#!/usr/bin/env python3
"""scripts/check-find-or-make run on small planted trees: each case writes a tree, runs the check and
expects its exit code and the file:line of every look-up and insert it must print."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from planted_tree import run_cases  # noqa: E402

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check-find-or-make")

CLEAN = {
    # Through the helper, under the register's own lock, and an insert of another table.
    "tables/in/units.cpp": "namespace zv {\n\nvoid Link(Db& db) {\n"
                           "  FindOrMakeUnderKeyLock(links, key, [&] { return links.Findkey({a}); },\n"
                           "                         [&] { links.Insert(); links.Post(); });\n}\n\n"
                           "void Hold(Db& db) {\n  const TKeyValueHold made(t, key);\n"
                           "  if (t.Findkey({a})) return;\n  t.Insert();\n}\n\n"
                           "void Other(Db& db) {\n  if (heads.Findkey({a})) return;\n  lines.Insert();\n}\n\n"
                           "}  // namespace zv\n",
    "booking/sale.cpp": "void B::Post() {\n  WriteOnceUnderCodeLock(*this, code, taken, f, [&] { Insert(); });\n}\n",
    # A look-up after the insert, and an insert commented out.
    "edocs/reader.cpp": "void R() {\n  t.Insert();\n  t.Findkey({a});\n  // t.Insert();\n}\n",
    "scripts/find-or-make-exceptions.txt": "",
}


def tree(changes):
    return {**CLEAN, **changes}


CASES = [
    # (name, files, exit code, substrings of the output)
    ("clean tree passes", CLEAN, 0, []),
    ("a look-up by key and an insert into the same table",
     tree({"tables/so/links.cpp": "namespace zv {\nvoid Make(Db& db) {\n  rows.SetIndexNumber(1);\n"
                                  "  if (rows.Findkey({a, b})) return;\n  rows.Insert();\n  rows.Post();\n}\n}\n",
           "booking/rooms.cpp": "void S::Store() {\n  if (p->Locate(k))\n    p->Edit();\n  else\n    p->Insert();\n}\n"}),
     1, ["tables/so/links.cpp:5: Make: an insert into rows after its look-up (line 4)",
         "booking/rooms.cpp:5: S::Store: an insert into p after its look-up (line 2)"]),
    ("a negated existence check and an insert below it",
     tree({"tables/or/issues.cpp": "void _TTableX::InternalPost() {\n  if (!GeGroupsExists(db, 10, code)) {\n"
                                   "    _TTableGeGroups groups(Database());\n    groups.Insert();\n  }\n}\n"}),
     1, ["tables/or/issues.cpp:4: _TTableX::InternalPost: an insert after an existence check (line 2)"]),
    ("an exception excuses its function, and one that excuses nothing fails",
     tree({"tables/so/links.cpp": "void Make() {\n  if (rows.Findkey({a})) return;\n  rows.Insert();\n}\n",
           "scripts/find-or-make-exceptions.txt": "tables/so/links.cpp: Make  # the record's own row\n"
                                                  "tables/so/gone.cpp: Gone  # once\n"}),
     1, ["scripts/find-or-make-exceptions.txt:2: tables/so/gone.cpp: Gone: excuses nothing that fails"]),
    ("an exception without its reason",
     tree({"scripts/find-or-make-exceptions.txt": "tables/so/links.cpp: Make\n"}),
     2, ["an exception without its reason"]),
]


def main():
    return run_cases(CHECK, CASES)


if __name__ == "__main__":
    sys.exit(main())
