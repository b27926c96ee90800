// Inventory journal lines as they are typed and checked: a count against the stock on hand, the
// cost by the item's method, packages by unit, the vendor price rules, profit ratios, and every
// validation message by a table of cases.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tables/ap/ap_vendor.h"
#include "tables/in/bom_head.h"
#include "tables/in/item_barcodes.h"
#include "tables/in/item_vendors.h"
#include "tables/in/unit_queries.h"
#include "tests/tables/ij/journal_world.h"
#include "vocabulary/combo_types_0001_0099.h"

namespace zv::testing {
namespace {

// Drives a linked head table and line table against a test database and reads back what the line's
// field rules and validation do. A case makes a head, inserts a line under it, sets fields in a
// chosen order and checks the fields that follow; outside the location test the line is then
// cancelled, not posted. Two things steer the outcome: control numbers, some of them read only
// when the line table opens, and SetInFieldChange, which holds the field rules back while starting
// values are laid down. The validation fixture builds on the entry fixture, adds items, batches
// and vendors to accept or refuse, and collects messages through handlers set and cleared around
// one Validate call.
class JournalEntry : public JournalWorld {
protected:
  // The base runs first because both tables are made on its db_. Linking the lines to head_ is
  // what puts an inserted line under the head last added, so a test only has to add a head before
  // it inserts.
  void SetUp() override {
    JournalWorld::SetUp();
    head_ = std::make_unique<_TTableInJournalHead>(db_.get());
    lines_ = std::make_unique<_TTableInJournalLine>(db_.get());
    head_->Open();
    lines_->Open();
    lines_->ActiveMaster(head_.get());
  }
  // Reverse order of SetUp: the lines point at head_ as their master and go first, and both tables
  // go before the base takes down what they were opened on.
  void TearDown() override {
    lines_.reset();
    head_.reset();
    JournalWorld::TearDown();
  }
  // A head of the kind and a new line typed on it, dated 15 March 2024: the item is typed last,
  // so its defaults and the stock on hand of a count follow.
  InJournalLineObject& Type(int32_t kind, const std::string& item, const HeadFill& head = {}) {
    AddHead(*head_, kind, head);
    // The row stays in insert state and the returned reference looks into lines_, so a caller
    // finishes with Cancel or Post before it types the next line.
    lines_->Insert();
    InJournalLineObject& l = lines_->Obj();
    // The date goes in before the item because a count's stock on hand is taken as of this date at
    // the moment the item is typed.
    l.JournalDate->SetAsDate(Day(2024, 3, 15));
    l.ItemCode->SetAsString(item);
    return l;
  }
  // Sets the card's cost method and cost price of an item.
  void CardCost(const std::string& code, int32_t method, double cost) {
    _TTableINItems t(db_.get());
    t.Open();
    t.SetIndexNumber(1);
    // A missing item ends only this helper, since a fatal assertion returns from the function it
    // stands in; the calling test carries on with the failure recorded.
    ASSERT_TRUE(t.Findkey({Variant(code)}));
    t.Edit();
    // While the flag is on, the values are stored as given and no field rule recalculates one from
    // another. It is cleared again before the post.
    t.SetInFieldChange(true);
    t.Obj().CostMethod->SetAsInteger(method);
    t.Obj().CostPrice->SetAsFloat(cost);
    t.Obj().UnitCode->SetAsString("stk");
    t.SetInFieldChange(false);
    t.Post();
  }

