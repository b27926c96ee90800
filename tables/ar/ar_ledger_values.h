// What the receivables ledger asks of the general ledger: the company's currency and the decimals
// of a currency, the period that holds a date and a period's dates, and the decimals of amount
// fields. The general ledger builds on the receivables tables (its journals post into them), so
// these come through the bases' ports of the ledger's answers (base_ports.h), which the ledger
// fills at start-up. One thread: the database's.
#pragma once

#include <cstdint>
#include <string>

namespace zv {

class TzvDefaultDatabase;
class TzvField;

// The company's currency code. Raises "not built yet" when the ledger did not fill its port.
std::string ArLocalCurrency(TzvDefaultDatabase& db);
// Whether the code is empty or the company's currency.
bool ArIsLocalCurrency(TzvDefaultDatabase& db, const std::string& code);
// The decimals of the currency (an empty code is the company's currency).
int32_t ArCurrencyDecimals(TzvDefaultDatabase& db, const std::string& code);
// The PeriodId of the period holding the date, 0 for none (firstIfZero: a zero date takes the
// first period).
int32_t ArAccountPeriodIdForDate(TzvDefaultDatabase& db, uint32_t date, bool firstIfZero);
// The dates of the period, both 0 when it does not exist.
void ArAccountPeriodDates(TzvDefaultDatabase& db, int32_t periodId, uint32_t& from, uint32_t& to);
// Amount fields show the company's decimals; net amounts of a whole-unit currency keep two.
void ArSetAmountDecimals(TzvDefaultDatabase& db, TzvField* field, bool amountWithTax);
// Exchange rates show eight decimals and average when summed.
void ArSetExchangeDecimals(TzvField* field);

}  // namespace zv
