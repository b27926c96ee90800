/*
 * Defines the tables that tie stock posting groups to ledger accounts: sales, purchases, sales per
 * warehouse and job accounting. Each layout joins fields, keys and class. Except for the warehouse
 * table, DoCreateFields links fields to lookup views and hides those that the settings leave
 * unused, and Validate checks codes, accounts, VAT codes and departments. The checks read account
 * and VAT code together through ReadAccount and collect their messages in a TzvPostingRules
 * object, whose End must come last.
 */
#include "tables/in/in_posting_tables.h"

#include "engine/table_ids.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/message_boxes.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/general_lookups.h"
#include "lookups/ledger_lookups.h"
#include "lookups/payables_lookups.h"
#include "lookups/project_lookups.h"
#include "lookups/receivable_lookups.h"
#include "tables/ge/feature_switches.h"
#include "vocabulary/combo_types_0001_0099.h"
#include "vocabulary/setting_keys.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kINPostingTablesSalesFields[] = {ZV_INSLCODE_FIELDS(ZV_FIELD_DECL)};
// The second key orders rows by item group and then customer group, the pair under which the
// ledger's port looks for a group.
constexpr TzvKeyDecl kSalesKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("SalesLedgerCode"), AltCollate("CustomerLedgerCode")}},
};
constexpr TzvFieldDecl kPurchaseFields[] = {ZV_INPLCODE_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kPurchaseKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("PurchaseLedgerCode"), AltCollate("VendorLedgerCode")}},
};
constexpr TzvFieldDecl kSalesWHFields[] = {ZV_INSLCOWH_FIELDS(ZV_FIELD_DECL)};
// The warehouse as third part lets one pair of groups have separate rows for different warehouses.
constexpr TzvKeyDecl kSalesWHKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("SalesLedgerCode"), AltCollate("CustomerLedgerCode"), AltCollate("Warehouse")}},
};
constexpr TzvFieldDecl kJobFields[] = {ZV_INJLCODE_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kJobKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("JobAccountingLedgerCode"), AltCollate("JobLedgerCode")}},
};

constexpr int32_t kInventoryHandling = 109;  // "IN-INVENTORYHANDLING"
// The AccountType value that marks an account as open to posting; ReadAccount compares against it.
constexpr int32_t kPostingAccount = 0;

const std::string kLineFeed = "\n";

// Tests what BOff leaves of the text rather than the raw text.
bool INPostingTablesBlank(const std::string& s) { return BOff(s).empty(); }

// The first failed field of one validation carries every message of it.
class TzvPostingRules {
public:
  explicit TzvPostingRules(TzvTable& table) : fTable(table) {}
  // If the group code fails first and an account later, both messages are tied to the group code's
  // field. A null field leaves the choice open, so a later failure with a field can still become
  // the first. Whether a message is thrown at once or collected is up to the table, so code after
  // a Fail must not count on being reached.
  void Fail(TField* field, const std::string& text) {
    if (fFirst == nullptr) fFirst = field;
    fTable.ThrowOrAddValidateMessage(text, fFirst, fMessages);
  }
  // Without this call at the end of Validate, messages that were only collected would never be
  // raised.
  void End() { fTable.ThrowValidateMessageIfNeeded(fMessages, fFirst); }

private:
  TzvTable& fTable;
  std::string fMessages;
  TField* fFirst = nullptr;
};

// The account of a posting group, as the shared account and VAT-code tables give it.
struct AccountFacts {
  bool Exists = false;
  bool PostingAccount = false;
  std::string TaxCode;
  bool TaxCodeFound = false;
  int32_t TaxType = -1;
  double Percent = 0;
};

