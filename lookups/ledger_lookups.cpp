// The ledger's registers read by table id and field names, so every module may call these
// lookups without knowing the ledger's table classes.
#include "lookups/ledger_lookups.h"

#include <vector>

#include "dataset/variant.h"
#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "foundation/ascii_text.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/company_lookups.h"
#include "lookups/donation_lookups.h"
#include "lookups/employee_lookups.h"
#include "lookups/general_lookups.h"
#include "lookups/lookup_dispatch.h"
#include "lookups/lookup_family.h"
#include "lookups/receivable_lookups.h"
#include "lookups/view_id_registry.h"
#include "vocabulary/combo_types_0001_0099.h"
#include "vocabulary/setting_keys.h"

namespace zv {

namespace {

// These captions go to LookupExists, MissingKey and RaiseNotExists, which need a name for the
// register a missing key was sought in. The chart of accounts has two, kAccount and kNumber, so
// AccountExists and GLAccountExists word the same miss differently.
constexpr TzvLookupCaption kAccount{"Bókhaldslykill", 3018195};
constexpr TzvLookupCaption kNumber{"Númer", 3038159};
constexpr TzvLookupCaption kFund{"Sjóður", 3018212};
constexpr TzvLookupCaption kBankAccount{"Bankareikningur", 3022719};
constexpr TzvLookupCaption kBankTransactionKey{"Textalykill", 3045532};
constexpr TzvLookupCaption kInstitution{"Stofnun", 3042537};
constexpr TzvLookupCaption kBudgetCategory{"Málaflokkur", 3042538};
constexpr TzvLookupCaption kDimAccount{"Deild/Reikningslykill", 3022722};
constexpr TzvLookupCaption kTaxCollector{"Innheimtuembætti", 3038189};
constexpr TzvLookupCaption kAssetGroup{"Eignaflokkur", 3039892};
constexpr TzvLookupCaption kAsset{"Eign", 3022720};
constexpr TzvLookupCaption kAssetLedgerCode{"Eignabókunarflokkur", 3022721};
constexpr TzvLookupCaption kDepreciationGroup{"Fyrningarflokkur", 3039894};
constexpr TzvLookupCaption kLedgerLookupsReference{"Tilvísun", 3022718};
// The widest account the four-part GLBankaccountExits tries; raising it adds one more search for
// each extra character.
constexpr size_t kLongestBankAccount = 10;

// These helpers hand out the database's shared table, so a seek made through one call is still in
// force at the next. The lookups below depend on that: they seek first and then read fields from
// the same table.
TzvTable& Accounts(TzvDefaultDatabase& db) { return db.SharedTable(IDTABLEGLCHARTOFACCOUNTS); }
TzvTable& LedgerLookupsFunds(TzvDefaultDatabase& db) { return db.SharedTable(IDTABLEGEDIMENSION3); }
TzvTable& BankAccounts(TzvDefaultDatabase& db) { return db.SharedTable(IDTABLEGLBANKACCOUNTS); }

std::string LedgerLookupsText(TzvTable& t, const char* field) { return t.FieldByNameZv(field)->AsString(); }

// Whether the field is one of a fund's accounts kept in the fund's own company.
bool IsFundCompanyField(const TzvViewIdRequest& r, std::initializer_list<const char*> crossFields) {
  // FundCompanyOf dereferences r.Table without a check of its own; it may do so because
  // InFundCompany calls it only after this test has passed.
  if (r.Table == nullptr || r.Table->TableID() != IDTABLEGEDIMENSION3) return false;
  for (const char* name : crossFields)
    if (StringMin(r.Field.FieldName(), name) == 0) return true;
  return false;
}

// The fund's company: the record being edited, or the fund of the row shown; '' otherwise.
std::string FundCompanyOf(const TzvViewIdRequest& r) {
  // While the record is being edited its own buffer is read, so a company just typed counts before
  // it is posted. In other states the name may belong to any row shown, so the fund is sought by
  // the request's RecordId instead.
  const TDataSetState state = r.Table->State();
  if (state == dsEdit || state == dsInsert || state == dsSetKey) return LedgerLookupsText(*r.Table, "FundzvCompany");
  if (r.RecordId.IsNull()) return {};
  // This seek moves the shared fund table to the fund found, so a caller must not count on its
  // earlier position.
  TzvTable& funds = LedgerLookupsFunds(r.Db);
  funds.SetIndexNumber(0);
  return funds.Findkey({r.RecordId}) ? LedgerLookupsText(funds, "FundzvCompany") : std::string();
}

// The name from the fund's company when the field is one of its accounts there; a fund naming no
// company of the register names nothing.
template <class F>
std::string InFundCompany(const TzvViewIdRequest& r, std::initializer_list<const char*> crossFields,
                          F name) {
  // The name callback takes the database as a parameter so that the same lookup can run here in
  // r.Db or below in the fund's company.
  if (!IsFundCompanyField(r, crossFields)) return name(r.Db);
  const std::string company = FundCompanyOf(r);
  // An unknown company gives a blank, not a fallback to r.Db: the same number there could belong
  // to a different account and show a misleading name.
  if (company.empty() || !CompanyExists(r.Db, company, false)) return {};
  std::string result;
  // The text is copied into a local string inside the callback, so nothing of the other company's
  // tables is used after RunInCompany returns.
  RunInCompany(r.Db, company, [&](TzvDefaultDatabase& other) { result = name(other); });
  return result;
}

// For a fund whose FundzvCompany is "ABC", the value of IncomeAcczvCompany is named from the chart
// of ABC; an account field not listed here is named from the chart of r.Db.
std::string DescribeAccount(const TzvViewIdRequest& r) {
  return InFundCompany(r, {"IncomeAcczvCompany", "TaxAccountzvCompany", "UnpaidAccountzvCompany"},
                       [&](TzvDefaultDatabase& db) { return AccountName(db, r.Value); });
}

// The field's value is the bank account's RecordId, not its account number, hence the conversion
// to a number before the name is sought.
std::string DescribeBankAccount(const TzvViewIdRequest& r) {
  return InFundCompany(r, {"BankAcczvCompany", "BankAccIncomingzvCompany"},
                       [&](TzvDefaultDatabase& db) { return GLBankaccountName(db, LookupNumberOf(r.Value)); });
}

// A journal line's account field names by the line's account type which register it points to.
std::string DescribeJournalAccount(const TzvViewIdRequest& r) {
  // Without the linked type field there is no telling which register the number belongs to, so no
  // name is shown.
  if (r.Field.LinkToField == nullptr) return {};
  // Only the low seven bits choose the register, so 129 is treated as 1 and names a customer,
  // while 128 is treated as 0 and names a ledger account.
  switch (r.Field.LinkToField->AsInteger() & 127) {
    case 0: case 4: return AccountName(r.Db, r.Value);
    case 1: return CustomerName(r.Db, r.Value);
    case 2: return xNameOfTable(r.Db, IDTABLEAPVENDORS, r.Value);
    case 3: return xNameOfTable(r.Db, IDTABLEPJJOB, r.Value);
    case 5: return xNameOfTable(r.Db, IDTABLEGLFAASSETS, r.Value);
    default: return {};
  }
}

// The row using this is not redundant: a registered view id is answered by its row alone, so
// journal texts stay blank instead of falling through to the general search by table class.
std::string LedgerLookupsDescribeNothing(const TzvViewIdRequest&) { return {}; }

// The key starts with the field's SubViewid, so the value is sought only among the series of that
// kind and an equal code under another SubViewid is not picked up.
std::string DescribeVoucherSeries(const TzvViewIdRequest& r) {
  TzvTable& t = r.Db.SharedTable(IDTABLEGLVOUCHERSERIES);
  t.SetIndexNumber(5);
  if (!t.Findkey({Variant(r.Field.SubViewid), Variant(r.Value)})) return {};
  return t.FieldByNameZv("Description")->GetDisplayText();
}

std::string DescribeTransactionKey(const TzvViewIdRequest& r) {
  return GLBankTransactionKeyDescription(r.Db, r.Value);
}
std::string DescribeFund(const TzvViewIdRequest& r) { return Dim3Name(r.Db, r.Value); }
std::string DescribePeriod(const TzvViewIdRequest& r) { return AccountPeriodName(r.Db, r.Value); }

// A view id listed here is described by its function and never reaches the general xName search.
// Both fund view ids share DescribeFund, so a fund reads the same whichever of the two a field
// carries.
constexpr TzvViewIdLookup kLedgerLookupsRows[] = {
    {IDTABLEGLCHARTOFACCOUNTS, DescribeAccount},
    {IDTABLEGLJOURNALLINE, DescribeJournalAccount},
    {IDTABLEGLPOSTEDJOURNALLINE, DescribeJournalAccount},
    {IDTABLEGLBANKACCOUNTS, DescribeBankAccount},
    {IDTABLEGLJOURNALTEXT, LedgerLookupsDescribeNothing},
    {IDTABLEGLVOUCHERSERIES, DescribeVoucherSeries},
    {IDTABLEGLBANKTRANSACTIONKEY, DescribeTransactionKey},
    {IDTABLEGEDIMENSION3, DescribeFund},
    {IDTABLEDOFUNDS, DescribeFund},
    {IDTABLEGEACCOUNTPERIODS, DescribePeriod},
};

}  // namespace

// A const object at namespace scope is local to its source file by default; extern gives this list
// a name other source files can link to.
extern const TzvViewIdLookupList kLedgerViewIdLookups{"GL", kLedgerLookupsRows};

// On a hit the shared account table stays on the account. PostableAccount, AccountName and
// GLDimAccount read their fields from that position, so a seek put between the two steps would
// make them read another account.
bool AccountExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  return LookupExists(Accounts(db), 1, number, raiseIfNot, kAccount);
}

