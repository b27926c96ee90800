/*
 * Works out the VAT of ledger lines: which code an account carries, what percent applies on a
 * date, and how an amount divides into net and VAT. CreateTax ties this together, changing the
 * given line to its net amount and building a second line for the VAT account. Other functions
 * choose posting groups by percent and compare codes. Much of it goes through shared tables whose
 * current row is the common state: an existence check moves the table to the row, and the code
 * after it reads from there. Values needed later must therefore be copied before the next lookup
 * in the same table.
 */
#include "tables/gl/gl_tax.h"

#include <cmath>

#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "lookups/general_lookups.h"
#include "lookups/ledger_lookups.h"
#include "tables/ge/company_record.h"
#include "tables/ge/company_services.h"
#include "tables/ge/feature_switches.h"
#include "tables/ge/general_lists.h"
#include "tables/ge/tax_codes.h"
#include "tables/gl/gl_account.h"
#include "tables/gl/gl_balances.h"
#include "tables/gl/gl_currency.h"
#include "tables/gl/gl_ports.h"
#include "tables/gl/gl_municipal.h"
#include "tables/gl/gl_periods.h"
#include "tables/gl/gl_vat_rates.h"
#include "vocabulary/combo_types_0001_0099.h"
#include "vocabulary/setting_keys.h"

