// Value added tax in the ledger: the percent of a VAT code on a date (with its earlier rates),
// whether two codes are of one type or may stand for each other, and CreateTax, which turns one
// journal line into its VAT line by splitting the entered amount. None raises for a missing code,
// account, department or period (they answer 0, '' or false); engine errors pass through. The
// members move the facade's shared VAT-code, earlier-rate, department, ratio, period and account
// tables. One thread: the facade's.
#pragma once

#include <cstdint>
#include <string>

namespace zv {

class TzvDefaultDatabase;
class GETaxObject;

// One journal line as CreateTax reads and completes it. Texts are held whole: an account or code
// is looked up as the line carries it, never cut.
struct TTaxLineRec {
  std::string TaxCode;
  std::string Dim1, Dim2, Dim3;
  std::string Account;
  std::string SubAccount;
  uint32_t JournalDate = 0;
  int32_t JournalType = 0;  // TComboBox_JournalLineType
  int32_t TaxGroup = 0;     // TComboBox_TaxGroup
  int32_t Code = 0;         // TComboBox_JournalLineCode
  std::string CurrencyCode;
  double CurAmount = 0;
  double Amount = 0;
  double Exchange = 0;
  double InputAmount = 0;   // as entered: gross, VAT included
  double TaxPercent = 0;
  double PercentageOfVATUsed = 0;
  double MixedBuisnessRatio = 0;
  double ContractBuisnessRatio = 0;
  // With no account, the line's own TaxCode (in Iceland too) gives its VAT; otherwise a line
  // without an account that exists takes no VAT.
  bool CodeWithoutAccount = false;
};

// Makes the VAT line of a journal line. The caller fills `line` from its journal line (account,
// dimensions, sub-account, date, journal type, VAT code outside Iceland, currency, rate and the
// entered gross amount in InputAmount). On success `line` keeps the net amount (Code 1) and `tax`
// holds the VAT line on the code's VAT account (Code 2), with the dimensions the VAT account
// asks for, and true is answered. A line of no account with CodeWithoutAccount set is taxed by its
// own TaxCode. False (Code 0) when the company, the line's department or its
// account takes no VAT, the code or its account is missing, the rate is zero or, for a mixed line
// by period, the date has no period; `line` may then already carry the code's TaxCode, ratios,
// TaxGroup and TaxPercent, and no VAT line is to be posted.
bool CreateTax(TzvDefaultDatabase& db, TTaxLineRec& line, TTaxLineRec& tax);

// The net and VAT parts of a gross amount.
struct TTaxSplit {
  double Net = 0;
  double Tax = 0;
};

// Splits gross G at percent P (24 for 24 %) rounded to `decimals`: VAT included in G, the VAT
// part G - G / (P/100 + 1); for a mixed line only its share M/100. Outside Iceland with a reverse
// account the VAT is charged on top (G x P/100, x M/100 when mixed) and the net stays G. In
// Denmark a deductible share S other than 100 takes S/100 of the VAT. P of magnitude at most
// 1E-12 gives no VAT.
TTaxSplit SplitTaxAmount(TzvDefaultDatabase& db, double gross, double percent, double mixedRatio,
                         double deductibleShare, int16_t decimals, const std::string& reverseAccount,
                         bool mixed);

// The earlier rate of the code in force on the date (the last earlier-rate row of the code dated
// on or before it); 0 when none.
double ReturnOldVatPercent(TzvDefaultDatabase& db, GETaxObject& tax, uint32_t date);
// The rate of the code on the date (0 today): 0 in a company outside the VAT system, the earlier
// rate before the code's ValidFromDate, else its Percent.
double ReturnVatPercent(TzvDefaultDatabase& db, GETaxObject& tax, uint32_t date);
// The rate of a purchase code by its number, as GetVatPercent (gl_vat_rates.h) gives it.
double GetPurchaseVatPercent(TzvDefaultDatabase& db, const std::string& code, uint32_t date);
// The account's VAT code when the account exists and its code is a known VAT code, else ''; the
// VAT account of that code ('' without one); the rate of the account's code on the date, 0 on a
// department that takes no VAT or for an account without code.
std::string GetTaxCode(TzvDefaultDatabase& db, const std::string& account);
std::string GetTaxCodeAccount(TzvDefaultDatabase& db, const std::string& account);
double GetTaxPercent(TzvDefaultDatabase& db, const std::string& account, uint32_t date,
                     const std::string& dim1);
// The VAT code and sales posting group of the first sales posting group (in index order) whose
// sales account has a VAT code; with a percent, of the first whose code has that rate today (the
// account without VAT for 0 %). False, both '', when none does. The purchase twins read the
// purchase groups; a group whose account has no code answers a 0 % question with code ''.
bool DefaultTaxAndSalesLedgerCode(TzvDefaultDatabase& db, std::string& taxCode, std::string& ledgerCode);
bool TaxAndSalesLedgerCode(TzvDefaultDatabase& db, double percent, std::string& taxCode,
                           std::string& ledgerCode);
bool DefaultTaxAndPurchaseLedgerCode(TzvDefaultDatabase& db, std::string& taxCode,
                                     std::string& ledgerCode);
bool TaxAndPurchaseLedgerCode(TzvDefaultDatabase& db, double percent, std::string& taxCode,
                              std::string& ledgerCode);
// The purchase account (with or without VAT) of the item's and the vendor's posting groups; ''
// when the item, the vendor or their group is missing.
std::string GetPurchaseAccount(TzvDefaultDatabase& db, const std::string& itemCode,
                               const std::string& vendor, bool withTax);

// Whether mixed business is on (company control number 16657).
bool GeTaxMixedBuisness(TzvDefaultDatabase& db);
// Whether both codes exist and are of one TaxType.
bool SameTaxType(TzvDefaultDatabase& db, const std::string& code1, const std::string& code2);
// Whether both codes exist and may stand for each other: type, rate, account, use and report
// flags equal, and the flags the company's country and mixed business read.
bool CompatibleTaxCodes(TzvDefaultDatabase& db, const std::string& code1, const std::string& code2);

}  // namespace zv
