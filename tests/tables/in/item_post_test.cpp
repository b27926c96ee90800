// The item card's post and delete: the rows they write or remove beside the item, all in the
// item's own transaction.
#include <gtest/gtest.h>

#include <string>

#include "engine/db_error.h"
#include "engine/table_open.h"
#include "lookups/item_lookups.h"
#include "tables/ar/ar_reference.h"
#include "tables/em/em_course_material.h"
#include "tables/ge/memo_services.h"
#include "tables/gl/gl_currency.h"
#include "tables/in/currency_prices.h"
#include "tables/in/in_items.h"
#include "tables/in/item_barcodes.h"
#include "tables/in/item_queries.h"
#include "tables/in/item_vendors.h"
#include "tables/in/item_warehouse.h"
#include "tables/in/price_log.h"
#include "tables/in/stock_services.h"
#include "tests/tables/in/item_fixture.h"

namespace zv::testing {
namespace {

constexpr const char* kEan = "5690527000017";  // a valid EAN-13

class ItemPost : public ItemTest {
protected:
  int Rows(TzvTable&& t, int index, const std::string& itemCode) {
    t.Open();
    t.SetIndexNumber(index);
    t.SetRange({Variant(itemCode)});
    int n = 0;
    for (t.First(); !t.Eof(); t.Next()) ++n;
    t.CancelRange();
    return n;
  }
  int Barcodes(const std::string& item) { return Rows(_TTableInBarCode(db_.get()), 1, item); }
  // "warehouse:location;" of each of the item's warehouse rows.
  std::string WarehouseRows(const std::string& item) {
    _TTableInItemWarehouse t(db_.get());
    t.Open();
    t.SetIndexNumber(1);
    t.SetRange({Variant(item)});
    std::string rows;
    for (t.First(); !t.Eof(); t.Next())
      rows += t.Obj().Warehouse->AsString() + ":" + t.Obj().ItemLocationInWarehouse->AsString() + ";";
    t.CancelRange();
    return rows;
  }
  // A raw row of the table naming the item (its own rules do not matter here).
  void AddRowNaming(int32_t tableId, const std::string& item, const std::string& group = "") {
    std::unique_ptr<TzvTable> t;
    CreateOpenTable(db_.get(), t, tableId);
    t->Insert();
    if (tableId == IDTABLESOLINE || tableId == IDTABLEPOLINE || tableId == IDTABLEPOJLINE) {
      // lines are keyed by head and sequence
      t->FieldByNameZv("HeadId")->SetAsInteger(1);
      t->FieldByNameZv("SequenceNumber")->SetAsInteger(++lineSeq_);
    }
    // A receipt line names its item in InputCode.
    t->FieldByNameZv(tableId == IDTABLEPOJLINE ? "InputCode" : "ItemCode")->SetAsString(item);
    if (!group.empty()) t->FieldByNameZv("ItemGroup")->SetAsString(group);
    t->Post();
  }
  void Edit(const std::string& item, const std::function<void(InItemObject&)>& change) {
    _TTableINItems t(db_.get());
    t.Open();
    t.SetIndexNumber(1);
    ASSERT_TRUE(t.Findkey({Variant(item)}));
    t.Edit();
    change(t.Obj());
    t.Post();
  }
  int32_t lineSeq_ = 0;
};

TEST_F(ItemPost, AnEanItemNumberBecomesItsBarcodeOnInsertOnly) {
  AddItem(kEan);
  EXPECT_EQ(Barcodes(kEan), 1);
  EXPECT_TRUE(BarCodeExists(*db_, kEan, kEan, false));
  AddItem("1234");  // not a barcode
  EXPECT_EQ(Barcodes("1234"), 0);
  db_->SetGeCtrlNumber(16896, 1);
  AddItem("5690527000024");
  EXPECT_EQ(Barcodes("5690527000024"), 0);
}

TEST_F(ItemPost, ThePostStoresTheLocalCurrencyAndTheCostPriceWithVat) {
  AddItem("A1", "Vara", [](InItemObject& o) { o.CostPrice->SetAsFloat(100); });
  _TTableINItems t(db_.get());
  t.Open();
  t.SetIndexNumber(1);
  ASSERT_TRUE(t.Findkey({Variant("A1")}));
  EXPECT_EQ(t.Obj().CurrencyCode->AsString(), LocalCurrency(*db_));
  EXPECT_EQ(t.Obj().Exchange->AsFloat(), 1.0);
  EXPECT_EQ(t.Obj().CostPriceWTax->AsFloat(), ItemUnitPriceWithTax(*db_, 100, t.Obj().SalesTaxCode->AsString(), 0));
}

// The record write fails after the barcode row was written: the barcode goes with it.
TEST_F(ItemPost, AFailingPostLeavesNoSatelliteRow) {
  db_->SetGeCtrlNumber(16896, 1);
  AddItem(kEan);  // the number taken, without a barcode
  db_->SetGeCtrlNumber(16896, 0);
  _TTableINItems t(db_.get());
  t.Open();
  t.Insert();
  t.Obj().ItemCode->SetAsString(kEan);
  EXPECT_ANY_THROW(t.Post());
  t.Cancel();
  EXPECT_EQ(Barcodes(kEan), 0);
}

TEST_F(ItemPost, DeleteTakesTheItemsRowsAndNothingElse) {
  AddItem(kEan);
  AddItem("B2");
  AddVendor("V1", "Birgir");
  _TTableINItems t(db_.get());
  t.Open();
  t.SetIndexNumber(1);
  int32_t id = 0;
  for (const char* item : {kEan, "B2"}) {
    ASSERT_TRUE(t.Findkey({Variant(item)}));
    id = t.Obj().RecordId->AsInteger();
    _TTableInCurrencyPrice prices(db_.get());
    prices.Open();
    prices.Insert();
    prices.Obj().InItemRecordId->SetAsInteger(id);
    prices.Obj().CurrencyCode->SetAsString("EUR");
    prices.Obj().Price1->SetAsFloat(5);
    prices.Post();
    _TTableInItemVendor vendors(db_.get());
    vendors.Open();
    vendors.Insert();
    vendors.Obj().ItemCode->SetAsString(item);
    vendors.Obj().Vendor->SetAsString("V1");
    vendors.Post();
    InsertUpdateGeMemo(*db_, IDTABLEINITEMS, id, 100, 0, "Athugasemd", 1);
    AddRowNaming(IDTABLEEMCOURSEMATERIAL, item);
    AddRowNaming(IDTABLEARINITEMCODES, item);
    t.Edit();
    t.Obj().UnitPrice1->SetAsFloat(50);
    t.Post();  // a price-log row
  }
  ASSERT_TRUE(t.Findkey({Variant(kEan)}));
  const int32_t eanId = t.Obj().RecordId->AsInteger();
  t.Delete();
  EXPECT_FALSE(t.Findkey({Variant(kEan)}));
  auto counts = [&](const std::string& item) {
    return std::vector<int>{Rows(_TTableInBarCode(db_.get()), 1, item), Rows(_TTableInItemVendor(db_.get()), 1, item),
                            Rows(_TTableInPriceTran(db_.get()), 1, item),
                            Rows(_TTableEMCourseMaterial(db_.get()), 1, item),
                            Rows(_TTableARINItemCodes(db_.get()), 3, item)};
  };
  EXPECT_EQ(counts(kEan), (std::vector<int>{0, 0, 0, 0, 0}));
  EXPECT_EQ(counts("B2"), (std::vector<int>{0, 1, 1, 1, 1}));
  _TTableInCurrencyPrice prices(db_.get());
  prices.Open();
  prices.SetIndexNumber(1);
  EXPECT_FALSE(prices.Findkey({Variant(eanId), Variant("EUR")}));
  EXPECT_TRUE(prices.Findkey({Variant(id), Variant("EUR")}));
  EXPECT_FALSE(HasGeMemo(*db_, IDTABLEINITEMS, eanId, 100, 0));
  EXPECT_TRUE(HasGeMemo(*db_, IDTABLEINITEMS, id, 100, 0));
}

// Every post leaves the item a row in its default warehouse; rows it has already are kept, and
// without warehouses in use the item's location follows.
TEST_F(ItemPost, ThePostGivesTheItemItsDefaultWarehouseRow) {
  const std::string main = GetDefaultWareHouse(*db_);
  ASSERT_FALSE(main.empty());
  AddItem("D1", "Vara", [](InItemObject& o) { o.ItemLocationInWarehouse->SetAsString("H1"); });
  EXPECT_EQ(WarehouseRows("D1"), main + ":H1;");
  Edit("D1", [](InItemObject& o) { o.ItemLocationInWarehouse->SetAsString("H2"); });
  EXPECT_EQ(WarehouseRows("D1"), main + ":H2;");
  // With warehouses in use the row keeps its own location.
  db_->SetGeCtrlNumber(10, 1);  // "IN-WAREHOUSES"
  Edit("D1", [](InItemObject& o) { o.ItemLocationInWarehouse->SetAsString("H3"); });
  EXPECT_EQ(WarehouseRows("D1"), main + ":H2;");
  db_->SetGeCtrlNumber(10, 0);

  // An item whose only row is elsewhere: that row is its default, nothing more is made.
  AddItem("D2");
  _TTableInItemWarehouse rows(db_.get());
  rows.Open();
  rows.SetIndexNumber(1);
  ASSERT_TRUE(rows.Findkey({Variant("D2"), Variant(main)}));
  rows.Edit();
  rows.Obj().Warehouse->SetAsString("BG9");
  rows.Post();
  Edit("D2", [](InItemObject& o) { o.Description->SetAsString("Önnur"); });
  EXPECT_EQ(WarehouseRows("D2"), "BG9:;");
}

// A changed group reaches the item's sales lines; a new item's group never does, nor an edit
// that leaves the group as it was (case ignored).
TEST_F(ItemPost, AChangedGroupIsWrittenToTheSalesLines) {
  AddItem("G1", "Vara", [](InItemObject& o) { o.Group->SetAsString("GA"); });
  AddRowNaming(IDTABLESOLINE, "G1", "GA");
  AddRowNaming(IDTABLESOLINE, "G2", "GA");
  AddItem("G2", "Vara", [](InItemObject& o) { o.Group->SetAsString("GB"); });
  auto groups = [&] {
    std::unique_ptr<TzvTable> lines;
    CreateOpenTable(db_.get(), lines, IDTABLESOLINE);
    std::string text;
    for (lines->First(); !lines->Eof(); lines->Next()) text += lines->FieldByNameZv("ItemGroup")->AsString() + ";";
    return text;
  };
  EXPECT_EQ(groups(), "GA;GA;");
  Edit("G1", [](InItemObject& o) { o.Group->SetAsString("ga"); });
  EXPECT_EQ(groups(), "GA;GA;");
  int heard = 0;
  _TTableINItems t(db_.get());
  t.Open();
  t.SetIndexNumber(1);
  t.OnUpdateChangeEvent = [&](TzvTable&) { ++heard; };
  ASSERT_TRUE(t.Findkey({Variant("G1")}));
  t.Edit();
  t.Obj().Group->SetAsString("GC");
  t.Post();
  EXPECT_EQ(groups(), "GC;GA;");
  EXPECT_EQ(heard, 1);
}

// The stock side of a delete: what names the item keeps it, with the reason.
TEST_F(ItemPost, AnItemInUseMayNotBeDeleted) {
  struct Case {
    const char* Item;
    int32_t TableId;  // 0: nothing names the item
    const char* Reason;
  } cases[] = {
      {"U0", 0, ""},
      {"U1", IDTABLEINTRANSACTIONS, "Vörunúmer á sér hreyfingar og því má ekki fella það!"},
      {"U2", IDTABLESOLINE, "Vörunúmer er skráð í sölukerfi og því má ekki fella það!"},
      {"U3", IDTABLEPOLINE, "Vörunúmer er skráð í innkaupapöntun og því má ekki fella það!"},
      {"U4", IDTABLEPOJLINE, "Vörunúmer er skráð í vörumóttöku og því má ekki fella það!"},
  };
  _TTableINItems t(db_.get());
  t.Open();
  t.SetIndexNumber(1);
  for (const Case& c : cases) {
    AddItem(c.Item);
    if (c.TableId != 0) AddRowNaming(c.TableId, c.Item);
    ASSERT_TRUE(t.Findkey({Variant(c.Item)}));
    std::string reason = "left over";
    EXPECT_EQ(t.CanDelete(reason), c.TableId == 0) << c.Item;
    EXPECT_EQ(reason, c.Reason) << c.Item;
  }
}

// An item renumbered on its card takes the rows its delete would take by its number along: its
// barcode still finds it, and an item later given the old number finds none of them.
TEST_F(ItemPost, ARenumberedItemTakesItsRowsAlong) {
  AddItem("R1");
  AddRowNaming(IDTABLEINBARCODES, "R1");
  AddRowNaming(IDTABLEINITEMVENDOR, "R1");
  AddRowNaming(IDTABLEARINITEMCODES, "R1");
  auto counts = [&](const std::string& item) {
    return std::vector<int>{Barcodes(item), Rows(_TTableInItemWarehouse(db_.get()), 1, item),
                            Rows(_TTableInItemVendor(db_.get()), 1, item), Rows(_TTableARINItemCodes(db_.get()), 3, item)};
  };
  const std::vector<int> before = counts("R1");
  ASSERT_EQ(before, (std::vector<int>{1, 1, 1, 1}));
  Edit("R1", [](InItemObject& o) { o.ItemCode->SetAsString("R2"); });
  EXPECT_EQ(counts("R1"), (std::vector<int>{0, 0, 0, 0}));
  EXPECT_EQ(counts("R2"), before);
}

TEST_F(ItemPost, AnItemInUseKeepsItsNumber) {
  struct Case {
    const char* Item;
    int32_t TableId;  // 0: nothing names the item; -1: stock in a warehouse row only
    const char* Reason;
  } cases[] = {
      {"U0", 0, ""},
      {"U1", IDTABLEINTRANSACTIONS, "Vörunúmer á sér hreyfingar og því má ekki fella það!"},
      {"U2", IDTABLESOLINE, "Vörunúmer er skráð í sölukerfi og því má ekki fella það!"},
      {"U5", -1, "Vörunúmer á sér hreyfingar og því má ekki fella það!"},
  };
  for (const Case& c : cases) {
    AddItem(c.Item);
    if (c.TableId > 0) AddRowNaming(c.TableId, c.Item);
    if (c.TableId < 0) {
      _TTableInItemWarehouse rows(db_.get());
      rows.Open();
      rows.SetIndexNumber(1);
      rows.SetRange({Variant(c.Item)});
      rows.First();
      ASSERT_FALSE(rows.Eof());
      rows.Edit();
      rows.FieldByNameZv("QuantityOnBackOrders")->SetAsFloat(2);
      rows.Post();
    }
    const std::string renamed = std::string(c.Item) + "N";
    std::string reason;
    try {
      Edit(c.Item, [&](InItemObject& o) { o.ItemCode->SetAsString(renamed); });
    } catch (const EzvDatabaseError& e) {
      reason = e.Message;
    }
    // The engine names the table before the message.
    EXPECT_EQ(reason.empty(), *c.Reason == 0) << c.Item;
    EXPECT_TRUE(reason.ends_with(c.Reason)) << c.Item << ": " << reason;
    EXPECT_EQ(ItemCodeExists(*db_, renamed, false), *c.Reason == 0) << c.Item;
    EXPECT_EQ(ItemCodeExists(*db_, c.Item, false), *c.Reason != 0) << c.Item;
  }
  // Other changes of an item in use are posted as before.
  Edit("U1", [](InItemObject& o) { o.Description->SetAsString("Breytt"); });
}

}  // namespace
}  // namespace zv::testing
