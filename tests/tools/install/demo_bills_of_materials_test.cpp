// The demo's bills of materials as the sales line will use them: a sale of 2 of the item produced
// at sale takes each component out and the item in at the summed cost, shares the sale by cost, is
// re-made at a new quantity and undone; the stock always equals what its transactions add up to.
// The kit's totals roll up its cost, and a bill leading back to itself is refused.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dataset/variant.h"
#include "engine/db_error.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/packed_dates.h"
#include "tables/in/bom_fabricate.h"
#include "tables/in/bom_head.h"
#include "tables/in/bom_line.h"
#include "tables/in/in_items.h"
#include "tables/in/in_trans.h"
#include "tables/in/item_warehouse.h"
#include "tests/support/installation/installation_fixture.h"
#include "tools/install/demo/in/bills_of_materials.h"
#include "vocabulary/combo_types_0001_0099.h"
#include "vocabulary/combo_types_0100_0199.h"

namespace zv {
namespace {

// Drives the fabrication table as a sales line would: the bill is read into plain Line values, its
// components are posted under sequences 1 and 2, and the produced item under sequence 0 with their
// summed cost. The reading helpers open tables of their own, so the checks see what is stored and
// not the state of the table under test. The number below ties it together: the posting calls take
// it and FabTrans searches by it. The second test makes no fabrication and works on bill heads and
// lines alone.
constexpr int32_t kFab = 9001;

class DemoBills : public test::InstallationTest {
protected:
  DemoBills() : InstallationTest(test::FullDemo()) {}
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }

