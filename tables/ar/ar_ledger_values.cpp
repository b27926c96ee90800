/*
 * Gives the receivables their currency, period and decimal values. Most answers come through slots
 * in the base ports, which must be filled before these functions are called; period dates are read
 * straight from the period table.
 */
#include "tables/ar/ar_ledger_values.h"

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "foundation/text_helpers.h"
#include "tables/base/base_ports.h"
#include "tables/ge/account_periods.h"

namespace zv {

std::string ArLocalCurrency(TzvDefaultDatabase& db) { return gBaseLocalCurrency(db); }

bool ArIsLocalCurrency(TzvDefaultDatabase& db, const std::string& code) {
  // An empty code counts as local: if the local currency is ISK, "" and "ISK" are local and "EUR"
  // is not.
  return code.empty() || StringMin(code, ArLocalCurrency(db)) == 0;
}

int32_t ArCurrencyDecimals(TzvDefaultDatabase& db, const std::string& code) {
  return gBaseCurrencyDecimals(db, code);
}

int32_t ArAccountPeriodIdForDate(TzvDefaultDatabase& db, uint32_t date, bool firstIfZero) {
  return gBaseAccountPeriodIdForDate(db, date, firstIfZero);
}

void ArAccountPeriodDates(TzvDefaultDatabase& db, int32_t periodId, uint32_t& from, uint32_t& to) {
  // Cleared first, so an unknown period leaves both dates 0.
  from = to = 0;
  _TTableGeAccountPeriod periods(&db);
  periods.Open();
  periods.SetIndexNumber(_TTableGeAccountPeriod::kByPeriodId);
  if (!periods.Findkey({Variant(std::to_string(periodId))})) return;
  from = periods.Obj().FromDate->AsDate();
  to = periods.Obj().ToDate->AsDate();
}

void ArSetAmountDecimals(TzvDefaultDatabase& db, TzvField* field, bool amountWithTax) {
  const int32_t decimals = ArCurrencyDecimals(db, "");
  // With a local currency of 0 decimals, amounts without tax get 2 and amounts with tax 0.
  field->Decimals = !amountWithTax && decimals == 0 ? 2 : decimals;
}

void ArSetExchangeDecimals(TzvField* field) {
  field->FieldOptions = foSumKindAVG;
  field->Decimals = 8;
}

}  // namespace zv