// Both lookups leave their shared table on the found record, and the fields are read from there.
// Each read must therefore directly follow its lookup. The facts are copied out, so a later call
// for another account does not change them.
AccountFacts ReadAccount(TzvDefaultDatabase& db, const std::string& account) {
  AccountFacts facts;
  facts.Exists = GLAccountExists(db, account, false);
  // An unknown account returns the defaults, so callers must look at Exists before PostingAccount
  // or the VAT facts.
  if (!facts.Exists) return facts;
  TzvTable& accounts = db.SharedTable(IDTABLEGLCHARTOFACCOUNTS);
  facts.PostingAccount = accounts.FieldByNameZv("AccountType")->AsInteger() == kPostingAccount;
  facts.TaxCode = accounts.FieldByNameZv("TaxCode")->AsString();
  if (!facts.TaxCode.empty() && GeTaxCodeExists(db, facts.TaxCode)) {
    TzvTable& codes = db.SharedTable(IDTABLEGETAXCODES);
    facts.TaxCodeFound = true;
    facts.TaxType = codes.FieldByNameZv("TaxType")->AsInteger();
    facts.Percent = codes.FieldByNameZv("Percent")->AsFloat();
  }
  return facts;
}

// Puts the message number before the arguments, so most calls can leave the arguments out. In the
// texts %s takes an argument, here often a line feed, and %% prints a single percent sign.
std::string Text(const char* s, int32_t n, std::vector<FormatArg> args = {}) { return zvFormatString(s, args, n); }

// Names that the table does not have are skipped without a message.
void SetViewIds(TzvTable& table, std::initializer_list<std::pair<const char*, int32_t>> ids) {
  for (const auto& [name, view] : ids)
    if (TzvField* f = table.FieldByNameZv(name)) f->Viewid = view;
}

}  // namespace

// These lines define the class objects whose addresses the layouts below store in their Class
// member.
ZV_TABLE_CLASS(_TTableInSalesLedgerCodes, kTzvTableClass);
ZV_TABLE_CLASS(_TTableINPurchaseLedgerCodes, kTzvTableClass);
ZV_TABLE_CLASS(_TTableInSalesLedgerCodesWH, kTzvTableClass);
ZV_TABLE_CLASS(_TTableInJobAccountingLedgerCodes, kTzvTableClass);

// constinit makes the layout ready before any run-time initialisation, so a table may be
// constructed from it at any point of start-up.
constinit const TzvTableLayout kInSalesLedgerCodesLayout{
    .PhysicalName = "INSLCODE", .TableId = IDTABLEINSALESLEDGERCODES, .DisplayName = "Sölubókunarflokkar",
    .Fields = kINPostingTablesSalesFields, .Keys = kSalesKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableInSalesLedgerCodesClass};
constinit const TzvTableLayout kINPurchaseLedgerCodesLayout{
    .PhysicalName = "INPLCODE", .TableId = IDTABLEINPURCHASELEDGERCODES,
    .DisplayName = "Innkaupabókunarflokkar", .Fields = kPurchaseFields, .Keys = kPurchaseKeys,
    .Folder = TzvDataFolder::Company, .Class = &k_TTableINPurchaseLedgerCodesClass};
constinit const TzvTableLayout kInSalesLedgerCodesWHLayout{
    .PhysicalName = "INSLCOWH", .TableId = IDTABLEINSALESLEDGERCODESWH,
    .DisplayName = "Sölubókunarflokkar birgðageymslna", .Fields = kSalesWHFields, .Keys = kSalesWHKeys,
    .Folder = TzvDataFolder::Company, .Class = &k_TTableInSalesLedgerCodesWHClass};
constinit const TzvTableLayout kInJobLedgerCodesLayout{
    .PhysicalName = "INJLCODE", .TableId = IDTABLEINJOBACCOUNTINGLEDGERCODES,
    .DisplayName = "Bókunarflokkar verkbókhalds", .Fields = kJobFields, .Keys = kJobKeys,
    .Folder = TzvDataFolder::Company, .Class = &k_TTableInJobAccountingLedgerCodesClass};

// ---- sales posting groups

_TTableInSalesLedgerCodes::_TTableInSalesLedgerCodes(TzvDatabase* database)
    : TzvRecordTable(database, kInSalesLedgerCodesLayout) {}

