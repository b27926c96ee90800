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

// Setting 7. The cash-register computers' own setting (99) would apply on a computer registered
// as a cash register while retail units are in use; the register of such computers is not kept by
// this system, so no computer is one and setting 7 always answers.
TSOSalesOrdersUnitPrice GetSalesOrdersUnitPrice(TzvDefaultDatabase& db);

// True when setting 24950 "SOCALCAMOUNTWITHOUTDECIMALS" is not 0.
bool SoCalcAmountWithoutDecimals(TzvDefaultDatabase& db);

}  // namespace zv
