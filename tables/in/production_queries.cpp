/*
 * Answers stock and production questions by walking tables by index and adding up or comparing
 * what the rows hold. The first three queries work through the database's shared tables, so moving
 * a cursor in one step changes what the next step reads; values are taken from a row before that
 * table is moved again. The last two open tables of their own and leave those shared cursors out
 * of their table walks. The plan need builds on the in-production total, which it subtracts along
 * with the reserved warehouse quantities.
 */
#include "tables/in/production_queries.h"

#include <algorithm>
#include <memory>

#include "dataset/variant.h"
#include "engine/table_ids.h"
#include "engine/table_open.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/text_helpers.h"
#include "lookups/item_lookups.h"
#include "tables/in/bom_head.h"
#include "tables/in/bom_line.h"
#include "tables/in/in_items.h"
#include "tables/in/item_warehouse.h"
#include "tables/in/production_journals.h"
#include "tables/in/production_plans.h"
#include "tables/in/stock_services.h"
#include "vocabulary/combo_types_0001_0099.h"
#include "vocabulary/combo_types_0500_0579.h"

namespace zv {

namespace {

constexpr int32_t kBOMStatusDone = 1;

TzvField& F(TzvTable& t, const char* name) { return *t.FieldByNameZv(name); }
// A code is blank when nothing but spaces is left.
bool ProductionQueriesBlankCode(const std::string& s) { return BOff(s).empty(); }

// Puts the table back on an index without a range however the caller ends.
struct IndexGuard {
  // Index is the number the caller names, not the one the table had before.
  TzvTable& Table;
  int Index;
  ~IndexGuard() {
    // A destructor that lets an exception out ends the program, so a failing reset is swallowed
    // and an error already under way still reaches the caller.
    try {
      Table.CancelRange();
      Table.SetIndexNumber(Index);
    } catch (...) {
    }
  }
};

}  // namespace

double InBomTotalInProduction(TzvDefaultDatabase& db, const std::string& itemCode, bool liters) {
  TzvTable& products = db.SharedTable(IDTABLEINBOMJOURNALLINEFINALPRODUCT);
  TzvTable& lines = db.SharedTable(IDTABLEINBOMJOURNALLINE);
  double volume = 1;
  if (liters && ItemCodeExists(db, itemCode, false)) {
    // Reads the row the shared items table stands on after the lookup, so nothing may move that
    // table in between.
    const double v = F(db.SharedTable(IDTABLEINITEMS), "UnitVolume").AsFloat();
    if (!IsZero(v)) volume = v;
  }
  // Declared before the index and range are set, so a raise in either of them or in the loop is
  // also undone.
  IndexGuard guard{products, 0};
  products.SetIndexNumber(_TTableInBOMJournalLineFinalProduct::kByItemCode);
  products.SetRange({Variant(itemCode)});
  double total = 0;
  for (products.First(); !products.Eof(); products.Next()) {
    lines.SetIndexNumber(_TTableInBOMJournalLine::kByLineId);
    // A final product whose journal line isn't found adds nothing.
    if (!lines.Findkey({Variant(F(products, "LineId").AsInteger())})) continue;
    if (F(lines, "BOMStatus").AsInteger() == kBOMStatusDone ||
        F(lines, "BOMProcessStatus").AsInteger() == _cbBOMFinished)
      continue;
    // With liters and a UnitVolume of 0.75, rows of 10 and 5 add up to 11.25.
    total += F(products, "Quantity").AsFloat() * (liters ? volume : 1.0);
  }
  return total;
}

void InBomProductionPlanInfo(TzvDefaultDatabase& db, int32_t headId, const std::string& itemCode,
                             double& quantityInStock, double& quantitySold, double& lastPlanQuantity) {
  // Cleared first because each early return below leaves the remaining results as they are.
  quantityInStock = 0;
  quantitySold = 0;
  lastPlanQuantity = 0;
  TzvTable& heads = db.SharedTable(IDTABLEINPRODUCTIONPLANHEAD);
  heads.SetIndexNumber(_TTableINProductionPlanHead::kByRecordId);
  if (!heads.Findkey({Variant(headId)})) return;
  const std::string lastPlan = F(heads, "LastProductionPlan").AsString();
  // Must come before the search for the last plan, which moves the same heads table and would give
  // that plan's PeriodTo.
  quantityInStock = InVentOnHandForItem(db, itemCode, F(heads, "PeriodTo").AsDate(), "");
  if (ProductionQueriesBlankCode(lastPlan)) return;
  heads.SetIndexNumber(_TTableINProductionPlanHead::kByProductionPlan);
  if (!heads.Findkey({Variant(lastPlan)})) return;
  TzvTable& lines = db.SharedTable(IDTABLEINPRODUCTIONPLANLINE);
  lines.SetIndexNumber(_TTableINProductionPlanLine::kByItemCodeHeadId);
  // RecordId now belongs to the last plan's head, so the line found is that plan's line for the
  // item.
  if (lines.Findkey({Variant(itemCode), Variant(F(heads, "RecordId").AsInteger())}))
    lastPlanQuantity = F(lines, "PlanQuantity").AsFloat();
}

double ProductionPlanNeed(TzvDefaultDatabase& db, const std::string& itemCode, double planQuantity) {
  double reserved = 0;
  {
    // The inner block ends the guard, and with it the range, before the in-production total is
    // worked out.
    TzvTable& stock = db.SharedTable(IDTABLEINITEMWAREHOUSE);
    IndexGuard guard{stock, 1};
    stock.SetIndexNumber(_TTableInItemWarehouse::kByItemCodeWarehouseSubGroup1);
    stock.SetRange({Variant(itemCode)});
    for (stock.First(); !stock.Eof(); stock.Next())
      reserved += F(stock, "QuantityOnBackOrders").AsFloat() + F(stock, "QuantityInPoJournals").AsFloat() +
                  F(stock, "QuantityBookedInPoJournals").AsFloat() + F(stock, "QuantityPoOrders").AsFloat();
  }
  // A plan of 100 with 30 in production and 50 reserved needs 20; with 90 reserved the result is
  // -20 and becomes 0.
  const double need = planQuantity - InBomTotalInProduction(db, itemCode, true) - reserved;
  return need < 0 ? 0 : need;
}

bool InBomJournalExists(TzvDefaultDatabase& db, const std::string& itemCode, int32_t itemClass) {
  if (itemClass != _cbBOMItem) return false;
  std::unique_ptr<TzvTable> bills;
  CreateOpenTable(&db, bills, IDTABLEINBOMHEAD);
  bills->SetIndexNumber(_TTableInBOMHead::kByItemCode);
  if (!bills->Findkey({Variant(itemCode)})) return false;
  const std::string number = F(*bills, "Number").AsString();
  std::unique_ptr<TzvTable> lines;
  CreateOpenTable(&db, lines, IDTABLEINBOMJOURNALLINE);
  lines->SetIndexNumber(_TTableInBOMJournalLine::kByBOMNumber);
  // The nearest row can belong to another bill number, so the comparison below decides.
  lines->FindNearest({Variant(number)}, true);
  return !lines->Eof() && F(*lines, "BOMNumber").AsString() == number;
}

double MaxInventToHandleInBom(TzvDefaultDatabase& db, const std::string& itemCode, const std::string& warehouse) {
  // Tables of its own: the item card asks while its caller may be walking the shared ones.
  std::unique_ptr<TzvTable> items, bills, lines;
  CreateOpenTable(&db, items, IDTABLEINITEMS);
  items->SetIndexNumber(_TTableINItems::kByItemCode);
  if (itemCode.empty() || !items->Findkey({Variant(itemCode)})) return 0;
  if (F(*items, "ItemClass").AsInteger() == _cbStockItem) {
    // Stock 100, back orders 30 and purchase orders 20 give 90; this branch has no floor at 0.
    const TzvInventOnHand s = InVentOnHand(db, itemCode, warehouse);
    return s.InventOnHand - s.InBackorders + s.InPurchaseOrder;
  }
  CreateOpenTable(&db, bills, IDTABLEINBOMHEAD);
  bills->SetIndexNumber(_TTableInBOMHead::kByItemCode);
  if (!bills->Findkey({Variant(itemCode)})) return 0;
  const double amountProduced = F(*bills, "AmountProduced").AsFloat();
  // Marks that no component has been counted yet, which the end of the method turns into 0.
  constexpr double kNone = 2147483647;
  double minOnHand = kNone;
  CreateOpenTable(&db, lines, IDTABLEINBOMLINE);
  lines->SetIndexNumber(_TTableInBOMLine::kByHeadIdSequenceNumber);
  lines->SetRange({Variant(F(*bills, "RecordId").AsInteger())});
  // Negative stock of one component already settles the answer as 0, so the walk stops there.
  for (lines->First(); !lines->Eof() && minOnHand >= 0; lines->Next()) {
    const std::string component = F(*lines, "ItemCode").AsString();
    // Reuses the items cursor, which leaves the produced item's row; its class was tested before
    // this.
    if (component.empty() || !items->Findkey({Variant(component)})) {
      minOnHand = -1;
      break;
    }
    const int32_t componentClass = F(*items, "ItemClass").AsInteger();
    const double quantity = F(*lines, "Quantity").AsFloat();
    // The lower limit on Quantity also keeps the division below away from zero.
    if ((componentClass != _cbStockItem && componentClass != _cbBOMItem) || quantity <= 0.0001) continue;
    std::string where = F(*lines, "Warehouse").AsString();
    if (where.empty()) where = warehouse;
    // A component that is itself a bill counts only with its stock on hand, not with what could be
    // made of it.
    minOnHand = std::min(minOnHand, InVentOnHand(db, component, where).InventOnHand / quantity);
  }
  if (minOnHand == kNone || minOnHand < 0) return 0;
  // Runs aren't rounded down. With AmountProduced 10, stocks of 50 and 30 and quantities of 2 and
  // 3 per run, the runs are 25 and 10, so the result is 100.
  return amountProduced * minOnHand;
}

}  // namespace zv