// The order of the two operands matters: AccountType is read only after the seek has succeeded,
// and a miss ends the test before any field is touched.
bool PostableAccount(TzvDefaultDatabase& db, const std::string& number) {
  return AccountExists(db, number, false) && Accounts(db).FieldByNameZv("AccountType")->AsInteger() == _cbPostable;
}

bool GLAccountExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  if (number.empty()) return MissingKey(kNumber, number, raiseIfNot);
  return LookupExists(Accounts(db), 1, number, raiseIfNot, kNumber);
}

// Arguments are evaluated before LookupText is entered, so the seek is done by the time Name is
// read. Their order among themselves is unspecified but harmless, since Accounts only fetches the
// table. The other name lookups written this way rest on the same point.
std::string AccountName(TzvDefaultDatabase& db, const std::string& number) {
  return LookupText(AccountExists(db, number, false), Accounts(db), "Name");
}

bool AccountExistsInCompany(TzvDefaultDatabase& db, const std::string& company,
                            const std::string& number, bool& postable) {
  // Cleared before the first return, so an unknown company cannot leave the caller's old value
  // standing.
  postable = false;
  // The company may come from a record: only a company of the register is opened.
  if (!CompanyExists(db, company, false)) return false;
  bool found = false;
  // Both answers are taken inside the callback, while the other company's database is at hand.
  // PostableAccount seeks again by itself, so a missing account gives false for both.
  RunInCompany(db, company, [&](TzvDefaultDatabase& other) {
    found = AccountExists(other, number, false);
    postable = PostableAccount(other, number);
  });
  return found;
}

