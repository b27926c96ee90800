/*
 * Keeps pairs of salesperson and warehouse, shows the name behind each code and refuses a pair
 * with a missing or unknown side. Two lookup fields are added beside the stored ones, and
 * DoOnLookupfields fills them from the codes in the current row. The names are fetched through the
 * default database and are not among the table's stored fields.
 */
#include "tables/so/so_salesperson_warehouses.h"

#include "engine/table_class.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/user_texts.h"
#include "lookups/employee_lookups.h"
#include "lookups/stock_lookups.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kSOSalespersonWarehousesFields[] = {ZV_SOSPERWH_FIELDS(ZV_FIELD_DECL)};
// The pair is unique, as index 1 has no kdDuplicates: a salesperson can have several warehouses,
// but the same warehouse once. SalesPerson leads the key, so one person's rows lie together.
constexpr TzvKeyDecl kSOSalespersonWarehousesKeys[] = {{0, {AutoInc("RecordId")}},
                                {kdModifiable, {AltCollate("SalesPerson"), AltCollate("Warehouse")}}};

// Gives null for a field that is absent or not active, so the caller skips the name search for a
// column that is not in use.
TzvField* ActiveLookup(TzvTable& t, const char* name) {
  TzvField* f = t.FieldByNameZv(name);
  return f != nullptr && f->Active() ? f : nullptr;
}

}  // namespace

constinit const TzvTableLayout kSOSalesPersonWarehouseLayout{
    .PhysicalName = "SOSPERWH", .TableId = IDTABLESOSALESPERSONWAREHOUSE, .DisplayName = "Birgðageymslur sölumanna",
    .Fields = kSOSalespersonWarehousesFields, .Keys = kSOSalespersonWarehousesKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableSOSalesPersonWarehouseClass};

ZV_TABLE_CLASS(_TTableSOSalesPersonWarehouse, kTzvTableClass);

_TTableSOSalesPersonWarehouse::_TTableSOSalesPersonWarehouse(TzvDatabase* database)
    : TzvRecordTable(database, kSOSalesPersonWarehouseLayout) {}

void _TTableSOSalesPersonWarehouse::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  fObj->SalesPerson->Viewid = IDTABLEGESALESPERSONS;
  fObj->Warehouse->Viewid = IDTABLEINWAREHOUSE;
}

void _TTableSOSalesPersonWarehouse::DoCreateCalcFields() {
  TzvRecordTable::DoCreateCalcFields();
  AddLookupField("SalesPersonName", zvFormatString("Sölumannsheiti", {}, 3040736), ftString, 31, nullptr, false, 0,
                 0);
  AddLookupField("WarehouseName", zvFormatString("Heiti birgðageymslu", {}, 3040737), ftString, 31, nullptr, false,
                 0, 0);
}

void _TTableSOSalesPersonWarehouse::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  if (TzvField* f = ActiveLookup(*this, "SalesPersonName"))
    f->SetAsString(SalesPersonName(db, Obj().SalesPerson->AsString()));
  if (TzvField* f = ActiveLookup(*this, "WarehouseName"))
    f->SetAsString(WarehouseName(db, Obj().Warehouse->AsString()));
}

void _TTableSOSalesPersonWarehouse::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  SOSalesPersonWarehouseObject& o = Obj();
  std::string messages;
  TzvField* first = nullptr;
  // Keeps the first field that failed for the closing ThrowValidateMessageIfNeeded: if both codes
  // are empty and the messages are being gathered, that is SalesPerson.
  auto fail = [&](const std::string& message, TzvField* field) {
    if (first == nullptr) first = field;
    ThrowOrAddValidateMessage(message, field, messages);
  };
  const std::string salesPerson = o.SalesPerson->AsString(), warehouse = o.Warehouse->AsString();
  // The empty test comes before the search so that a missing code gets its own message instead of
  // being reported as an unknown one.
  if (salesPerson.empty())
    fail(zvFormatString("Það verður að fylla út sölumann.", {}, 3040732), o.SalesPerson);
  else if (!SalesPersonExists(db, salesPerson, false))
    fail(zvFormatString("Sölumaður \"%s\" ekki til.", {o.SalesPerson->DisplayText()}, 3040733), o.SalesPerson);
  if (warehouse.empty())
    fail(zvFormatString("Það verður að fylla út birgðageymslu.", {}, 3040734), o.Warehouse);
  else if (!WarehouseExists(db, warehouse, false))
    fail(zvFormatString("Birgðageymsla \"%s\" ekki til.", {o.Warehouse->DisplayText()}, 3040735), o.Warehouse);
  ThrowValidateMessageIfNeeded(messages, first);
}

}  // namespace zv
