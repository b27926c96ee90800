// What the stock must hold after any step, recomputed from the stock transactions: each
// item-in-warehouse row's quantity, weight, quantity booked from receipts and undispatched on
// confirmed orders equal the rows of its item, warehouse and sub-groups; each batch's stock in a
// warehouse equals the rows of that batch; each period total equals the rows of its month, item
// and warehouse; every row that moves stock finds its item, and a row of a stock item its
// item-in-warehouse row.
#pragma once

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <tuple>

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/text_helpers.h"
#include "tables/ge/feature_switches.h"
#include "tables/in/batch_tables.h"
#include "tables/in/in_items.h"
#include "tables/in/in_totals.h"
#include "tables/in/in_trans.h"
#include "tables/in/item_warehouse.h"

namespace zv::testing {

// The invariants over tables of their own, opened once: called after every step. Item codes,
// warehouses, sub-groups and batches are compared as stored: the callers write them as the
// registers spell them.
class TStockInvariants {
public:
  // Opens all five tables on the given connection once. Calculated fields are switched off before
  // opening, because the check reads stored fields only and walks whole tables at every call.
  explicit TStockInvariants(TzvDefaultDatabase& db)
      : db_(db), rows_(&db), items_(&db), stock_(&db), batches_(&db), totals_(&db) {
    for (TzvTable* t : std::initializer_list<TzvTable*>{&rows_, &items_, &stock_, &batches_, &totals_}) {
      t->DoNotCalcFields = true;
      t->Open();
    }
  }
  // Empty when every rule holds, else what broke.
  std::string operator()();

private:
  // Held by reference, so the database must outlive this object. The control switches are read
  // from it at each call, so a test may change them between steps.
  TzvDefaultDatabase& db_;
  _TTableINTrans rows_;
  _TTableINItems items_;
  _TTableInItemWarehouse stock_;
  _TTableInItemBatchWarehouse batches_;
  _TTableINTotals totals_;
};

// Reads the items, sums the stock transactions into the figures each table should hold, then
// compares every table in both directions: stored rows against the sums, and sums that have no
// stored row. It stops at the first difference and returns its description.
inline std::string TStockInvariants::operator()() {
  constexpr int32_t kBatchOnlyInPurchasing = 24645, kCountingSkipsBatch = 24654, kUseTotals = 24685;
  TzvDefaultDatabase& db = db_;
  _TTableINTrans& rows = rows_;
  _TTableINItems& items = items_;
  _TTableInItemWarehouse& stock = stock_;
  _TTableInItemBatchWarehouse& batches = batches_;
  _TTableINTotals& totals = totals_;
  struct Item {
    bool Stock = false, Batch = false;
  };
  std::map<std::string, Item> known;
  for (items.First(); !items.Eof(); items.Next()) {
    // Classes 0 and 4 count as stock items; for the other classes only the item's existence and
    // the period totals are checked.
    const int32_t cls = items.Obj().ItemClass->AsInteger();
    known[items.Obj().ItemCode->AsString()] = {cls == 0 || cls == 4, items.Obj().UseBatchStock->AsBoolean()};
  }
  using Place = std::tuple<std::string, std::string, std::string, std::string, std::string, std::string>;
  struct Figures {
    double Quantity = 0, Weight = 0, Booked = 0, Undispatched = 0;
  };
  // Keyed by item, warehouse and all four sub-groups, so the same item under another sub-group is
  // a place of its own.
  std::map<Place, Figures> want;
  std::map<std::tuple<std::string, std::string, std::string>, double> wantBatch;
  // The pair holds the quantity first and the cost amount second.
  std::map<std::tuple<int32_t, std::string, std::string>, std::pair<double, double>> wantTotal;
  const bool batchesKept = InUseBatch(db);
  const bool onlyPurchases = db.GetGeCtrlNumber(kBatchOnlyInPurchasing) != 0;
  // Only the value 1 switches this on, whereas the two switches tested against 0 take any other
  // value as on.
  const bool countsSkip = db.GetGeCtrlNumber(kCountingSkipsBatch) == 1;
  const bool totalsKept = db.GetGeCtrlNumber(kUseTotals) != 0;
  for (rows.First(); !rows.Eof(); rows.Next()) {
    const InTransObject& o = rows.Obj();
    const std::string item = o.ItemCode->AsString(), warehouse = o.Warehouse->AsString();
    const double quantity = o.Quantity->AsFloat();
    const std::string row = "stock row " + o.RecordId->AsString() + " (" + item + ")";
    // Summed before the checks below, so period totals also take in rows of items that hold no
    // stock. With totals off nothing is expected, and any total still stored must be near zero.
    if (totalsKept) {
      auto& t = wantTotal[{_TTableINTotals::AJustPeriod(o.JournalDate->AsDate(), 0), item, warehouse}];
      t.first += quantity;
      // The amount carries the sign of the quantity: -2 at a cost price of 800 takes 1600 off the
      // total.
      t.second += quantity * o.CostPrice->AsFloat();
    }
    // A row that moves nothing is stored unchecked, whatever it names.
    if (std::fabs(quantity) < 1e-9) continue;
    if (!known.contains(item)) return row + " names an item that is gone";
    const Item& it = known[item];
    if (!it.Stock) continue;
    const Place place{item, warehouse, o.SubGroup1->AsString(), o.SubGroup2->AsString(), o.SubGroup3->AsString(),
                      o.SubGroup4->AsString()};
    Figures& f = want[place];
    f.Quantity += quantity;
    // The weight takes its sign from the quantity, however it is stored: quantity -2 with net
    // weight 5 or -5 adds -5. It is the weight of the whole row and is not multiplied by the
    // quantity.
    f.Weight += quantity < 0 ? -std::fabs(o.NetWeight->AsFloat()) : std::fabs(o.NetWeight->AsFloat());
    // Rows of origin 26 and 44 have already been added to the quantity above; these figures count
    // them a second time on their own and do not take them out.
    if (o.Origin->AsInteger() == 26) f.Booked += quantity;
    if (o.Origin->AsInteger() == 44) f.Undispatched += quantity;
    if (!batchesKept || !it.Batch) continue;
    bool counted = true;
    // With batches kept for purchases only, a row is left out by its origin, by transaction code 3
    // when counting skips batches, or by code 1 when it names no batch.
    if (onlyPurchases) {
      for (int32_t origin : {3, 7, 8, 16, 50}) counted = counted && o.Origin->AsInteger() != origin;
      if (counted && o.TransactionCode->AsInteger() == 3 && countsSkip) counted = false;
      if (counted && o.TransactionCode->AsInteger() == 1 && o.BatchNumber->AsString().empty()) counted = false;
    }
    // A row without a batch number that was not left out above is summed under the empty batch,
    // and that sum needs a batch stock row like any other.
    if (counted) wantBatch[{item, o.BatchNumber->AsString(), warehouse}] += quantity;
  }
  auto differ = [](const std::string& what, double have, double rows) {
    return what + " holds " + std::to_string(have) + ", its rows " + std::to_string(rows);
  };
  // Wider than the 1e-9 that marks a row as moving nothing, to absorb the rounding of long sums.
  auto near = [](double a, double b) { return std::fabs(a - b) < 1e-6; };
  std::set<Place> seen;
  for (stock.First(); !stock.Eof(); stock.Next()) {
    const InItemWarehouseObject& s = stock.Obj();
    const Place place{s.ItemCode->AsString(),  s.Warehouse->AsString(), s.SubGroup1->AsString(),
                      s.SubGroup2->AsString(), s.SubGroup3->AsString(), s.SubGroup4->AsString()};
    seen.insert(place);
    // Looked up with contains first, because indexing a missing place would add it to the map. A
    // stored row without transactions must hold zeros.
    const Figures f = want.contains(place) ? want[place] : Figures{};
    const std::string what = "the stock of " + std::get<0>(place) + " in " + std::get<1>(place) +
                             (std::get<2>(place).empty() ? "" : " " + std::get<2>(place));
    if (!near(s.Quantity->AsFloat(), f.Quantity)) return differ(what, s.Quantity->AsFloat(), f.Quantity);
    if (!near(s.NetWeight->AsFloat(), f.Weight)) return differ(what + ": weight", s.NetWeight->AsFloat(), f.Weight);
    if (!near(s.QuantityBookedInPoJournals->AsFloat(), f.Booked))
      return differ(what + ": booked from receipts", s.QuantityBookedInPoJournals->AsFloat(), f.Booked);
    if (!near(s.QuantityUndispatchedSalesOrder->AsFloat(), f.Undispatched))
      return differ(what + ": undispatched", s.QuantityUndispatchedSalesOrder->AsFloat(), f.Undispatched);
  }
  // The opposite direction: only a quantity left over demands a stock row, so a place with +5 and
  // -5 may do without one.
  for (const auto& [place, f] : want)
    if (!seen.contains(place) && !near(f.Quantity, 0))
      return "rows of " + std::get<0>(place) + " in " + std::get<1>(place) + " have no item-in-warehouse row";
  std::set<std::tuple<std::string, std::string, std::string>> seenBatch;
  // When batches are not kept, no sums were made, so each stored batch row must be near zero.
  for (batches.First(); !batches.Eof(); batches.Next()) {
    const InItemBatchWarehouseObject& b = batches.Obj();
    const std::tuple<std::string, std::string, std::string> key{b.ItemCode->AsString(), b.BatchNumber->AsString(),
                                                                b.Warehouse->AsString()};
    seenBatch.insert(key);
    const double rowsHold = wantBatch.contains(key) ? wantBatch[key] : 0;
    if (!near(b.Quantity->AsFloat(), rowsHold))
      return differ("batch " + std::get<1>(key) + " of " + std::get<0>(key) + " in " + std::get<2>(key),
                    b.Quantity->AsFloat(), rowsHold);
  }
  // Catches transactions whose batch has no stock row at all, which the loop over stored rows
  // cannot see.
  for (const auto& [key, quantity] : wantBatch)
    if (!seenBatch.contains(key) && !near(quantity, 0))
      return "no batch stock of " + std::get<1>(key) + " of " + std::get<0>(key) + " for rows of " +
             std::to_string(quantity);
  std::set<std::tuple<int32_t, std::string, std::string>> seenTotal;
  for (totals.First(); !totals.Eof(); totals.Next()) {
    const INTotalsObject& t = totals.Obj();
    const std::tuple<int32_t, std::string, std::string> key{t.Period->AsInteger(), t.ItemCode->AsString(),
                                                            t.Warehouse->AsString()};
    seenTotal.insert(key);
    const auto rowsHold = wantTotal.contains(key) ? wantTotal[key] : std::pair<double, double>{};
    const std::string what = "the total of " + std::get<1>(key) + " in " + std::get<2>(key) + " of " +
                             std::to_string(std::get<0>(key));
    if (!near(t.Quantity->AsFloat(), rowsHold.first)) return differ(what, t.Quantity->AsFloat(), rowsHold.first);
    if (!near(t.CostAmount->AsFloat(), rowsHold.second))
      return differ(what + ": cost", t.CostAmount->AsFloat(), rowsHold.second);
  }
  // A missing total matters if either figure is left over: 2 in at 100 and 2 out at 90 give
  // quantity 0 but a cost of 20, so the row is still required.
  for (const auto& [key, figures] : wantTotal)
    if (!seenTotal.contains(key) && (!near(figures.first, 0) || !near(figures.second, 0)))
      return "no period total of " + std::get<1>(key) + " in " + std::get<2>(key) + " of " +
             std::to_string(std::get<0>(key));
  // The empty text tells the caller that every rule held.
  return {};
}

}  // namespace zv::testing
