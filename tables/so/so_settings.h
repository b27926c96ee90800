// The sales settings the item pricing reads: whether sales prices are entered with or without VAT
// and whether line amounts are calculated to whole units.
#pragma once

#include <cstdint>

namespace zv {

class TzvDefaultDatabase;

enum TSOSalesOrdersUnitPrice : int32_t {
  _ctSalesOrdersUnitPriceWithoutTax = 0,
  _ctSalesOrdersUnitPriceWithTax = 1,
};

// Setting 7; on a computer that belongs to a register while the retail unit is in use (setting
// 13), the registers' own setting 99.
TSOSalesOrdersUnitPrice GetSalesOrdersUnitPrice(TzvDefaultDatabase& db);

// True when setting 24950 "SOCALCAMOUNTWITHOUTDECIMALS" is not 0.
bool SoCalcAmountWithoutDecimals(TzvDefaultDatabase& db);

}  // namespace zv
