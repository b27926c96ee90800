#!/usr/bin/env python3
"""scripts/check-key-names run on small planted trees: each case writes a tree, runs the check and
expects its exit code and the file:line of every literal key number it must print."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from planted_tree import run_cases  # noqa: E402

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check-key-names")

HEADER = ("extern const TzvTableLayout kGLAccountLayout;\n"
          "class _TTableGLAccount {\npublic:\n  static constexpr int kByNumber = 1;\n"
          "  void Seek() { SetIndexNumber(1); }\n};\n")
CLEAN = {
    "tables/gl/gl_account.h": HEADER,
    "tables/gl/gl_account.cpp": "void F(T& t) {\n  t.SetIndexNumber(_TTableGLAccount::kByNumber);\n}\n",
    "booking/hotel.cpp": "// Index 2 once was SetIndexNumber(2).\nvoid G(T& t) { t.SetIndexNumber(kByBooking); }\n",
    # Outside tables/ and bookings the rule does not reach.
    "engine/table.cpp": "void H(T& t) { t.SetIndexNumber(0); }\n",
}


def tree(changes):
    return {**CLEAN, **changes}


CASES = [
    # (name, files, exit code, substrings of the output)
    ("clean tree passes", CLEAN, 0, []),
    ("a literal key number in a table's rules",
     tree({"tables/gl/gl_account.cpp": "void F(T& t) {\n  t.SetIndexNumber( 1 );\n}\n"}), 1,
     ["tables/gl/gl_account.cpp:2: key 1 picked by its number"]),
    ("a literal key number in the bookings, through a pointer",
     tree({"booking/hotel.cpp": "void G(T* t) {\n\n  t->SetIndexNumber(12);\n}\n"}), 1,
     ["booking/hotel.cpp:3: key 12 picked by its number"]),
    ("a header that declares no layout is no table's header",
     tree({"tables/gl/gl_helpers.h": "inline void S(T& t) { t.SetIndexNumber(3); }\n"}), 1,
     ["tables/gl/gl_helpers.h:1: key 3 picked by its number"]),
    ("an exception lets its file's key stand, not another key nor another file's",
     tree({"tables/ar/ar_reach.cpp": "void R(T& a, T& b) {\n  a.SetIndexNumber(2);\n  b.SetIndexNumber(4);\n}\n",
           "tables/ar/ar_other.cpp": "void O(T& a) { a.SetIndexNumber(2); }\n",
           "scripts/key-name-exceptions.txt": "# reaches\ntables/ar/ar_reach.cpp: key 2  # sales heads\n"}), 1,
     ["tables/ar/ar_reach.cpp:3: key 4 picked by its number", "tables/ar/ar_other.cpp:1: key 2 picked by its number"]),
    ("an exception that matches no literal fails",
     tree({"scripts/key-name-exceptions.txt": "\ntables/gl/gl_account.cpp: key 1  # gone\n"}), 1,
     ['scripts/key-name-exceptions.txt:2: exception "tables/gl/gl_account.cpp: key 1" matches no literal']),
    ("e-documents and links are held to the rule too",
     tree({"edocs/reader.cpp": "void E(T& t) { t.SetIndexNumber(4); }\n",
           "links/bank.cpp": "void L(T& t) {\n  t.SetIndexNumber(0);\n}\n"}), 1,
     ["edocs/reader.cpp:1: key 4 picked by its number", "links/bank.cpp:2: key 0 picked by its number"]),
    ("a private copy of a key's number, by its name or by its use",
     tree({"booking/rooms.cpp": "namespace {\nconstexpr int kRoomsByNumber = 1;  // Number, Owner\n"
                                "constexpr int32_t kOwnersIndex = 2, kLimit = 7;\n}\n"
                                "void R(T& t, S& s) { t.SetIndexNumber(kRoomsByNumber); s.Index(kOwnersIndex); }\n",
           "tables/gl/gl_helpers.h": "constexpr int kAccountsByName = 2;\n"}), 1,
     ["booking/rooms.cpp:2: key name kRoomsByNumber copied", "booking/rooms.cpp:3: key name kOwnersIndex copied",
      "tables/gl/gl_helpers.h:1: key name kAccountsByName copied"]),
    ("a key named in a table class's header, kinds named By of another type, a comment",
     tree({"tables/em/em_rooms.h": "class _TTableEMRooms : public TzvTable {\npublic:\n"
                                   "  static constexpr int kByNumber = 1;\n};\nconstexpr int kEMRoomsByOwner = 3;\n",
           "tables/em/em_rules.cpp": "constexpr int32_t kPriceByPeriodRatio = 2;\n"
                                     "// constexpr int kOldByName = 4;\nconstexpr int kMaxRooms = 9;\n"
                                     "void F(T& t) { t.SetIndexNumber(_TTableEMRooms::kByNumber); }\n"}), 0, []),
    ("a copy exception lets its file's copy stand, not another copy; a stale one fails",
     tree({"tables/or/or_rules.cpp": "constexpr int kFundsByCode = 1;\nconstexpr int kGroupsById = 0;\n",
           "scripts/key-name-exceptions.txt": "tables/or/or_rules.cpp: copy kFundsByCode  # not named yet\n"
                                             "tables/or/or_rules.cpp: copy kGoneByName  # named since\n"}), 1,
     ["tables/or/or_rules.cpp:2: key name kGroupsById copied",
      'key-name-exceptions.txt:2: exception "tables/or/or_rules.cpp: copy kGoneByName" matches no private copy']),
    ("without the exceptions file every literal key and private copy fails",
     tree({"tables/ar/ar_reach.cpp": "constexpr int kSalesByOwner = 1;\nvoid R(T& a) { a.SetIndexNumber(2); }\n",
           "edocs/reader.cpp": "constexpr int kLinesByHead = 3;\n",
           "scripts/layer-reaches.txt": "# none\n"}), 1,
     ["tables/ar/ar_reach.cpp:1: key name kSalesByOwner copied", "tables/ar/ar_reach.cpp:2: key 2 picked by its number",
      "edocs/reader.cpp:1: key name kLinesByHead copied"]),
    ("an exceptions line out of form stops the check", tree({"scripts/key-name-exceptions.txt": "tables/x.cpp 1\n"}),
     2, ["key-name-exceptions.txt:1: not"]),
]


def main():
    return run_cases(CHECK, CASES)


if __name__ == "__main__":
    sys.exit(main())
