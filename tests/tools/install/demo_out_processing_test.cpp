// The demo's out-processing journal as a user meets it: the vendor's journal with its two lines,
// each off stock through its own row and counted out for processing; a line of 10 added, moved to
// the other warehouse and deleted, the row and the quantity out for processing following it.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "dataset/variant.h"
#include "engine/zv_field.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "tables/in/in_trans.h"
#include "tables/in/item_warehouse.h"
#include "tables/in/plating_journal_head.h"
#include "tables/in/plating_journal_line.h"
#include "tests/support/installation/installation_fixture.h"
#include "tools/install/demo/in/out_processing.h"

namespace zv {
namespace {

using StockRow = std::tuple<int32_t, std::string, std::string, double>;

class DemoOutProcessing : public test::InstallationTest {
protected:
  DemoOutProcessing() : InstallationTest(test::FullDemo()) {}
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }

  double Figure(const std::string& item, const std::string& warehouse, const char* field) {
    _TTableInItemWarehouse t(db_.get());
    t.Open();
    t.SetIndexNumber(1);
    if (!t.Findkey({Variant(item), Variant(warehouse), Variant(""), Variant(""), Variant(""), Variant("")})) return -1e9;
    return t.FieldByNameZv(field)->AsFloat();
  }
  double Wop(const std::string& item, const std::string& warehouse) { return Figure(item, warehouse, "QuantityWOP"); }
  double OnHand(const std::string& item, const std::string& warehouse) { return Figure(item, warehouse, "Quantity"); }

  std::vector<StockRow> Rows(int32_t lineId) {
    _TTableINTrans t(db_.get());
    t.Open();
    t.SetIndexNumber(1);
    t.SetRange({Variant(42), Variant(lineId)});
    std::vector<StockRow> rows;
    for (t.First(); !t.Eof(); t.Next())
      rows.emplace_back(t.Obj().SequenceNumber->AsInteger(), t.Obj().ItemCode->AsString(), t.Obj().Warehouse->AsString(),
                        t.Obj().Quantity->AsFloat());
    return rows;
  }
};

TEST_F(DemoOutProcessing, TheVendorsJournalAndALineMovedAndDeleted) {
  _TTableInPlatingJournalHead head(db_.get());
  head.Open();
  bool found = false;
  for (head.First(); !head.Eof() && !found; ) {
    found = _BOff_(head.Obj().Vendor->AsString()) == kDemoPlatingVendor;
    if (!found) head.Next();
  }
  ASSERT_TRUE(found);
  EXPECT_EQ(head.Obj().VName->AsString(), "Húðun og glerjun ehf.");
  EXPECT_EQ(head.Obj().BulkCode->AsString().rfind("WOP-", 0), 0u);

  _TTableInPlatingJournalLine line(db_.get());
  line.Open();
  line.ActiveMaster(&head);
  line.SetRange({Variant(head.Obj().RecordId->AsInteger())});
  size_t count = 0;
  for (line.First(); !line.Eof(); line.Next(), ++count) {
    ASSERT_LT(count, std::size(kDemoPlatingItems));
    const std::string item = kDemoPlatingItems[count];
    const double quantity = kDemoPlatingQuantities[count];
    EXPECT_EQ(line.Obj().ItemCodeOut->AsString(), item);
    EXPECT_EQ(Rows(line.Obj().LineId->AsInteger()), (std::vector<StockRow>{{0, item, "BG1", -quantity}}));
    EXPECT_DOUBLE_EQ(Wop(item, "BG1"), quantity);
  }
  EXPECT_EQ(count, 2u);
  const double weight = kDemoPlatingQuantities[0] * 2.5 + kDemoPlatingQuantities[1] * 0.8;
  EXPECT_NEAR(head.Obj().WeightOut->AsFloat(), weight, 1e-9);

  // A line of 10 out: one row of -10 and 10 more out for processing.
  const std::string item = kDemoPlatingItems[0];
  const double wop = Wop(item, "BG1"), onHand1 = OnHand(item, "BG1"), onHand2 = OnHand(item, "BG2");
  line.Insert();
  line.Obj().DateOut->SetAsDate(MachineDate());
  line.Obj().ItemCodeOut->SetAsString(item);
  line.Obj().QuantityOut->SetAsFloat(10);
  line.Obj().ItemCodeIn->SetAsString(item);
  line.ValidatePost();
  const int32_t id = line.Obj().LineId->AsInteger();
  EXPECT_EQ(Rows(id), (std::vector<StockRow>{{0, item, "BG1", -10}}));
  EXPECT_DOUBLE_EQ(Wop(item, "BG1"), wop + 10);
  EXPECT_DOUBLE_EQ(OnHand(item, "BG1"), onHand1 - 10);

  // Moved to the other warehouse: the row and the quantity out for processing go with it.
  line.Edit();
  line.Obj().WarehouseOut->SetAsString("BG2");
  line.Obj().WarehouseIn->SetAsString("BG2");
  line.ValidatePost();
  EXPECT_EQ(Rows(id), (std::vector<StockRow>{{0, item, "BG2", -10}}));
  EXPECT_DOUBLE_EQ(Wop(item, "BG1"), wop);
  EXPECT_DOUBLE_EQ(Wop(item, "BG2"), 10);
  EXPECT_DOUBLE_EQ(OnHand(item, "BG1"), onHand1);
  EXPECT_DOUBLE_EQ(OnHand(item, "BG2"), onHand2 - 10);

  // Deleted: everything as before.
  line.Delete();
  EXPECT_TRUE(Rows(id).empty());
  EXPECT_DOUBLE_EQ(Wop(item, "BG2"), 0);
  EXPECT_DOUBLE_EQ(OnHand(item, "BG2"), onHand2);
  line.ActiveMaster(nullptr);
}

}  // namespace
}  // namespace zv