  struct Line {
    std::string Item, Warehouse;
    double Quantity;
  };
  // EXPECT is used because gtest's ASSERT macros cannot stand in a function that returns a value;
  // an unknown number is reported and reading goes on. The bill's type is handed out only if the
  // caller passes a pointer.
  std::vector<Line> Lines(const std::string& number, int32_t* type = nullptr) {
    _TTableInBOMHead head(db_.get());
    head.Open();
    head.SetIndexNumber(1);
    EXPECT_TRUE(head.Findkey({Variant(number)}));
    if (type) *type = head.Obj().BOMType->AsInteger();
    _TTableInBOMLine lines(db_.get());
    // No head is attached as master here, so the range on the head's record id picks out the
    // bill's lines.
    lines.IsStandalone = true;
    lines.Open();
    lines.SetRange({Variant(head.Obj().RecordId->AsInteger())});
    std::vector<Line> out;
    for (lines.First(); !lines.Eof(); lines.Next())
      out.push_back({lines.Obj().ItemCode->AsString(), lines.Obj().Warehouse->AsString(), lines.Obj().Quantity->AsFloat()});
    return out;
  }
  // An item with no row for warehouse BG1 counts as 0, which agrees with an empty sum in
  // FromTransactions.
  double Stock(const std::string& item) {
    _TTableInItemWarehouse t(db_.get());
    t.Open();
    t.SetIndexNumber(1);
    return t.Findkey({Variant(item), Variant("BG1")}) ? t.Obj().Quantity->AsFloat() : 0;
  }
  double FromTransactions(const std::string& item) {
    _TTableINTrans t(db_.get());
    t.Open();
    t.SetIndexNumber(4);
    t.SetRange({Variant(item), Variant("BG1")});
    double sum = 0;
    for (t.First(); !t.Eof(); t.Next()) sum += t.Obj().Quantity->AsFloat();
    return sum;
  }
  // Compares the stored quantity with the sum of the transactions for both components and the
  // produced item, so a posting that changes only one side shows up at once.
  void ExpectStockInStep() {
    for (const char* item : {kDemoBillComponent1, kDemoBillComponent2, kDemoBillAtSaleItem})
      EXPECT_DOUBLE_EQ(Stock(item), FromTransactions(item)) << item;
  }
  // The fabrication's transactions by sequence: (quantity, cost amount).
  std::map<int32_t, std::pair<double, double>> FabTrans() {
    _TTableINTrans t(db_.get());
    t.Open();
    t.SetIndexNumber(1);
    // Only the first two key fields are given, so the range takes in every sequence of this
    // fabrication.
    t.SetRange({Variant(_cbINBOMFabricate), Variant(kFab)});
    std::map<int32_t, std::pair<double, double>> out;
    for (t.First(); !t.Eof(); t.Next())
      out[t.Obj().SequenceNumber->AsInteger()] = {t.Obj().Quantity->AsFloat(), t.Obj().CostAmount->AsFloat()};
    return out;
  }
};

TEST_F(DemoBills, FabricationAtSaleEndToEnd) {
  int32_t type = -1;
  const std::vector<Line> bill = Lines(kDemoBillAtSale, &type);
  ASSERT_EQ(type, 1);
  ASSERT_EQ(bill.size(), 2u);
  const double before1 = Stock(kDemoBillComponent1);
  const double before2 = Stock(kDemoBillComponent2);

  _TTableInBOMFabricateItems rows(db_.get());
  rows.Open();
  const double q = 2;
  double total = 0;
  int n = 0;
  for (const Line& l : bill) {
    // A line without a warehouse falls back to BG1, the one warehouse that Stock and
    // FromTransactions look at.
    const std::string wh = l.Warehouse.empty() ? "BG1" : l.Warehouse;
    rows.ValidateLine(_cbSOSalesOrder, _cbInProduceOnHandItem, l.Item, wh, kDemoBillAtSale, q * l.Quantity);
    // Starts at 0 for each component and is filled in by MakeFabricateItems; the total of 320
    // expected below depends on that.
    double cost = 0;
    rows.MakeFabricateItems(_cbSOSalesOrder, kDemoBillAtSaleItem, l.Item, kFab, ++n, 1, 1, MachineDate(), wh, "",
                            -q * l.Quantity, cost, 0, false, 0);
    total += cost;
  }
  // A copy is passed on, so total stays as it is for UpdateAmounts whatever the call does to its
  // argument.
  double cost = total;
  rows.MakeFabricateItems(_cbSOSalesOrder, kDemoBillAtSaleItem, kDemoBillAtSaleItem, kFab, 0, 1, 1, MachineDate(),
                          "BG1", "", q, cost, 0, false, 0);
  // One unit takes 2 of the first component at 50 and 3 of the second at 20, which is 160, so a
  // sale of 2 costs 320.
  EXPECT_DOUBLE_EQ(rows.UpdateAmounts(kFab, total, 1000, 1240, 0), 2 * (2 * 50 + 3 * 20));

  auto trans = FabTrans();
  // The size is checked first because indexing the map with a missing sequence would add a zero
  // pair.
  ASSERT_EQ(trans.size(), 3u);
  EXPECT_EQ(trans[1], std::make_pair(-4.0, -200.0));
  EXPECT_EQ(trans[2], std::make_pair(-6.0, -120.0));
  EXPECT_EQ(trans[0], std::make_pair(2.0, 320.0));
  rows.SetIndexNumber(2);
  ASSERT_TRUE(rows.Findkey({Variant(kFab), Variant(1)}));
  // The first component carries 200 of the 320 in cost, which is 62.5 percent, and so gets 625 of
  // the sale amount of 1000.
  EXPECT_DOUBLE_EQ(rows.Obj().ValuePros->AsFloat(), 62.5);
  EXPECT_DOUBLE_EQ(rows.Obj().Amount->AsFloat(), 625);
  EXPECT_DOUBLE_EQ(Stock(kDemoBillComponent1), before1 - 4);
  ExpectStockInStep();

  // The sale goes from 2 to 3.
  rows.SetRange({Variant(kFab)});
  total = 0;
  for (rows.Last(); !rows.Bof(); rows.Prior()) {
    rows.Edit();
    // The factor is 3 / 2, the new sale quantity over the old: the second component's transaction
    // goes from -6 at -120 to -9 at -180.
    rows.Obj().UsedQuantity->SetAsFloat(rows.Obj().UsedQuantity->AsFloat() * 1.5);
    rows.Post();
    // Read after Post, so that the new cost is summed: 300 and 180 make the 480 expected on the
    // produced item.
    total += rows.Obj().CostAmount->AsFloat();
  }
  rows.CancelRange();
  cost = total;
  // Sequence 0 is used again, so the item's transaction is expected to be replaced by one of 3 at
  // 480, not joined by a second.
  rows.MakeFabricateItems(_cbSOSalesOrder, kDemoBillAtSaleItem, kDemoBillAtSaleItem, kFab, 0, 1, 1, MachineDate(),
                          "BG1", "", 3, cost, 0, false, 0);
  rows.UpdateAmounts(kFab, total, 1500, 1860, 0);
  trans = FabTrans();
  EXPECT_EQ(trans[2], std::make_pair(-9.0, -180.0));
  EXPECT_EQ(trans[0], std::make_pair(3.0, 480.0));
  ExpectStockInStep();

  // The sale is undone.
  rows.SetIndexNumber(3);
  rows.SetRange({Variant(1), Variant(1)});
  // There is no Next: deleting a row leaves the table on the one after it, and the loop ends when
  // none is left.
  for (rows.First(); !rows.Eof();) rows.Delete();
  rows.CancelRange();
  {
    _TTableINTrans t(db_.get());
    t.Open();
    t.SetIndexNumber(1);
    // The produced item's transaction is deleted by hand. Sequences 1 and 2 must already have gone
    // with their rows, or FabTrans would not be empty below.
    ASSERT_TRUE(t.Findkey({Variant(_cbINBOMFabricate), Variant(kFab), Variant(0)}));
    t.Delete();
  }
  EXPECT_TRUE(FabTrans().empty());
  EXPECT_DOUBLE_EQ(Stock(kDemoBillComponent1), before1);
  EXPECT_DOUBLE_EQ(Stock(kDemoBillComponent2), before2);
  ExpectStockInStep();
}

TEST_F(DemoBills, TotalsAndABillLeadingBackToItself) {
  _TTableInBOMHead head(db_.get());
  head.Open();
  // No Findkey follows, so the checks rely on UpdateTotals leaving the head on this bill with its
  // new totals.
  head.UpdateTotals(kDemoBillAhead);
  EXPECT_DOUBLE_EQ(head.Obj().CostPrice->AsFloat(), 1 * 50 + 2 * 20);
  EXPECT_DOUBLE_EQ(head.Obj().SaleAmount->AsFloat(), 1 * 120 + 2 * 40);
  EXPECT_EQ(Lines(kDemoBillAhead).at(0).Warehouse, "BG1");

  // A second kit made of the first; the first may not then be made of the second.
  {
    _TTableINItems items(db_.get());
    items.Open();
    items.Insert();
    items.Obj().ItemCode->SetAsString("UPP-900");
    items.Obj().ItemClass->SetAsInteger(4);
    items.Post();
  }
  // Tries to add one unit of the item to the bill and returns the error message, or an empty
  // string when the line was accepted.
  auto addLine = [&](const std::string& number, const std::string& item) -> std::string {
    _TTableInBOMLine lines(db_.get());
    lines.Open();
    head.ActiveDetail(&lines);
    head.SetIndexNumber(1);
    EXPECT_TRUE(head.Findkey({Variant(number)}));
    // The line is given no bill key of its own, so the head has to be attached and standing on the
    // right bill before this.
    lines.Insert();
    lines.Obj().ItemCode->SetAsString(item);
    lines.Obj().Quantity->SetAsFloat(1);
    lines.Obj().Warehouse->SetAsString("BG1");
    std::string message;
    try {
      lines.ValidatePost();
    } catch (const EzvDatabaseError& e) {
      message = e.Message;
      // Drops the refused insert, so the table is not left in the middle of an edit.
      lines.Cancel();
    }
    // The head must let go of the lines table before that local object is destroyed, or it would
    // keep a dangling pointer.
    head.ActiveDetail(nullptr);
    return message;
  };
  head.Insert();
  head.Obj().Number->SetAsString("UPP-Z");
  head.Obj().ItemCode->SetAsString("UPP-900");
  head.Obj().AmountProduced->SetAsFloat(1);
  head.ValidatePost();
  // This order matters: UPP-900 is first made of the kit, which is allowed, and only then would
  // adding UPP-900 to the kit close the circle.
  EXPECT_EQ(addLine("UPP-Z", kDemoBillAheadItem), "");
  EXPECT_NE(addLine(kDemoBillAhead, "UPP-900"), "");
}

}  // namespace
}  // namespace zv
