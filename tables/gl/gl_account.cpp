/*
 * Keeps the ledger's chart of accounts: how an account row is stored, what a new one starts with,
 * which fields a company gets to see, and what must hold before a row is saved or deleted. Fields
 * are created and given their lookup tables first, then company settings and country hide some of
 * them at open. Validate gathers its failures in a Messages object and raises them together at the
 * end. Other rows refer to an account by its number, not its RecordId, so both renumbering and
 * deleting first ask GLAccountHasTransactions. Lookups go through the database's shared tables,
 * whose current row is state that the duplicate check and AccountTypeOfFoundAccount depend on.
 */
#include "tables/gl/gl_account.h"

#include "engine/table_def.h"
#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/general_lookups.h"
#include "lookups/employee_lookups.h"
#include "lookups/ledger_lookups.h"
#include "lookups/public_lookups.h"
#include "tables/base/base_transaction.h"
#include "tables/base/record_cascades.h"
#include "tables/ge/feature_switches.h"
#include "tables/gl/gl_aux_tables.h"
#include "tables/gl/gl_balances.h"
#include "tables/gl/gl_budget.h"
#include "tables/gl/gl_trans.h"
#include "vocabulary/combo_types_0400_0499.h"

namespace zv {

namespace {

// Both numbers are company settings read with GetGeCtrlNumber at open; a value of 0 hides the
// fields that belong to them.
constexpr int32_t kBalanceSheetSubName = 16395;  // "GL-BSUSESUBNAME"
constexpr int32_t kProjectPostingInfo = 103;     // "PJ-GLAPPOSTINGINFO"

constexpr TzvFieldDecl kGLAccountFields[] = {ZV_GLACCOUNT_FIELDS(ZV_FIELD_DECL)};
// Number lacks the duplicates flag that Name carries, so two accounts may share a name but not a
// number.
constexpr TzvKeyDecl kGLAccountKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("Number")}},
    {kdDuplicates | kdModifiable, {AltCollate("Name")}},
};

bool Blank(TzvField* f) { return BOff(f->AsString()).empty(); }
// The rule and kind values are single bytes: a stored -1 reads as 255 and is out of range.
int Byte(TzvField* f) { return static_cast<uint8_t>(f->AsInteger()); }

// Gathers the account's messages; the field handed on is that of the first failing rule.
class Messages {
public:
  explicit Messages(TzvTable& table) : table_(table) {}
  // A later failure is added with its own words but still hands on the first field: if Number
  // fails and then Group, both messages go with Number.
  void Fail(TzvField* field, const std::string& message) {
    if (first_ == nullptr) first_ = field;
    table_.ThrowOrAddValidateMessage(message, first_, text_);
  }
  // Has to come after the last rule, because messages that were gathered rather than thrown at
  // once surface here.
  void Raise() { table_.ThrowValidateMessageIfNeeded(text_, first_); }

private:
  TzvTable& table_;
  std::string text_;
  TField* first_ = nullptr;
};

}  // namespace

ZV_TABLE_CLASS(_TTableGLAccount, kTzvTableClass);

// constinit makes the compiler fill the layout in before any code runs, so it can be used during
// the start-up of other files whatever their order.
constinit const TzvTableLayout kGLAccountLayout{
    .PhysicalName = "GLACCNTS", .TableId = IDTABLEGLCHARTOFACCOUNTS, .DisplayName = "Bókhaldslyklar",
    .Fields = kGLAccountFields, .Keys = kGLAccountKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGLAccountClass};

_TTableGLAccount::_TTableGLAccount(TzvDatabase* database) : TzvRecordTable(database, kGLAccountLayout) {
  UseDefaultRec = true;
}

// The base goes first so that the values below stand over whatever it puts in the row. An unfixed
// currency with an empty code also agrees with Validate, which demands a code once CurrencyFixed
// is true.
void _TTableGLAccount::DoOnNewRecord() {
  TzvRecordTable::DoOnNewRecord();
  GLAccountObject& o = Obj();
  o.CurrencyFixed->SetAsBoolean(false);
  o.CurrencyCode->SetAsString("");
  o.CurrencyAdjusted->SetAsBoolean(true);
  o.OnBalanceDetail->SetAsBoolean(true);
  o.LeftMarginOnBD->SetAsInteger(4);
  o.SubGroup->SetAsInteger(1);
}