bool Dim1ExistsInCompany(TzvDefaultDatabase& db, const std::string& company, const std::string& number) {
  if (!CompanyExists(db, company, false)) return false;
  bool found = false;
  RunInCompany(db, company, [&](TzvDefaultDatabase& other) { found = Dim1Exists(other, number, false); });
  return found;
}

// The captions hold no capital but their first letter, which is plain ASCII.
std::string Dim3Caption(bool isLowerCase, bool isPlural) {
  // With isPlural and isLowerCase set, "Sjóðir" becomes "sjóðir": only the S changes, and the
  // accented letters pass through AsciiLower as they are.
  std::string caption = isPlural ? zvFormatString("Sjóðir", {}, 3024162) : zvFormatString("Sjóður", {}, 3024163);
  return isLowerCase ? AsciiLower(caption) : caption;
}

std::string Dim3NameCaption(bool isLowerCase, bool isPlural) {
  std::string caption =
      isPlural ? zvFormatString("Heiti sjóða", {}, 3037480) : zvFormatString("Heiti sjóðs", {}, 3037481);
  return isLowerCase ? AsciiLower(caption) : caption;
}

bool Dim3Exists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  // The search is told not to raise, because the sentence thrown below is built from Dim3Caption
  // instead of kFund. Both callers that want an exception and those that want a bool therefore
  // share one search.
  if (LookupExists(LedgerLookupsFunds(db), 1, std::vector<Variant>{number}, false, kFund, number)) return true;
  if (raiseIfNot) throw Exception(notexistsText(Dim3Caption(false, false), number));
  return false;
}

