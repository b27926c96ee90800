// The sales-line demo end to end: a sales line of the euro customer taken through the record form
// of the calculation as a sales screen would (the item chosen, then the quantity typed), and the
// open order whose lines the calculation filled, with totals that agree with its lines.
#include "tools/install/demo/so/sales_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "dataset/variant.h"
#include "engine/record_object.h"
#include "engine/zv_field.h"
#include "foundation/packed_dates.h"
#include "tables/so/sales_line_calc.h"
#include "tables/in/in_trans.h"
#include "tables/in/item_layouts.h"
#include "tables/so/so_head.h"
#include "tables/so/so_line.h"
#include "tests/support/installation/installation_fixture.h"
#include "vocabulary/combo_types_0500_0579.h"

namespace zv {
namespace {

class DemoSalesLines : public test::InstallationTest {
protected:
  DemoSalesLines() : InstallationTest(test::FullDemo()) {}
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }

  // Positions the open heads on the demo order.
  bool FindOrder(_TTableSoHead& heads) {
    for (heads.First(); !heads.Eof(); heads.Next())
      if (heads.Obj().Reference->AsString() == kDemoSalesOrderReference) return true;
    return false;
  }
  // Builds the flat record the calculation's record form works on: each field's bytes go to its
  // own offset and gaps stay zero. The copy checks no bounds, so the size must reach past the last
  // field; callers pass the table's record size.
  static std::vector<uint8_t> RecordOf(TFieldsBaseObject& object, size_t size) {
    std::vector<uint8_t> rec(size, 0);
    for (int i = 0; i < object.Count(); ++i) {
      TzvField* f = object.Fields(i);
      const std::vector<uint8_t> bytes = f->ReadBytes();
      std::copy(bytes.begin(), bytes.end(), rec.begin() + f->RecOffset());
    }
    return rec;
  }
};

double F(TzvField* f) { return f->AsFloat(); }

TEST_F(DemoSalesLines, ASalesLineTakesPriceDiscountCostVatAndTheStepThenTurnsForACredit) {
  _TTableSoHead heads(db_.get());
  heads.Open();
  ASSERT_TRUE(FindOrder(heads));
  _TTableSoLine lines(db_.get());
  lines.Open();
  // Taken once and used for both calculations below; a later change to the head would not reach
  // it.
  const std::vector<uint8_t> headRec = RecordOf(heads.Obj(), static_cast<size_t>(heads.RecordSize()));

  // A new line as the sales screen starts it: the head's fields copied, then the item chosen.
  SOLineObject line;
  // This line belongs to no open table, so it has to be given the SOLINE fields before values can
  // be set.
  AssignFields(line, "SOLINE", db_.get());
  line.Customer->SetAsString(kDemoEuroCustomer);
  line.InvoiceDate->SetAsDate(heads.Obj().InvoiceDate->AsDate());
  line.Warehouse->SetAsString("BG1");
  line.CurrencyCode->SetAsString("EUR");
  line.Exchange->SetAsFloat(kDemoEuroRate);
  line.ItemCode->SetAsString(kDemoSalesLineItem);
  std::vector<uint8_t> rec(static_cast<size_t>(lines.RecordSize()), 0);
  // Each calculation needs the round trip of store, calculate and load. Without store it would
  // work on old values, and without load the line would still show them.
  auto store = [&] {
    for (int i = 0; i < line.Count(); ++i) line.Fields(i)->GetInternalBufferValue(rec.data() + line.Fields(i)->RecOffset());
  };
  auto load = [&] {
    for (int i = 0; i < line.Count(); ++i) line.Fields(i)->SetInternalBufferValue(rec.data() + line.Fields(i)->RecOffset());
  };
  // Rules that hold for any quantity: net plus tax gives the gross amount in both currencies, and
  // the gross in krónur is a whole number.
  auto checkAmounts = [&](const char* what) {
    EXPECT_NEAR(F(line.NetAmount) + F(line.Tax), F(line.NetAmountWithTax), 1e-9) << what;
    EXPECT_EQ(F(line.NetAmountWithTax), std::round(F(line.NetAmountWithTax))) << "krónur have no decimals: " << what;
    EXPECT_NEAR(F(line.NetCurAmount) + F(line.CurTaxAmount), F(line.BruttoCurAmount), 1e-9) << what;
  };
  store();
  // The record form is told of the changed field by its offset in the record, where the object
  // form takes the field itself.
  CalculateSalesLine(*db_, headRec, rec, line.ItemCode->RecOffset(), true);
  load();
  EXPECT_EQ(line.ItemDescription->AsString(), "Te, 100 g");
  EXPECT_EQ(F(line.Quantity), 1) << "the default quantity";
  EXPECT_NEAR(F(line.UnitPriceForeign), 6, 1e-9) << "price group 1 in euros";
  EXPECT_NEAR(F(line.UnitPrice), 6 * kDemoEuroRate, 1e-9);
  EXPECT_NEAR(F(line.DiscountPercent), 10, 1e-9) << "the customer's rule";
  EXPECT_EQ(line.PriceOrigin->AsInteger(), _cbDiscount);
  // The two receipts of 20 at 300 and 20 at 360, less what the demo's invoices took out of
  // stock, oldest first.
  double sold = 0;
  {
    _TTableINTrans stock(db_.get());
    stock.Open();
    for (stock.First(); !stock.Eof(); stock.Next())
      if (stock.Obj().ItemCode->AsString() == kDemoSalesLineItem && stock.Obj().Quantity->AsFloat() < 0)
        sold -= stock.Obj().Quantity->AsFloat();
  }
  // The formula below holds only while the first receipt is not used up; from 20 units sold the
  // second one would be touched as well.
  ASSERT_LT(sold, 20);
  // With 4 units sold, for example, 16 at 300 and 20 at 360 are left: 12000 / 36 = 333.33.
  EXPECT_NEAR(F(line.CostPrice), ((20 - sold) * 300 + 20 * 360) / (40 - sold), 1e-9)
      << "the average of what the two receipts left in stock";
  EXPECT_EQ(F(line.TaxPercent), 24);
  EXPECT_EQ(F(line.NetAmountWithTax), 1004);  // 899.40 less 10 %, with 24 % VAT, in whole krónur
  // The same steps in euros: 6 less 10 % is 5.40, and with 24 % VAT 6.696, rounded to 6.70.
  EXPECT_NEAR(F(line.BruttoCurAmount), 6.70, 1e-9);
  checkAmounts("one unit");

  // The quantity typed is the step's lower limit, so this also shows that 11 itself gets the new
  // price.
  line.Quantity->SetAsFloat(11);
  store();
  CalculateSalesLine(*db_, headRec, rec, line.Quantity->RecOffset(), true);
  load();
  EXPECT_NEAR(F(line.UnitPriceForeign), 5, 1e-9) << "the step price from 11 units";
  EXPECT_NEAR(F(line.UnitPrice), 5 * kDemoEuroRate, 1e-9);
  EXPECT_EQ(line.PriceOrigin->AsInteger(), _cbSpecial);
  // The step price replaces the customer's 10 % rule instead of adding to it, so the gross is
  // simply 11 units at 5 euros.
  EXPECT_EQ(F(line.DiscountPercent), 0);
  EXPECT_NEAR(F(line.BruttoAmount), 11 * 5 * kDemoEuroRate, 1e-9);
  checkAmounts("eleven units");

  // Turning the line needs no values from head or item, so both are given their fields and left
  // unfilled.
  SOHeadObject head;
  AssignFields(head, "SOHEAD", db_.get());
  const std::vector<TzvField*> turned = {line.NetAmount, line.NetAmountWithTax, line.Tax, line.BruttoAmount,
                                         line.NetCurAmount, line.MarginRatio};
  std::vector<double> before;
  // The list holds pointers to the live fields, so the values are copied before the call changes
  // them in place.
  for (TzvField* f : turned) before.push_back(F(f));
  InItemObject item;
  AssignFields(item, "INITEMS", db_.get());
  CalculateSalesLine(*db_, head, line, item, nullptr, false, _cltConvert, false);
  // Exact equality is meant: the turn changes the sign and calculates nothing anew. The quantity
  // is left out of the list because it stays at 11.
  for (size_t i = 0; i < turned.size(); ++i) EXPECT_EQ(F(turned[i]), -before[i]) << turned[i]->FieldName();
  EXPECT_EQ(F(line.Quantity), 11);
}

TEST_F(DemoSalesLines, TheOrdersTotalsAgreeWithItsLines) {
  _TTableSoHead heads(db_.get());
  heads.Open();
  ASSERT_TRUE(FindOrder(heads));
  _TTableSoLine lines(db_.get());
  lines.Open();
  lines.SetIndexNumber(0);
  // The lines are not tied to the head here, so the range on its record id limits them to this
  // order.
  lines.SetRange({Variant(heads.Obj().RecordId->AsInteger())}, {Variant(heads.Obj().RecordId->AsInteger())});
  SOLineObject& o = lines.Obj();
  double net = 0, tax = 0, gross = 0;
  int n = 0;
  for (lines.First(); !lines.Eof(); lines.Next(), ++n) {
    EXPECT_NEAR(F(o.NetAmount) + F(o.Tax), F(o.NetAmountWithTax), 1e-9) << n;
    EXPECT_GT(F(o.NetAmount), 0) << n;
    net += F(o.NetAmount);
    tax += F(o.Tax);
    gross += F(o.NetAmountWithTax);
    // Counting starts at 0, so this is the second line; its 12 units are past the step at 11.
    if (n == 1) {
      EXPECT_NEAR(F(o.UnitPriceForeign), 5, 1e-9) << "12 units take the step price";
    }
  }
  EXPECT_EQ(n, 3);
  // The head must agree with all three sums separately, as a total alone could hide a shift
  // between net and tax.
  EXPECT_NEAR(F(heads.Obj().NetAmount), net, 1e-9);
  EXPECT_NEAR(F(heads.Obj().TotalTax), tax, 1e-9);
  EXPECT_NEAR(F(heads.Obj().TotalAmount), gross, 1e-9);
}

}  // namespace
}  // namespace zv