// Takes the old name first and the new one second, so a table definition with the short names ends
// up with the names the record object uses, such as OnBalanceDetail.
void _TTableGLAccount::AfterCreateTableDefFile(TTableTabFiler& reader) {
  TzvRecordTable::AfterCreateTableDefFile(reader);
  reader.RenameField("OnBalanceBS", "OnBalanceSheet");
  reader.RenameField("OnBalanceBD", "OnBalanceDetail");
}

void _TTableGLAccount::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  GLAccountObject& o = *fObj;
  // These four fields hold account numbers themselves, so their lookup is this same table.
  for (TzvField* f : {o.Number, o.ReverseAccount, o.OpeningAccount, o.SumReference})
    f->Viewid = IDTABLEGLCHARTOFACCOUNTS;
  o.TaxCode->Viewid = IDTABLEGETAXCODES;
  o.RSKCode->Viewid = IDTABLERSK104CODES;
  o.CurrencyCode->Viewid = IDTABLECURRENCYHEADS;
  o.Dim1->Viewid = IDTABLEGEDIMENSION1;
  o.Dim2->Viewid = IDTABLEGEDIMENSION2;
  o.Dim3->Viewid = IDTABLEGEDIMENSION3;
  o.Reference->Viewid = IDTABLEGEREFERENCE;
  o.QuantityUnitCode->Viewid = IDTABLEINUNITS;
  o.RSK408Code->Viewid = IDTABLERSK408CODES;
  o.AccountSymbol->Viewid = IDTABLEGLACCOUNTSYMBOL;
  o.PjItemCode->Viewid = IDTABLEINITEMS;
  o.PjPhaseId->Viewid = IDTABLEPJPHASES;
  o.PjTaskId->Viewid = IDTABLEPJTASKS;
  // The groups table needs SubViewid as well, to narrow the lookup to one kind of group. This
  // field is shown or hidden when the fields are created, not at open like the others.
  if (GLSveitVisible(GetDefaultDatabase(*this))) {
    o.GLSveitGFSCode->Viewid = IDTABLEGEGROUPS;
    o.GLSveitGFSCode->SubViewid = _cbGroupGLSveitGFS;
  } else {
    HideField(o.GLSveitGFSCode);
  }
}

void _TTableGLAccount::InternalOpen() {
  TzvRecordTable::InternalOpen();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  GLAccountObject& o = *fObj;
  if (!Dim1Visible(db)) HideField(o.Dim1), HideField(o.Dim1AllowPosting);
  if (!Dim2Visible(db)) HideField(o.Dim2), HideField(o.Dim2AllowPosting);
  if (!Dim3Visible(db)) HideField(o.Dim3), HideField(o.Dim3AllowPosting);
  // Validate skips its currency rules under this same condition, so a user is not stopped by a
  // field he cannot see. Keep the two in step.
  if (!CurrencyVisible(db))
    for (TzvField* f : {o.UseCurrency, o.CurrencyFixed, o.CurrencyCode, o.CurrencyAdjusted}) HideField(f);
  if (db.GetGeCtrlNumber(kBalanceSheetSubName) == 0)
    for (TzvField* f : {o.SubName, o.TxtBSSubName, o.TxtBDSubName}) HideField(f);
  if (db.GetGeCtrlNumber(kProjectPostingInfo) == 0)
    for (TzvField* f : {o.PjProjectConnected, o.PjItemCode, o.PjPhaseId, o.PjTaskId}) HideField(f);
  // Hidden whatever the settings or country.
  for (TzvField* f : {o.InputQuantity, o.InputNumberOfQuantity, o.QuantityUnitCode, o.RSK408Code})
    HideField(f);
  // Iceland sees RSKCode but not GLJournalVATChanges, Sweden sees both, and the USA sees neither
  // and loses TaxCode too. Validate tests TaxCode and RSKCode for the same countries.
  const TzvSupportedCountries country = db.SystemCountry();
  if (country != _scIceland && country != _scSweden) HideField(o.RSKCode);
  if (country == _scIceland) HideField(o.GLJournalVATChanges);
  if (country == _scUSA) HideField(o.TaxCode), HideField(o.GLJournalVATChanges);
}