std::string Dim3Name(TzvDefaultDatabase& db, const std::string& number) {
  TzvTable& t = LedgerLookupsFunds(db);  // found once for the seek and the name
  return LookupText(LookupExists(t, 1, number, false, kFund), t, "Name");
}

// One fund lookup serves the remittances and the donations.
bool ORFundExists(TzvDefaultDatabase& db, const std::string& fundCode, bool raiseIfNot) {
  return DoFundExists(db, fundCode, raiseIfNot);
}

bool DimExists(TzvDefaultDatabase& db, int32_t dimType, const std::string& number) {
  switch (dimType) {
    // Type 0 accepts whatever number comes with it, without a search.
    case 0: return true;
    case 1: return Dim1Exists(db, number, false);
    case 2: return Dim2Exists(db, number, false);
    // Type 3 asks the funds' own lookup and not Dim3Exists, so the two functions need not search
    // in the same way.
    case 3: return ORFundExists(db, number, false);
    default: return false;
  }
}

std::string ReferenceDescription(TzvDefaultDatabase& db, const std::string& number) {
  TzvTable& t = db.SharedTable(IDTABLEGEREFERENCE);  // found once for the seek and the text
  return LookupText(LookupExists(t, 1, number, false, kLedgerLookupsReference), t, "Description");
}

std::string AccountPeriodName(TzvDefaultDatabase& db, const std::string& periodId) {
  // The dates are read from the shared period table, which works only because AccountPeriodExists
  // has just placed it on the period.
  if (!AccountPeriodExists(db, periodId, false)) return {};
  TzvTable& t = db.SharedTable(IDTABLEGEACCOUNTPERIODS);
  return t.FieldByNameZv("FromDate")->GetDisplayText() + "-" + t.FieldByNameZv("ToDate")->GetDisplayText();
}

// Index 1 is searched with text. Calls that pass an int32_t RecordId do not land here, as an
// integer does not convert to std::string.
bool GLBankaccountExits(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  return LookupExists(BankAccounts(db), 1, number, raiseIfNot, kBankAccount);
}

bool GLBankaccountExits(TzvDefaultDatabase& db, const std::string& bankCode,
                        const std::string& bankAccGroup, const std::string& bankAccount,
                        bool raiseIfNot) {
  TzvTable& t = BankAccounts(db);
  t.SetIndexNumber(4);
  // Stored accounts carry any number of leading zeros up to ten characters: try each width.
  std::string account = bankAccount.substr(std::min(bankAccount.find_first_not_of('0'), bankAccount.size()));
  while (true) {
    // For "123" the keys tried are "123", "0123" and so on up to "0000000123", eight in all, and
    // the first hit wins. An account with more than ten characters after stripping is tried once,
    // as it is.
    if (t.Findkey({bankCode, bankAccGroup, account})) return true;
    account.insert(0, "0");
    // The width is tested after the zero is added and before the next search, so ten characters
    // are still tried and eleven never are by padding.
    if (account.size() > kLongestBankAccount) break;
  }
  if (!raiseIfNot) return false;
  // RaiseNotExists leaves by throwing, which is why no return follows it.
  RaiseNotExists(kBankAccount, _BOff(bankCode + "-" + bankAccGroup + "-" + account));
}

