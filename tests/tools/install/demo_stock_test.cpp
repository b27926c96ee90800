// The demo's stock end to end, as a user meets it: every kept figure equals what the demo's stock
// transactions add up to; a receipt entered, changed, moved and deleted moves on hand as it goes;
// on hand at a past date sums the older rows; and after random edits on the demo every figure
// still equals a recomputation from the rows.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "dataset/variant.h"
#include "engine/zv_field.h"
#include "foundation/packed_dates.h"
#include "tables/in/batch_tables.h"
#include "tables/in/bin_tables.h"
#include "tables/in/in_items.h"
#include "tables/in/in_totals.h"
#include "tables/in/in_trans.h"
#include "tables/in/item_warehouse.h"
#include "tables/in/stock_services.h"
#include "tables/in/warehouses.h"
#include "tests/support/installation/installation_fixture.h"
#include "tools/install/demo/in/stock.h"

namespace zv {
namespace {

using Key = std::tuple<std::string, std::string, std::string>;

class DemoStock : public test::InstallationTest {
protected:
  DemoStock() : InstallationTest(test::FullDemo()) {}
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }

  // Every kept figure against the sums of the rows: item-in-warehouse quantity and weight, batch
  // stock and period totals. Answers how many rows were summed.
  int ExpectFiguresEqualTheRows() {
    std::map<Key, double> quantity, weight, batch;
    std::map<std::tuple<int32_t, std::string, std::string>, double> total;
    _TTableINTrans t(db_.get());
    t.Open();
    int rows = 0;
    for (t.First(); !t.Eof(); t.Next(), ++rows) {
      InTransObject& o = t.Obj();
      const double q = o.Quantity->AsFloat();
      const Key key{o.ItemCode->AsString(), o.Warehouse->AsString(), o.SubGroup1->AsString()};
      quantity[key] += q;
      // A row's weight counts by its magnitude in the direction of its quantity, whatever its sign.
      if (q != 0) weight[key] += q < 0 ? -std::fabs(o.NetWeight->AsFloat()) : std::fabs(o.NetWeight->AsFloat());
      if (!o.BatchNumber->AsString().empty()) batch[{o.ItemCode->AsString(), o.BatchNumber->AsString(), o.Warehouse->AsString()}] += q;
      total[{_TTableINTotals::AJustPeriod(o.JournalDate->AsDate(), 0), o.ItemCode->AsString(), o.Warehouse->AsString()}] += q;
    }
    // Only items of the classes kept in stock (stock items and bills of materials) have their
    // transactions counted in the warehouses; a room night or a fee sold has rows and no stock.
    std::set<std::string> kept;
    {
      _TTableINItems items(db_.get());
      items.Open();
      for (items.First(); !items.Eof(); items.Next())
        if (const int32_t itemClass = items.Obj().ItemClass->AsInteger(); itemClass == 0 || itemClass == 4)
          kept.insert(items.Obj().ItemCode->AsString());
    }
    _TTableInItemWarehouse s(db_.get());
    s.Open();
    for (s.First(); !s.Eof(); s.Next()) {
      if (!kept.count(s.Obj().ItemCode->AsString())) continue;
      const Key key{s.Obj().ItemCode->AsString(), s.Obj().Warehouse->AsString(), s.Obj().SubGroup1->AsString()};
      EXPECT_NEAR(s.Obj().Quantity->AsFloat(), quantity[key], 1e-9) << std::get<0>(key) << " " << std::get<1>(key);
      EXPECT_NEAR(s.Obj().NetWeight->AsFloat(), weight[key], 1e-9) << std::get<0>(key) << " " << std::get<1>(key);
    }
    _TTableInItemBatchWarehouse b(db_.get());
    b.Open();
    for (b.First(); !b.Eof(); b.Next())
      EXPECT_NEAR(b.Obj().Quantity->AsFloat(),
                  (batch[{b.Obj().ItemCode->AsString(), b.Obj().BatchNumber->AsString(), b.Obj().Warehouse->AsString()}]),
                  1e-9);
    _TTableINTotals p(db_.get());
    p.Open();
    for (p.First(); !p.Eof(); p.Next())
      EXPECT_NEAR(p.Obj().Quantity->AsFloat(),
                  (total[{p.Obj().Period->AsInteger(), p.Obj().ItemCode->AsString(), p.Obj().Warehouse->AsString()}]),
                  1e-9);
    return rows;
  }

