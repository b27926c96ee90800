// The item lookups: an item found by number or by one of its barcodes, the unit-link test with
// its setting and base-unit short cuts, the main supplier and the preferred vendor row, the sales
// posting code that accepts any customer group, and the not-exists sentences.
#include "lookups/item_lookups.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "foundation/variations.h"
#include "tests/support/installation/installation_fixture.h"

namespace zv {
namespace {

// Fills the item, barcode, unit, vendor and group tables with small sets of rows and checks what
// the item lookups answer about them. The helpers write through the database's shared tables, and
// the lookups move those same tables, so several tests also check the row left current or count
// rows to see that no range was left behind. Setting 25738 is changed between cases where unit
// links are tested. Expected rows are placed so that picking by mere position would often give the
// wrong one.
class ItemLookups : public test::InstallationTest {
protected:
  // A value list may leave fields out, but the posted row becomes the shared table's current one,
  // so a later Current on that table reads it unless a lookup has moved on.
  void AddRow(int32_t tableId, std::initializer_list<std::pair<const char*, Variant>> values) {
    TzvTable& t = db_->SharedTable(tableId);
    t.Insert();
    for (const auto& [name, value] : values) t.FieldByNameZv(name)->SetAsVariant(value);
    t.Post();
  }
  // A vendor number as the item-vendor rows keep it: right-justified in 12.
  static std::string Rj(const std::string& v) { return std::string(12 - v.size(), ' ') + v; }
  // Shows where a lookup left the shared table. It is meaningful only after a hit, which is why
  // the tests assert or check the hit first.
  std::string Current(int32_t tableId, const char* field) {
    return db_->SharedTable(tableId).FieldByNameZv(field)->AsString();
  }
  void AddItem(const std::string& code, const std::string& description, const std::string& unit = "stk") {
    AddRow(IDTABLEINITEMS, {{"ItemCode", code}, {"Description", description}, {"UnitCode", unit}});
  }
  // The vendor is given without padding and is expected back through Rj. The last purchase is a
  // whole number with the digits of year, month and day, so 20240301 is later than 20240201; 0
  // stands in the rows without a date.
  void AddItemVendor(const std::string& item, const std::string& vendor, bool main, int32_t lastPurchase) {
    AddRow(IDTABLEINITEMVENDOR, {{"ItemCode", item}, {"Vendor", vendor}, {"MainSupplier", main},
                                 {"LastPurchaseDate", lastPurchase}});
  }
};

TEST_F(ItemLookups, ABarcodeFindsItsItemAndLeavesTheItemTableThere) {
  AddItem("1001", "Skrúfa");
  AddItem("1002", "Ró");
  AddRow(IDTABLEINBARCODES, {{"ItemCode", std::string("1001")}, {"BarCode", std::string("5690000000015")}});
  EXPECT_TRUE(ItemCodeExists(*db_, "5690000000015", false));
  // Item 1002 was posted last, so the item table would still stand on it had the lookup not moved
  // it to the barcode's item.
  EXPECT_EQ(Current(IDTABLEINITEMS, "ItemCode"), "1001");
  EXPECT_EQ(ItemCodeName(*db_, "5690000000015"), "Skrúfa");
  // The plain item test knows item numbers only.
  EXPECT_FALSE(ItemExists(*db_, "5690000000015", false));
  EXPECT_TRUE(ItemCodeExists(*db_, "1002", false));
  EXPECT_EQ(ItemCodeName(*db_, "1002"), "Ró");
  EXPECT_EQ(ItemCodeName(*db_, "9999"), "");
}

// The lookups are kept as functions in the table so that each one runs inside the try below, with
// its sentence beside it.
TEST_F(ItemLookups, AMissRaisesTheSentenceOfItsRow) {
  struct Case {
    std::function<bool()> Lookup;
    const char* Message;
  };
  const Case cases[] = {
      {[&] { return ItemExists(*db_, "X1", true); }, "Vörunúmer \"X1\" er ekki til."},
      {[&] { return ItemCodeExists(*db_, "X1", true); }, "Vara \"X1\" er ekki til."},
      {[&] { return DiscountGroupExists(*db_, "D9", true); }, "Afsláttarflokkur \"D9\" er ekki til."},
      {[&] { return InUnitCodeExists(*db_, "kg", true); }, "Eining \"kg\" er ekki til."},
      {[&] { return BarCodeExists(*db_, "X1", "123", true); }, "Strikamerki \"X1 [123]\" er ekki til."},
      // The duplicate test of currency prices asks without raising; asked to raise, a missing price
      // says it is missing.
      {[&] { return ItemCurrencyPriceExists(*db_, 7, "EUR", true); }, "Erlent verð \"7 [EUR]\" er ekki til."},
  };
  for (const Case& c : cases) {
    try {
      c.Lookup();
      // Reached only if the lookup returned instead of raising; without it, a lookup that stays
      // silent would pass the test.
      ADD_FAILURE() << c.Message;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message, c.Message);
    }
  }
}

// Covers three ways to a yes: unit codes are switched off, a link row exists, or the unit is the
// item's own base unit and CheckBase asks for it.
TEST_F(ItemLookups, UnitLinksCountOnlyWhileUnitCodesAreInUse) {
  AddItem("1001", "Skrúfa", "stk");
  AddRow(IDTABLEINITEMUNITCODELINK, {{"ItemCode", std::string("1001")}, {"UnitCode", std::string("ks")},
                                     {"UnitQuantity", 12.0}});
  struct Case {
    int32_t Setting;
    const char* Item;
    const char* Unit;
    bool CheckBase;
    bool Expected;
  };
  // With setting 0 even the unknown item NONE is accepted. With setting 1, "pal" has no link and
  // fails, and "STK" has none either but equals the base unit "stk". NONE fails with CheckBase
  // too, as there is no item to take a base unit from.
  const Case cases[] = {
      {0, "NONE", "ks", false, true}, {0, "NONE", "pal", true, true},  // the setting answers first
      {1, "1001", "ks", false, true}, {1, "1001", "pal", false, false},
      {1, "1001", "STK", true, true},                                   // the base unit, by Icelandic order
      {1, "NONE", "stk", true, false}, {1, "1001", "ks", true, true},
  };
  for (const Case& c : cases) {
    db_->SetGeCtrlNumber(25738, c.Setting);
    EXPECT_EQ(InItemUnitCodeLinkExists(*db_, c.Item, c.Unit, c.CheckBase), c.Expected)
        << c.Setting << " " << c.Item << " " << c.Unit;
  }
}

// The last argument limits the answer to a flagged vendor. Item 1002 has no flagged row, so false
// falls back to its first vendor, V1, while true gives nothing. For 1001 the flag wins over V1,
// which comes earlier.
TEST_F(ItemLookups, TheMainSupplierIsTheFlaggedVendorElseTheFirst) {
  AddItemVendor("1001", "V1", false, 0);
  AddItemVendor("1001", "V2", true, 0);
  AddItemVendor("1002", "V1", false, 0);
  AddItemVendor("1002", "V3", false, 0);
  EXPECT_EQ(ItemCodeMainSupplier(*db_, "1001", false), Rj("V2"));
  EXPECT_EQ(ItemCodeMainSupplier(*db_, "1001", true), Rj("V2"));
  EXPECT_EQ(ItemCodeMainSupplier(*db_, "1002", false), Rj("V1"));
  EXPECT_EQ(ItemCodeMainSupplier(*db_, "1002", true), "");
  EXPECT_EQ(ItemCodeMainSupplier(*db_, "1003", false), "");
}

// V2 has the latest date, 1 March 2024, and sits between the other two, so neither the first nor
// the last vendor of item 1001 would pass.
TEST_F(ItemLookups, ThePreferredVendorRowIsTheLatestPurchaseAndNoRangeIsLeft) {
  AddItemVendor("1001", "V1", false, 20240105);
  AddItemVendor("1001", "V2", false, 20240301);
  AddItemVendor("1001", "V3", false, 20240201);
  AddItemVendor("1002", "V1", false, 0);
  AddItemVendor("1002", "V2", false, 0);
  // No vendor is named, which leaves the choice of row to the lookup. The test stops on a miss,
  // since the current row would then say nothing about that choice.
  ASSERT_TRUE(ItemCodeVendorExistsEx(*db_, "1001", "", false));
  EXPECT_EQ(Current(IDTABLEINITEMVENDOR, "Vendor"), Rj("V2"));
  // Every row of date 0: the last row of the item is held.
  ASSERT_TRUE(ItemCodeVendorExistsEx(*db_, "1002", "", false));
  EXPECT_EQ(Current(IDTABLEINITEMVENDOR, "Vendor"), Rj("V2"));
  EXPECT_FALSE(ItemCodeVendorExistsEx(*db_, "1003", "", false));
  // The range is gone: the table walks past the item's rows.
  TzvTable& t = db_->SharedTable(IDTABLEINITEMVENDOR);
  // Three rows for item 1001 and two for 1002 make 5. A range left on one item would show no more
  // than 3.
  int rows = 0;
  for (t.First(); !t.Eof(); t.Next()) ++rows;
  EXPECT_EQ(rows, 5);
}

// An empty customer group accepts any row of the sales code, while a group that is given must
// match: E fails where the row has I. The sales code itself is matched whole, so "S" does not find
// S1.
TEST_F(ItemLookups, ASalesCodeWithoutCustomerGroupAcceptsAnyRowOfTheCode) {
  AddRow(IDTABLEINSALESLEDGERCODES, {{"SalesLedgerCode", std::string("S1")}, {"CustomerLedgerCode", std::string("I")}});
  EXPECT_TRUE(INSalesLedgerCodeExists(*db_, "S1", "", false));
  EXPECT_TRUE(INSalesLedgerCodeExists(*db_, "S1", "I", false));
  EXPECT_FALSE(INSalesLedgerCodeExists(*db_, "S1", "E", false));
  EXPECT_FALSE(INSalesLedgerCodeExists(*db_, "S", "", false));
  // No fee periods were added, so the lookup answers false for any item and date.
  EXPECT_FALSE(InExtraFeeItemPeriodExists(*db_, "1001", 20240101));
}

// Looking for the nearest key can land on a neighbour's row, so the code found must still be
// compared. A has a link but no barcode and B the reverse, which keeps the two answers apart; C
// has neither.
TEST_F(ItemLookups, ItemLinksAndBarcodesByNearestKey) {
  AddRow(IDTABLEINITEMCODESLINK, {{"ItemCode1", std::string("A")}, {"ItemCode2", std::string("B")}});
  AddRow(IDTABLEINBARCODES, {{"ItemCode", std::string("B")}, {"BarCode", std::string("5690000000015")}});
  struct Case {
    const char* Code;
    bool HasLink, HasBarcode;
  };
  const Case cases[] = {{"A", true, false}, {"B", false, true}, {"C", false, false}, {"", false, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(HasItemCodeLink(*db_, c.Code), c.HasLink) << c.Code;
    EXPECT_EQ(BarCodeExistsForItemCode(*db_, c.Code), c.HasBarcode) << c.Code;
  }
  EXPECT_TRUE(ItemCodeLinkExists(*db_, "A", "B"));
  // Links have a direction: A to B was stored, and asking from B to A finds nothing.
  EXPECT_FALSE(ItemCodeLinkExists(*db_, "B", "A"));
}

// The bill leads to its item, and the item's unit links decide: U1 is made from 1001, which is
// linked to "ks" but not to "pal".
TEST_F(ItemLookups, ABillOfMaterialsTakesTheUnitsLinkedToItsItem) {
  AddItem("1001", "Skrúfa", "stk");
  AddRow(IDTABLEINBOMHEAD, {{"Number", std::string("U1")}, {"ItemCode", std::string("1001")}});
  AddRow(IDTABLEINITEMUNITCODELINK, {{"ItemCode", std::string("1001")}, {"UnitCode", std::string("ks")},
                                     {"UnitQuantity", 12.0}});
  struct Case {
    int32_t Setting;
    const char* Bom;
    const char* Unit;
    bool Expected;
  };
  // With setting 0 an existing bill accepts any unit, "pal" included. This differs from the item
  // lookup above, where setting 0 lets even an unknown item through.
  const Case cases[] = {
      {1, "U1", "ks", true}, {1, "U1", "pal", false},
      {1, "U1", "stk", false},  // the base unit is no short cut here
      {1, "U9", "ks", false}, {0, "U1", "pal", true},
      {0, "U9", "ks", false},  // a missing bill is refused whatever the setting
  };
  for (const Case& c : cases) {
    db_->SetGeCtrlNumber(25738, c.Setting);
    EXPECT_EQ(BomItemUnitCodeLinkExists(*db_, c.Bom, c.Unit), c.Expected) << c.Setting << " " << c.Bom << " " << c.Unit;
  }
}

TEST_F(ItemLookups, AVariationsBarcodeMatchesBothSubGroups) {
  // Two of the three barcodes differ only in the second group, one having M and the other none, so
  // a lookup that ignored that group could return the wrong one.
  const auto addBarcode = [&](const char* item, const char* code, const char* group1, const char* group2) {
    AddRow(IDTABLEINBARCODES, {{"ItemCode", std::string(item)}, {"BarCode", std::string(code)},
                               {"SubGroup1", std::string(group1)}, {"SubGroup2", std::string(group2)}});
  };
  addBarcode("1001", "5690000000015", "RAUÐUR", "M");
  addBarcode("1001", "5690000000022", "RAUÐUR", "");
  addBarcode("1002", "5690000000039", "BLÁR", "L");
  TVariationCollection collection;
  // The variation is built on the collection, which is declared first and therefore outlives it.
  TVariationItem variation(&collection);
  struct Case {
    const char* Item;
    const char* Group1;
    const char* Group2;
    const char* BarCode;  // empty: none found
  };
  // An empty second group is a value to match, not a wildcard: 1001 with RAUÐUR alone finds the
  // barcode ending in 22, and 1002 with BLÁR alone finds nothing because its row has L. Upper and
  // lower case do not count.
  const Case cases[] = {
      {"1001", "RAUÐUR", "M", "5690000000015"}, {"1001", "rauður", "m", "5690000000015"},
      {"1001", "RAUÐUR", "", "5690000000022"},  {"1001", "RAUÐUR", "L", ""},
      {"1001", "BLÁR", "L", ""},                 // another item's variation
      {"1002", "BLÁR", "", ""},                  {"1002", "BLÁR", "L", "5690000000039"},
  };
  for (const Case& c : cases) {
    variation.SetSubGroup1(c.Group1);
    variation.SetSubGroup2(c.Group2);
    const bool found = BarCodeExistsForVariationItem(*db_, c.Item, &variation);
    EXPECT_EQ(found, std::string(c.BarCode) != "") << c.Item << " " << c.Group1 << " " << c.Group2;
    // On a miss the barcode table's position means nothing, so the current barcode is compared
    // only after a hit.
    if (found) {
      EXPECT_EQ(Current(IDTABLEINBARCODES, "BarCode"), c.BarCode);
    }
  }
  // Without a variation there is nothing to match, and the lookup answers false rather than
  // raising.
  EXPECT_FALSE(BarCodeExistsForVariationItem(*db_, "1001", nullptr));
}

}  // namespace
}  // namespace zv