  std::unique_ptr<_TTableInJournalHead> head_;
  std::unique_ptr<_TTableInJournalLine> lines_;
};

TEST_F(JournalEntry, ACountAgainstTenOnHandGivesTheDifferenceCostByMethodAndPackagesByUnit) {
  db_->SetGeCtrlNumber(25738, 1);  // item unit codes in use, read when the lines open
  // SetUp opened the lines before the control number was set, so they have to be closed and opened
  // again to pick it up.
  lines_->Close();
  lines_->Open();
  CardCost("V2", 1, 11);  // average cost; the card says 11
  CreateInItemUnitCodeLink(*db_, "V2", "ks", 2, false);
  // Dated before the 15 March that Type puts on the line, so the count sees these 10. Their cost
  // of 10 differs from the card's 11 so that the cost check below can tell which of the two was
  // used.
  Post(Row{.Origin = 27, .Seq = 1, .Item = "V2", .Quantity = 10, .Date = Day(2024, 3, 1), .CostPrice = 10});

  InJournalLineObject& l = Type(_cbInventoryCount, "V2");
  EXPECT_EQ(l.Warehouse->AsString(), "BG1");
  EXPECT_DOUBLE_EQ(l.InventOnHand->AsFloat(), 10);
  l.UnitCode->SetAsString("ks");
  EXPECT_DOUBLE_EQ(l.InventOnHandPackages->AsFloat(), 5);
  // With 10 on hand and 2 to a box, the books hold 5 boxes. Counting 6 gives 6 x 2 = 12 counted,
  // 12 - 10 = 2 as the line's quantity, and 2 / 2 = 1 as its packages.
  l.CountedPackages->SetAsFloat(6);  // six boxes of two
  EXPECT_DOUBLE_EQ(l.CountedQuantity->AsFloat(), 12);
  EXPECT_DOUBLE_EQ(l.Qantity->AsFloat(), 2);
  EXPECT_TRUE(l.Counted->AsBoolean());
  EXPECT_DOUBLE_EQ(l.NumberOfPackages->AsFloat(), 1);
  // The stock's average cost, not the card's.
  EXPECT_DOUBLE_EQ(l.CostPrice->AsFloat(), 10);
  // The difference times the average cost, 2 x 10; the card's cost would have given 22.
  EXPECT_DOUBLE_EQ(l.TotalCostPrice->AsFloat(), 20);
  lines_->Cancel();
}

TEST_F(JournalEntry, ACountedQuantityIsTakenAgainstTheStockOnHand) {
  Post(Row{.Origin = 27, .Seq = 1, .Quantity = 10, .Date = Day(2024, 3, 1)});
  // Stock received after the count's date is not on hand at it.
  Post(Row{.Origin = 27, .Seq = 2, .Quantity = 50, .Date = Day(2024, 3, 20)});
  // Quantity is what was counted less the 10 on hand: 12 gives 2 and 7 gives -3. A count of
  // exactly 10 gives 0 and must still mark the line as counted, which is how it differs from a
  // line nobody has counted.
  struct Case {
    double Counted, Quantity;
  };
  for (const Case& c : {Case{12, 2}, Case{7, -3}, Case{10, 0}}) {
    SCOPED_TRACE(c.Counted);
    InJournalLineObject& l = Type(_cbInventoryCount, "V1");
    // Were the 50 received on 20 March included, this would read 60 and a count of 12 would come
    // out as -48.
    EXPECT_DOUBLE_EQ(l.InventOnHand->AsFloat(), 10);
    l.CountedQuantity->SetAsFloat(c.Counted);
    EXPECT_DOUBLE_EQ(l.Qantity->AsFloat(), c.Quantity);
    EXPECT_TRUE(l.Counted->AsBoolean());
    lines_->Cancel();
  }
  // Only a count asks for the stock on hand.
  InJournalLineObject& l = Type(_cbInventory, "V1");
  // The same 10 are in stock on this date, yet a plain movement leaves the field at zero.
  EXPECT_DOUBLE_EQ(l.InventOnHand->AsFloat(), 0);
  lines_->Cancel();
}

TEST_F(JournalEntry, TheInputQuantityIsThePackagesWithUnitCodesElseTheQuantity) {
  CardCost("V1", 0, 0);
  {
    InJournalLineObject& l = Type(_cbInventory, "V1");
    // Unit codes are not switched on yet, so the input field stands for the quantity itself.
    lines_->InputQuantity()->SetAsFloat(5);
    EXPECT_DOUBLE_EQ(l.Qantity->AsFloat(), 5);
    lines_->Cancel();
  }
  db_->SetGeCtrlNumber(25738, 1);
  CreateInItemUnitCodeLink(*db_, "V1", "ks", 6, false);
  // A fresh table, opened after the control number was set, takes the place of closing and
  // reopening lines_. It is linked to the same head_, which still stands on the journal that Type
  // added above.
  _TTableInJournalLine lines(db_.get());
  lines.Open();
  lines.ActiveMaster(head_.get());
  lines.Insert();
  InJournalLineObject& l = lines.Obj();
  l.ItemCode->SetAsString("V1");
  l.UnitCode->SetAsString("ks");
  // The input field now stands for packages: 3 of 6 each make a quantity of 18.
  lines.InputQuantity()->SetAsFloat(3);
  EXPECT_DOUBLE_EQ(l.NumberOfPackages->AsFloat(), 3);
  EXPECT_DOUBLE_EQ(l.Qantity->AsFloat(), 18);
  // The rule also runs the other way: a quantity of 12 is divided by 6 into 2 packages, and the
  // input field reads those packages, not the 12.
  l.Qantity->SetAsFloat(12);
  EXPECT_DOUBLE_EQ(l.NumberOfPackages->AsFloat(), 2);
  EXPECT_DOUBLE_EQ(lines.InputQuantity()->AsFloat(), 2);
  lines.Cancel();
}

TEST_F(JournalEntry, VendorPriceDiscountAndPurchasePriceFollowEachOtherOnStockMovementsOnly) {
  db_->SetGeCtrlNumber(55, 1);
  lines_->Close();
  lines_->Open();
  struct Case {
    int32_t Kind;
    double VendorPrice, Discount;
    const char* Typed;  // the field typed last
    double Value;
    // Expected after the typed field has had its effect. The purchase price starts at 50 in every
    // case, so a 50 here means it was left alone.
    double PurchasePrice, VendorDiscount;
  };
  // For a stock movement the purchase price is the vendor price less the discount: 100 less 20% is
  // 80, and typing 80 gives back (100 - 80) / 100 = 20%. A price above the vendor's, such as 130,
  // gives a discount of 0 and not -30.
  const Case cases[] = {
      {0, 100, 0, "VendorPrice", 120, 50, 0},      // zero discount: the purchase price stays
      {0, 100, 0, "VendorDiscount", 0, 100, 0},    // zero discount typed: the vendor price
      {0, 100, 0, "VendorDiscount", 20, 80, 20},
      {0, 100, 0, "PurchasePrice", 80, 80, 20},
      {0, 100, 0, "PurchasePrice", 100, 100, 0},
      {0, 100, 0, "PurchasePrice", 130, 130, 0},
      {1, 100, 0, "VendorDiscount", 20, 50, 20},   // a transfer changes nothing
      {3, 100, 0, "PurchasePrice", 80, 80, 0},     // nor does a count
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.Kind << " " << c.Typed << " " << c.Value);
    InJournalLineObject& l = Type(c.Kind, "V1");
    // The starting values must not set each other off: without the flag, a purchase price of 50
    // against a vendor price of 100 would itself turn the discount into 50.
    lines_->SetInFieldChange(true);
    l.VendorPrice->SetAsFloat(c.VendorPrice);
    l.VendorDiscount->SetAsFloat(c.Discount);
    l.PurchasePrice->SetAsFloat(50);
    lines_->SetInFieldChange(false);
    // Typed with the flag off, so the field's rule runs. It runs even when the value does not
    // change: a discount of 0 typed over 0 still moves the purchase price from 50 to 100.
    lines_->FieldByNameZv(c.Typed)->SetAsFloat(c.Value);
    EXPECT_DOUBLE_EQ(l.PurchasePrice->AsFloat(), c.PurchasePrice);
    EXPECT_DOUBLE_EQ(l.VendorDiscount->AsFloat(), c.VendorDiscount);
    lines_->Cancel();
  }
}

TEST_F(JournalEntry, AStockMovementTakesTheVendorsPriceLessDiscountElseTheItemsPurchasePrice) {
  db_->SetGeCtrlNumber(55, 1);
  lines_->Close();
  lines_->Open();
  {
    _TTableINItems items(db_.get());
    items.Open();
    items.SetIndexNumber(1);
    ASSERT_TRUE(items.Findkey({Variant("V1")}));
    items.Edit();
    // Only the card's purchase price is wanted here, so the card's own field rules are held back
    // while it is set.
    items.SetInFieldChange(true);
    items.Obj().PurchasePrice->SetAsFloat(70);
    items.SetInFieldChange(false);
    items.Post();
    _TTableInItemVendor vendors(db_.get());
    vendors.Open();
    vendors.Insert();
    vendors.Obj().ItemCode->SetAsString("V1");
    vendors.Obj().Vendor->SetAsString("100");
    vendors.Obj().VendorItemPrice->SetAsFloat(100);
    vendors.Obj().VendorItemDiscount->SetAsFloat(10);
    vendors.Post();
  }
  struct Case {
    const char* Vendor;
    double PurchasePrice, VendorPrice;
  };
  // Vendor 100 has a price of 100 for the item with 10% off, which makes 90. Vendor 300 has no row
  // for it, so the line falls back on the card's 70 and the vendor price stays at zero.
  for (const Case& c : {Case{"100", 90, 100}, Case{"300", 70, 0}}) {
    SCOPED_TRACE(c.Vendor);
    // Type is not used because it enters the item straight after the date; here the vendor has to
    // be on the line already when the item's defaults are fetched.
    AddHead(*head_, _cbInventory);
    lines_->Insert();
    InJournalLineObject& l = lines_->Obj();
    l.JournalDate->SetAsDate(Day(2024, 3, 15));
    l.Vendor->SetAsString(c.Vendor);
    l.ItemCode->SetAsString("V1");
    EXPECT_DOUBLE_EQ(l.PurchasePrice->AsFloat(), c.PurchasePrice);
    EXPECT_DOUBLE_EQ(l.VendorPrice->AsFloat(), c.VendorPrice);
    lines_->Cancel();
  }
}

TEST_F(JournalEntry, ABarcodeTypedAsTheItemBecomesTheItemsCode) {
  _TTableInBarCode barcodes(db_.get());
  barcodes.Open();
  barcodes.Insert();
  barcodes.Obj().ItemCode->SetAsString("V2");
  barcodes.Obj().BarCode->SetAsString("5690000000022");
  barcodes.Post();
  InJournalLineObject& l = Type(_cbInventory, "5690000000022");
  EXPECT_EQ(l.ItemCode->AsString(), "V2");
  // The line's item record must have moved to V2 as well, not just the text in the code field.
  EXPECT_EQ(lines_->Initemsobj().ItemCode->AsString(), "V2");
  lines_->Cancel();
}

TEST_F(JournalEntry, ALocationTypedOnALineIsTheItemsLocationInTheWarehouse) {
  db_->SetGeCtrlNumber(10, 1);  // warehouses in use, read when the lines open
  lines_->Close();
  lines_->Open();
  InJournalLineObject& l = Type(_cbInventory, "V1");
  l.Qantity->SetAsFloat(1);
  TzvField* location = lines_->FieldByNameZv("LocationInWarehouse");
  location->SetAsString("H7");
  // The location reaches the item's row in the warehouse by way of this post, so it is read back
  // below through a separate table.
  lines_->Post();
  _TTableInItemWarehouse rows(db_.get());
  rows.Open();
  rows.SetIndexNumber(1);
  ASSERT_TRUE(rows.Findkey({Variant("V1"), Variant("BG1")}));
  EXPECT_EQ(rows.Obj().ItemLocationInWarehouse->AsString(), "H7");
  // An item the warehouse does not keep: the post is refused and nothing is written.
  lines_->Insert();
  // This line has no date either, so the test checks the wording of the refusal to be sure that it
  // is the location that was refused.
  lines_->Obj().ItemCode->SetAsString("V1");
  lines_->Obj().Warehouse->SetAsString("BG3");
  lines_->FieldByNameZv("LocationInWarehouse")->SetAsString("H8");
  try {
    lines_->Post();
    FAIL() << "a location in a warehouse without the item was stored";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("Finn ekki birgðageymslu \"BG3\" fyrir vörunúmer \"V1\""), std::string::npos)
        << e.what();
  }
  // A refused post leaves the line in insert state, so it has to be cancelled.
  lines_->Cancel();
}