  // The first four items without batches that have stock rows in both warehouses.
  std::vector<std::string> StockItems() {
    std::vector<std::string> out;
    _TTableInItemWarehouse s(db_.get());
    s.Open();
    _TTableINItems items(db_.get());
    items.Open();
    items.SetIndexNumber(1);
    for (s.First(); !s.Eof() && out.size() < 4; s.Next()) {
      const std::string item = s.Obj().ItemCode->AsString();
      if (s.Obj().Warehouse->AsString() != "BG2" || (!out.empty() && out.back() == item)) continue;
      if (items.Findkey({Variant(item)}) && !items.Obj().UseBatchStock->AsBoolean()) out.push_back(item);
    }
    return out;
  }

  void Write(int32_t seq, const std::string& item, const std::string& wh, double q, uint32_t date, bool isNew) {
    _TTableINTrans t(db_.get());
    t.Open();
    t.SetIndexNumber(1);
    if (isNew) {
      t.Insert();
    } else {
      ASSERT_TRUE(t.Findkey({Variant(27), Variant(9999), Variant(seq)}));
      t.Edit();
    }
    t.Obj().Origin->SetAsInteger(27);
    t.Obj().HeadId->SetAsInteger(9999);
    t.Obj().SequenceNumber->SetAsInteger(seq);
    t.Obj().ItemCode->SetAsString(item);
    t.Obj().Warehouse->SetAsString(wh);
    t.Obj().Quantity->SetAsFloat(q);
    t.Obj().JournalDate->SetAsDate(date);
    t.Obj().NetWeight->SetAsFloat(1);
    t.Post();
  }
  void Delete(int32_t seq) {
    _TTableINTrans t(db_.get());
    t.Open();
    t.SetIndexNumber(1);
    ASSERT_TRUE(t.Findkey({Variant(27), Variant(9999), Variant(seq)}));
    t.Delete();
  }
};

TEST_F(DemoStock, FiguresAgreeWithTheDemosRows) {
  EXPECT_GE(ExpectFiguresEqualTheRows(), 300);
  const std::string item = StockItems().at(0);
  _TTableInWarehouse w(db_.get());
  w.Open();
  w.SetIndexNumber(1);
  ASSERT_TRUE(w.Findkey({Variant("BG2")}));
  EXPECT_TRUE(w.Obj().DisableInTotalSum->AsBoolean());
  // The branch is left out of the company's on hand, not out of the item's total.
  EXPECT_NEAR(InVentOnHand(*db_, item, "").InventOnHand, InVentOnHandTotal(*db_, item, "BG1"), 1e-9);
  EXPECT_NEAR(InVentOnHandTotal(*db_, item, ""),
              InVentOnHandTotal(*db_, item, "BG1") + InVentOnHandTotal(*db_, item, "BG2"), 1e-9);
  _TTableInComputersInWarehouse s(db_.get());
  s.Open();
  s.SetIndexNumber(1);
  ASSERT_TRUE(s.Findkey({Variant(kDemoStockWorkstation)}));
  EXPECT_EQ(s.Obj().Warehouse->AsString(), "BG2");
}

TEST_F(DemoStock, TheMainWarehousesBinsHoldAPlainStockItem) {
  _TTableINWHLocation bins(db_.get());
  bins.Open();
  bins.SetIndexNumber(1);
  _TTableINWHItemLocation stock(db_.get());
  stock.Open();
  stock.SetIndexNumber(1);
  _TTableINItems items(db_.get());
  items.Open();
  items.SetIndexNumber(1);
  std::string item;
  for (const DemoBin& b : kDemoBins) {
    ASSERT_TRUE(bins.Findkey({Variant(b.Code)})) << b.Code;
    EXPECT_EQ(bins.Obj().Barcode->AsString(), b.Barcode);
    EXPECT_TRUE(bins.Obj().Active->AsBoolean());
    stock.FindNearest({Variant(b.Code)}, true);
    ASSERT_FALSE(stock.Eof()) << b.Code;
    ASSERT_EQ(stock.Obj().Code->AsString(), b.Code);
    EXPECT_EQ(stock.Obj().Quantity->AsFloat(), b.Quantity);
    // One item on both shelves, kept without batches.
    if (item.empty()) item = stock.Obj().ItemCode->AsString();
    EXPECT_EQ(stock.Obj().ItemCode->AsString(), item);
    ASSERT_TRUE(items.Findkey({Variant(item)}));
    EXPECT_FALSE(items.Obj().UseBatchStock->AsBoolean());
  }
}

TEST_F(DemoStock, AReceiptEnteredChangedMovedAndDeleted) {
  const uint32_t today = MachineDate();
  const std::vector<std::string> items = StockItems();
  ASSERT_GE(items.size(), 2u);
  const std::string& first = items[0];
  const std::string& second = items[1];
  const double bg1 = InVentOnHandTotal(*db_, first, "BG1");
  const double bg2 = InVentOnHandTotal(*db_, first, "BG2");
  const double other = InVentOnHandTotal(*db_, second, "BG2");
  Write(1, first, "BG1", 5, today, true);
  EXPECT_NEAR(InVentOnHandTotal(*db_, first, "BG1"), bg1 + 5, 1e-9);
  Write(1, first, "BG1", 3, today, false);
  EXPECT_NEAR(InVentOnHandTotal(*db_, first, "BG1"), bg1 + 3, 1e-9);
  Write(1, first, "BG2", 3, today, false);
  EXPECT_NEAR(InVentOnHandTotal(*db_, first, "BG1"), bg1, 1e-9);
  EXPECT_NEAR(InVentOnHandTotal(*db_, first, "BG2"), bg2 + 3, 1e-9);
  Write(1, second, "BG2", 3, today, false);
  EXPECT_NEAR(InVentOnHandTotal(*db_, first, "BG2"), bg2, 1e-9);
  EXPECT_NEAR(InVentOnHandTotal(*db_, second, "BG2"), other + 3, 1e-9);
  Delete(1);
  EXPECT_NEAR(InVentOnHandTotal(*db_, second, "BG2"), other, 1e-9);
  // On hand at a past date is the sum of the rows dated up to it.
  const uint32_t past = DateToPervasiveDate(PervasiveDateToDate(today) - 90);
  double older = 0;
  _TTableINTrans t(db_.get());
  t.Open();
  for (t.First(); !t.Eof(); t.Next())
    if (t.Obj().ItemCode->AsString() == first && t.Obj().JournalDate->AsDate() <= past)
      older += t.Obj().Quantity->AsFloat();
  EXPECT_NEAR(InVentOnHandForItem(*db_, first, past, ""), older, 1e-9);
  EXPECT_NEAR(FindInventOnHand(*db_, first, past, std::function<bool(const std::string&)>()), older, 1e-9);
  ExpectFiguresEqualTheRows();
}

TEST_F(DemoStock, RandomEditsOnTheDemoKeepTheFigures) {
  std::mt19937 rng(4711);
  const std::vector<std::string> items = StockItems();
  ASSERT_GE(items.size(), 2u);
  const char* warehouses[] = {"BG1", "BG2"};
  const uint32_t today = MachineDate();
  std::vector<int32_t> live;
  for (int step = 0; step < 60; ++step) {
    const int action = static_cast<int>(rng() % 3);
    const uint32_t date = DateToPervasiveDate(PervasiveDateToDate(today) - static_cast<double>(rng() % 200));
    const double q = static_cast<int>(rng() % 30) - 10;
    if (action == 0 || live.empty()) {
      live.push_back(step + 1);
      Write(step + 1, items[rng() % items.size()], warehouses[rng() % 2], q, date, true);
    } else if (action == 1) {
      Write(live[rng() % live.size()], items[rng() % items.size()], warehouses[rng() % 2], q, date, false);
    } else {
      const size_t at = rng() % live.size();
      Delete(live[at]);
      live.erase(live.begin() + static_cast<long>(at));
    }
  }
  ExpectFiguresEqualTheRows();
}

}  // namespace
}  // namespace zv
