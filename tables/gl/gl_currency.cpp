/*
 * Turns currency codes, dates and percentages into rates, rounded amounts, field decimals and
 * display formats. Most paths start from LocalCurrency: it decides whether a code is foreign, and
 * CurrencyDecimals resolves an empty code through it before rounding or formatting. Rates come
 * from CurrencyRate, which the sell, buy and customs functions call with their kind and which the
 * installed database hooks reach in turn. The local code and the last decimals answer are
 * remembered on the database object, and the currency tables are shared ones, so a lookup here
 * moves their position.
 */
#include "tables/gl/gl_currency.h"

#include <cmath>
#include <mutex>

#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "tables/ge/currency_tables.h"
#include "tables/ge/feature_switches.h"
#include "tables/gl/gl_periods.h"
#include "tables/gl/gl_ports_for_ar.h"
#include "tables/gl/gl_vat_rates.h"
#include "vocabulary/setting_keys.h"

namespace zv {

namespace {

constexpr int32_t kRateAverage = 168;              // "GE-CURRENCYUSERATEAVERAGE"
constexpr int32_t kPurchaseDecimals = 24884;       // "INPURCHASEDECIMALS"
constexpr int32_t kCostPriceDecimals = 24885;      // "INCOSTPRICEDECIMALS"
constexpr int32_t kUnitPriceDecimals = 24916;      // "ININPRICEDECIMALS"
constexpr int32_t kWeightDecimals = 24935;         // "INWEIGHTDECIMALS"
constexpr const char* kAnyCurrency = "***";

// Rates, percentages and exchanges are none at this magnitude, as the platform's math counts zero.
bool Zero(double x) { return std::fabs(x) <= 1e-12; }

const char* RateField(TzvRateKind kind) {
  switch (kind) {
    case TzvRateKind::Sell: return "RateSell";
    case TzvRateKind::Buy: return "RateBuy";
    case TzvRateKind::Cust: return "RateCust";
    case TzvRateKind::Average: return "RateAverage";
  }
  return "RateSell";
}

// The last rate line of the currency at or before the date; the lines table stands on it.
bool LastRateLine(TzvTable& lines, const std::string& code, uint32_t date) {
  lines.SetIndexNumber(_TTableCurrencyLine::kByCurrencyCodeCurrencyDate);
  lines.FindNearest({Variant(code), Variant(static_cast<int32_t>(date))}, false);
  if (lines.IsEmpty() || lines.Bof()) return false;
  // A currency with no line by the date can leave the search on a neighbouring currency's line, so
  // code and date are both checked again.
  return StringMin(lines.FieldByNameZv("CurrencyCode")->AsString(), code) == 0 &&
         lines.FieldByNameZv("CurrencyDate")->AsDate() <= date;
}

// Setting 168 replaces both sell and buy by the average. Customs rates don't pass through here and
// keep their own field.
TzvRateKind SellOrBuy(TzvDefaultDatabase& db, TzvRateKind kind) {
  return db.GetGeCtrlNumber(kRateAverage) == 1 ? TzvRateKind::Average : kind;
}

// Hands the decimals back even without a field, which lets callers ask for the number alone.
int32_t SetDecimals(TzvField* field, int32_t decimals) {
  if (field != nullptr) field->Decimals = decimals;
  return decimals;
}

}  // namespace

// The setting wins over the country. Only a non-empty setting is kept in fLocalCurrency; an answer
// taken from the country is worked out anew each time, so a setting filled in later takes effect
// on the next call.
std::string LocalCurrency(TzvDefaultDatabase& db) {
  if (db.fLocalCurrency.empty()) db.fLocalCurrency = db.GetGeCtrlString(setting::kGeCompanyCurrencyCode);
  if (!db.fLocalCurrency.empty()) return db.fLocalCurrency;
  switch (db.SystemCountry()) {
    case _scIceland: return "ISK";
    case _scDenmark: return "DKK";
    case _scSweden: return "SEK";
    case _scEngland: return "GBP";
    case _scUSA: return "USD";
    default: return {};
  }
}

bool IsLocalCurrency(TzvDefaultDatabase& db, const std::string& code) {
  // An empty code is settled first, without asking for the local currency.
  return code.empty() || StringMin(code, LocalCurrency(db)) == 0;
}

bool IsForeignCurrency(TzvDefaultDatabase& db, const std::string& code) { return !IsLocalCurrency(db, code); }

bool UseCompanyCurrencyTables(TzvDefaultDatabase& db) {
  return db.GetGeCtrlNumber(setting::kGeUseCompanyCurrencyTables) != 0;
}

int32_t CurrencyDecimals(TzvDefaultDatabase& db, const std::string& code) {
  // An empty code is the local currency: resolved first, so a fresh facade rounds a local line
  // as it will later, and the memory is forgotten with the company's settings.
  const std::string resolved = code.empty() ? LocalCurrency(db) : code;
  // The flag is needed beside the code, because an empty resolved code is a possible key and 0 a
  // valid answer. One answer is held at a time, so alternating between two currencies searches the
  // register each time.
  if (db.fLastCurrencyDecimalsKnown && StringMin(resolved, db.fLastCurrencyDecimalsCode) == 0)
    return db.fLastCurrencyDecimalsCodeResult;
  int32_t decimals = 0;
  if (resolved == kAnyCurrency) {
    decimals = 2;
  } else {
    TzvTable& heads = db.SharedTable(&k_TTableCurrencyHeadClass);
    heads.SetIndexNumber(_TTableCurrencyHead::kByCurrencyCode);
    // The resolved code is still empty when there is neither a setting nor a listed country; it
    // then skips the register and takes the country's default.
    if (!resolved.empty() && heads.Findkey({Variant(resolved)}))
      decimals = heads.FieldByNameZv("NumberOfDecimals")->AsInteger();
    else
      decimals = db.SystemCountry() == _scIceland ? 0 : 2;
  }
  db.fLastCurrencyDecimalsCode = resolved;
  db.fLastCurrencyDecimalsCodeResult = decimals;
  db.fLastCurrencyDecimalsKnown = true;
  return decimals;
}

int32_t CompanyDecimals(TzvDefaultDatabase& db) { return CurrencyDecimals(db, LocalCurrency(db)); }

double CompanyDecimalsPower10(TzvDefaultDatabase& db) { return std::pow(10.0, CompanyDecimals(db)); }

// With 2 decimals this is 0.01, with none it is 1.
double CompanySmallestVisibleAmount(TzvDefaultDatabase& db) { return 1.0 / CompanyDecimalsPower10(db); }

// A foreign line of 140 and a local line of 2 give 70; without a local line the answer is 140. The
// date changes only when a local line is found, and then to that line's date, never to the foreign
// line's. The early returns of 1 leave it alone.
double CurrencyRate(TzvDefaultDatabase& db, const std::string& code, uint32_t& date, TzvRateKind kind) {
  if (IsLocalCurrency(db, code)) return 1;
  TzvTable& lines = db.SharedTable(&k_TTableCurrencyLineClass);
  if (!LastRateLine(lines, code, date)) return 1;
  // Read before the second search, since both use the same shared table and the next one moves it
  // off this line.
  const double foreign = lines.FieldByNameZv(RateField(kind))->AsFloat();
  if (Zero(foreign)) return 1;
  double local = 1;
  // A company that keeps rates in another base keeps a line for its own currency too.
  if (LastRateLine(lines, LocalCurrency(db), date)) {
    local = lines.FieldByNameZv(RateField(kind))->AsFloat();
    // A zero local rate counts as 1, which keeps the division below defined.
    if (Zero(local)) local = 1;
    date = lines.FieldByNameZv("CurrencyDate")->AsDate();
  }
  return foreign / local;
}

// Follows the same steps as CurrencyRate with the sell kind, so the two must change together. It
// exists because a returned rate of 1 can't tell a true rate of 1 from a missing one. The local
// currency's own line plays no part.
bool CurrencyHasSellRate(TzvDefaultDatabase& db, const std::string& code, uint32_t date) {
  if (IsLocalCurrency(db, code)) return true;
  TzvTable& lines = db.SharedTable(&k_TTableCurrencyLineClass);
  return LastRateLine(lines, code, date) && !Zero(lines.FieldByNameZv(RateField(SellOrBuy(db, TzvRateKind::Sell)))->AsFloat());
}

double CurrencyRateSellEx(TzvDefaultDatabase& db, const std::string& code, uint32_t& date) {
  return CurrencyRate(db, code, date, SellOrBuy(db, TzvRateKind::Sell));
}
double CurrencyRateBuyEx(TzvDefaultDatabase& db, const std::string& code, uint32_t& date) {
  return CurrencyRate(db, code, date, SellOrBuy(db, TzvRateKind::Buy));
}
double CurrencyRateCustEx(TzvDefaultDatabase& db, const std::string& code, uint32_t& date) {
  return CurrencyRate(db, code, date, TzvRateKind::Cust);
}
// The date is a copy here, so what the Ex function writes into it never reaches the caller.
double CurrencyRateSell(TzvDefaultDatabase& db, const std::string& code, uint32_t date) {
  return CurrencyRateSellEx(db, code, date);
}
double CurrencyRateBuy(TzvDefaultDatabase& db, const std::string& code, uint32_t date) {
  return CurrencyRateBuyEx(db, code, date);
}
double CurrencyRateCust(TzvDefaultDatabase& db, const std::string& code, uint32_t date) {
  return CurrencyRateCustEx(db, code, date);
}

// Goes by way of the local currency: with sell rates of 140 and 7, an amount of 10 becomes 140 / 7
// * 10 = 200. A currency without a rate counts as 1, so check CurrencyHasSellRate first where that
// matters.
double ConvertCurrencySell(TzvDefaultDatabase& db, double amountFrom, const std::string& codeFrom,
                           const std::string& codeTo) {
  const uint32_t today = MachineDate();
  return CurrencyRateSell(db, codeFrom, today) / CurrencyRateSell(db, codeTo, today) * amountFrom;
}

double ConvertCurrencyBuy(TzvDefaultDatabase& db, double amountFrom, const std::string& codeFrom,
                          const std::string& codeTo) {
  const uint32_t today = MachineDate();
  return CurrencyRateBuy(db, codeFrom, today) / CurrencyRateBuy(db, codeTo, today) * amountFrom;
}

// At an exchange of 137.5, 12.34 gives 1696.75, stored as 1697 in a company without decimals.
double AmountFromCurAmount(TzvDefaultDatabase& db, double curAmount, double exchange) {
  return RoundNumber(curAmount * (Zero(exchange) ? 1 : exchange), static_cast<int16_t>(CompanyDecimals(db)));
}

// Rounds by the foreign code, not the company: 1000 at 137.5 is 7.2727, or 7.27 with two decimals.
// An empty code rounds as the local currency.
double CurAmountFromAmount(TzvDefaultDatabase& db, double amount, double exchange, const std::string& code) {
  return RoundNumber(amount / (Zero(exchange) ? 1 : exchange), static_cast<int16_t>(CurrencyDecimals(db, code)));
}

double AmountWithTax(double amount, double taxPerCent) {
  return Zero(taxPerCent) ? amount : amount * (1 + taxPerCent / 100);
}

// Divides rather than subtracting the percentage: 1240 at 24 % gives 1000, undoing AmountWithTax.
double AmountWithoutTax(double amountWithTax, double taxPerCent) {
  return Zero(taxPerCent) ? amountWithTax : amountWithTax / (1 + taxPerCent / 100);
}

double AmountWithDiscount(double amount, double discountPerCent) {
  return Zero(discountPerCent) ? amount : amount * (1 - discountPerCent / 100);
}

// Finds the amount before the discount: 750 after 25 % gives 750 / 0.75 = 1000.
double AmountWithOutDiscount(double amountWithDiscount, double discountPerCent) {
  if (Zero(discountPerCent)) return amountWithDiscount;
  // A full discount would divide by zero, and the original amount can't be recovered from it.
  // Doubles near 100 lie further apart than this tolerance, so in effect only exactly 100 is
  // caught.
  if (std::fabs(static_cast<long double>(discountPerCent) - 100) <= 1e-16L) return 0;
  return amountWithDiscount / (1 - discountPerCent / 100);
}

double AmountWithTax(TzvDefaultDatabase& db, double amount, const std::string& salesTaxCode) {
  return AmountWithTax(amount, GetVatPercent(db, salesTaxCode, MachineDate()));
}

double AmountWithoutTax(TzvDefaultDatabase& db, double amountWithTax, const std::string& salesTaxCode,
                        uint32_t date) {
  // The percentage depends on the date, so amounts from an older document need that document's
  // date; 0 falls back to today's.
  return AmountWithoutTax(amountWithTax, GetVatPercent(db, salesTaxCode, date == 0 ? MachineDate() : date));
}

std::string NumberFormat(int32_t decimalCount, bool minusInLastPos) {
  // A negative count gives no zeros; cast to size_t unchecked it would ask for an enormous string.
  const std::string zeros(decimalCount > 0 ? static_cast<size_t>(decimalCount) : 0, '0');
  const std::string body = "#,##0." + zeros;
  // The part before the semicolon shows positive numbers, the part after it negative ones. Two
  // decimals with false give "#,##0.00 ;#,##0.00-", where the blank fills the place of the minus
  // so that digits line up.
  return minusInLastPos ? body + " ;-" + body : body + " ;" + body + "-";
}

std::string AmountFormat(TzvDefaultDatabase& db, const std::string& code, bool minusInLastPos) {
  return NumberFormat(CurrencyDecimals(db, code), minusInLastPos);
}

// The same text as NumberFormat(6, false). It is independent of the 8 decimals SetExchangeDecimals
// puts on a field.
std::string ExchangeAmountFormat() { return "#,##0.000000 ;#,##0.000000-"; }

std::string PercentFormat() { return "#,##0.00 ;#,##0.00-"; }

std::string FormatCurAmount(TzvDefaultDatabase& db, long double number, const std::string& code,
                            bool showCurrencyCode) {
  std::string text = FormatNumber(static_cast<double>(number), CurrencyDecimals(db, code), true);
  // Local amounts stay bare even when the code is asked for, and so does an empty code.
  if (showCurrencyCode && IsForeignCurrency(db, code)) text += " " + code;
  return text;
}

int32_t GetFromDecimalsMap(TzvDefaultDatabase& db, int32_t setting, TzvField* field) {
  return SetDecimals(field, db.GetGeCtrlNumber(setting));
}

int32_t SetQuantityDecimals(TzvDefaultDatabase& db, TzvField* field) {
  return SetDecimals(field, CompanyQuantityDecimals(db));
}
// Packages share the quantity decimals; they have no setting of their own here.
int32_t SetNumberOfPackagesDecimals(TzvDefaultDatabase& db, TzvField* field) {
  return SetDecimals(field, CompanyQuantityDecimals(db));
}
int32_t SetNetWeightDecimals(TzvDefaultDatabase& db, TzvField* field) {
  return GetFromDecimalsMap(db, kWeightDecimals, field);
}
int32_t SetPurchaseDecimals(TzvDefaultDatabase& db, TzvField* field) {
  return GetFromDecimalsMap(db, kPurchaseDecimals, field);
}

int32_t SetExchangeDecimals(TzvField* field) {
  // The assignment replaces all options the field had, so others must be added after this call,
  // not before.
  if (field != nullptr) field->FieldOptions = foSumKindAVG;
  return SetDecimals(field, 8);
}

int32_t SetPercentDecimals(TzvField* field) {
  if (field != nullptr) field->FieldOptions = foSumKindAVG;
  return SetDecimals(field, 2);
}

int32_t SetAmountDecimals(TzvDefaultDatabase& db, TzvField* field, bool amountWithTax) {
  // In a company with 0 decimals an amount without tax gets 2 and one with tax 0; with 2 decimals
  // both get 2.
  const int32_t decimals = CompanyDecimals(db);
  // Net amounts of a whole-unit currency still carry the cents the tax split leaves.
  return SetDecimals(field, !amountWithTax && decimals == 0 ? 2 : decimals);
}

// A price with tax follows the company's currency, one without tax the unit price setting.
int32_t SetUnitPriceDecimals(TzvDefaultDatabase& db, TzvField* field, bool withTax) {
  return withTax ? SetDecimals(field, CompanyDecimals(db)) : GetFromDecimalsMap(db, kUnitPriceDecimals, field);
}

// Totals are rounded like money, while a single cost price may carry the decimals of its own
// setting.
int32_t SetCostPriceDecimals(TzvDefaultDatabase& db, TzvField* field, bool isTotal) {
  return isTotal ? SetDecimals(field, CompanyDecimals(db)) : GetFromDecimalsMap(db, kCostPriceDecimals, field);
}

void InstallCurrencyRateHooks(TzvDefaultDatabase& db) {
  // The hooks keep a pointer to the database they are stored in, so they hold only while that
  // object stays at its address. They are the plain forms, which take the date by value and hand
  // none back.
  TzvDefaultDatabase* self = &db;
  db.OnGetCurrencyRateSell = [self](const std::string& code, uint32_t date) {
    return CurrencyRateSell(*self, code, date);
  };
  db.OnGetCurrencyRateBuy = [self](const std::string& code, uint32_t date) {
    return CurrencyRateBuy(*self, code, date);
  };
  db.OnGetCurrencyRateCust = [self](const std::string& code, uint32_t date) {
    return CurrencyRateCust(*self, code, date);
  };
}

void InstallLedgerDatabaseServices() {
  static std::once_flag once;
  // Start-up may call this repeatedly: the set-up function is registered once, so a new database
  // doesn't get it twice.
  std::call_once(once, [] {
    AddDatabaseSetUp(&InstallCurrencyRateHooks);
    InstallLedgerPortsForReceivables();
  });
}

}  // namespace zv
