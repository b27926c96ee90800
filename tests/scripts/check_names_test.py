#!/usr/bin/env python3
"""scripts/check-names run on small planted trees: each case writes a tree, runs the check and
expects its exit code and the file:line of every fault it must print."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from planted_tree import run_cases  # noqa: E402

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check-names")

CLEAN = {
    "vocabulary/number_setting_keys_data.cpp": '    {10, "IN-WAREHOUSES"},\n    {11, "SO-SALESORDERSPOSTING"},\n',
    "vocabulary/string_setting_keys_data_1.cpp": '    {10, "GE-LOGO"},\n',
    "vocabulary/setting_keys.h": ("namespace setting {\n"
                                  'inline constexpr int32_t kInWarehouses = 10;  // "IN-WAREHOUSES"\n}\n'),
    "vocabulary/combo_types_0001_0099.h": "enum TComboBox_Origin : int { _cbGLJournal = 0 };\n"
                                          "inline constexpr int kComboKeyOrigin = 29;\n",
    "tables/so/so_settings.h": 'inline constexpr int32_t kSoSalesOrdersPosting = 11;  // "SO-SALESORDERSPOSTING"\n',
    "tables/so/so_line.cpp": ("void F(D& db, T& t) {\n"
                              "  if (db.GetGeCtrlNumber(setting::kInWarehouses) == 1) return;\n"
                              "  if (db.GetGeCtrlNumber(kSoSalesOrdersPosting)) return;\n"
                              "  t.Label(ComboLongText(kComboKeyOrigin, t.Origin()));\n"
                              "  if (t.Origin() == _cbGLJournal) return;\n"
                              "  o.Group->SubViewid = _cbGroupATypeMemberMove;\n}\n"),
    # A string setting has its own numbers: 10 here is not the number setting 10.
    "tables/ge/ge_logo.cpp": 'constexpr int32_t kLogo = 10;  // "GE-LOGO"\n'
                             "void L(D& db) { db.GetGeCtrlString(kLogo); }\n",
    # Outside the modules the rule does not reach.
    "engine/table.cpp": "void H(D& db) { db.GetGeCtrlNumber(10); }\n",
}


def tree(changes):
    return {**CLEAN, **changes}


CASES = [
    # (name, files, exit code, substrings of the output)
    ("clean tree passes", CLEAN, 0, []),
    ("a setting, an enumeration key and a view group given by their numbers",
     tree({"booking/rooms.cpp": "void R(D& db, F* f) {\n  db.GetGeCtrlNumber(24930);\n  db.SetGeCtrlString( 7, s);\n"
                                "  f->Label(ComboText(37, 1));\n  f->SubViewid = 28;\n  f->Viewid = 0;\n}\n"}), 1,
     ["booking/rooms.cpp:2: number setting 24930 given by its number", "booking/rooms.cpp:3: string setting 7 given",
      "booking/rooms.cpp:4: enumeration key 37 given", "booking/rooms.cpp:5: view group 28 given",
      "booking/rooms.cpp:6: view group 0 given"]),
    ("a setting named again, by its use or by its stored key, against the vocabulary's name",
     tree({"tables/in/in_items.cpp": "constexpr int32_t kWarehouses = 10;\nvoid I(D& db) { db.GetGeCtrlNumber(kWarehouses); }\n",
           "edocs/reader.cpp": 'constexpr int32_t kStockPlaces = 10;  // "IN-WAREHOUSES"\n'}), 1,
     ["tables/in/in_items.cpp:1: number setting 10 named again as kWarehouses: it is named kInWarehouses at "
      "vocabulary/setting_keys.h:2", "edocs/reader.cpp:1: number setting 10 named again as kStockPlaces"]),
    ("a module's header name comes before a source file's copy",
     tree({"tables/so/so_post.cpp": 'constexpr int32_t kPosting = 11;  // "SO-SALESORDERSPOSTING"\n'}), 1,
     ["tables/so/so_post.cpp:1: number setting 11 named again as kPosting: it is named kSoSalesOrdersPosting at "
      "tables/so/so_settings.h:1"]),
    ("a constant commented with another number's stored key",
     tree({"lookups/stock.cpp": 'constexpr int32_t kPostingRule = 12;  // "SO-SALESORDERSPOSTING"\n'}), 1,
     ['lookups/stock.cpp:1: kPostingRule = 12 is commented "SO-SALESORDERSPOSTING", the key of another']),
    ("kinds compared with bare numbers; names starting k and other values stand",
     tree({"tables/gl/gl_tax.cpp": "bool T(int taxType, R& r) {\n  if (taxType == 0) return r.ItemClass() != 4;\n"
                                   "  return r.Count() == 2 || kTaxType == 1;\n}\n"}), 1,
     ["tables/gl/gl_tax.cpp:2: taxType compared with the bare number 0",
      "tables/gl/gl_tax.cpp:2: ItemClass compared with the bare number 4"]),
    ("lower-case kinds and field reads named as kinds compared with bare numbers; other fields stand",
     tree({"tables/so/so_kinds.cpp": "void K(O& o, TzvField* f, int type, int origin, int kind) {\n"
                                     "  if (type == 2 || origin != 26) return;\n"
                                     "  if (o.JournalType->AsInteger() == 1) return;\n"
                                     "  if (o.TransferStatus.AsInteger() != 0) return;\n"
                                     "  if (t.FieldByNameZv(\"PriceType\")->AsInteger() == 3 || t.ItemClass()->AsInteger() == 4) return;\n"
                                     "  if (f->AsInteger() != 3 || o.Quantity->AsInteger() == 1) return;\n"
                                     "  if (kind == 1 || o.kStatus->AsInteger() == 4 || status == 2) return;\n"
                                     "  if (type == _cbServiceItem || o.ItemClass->AsInteger() == _cbGoods) return;\n}\n"}), 1,
     ["tables/so/so_kinds.cpp:2: type compared with the bare number 2",
      "tables/so/so_kinds.cpp:2: origin compared with the bare number 26",
      "tables/so/so_kinds.cpp:3: JournalType compared with the bare number 1",
      "tables/so/so_kinds.cpp:4: TransferStatus compared with the bare number 0",
      "tables/so/so_kinds.cpp:5: PriceType compared with the bare number 3",
      "tables/so/so_kinds.cpp:5: ItemClass compared with the bare number 4"]),
    ("one constant made in two source files",
     tree({"tables/in/a.cpp": "constexpr int32_t kBillOfMaterials = 4;\n",
           "tables/po/b.cpp": "constexpr int32_t kBillOfMaterials = 4;\n",
           "tables/po/c.cpp": "constexpr int32_t kBillOfMaterials = 5;\n"}), 1,
     ["tables/po/b.cpp:1: kBillOfMaterials = 4 copied: it is also made at tables/in/a.cpp:1"]),
    ("an exception lets its line stand; a stale one fails",
     tree({"links/bank.cpp": "void B(int fileType) {\n  if (fileType == 3) return;\n  if (fileType == 4) return;\n}\n",
           "scripts/name-exceptions.txt": "# kept\nlinks/bank.cpp: fileType == 3  # a file format number\n"
                                          "links/bank.cpp: fileType == 9  # gone\n"}), 1,
     ["links/bank.cpp:3: fileType compared with the bare number 4",
      'scripts/name-exceptions.txt:3: exception "links/bank.cpp: fileType == 9" matches nothing']),
    ("comments are not code", tree({"tables/so/so_old.cpp": "// once GetGeCtrlNumber(24930) and SubViewid = 28\n"}),
     0, []),
]


def main():
    return run_cases(CHECK, CASES)


if __name__ == "__main__":
    sys.exit(main())