void _TTableInSalesLedgerCodes::DoCreateFields() {
  // The base creates the fields, so it has to run before any view is set or field hidden.
  TzvRecordTable::DoCreateFields();
  SetViewIds(*this, {{"CustomerLedgerCode", IDTABLEARLEDGERCODES}, {"SalesAccountVSK", IDTABLEGLCHARTOFACCOUNTS},
                     {"SalesAccountNoVSK", IDTABLEGLCHARTOFACCOUNTS}, {"SalesDim1", IDTABLEGEDIMENSION1},
                     {"ConsumptionAccount", IDTABLEGLCHARTOFACCOUNTS}, {"InventoryAccount", IDTABLEGLCHARTOFACCOUNTS},
                     {"ExtraTransAccount", IDTABLEGLCHARTOFACCOUNTS}, {"SpecialSalesGLAccount", IDTABLEGLCHARTOFACCOUNTS}});
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  InSalesLedgerCodesObject& o = Obj();
  if (!Dim1Visible(db)) HideField(o.SalesDim1);
  // Only the value 0 hides these accounts, while Validate checks them only for the value 1. With
  // any other value they are shown but not checked.
  if (db.GetGeCtrlNumber(kInventoryHandling) == 0) {
    HideField(o.ConsumptionAccount);
    HideField(o.InventoryAccount);
  }
  // Hidden whatever the settings are, even though it has a view of its own above.
  HideField(o.SpecialSalesGLAccount);
}

