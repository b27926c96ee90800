/*
 * Answers the ledger's questions about items, warehouses and posting groups from the stock's
 * shared tables. Results are copied into plain structs, so they stay valid when a shared table
 * moves on. Single lookups return nullopt when no row is found. Sales and purchase groups sit in
 * different tables with different field names, and Groups hides that difference from the two
 * functions that read them.
 */
#include "tables/in/in_ports_for_gl.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "lookups/item_lookups.h"
#include "tables/gl/gl_ports.h"
#include "tables/in/in_items.h"
#include "tables/in/in_posting_tables.h"
#include "tables/in/warehouses.h"

namespace zv {

namespace {

// The existence check leaves the shared item table on the found record, and the object read next
// refers to that record.
std::optional<TGlStockItem> ItemOfLedger(TzvDefaultDatabase& db, const std::string& code) {
  if (!ItemCodeExists(db, code, false)) return std::nullopt;
  const InItemObject& i = static_cast<_TTableINItems&>(db.SharedTable(IDTABLEINITEMS)).Obj();
  return TGlStockItem{.Dims = {i.Dim1->AsString(), i.Dim2->AsString(), i.Dim3->AsString()},
                      .SalesLedgerCode = i.SalesLedgerCode->AsString(),
                      .PurchaseLedgerCode = i.PurchaseLedgerCode->AsString(),
                      .Inactive = i.Inactive->AsBoolean(),
                      .ItemClass = i.ItemClass->AsInteger()};
}

TGlWarehouse WarehouseRow(const InWarehouseObject& w) {
  return {.Code = w.Code->AsString(), .Dims = {w.Dim1->AsString(), w.Dim2->AsString(), w.Dim3->AsString()}};
}

// Selects the code index each time, since other users of the shared table may have left another
// one active. Findkey and the listing below both depend on it.
_TTableInWarehouse& Warehouses(TzvDefaultDatabase& db) {
  auto& t = static_cast<_TTableInWarehouse&>(db.SharedTable(IDTABLEINWAREHOUSE));
  t.SetIndexNumber(_TTableInWarehouse::kByCode);
  return t;
}

std::optional<TGlWarehouse> WarehouseOfLedger(TzvDefaultDatabase& db, const std::string& code) {
  _TTableInWarehouse& t = Warehouses(db);
  if (!t.Findkey({Variant(code)})) return std::nullopt;
  return WarehouseRow(t.Obj());
}

// Rows come in code order because of the index that Warehouses selects.
std::vector<TGlWarehouse> WarehousesOfLedger(TzvDefaultDatabase& db) {
  _TTableInWarehouse& t = Warehouses(db);
  std::vector<TGlWarehouse> rows;
  for (t.First(); !t.Eof(); t.Next()) rows.push_back(WarehouseRow(t.Obj()));
  return rows;
}

// Maps the sales names to the neutral ones: the VSK account becomes AccountWithTax, the NoVSK
// account AccountWithoutTax.
TGlStockPostingGroup SalesGroupRow(const InSalesLedgerCodesObject& g) {
  return {.ItemLedgerCode = g.SalesLedgerCode->AsString(), .AccountWithTax = g.SalesAccountVSK->AsString(),
          .AccountWithoutTax = g.SalesAccountNoVSK->AsString(), .Dim1 = g.SalesDim1->AsString()};
}

TGlStockPostingGroup PurchaseGroupRow(const INPurchaseLedgerCodesObject& g) {
  return {.ItemLedgerCode = g.PurchaseLedgerCode->AsString(), .AccountWithTax = g.PurchaseAccountVSK->AsString(),
          .AccountWithoutTax = g.PurchaseAccountNoVSK->AsString(), .Dim1 = g.PurchaseDim1->AsString()};
}

// The shared table of the side's posting groups on its key of (item group, party group), and the
// row of its current record.
struct TGroups {
  TzvTable& Table;
  // Reads the current record at the moment of the call, so it must be called only after a
  // successful Findkey or while not at Eof.
  std::function<TGlStockPostingGroup()> Row;
};

// The index is chosen together with the table, so callers can search by item group and then party
// group whichever side they ask for.
TGroups Groups(TzvDefaultDatabase& db, bool purchase) {
  if (purchase) {
    auto& t = static_cast<_TTableINPurchaseLedgerCodes&>(db.SharedTable(IDTABLEINPURCHASELEDGERCODES));
    t.SetIndexNumber(_TTableINPurchaseLedgerCodes::kByPurchaseLedgerCodeVendorLedgerCode);
    // The capture refers to the shared table itself, not to the local name, so the function stays
    // usable after Groups returns.
    return {t, [&t] { return PurchaseGroupRow(t.Obj()); }};
  }
  auto& t = static_cast<_TTableInSalesLedgerCodes&>(db.SharedTable(IDTABLEINSALESLEDGERCODES));
  t.SetIndexNumber(_TTableInSalesLedgerCodes::kBySalesLedgerCodeCustomerLedgerCode);
  return {t, [&t] { return SalesGroupRow(t.Obj()); }};
}

std::optional<TGlStockPostingGroup> PostingGroupOfLedger(TzvDefaultDatabase& db, bool purchase,
                                                         const std::string& itemGroup, const std::string& partyGroup) {
  const TGroups groups = Groups(db, purchase);
  if (!groups.Table.Findkey({Variant(itemGroup), Variant(partyGroup)})) return std::nullopt;
  return groups.Row();
}

// Stops at the first row for which visit returns true and passes that true on; false means that no
// row was accepted, or that there were none. The visitor must not move this shared table, because
// the loop steps from its current record.
bool VisitPostingGroupsOfLedger(TzvDefaultDatabase& db, bool purchase,
                                const std::function<bool(const TGlStockPostingGroup&)>& visit) {
  const TGroups groups = Groups(db, purchase);
  // Drops a range that another user may have left, so the walk starts from the whole table.
  groups.Table.CancelRange();
  for (groups.Table.First(); !groups.Table.Eof(); groups.Table.Next())
    if (visit(groups.Row())) return true;
  return false;
}

}  // namespace

void InstallStockPortsForLedger() {
  gGlStockItem.Fill(&ItemOfLedger);
  gGlWarehouse.Fill(&WarehouseOfLedger);
  gGlWarehouses.Fill(&WarehousesOfLedger);
  gGlStockPostingGroup.Fill(&PostingGroupOfLedger);
  gGlVisitStockPostingGroups.Fill(&VisitPostingGroupsOfLedger);
}

}  // namespace zv
