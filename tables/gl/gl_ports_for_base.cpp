/*
 * Plugs three ledger functions into the base tables' slots, so base code can ask without including
 * the ledger.
 */
#include "tables/gl/gl_ports_for_base.h"

#include "tables/base/base_ports.h"
#include "tables/gl/gl_currency.h"
#include "tables/gl/gl_periods.h"

namespace zv {

void InstallLedgerPortsForBase() {
  gBaseLocalCurrency.Fill(&LocalCurrency);
  gBaseCurrencyDecimals.Fill(&CurrencyDecimals);
  gBaseAccountPeriodIdForDate.Fill(&AccountPeriodIdForDate);
}

}  // namespace zv