void _TTableGLAccount::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  GLAccountObject& o = Obj();
  Messages m(*this);
  auto text = [](const char* format, std::initializer_list<FormatArg> args, int number) {
    return zvFormatString(format, args, number);
  };
  const std::string number = o.Number->AsString();
  // Tells the row's own stored copy from a real duplicate. AccountExists leaves the shared table
  // on the row it found, so its RecordId must be read right after: when row 7 is saved, finding 7
  // is no clash, while finding 9 is.
  const int32_t ownId = o.RecordId->AsInteger();
  if (Blank(o.Number)) {
    m.Fail(o.Number, text("Slá verður inn bókhaldslykil.", {}, 3006077));
  } else if (AccountExists(db, number, false) &&
             db.SharedTable(IDTABLEGLCHARTOFACCOUNTS).FieldByNameZv("RecordId")->AsInteger() != ownId) {
    m.Fail(o.Number, text("Bókhaldslykillinn %s er til", {number}, 3037088));
  } else if (State() == dsEdit) {
    // Posted rows name their account by its number: a new number would leave them on none.
    std::string before;
    // In the old-value state the field gives the number as it was before the edit. The guard puts
    // the state back when the inner block ends, even if the read throws, so the rules below see
    // the new values again.
    const TDataSetState saved = SetTempState(dsOldValue);
    {
      TzvTableState restore;
      restore.OnExit([&] { RestoreState(saved); });
      before = o.Number->AsString();
    }
    // The old number is the one asked about, since that is what posted rows carry. An account
    // without postings may be renumbered.
    if (StringMin(before, number) != 0 && GLAccountHasTransactions(db, before))
      m.Fail(o.Number, text("Bókhaldslykli %s má ekki breyta í %s, því hreyfingar eru til á honum.", {before, number}, 0));
  }
  if (Byte(o.Group) > 1) m.Fail(o.Group, text("Rangur flokkur.", {}, 3006078));
  if (Byte(o.AccountType) > 1) m.Fail(o.AccountType, text("Röng tegund.", {}, 3006079));
  const TzvSupportedCountries country = db.SystemCountry();
  if (country != _scUSA && !Blank(o.TaxCode) && !GeTaxCodeExists(db, o.TaxCode->AsString()))
    m.Fail(o.TaxCode, text("VSK flokkurinn %s er ekki til.", {o.TaxCode->AsString()}, 3037089));
  if ((country == _scIceland || country == _scSweden) && !Blank(o.RSKCode) &&
      !RSK104Exists(db, o.RSKCode->AsString(), false))
    m.Fail(o.RSKCode, text("RSK kódinn %s er ekki til.", {o.RSKCode->AsString()}, 3037090));
  if (!Blank(o.ReverseAccount) && !AccountExists(db, o.ReverseAccount->AsString(), false))
    m.Fail(o.ReverseAccount, text("Mótlykillinn %s er ekki til.", {o.ReverseAccount->AsString()}, 3037091));
  if (!Blank(o.OpeningAccount) && !AccountExists(db, o.OpeningAccount->AsString(), false))
    m.Fail(o.OpeningAccount,
           text("Áramótasaldólykillinn %s er ekki til.", {o.OpeningAccount->AsString()}, 3037092));
  if (Byte(o.DebCredProposal) > 2) m.Fail(o.DebCredProposal, text("Rangur debet/kredit kódi.", {}, 3006084));
  // A currency code may stand without being fixed, but a fixed currency must have a code.
  if (CurrencyVisible(db)) {
    if (!Blank(o.CurrencyCode) && !CurrencyExists(db, o.CurrencyCode->AsString(), false))
      m.Fail(o.CurrencyCode, text("Gjaldmiðillinn %s er ekki til.", {o.CurrencyCode->AsString()}, 3037093));
    if (Blank(o.CurrencyCode) && o.CurrencyFixed->AsBoolean())
      m.Fail(o.CurrencyCode,
             text("Þegar valið er að nota fastan gjaldmiðil verður að skrá gjaldmiðil.", {}, 3013000));
  }
  // Read once, as the range, existence and required checks below all use them. The ranges differ:
  // 0 to 1 for Dim1, 0 to 3 for Dim2 and Dim3, 0 to 6 for the reference.
  const int dim1Rule = Byte(o.Dim1AllowPosting), dim2Rule = Byte(o.Dim2AllowPosting);
  const int dim3Rule = Byte(o.Dim3AllowPosting), refRule = Byte(o.RefAllowPosting);
  if (dim1Rule > 1) m.Fail(o.Dim1AllowPosting, text("Rangt skilyrði fyrir deild.", {}, 3006086));
  if (dim2Rule > 3) m.Fail(o.Dim2AllowPosting, text("Rangt skilyrði fyrir verkefni.", {}, 3006087));
  if (dim3Rule > 3) m.Fail(o.Dim3AllowPosting, text("Rangt skilyrði fyrir viðfangsefni.", {}, 3006088));
  if (refRule > 6) m.Fail(o.RefAllowPosting, text("Rangt skilyrði fyrir tilvísun.", {}, 3006089));
  // The department is checked whatever its rule; the others only where the rule fixes them.
  auto fixed = [](int rule) { return rule == 1 || rule == 2; };
  if (!Blank(o.Dim1) && !Dim1Exists(db, o.Dim1->AsString(), false))
    m.Fail(o.Dim1, text("Deildin %s er ekki til.", {o.Dim1->AsString()}, 3037094));
  if (!Blank(o.Dim2) && fixed(dim2Rule) && !Dim2Exists(db, o.Dim2->AsString(), false))
    m.Fail(o.Dim2, text("Verkefnið %s er ekki til.", {o.Dim2->AsString()}, 3037095));
  if (!Blank(o.Dim3) && fixed(dim3Rule) && !Dim3Exists(db, o.Dim3->AsString(), false))
    m.Fail(o.Dim3, text("Viðfangsefnið %s er ekki til.", {o.Dim3->AsString()}, 3037096));
  if (!Blank(o.Reference) && fixed(refRule) && !ReferenceExists(db, o.Reference->AsString(), false))
    m.Fail(o.Reference, text("Tilvísun %s er ekki til.", {o.Reference->AsString()}, 3037097));
  // Required is rule 1 for the department but rule 2 for the other three. A blank Dim2 therefore
  // passes under rule 1 and fails under rule 2, while under rule 0 or 3 a filled Dim2 is not even
  // looked up.
  if (dim1Rule == 1 && Blank(o.Dim1))
    m.Fail(o.Dim1, text("Deild verður að slá inn, því deild er skilyrt.", {}, 3006094));
  if (dim2Rule == 2 && Blank(o.Dim2))
    m.Fail(o.Dim2, text("Verkefni verður að slá inn, því verkefni er skilyrt.", {}, 3006095));
  if (dim3Rule == 2 && Blank(o.Dim3))
    m.Fail(o.Dim3, text("Viðfangsefni verður að slá inn, því viðfangsefni er skilyrt.", {}, 3006096));
  if (refRule == 2 && Blank(o.Reference))
    m.Fail(o.Reference, text("Tilvísun verður að slá inn, því tilvísun er skilyrt.", {}, 3006097));
  if (Byte(o.SubGroup) > 11) m.Fail(o.SubGroup, text("Rangur undirflokkur.", {}, 3006098));
  // Spacing and margins are compared as signed integers, not through Byte, which would turn -1
  // into 255 and hide the minus sign. Zero is allowed.
  if (o.LineSpaceOnBS->AsInteger() < 0)
    m.Fail(o.LineSpaceOnBS, text("Línubil í ársreikningi má ekki vera negatíft.", {}, 3006099));
  if (o.LeftMarginOnBS->AsInteger() < 0)
    m.Fail(o.LeftMarginOnBS, text("Vinstri spássía í ársreikningi má ekki vera negatíf.", {}, 3006100));
  if (o.LineSpaceOnBD->AsInteger() < 0)
    m.Fail(o.LineSpaceOnBD, text("Línubil í sundurliðun má ekki vera negatíft.", {}, 3006101));
  if (o.LeftMarginOnBD->AsInteger() < 0)
    m.Fail(o.LeftMarginOnBD, text("Vinstri spássía í sundurliðun má ekki vera negatíf.", {}, 3006102));
  if (Byte(o.BSSumType) > 1) m.Fail(o.BSSumType, text("Röng samtölutegund í ársreikningi.", {}, 3006103));
  if (Byte(o.BDSumType) > 1) m.Fail(o.BDSumType, text("Röng samtölutegund í sundurliðun.", {}, 3006104));
  m.Raise();
}

