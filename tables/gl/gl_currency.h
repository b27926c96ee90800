// Currencies as the ledger and every amount field see them: the local currency, the decimals of
// a currency and of each kind of field, exchange rates on a date, conversions, tax and discount
// arithmetic and the display formats of amounts. Field creation all over the system calls these,
// so each answers from the facade's memory where it can.
#pragma once

#include <cstdint>
#include <string>

namespace zv {

class TzvDefaultDatabase;
class TzvField;

// The local currency: the company's setting string 35, or by the installation's country ISK, DKK,
// SEK, GBP or USD ('' for another country). A non-empty setting is remembered until the settings
// caches are emptied.
std::string LocalCurrency(TzvDefaultDatabase& db);
// '' and the local currency (compared without regard to case) are local.
bool IsLocalCurrency(TzvDefaultDatabase& db, const std::string& code);
bool IsForeignCurrency(TzvDefaultDatabase& db, const std::string& code);
// Whether the company keeps currency tables of its own (setting 83).
bool UseCompanyCurrencyTables(TzvDefaultDatabase& db);

// The decimals of a currency: '' is the local currency, "***" (any currency) has 2, a currency of
// the register its NumberOfDecimals, one missing from it 0 in Iceland and 2 elsewhere. The last
// answer is remembered until the settings caches are emptied, so a repeated code reads nothing.
int32_t CurrencyDecimals(TzvDefaultDatabase& db, const std::string& code);
// The local currency's decimals, 10 to their power (1 for 0) and the smallest amount shown.
int32_t CompanyDecimals(TzvDefaultDatabase& db);
double CompanyDecimalsPower10(TzvDefaultDatabase& db);
double CompanySmallestVisibleAmount(TzvDefaultDatabase& db);

// The kind of rate read from a rate line.
enum class TzvRateKind { Sell, Buy, Cust, Average };

// The rate of one unit of the currency in local currency on the date: the last rate line at or
// before the date, divided by the local currency's own line on that date where the company keeps
// one (date then receives that line's date). 1 for the local currency, for a currency without a
// line by then and for a zero rate. Never raises for missing data.
double CurrencyRate(TzvDefaultDatabase& db, const std::string& code, uint32_t& date, TzvRateKind kind);
// Whether CurrencyRateSell finds a rate of its own for the currency on the date (a line at or
// before it whose rate is not zero) rather than answering 1 for want of one; true for the local
// currency. Never raises for missing data.
bool CurrencyHasSellRate(TzvDefaultDatabase& db, const std::string& code, uint32_t date);
// Sell and buy rates read RateAverage instead when setting 168 is 1; customs rates always RateCust.
// The plain ones leave the caller's date alone, the Ex ones hand back the local line's date.
double CurrencyRateSell(TzvDefaultDatabase& db, const std::string& code, uint32_t date);
double CurrencyRateBuy(TzvDefaultDatabase& db, const std::string& code, uint32_t date);
double CurrencyRateCust(TzvDefaultDatabase& db, const std::string& code, uint32_t date);
double CurrencyRateSellEx(TzvDefaultDatabase& db, const std::string& code, uint32_t& date);
double CurrencyRateBuyEx(TzvDefaultDatabase& db, const std::string& code, uint32_t& date);
double CurrencyRateCustEx(TzvDefaultDatabase& db, const std::string& code, uint32_t& date);
// The amount in one currency converted to another at today's sell (buy) rates; not rounded.
double ConvertCurrencySell(TzvDefaultDatabase& db, double amountFrom, const std::string& codeFrom,
                           const std::string& codeTo);
double ConvertCurrencyBuy(TzvDefaultDatabase& db, double amountFrom, const std::string& codeFrom,
                          const std::string& codeTo);

// Local amount of a foreign amount, rounded to the company's decimals, and the reverse rounded to
// the currency's; a zero exchange counts as 1.
double AmountFromCurAmount(TzvDefaultDatabase& db, double curAmount, double exchange);
double CurAmountFromAmount(TzvDefaultDatabase& db, double amount, double exchange, const std::string& code);
// Tax and discount arithmetic, not rounded; a percentage of magnitude 1E-12 or less is none.
double AmountWithTax(double amount, double taxPerCent);
double AmountWithoutTax(double amountWithTax, double taxPerCent);
double AmountWithDiscount(double amount, double discountPerCent);
// A 100 % discount gives 0.
double AmountWithOutDiscount(double amountWithDiscount, double discountPerCent);
// The same with the VAT code's percent of today (of the date; 0 is today).
double AmountWithTax(TzvDefaultDatabase& db, double amount, const std::string& salesTaxCode);
double AmountWithoutTax(TzvDefaultDatabase& db, double amountWithTax, const std::string& salesTaxCode,
                        uint32_t date);

// "#,##0.<zeros> ;#,##0.<zeros>-", or with the minus first "#,##0.<zeros> ;-#,##0.<zeros>".
std::string NumberFormat(int32_t decimalCount, bool minusInLastPos);
std::string AmountFormat(TzvDefaultDatabase& db, const std::string& code, bool minusInLastPos);
std::string ExchangeAmountFormat();
std::string PercentFormat();
// The amount with its currency's decimals (the local currency's for ''), minus after; a foreign
// code appended after a blank when asked.
std::string FormatCurAmount(TzvDefaultDatabase& db, long double number, const std::string& code,
                            bool showCurrencyCode);

// The decimals of a kind of field, set on the field when one is given (null: only answered).
// Decimals change what a field shows, never the value it stores.
int32_t GetFromDecimalsMap(TzvDefaultDatabase& db, int32_t setting, TzvField* field);
int32_t SetQuantityDecimals(TzvDefaultDatabase& db, TzvField* field);
int32_t SetNumberOfPackagesDecimals(TzvDefaultDatabase& db, TzvField* field);
int32_t SetNetWeightDecimals(TzvDefaultDatabase& db, TzvField* field);
int32_t SetPurchaseDecimals(TzvDefaultDatabase& db, TzvField* field);
// Rates (8) and percentages (2) total as averages in a column.
int32_t SetExchangeDecimals(TzvField* field);
int32_t SetPercentDecimals(TzvField* field);
// The company's decimals; 2 for an amount without tax in a company of whole units.
int32_t SetAmountDecimals(TzvDefaultDatabase& db, TzvField* field, bool amountWithTax);
int32_t SetUnitPriceDecimals(TzvDefaultDatabase& db, TzvField* field, bool withTax);
int32_t SetCostPriceDecimals(TzvDefaultDatabase& db, TzvField* field, bool isTotal);

// Points the engine's currency-rate hooks of the database at the rates above.
void InstallCurrencyRateHooks(TzvDefaultDatabase& db);
// The ledger module's start-up: every database made afterwards gets the currency-rate hooks.
void InstallLedgerDatabaseServices();

}  // namespace zv