TEST_F(JournalEntry, ProfitRatiosFollowTheCostAndAZeroRateBecomesOne) {
  InJournalLineObject& l = Type(_cbBillOfMaterial, "V1");
  l.Price1->SetAsFloat(100);
  l.CostPrice->SetAsFloat(80);
  // The ratio is the profit over the cost, (100 - 80) / 80 = 25%, not over the price, which would
  // give 20.
  EXPECT_DOUBLE_EQ(l.ProfitRatio1->AsFloat(), 25);
  l.CostPrice->SetAsFloat(0);
  // With no cost there is nothing to divide by, and the ratio becomes 0.
  EXPECT_DOUBLE_EQ(l.ProfitRatio1->AsFloat(), 0);
  l.Exchange->SetAsFloat(0);
  EXPECT_DOUBLE_EQ(l.Exchange->AsFloat(), 1);
  lines_->Cancel();
}

// Every rule of the line's validation, each case breaking one.
class JournalValidation : public JournalEntry {
protected:
  // Lays out data so that a case can break the rule it is about: V1 is the valid item that
  // Gathered starts from, and the others differ from it in the property under test.
  void SetUp() override {
    JournalEntry::SetUp();
    db_->SetGeCtrlNumber(24805, 1);  // batches in use
    _TTableINItems items(db_.get());
    items.Open();
    struct Item {
      const char* Code;
      bool Inactive, Negative;
    };
    for (const Item& i : {Item{"OFF", true, false}, Item{"NEG", false, true}, Item{"BOM1", false, true}}) {
      items.Insert();
      items.Obj().ItemCode->SetAsString(i.Code);
      if (std::string(i.Code) == "BOM1") items.Obj().ItemClass->SetAsInteger(4);
      items.Obj().Inactive->SetAsBoolean(i.Inactive);
      items.Obj().NegativeInventory->SetAsBoolean(i.Negative);
      items.Post();
    }
    // V1 may not go below zero.
    items.SetIndexNumber(1);
    ASSERT_TRUE(items.Findkey({Variant("V1")}));
    items.Edit();
    // This makes a transfer beyond the stock an error for V1; for NEG, which may go below zero,
    // the same transfer only warns.
    items.Obj().NegativeInventory->SetAsBoolean(false);
    items.Post();
    // The new items get rows in BG1 and BG2 but none in BG3, so BG3 serves as the warehouse that
    // exists without keeping the item.
    for (const char* item : {"OFF", "NEG", "BOM1"})
      for (const char* wh : {"BG1", "BG2"}) AddStockRow(item, wh, "");
    // BOM1 is made at sale.
    _TTableInBOMHead bills(db_.get());
    bills.Open();
    bills.Insert();
    bills.Obj().Number->SetAsString("U1");
    bills.Obj().ItemCode->SetAsString("BOM1");
    bills.Obj().BOMType->SetAsInteger(1);
    bills.Post();
    // Measured against the line date of 15 March 2024, OPEN and SHUT have not expired and OLD has.
    // SHUT is closed but in date, so its refusal does not come from its expiry.
    AddBatch("L1", "OPEN", Day(2025, 1, 1));
    AddBatch("L1", "SHUT", Day(2025, 1, 1), true);
    AddBatch("L1", "OLD", Day(2024, 1, 1));
    // These 4 set the limit for the transfer cases: moving 4 passes and moving 5 is refused.
    Post(Row{.Origin = 27, .Seq = 1, .Quantity = 4, .Date = Day(2024, 3, 1)});
    _TTableAPVendor vendors(db_.get());
    vendors.Open();
    for (const char* number : {"100", "200"}) {
      vendors.Insert();
      vendors.Obj().Number->SetAsString(number);
      vendors.Obj().Name->SetAsString("Birgir");
      vendors.Obj().Blocked->SetAsBoolean(std::string(number) == "200");
      vendors.Post();
    }
  }
  // The messages one validation gathers, and the warnings it gives.
  std::string Gathered(int32_t kind, const std::function<void(InJournalLineObject&)>& fill,
                       std::vector<std::string>* warnings = nullptr, const HeadFill& head = {}) {
    AddHead(*head_, kind, head);
    // The handler does nothing, but its presence counts as a display: validation then gathers its
    // messages instead of raising the first one, as it does in the last test.
    db_->OnShowValidateErrorEvent = [](TDataSet*, const std::vector<std::string>&) {};
    std::string gathered;
    // Captures a local by reference, so the handler must be removed before this function returns.
    // Each call replaces the text, which leaves the last one given.
    lines_->OnThrowValidateMessage = [&](TzvTable&, const std::string& text, TField*) { gathered = text; };
    lines_->Insert();
    // With the rules held back, the valid starting line and the changes made by fill stand exactly
    // as written; an item code set here does not bring in defaults that could hide the broken
    // rule.
    lines_->SetInFieldChange(true);
    InJournalLineObject& l = lines_->Obj();
    l.ItemCode->SetAsString("V1");
    l.Warehouse->SetAsString("BG1");
    l.ToWarehouse->SetAsString(kind == _cbTransfer ? "BG2" : "");
    l.JournalDate->SetAsDate(Day(2024, 3, 15));
    l.Qantity->SetAsFloat(1);
    fill(l);
    lines_->SetInFieldChange(false);
    // Set after the flag is cleared, so this field's own rule does run. It is given whatever
    // quantity fill left, for instance 5 in the case of a transfer beyond the stock.
    lines_->InputQuantity()->SetAsFloat(l.Qantity->AsFloat());
    std::vector<std::string> local;
    try {
      // A caller that does not ask for warnings still has a list passed on, because Validate
      // without one belongs to the raising case tested last.
      lines_->Validate(warnings ? warnings : &local);
    } catch (const std::exception&) {
      // Gathered messages end the validation silently once shown.
    }
    lines_->Cancel();
    lines_->OnThrowValidateMessage = nullptr;
    db_->OnShowValidateErrorEvent = nullptr;
    return gathered;
  }
};

