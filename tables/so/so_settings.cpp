#include "tables/so/so_settings.h"

#include "facade/default_database.h"

namespace zv {

namespace {
constexpr int32_t kSalesOrdersUnitPrice = 7;
constexpr int32_t kCalcAmountWithoutDecimals = 24950;  // "SOCALCAMOUNTWITHOUTDECIMALS"
}  // namespace

TSOSalesOrdersUnitPrice GetSalesOrdersUnitPrice(TzvDefaultDatabase& db) {
  return db.GetGeCtrlNumber(kSalesOrdersUnitPrice) == 1 ? _ctSalesOrdersUnitPriceWithTax
                                                        : _ctSalesOrdersUnitPriceWithoutTax;
}

bool SoCalcAmountWithoutDecimals(TzvDefaultDatabase& db) {
  return db.GetGeCtrlNumber(kCalcAmountWithoutDecimals) != 0;
}

}  // namespace zv
