/*
 * Turns stored sales settings into a price mode and a yes or no answer, asking the database for
 * the number on each call.
 */
#include "tables/so/so_settings.h"

#include "facade/default_database.h"
#include "foundation/machine_identity.h"
#include "tables/ge/feature_switches.h"
#include "tables/so/so_registers.h"

namespace zv {

namespace {
constexpr int32_t kSalesOrdersUnitPrice = 7;
constexpr int32_t kRetailUnitSalesOrdersUnitPrice = 99;  // "SO-RETAILUNITSOUNITPRICE"
constexpr int32_t kCalcAmountWithoutDecimals = 24950;  // "SOCALCAMOUNTWITHOUTDECIMALS"
}  // namespace

TSOSalesOrdersUnitPrice GetSalesOrdersUnitPrice(TzvDefaultDatabase& db) {
  // The computer is looked up only if the retail unit is visible. A setting other than 1, such as
  // 0 or 2, means prices without tax.
  const bool atRegister = SORetailUnitVisible(db) && SOComputersInRegisterExists(db, GetTerminalName());
  return db.GetGeCtrlNumber(atRegister ? kRetailUnitSalesOrdersUnitPrice : kSalesOrdersUnitPrice) == 1 ? _ctSalesOrdersUnitPriceWithTax
                                                        : _ctSalesOrdersUnitPriceWithoutTax;
}

bool SoCalcAmountWithoutDecimals(TzvDefaultDatabase& db) {
  return db.GetGeCtrlNumber(kCalcAmountWithoutDecimals) != 0;
}

}  // namespace zv
