/*
 * Reaches tables and the currency decimals of higher modules at run time, so a lower module gets a
 * usable result or an error naming its operation.
 */
#include "tables/base/higher_modules.h"

#include <string>

#include "engine/field_list.h"
#include "engine/table_registry.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "tables/base/base_ports.h"
#include "foundation/exception.h"

namespace zv {

// Start-up walks the section of port slots as an array of slots of one size, row lists among them.
static_assert(sizeof(THigherRows<int>) == kPortSlotSize && alignof(THigherRows<int>) == kPortSlotSize);

TzvTableClass HigherTableClass(int32_t tableId, std::string_view operation) {
  TzvTableClass cls = GetzvTableClassFromId(tableId);
  // A class registered without a Create function counts as missing too, which lets OpenHigherTable
  // call Create without a check of its own.
  if (cls == nullptr || cls->Create == nullptr) RaiseNotBuiltYet(operation);
  return cls;
}

std::unique_ptr<TzvTable> OpenHigherTable(TzvDatabase* database, int32_t tableId, std::string_view operation) {
  std::unique_ptr<TzvTable> table = HigherTableClass(tableId, operation)->Create();
  table->SetDatabase(database);
  table->Open();
  return table;
}

TzvField& HigherField(TzvTable& table, std::string_view name) { return *table.zvFieldList().FieldByName(name); }

int32_t CompanyAmountDecimals(TzvDefaultDatabase& db, bool amountWithTax, std::string_view operation) {
  if (!gBaseCurrencyDecimals.Holds()) RaiseNotBuiltYet(operation);
  const int32_t decimals = gBaseCurrencyDecimals(db, "");
  // With 0 decimals an amount without tax gets 2 and one with tax 0; with 3 decimals both get 3.
  return !amountWithTax && decimals == 0 ? 2 : decimals;
}

}  // namespace zv
