#!/usr/bin/env python3
"""scripts/check-function-length run on small planted trees with a limit of 6 lines: each case
writes a tree, runs the check and expects its exit code and the lines it must print."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from planted_tree import run_cases  # noqa: E402

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check-function-length")


def body(n):
    """n statement lines."""
    return "".join(f"  x += {k};\n" for k in range(n))


SHORT = "int Short(int x) {\n" + body(3) + "  return x;\n}\n"          # 6 lines with its head
LONG = "int Long(int x)\n{\n" + body(4) + "  return x;\n}\n"            # 8 lines
# Braces inside comments, strings and characters open nothing.
LITERALS = ('int Quoted(int x) {\n  // {{{\n  const char* s = "{{";  /* { */\n  char c = \'{\';\n'
            '  return x;\n}\n')
# Character literals with prefixes and escapes, digit separators and an unclosed quote in a
# preprocessor line leave the lines where they are: the long function after them is found at its
# own line.
QUOTES = ("#pragma message(\"it's\n"
          "int Quotes(int x) {\n  if (x == U'{' || x == '\\\\' || x == 1'000) return 0;\n"
          "  const char* s = \"\\\"{\";\n  return x;\n}\n" + LONG)
# A constructor whose members are braced in its initialiser list: its body is what counts.
BRACED_INIT = ("struct T { T(); int a_; int b_; };\nT::T() : a_{1}, b_{2} {\n" + body(5) + "}\n")
# An inline member function inside a class inside a namespace; a lambda stays inside its function.
MEMBER = ("namespace n {\nclass C {\n public:\n  int M(int x) const {\n    auto f = [&](int y) {\n"
          "      return y;\n    };\n" + body(3) + "    return f(x);\n  }\n};\n}  // namespace n\n")

CASES = [
    # (name, files, exit code, substrings of the output)
    ("short functions pass", {"tables/a.cpp": SHORT, "foundation/b.h": LITERALS}, 0, []),
    ("a long function is listed with its file, line and length", {"tables/a.cpp": SHORT + LONG}, 1,
     ["tables/a.cpp:7: Long: 8 lines", "1 function(s) over 6 lines"]),
    ("quotes of every kind keep the lines", {"foundation/q.cpp": QUOTES}, 1,
     ["foundation/q.cpp:7: Long: 8 lines", "1 function(s) over 6 lines"]),
    ("tests and bench are not product code", {"tests/a.cpp": LONG, "bench/b.cpp": LONG}, 0, []),
    ("a constructor with braced member initialisers", {"foundation/t.cpp": BRACED_INIT}, 1,
     ["foundation/t.cpp:2: T::T: 7 lines"]),
    ("an inline member function with a lambda inside", {"engine/c.h": MEMBER}, 1,
     ["engine/c.h:4: M: 9 lines"]),
]


def main():
    return run_cases(CHECK, CASES, args=("--limit", "6"), exact=False)


if __name__ == "__main__":
    sys.exit(main())