std::string GLBankaccountName(TzvDefaultDatabase& db, int32_t recordId) {
  if (!GLBankaccountExits(db, recordId, false)) return {};
  TzvTable& t = BankAccounts(db);
  // Each part is read from the record the existence check stopped on; a name might read "Rekstur
  // [1234-26-567]". Display text is used, so the parts appear as their fields format them.
  auto shown = [&](const char* name) { return t.FieldByNameZv(name)->GetDisplayText(); };
  return shown("BankAccountName") + " [" + shown("BankCode") + "-" + shown("BankAccGroup") + "-" +
         shown("BankAccount") + "]";
}

std::string GLBankaccountAccount(TzvDefaultDatabase& db, int32_t recordId) {
  return LookupText(GLBankaccountExits(db, recordId, false), BankAccounts(db), "AccountNumber");
}

std::string GLBankaccountNameInCompany(TzvDefaultDatabase& db, const std::string& company,
                                       int32_t recordId) {
  if (company.empty()) return GLBankaccountName(db, recordId);
  if (!CompanyExists(db, company, false)) return {};
  std::string name;
  RunInCompany(db, company, [&](TzvDefaultDatabase& other) { name = GLBankaccountName(other, recordId); });
  // The prefix is added only to a name that was found, so callers can still test for an empty
  // string. With company "ABC" the result reads "[ABC] Rekstur [1234-26-567]".
  return name.empty() ? name : "[" + company + "] " + name;
}

bool GLBankaccountExitsInCompany(TzvDefaultDatabase& db, const std::string& company, int32_t recordId) {
  // An empty company means the current one and must be handled before CompanyExists, which would
  // otherwise be asked about an empty key.
  if (company.empty()) return GLBankaccountExits(db, recordId, false);
  if (!CompanyExists(db, company, false)) return false;
  bool found = false;
  RunInCompany(db, company,
               [&](TzvDefaultDatabase& other) { found = GLBankaccountExits(other, recordId, false); });
  return found;
}

bool GLBankStatementBalanceExists(TzvDefaultDatabase& db, const std::string& bankAccountRecordId,
                                  const std::string& accountPeriod) {
  TzvTable& t = db.SharedTable(IDTABLEGLBANKSTATEMENTBALANCE);
  // The key needs both parts in this order, bank account first and period second.
  t.SetIndexNumber(1);
  return t.Findkey({bankAccountRecordId, accountPeriod});
}

bool GLBankTransactionKeyExists(TzvDefaultDatabase& db, const std::string& key, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEGLBANKTRANSACTIONKEY), 1, key, raiseIfNot, kBankTransactionKey);
}

std::string GLBankTransactionKeyDescription(TzvDefaultDatabase& db, const std::string& key) {
  return LookupText(GLBankTransactionKeyExists(db, key, false), db.SharedTable(IDTABLEGLBANKTRANSACTIONKEY),
                    "Description");
}

bool GLBankTransactionKeySetupExists(TzvDefaultDatabase& db, const std::string& key) {
  TzvTable& t = db.SharedTable(IDTABLEGLBANKTRANSACTIONKEYSETUP);
  t.SetIndexNumber(1);
  return t.Findkey({key});
}

// From here on the register checks differ only in table and caption. Each seeks index 1, and the
// name lookups call them with raiseIfNot false so that a miss gives an empty text instead of an
// exception.
bool GLStofnunExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEGLSTOFNUN), 1, number, raiseIfNot, kInstitution);
}

std::string GLStofnunName(TzvDefaultDatabase& db, const std::string& number) {
  return LookupText(GLStofnunExists(db, number, false), db.SharedTable(IDTABLEGLSTOFNUN), "Name");
}

bool GLMalaflokkurExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEGLMALAFL), 1, number, raiseIfNot, kBudgetCategory);
}

std::string GLMalaflokkurName(TzvDefaultDatabase& db, const std::string& number) {
  return LookupText(GLMalaflokkurExists(db, number, false), db.SharedTable(IDTABLEGLMALAFL), "Name");
}

bool TaxCollectorExists(TzvDefaultDatabase& db, const std::string& code, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLETAXCOLLECTORS), 1, code, raiseIfNot, kTaxCollector);
}

