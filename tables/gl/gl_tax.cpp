#include "tables/gl/gl_tax.h"

#include <cmath>

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "lookups/general_lookups.h"
#include "tables/ge/company_record.h"
#include "tables/ge/company_services.h"
#include "tables/ge/tax_codes.h"
#include "tables/gl/gl_vat_rates.h"

namespace zv {

namespace {

constexpr int32_t kNumberMixedBusiness = 16657;  // "GL-TPMIXEDBUISNESS"

// Rates, percents and exchange rates count as zero only when they are all but zero: a rate of
// 0.00005 % is a rate.
bool RateIsZero(double x) { return std::fabs(x) <= 1e-12; }

_TTableGETaxCodes& TaxCodes(TzvDefaultDatabase& db) {
  return static_cast<_TTableGETaxCodes&>(db.SharedTable(&k_TTableGETaxCodesClass));
}

// The fields of a code that CompatibleTaxCodes compares, read before the shared table moves on.
struct TaxCodeValues {
  int32_t TaxType = 0;
  double Percent = 0;
  std::string AccountNumber;
  bool InUse = false, OnRSK1009 = false, UseWhenMixedBusiness = false, Reconciliate = false;
  std::string KvortaTaxCode, AudurTaxCode, ReverseAccountNumber;
  double PercentageOfVAT = 0;
};

TaxCodeValues ReadTaxCode(GETaxObject& o) {
  return {o.TaxType->AsInteger(),        o.Percent->AsFloat(),
          o.AccountNumber->AsString(),   o.InUse->AsBoolean(),
          o.OnRSK1009->AsBoolean(),      o.UseWhenMixedBusiness->AsBoolean(),
          o.Reconciliate->AsBoolean(),   o.KvortaTaxCode->AsString(),
          o.AudurTaxCode->AsString(),    o.ReverseAccountNumber->AsString(),
          o.PercentageOfVAT->AsFloat()};
}

}  // namespace

TTaxSplit SplitTaxAmount(TzvDefaultDatabase& db, double gross, double percent, double mixedRatio,
                         double deductibleShare, int16_t decimals, const std::string& reverseAccount,
                         bool mixed) {
  TTaxSplit split{gross, 0};
  if (RateIsZero(percent)) return split;
  const TzvSupportedCountries country = db.SystemCountry();
  if (country != _scIceland && !_BOff_(reverseAccount).empty()) {
    // Reverse charge: the VAT comes on top of the amount, which stays whole.
    const double tax = gross * percent / 100;
    split.Tax = RoundNumber(mixed ? tax * mixedRatio / 100 : tax, decimals);
  } else {
    const double included = gross - gross / (percent / 100 + 1);
    split.Tax = RoundNumber(mixed ? included * mixedRatio / 100 : included, decimals);
  }
  if (country == _scDenmark && !IsEqual(deductibleShare, 100))
    split.Tax = RoundNumber(deductibleShare / 100 * split.Tax, decimals);
  if (country == _scIceland || _BOff_(reverseAccount).empty()) split.Net = gross - split.Tax;
  return split;
}

double ReturnOldVatPercent(TzvDefaultDatabase& db, GETaxObject& tax, uint32_t date) {
  auto& old = static_cast<_TTableGETaxOldPercent&>(db.SharedTable(&k_TTableGETaxOldPercentClass));
  const std::string code = tax.Number->AsString();
  old.SetIndexNumber(1);
  old.FindNearest({Variant(code), Variant(static_cast<int32_t>(date))}, false);
  // The nearest lower row may belong to the code before, or lie past the date when none is lower.
  if (old.Eof() || old.Bof() || StringMin(old.Obj().Number->AsString(), code) != 0 ||
      old.Obj().ValidFromDate->AsDate() > date)
    return 0;
  return old.Obj().Percent->AsFloat();
}

double ReturnVatPercent(TzvDefaultDatabase& db, GETaxObject& tax, uint32_t date) {
  if (CurrentGeCompanyObject(db).SkipVATIncompany->AsBoolean()) return 0;
  if (date == 0) date = MachineDate();
  if (date < tax.ValidFromDate->AsDate()) return ReturnOldVatPercent(db, tax, date);
  return tax.Percent->AsFloat();
}

double GetPurchaseVatPercent(TzvDefaultDatabase& db, const std::string& code, uint32_t date) {
  return GetVatPercent(db, code, date);
}

bool GeTaxMixedBuisness(TzvDefaultDatabase& db) { return db.GetGeCtrlNumber(kNumberMixedBusiness) != 0; }

bool SameTaxType(TzvDefaultDatabase& db, const std::string& code1, const std::string& code2) {
  if (!TaxCodeExists(db, code1, false)) return false;
  const int32_t type = TaxCodes(db).Obj().TaxType->AsInteger();
  if (!TaxCodeExists(db, code2, false)) return false;
  return TaxCodes(db).Obj().TaxType->AsInteger() == type;
}

bool CompatibleTaxCodes(TzvDefaultDatabase& db, const std::string& code1, const std::string& code2) {
  if (!TaxCodeExists(db, code1, false)) return false;
  const TaxCodeValues a = ReadTaxCode(TaxCodes(db).Obj());
  if (!TaxCodeExists(db, code2, false)) return false;
  const TaxCodeValues b = ReadTaxCode(TaxCodes(db).Obj());
  if (a.TaxType != b.TaxType || !IsEqual(a.Percent, b.Percent) ||
      StringMin(a.AccountNumber, b.AccountNumber) != 0 || a.InUse != b.InUse || a.OnRSK1009 != b.OnRSK1009)
    return false;
  if (GeTaxMixedBuisness(db) && a.UseWhenMixedBusiness != b.UseWhenMixedBusiness) return false;
  if (StringMin(a.KvortaTaxCode, b.KvortaTaxCode) != 0 || a.AudurTaxCode != b.AudurTaxCode) return false;
  const TzvSupportedCountries country = db.SystemCountry();
  if (country == _scIceland) {
    if (a.Reconciliate != b.Reconciliate) return false;
  } else if (StringMin(a.ReverseAccountNumber, b.ReverseAccountNumber) != 0) {
    return false;
  }
  return country != _scDenmark || IsEqual(a.PercentageOfVAT, b.PercentageOfVAT);
}

}  // namespace zv