TEST_F(JournalValidation, EachRuleGivesItsMessage) {
  using Fill = std::function<void(InJournalLineObject&)>;
  struct Case {
    const char* What;
    // Written as plain numbers: 0 is a stock movement, 1 a transfer and 3 a count.
    int32_t Kind;
    Fill Change;
    const char* Message;  // empty: the line is valid
  };
  const Case cases[] = {
      {"a valid stock movement", 0, [](auto&) {}, ""},
      {"a valid transfer", 1, [](auto&) {}, ""},
      {"no date", 0, [](auto& l) { l.JournalDate->SetAsDate(0); }, "Dagsetningu má ekki vanta"},
      {"a date outside the head's period", 0, [](auto& l) { l.JournalDate->SetAsDate(Day(2025, 2, 1)); },
       "Dagsetning er utan bókhaldstímabils"},
      {"an unknown item", 0, [](auto& l) { l.ItemCode->SetAsString("NOPE"); }, "Vörunúmer má ekki vanta"},
      {"an inactive item", 0, [](auto& l) { l.ItemCode->SetAsString("OFF"); }, "Vörunúmer er óvirkt"},
      {"a service item", 0, [](auto& l) { l.ItemCode->SetAsString("S1"); },
       "Tegund vöru er ekki lagervara eða framleiðsluvara"},
      {"a batch item without its batch", 0, [](auto& l) { l.ItemCode->SetAsString("L1"); }, "Lota finnst ekki"},
      {"a closed batch", 0,
       [](auto& l) {
         l.ItemCode->SetAsString("L1");
         l.BatchNumber->SetAsString("SHUT");
       },
       "Lota er lokuð"},
      {"an expired batch", 0,
       [](auto& l) {
         l.ItemCode->SetAsString("L1");
         l.BatchNumber->SetAsString("OLD");
       },
       "Lota er komin fram yfir fyrningardag"},
      {"an expired batch on a line of another movement type", 0,
       [](auto& l) {
         l.ItemCode->SetAsString("L1");
         l.BatchNumber->SetAsString("OLD");
         // The same expired batch is refused two cases above without this value; the expiry rule
         // does not apply to a line of this type.
         l.TypeOfInTransaction->SetAsInteger(2);
       },
       ""},
      {"an expired batch counted", 3,
       [](auto& l) {
         l.ItemCode->SetAsString("L1");
         l.BatchNumber->SetAsString("OLD");
       },
       ""},
      {"a count of an item made at sale above nought", 3,
       [](auto& l) {
         l.ItemCode->SetAsString("BOM1");
         // The next case leaves this field at zero and is valid, so the count alone decides
         // between the two.
         l.CountedPackages->SetAsFloat(1);
       },
       "Einungis má telja uppskrift af tegundinni framleitt við sölu niður á 0"},
      {"a count of an item made at sale at nought", 3, [](auto& l) { l.ItemCode->SetAsString("BOM1"); }, ""},
      {"an item made at sale in a stock movement", 0, [](auto& l) { l.ItemCode->SetAsString("BOM1"); },
       "Tegund vöru er ekki lagervara eða framleiðsluvara"},
      {"no warehouse", 0, [](auto& l) { l.Warehouse->SetAsString(""); }, "Birgðageymslu má ekki vanta"},
      {"an unknown warehouse", 0, [](auto& l) { l.Warehouse->SetAsString("XX"); }, "Birgðageymsla er ekki til"},
      {"an item not kept in the warehouse", 0, [](auto& l) { l.Warehouse->SetAsString("BG3"); },
       "Vörunúmer er ekki til í birgðageymslu"},
      {"a transfer to nowhere", 1, [](auto& l) { l.ToWarehouse->SetAsString(""); },
       "Birgðageymslu sem millifæra á til má ekki vanta"},
      {"a transfer to an unknown warehouse", 1, [](auto& l) { l.ToWarehouse->SetAsString("XX"); },
       "Birgðageymslu sem millifæra á til er ekki til í skrá"},
      {"a transfer to a warehouse without the item", 1, [](auto& l) { l.ToWarehouse->SetAsString("BG3"); },
       "Vörunúmer er ekki til í birgðageymslu"},
      {"a transfer to the same warehouse", 1, [](auto& l) { l.ToWarehouse->SetAsString("BG1"); },
       "Birgðageymsla frá og til sú sama"},
      {"a transfer of nothing", 1, [](auto& l) { l.Qantity->SetAsFloat(0); },
       "Mínus magn ekki leyfilegt í millifærslu"},
      {"a transfer of less than nothing", 1, [](auto& l) { l.Qantity->SetAsFloat(-1); },
       "Mínus magn ekki leyfilegt í millifærslu"},
      {"a transfer beyond the stock", 1, [](auto& l) { l.Qantity->SetAsFloat(5); },
       "Ekki til nægt magn í birgðageymslu frá til millifærslu"},
      {"a transfer of what is in stock", 1, [](auto& l) { l.Qantity->SetAsFloat(4); }, ""},
      {"an unknown vendor", 0, [](auto& l) { l.Vendor->SetAsString("999"); }, "Birgi/lánardrottinn er ekki til"},
      {"a blocked vendor", 0, [](auto& l) { l.Vendor->SetAsString("200"); },
       "Lánardrottinn er lokaður og því má ekki bóka á hann"},
      {"an open vendor", 0, [](auto& l) { l.Vendor->SetAsString("100"); }, ""},
      {"an unknown department", 0, [](auto& l) { l.Dim1->SetAsString("ZZ"); }, "Deild er ekki til."},
      {"an unknown project", 0, [](auto& l) { l.Dim2->SetAsString("ZZ"); }, "Verkefni er ekki til."},
      {"an unknown task", 0, [](auto& l) { l.Dim3->SetAsString("ZZ"); }, "Viðfangsefni er ekki til."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    const std::string gathered = Gathered(c.Kind, c.Change);
    // A valid line must give no text at all, while a broken one only has to contain its message,
    // so further messages gathered alongside do not fail the case.
    if (c.Message[0] == '\0')
      EXPECT_EQ(gathered, "");
    else
      EXPECT_NE(gathered.find(c.Message), std::string::npos) << gathered;
  }
}

TEST_F(JournalValidation, TheHeadsPeriodMustExistAndBeOpen) {
  // The line itself is the valid one; only its head is changed, which shows that validating a line
  // also checks the period of the journal it belongs to.
  const std::string gathered =
      Gathered(0, [](auto&) {}, nullptr, [](InJournalHeadObject& h) { h.AccountPeriod->SetAsString("1999"); });
  EXPECT_NE(gathered.find("Innslegið bókhaldstímabil er ekki til"), std::string::npos) << gathered;
}

TEST_F(JournalValidation, ATransferBeyondStockOfANegativeStockItemOnlyWarns) {
  std::vector<std::string> warnings;
  const std::string text = "Ekki til nægt magn í birgðageymslu frá til millifærslu";
  // NEG has a warehouse row but no stock posted to it, so moving even 1 is beyond the stock. The
  // text lands in the warnings and the gathered errors stay empty.
  EXPECT_EQ(Gathered(1, [](auto& l) { l.ItemCode->SetAsString("NEG"); }, &warnings), "");
  EXPECT_EQ(warnings, std::vector<std::string>{text});
  // Turns the warning off for the same transfer, and does so without lines_ being closed and
  // reopened.
  db_->SetGeCtrlNumber(50, 1);
  warnings.clear();
  EXPECT_EQ(Gathered(1, [](auto& l) { l.ItemCode->SetAsString("NEG"); }, &warnings), "");
  EXPECT_TRUE(warnings.empty());
}

TEST_F(JournalValidation, WithoutADisplayTheFirstBrokenRuleIsRaised) {
  // No handlers are set and Type is avoided, since it would fill in the date whose absence is
  // being tested.
  AddHead(*head_, _cbInventory);
  lines_->Insert();
  lines_->Obj().ItemCode->SetAsString("V1");
  try {
    lines_->Validate(nullptr);
    FAIL() << "a line without a date passed";
  } catch (const EzvDatabaseError& e) {
    EXPECT_NE(std::string(e.what()).find("Dagsetningu má ekki vanta"), std::string::npos) << e.what();
  }
  lines_->Cancel();
}

}  // namespace
}  // namespace zv::testing