namespace zv {

namespace {

// Rates, percents and exchange rates count as zero only when they are all but zero: a rate of
// 0.00005 % is a rate.
bool RateIsZero(double x) { return std::fabs(x) <= 1e-12; }

// The table stands wherever the last lookup left it, so Obj() is meaningful only right after a
// successful TaxCodeExists or GeTaxCodeExists.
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

// The values are listed in the order in which TaxCodeValues declares its fields. Neighbours of the
// same type would change places without a compile error, so keep the two in step.
TaxCodeValues ReadTaxCode(GETaxObject& o) {
  return {o.TaxType->AsInteger(),        o.Percent->AsFloat(),
          o.AccountNumber->AsString(),   o.InUse->AsBoolean(),
          o.OnRSK1009->AsBoolean(),      o.UseWhenMixedBusiness->AsBoolean(),
          o.Reconciliate->AsBoolean(),   o.KvortaTaxCode->AsString(),
          o.AudurTaxCode->AsString(),    o.ReverseAccountNumber->AsString(),
          o.PercentageOfVAT->AsFloat()};
}

constexpr int32_t kNumberTaxRatioType = 16658;   // "GL-TPTAXRATIOTYPE"
// Its values: where a mixed business keeps the ratio of its deductible tax.
enum TTaxRatioType : int32_t {
  kRatioOfPeriod = 0,               // the accounting period's
  kRatioOfPeriodAndDepartment = 1,  // the period's for the line's department
};

// The values CreateTax reads of the line's GL account and of the VAT account.
struct AccountValues {
  // In both arrays index 0 belongs to Dim1, 1 to Dim2 and 2 to Dim3.
  std::string TaxCode, Dims[3];
  int32_t AllowPosting[3] = {};
};

// Copies from the current row of the shared account table, so AccountExists must have answered
// true for the wanted account just before.
AccountValues ReadAccount(TzvDefaultDatabase& db) {
  GLAccountObject& a = static_cast<_TTableGLAccount&>(db.SharedTable(&k_TTableGLAccountClass)).Obj();
  return {a.TaxCode->AsString(),
          {a.Dim1->AsString(), a.Dim2->AsString(), a.Dim3->AsString()},
          {a.Dim1AllowPosting->AsInteger(), a.Dim2AllowPosting->AsInteger(), a.Dim3AllowPosting->AsInteger()}};
}

// The department an account belongs to: its only row in the department-to-account links.
std::string OnlyDepartmentOfAccount(TzvDefaultDatabase& db, const std::string& account) {
  TzvTable& links = db.SharedTable(IDTABLEGLDIMACCOUNT);
  links.SetIndexNumber(_TTableGLDimAccount::kByAccountNumber);
  // An earlier range would make the test for an empty table look at that range only.
  links.CancelRange();
  links.First();
  if (links.Eof()) return {};
  std::string dim;
  int rows = 0;
  {
    TzvTableState restore(links);
    restore.Range({Variant(account)}, {Variant(account)});
    // Stops at the second row, since two are enough to know that the department is not the only
    // one. One link gives rows 1 and its department; none or several give an empty answer.
    for (links.First(); !links.Eof() && rows < 2; links.Next(), ++rows) dim = links.FieldByNameZv("Dim")->AsString();
  }
  return rows == 1 ? dim : std::string();
}

// The VAT code and posting group of the first posting group of the side (purchase or sales).
bool DefaultTaxAndLedgerCode(TzvDefaultDatabase& db, bool purchase, std::string& taxCode, std::string& ledgerCode) {
  // Both answers are emptied first, so a false result never leaves codes from an earlier call.
  taxCode.clear();
  ledgerCode.clear();
  std::optional<TGlStockPostingGroup> first;
  // Answering true ends the visit, so only the first group is looked at; if its account has no
  // valid code the function gives up rather than try the next group.
  gGlVisitStockPostingGroups(db, purchase, [&](const TGlStockPostingGroup& group) {
    first = group;
    return true;
  });
  if (!first) return false;
  const std::string code = GetTaxCode(db, first->AccountWithTax.empty() ? first->AccountWithoutTax : first->AccountWithTax);
  if (code.empty()) return false;
  taxCode = code;
  ledgerCode = first->ItemLedgerCode;
  return true;
}

// The VAT code of the percent and the posting group of the first posting group of the side that
// books it; a purchase without VAT also takes the first group whose account has no code.
bool TaxAndLedgerCode(TzvDefaultDatabase& db, bool purchase, double percent, std::string& taxCode,
                      std::string& ledgerCode) {
  taxCode.clear();
  ledgerCode.clear();
  // Stops at the first group that fits and answers whether one did. For percent 24 the code of
  // each AccountWithTax is looked up until one stands at 24; for percent 0 the AccountWithoutTax
  // is used instead.
  return gGlVisitStockPostingGroups(db, purchase, [&](const TGlStockPostingGroup& group) {
    const std::string code = GetTaxCode(db, RateIsZero(percent) ? group.AccountWithoutTax : group.AccountWithTax);
    // This answer is true with taxCode left empty; only the posting group is found.
    if (purchase && code.empty() && RateIsZero(percent)) {
      ledgerCode = group.ItemLedgerCode;
      return true;
    }
    if (!code.empty() && RateIsZero(GetVatPercent(db, code, 0) - percent)) {
      taxCode = code;
      ledgerCode = group.ItemLedgerCode;
      return true;
    }
    return false;
  });
}

}  // namespace

// Empty when the account does not exist or its code is not a known one. When a code is returned,
// the shared tax code table stands on it, and GetTaxCodeAccount reads the VAT account from that
// row.
std::string GetTaxCode(TzvDefaultDatabase& db, const std::string& account) {
  if (!AccountExists(db, account, false)) return {};
  const std::string code = ReadAccount(db).TaxCode;
  return GeTaxCodeExists(db, code) ? code : std::string();
}

std::string GetTaxCodeAccount(TzvDefaultDatabase& db, const std::string& account) {
  const std::string code = GetTaxCode(db, account);
  if (code.empty()) return {};
  return TaxCodes(db).Obj().AccountNumber->AsString();
}

// A department that skips VAT gives 0 before the account is even looked at. An empty or unknown
// department is ignored and the account's code decides.
double GetTaxPercent(TzvDefaultDatabase& db, const std::string& account, uint32_t date,
                     const std::string& dim1) {
  if (!dim1.empty() && Dim1Exists(db, dim1, false) &&
      db.SharedTable(IDTABLEGEDIMENSION1).FieldByNameZv("SkipVAT")->AsBoolean())
    return 0;
  const std::string code = GetTaxCode(db, account);
  return code.empty() ? 0 : GetVatPercent(db, code, date);
}

bool DefaultTaxAndSalesLedgerCode(TzvDefaultDatabase& db, std::string& taxCode, std::string& ledgerCode) {
  return DefaultTaxAndLedgerCode(db, false, taxCode, ledgerCode);
}

bool TaxAndSalesLedgerCode(TzvDefaultDatabase& db, double percent, std::string& taxCode,
                           std::string& ledgerCode) {
  return TaxAndLedgerCode(db, false, percent, taxCode, ledgerCode);
}

bool DefaultTaxAndPurchaseLedgerCode(TzvDefaultDatabase& db, std::string& taxCode,
                                     std::string& ledgerCode) {
  return DefaultTaxAndLedgerCode(db, true, taxCode, ledgerCode);
}

bool TaxAndPurchaseLedgerCode(TzvDefaultDatabase& db, double percent, std::string& taxCode,
                              std::string& ledgerCode) {
  return TaxAndLedgerCode(db, true, percent, taxCode, ledgerCode);
}

// The posting group is found by the item's purchase code and the vendor's code together. The
// answer is empty when the item, the vendor or the group is missing.
std::string GetPurchaseAccount(TzvDefaultDatabase& db, const std::string& itemCode,
                               const std::string& vendor, bool withTax) {
  const std::optional<TGlStockItem> item = gGlStockItem(db, itemCode);
  if (!item) return {};
  const std::optional<TGlVendor> party = gGlVendor(db, vendor);
  if (!party) return {};
  const std::optional<TGlStockPostingGroup> group =
      gGlStockPostingGroup(db, true, item->PurchaseLedgerCode, party->LedgerCode);
  if (!group) return {};
  return withTax ? group->AccountWithTax : group->AccountWithoutTax;
}

// Splits line.InputAmount and answers true when a VAT line was made; then line.Code is 1 and
// tax.Code 2. A refusal leaves line.Code at 0, but fields set on the way, such as TaxCode and
// TaxPercent, keep their new values, so a caller should go by the result and not by those.
bool CreateTax(TzvDefaultDatabase& db, TTaxLineRec& line, TTaxLineRec& tax) {
  line.Code = 0;
  if (CurrentGeCompanyObject(db).SkipVATIncompany->AsBoolean()) return false;
  TzvTable& departments = db.SharedTable(IDTABLEGEDIMENSION1);
  bool skipIncomeVAT = false;
  if (Dim1Exists(db, line.Dim1, false)) {
    if (departments.FieldByNameZv("SkipVAT")->AsBoolean()) return false;
    // Read while the shared department table still stands on the line's department; it is used
    // further down, once the type of the code is known.
    skipIncomeVAT = departments.FieldByNameZv("SkipIncomeVAT")->AsBoolean();
  }
  // A line whose account is still to be chosen may carry a code of its own: its VAT is booked by
  // that code rather than the line booked gross.
  const bool byAccount = AccountExists(db, line.Account, false);
  if (!byAccount && !(line.CodeWithoutAccount && BOff(line.Account).empty() && !BOff(line.TaxCode).empty()))
    return false;
  const AccountValues account = byAccount ? ReadAccount(db) : AccountValues{};
  const bool iceland = db.SystemCountry() == _scIceland;
  // In Iceland the code of an existing account overrides the one on the line; elsewhere the line's
  // own code is used.
  const std::string code = iceland && byAccount ? account.TaxCode : line.TaxCode;
  if (!TaxCodeExists(db, code, false)) return false;
  GETaxObject& t = TaxCodes(db).Obj();
  const int32_t taxType = t.TaxType->AsInteger();
  if (taxType == _cbIn && skipIncomeVAT) return false;
  // The code as the account or the code names it, whole: a longer code is never cut to another.
  line.TaxCode = iceland && byAccount ? account.TaxCode : t.Number->AsString();
  const bool mixed = GeTaxMixedBuisness(db) && t.UseWhenMixedBusiness->AsBoolean();
  // Copied out of the current tax code row, as they are needed after several further lookups.
  const std::string vatAccount = t.AccountNumber->AsString();
  const std::string reverseAccount = t.ReverseAccountNumber->AsString();
  const double deductibleShare = t.PercentageOfVAT->AsFloat();
  // The ratio matters only when both the company setting and the code itself say mixed business.
  if (mixed) {
    // Without visible departments the ratio can only be the period's, whatever the setting says.
    const int32_t ratioType = Dim1Visible(db) ? db.GetGeCtrlNumber(kNumberTaxRatioType) : kRatioOfPeriod;
    if (ratioType == kRatioOfPeriod) {
      // A date outside every accounting period means no VAT at all here. When found, the shared
      // period table stands on the period whose ratio is read next.
      if (AccountPeriodIdForDate(db, line.JournalDate, false) == 0) return false;
      line.MixedBuisnessRatio =
          db.SharedTable(IDTABLEGEACCOUNTPERIODS).FieldByNameZv("MixedBuisnessTaxRatio")->AsFloat();
    } else if (ratioType == kRatioOfPeriodAndDepartment) {
      const std::string period = std::to_string(AccountPeriodIdForDate(db, line.JournalDate, false));
      TzvTable& ratios = db.SharedTable(IDTABLEGEDIMENSION1RATIO);
      ratios.SetIndexNumber(_TTableGeDim1Ratio::kByDim1AccountPeriod);
      // A department without a row for the period gets ratio 0. The VAT then comes out as 0 and
      // the whole amount stays in the line.
      line.MixedBuisnessRatio = ratios.Findkey({Variant(line.Dim1), Variant(period)})
                                    ? ratios.FieldByNameZv("MixedBuisnessTaxRatio")->AsFloat()
                                    : 0;
    }
  }
  // SplitTaxAmount applies this share for Denmark only.
  if (!iceland) line.PercentageOfVATUsed = deductibleShare;
  line.TaxGroup = taxType == _cbIn ? _cbInTaxGroup : _cbOutTaxGroup;
  line.TaxPercent = ReturnVatPercent(db, t, line.JournalDate);
  // With no VAT account to book on, or a percent of zero, the line stays whole.
  if (!AccountExists(db, vatAccount, false) || RateIsZero(line.TaxPercent)) return false;
  // The copy hands currency, exchange rate, date, percent and group on to the VAT line, so it has
  // to come after those are set and before the line is reduced to net.
  tax = line;
  const TTaxSplit split = SplitTaxAmount(db, line.InputAmount, line.TaxPercent, line.MixedBuisnessRatio,
                                         line.PercentageOfVATUsed,
                                         static_cast<int16_t>(CurrencyDecimals(db, line.CurrencyCode)),
                                         reverseAccount, mixed);
  const int16_t companyDecimals = static_cast<int16_t>(CompanyDecimals(db));
  tax.Account = vatAccount;
  tax.SubAccount = vatAccount;
  tax.JournalType = 0;
  tax.InputAmount = split.Tax;
  tax.Amount = RoundNumber(split.Tax * tax.Exchange, companyDecimals);
  tax.Code = 2;
  if (Dim1Visible(db) || Dim2Visible(db) || Dim3Visible(db)) {
    // The second lookup is there to put the shared account table on the VAT account, since
    // ReadAccount takes whatever row is current.
    if (!AccountExists(db, vatAccount, false)) return false;
    const AccountValues v = ReadAccount(db);
    if (Dim1Visible(db)) {
      // A municipal line's VAT goes to the closing department of its own department.
      std::string dim;
      // The only department linked to the VAT account is sought when the municipal rule does not
      // apply or finds nothing. The account's own department is tested after both and so overrides
      // them; the line's department is used only if dim is still empty.
      if (!(GLSveitVisible(db) && GetDimenisionForGLSveit(db, tax.Dim1, dim)))
        dim = OnlyDepartmentOfAccount(db, vatAccount);
      if (v.AllowPosting[0] == 1 && !v.Dims[0].empty()) dim = v.Dims[0];
      tax.Dim1 = BOff(dim).empty() ? line.Dim1 : dim;
    }
    if (Dim2Visible(db)) tax.Dim2 = v.AllowPosting[1] == 2 && !v.Dims[1].empty() ? v.Dims[1] : line.Dim2;
    if (Dim3Visible(db)) tax.Dim3 = v.AllowPosting[2] == 2 && !v.Dims[2].empty() ? v.Dims[2] : line.Dim3;
  }
  line.CurAmount = split.Net;
  line.Amount = RoundNumber(line.CurAmount * line.Exchange, companyDecimals);
  // The VAT is taken as the rest, so that the two lines add up to the input amount: 1240 with 1000
  // net leaves 240. Under reverse charge the net is the whole amount and the difference would be
  // 0, so the VAT amount set above stands.
  if (iceland || BOff(reverseAccount).empty()) {
    tax.CurAmount = line.InputAmount - line.CurAmount;
    tax.Amount = RoundNumber(tax.CurAmount * tax.Exchange, companyDecimals);
  }
  line.Code = 1;
  return true;
}

// Divides an amount into net and VAT, rounding the VAT and letting the net be what remains.
// Without a percent the whole amount is net. Iceland does not look at the reverse account; there
// the VAT is always taken as included in the amount.
TTaxSplit SplitTaxAmount(TzvDefaultDatabase& db, double gross, double percent, double mixedRatio,
                         double deductibleShare, int16_t decimals, const std::string& reverseAccount,
                         bool mixed) {
  TTaxSplit split{gross, 0};
  if (RateIsZero(percent)) return split;
  const TzvSupportedCountries country = db.SystemCountry();
  if (country != _scIceland && !_BOff_(reverseAccount).empty()) {
    // Reverse charge: the VAT comes on top of the amount, which stays whole.
    const double tax = gross * percent / 100;
    // 1000 at 25 % gives a VAT of 250 while the net stays 1000. With a mixed ratio of 40 the VAT
    // is 100.
    split.Tax = RoundNumber(mixed ? tax * mixedRatio / 100 : tax, decimals);
  } else {
    // Takes the VAT out of an amount that includes it: 1250 at 25 % is 1250 - 1250 / 1.25 = 250.
    // With a mixed ratio of 40 only 100 of it counts as VAT.
    const double included = gross - gross / (percent / 100 + 1);
    split.Tax = RoundNumber(mixed ? included * mixedRatio / 100 : included, decimals);
  }
  // Comes on top of the mixed ratio, on the VAT already rounded: a share of 50 turns 250 into 125.
  if (country == _scDenmark && !IsEqual(deductibleShare, 100))
    split.Tax = RoundNumber(deductibleShare / 100 * split.Tax, decimals);
  // Has to follow all reductions of the VAT. The part that is not deductible thereby stays in the
  // net: 1250 with a VAT of 125 leaves 1125, not 1000.
  if (country == _scIceland || _BOff_(reverseAccount).empty()) split.Net = gross - split.Tax;
  return split;
}

// The percent that applied before the code's current one. With rows valid from January at 20 and
// from March at 22, a date in February gives 20. No row for the code at or before the date gives
// 0, on which CreateTax makes no VAT line.
double ReturnOldVatPercent(TzvDefaultDatabase& db, GETaxObject& tax, uint32_t date) {
  auto& old = static_cast<_TTableGETaxOldPercent&>(db.SharedTable(&k_TTableGETaxOldPercentClass));
  const std::string code = tax.Number->AsString();
  old.SetIndexNumber(_TTableGETaxOldPercent::kByNumberValidFromDate);
  // The key holds code and date, so the search lands on the code's latest row that is not after
  // the date, if there is one.
  old.FindNearest({Variant(code), Variant(static_cast<int32_t>(date))}, false);
  // The nearest lower row may belong to the code before, or lie past the date when none is lower.
  if (old.Eof() || old.Bof() || StringMin(old.Obj().Number->AsString(), code) != 0 ||
      old.Obj().ValidFromDate->AsDate() > date)
    return 0;
  return old.Obj().Percent->AsFloat();
}

// The row of the code holds only the current percent and the day it took effect. That day itself
// already counts as current, and earlier dates go to the old percents. Date 0 means today, and a
// company that skips VAT gets 0 for every code.
double ReturnVatPercent(TzvDefaultDatabase& db, GETaxObject& tax, uint32_t date) {
  if (CurrentGeCompanyObject(db).SkipVATIncompany->AsBoolean()) return 0;
  if (date == 0) date = MachineDate();
  if (date < tax.ValidFromDate->AsDate()) return ReturnOldVatPercent(db, tax, date);
  return tax.Percent->AsFloat();
}

double GetPurchaseVatPercent(TzvDefaultDatabase& db, const std::string& code, uint32_t date) {
  return GetVatPercent(db, code, date);
}

bool GeTaxMixedBuisness(TzvDefaultDatabase& db) { return db.GetGeCtrlNumber(setting::kGlTpMixedBusiness) != 0; }

bool SameTaxType(TzvDefaultDatabase& db, const std::string& code1, const std::string& code2) {
  if (!TaxCodeExists(db, code1, false)) return false;
  // Copied before the second lookup moves the shared table to code2; otherwise the type would be
  // compared with itself.
  const int32_t type = TaxCodes(db).Obj().TaxType->AsInteger();
  if (!TaxCodeExists(db, code2, false)) return false;
  return TaxCodes(db).Obj().TaxType->AsInteger() == type;
}

// Both codes must exist and agree in every field that matters for this company. The fields are
// copied for each code in turn, because the two share one table row.
bool CompatibleTaxCodes(TzvDefaultDatabase& db, const std::string& code1, const std::string& code2) {
  if (!TaxCodeExists(db, code1, false)) return false;
  const TaxCodeValues a = ReadTaxCode(TaxCodes(db).Obj());
  if (!TaxCodeExists(db, code2, false)) return false;
  const TaxCodeValues b = ReadTaxCode(TaxCodes(db).Obj());
  if (a.TaxType != b.TaxType || !IsEqual(a.Percent, b.Percent) ||
      StringMin(a.AccountNumber, b.AccountNumber) != 0 || a.InUse != b.InUse || a.OnRSK1009 != b.OnRSK1009)
    return false;
  // Whether a code is for mixed business makes a difference only in a company that has it, so
  // elsewhere codes differing just in this remain compatible.
  if (GeTaxMixedBuisness(db) && a.UseWhenMixedBusiness != b.UseWhenMixedBusiness) return false;
  if (StringMin(a.KvortaTaxCode, b.KvortaTaxCode) != 0 || a.AudurTaxCode != b.AudurTaxCode) return false;
  // The last fields depend on the country: Iceland compares Reconciliate, the others the reverse
  // account, and Denmark also the deductible share, the same one that SplitTaxAmount applies there
  // alone.
  const TzvSupportedCountries country = db.SystemCountry();
  if (country == _scIceland) {
    if (a.Reconciliate != b.Reconciliate) return false;
  } else if (StringMin(a.ReverseAccountNumber, b.ReverseAccountNumber) != 0) {
    return false;
  }
  return country != _scDenmark || IsEqual(a.PercentageOfVAT, b.PercentageOfVAT);
}

}  // namespace zv