// Checks the group codes first, then the accounts with and without VAT, the stock accounts and the
// department. An empty sales account is accepted, so the account checks apply only to what has
// been filled in.
void _TTableInSalesLedgerCodes::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  InSalesLedgerCodesObject& o = Obj();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  TzvPostingRules rules(*this);
  if (o.SalesLedgerCode->AsString().empty()) rules.Fail(o.SalesLedgerCode, Text("Slá verður inn bókunarflokk.", 3011123));
  const std::string customerCode = o.CustomerLedgerCode->AsString();
  // An empty customer group and an unknown one get the same message, unlike the vendor group on
  // the purchase side.
  if (customerCode.empty() || !CustomerLedgerCodeExists(db, customerCode, false))
    rules.Fail(o.CustomerLedgerCode, Text("Innsleginn bókunarflokkur skuldunauta er ekki til.", 3011125));
  if (const std::string account = o.SalesAccountVSK->AsString(); !account.empty()) {
    const AccountFacts a = ReadAccount(db, account);
    TField* f = o.SalesAccountVSK;
    if (!a.Exists) {
      rules.Fail(f, Text("Innsleginn bókhaldslykill fyrir sölutekjur með VSK er ekki til.", 3011126));
    } else {
      // Being closed to posting does not end the checks: the VAT code is examined as well, so one
      // account can yield several messages.
      if (!a.PostingAccount)
        rules.Fail(f, Text("Valinn bókhaldslykill fyrir sölutekjur með VSK verður%sað vera af tegundinni "
                           "bókunarlykill.", 3029020, {kLineFeed}));
      // One wording serves two failures that differ only in message number: 3011127 when no VAT
      // code was found, 3011128 when the code is not an output one.
      const char* outputVat = "Valinn bókhaldslykill fyrir sölutekjur með VSK verður%sað vera tengdur VSK flokki "
                              "sem er útskattsflokkur.";
      // Covers both an account without a VAT code and one whose code is missing from the VAT
      // table. An account for sales with VAT needs a code that exists.
      if (!a.TaxCodeFound) {
        rules.Fail(f, Text(outputVat, 3011127, {kLineFeed}));
      } else {
        if (a.TaxType != _cbOut) rules.Fail(f, Text(outputVat, 3011128, {kLineFeed}));
        // The message is about a rate of 0%, so this test counts on GeZero being false for 0.
        // Wrong type and zero rate are tested separately and can both be reported.
        if (!GeZero(a.Percent))
          rules.Fail(f, Text("Valinn bókhaldslykill fyrir sölutekjur með VSK er%stengdur útskatts VSK flokki sem "
                             "er með 0%% VSK prósentu.", 3011129, {kLineFeed}));
      }
    }
  }
  if (const std::string account = o.SalesAccountNoVSK->AsString(); !account.empty()) {
    const AccountFacts a = ReadAccount(db, account);
    TField* f = o.SalesAccountNoVSK;
    if (!a.Exists) {
      rules.Fail(f, Text("Innsleginn bókhaldslykill fyrir sölutekjur án VSK er ekki til.", 3011130));
    } else {
      if (!a.PostingAccount)
        rules.Fail(f, Text("Valinn bókhaldslykill fyrir sölutekjur án VSK verður%sað vera af tegundinni "
                           "bókunarlykill.", 3029021, {kLineFeed}));
      // An account without a VAT code passes. A code that is not in the VAT table gives 3011131. A
      // code that is found must be an output code with a zero rate, so an output code at 24% gives
      // 3011132, and so does an input code at 0%.
      if (!a.TaxCode.empty() && !a.TaxCodeFound)
        rules.Fail(f, Text("Valinn bókhaldslykill fyrir sölutekjur án VSK er%stengdur VSK flokki sem er ekki til.",
                           3011131, {kLineFeed}));
      else if (a.TaxCodeFound && !(a.TaxType == _cbOut && IsZero(a.Percent)))
        rules.Fail(f, Text("Valinn bókhaldslykill fyrir sölutekjur án VSK verður annað hvort%sað vera tengdur VSK "
                           "flokki sem er útskattsflokkur (og með 0%% VSK%sprósentu) eða tengjast ekki neinum VSK "
                           "flokki.", 3011132, {kLineFeed, kLineFeed}));
    }
  }
  // The stock accounts matter only when this setting is 1.
  if (db.GetGeCtrlNumber(kInventoryHandling) == 1) {
    struct StockAccount {
      TzvField* Field;
      const char* Notice;
      int32_t NoticeNo;
      const char* Missing;
      int32_t MissingNo;
      const char* NotPosting;
      int32_t NotPostingNo;
    };
    // Each row ties a field to its own three messages, so the loop below applies the same checks
    // to both accounts.
    const StockAccount stock[] = {
        {o.ConsumptionAccount, "Vinsamlegast athugið!  Vantar að velja bókhaldslykil fyrir vörunotkun.", 3019433,
         "Innsleginn bókhaldslykill fyrir vörunotkun er ekki til.", 3019434,
         "Valinn bókhaldslykill fyrir vörunotkun verður%sað vera af tegundinni bókunarlykill.", 3029022},
        {o.InventoryAccount, "Vinsamlegast athugið!  Vantar að velja bókhaldslykil fyrir birgðir.", 3019435,
         "Innsleginn bókhaldslykill fyrir birgðir er ekki til.", 3019436,
         "Valinn bókhaldslykill fyrir birgðir verður%sað vera af tegundinni bókunarlykill.", 3029023},
    };
    for (const StockAccount& s : stock) {
      const std::string account = s.Field->AsString();
      if (INPostingTablesBlank(account)) {
        // A blank stock account only brings up a notice. It does not count as a failure, so the
        // record can still pass validation.
        InformationBox(Text(s.Notice, s.NoticeNo));
        continue;
      }
      const AccountFacts a = ReadAccount(db, account);
      if (!a.Exists)
        rules.Fail(s.Field, Text(s.Missing, s.MissingNo));
      else if (!a.PostingAccount)
        rules.Fail(s.Field, Text(s.NotPosting, s.NotPostingNo, {kLineFeed}));
    }
  }
  // The department is demanded only where its field is visible, since DoCreateFields hides it
  // otherwise and the user could not fill it in.
  if (Dim1Visible(db)) {
    const std::string dim = o.SalesDim1->AsString();
    if (INPostingTablesBlank(dim))
      rules.Fail(o.SalesDim1, Text("Deild verður að slá inn.", 3011133));
    else if (!Dim1Exists(db, BOff(dim), false))
      rules.Fail(o.SalesDim1, Text("Deild er ekki til.", 3006441));
  }
  rules.End();
}

