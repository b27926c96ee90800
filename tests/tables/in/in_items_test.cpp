// The item card table on an installation made by the installation maker: its record layout, a
// card written and read back, the orders of its indexes, and the field set the company's settings
// leave visible.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dataset/variant.h"
#include "engine/db_error.h"
#include "engine/table_layout.h"
#include "engine/zv_field.h"
#include "stock_fixture.h"
#include "engine/table_ids.h"
#include "tables/ge/sales_person.h"
#include "tables/in/in_items.h"

namespace zv::testing {
namespace {

// Stored records are read by position, so a field added, dropped or resized in the middle would
// move those behind it. The picked fields are spread over the record to catch such a shift:
// CostPrice at 402 takes eight bytes and puts UnitPrice1 at 410.
TEST(InItemsLayout, FieldsInRecordOrder) {
  struct Case {
    const char* Field;
    int Index;  // position in the record
    // Counted in bytes from the start of the record.
    int Offset;
  };
  const Case cases[] = {
      {"RecordId", 0, 0},          {"ItemCode", 6, 102},          {"ItemClass", 10, 200},
      {"NetWeight", 14, 221},      {"CostPrice", 39, 402},        {"UnitPrice1", 40, 410},
      {"UseSerialNumbers", 43, 434}, {"CostPriceWTax", 94, 832},  {"Variation", 100, 868},
      {"AliasItemCode", 101, 879}, {"ExtraFeeItemCode", 151, 1295}, {"DoNotUseEndField", 189, 1654},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LayoutFieldIndex(kInItemsLayout, c.Field), c.Index) << c.Field;
    EXPECT_EQ(LayoutFieldOffset(kInItemsLayout, c.Index), c.Offset) << c.Field;
  }
  EXPECT_EQ(kInItemsLayout.Fields.size(), 190u);
  // The last field, number 189, begins at 1654 and takes one byte.
  EXPECT_EQ(LayoutRecordLength(kInItemsLayout), 1655);
}

class InItems : public StockTest {
protected:
  // The table is left on the posted row and keeps whatever index was set before.
  void AddItem(_TTableINItems& t, const std::string& code, const std::string& group,
               const std::string& alias) {
    t.Insert();
    t.Obj().ItemCode->SetAsString(code);
    t.Obj().Group->SetAsString(group);
    t.Obj().AliasItemCode->SetAsString(alias);
    t.Post();
  }
  // Walks the table in the order of the current index and within the current range, so the caller
  // sets both first. The table stands at its end afterwards.
  std::vector<std::string> Codes(_TTableINItems& t) {
    std::vector<std::string> out;
    for (t.First(); !t.Eof(); t.Next()) out.push_back(t.Obj().ItemCode->AsString());
    return out;
  }
};

TEST_F(InItems, CardReadsBackThroughANewConnection) {
  {
    // The table lives in an inner block because it works on db_ and must be gone before that
    // connection is dropped.
    _TTableINItems t(db_.get());
    t.Open();
    t.Insert();
    InItemObject& o = t.Obj();
    o.ItemCode->SetAsString("SKRÚFA-10");
    o.Description->SetAsString("Skrúfa 10 mm");
    o.ItemClass->SetAsInteger(4);
    o.CostMethod->SetAsInteger(3);
    t.AssignValueNoChangeEvent(o.UnitPrice3WithTax, Variant(1240.5));  // stored as it stands, not as typed
    o.PublishDate->SetAsDate(20240315);
    o.ImportCode->SetAsString("73181500");
    o.ZeroPriceForNegativeQuantity->SetAsBoolean(true);
    o.InclItemsOnlyShowTotalAmount->SetAsBoolean(true);
    t.Post();
  }
  // With the first connection closed, the values below can come only from what was stored and not
  // from a buffer of the writer.
  db_.reset();
  auto db = Connect();
  _TTableINItems t(db.get());
  t.Open();
  t.SetIndexNumber(1);
  ASSERT_TRUE(t.Findkey({Variant("SKRÚFA-10")}));
  InItemObject& o = t.Obj();
  EXPECT_EQ(o.Description->AsString(), "Skrúfa 10 mm");
  EXPECT_EQ(o.ItemClass->AsInteger(), 4);
  EXPECT_EQ(o.CostMethod->AsInteger(), 3);
  EXPECT_EQ(o.UnitPrice3WithTax->AsFloat(), 1240.5);
  EXPECT_EQ(o.PublishDate->AsDate(), 20240315u);
  EXPECT_EQ(o.ImportCode->AsString(), "73181500");
  EXPECT_TRUE(o.ZeroPriceForNegativeQuantity->AsBoolean());
  EXPECT_TRUE(o.InclItemsOnlyShowTotalAmount->AsBoolean());
  // The test never sets this field: the post stamps it with the user of the connection.
  EXPECT_EQ(o.RecordModifier->AsString(), "jon");
}

TEST_F(InItems, IndexesOrderInIcelandicAlphabeticalOrder) {
  _TTableINItems t(db_.get());
  t.Open();
  // The cards go in out of order, so that the order of entry cannot be mistaken for the order of
  // the index.
  AddItem(t, "ÖL", "DRY", "5");
  AddItem(t, "B1", "MAT", "1");
  AddItem(t, "ÁS", "MAT", "3");
  AddItem(t, "A2", "DRY", "2");
  AddItem(t, "Z9", "DRY", "4");
  t.SetIndexNumber(1);
  // Á is a letter of its own between A and B, and Ö comes after Z. Compared by character code,
  // both ÁS and ÖL would land behind Z9.
  EXPECT_EQ(Codes(t), (std::vector<std::string>{"A2", "ÁS", "B1", "Z9", "ÖL"}));
  // The item group's index walks a group's items in item order.
  t.SetIndexNumber(3);
  // The range gives just the leading field of the index, the group, and the item codes then order
  // the rows inside it.
  t.SetRange({Variant("MAT")});
  EXPECT_EQ(Codes(t), (std::vector<std::string>{"ÁS", "B1"}));
  // The range belongs to the group index, so it is lifted before the table turns to another one.
  t.CancelRange();
  // The search number finds its item.
  t.SetIndexNumber(8);
  ASSERT_TRUE(t.Findkey({Variant("4")}));
  // "4" was stored as the alias of Z9, so the index leads from the search number to the card.
  EXPECT_EQ(t.Obj().ItemCode->AsString(), "Z9");
}

TEST_F(InItems, ItemCodeClassAndInactiveStayActive) {
  _TTableINItems t(db_.get());
  t.Open();
  // Tries to switch off each field in turn; the three checked below must ignore it, while
  // Description shows that the call does work on an ordinary field.
  for (int i = 0; i < t.zvFieldCount(); ++i) t.zvFieldList().Fields(i)->SetActive(false);
  for (TzvField* f : {t.Obj().ItemCode, t.Obj().Inactive, t.Obj().ItemClass}) EXPECT_TRUE(f->Active()) << f->FieldName();
  EXPECT_FALSE(t.Obj().Description->Active());
  t.Obj().ItemClass->SetActive(false);
  EXPECT_TRUE(t.Obj().ItemClass->Active());
}

TEST_F(InItems, SettingsDecideWhichPricesAndUnitFieldsShow) {
  struct Case {
    int32_t PriceSelection;  // 0 one price, 1 two, 2 three
    // Rounding rules 2 and 3 need this setting and also the price they belong to: with one price
    // PriceRoundingRule2 stays hidden at 1, and with three prices it is hidden at 0.
    int32_t RoundingRules23;
    // 1 shows the unit-code fields and hides the plain unit quantities; 0 does the reverse.
    int32_t UnitCodeLinks;
    std::vector<std::string> Visible, Hidden;
  };
  const Case cases[] = {
      {0, 1, 0, {"UnitPrice1", "PriceRoundingRule1", "UnitQuantity"},
       {"UnitPrice2", "Margin2", "PriceRoundingRule2", "UnitPrice3", "PriceRoundingRule3", "zvPosUnitCode",
        "NetWeightUnitCode"}},
      {1, 0, 1, {"UnitPrice2", "UnitPrice2WithTax", "zvPosUnitCode", "NetWeightUnitCode"},
       {"PriceRoundingRule2", "UnitPrice3", "UnitQuantity", "PurchaseUnitQuantity"}},
      {2, 1, 0, {"UnitPrice2", "PriceRoundingRule2", "UnitPrice3", "ProfitRatio3", "PriceRoundingRule3"}, {}},
      {2, 0, 0, {"UnitPrice3"}, {"PriceRoundingRule2", "PriceRoundingRule3"}},
  };
  for (const Case& c : cases) {
    db_->SetGeCtrlNumber(9, c.PriceSelection);
    db_->SetGeCtrlNumber(24852, c.RoundingRules23);
    db_->SetGeCtrlNumber(25738, c.UnitCodeLinks);
    // A new table is opened for each case after the settings are in place, since the visibility is
    // tested as it stands once the table is open.
    _TTableINItems t(db_.get());
    t.Open();
    const std::string at = "case " + std::to_string(c.PriceSelection) + "/" + std::to_string(c.RoundingRules23);
    for (const std::string& f : c.Visible) EXPECT_TRUE(t.FieldByNameZv(f)->VisibleSystemState()) << f << " " << at;
    // The hidden fields are still found by name: they remain in the record and merely do not show.
    for (const std::string& f : c.Hidden) EXPECT_FALSE(t.FieldByNameZv(f)->VisibleSystemState()) << f << " " << at;
    // Spare fields are never shown.
    EXPECT_FALSE(t.Obj().String1Field->VisibleSystemState()) << at;
    // The sales unit offers the item's own units only while unit-code links are in use.
    EXPECT_EQ(t.Obj().SaleUnitCode->Viewid, c.UnitCodeLinks ? 9263 : 9219) << at;
    // With links in use the choice of units hangs on the item code of the same card; otherwise it
    // must hang on nothing.
    EXPECT_EQ(t.Obj().SaleUnitCode->LinkToField, c.UnitCodeLinks ? t.Obj().ItemCode : nullptr) << at;
  }
  // With the vendor as publisher the publisher fields hold the item's vendor.
  db_->SetGeCtrlNumber(158, 1);
  _TTableINItems t(db_.get());
  t.Open();
  EXPECT_EQ(t.Obj().Publisher->DisplayLabel(), "Birgi");
  // The field gets another selection view along with its new label, so the user picks a vendor
  // there.
  EXPECT_EQ(t.Obj().Publisher->Viewid, 8704);
  EXPECT_EQ(t.Obj().Author->DisplayLabel(), "Nafn birgis");
  // The ISBN has no meaning for a vendor, and the main vendor already shows in the publisher
  // field, so neither is offered.
  EXPECT_FALSE(t.Obj().ISBN->VisibleSystemState());
  EXPECT_FALSE(t.Obj().PrimarySupplier->VisibleSystemState());
}

// The price levels closed to the logged-on user's salesperson are not shown to him; a user without
// an employee is nobody's salesperson, not even of a row that names no employee.
TEST_F(InItems, PricesClosedToTheUsersSalespersonAreHidden) {
  // With three prices in use the number of prices hides none of them, so a missing price below is
  // the work of the salesperson's row.
  db_->SetGeCtrlNumber(9, 2);  // three prices
  auto salesPerson = [&](const char* number, const char* employee, bool closed1, bool closed2) {
    _TTableGeSalesPerson t(db_.get());
    t.Open();
    t.Insert();
    t.Obj().Number->SetAsString(number);
    t.Obj().Employee->SetAsString(employee);
    t.Obj().SPPrice1Closed->SetAsBoolean(closed1);
    t.Obj().SPPrice2Closed->SetAsBoolean(closed2);
    t.Post();
  };
  // Opens a new table on each call, so that rows added in between count. The names are joined in
  // the order of the list, which the expected texts follow.
  auto hidden = [&] {
    _TTableINItems t(db_.get());
    t.Open();
    std::string names;
    for (const char* f : {"UnitPrice1", "UnitPrice1WithTax", "UnitPrice2", "UnitPrice2WithTax", "UnitPrice3",
                          "UnitPrice3WithTax"})
      if (!t.FieldByNameZv(f)->VisibleSystemState()) names += std::string(f) + ";";
    return names;
  };
  // This row has no employee and closes both prices. If an empty employee were matched with an
  // empty employee, both prices would vanish for this user.
  salesPerson("S0", "", true, true);
  EXPECT_EQ(hidden(), "");  // the user has no row, so no employee
  TzvTable& users = db_->SharedTable(IDTABLEUSERS);
  users.Insert();
  // The row must carry the id of the connected user, or the employee set below would not be his.
  users.FieldByNameZv("UserId")->SetAsString(db_->UserId());
  users.FieldByNameZv("Employee")->SetAsString("7");
  users.Post();
  EXPECT_EQ(hidden(), "");  // his employee is no salesperson
  salesPerson("S1", "7", false, true);
  // S1 closes price 2 alone. S0 still closes both, so price 1 staying visible shows that the row
  // was picked by the employee.
  EXPECT_EQ(hidden(), "UnitPrice2;UnitPrice2WithTax;");
}

// A user without cost-price rights sees none of the cost, purchase, margin or profit fields while
// the prices stay; warehouses in use take the card's own location field away.
TEST_F(InItems, CostFieldsHideFromAUserWithoutTheRightAndTheLocationWithWarehouses) {
  db_->SetGeCtrlNumber(9, 2);
  const char* const cost[] = {"PurchasePrice", "CurrencyCode", "Exchange", "Purchasefactor", "CostPrice",
                              "MarginRatio1", "MarginRatio3", "Margin2", "ProfitRatio1", "ProfitRatio3"};
  // The table is opened anew for each question, because the user's rights and the settings change
  // between the calls.
  auto visible = [&](const char* name) {
    _TTableINItems t(db_.get());
    t.Open();
    return t.FieldByNameZv(name)->VisibleSystemState();
  };
  // There is no row for the user yet, and a user without one sees the cost fields.
  for (const char* f : cost) EXPECT_TRUE(visible(f)) << f;
  TzvTable& users = db_->SharedTable(IDTABLEUSERS);
  users.Insert();
  users.FieldByNameZv("UserId")->SetAsString(db_->UserId());
  users.FieldByNameZv("NoCostPriceInfoRights")->SetAsBoolean(true);
  users.Post();
  for (const char* f : cost) EXPECT_FALSE(visible(f)) << f;
  // CostPriceWTax stays visible in spite of its name: it is not among the fields that this right
  // hides.
  for (const char* f : {"UnitPrice1", "UnitPrice3WithTax", "CostPriceWTax"}) EXPECT_TRUE(visible(f)) << f;
  db_->SetGeCtrlNumber(10, 0);
  // Checked with warehouses off first, to show that the missing right does not take the location
  // away.
  EXPECT_TRUE(visible("ItemLocationInWarehouse"));
  db_->SetGeCtrlNumber(10, 1);
  EXPECT_FALSE(visible("ItemLocationInWarehouse"));
  _TTableINItems t(db_.get());
  t.Open();
  EXPECT_EQ(t.FieldByNameZv("VatPercent")->DisplayLabel(), "VSK %");
  EXPECT_EQ(t.FieldByNameZv("InventToHandle")->DisplayLabel(), "Til ráðstöfunar");
  EXPECT_EQ(t.FieldByNameZv("MedicineInfoText")->DisplayLabel(), "Lyfjaupplýsingar");
}

TEST_F(InItems, PriceGettersAcceptOnlyPricesOneToThree) {
  _TTableINItems t(db_.get());
  t.Open();
  // The record must be in insert state before its fields can be given values.
  t.Insert();
  t.Obj().UnitPrice2->SetAsFloat(200);
  t.Obj().UnitPrice3WithTax->SetAsFloat(372);
  EXPECT_EQ(t.GetUnitPrice(2).AsFloat(), 200);
  // Compares addresses: the getter hands out the card's own field and not a copy, so a caller can
  // also write through it.
  EXPECT_EQ(&t.GetUnitPrice(1), t.Obj().UnitPrice1);
  EXPECT_EQ(t.GetUnitPriceWithTax(3).AsFloat(), 372);
  // The nearest numbers outside 1 to 3, and a negative one.
  for (int32_t index : {0, 4, -1}) {
    try {
      t.GetUnitPrice(index);
      ADD_FAILURE() << index;
    } catch (const EzvDatabaseError& e) {
      EXPECT_EQ(e.ErrorNumber, 10013);
      // The error has to name the field it concerns, whatever the wrong number was.
      EXPECT_NE(e.RawText().find("UnitPrice1"), std::string::npos) << e.RawText();
    }
    EXPECT_THROW(t.GetUnitPriceWithTax(index), EzvDatabaseError) << index;
  }
  // The row has no item code and was never meant to be stored.
  t.Cancel();
}

}  // namespace
}  // namespace zv::testing