namespace zv {
namespace {

// A link row points to a group head and to one of its lines. The lookup takes the item's last link
// and gives the head's name as the group and the line's name as the subgroup, both through
// reference arguments.
TEST_F(ItemLookups, AnItemsGroupLinkNamesItsLastGroupAndLeavesNoRange) {
  AddRow(IDTABLEORGROUPHEAD, {{"GroupType", 12}, {"Group", "VÖRUR"}});
  // The new head's id has to be read before the next AddRow on this table, which moves it to the
  // second head.
  const int32_t head = db_->SharedTable(IDTABLEORGROUPHEAD).FieldByNameZv("RecordId")->AsInteger();
  AddRow(IDTABLEORGROUPHEAD, {{"GroupType", 12}, {"Group", "ÚTSALA"}});
  const int32_t sale = db_->SharedTable(IDTABLEORGROUPHEAD).FieldByNameZv("RecordId")->AsInteger();
  int32_t seq = 0;
  // Adds a subgroup under a head and returns its line id. The sequence number runs on across both
  // heads, so VERKF gets 1 and SUMAR 2.
  auto line = [&](int32_t headId, const std::string& code) {
    AddRow(IDTABLEORGROUPLINE, {{"HeadId", headId}, {"SequenceNumber", ++seq}, {"SubGroup", code}});
    return db_->SharedTable(IDTABLEORGROUPLINE).FieldByNameZv("LineId")->AsInteger();
  };
  const int32_t tools = line(head, "VERKF");
  const int32_t summer = line(sale, "SUMAR");
  // Index 5 keeps duplicates in the order they were written: the sale link is the last.
  AddRow(IDTABLEORGROUPLINK, {{"HeadId", head}, {"LineId", tools}, {"SequenceNumber", 1}, {"Member", "1001"}});
  // Item 1001 now has two links. This one, written later, is the one that counts, so the answer is
  // ÚTSALA with SUMAR and not VÖRUR with VERKF.
  AddRow(IDTABLEORGROUPLINK, {{"HeadId", sale}, {"LineId", summer}, {"SequenceNumber", 1}, {"Member", "1001"}});
  AddRow(IDTABLEORGROUPLINK, {{"HeadId", head}, {"LineId", tools}, {"SequenceNumber", 2}, {"Member", "1002"}});
  // No subgroup line was added with id 999, so the link still leads to a group through its head
  // but to no subgroup name.
  AddRow(IDTABLEORGROUPLINK, {{"HeadId", head}, {"LineId", 999}, {"SequenceNumber", 3}, {"Member", "1004"}});
  struct Case {
    const char* Number;
    bool Found;
    const char* Group;
    const char* SubGroup;
  } cases[] = {
      {"1001", true, "ÚTSALA", "SUMAR"},
      {"1002", true, "VÖRUR", "VERKF"},
      {"1003", false, "fyrri", "fyrri"},  // no link: both left as they were
      {"1004", true, "VÖRUR", ""},        // its subgroup is gone
  };
  for (const Case& c : cases) {
    // Both strings start afresh in each round with a text no group has, which shows whether the
    // lookup wrote to them. Item 1003 must leave them alone, while 1004 must clear the subgroup.
    std::string group = "fyrri", subGroup = "fyrri";
    EXPECT_EQ(ItemGroupLinkInfo(*db_, c.Number, group, subGroup), c.Found) << c.Number;
    EXPECT_EQ(group, c.Group) << c.Number;
    EXPECT_EQ(subGroup, c.SubGroup) << c.Number;
    TzvTable& links = db_->SharedTable(IDTABLEORGROUPLINK);
    // The walk must see all four links after each lookup. A range left on item 1001 would give 2,
    // and one left on 1002 would give 1.
    int rows = 0;
    for (links.First(); !links.Eof(); links.Next()) ++rows;
    EXPECT_EQ(rows, 4) << c.Number;
  }
}

}  // namespace
}  // namespace zv
