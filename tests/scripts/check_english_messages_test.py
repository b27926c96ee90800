#!/usr/bin/env python3
"""scripts/check-english-messages run on small planted trees: each case writes a tree, runs the check
and expects its exit code and the file:line of every English text raised to a user it must print."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from planted_tree import run_cases  # noqa: E402

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check-english-messages")

CLEAN = {
    # Words raised, the English to the log; Icelandic without its own letters is no English.
    "edocs/reader.cpp": 'void R(const std::string& raw) {\n  MainLogSession().LogError("The parser failed " + raw);\n'
                        '  throw Exception(Format("Skjalinu var hafnað: %s", {raw}));\n}\n'
                        "void N(const std::string& t) { throw EConvertError(\"'\" + t + \"' er ekki tala\"); }\n"
                        '// once: throw Exception("The document is not well-formed");\n',
    # The engine's texts are its raw layout, held by check-raw-statuses; tests are not read.
    "engine/zv_table_open.cpp": 'void O() { throw Exception("Table is not open"); }\n',
    "tests/edocs/reader_test.cpp": 'void T() { throw Exception("The test failed here"); }\n',
    # A file listed with as many as it raises.
    "links/soap_registry.cpp": 'void S(const std::string& n) { throw Exception("The SOAP type " + n + " is not registered"); }\n',
    "scripts/english-messages.txt": "# comment\nlinks/soap_registry.cpp 1 # a program's own fault\n",
}


def tree(changes):
    return {**CLEAN, **changes}


CASES = [
    # (name, files, exit code, substrings of the output)
    ("clean tree passes", CLEAN, 0, []),
    ("English raised to a user, on one line or over several, plain or formatted",
     tree({"edocs/bdocs_service.cpp": 'void W(const std::string& n) {\n  throw Exception(Format("No free file name for %s", {n}));\n'
                                      "  throw zv::EHttpError(\n      \"The address is not a valid URL\");\n"
                                      '  throw EConvertError(std::string("Invalid number in ") + n);\n}\n',
           "tool/benchmark.cpp": 'void B() { throw Exception(zvFormatString("No table class for %s to time.", {t}, 0)); }\n'}),
     1, ['edocs/bdocs_service.cpp:2: an English text raised to a user', 'edocs/bdocs_service.cpp:3: an English text raised',
         'edocs/bdocs_service.cpp:5: an English text raised', 'tool/benchmark.cpp:1: an English text raised']),
    ("a file raising more than its line says",
     tree({"links/soap_registry.cpp": 'void S() {\n  throw Exception("The SOAP type is not registered");\n'
                                      '  throw Exception("The interface has no operation");\n}\n'}),
     1, ["links/soap_registry.cpp:2: an English text raised", "links/soap_registry.cpp:3: an English text raised"]),
    ("a line saying more than the file raises, a file gone, a line without its reason",
     tree({"links/soap_registry.cpp": "void S() {}\n",
           "scripts/english-messages.txt": "links/soap_registry.cpp 1 # a program's own fault\n"
                                           "links/gone.cpp 2 # a program's own fault\nlinks/x.cpp 1\n"}),
     1, ["scripts/english-messages.txt:1: links/soap_registry.cpp raises 0 English texts, not 1: lower the line",
         "scripts/english-messages.txt:2: links/gone.cpp is not there: delete the line",
         "scripts/english-messages.txt:3: not \"file count # reason\""]),
]


def main():
    return run_cases(CHECK, CASES)


if __name__ == "__main__":
    sys.exit(main())