namespace {

// Shared by CanDelete and InternalDelete, so the refusal reads the same from either.
std::string AccountHasTransactionsText() {
  return zvFormatString("Bókhaldslykill á sér hreyfingar og því má ekki fella hann!", {}, 3006106);
}

}  // namespace

// Answers without changing anything; errorText is set here for the two refusals below, and a
// refusal by the base returns at once.
bool _TTableGLAccount::CanDelete(std::string& errorText) {
  if (!TzvRecordTable::CanDelete(errorText)) return false;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const std::string number = Obj().Number->AsString();
  if (GLAccountHasTransactions(db, number)) {
    errorText = AccountHasTransactionsText();
    return false;
  }
  // Only the first part of the index is given, so a budget row for any period or model counts.
  // Budgets refuse the delete here, whereas InternalDelete removes them along with the account.
  if (TableHasTransactions(db, &k_TTableGLBudgetClass, _TTableGLBudget::kByAccountNumberAccountPeriodBudgetModel,
                           {Variant(number)})) {
    errorText =
        zvFormatString("Bókhaldslykill er tengdur fjárhagsáætlun og því má ekki fella hann!", {}, 3017630);
    return false;
  }
  return true;
}

// The postings check runs inside the transaction and before the first delete, so its exception
// leaves budgets and links untouched. Rows that depend on the number go first and the account
// itself last.
void _TTableGLAccount::InternalDelete() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const std::vector<Variant> key{Variant(Obj().Number->AsString())};
  RunInTransaction(Database(), [&] {
    // Its ledger rows and their balances find the account by its number: whoever deletes, asking
    // CanDelete or not, an account with postings stays. Its budgets and links go with it.
    if (GLAccountHasTransactions(db, Obj().Number->AsString())) throw Exception(AccountHasTransactionsText());
    TableDeleteTransactions(db, &k_TTableGLBudgetClass, _TTableGLBudget::kByAccountNumberAccountPeriodBudgetModel, key);
    TableDeleteTransactions(db, &k_TTableGLAccountMappingClass, _TTableGLAccountMapping::kByZVAccountNumber, key);
    TableDeleteTransactions(db, &k_TTableGLDimAccountClass, _TTableGLDimAccount::kByAccountNumber, key);
    TzvRecordTable::InternalDelete();
  });
}

// An empty number gives false without a search. Otherwise the search uses just the leading account
// part of the index, so one posting in any journal or on any date is enough.
bool GLAccountHasTransactions(TzvDefaultDatabase& db, const std::string& account) {
  if (account.empty()) return false;
  return TableHasTransactions(db, &k_TTableGlTGransClass, _TTableGlTGrans::kByAccountJournalDate, {Variant(account)});
}

// Does no search of its own: it reads the shared table's current row, so call it straight after a
// lookup that found the account, before another one moves the table.
int32_t AccountTypeOfFoundAccount(TzvDefaultDatabase& db) {
  return static_cast<_TTableGLAccount&>(db.SharedTable(&k_TTableGLAccountClass)).Obj().AccountType->AsInteger();
}

}  // namespace zv
