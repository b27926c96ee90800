/*
 * Values a quantity of an item by the item's cost method, and sums quantities over an index range.
 * CostPriceByMethod settles the cases that need no stock history and hands the average and first
 * in, first out methods to WalkCostPrice. That walk goes back through the stock transactions until
 * the receipts cover what is on hand, then forward again to add up cost. It works on the shared
 * transaction table, whose range is cancelled by a guard on each way out.
 */
#include "tables/in/cost_price.h"

#include <cmath>
#include <memory>

#include "dataset/variant.h"
#include "engine/table_ids.h"
#include "engine/table_registry.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/date_calendar.h"
#include "foundation/packed_dates.h"
#include "lookups/item_lookups.h"
#include "tables/ge/feature_switches.h"
#include "tables/in/in_totals.h"
#include "tables/in/in_trans.h"
#include "tables/in/stock_services.h"
#include "vocabulary/combo_types_0001_0099.h"

namespace zv {

namespace {

// Absorbs the residue of floating-point arithmetic, yet lets very small real prices and quantities
// count as nonzero.
bool CostPriceExactlyZero(double x) { return std::fabs(x) <= 1e-12; }

double CostPriceFloat(TzvTable& t, std::string_view field) { return t.FieldByNameZv(field)->AsFloat(); }

// Cancelling in the destructor covers the early returns of the walk as well as exceptions;
// otherwise later users of the shared table would see only this item's rows.
struct CostPriceRangeGuard {
  TzvTable& Table;
  ~CostPriceRangeGuard() { Table.CancelRange(); }
};

// What the walks need of the item card, copied before the shared item table moves on.
struct CostItem {
  std::string ItemCode;
  int32_t ItemClass = 0;
  double CostPrice = 0;
};

// Steps to the next row of the range; false past the last (also right after Last, which leaves the
// table at its end).
bool NextRow(TzvTable& t) {
  t.Next();
  return !t.Eof();
}

enum class Walk { Average, FirstInFirstOut };

// A row that takes part in covering the stock: a receipt; first in first out also counts every
// goods-receipt row, returns to the vendor included.
bool Counted(TzvTable& trans, Walk walk) {
  if (GeZero(CostPriceFloat(trans, "Quantity"))) return true;
  if (walk == Walk::Average) return false;
  const int32_t origin = trans.FieldByNameZv("Origin")->AsInteger();
  return origin == _cbPOJournal || origin == _cbPOPostedJournal;
}

double WalkCostPrice(TzvDefaultDatabase& db, const CostItem& item, const std::string& wareHouse, double oldQuantity,
                     double quantity, double currentCostPrice, bool fromInventory, Walk walk) {
  const double q = quantity, c = item.CostPrice;
  if (CostPriceExactlyZero(q)) return 0;
  // A negative quantity brings goods in rather than taking them out, so there is no stock to value
  // and the given price stands.
  if (q < 0) return currentCostPrice;
  if (item.ItemClass != _cbStockItem && item.ItemClass != _cbBOMItem) return c;

  const bool byWarehouse = InWarehouseVisible(db);
  double onHand = InVentOnHandTotal(db, item.ItemCode, byWarehouse ? wareHouse : std::string());
  // Adds back what the line had already taken: with 7 on hand and an old quantity of 3, the walk
  // must cover 10.
  if (!fromInventory) onHand += oldQuantity;
  double inStock = onHand;
  if (onHand <= 0) return c;

  TzvTable& trans = db.SharedTable(IDTABLEINTRANSACTIONS);
  CostPriceRangeGuard guard{trans};
  if (byWarehouse) {
    trans.SetIndexNumber(_TTableINTrans::kByItemCodeWarehouseJournalDate);
    trans.SetRange({Variant(item.ItemCode), Variant(wareHouse)});
  } else {
    trans.SetIndexNumber(_TTableINTrans::kByItemCodeJournalDate);
    trans.SetRange({Variant(item.ItemCode)});
  }

  // Back from the newest row to the oldest receipt still (partly) in stock.
  trans.Last();
  if (trans.IsEmpty()) return c;
  // Each counted row lowers onHand until it reaches zero or below. With 10 on hand and receipts of
  // 6 (newest) and 8, it goes to 4 and then to -4, and the walk stops on the receipt of 8.
  for (;;) {
    if (Counted(trans, walk)) onHand -= CostPriceFloat(trans, "Quantity");
    if (onHand <= 0) break;
    trans.Prior();
    if (trans.Bof()) return c;  // the receipts do not cover the stock
  }
  // The part of the oldest receipt still in stock. In that example 8 + (-4) = 4 units are left of
  // it, and the later receipt of 6 is whole.
  double left = CostPriceFloat(trans, "Quantity") + onHand;

  if (walk == Walk::Average) {
    double cost = 0;
    // Issues have negative quantities and are passed over, as the starting point already accounts
    // for them. With 4 left at 100 and 6 at 110 the average is (400 + 660) / 10 = 106.
    for (;;) {
      if (GeZero(left)) cost += CostPriceFloat(trans, "CostPrice") * left;
      if (!NextRow(trans)) break;
      left = CostPriceFloat(trans, "Quantity");
    }
    // Units beyond the stock are valued at the card's price: 12 wanted, 10 in stock at a total of
    // 1060 and a card price of 120 give 1300 / 12, about 108.33.
    if (inStock < q) {
      cost += (q - inStock) * c;
      inStock = q;
    }
    return cost / inStock;
  }

  double need = q;
  // The oldest receipt alone covers the quantity, so its price is the answer without any
  // averaging.
  if (GeZero(left - need)) return CostPriceFloat(trans, "CostPrice");
  double cost = 0, taken = 0;
  for (;;) {
    if (Counted(trans, walk)) {
      const double price = CostPriceFloat(trans, "CostPrice");
      // The last receipt needed is used only in part. For 7 units from 4 at 100 and 6 at 110, the
      // cost is 400 + 330 = 730, about 104.29 each.
      if (!GeZero(need - left)) {
        cost += price * need;
        taken += need;
        break;
      }
      cost += price * left;
      // A return to the vendor has a negative left, so it takes cost out and raises need again.
      need -= left;
      taken += left;
    }
    if (!NextRow(trans)) break;
    left = CostPriceFloat(trans, "Quantity");
  }
  if (taken < q) {
    cost += (q - taken) * c;
    taken = q;
  }
  return cost / taken;
}

}  // namespace

double SumQuantity(TzvTable& t, int index, const std::vector<Variant>& from, const std::vector<Variant>& to) {
  t.SetIndexNumber(index);
  // Set up before the range, so the range is cancelled even if the loop raises. The table stays on
  // the index given.
  CostPriceRangeGuard guard{t};
  t.SetRange(from, to);
  double sum = 0;
  for (t.First(); !t.Eof(); t.Next()) sum += CostPriceFloat(t, "Quantity");
  return sum;
}

double CostPriceByMethod(TzvDefaultDatabase& db, const std::string& itemCode, const std::string& wareHouse,
                         double oldQuantity, double quantity, double currentCostPrice, bool fromInventory) {
  if (fromInventory) quantity = -quantity;
  if (!ItemCodeExists(db, itemCode, false)) return currentCostPrice;
  TzvTable& items = db.SharedTable(IDTABLEINITEMS);
  const int32_t itemClass = items.FieldByNameZv("ItemClass")->AsInteger();
  if (items.FieldByNameZv("InputCostPriceOnInvoice")->AsBoolean() || itemClass == _cbExtraFeeItem ||
      itemClass == _cbHotelStayFeeItem)
    return currentCostPrice;
  const int32_t method = items.FieldByNameZv("CostMethod")->AsInteger();
  if (method == _cbNone) return CostPriceFloat(items, "CostPrice");

  const CostItem item{items.FieldByNameZv("ItemCode")->AsString(), itemClass, CostPriceFloat(items, "CostPrice")};
  // A zero current price is replaced by the card's for the walks and for _cbLIFO; an unrecognised
  // method gets the caller's price back unchanged.
  const double current = CostPriceExactlyZero(currentCostPrice) ? item.CostPrice : currentCostPrice;
  switch (method) {
    case _cbAverage:
      return WalkCostPrice(db, item, wareHouse, oldQuantity, quantity, current, fromInventory, Walk::Average);
    case _cbFIFO:
      return WalkCostPrice(db, item, wareHouse, oldQuantity, quantity, current, fromInventory,
                           Walk::FirstInFirstOut);
    case _cbLIFO:
      return current;
    default:
      return currentCostPrice;
  }
}

}  // namespace zv