std::string TaxCollectorName(TzvDefaultDatabase& db, const std::string& code) {
  return LookupText(TaxCollectorExists(db, code, false), db.SharedTable(IDTABLETAXCOLLECTORS), "Name");
}

bool FAAssetGroupExists(TzvDefaultDatabase& db, const std::string& code, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEGLFAGROUPS), 1, code, raiseIfNot, kAssetGroup);
}

bool FAAssetsExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEGLFAASSETS), 1, number, raiseIfNot, kAsset);
}

bool FAAssetsLedgerCodeExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEGLFALEDGERCODES), 1, number, raiseIfNot, kAssetLedgerCode);
}

bool DepreciationGroupExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEDEPRECIATIONGROUPS), 1, number, raiseIfNot, kDepreciationGroup);
}

bool GLDimAccountExists(TzvDefaultDatabase& db, const std::string& dim, const std::string& account,
                        bool raiseIfNot) {
  // The department comes first in the key. The message needs one text for the two parts, so "10"
  // and "1200" are reported as "10 1200".
  return LookupExists(db.SharedTable(IDTABLEGLDIMACCOUNT), 1, {Variant(dim), Variant(account)},
                      raiseIfNot, kDimAccount, dim + " " + account);
}

std::string GLDimAccount(TzvDefaultDatabase& db, const std::string& account, const std::string& dimIfNoDim) {
  // The caller's department is the answer for the early return and also when the account has
  // neither a single link nor a Dim1 of its own.
  std::string result = dimIfNoDim;
  // Dimension 1 in use (the company's "GE-DIM1"), read here as the ledger's tables read it.
  const bool dim1Visible = !db.Company().empty() && db.GetGeCtrlNumber(setting::kGeDim1) != 0;
  if (!dim1Visible || !AccountExists(db, account, false)) return result;
  // Taken now, while the shared account table is known to stand on this account.
  const std::string ownDim = LedgerLookupsText(Accounts(db), "Dim1");
  TzvTable& links = db.SharedTable(IDTABLEGLDIMACCOUNT);
  // Index 2 is the one that can be limited by account alone; index 1 starts with the department.
  links.SetIndexNumber(2);
  {
    // The table is shared, so its state is put back when this object goes out of scope. The inner
    // block makes that happen before the function returns, on an exception too.
    TzvTableState restore(links);
    restore.Range({Variant(account)}, {Variant(account)});
    links.First();
    int count = 0;
    std::string only;
    // Two rows are enough to know that the link is not unique, so the walk stops there. One link
    // to "10" gives "10"; links to "10" and "20" give the account's own Dim1, or dimIfNoDim when
    // that is empty, just as no links do.
    for (; !links.Eof() && count < 2; links.Next(), ++count) only = LedgerLookupsText(links, "Dim");
    if (count == 1)
      result = only;
    else if (!ownDim.empty())
      result = ownDim;
  }
  return result;
}

bool VoucherExists(TzvDefaultDatabase& db, const std::string& accountPeriod, const std::string& voucher) {
  const std::string period = _BOff(accountPeriod);
  // Digits alone, and at most nine of them, keep std::stoi from throwing: the largest value,
  // 999999999, fits an int32_t. Any other period is answered with false before a search.
  if (period.empty() || period.size() > 9 || period.find_first_not_of("0123456789") != std::string::npos)
    return false;
  const int32_t periodId = std::stoi(period);
  TzvTable& t = db.SharedTable(IDTABLEGLTRANSACTIONS);
  t.SetIndexNumber(5);
  t.FindNearest({Variant(periodId), Variant(voucher)}, true);
  // At the end of the table no row lies at or after the key. Otherwise the search may have stopped
  // on a later voucher, so the voucher is compared below as well as the period.
  if (t.Eof() || t.IsEmpty()) return false;
  // The row reached may lie in a later period: it must be of the period asked about.
  return t.FieldByNameZv("PeriodId")->AsInteger() == periodId &&
         _BOff(LedgerLookupsText(t, "Voucher")) == _BOff(voucher);
}

}  // namespace zv