// ---- purchase posting groups

_TTableINPurchaseLedgerCodes::_TTableINPurchaseLedgerCodes(TzvDatabase* database)
    : TzvRecordTable(database, kINPurchaseLedgerCodesLayout) {}

void _TTableINPurchaseLedgerCodes::DoCreateFields() {
  // As with the sales groups, the fields must exist before views and hiding can be applied.
  TzvRecordTable::DoCreateFields();
  SetViewIds(*this, {{"VendorLedgerCode", IDTABLEAPLEDGERCODES}, {"PurchaseAccountVSK", IDTABLEGLCHARTOFACCOUNTS},
                     {"PurchaseAccountNoVSK", IDTABLEGLCHARTOFACCOUNTS}, {"PurchaseDim1", IDTABLEGEDIMENSION1},
                     {"InventoryAccount", IDTABLEGLCHARTOFACCOUNTS}, {"ReturnFeeAccount", IDTABLEGLCHARTOFACCOUNTS},
                     {"HandleFeeAccount", IDTABLEGLCHARTOFACCOUNTS}, {"TransportFeeAccount", IDTABLEGLCHARTOFACCOUNTS}});
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  INPurchaseLedgerCodesObject& o = Obj();
  if (!Dim1Visible(db)) HideField(o.PurchaseDim1);
  // These two fields are shown only when the plating setting is other than 0.
  if (db.GetGeCtrlNumber(setting::kInPlating) == 0) {
    HideField(o.POTypeWOP);
    HideField(o.POTypeWOPPending);
  }
}

