// A small stock world for the stock tests: warehouses BG1 and BG2, stock items, a service item,
// a batch item, item-in-warehouse rows for each stock item in both warehouses, and helpers that
// post stock transactions and read back the figures they keep.
#pragma once

#include <cmath>
#include <string>

#include "dataset/variant.h"
#include "engine/db_error.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "stock_fixture.h"
#include "tables/in/batch_tables.h"
#include "tables/in/in_items.h"
#include "tables/in/in_totals.h"
#include "tables/in/in_trans.h"
#include "tables/in/item_warehouse.h"
#include "tables/in/warehouses.h"

namespace zv::testing {

constexpr uint32_t Day(int y, int m, int d) { return (static_cast<uint32_t>(y) << 16) | (m << 8) | d; }

class StockWorld : public StockTest {
protected:
  void SetUp() override {
    StockTest::SetUp();
    _TTableInWarehouse w(db_.get());
    w.Open();
    for (const char* code : {"BG1", "BG2"}) {
      w.Insert();
      w.Obj().Code->SetAsString(code);
      w.Obj().Name->SetAsString(std::string("Lager ") + code);
      w.Post();
    }
    _TTableINItems items(db_.get());
    items.Open();
    struct Item {
      const char* Code;
      int Class;
      bool Batch;
    };
    for (const Item& i : {Item{"V1", 0, false}, Item{"V2", 0, false}, Item{"S1", 1, false}, Item{"L1", 0, true},
                          Item{"L2", 0, true}}) {
      items.Insert();
      items.Obj().ItemCode->SetAsString(i.Code);
      items.Obj().ItemClass->SetAsInteger(i.Class);
      items.Obj().UseBatchStock->SetAsBoolean(i.Batch);
      items.Post();
    }
    for (const char* item : {"V1", "V2", "L1", "L2"})
      for (const char* wh : {"BG1", "BG2"}) AddStockRow(item, wh, "");
    // S1 is kept in no warehouse: the row its post gave it goes.
    _TTableInItemWarehouse rows(db_.get());
    rows.Open();
    rows.SetIndexNumber(1);
    rows.SetRange({Variant("S1")});
    for (rows.First(); !rows.Eof();) rows.Delete();
    rows.CancelRange();
  }

  // The item's post has already given it its default warehouse's row: that one is kept.
  void AddStockRow(const std::string& item, const std::string& wh, const std::string& sub1) {
    _TTableInItemWarehouse t(db_.get());
    t.Open();
    t.SetIndexNumber(1);
    if (t.Findkey({Variant(item), Variant(wh), Variant(sub1), Variant(""), Variant(""), Variant("")})) return;
    t.Insert();
    t.Obj().ItemCode->SetAsString(item);
    t.Obj().Warehouse->SetAsString(wh);
    t.Obj().SubGroup1->SetAsString(sub1);
    t.Post();
  }

  void AddBatch(const std::string& item, const std::string& batch, uint32_t expiry, bool closed = false) {
    _TTableInBatchNumber b(db_.get());
    b.Open();
    b.Insert();
    b.Obj().ItemCode->SetAsString(item);
    b.Obj().BatchNumber->SetAsString(batch);
    b.Obj().ExpiryDate->SetAsDate(expiry);
    b.Obj().Closed->SetAsBoolean(closed);
    b.Post();
  }

  // The row's fields as a writer sets them.
  struct Row {
    int32_t Origin = 5;
    int32_t Seq = 1;
    std::string Item = "V1";
    std::string Warehouse = "BG1";
    double Quantity = 0;
    uint32_t Date = Day(2024, 3, 15);
    std::string Batch{};
    std::string Sub1{};
    double Weight = 0;
    double CostPrice = 0;
  };
  static void Fill(_TTableINTrans& t, const Row& r) {
    InTransObject& o = t.Obj();
    o.Origin->SetAsInteger(r.Origin);
    o.HeadId->SetAsInteger(1);
    o.SequenceNumber->SetAsInteger(r.Seq);
    o.ItemCode->SetAsString(r.Item);
    o.Warehouse->SetAsString(r.Warehouse);
    o.Quantity->SetAsFloat(r.Quantity);
    o.JournalDate->SetAsDate(r.Date);
    o.BatchNumber->SetAsString(r.Batch);
    o.SubGroup1->SetAsString(r.Sub1);
    o.NetWeight->SetAsFloat(r.Weight);
    o.CostPrice->SetAsFloat(r.CostPrice);
  }
  void Post(const Row& r) {
    _TTableINTrans t(db_.get());
    t.Open();
    t.Insert();
    Fill(t, r);
    t.Post();
  }
  // Finds the writer's row by its key and changes it to `r` (key fields included).
  void Change(int32_t origin, int32_t seq, const Row& r) {
    _TTableINTrans t(db_.get());
    t.Open();
    t.SetIndexNumber(1);
    ASSERT_TRUE(t.Findkey({Variant(origin), Variant(1), Variant(seq)}));
    t.Edit();
    Fill(t, r);
    t.Post();
  }
  void Remove(int32_t origin, int32_t seq) {
    _TTableINTrans t(db_.get());
    t.Open();
    t.SetIndexNumber(1);
    ASSERT_TRUE(t.Findkey({Variant(origin), Variant(1), Variant(seq)}));
    t.Delete();
  }

  // A field of the item-in-warehouse row; NaN when there is no row.
  double Stock(const std::string& item, const std::string& wh, const char* field = "Quantity",
               const std::string& sub1 = "") {
    _TTableInItemWarehouse t(db_.get());
    t.Open();
    return Stock(t, item, wh, field, sub1);
  }
  // The same through an open table, for a test that reads many rows in a row (an open costs far
  // more than a read).
  static double Stock(_TTableInItemWarehouse& t, const std::string& item, const std::string& wh,
                      const char* field = "Quantity", const std::string& sub1 = "") {
    t.SetIndexNumber(1);
    if (!t.Findkey({Variant(item), Variant(wh), Variant(sub1), Variant(""), Variant(""), Variant("")}))
      return std::nan("");
    return t.FieldByNameZv(field)->AsFloat();
  }
  // The batch-stock quantity; NaN when there is no row.
  double BatchStock(const std::string& item, const std::string& batch, const std::string& wh) {
    _TTableInItemBatchWarehouse t(db_.get());
    t.Open();
    return BatchStock(t, item, batch, wh);
  }
  static double BatchStock(_TTableInItemBatchWarehouse& t, const std::string& item, const std::string& batch,
                           const std::string& wh) {
    t.SetIndexNumber(1);
    if (!t.Findkey({Variant(item), Variant(batch), Variant(wh)})) return std::nan("");
    return t.Obj().Quantity->AsFloat();
  }
  // The period total's quantity; NaN when there is no row.
  double Total(int32_t period, const std::string& item, const std::string& wh) {
    _TTableINTotals t(db_.get());
    t.Open();
    t.SetIndexNumber(1);
    if (!t.Findkey({Variant(period), Variant(item), Variant(wh)})) return std::nan("");
    return t.Obj().Quantity->AsFloat();
  }
};

}  // namespace zv::testing
