#!/usr/bin/env python3
"""scripts/check-letter-counts run on small planted trees: each case writes a tree, runs the check
and expects its exit code and the file:line of every line it must print."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from planted_tree import run_cases  # noqa: E402

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check-letter-counts")

FAULT = "a text's bytes counted against a width"
CLEAN = {
    "tables/do/do.cpp": ("if (Utf8Length(number) > 12) fail();\n"
                         "if (code.size() > 9 || code.find_first_not_of(\"0123456789\") != npos) return;\n"
                         "if (list.empty() || list.size() > 1) return;\n"
                         "// if (number.size() > 12) is said in a comment\n"),
}


def tree(changes):
    return {**CLEAN, **changes}


CASES = [
    # (name, files, exit code, lines)
    ("clean tree passes", CLEAN, 0, []),
    ("a text's size against a number", tree({"tables/do/s.cpp": "\nif (number.size() > 12) fail();\n"}), 1,
     [f"tables/do/s.cpp:2: {FAULT}"]),
    ("a number against a text's length", tree({"booking/b.cpp": "if (12 < name.length()) fail();\n"}), 1,
     [f"booking/b.cpp:1: {FAULT}"]),
    ("a named width through a cast", tree({"edocs/e.h": "if (id.size() > static_cast<size_t>(kIdMax)) x();\n"}), 1,
     [f"edocs/e.h:1: {FAULT}"]),
    ("a padding taken from a width", tree({"tool/t.cpp": "return std::string(10 - text.size(), ' ') + text;\n"}), 1,
     [f"tool/t.cpp:1: {FAULT}"]),
    ("an element's size", tree({"links/l.cpp": "if (texts_[i].size() > kLine) x();\n"}), 1,
     [f"links/l.cpp:1: {FAULT}"]),
    ("a folder the rule does not hold is not read", tree({"engine/x.cpp": "if (s.size() > 12) x();\n"}), 0, []),
    ("an exception lets its line stand",
     tree({"tables/do/s.cpp": "if (stream.size() > kBytes) x();\n",
           "scripts/letter-count-exceptions.txt": "tables/do/s.cpp: stream.size() > kBytes  # bytes of a stream\n"}),
     0, []),
    ("an exception that matches nothing fails",
     tree({"scripts/letter-count-exceptions.txt": "tables/do/do.cpp: gone.size() > 3  # gone\n"}), 1,
     ['scripts/letter-count-exceptions.txt:1: exception "tables/do/do.cpp: gone.size() > 3" matches nothing']),
]


def main():
    return run_cases(CHECK, CASES)


if __name__ == "__main__":
    sys.exit(main())