// Follows the order of the sales checks but asks for input VAT, and has no checks on the inventory
// and fee accounts.
void _TTableINPurchaseLedgerCodes::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  INPurchaseLedgerCodesObject& o = Obj();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  TzvPostingRules rules(*this);
  if (INPostingTablesBlank(o.PurchaseLedgerCode->AsString()))
    rules.Fail(o.PurchaseLedgerCode, Text("Slá verður inn bókunarflokk.", 3011134));
  const std::string vendorCode = o.VendorLedgerCode->AsString();
  // Blank and unknown vendor groups are told apart here, and the lookup runs only for a code that
  // is not blank.
  if (INPostingTablesBlank(vendorCode))
    rules.Fail(o.VendorLedgerCode, Text("Slá verður inn bókunarflokk lánardrottna.", 3011135));
  else if (!VendorLedgerCodeExists(db, vendorCode, false))
    rules.Fail(o.VendorLedgerCode, Text("Innsleginn bókunarflokkur lánardrottna er ekki til.", 3011136));
  if (const std::string account = o.PurchaseAccountVSK->AsString(); !account.empty()) {
    const AccountFacts a = ReadAccount(db, account);
    TField* f = o.PurchaseAccountVSK;
    const char* inputVat = "Valinn bókhaldslykill fyrir innkaup með VSK verður%sað vera tengdur VSK flokki sem er "
                           "innskattsflokkur.";
    if (!a.Exists) {
      rules.Fail(f, Text("Innsleginn bókhaldslykill fyrir innkaup með VSK er ekki til.", 3011137));
    } else {
      if (!a.PostingAccount)
        rules.Fail(f, Text("Valinn bókhaldslykill fyrir innkaup með VSK verður%sað vera af tegundinni "
                           "bókunarlykill.", 3029024, {kLineFeed}));
      // As for sales with VAT, a missing VAT code is refused, whether the account has none or
      // names one that does not exist.
      if (!a.TaxCodeFound) {
        rules.Fail(f, Text(inputVat, 3011138, {kLineFeed}));
      } else {
        // Purchases need an input code, where sales need an output one.
        if (a.TaxType != _cbIn) rules.Fail(f, Text(inputVat, 3011139, {kLineFeed}));
        if (!GeZero(a.Percent))
          rules.Fail(f, Text("Valinn bókhaldslykill fyrir innkaup með VSK er%stengdur innskatts VSK flokki sem er "
                             "með 0%% VSK prósentu.", 3011140, {kLineFeed}));
      }
    }
  }
  if (const std::string account = o.PurchaseAccountNoVSK->AsString(); !account.empty()) {
    const AccountFacts a = ReadAccount(db, account);
    TField* f = o.PurchaseAccountNoVSK;
    if (!a.Exists) {
      rules.Fail(f, Text("Innsleginn bókhaldslykill fyrir innkaup án VSK er ekki til.", 3011141));
    } else {
      if (!a.PostingAccount)
        rules.Fail(f, Text("Valinn bókhaldslykill fyrir innkaup án VSK verður%sað vera af tegundinni "
                           "bókunarlykill.", 3029025, {kLineFeed}));
      // An account without any VAT code matches neither branch and is accepted.
      if (!a.TaxCode.empty() && !a.TaxCodeFound) {
        rules.Fail(f, Text("Valinn bókhaldslykill fyrir innkaup án VSK%ser tengdur VSK flokki sem er ekki til.",
                           3013016, {kLineFeed}));
      } else if (a.TaxCodeFound) {
        // Type and rate have separate messages here, where the sales side has one for both. An
        // output code at 24% therefore gives 3013017 as well as 3013018.
        if (a.TaxType != _cbIn)
          rules.Fail(f, Text("Valinn bókhaldslykill fyrir innkaup án VSK verður%sað vera tengdur VSK flokki sem er "
                             "innskattsflokkur.", 3013017, {kLineFeed}));
        // The opposite of the test for purchases with VAT: here a rate above 0 is refused.
        if (GeZero(a.Percent))
          rules.Fail(f, Text("Valinn bókhaldslykill fyrir innkaup án VSK verður að%svera tengdur innskatts VSK "
                             "flokki sem er með 0%% VSK prósentu.", 3013018, {kLineFeed}));
      }
    }
  }
  // The department follows the same rule as on the sales groups: it is required only while its
  // field is visible.
  if (Dim1Visible(db)) {
    const std::string dim = o.PurchaseDim1->AsString();
    if (INPostingTablesBlank(dim))
      rules.Fail(o.PurchaseDim1, Text("Deild verður að slá inn.", 3011143));
    else if (!Dim1Exists(db, BOff(dim), false))
      rules.Fail(o.PurchaseDim1, Text("Deild er ekki til.", 3006441));
  }
  rules.End();
}

// ---- sales posting groups per warehouse

_TTableInSalesLedgerCodesWH::_TTableInSalesLedgerCodesWH(TzvDatabase* database)
    : TzvRecordTable(database, kInSalesLedgerCodesWHLayout) {}

// ---- job-accounting posting groups

_TTableInJobAccountingLedgerCodes::_TTableInJobAccountingLedgerCodes(TzvDatabase* database)
    : TzvRecordTable(database, kInJobLedgerCodesLayout) {}

void _TTableInJobAccountingLedgerCodes::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  SetViewIds(*this, {{"JobLedgerCode", IDTABLEPJLEDGERCODES}, {"ExpectedSalesAccount", IDTABLEGLCHARTOFACCOUNTS},
                     {"WorkInProgressAccount", IDTABLEGLCHARTOFACCOUNTS}, {"CostPriceDebitAccount", IDTABLEGLCHARTOFACCOUNTS},
                     {"CostPriceCreditAccount", IDTABLEGLCHARTOFACCOUNTS}});
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // Position n - 1 holds the visibility of dimension n, which the loop below relies on.
  const bool visible[] = {Dim1Visible(db), Dim2Visible(db), Dim3Visible(db)};
  // Field names are put together from their parts: "CostPriceDebit" with n = 2 gives
  // "CostPriceDebitDim2Source". Four accounts with three dimensions make 12 fields, and those of a
  // hidden dimension are hidden for all four accounts.
  for (const char* account : {"ExpectedSales", "WorkInProgress", "CostPriceDebit", "CostPriceCredit"})
    for (int n = 1; n <= 3; ++n)
      if (!visible[n - 1]) HideField(FieldByNameZv(std::string(account) + "Dim" + std::to_string(n) + "Source"));
}

