#!/usr/bin/env python3
"""scripts/check-raw-statuses run on small planted trees: each case writes a tree, runs the check and
expects its exit code and the file:line of every raw status text it must print."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from planted_tree import run_cases  # noqa: E402

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check-raw-statuses")

CLEAN = {
    "engine/db_error.cpp": 'std::string H(int n) { return "Database error number: " + DBErrorText(n); }\n'
                           "std::string R(const E& e) { return e.RawText(); }\n",
    "engine/zv_table_post.cpp": "void P(E& e) { e.SetRawText(\"[\" + name + \"] \" + RawTextOf(e)); }\n",
    "tool/company_loop.cpp": 'void L(const std::exception& e) { Out(Format("Error : %s", {e.what()})); Out(RawLineOf(e)); }\n',
    # The engine's own texts are its raw layout; a rule's words with the English as raw text; a
    # programming fault on the allow list; an English cause handed to words of another user's work.
    "engine/zv_table_open.cpp": 'void O() { DbError("Close error %d in table \\"%s\\"", {1, n}, 1); }\n',
    "tables/ar/cr_prospect.cpp": 'void C() {\n  DbRefusal(zvFormatString("Þegar er til skuldunautur með þessu númeri.", {}, 1), 10034,\n'
                                 '            f, "Customer exists");\n  DbError("%s", {words}, 10030);\n}\n',
    "tables/gl/gl_budget.cpp": 'void B() { DbError("[Budget] Out of range %d in table \\"%s\\"", {i, n}, 10013); }\n',
    "tables/base/lock_until_commit.cpp": 'void L() { RaiseDeletedByAnotherUser(EzvDatabaseError("the row is gone", 43)); }\n',
    "tables/so/so_rebuild.cpp": "void S(const std::exception& e) {\n"
                                '  RaiseWithStatusOf(e, "Mistókst (" + UserTextOf(e) + ").");\n}\n'
                                "// once: throw Exception(UserTextOf(e)); and \"Database error number\"\n",
    "edocs/reader.cpp": 'void F(const std::exception& e) { throw Exception(Format("Villa: %s", {e.what()})); }\n',
}


def tree(changes):
    return {**CLEAN, **changes}


CASES = [
    # (name, files, exit code, substrings of the output)
    ("clean tree passes", CLEAN, 0, []),
    ("the header's text or a status's name made outside the engine",
     tree({"tables/gl/gl_post.cpp": 'void G() {\n  Show("Database error number: 5");\n  Show(DBErrorText(5));\n}\n',
           "booking/raw.cpp": "std::string B() { return DbErrorMessage(\"x\", 5); }\n"}), 1,
     ["tables/gl/gl_post.cpp:2: the record manager's header text", "tables/gl/gl_post.cpp:3: a status's raw layout",
      "booking/raw.cpp:1: a status's raw layout"]),
    ("an error's raw text shown outside the engine, the tool's output included",
     tree({"edocs/reader.cpp": "void F(const E& e) {\n  Show(e.RawText());\n  Show(RawTextOf(e));\n}\n",
           "tool/company_loop.cpp": 'void L(const std::exception& e) { Out(RawTextOf(e)); }\n'}), 1,
     ["edocs/reader.cpp:2: an error's raw text passed on", "edocs/reader.cpp:3: an error's raw text passed on",
      "tool/company_loop.cpp:1: an error's raw text passed on"]),
    ("an English text raised as the message of an error with a status",
     tree({"tables/ar/ar_customer_post.cpp": 'void P() {\n  throw EzvDatabaseError("Prospect exists \\"" + n + "\\"", 10034);\n'
                                             '  DbRefusal("Value not allowed", 10033);\n'
                                             '  DbError("No recordid with no: %s for table", {id}, 10030);\n}\n',
           "tables/gl/gl_balances.cpp": 'void B() { DbError("[Budget] Out of range %d", {i}, 10013); }\n',
           "tool/benchmark.cpp": 'void T() { throw EzvDatabaseError("Table not found", 12); }\n'}), 1,
     ["tables/ar/ar_customer_post.cpp:2: an English text raised", "tables/ar/ar_customer_post.cpp:3: an English text raised",
      "tables/ar/ar_customer_post.cpp:4: an English text raised", "tables/gl/gl_balances.cpp:1: an English text raised",
      "tool/benchmark.cpp:1: an English text raised"]),
    ("a file name put before an error's words",
     tree({"engine/zv_table_post.cpp": "void P(Exception& e) {\n  e.Message = \"[\" + name + \"] \" + e.Message;\n}\n"}),
     1, ["engine/zv_table_post.cpp:2: a prefix put on an error's text"]),
    ("a message around UserTextOf raised as a plain error, on one line or over several",
     tree({"tables/ge/semaphores.cpp": "void S(const std::exception& e) {\n"
                                       "  throw Exception(zvFormatString(text, {UserTextOf(e)}, 1));\n}\n",
           "booking/sale.cpp": "void B(const std::exception& e) {\n  throw EDatabaseError(\n"
                               "      Format(\"%s.\", {UserTextOf(e)}));\n}\n"}), 1,
     ["tables/ge/semaphores.cpp:2: a message around UserTextOf raised as a plain error",
      "booking/sale.cpp:2: a message around UserTextOf raised as a plain error"]),
]


def main():
    return run_cases(CHECK, CASES)


if __name__ == "__main__":
    sys.exit(main())
