// Receipt lines typed as a user types them: the price chain in the line's unit, the proposed
// selling prices by mode and group limits, typed markups, margins and prices with their rounding,
// the sign turn of the head, and the kinds of line.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "engine/zv_field.h"
#include "foundation/exception.h"
#include "tables/in/in_items.h"
#include "tables/in/item_groups.h"
#include "tables/in/item_layouts.h"
#include "tables/in/item_vendors.h"
#include "tests/tables/po/po_receipt_fixture.h"
#include "vocabulary/combo_types_0001_0099.h"

namespace zv::testing {
namespace {

constexpr int32_t kCalcMode = 17990, kSelect1 = 17158, kDiffr1 = 17159, kDecimals = 17165;

class PoReceiptPriceTest : public PoReceiptTest {
protected:
  void SetUp() override {
    PoReceiptTest::SetUp();
    Write<_TTableInItemVendor>([](InItemVendorObject& o) {
      o.ItemCode->SetAsString("1001");
      o.Vendor->SetAsString("5101");
      o.VendorItemCode->SetAsString("P-1");
      o.VendorItemPrice->SetAsFloat(120);
      o.VendorItemDiscount->SetAsFloat(10);
    });
    db_->SetGeCtrlNumber(kDecimals, 2);
  }
  // Item 1001 as the test wants it (12 to a box by default).
  template <class Fill>
  void EditItem(Fill fill) {
    _TTableINItems items(db_.get());
    items.Open();
    items.SetIndexNumber(1);
    ASSERT_TRUE(items.Findkey({Variant(std::string("1001"))}));
    items.Edit();
    // Stored as given, without the card's own price rules.
    items.SetInFieldChange(true);
    fill(items.Obj());
    items.SetInFieldChange(false);
    items.Post();
  }
  POrderJournalLineObject& L() { return lines_->Obj(); }
  double Calc(const char* name) { return lines_->FieldByNameZv(name)->AsFloat(); }
  // A new line of item 1001 bought at `amount` a unit without discount.
  void TypeLine(double amount) {
    lines_->Insert();
    L().InputCode->SetAsString("1001");
    L().VendorDiscount->SetAsFloat(0);
    L().AmountInput->SetAsFloat(amount);
  }
};

TEST_F(PoReceiptPriceTest, TypedPricesFollowTheChainInTheLinesUnit) {
  EditItem([](InItemObject& o) {
    o.PurchaseUnitQuantity->SetAsFloat(12);
    o.PurchaseTaxCode->SetAsString("S");
    o.NetWeight->SetAsFloat(0.5);
  });
  NewReceipt("R-31");
  lines_->Insert();
  // The vendor's item code brings the item, its VAT, the vendor's price and discount, one box.
  L().VendorItemCode->SetAsString("P-1");
  struct Step {
    const char* Typed;
    double Value;
    double Quantity, VendorPriceInput, Discount, Amount, BoxesPrice, Total, CostPrice;
  };
  // Totals are at the company currency's decimals (none), unit prices at six.
  const Step steps[] = {
      {nullptr, 0, 12, 120, 10, 108, 108, 108, 108},
      // 3 boxes: 36 units, the boxes' price is 3 boxes at the box price.
      {"PUnitQuantity", 3, 36, 120, 10, 108, 324, 324, 108},
      // The price of the boxes typed gives the box price back.
      {"PUnitQPriceInput", 360, 36, 133.333333, 10, 120, 360, 360, 120},
      // A negative discount is none: the net price is the list price.
      {"VendorDiscount", -5, 36, 133.333333, 0, 133.333333, 399.999999, 400, 133.333333},
      {"VendorPriceInput", 100, 36, 100, 0, 100, 300, 300, 100},
      // Counted in stock units, the boxes follow.
      {"Quantity", 24, 24, 100, 0, 100, 200, 200, 100},
  };
  for (const Step& s : steps) {
    if (s.Typed != nullptr) lines_->FieldByNameZv(s.Typed)->SetAsFloat(s.Value);
    const std::string at = s.Typed != nullptr ? s.Typed : "P-1";
    EXPECT_EQ(L().InputCode->AsString(), "1001") << at;
    EXPECT_DOUBLE_EQ(L().TaxPercent->AsFloat(), 24) << at;
    EXPECT_NEAR(L().Quantity->AsFloat(), s.Quantity, 1e-9) << at;
    EXPECT_NEAR(L().VendorPriceInput->AsFloat(), s.VendorPriceInput, 1e-9) << at;
    EXPECT_NEAR(L().VendorDiscount->AsFloat(), s.Discount, 1e-9) << at;
    EXPECT_NEAR(L().AmountInput->AsFloat(), s.Amount, 1e-9) << at;
    EXPECT_NEAR(L().PUnitQPriceInput->AsFloat(), s.BoxesPrice, 1e-9) << at;
    EXPECT_NEAR(L().TotalAmountInput->AsFloat(), s.Total, 1e-9) << at;
    EXPECT_NEAR(L().TotalPurchasePriceWithTax->AsFloat(), s.Total * 1.24, 0.5) << at;
    EXPECT_NEAR(L().PurchasePriceWithTax->AsFloat(), s.Amount * 1.24, 1e-6) << at;
    EXPECT_NEAR(L().CostPrice->AsFloat(), s.CostPrice, 1e-9) << at;
    EXPECT_NEAR(L().NetWeight->AsFloat(), s.Quantity * 0.5, 1e-9) << at;
    EXPECT_NEAR(Calc("InputUnitCodeCostPrice"), s.CostPrice / 12, 1e-6) << at;
  }
  EXPECT_TRUE(lines_->RecalcPriceNeeded);
  lines_->Cancel();
}

// A line that holds only the vendor's own code of the item (filled without the typing rules, as an
// import fills it) finds the item's row of that vendor, with the vendor's price.
TEST_F(PoReceiptPriceTest, TheVendorsOwnCodeAloneFindsTheItemsRowOfThatVendor) {
  NewReceipt("R-32");
  lines_->Insert();
  lines_->SetInFieldChange(true);
  L().VendorItemCode->SetAsString("P-1");
  lines_->SetInFieldChange(false);
  ASSERT_EQ(L().InputCode->AsString(), "");
  const InItemVendorObject& row = lines_->GetInItemVendorObj();
  EXPECT_EQ(row.ItemCode->AsString(), "1001");
  EXPECT_EQ(row.VendorItemCode->AsString(), "P-1");
  EXPECT_DOUBLE_EQ(row.VendorItemPrice->AsFloat(), 120);
  lines_->Cancel();
}

// CalcPrice1 shown on the line, and the selected price after the head's recalculation, by the
// calculation and selection modes, the group's limits and the item's kind.
TEST_F(PoReceiptPriceTest, ProposedPricesFollowTheModesAndTheGroupLimitsOnlyWhileTheHeadRecalculates) {
  Write<_TTableInGroup>([](InGroupObject& o) {
    o.GroupId->SetAsString("CAP");
    o.MaxProfitRatio->SetAsFloat(20);
  });
  Write<_TTableInGroup>([](InGroupObject& o) {
    o.GroupId->SetAsString("LOSS");
    o.MaxProfit->SetAsFloat(1000);
  });
  for (const auto& [group, minimum] : {std::pair{"M40", 40.0}, {"M150", 150.0}, {"M200", 200.0}})
    Write<_TTableInGroup>([&](InGroupObject& o) {
      o.GroupId->SetAsString(group);
      o.MinProfitRatio->SetAsFloat(minimum);
    });
  struct Case {
    const char* What;
    int32_t Mode, Select, Diffr;
    const char* Group;
    double Markup, Amount;
    bool Medicine;
    double Shown, Selected;
  };
  const Case cases[] = {
      {"cost and markup, present price kept", 0, 0, 0, "", 50, 60, false, 90, 100},
      {"calculated taken", 0, 1, 0, "", 50, 60, false, 90, 90},
      {"5 % threshold: 105 keeps 100", 0, 2, 500, "", 50, 70, false, 105, 100},
      {"5 % threshold: 105.01 is taken", 0, 2, 500, "", 50, 70.0067, false, 105.01, 105.01},
      {"the vendor price itself", 2, 1, 0, "", 50, 60, false, 60, 60},
      {"a prescription drug keeps its price", 0, 1, 0, "", 50, 60, true, 100, 100},
      {"margin capped at 20 % in the recalculation", 0, 1, 0, "CAP", 50, 60, false, 90, 75},
      {"a loss raised to the cost in the recalculation", 0, 1, 0, "LOSS", -10, 60, false, 54, 60},
      // The group's minimum is a markup, compared and applied as one (before, a minimum above
      // 100 % was applied as a margin and brought the price down to the cost).
      {"minimum markup 40 %", 0, 1, 0, "M40", 20, 60, false, 72, 84},
      {"minimum markup 150 %", 0, 1, 0, "M150", 100, 60, false, 120, 150},
      {"minimum markup 200 %", 0, 1, 0, "M200", 120, 60, false, 132, 180},
      {"a markup above the minimum stays", 0, 1, 0, "M150", 160, 60, false, 156, 156},
  };
  int receipts = 0;
  for (const Case& c : cases) {
    db_->SetGeCtrlNumber(kCalcMode, c.Mode);
    db_->SetGeCtrlNumber(kSelect1, c.Select);
    db_->SetGeCtrlNumber(kDiffr1, c.Diffr);
    EditItem([&](InItemObject& o) {
      o.Group->SetAsString(c.Group);
      o.ProfitRatio1->SetAsFloat(c.Markup);
      o.MedicineNameNumber->SetAsString(c.Medicine ? "M-7" : "");
      o.RetailDrug->SetAsBoolean(false);
    });
    NewReceipt(("P-" + std::to_string(++receipts)).c_str());  // an invoice number keeps 12 characters
    TypeLine(c.Amount);
    // Typed with a selected price, the line's markup is the item's.
    L().SelectedPrice1Input->SetAsFloat(c.Amount * (1 + c.Markup / 100));
    EXPECT_NEAR(Calc("CalcPrice1"), c.Shown, 1e-9) << c.What;
    lines_->Post();
    heads_->Calculate();
    lines_->First();
    EXPECT_NEAR(L().SelectedPrice1Input->AsFloat(), c.Selected, 1e-9) << c.What;
    EXPECT_NEAR(L().SelectedPrice1->AsFloat(), c.Selected, 1e-9) << c.What;
  }
}

// From the vendor price, one stock unit costs the box price over the units in a box, whatever
// the number of boxes; the item's latest posted line at the same vendor price keeps the price.
TEST_F(PoReceiptPriceTest, FromTheVendorPriceTheCostIsPerStockUnit) {
  db_->SetGeCtrlNumber(kCalcMode, 1);
  EditItem([](InItemObject& o) {
    o.PurchaseUnitQuantity->SetAsFloat(12);
    o.ProfitRatio1->SetAsFloat(50);
  });
  NewReceipt("R-36");
  lines_->Insert();
  L().InputCode->SetAsString("1001");
  L().VendorDiscount->SetAsFloat(0);
  L().PUnitQuantity->SetAsFloat(3);
  L().VendorPriceInput->SetAsFloat(120);
  EXPECT_DOUBLE_EQ(L().Quantity->AsFloat(), 36);
  EXPECT_NEAR(Calc("CalcPrice1"), 15, 1e-9);  // 120 / 12 × 1.5
  lines_->Cancel();
  {
    _TTablePPostedOrderJournalHead heads(db_.get());
    _TTablePPostedOrderJournalLine posted(db_.get());
    heads.Open();
    posted.Open();
    heads.ActiveDetail(&posted);
    heads.Insert();
    heads.Obj().Vendor->SetAsString("5101");
    heads.Obj().InvoiceNumber->SetAsString("R-35-A");
    heads.Obj().POJournalFixedNumber->SetAsInteger(4343);
    heads.Obj().Warehouse->SetAsString(kWarehouse);
    heads.Post();
    posted.Insert();
    posted.Obj().InputCode->SetAsString("1001");
    posted.Obj().VendorDiscount->SetAsFloat(0);
    posted.Obj().VendorPriceInput->SetAsFloat(120);
    posted.Post();
  }
  lines_->Insert();
  L().InputCode->SetAsString("1001");
  L().VendorDiscount->SetAsFloat(0);
  L().VendorPriceInput->SetAsFloat(120);
  EXPECT_NEAR(Calc("CalcPrice1"), 100, 1e-9);
  lines_->Cancel();
}

TEST_F(PoReceiptPriceTest, TypedMarkupsMarginsAndPricesGiveRoundedSelectedPrices) {
  RoundingRule("U5", 5, 1, true, 0);
  EditItem([](InItemObject& o) {
    o.PriceRoundingRule1->SetAsString("U5");
    o.PurchaseUnitQuantity->SetAsFloat(0);
  });
  NewReceipt("R-33");
  TypeLine(60);
  struct Step {
    const char* Typed;
    double Value, Selected, Markup, Margin;
  };
  // 90 with VAT is 111.60, rounded up to 115, so 92.74 without; 75 is 93, up to 95; 148.80 up to 150.
  const Step steps[] = {
      {"Price1MarkupPct", 50, 115 / 1.24, (115 / 1.24 - 60) / 60 * 100, (115 / 1.24 - 60) / (115 / 1.24) * 100},
      {"Price1MarginPct", 20, 95 / 1.24, (95 / 1.24 - 60) / 60 * 100, (95 / 1.24 - 60) / (95 / 1.24) * 100},
      {"SelectedPrice1Input", 120, 150 / 1.24, (150 / 1.24 - 60) / 60 * 100, (150 / 1.24 - 60) / (150 / 1.24) * 100},
  };
  for (const Step& s : steps) {
    lines_->FieldByNameZv(s.Typed)->SetAsFloat(s.Value);
    EXPECT_NEAR(L().SelectedPrice1Input->AsFloat(), s.Selected, 1e-9) << s.Typed;
    EXPECT_NEAR(L().SelectedPrice1WithTax->AsFloat(), s.Selected * 1.24, 1e-9) << s.Typed;
    EXPECT_NEAR(Calc("Price1MarkupPct"), s.Markup, 1e-6) << s.Typed;
    EXPECT_NEAR(Calc("Price1MarginPct"), s.Margin, 1e-6) << s.Typed;
  }
  lines_->Cancel();
}

TEST_F(PoReceiptPriceTest, ATurnedReceiptNegatesAndRepricesItsUnbookedLinesOnly) {
  EditItem([](InItemObject& o) { o.PurchaseUnitQuantity->SetAsFloat(0); });
  NewReceipt("R-34");
  for (bool book : {false, true}) {
    lines_->BookToInTrans = book;
    TypeLine(10);
    L().Quantity->SetAsFloat(5);
    lines_->Post();
    lines_->BookToInTrans = false;
  }
  heads_->Edit();
  heads_->Obj().DebCred->SetAsInteger(_cbCredit);
  heads_->Post();
  lines_->First();
  EXPECT_FALSE(L().BookedToIntrans->AsBoolean());
  EXPECT_DOUBLE_EQ(L().Quantity->AsFloat(), -5);
  EXPECT_DOUBLE_EQ(L().PUnitQuantity->AsFloat(), -5);
  EXPECT_DOUBLE_EQ(L().TotalAmountInput->AsFloat(), -50);
  EXPECT_DOUBLE_EQ(L().SelectedPrice1Input->AsFloat(), 100);
  lines_->Next();
  EXPECT_TRUE(L().BookedToIntrans->AsBoolean());
  EXPECT_DOUBLE_EQ(L().Quantity->AsFloat(), 5);
  EXPECT_DOUBLE_EQ(L().TotalAmountInput->AsFloat(), 50);
  EXPECT_DOUBLE_EQ(heads_->Obj().TotalAmountItems->AsFloat(), 0);
}

// Typed with VAT, a receipt's landed cost reaches its items whole: the rate is taken on the items'
// amounts without VAT, as the purchase price it multiplies (before, goods of 1,000 without VAT and
// freight of 1,000 gave a cost of 1,806.45).
TEST_F(PoReceiptPriceTest, TypedWithVatTheLandedCostReachesTheItemsWhole) {
  EditItem([](InItemObject& o) {
    o.PurchaseUnitQuantity->SetAsFloat(0);
    o.PurchaseTaxCode->SetAsString("S");
  });
  struct Case {
    double Exchange;
    bool FreightAsCostLine;  // else the head's freight
    double Cost;
  };
  const Case cases[] = {{1, false, 2000}, {2, false, 3000}, {1, true, 2000}};
  int n = 0;
  for (const Case& c : cases) {
    NewReceipt(("R-VSK-" + std::to_string(++n)).c_str());
    heads_->Edit();
    heads_->Obj().InputWithTax->SetAsBoolean(true);
    heads_->Obj().Exchange->SetAsFloat(c.Exchange);
    if (!c.FreightAsCostLine) heads_->Obj().PriceCargo->SetAsFloat(1000);
    heads_->Post();
    TypeLine(1240);
    lines_->Post();
    ASSERT_NEAR(L().PurchasePrice->AsFloat(), 1000, 1e-9);
    if (c.FreightAsCostLine) {
      lines_->Insert();
      L().LineInputType->SetAsInteger(_TTablePOrderJournalLine::kCostLine);
      L().InputCode->SetAsString("FLUTN");
      L().AmountInput->SetAsFloat(1240);
      lines_->Post();
      ASSERT_NEAR(L().PurchasePrice->AsFloat(), 1000, 1e-9);
    }
    heads_->Calculate();
    lines_->First();
    EXPECT_NEAR(L().CostPrice->AsFloat(), c.Cost, 1e-6) << n;
    EXPECT_NEAR(L().TotalCostAmount->AsFloat(), c.Cost, 1e-6) << n;
  }
}

TEST_F(PoReceiptPriceTest, ANewKindEmptiesTheLineAndAnUnknownKindIsRefused) {
  NewReceipt("R-35");
  TypeLine(10);
  L().LineInputType->SetAsInteger(_TTablePOrderJournalLine::kCostLine);
  EXPECT_EQ(L().InputCode->AsString(), "");
  EXPECT_DOUBLE_EQ(L().AmountInput->AsFloat(), 0);
  EXPECT_EQ(L().Warehouse->AsString(), "");
  // A cost type brings its text, VAT and one unit; its amount prices the line.
  L().InputCode->SetAsString("FLUTN");
  L().AmountInput->SetAsFloat(40);
  EXPECT_DOUBLE_EQ(L().Quantity->AsFloat(), 1);
  EXPECT_DOUBLE_EQ(L().TotalAmountInput->AsFloat(), 40);
  EXPECT_DOUBLE_EQ(L().CostPrice->AsFloat(), 40);
  EXPECT_DOUBLE_EQ(L().TotalAmountInCost->AsFloat(), 40);
  L().LineInputType->SetAsInteger(_TTablePOrderJournalLine::kItemLine);
  EXPECT_EQ(L().Warehouse->AsString(), kWarehouse);
  lines_->SetInFieldChange(true);
  L().LineInputType->SetAsInteger(7);
  lines_->SetInFieldChange(false);
  try {
    L().Quantity->SetAsFloat(1);
    FAIL() << "an unknown kind of line took a field";
  } catch (const EzvDatabaseError& e) {
    // The engine's field error carries the rule's own (10033).
    EXPECT_NE(e.RawText().find("10033"), std::string::npos) << e.RawText();
    EXPECT_NE(e.RawText().find("Invalid value \"7\" for field \"LineInputType\""), std::string::npos) << e.RawText();
    // The user reads which value the field does not take.
    EXPECT_NE(std::string(e.what()).find("Gildið \"7\" er ekki leyfilegt í reitnum"), std::string::npos) << e.what();
  }
  lines_->Cancel();
}

}  // namespace
}  // namespace zv::testing