// Each of the four accounts is checked on its own first, then the accounts are compared in pairs.
void _TTableInJobAccountingLedgerCodes::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  InJobLedgerCodesObject& o = Obj();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  TzvPostingRules rules(*this);
  if (o.JobAccountingLedgerCode->AsString().empty())
    rules.Fail(o.JobAccountingLedgerCode, Text("Slá verður inn bókunarflokk.", 3011123));
  const std::string jobCode = o.JobLedgerCode->AsString();
  if (jobCode.empty())
    rules.Fail(o.JobLedgerCode, Text("Slá verður inn bókunarflokk verka.", 3041520));
  else if (!PjLedgerCodeExists(db, jobCode, false))
    rules.Fail(o.JobLedgerCode, Text("Innsleginn bókunarflokkur verka er ekki til.", 3041521));
  // Applies the rule of the sales account without VAT: no VAT code at all, or an output code with
  // a zero rate.
  auto checkAccount = [&](TzvField* f) {
    const std::string account = f->AsString();
    // An empty account is no failure by itself; the pair checks further down decide whether it may
    // stay empty.
    if (account.empty()) return;
    // The field's display text is put into the messages, so one wording serves all four accounts.
    const std::string shown = f->GetDisplayText();
    const AccountFacts a = ReadAccount(db, account);
    if (!a.Exists) {
      rules.Fail(f, Text("Innsleginn bókhaldslykill fyrir \"%s\" er ekki til.", 3041516, {shown}));
      // The remaining facts are only defaults for an unknown account, and going on would add a
      // misleading message about posting.
      return;
    }
    if (!a.PostingAccount)
      rules.Fail(f, Text("Valinn bókhaldslykill fyrir \"%s\" er ekki bókunarlykill", 3041517, {shown}));
    if (a.TaxCode.empty()) return;
    if (!a.TaxCodeFound)
      rules.Fail(f, Text("Valinn bókhaldslykill fyrir \"%s\" er%stengdur VSK flokki sem er ekki til.", 3041518,
                         {shown, kLineFeed}));
    else if (!(a.TaxType == _cbOut && IsZero(a.Percent)))
      rules.Fail(f, Text("Valinn bókhaldslykill fyrir \"%s\" verður annað hvort%sað vera tengdur VSK flokki sem er "
                         "útskattsflokkur (og með 0%% VSK%sprósentu) eða tengjast ekki neinum VSK flokki.",
                         3041519, {shown, kLineFeed, kLineFeed}));
  };
  for (TzvField* f : {o.ExpectedSalesAccount, o.WorkInProgressAccount, o.CostPriceDebitAccount,
                      o.CostPriceCreditAccount})
    checkAccount(f);
  auto filled = [](TzvField* f) { return !f->AsString().empty(); };
  // Comparing the two answers with != is true when just one account is filled. Both empty or both
  // filled passes; expected sales without work in progress fails.
  if (filled(o.ExpectedSalesAccount) != filled(o.WorkInProgressAccount))
    rules.Fail(nullptr, Text("Verður að fylla út bæði eða hvorugt: Væntar sölutekjur og Verk í vinnslu.", 3041522));
  // The failure concerns two fields, so none is named. If an earlier check failed on a field, this
  // message is tied to that one.
  if (filled(o.CostPriceDebitAccount) != filled(o.CostPriceCreditAccount))
    rules.Fail(nullptr,
               Text("Verður að fylla út bæði eða hvorugt: Debet og kredit bókun kostnaðarverðs.", 3041523));
  rules.End();
}

}  // namespace zv
