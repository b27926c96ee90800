// GL journal lines: the record, its helper tables, the defaults of a new line, the field rules that
// fill dependent fields while a line is typed, and the display lookups.
#include "tables/gl/gl_journal_line.h"

#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/link_keys.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "foundation/utf8.h"
#include "lookups/general_lookups.h"
#include "lookups/ledger_lookups.h"
#include "lookups/lookup_dispatch.h"
#include "lookups/payables_lookups.h"
#include "lookups/project_lookups.h"
#include "lookups/receivable_lookups.h"
#include "tables/ar/ar_ledger_codes.h"
#include "tables/ge/company_services.h"
#include "tables/ge/feature_switches.h"
#include "tables/ge/ge_links.h"
#include "tables/ge/memo_services.h"
#include "tables/gl/gl_account.h"
#include "tables/gl/gl_currency.h"
#include "tables/gl/gl_ports.h"
#include "tables/gl/gl_journal_aux.h"
#include "tables/gl/gl_journal_head.h"
#include "tables/gl/gl_journal_line_ex.h"
#include "tables/gl/gl_vat_rates.h"
#include "tables/system/user_services.h"
#include "vocabulary/combo_types_0001_0099.h"
#include "vocabulary/combo_types_0200_0299.h"
#include "vocabulary/record_kinds.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kGLJournalLineFields[] = {ZV_GLJLINE_FIELDS(ZV_FIELD_DECL)};
// Index 4 reads the open lines of an account over a span of dates (balances that count the journals).
constexpr TzvKeyDecl kGLJournalLineKeys[] = {
    {kdModifiable, {"HeadId", "SequenceNumber"}},
    {kdDuplicates | kdModifiable, {"HeadId", AltCollate("Voucher")}},
    {kdDuplicates | kdModifiable, {AltCollate("SubAccount"), "JournalDate"}},
    {kdDuplicates | kdModifiable, {AltCollate("Voucher"), "JournalDate"}},
    {kdDuplicates | kdModifiable, {AltCollate("Account"), "JournalDate"}},
};

// One calculated field of the line. DoCreateCalcFields makes a field of each row, and other
// methods find it by Name. They pass over a name that isn't found, so a renamed row would stay
// empty without an error.
struct TCalc {
  const char* Name;
  const char* Label;
  int32_t TextNumber;
  TFieldType Type;
  int Size;
  int ComboKey;
};
constexpr TCalc kCalc[] = {
    {"AccountName", "Heiti bókhaldslykils", 3021250, ftString, 41, 0},
    {"AccountGroup", "Flokkur", 3021251, ftInteger, 4, 0},
    {"AccountType", "Tegund", 3021252, ftInteger, 4, 2},
    {"AccountSubGroup", "Undirflokkur", 3021253, ftInteger, 4, 3},
    {"SubAccountName", "Heiti reiknings", 3042020, ftString, 41, 0},
    {"ReferenceName", "Heiti tilvísunar", 3042021, ftString, 41, 0},
    {"Dim1Name", "Heiti deildar", 3042022, ftString, 41, 0},
    {"Dim2Name", "Heiti verkefnis", 3042023, ftString, 41, 0},
    {"Dim3Name", "Heiti viðfangsefnis", 3042024, ftString, 41, 0},
    {"DebetAmount", "Debet", 3021254, ftFloat, 8, 0},
    {"CreditAmount", "Kredit", 3021255, ftFloat, 8, 0},
    {"IncomeAmount", "Tekjur", 3024921, ftFloat, 8, 0},
    {"ExpenditureAmount", "Gjöld", 3024922, ftFloat, 8, 0},
    {"UseCurrency", "Nota gjaldmiðla", 3047979, ftBoolean, 1, 0},
    {"OffsetBalance", "Staða í línu", 3048243, ftFloat, 8, 0},
    {"OffsetAccountSubGroup", "Undirflokkur", 3048244, ftInteger, 4, 3},
    {"OffsetAccountName", "Heiti mótbókunreiknings", 3048245, ftString, 41, 0},
    {"AmountInput", "Upphæð", 3049164, ftFloat, 8, 0},
    {"SubaccountInput", "Reikningur", 3049430, ftString, 13, 0},
    {"GiftType", "Gift type", 3033182, ftString, 21, 0},
    {"Appeal", "Appeal", 3033183, ftString, 21, 0},
    {"Event", "Event", 3033184, ftString, 21, 0},
    {"Letter", "Letter", 3033185, ftBoolean, 1, 0},
    {"PaymentMode", "Payment mode", 3033193, ftString, 5, 0},
    {"Memo", "Texti með línu", 3037598, ftString, 2001, 0},
    {"OffsetAccount", "Mótbókunreikningur", 3048241, ftString, 13, 0},
    {"OffsetDim1", "Mótbókuardeild", 3049324, ftString, 13, 0},
    {"OffsetDim2", "Mótbókuarverkefni", 3049325, ftString, 13, 0},
    {"OffsetDim3", "Mótbókuarviðfangsefni", 3049326, ftString, 13, 0},
};

// Calculated fields whose change is a change of the record (they are stored with it).
constexpr const char* kModifyingCalc[] = {"AmountInput", "SubaccountInput", "Memo", "OffsetAccount",
                                          "OffsetDim1", "OffsetDim2", "OffsetDim3", "GiftType",
                                          "Appeal", "Event", "Letter", "PaymentMode"};

bool InEdit(TDataSetState s) { return s == dsEdit || s == dsInsert; }

}  // namespace

ZV_TABLE_CLASS(_TTableGLJournalLine, k_BaseLineTableClass);
ZV_TABLE_CLASS(_TTableGLPostedJournalLine, k_TTableGLJournalLineClass);

constinit const TzvTableLayout kGLJournalLineLayout{
    .PhysicalName = "GLJLINE", .TableId = IDTABLEGLJOURNALLINE, .DisplayName = "Dagbókarlínur",
    .Fields = kGLJournalLineFields, .Keys = kGLJournalLineKeys, .Folder = TzvDataFolder::Company, .Class = &k_TTableGLJournalLineClass};
// Built on the same field and key arrays as the open lines, so both files change together when
// ZV_GLJLINE_FIELDS changes.
constinit const TzvTableLayout kGLPostedJournalLineLayout{
    .PhysicalName = "GLPJLINE", .TableId = IDTABLEGLPOSTEDJOURNALLINE, .DisplayName = "Uppfærðar dagbókarlínur",
    .Fields = kGLJournalLineFields, .Keys = kGLJournalLineKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGLPostedJournalLineClass};

_TTableGLJournalLine::_TTableGLJournalLine(TzvDatabase* database) : TzvRecordTable(database, kGLJournalLineLayout) {
  // Index 0 is (HeadId, SequenceNumber), the key that orders the lines within their journal.
  SetSeqNumberIndexNumer(0);
  ChangeLogEntryNameField = "Text";
}

_TTableGLJournalLine::~_TTableGLJournalLine() = default;

// Replaces the open layout set by the base constructor. IsPostedTable makes the helper, extended
// and master tables the posted ones, and VAT splitting is switched off for these lines.
_TTableGLPostedJournalLine::_TTableGLPostedJournalLine(TzvDatabase* database) : _TTableGLJournalLine(database) {
  UseLayout(kGLPostedJournalLineLayout);
  SetTableDefFileName("GLJLINE");
  IsPostedTable = true;
  CreateVSKRecord = false;
}

// Gives null when there is no master of the expected kind, so a caller has to test the result, as
// SetExchange does.
_TTableGLJournalHead* _TTableGLJournalLine::GetMasterTable() {
  TzvTableClass headClass = IsPostedTable ? &k_TTableGLPostedJournalHeadClass : &k_TTableGLJournalHeadClass;
  return dynamic_cast<_TTableGLJournalHead*>(GetMaster(headClass));
}

// ---- helper tables

_TTableGLJournalLine& _TTableGLJournalLine::CreateJournalLineTable() {
  // A second cursor on the same file: DoOnLookupfields searches for the offset line with it,
  // without moving the record the user stands on.
  if (!fJournalLineTable) {
    std::unique_ptr<_TTableGLJournalLine> t = IsPostedTable ? std::make_unique<_TTableGLPostedJournalLine>(Database())
                                                            : std::make_unique<_TTableGLJournalLine>(Database());
    // Has to be set before Open. DoOnLookupfields asks for this helper unless the flag is set, so
    // a helper that calculated its own fields would open a helper of its own, and so on without
    // end.
    t->DoNotCalcFields = true;
    t->Open();
    fJournalLineTable = std::move(t);
  }
  return *fJournalLineTable;
}

TzvTable& _TTableGLJournalLine::CreateGeLinksTable() {
  if (!fTableGeLinks) {
    auto t = std::make_unique<_TTableGeLinks>(Database());
    t->Open();
    fTableGeLinks = std::move(t);
  }
  return *fTableGeLinks;
}

TzvTable& _TTableGLJournalLine::ExtendedLineTable() {
  if (!fTableGLJournalLineEx) {
    std::unique_ptr<TzvTable> t;
    if (IsPostedTable)
      t = std::make_unique<_TTableGLPostedJournalLineEx>(Database());
    else
      t = std::make_unique<_TTableGLJournalLineEx>(Database());
    t->Open();
    fTableGLJournalLineEx = std::move(t);
  }
  return *fTableGLJournalLineEx;
}

// ---- record and defaults

void _TTableGLJournalLine::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  GLJournalLineObject& o = *fObj;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // Vouchers are numbers kept as text: right-justified they sort as numbers.
  o.Voucher->StringRJust = true;
  o.Voucher->Viewid = IDTABLEGLTRANSACTIONS;
  o.Account->Viewid = IDTABLEGLCHARTOFACCOUNTS;
  o.Text->Viewid = IDTABLEGLJOURNALTEXT;
  o.Reference->Viewid = IDTABLEGEREFERENCE;
  o.CurrencyCode->Viewid = IDTABLECURRENCYHEADS;
  o.Dim1->Viewid = IDTABLEGEDIMENSION1;
  o.Dim2->Viewid = IDTABLEGEDIMENSION2;
  o.Dim3->Viewid = IDTABLEGEDIMENSION3;
  // The sub-account's register depends on the journal type: the field-driven lookups read it, by
  // the line table's own view id until a journal type names a register of its own.
  o.SubAccount->Viewid = TableID();
  o.SubAccount->LinkToField = o.JournalType;
  o.SubAccount->LinkToFieldRangeIndex = -1;
  o.SubAccount->ForceViewWhenExitField = true;
  for (TzvField* f : {o.CurAmount, o.Amount, o.InputAmount}) SetAmountDecimals(db, f, false);
  SetExchangeDecimals(o.Exchange);
  // Rates and percentages are not amounts: a sum of them over several lines would mean nothing.
  o.Exchange->FieldOptions = foSumKindNone;
  o.TaxPercent->FieldOptions = foSumKindNone;
  for (const char* name : kModifyingCalc)
    if (TzvField* f = FieldByNameZv(name)) f->RecordModifiedOnChange = true;
  if (TzvField* f = FieldByNameZv("OffsetAccount")) f->Viewid = IDTABLEGLCHARTOFACCOUNTS;
  const int32_t dimViews[] = {IDTABLEGEDIMENSION1, IDTABLEGEDIMENSION2, IDTABLEGEDIMENSION3};
  const bool dimVisible[] = {Dim1Visible(db), Dim2Visible(db), Dim3Visible(db)};
  for (int n = 1; n <= 3; ++n) {
    const std::string d = std::to_string(n);
    if (TzvField* f = FieldByNameZv("OffsetDim" + d)) f->Viewid = dimViews[n - 1];
    // A dimension not in use disappears with its dependents: for n = 2 these are Dim2, Dim2Name
    // and OffsetDim2.
    if (dimVisible[n - 1]) continue;
    for (const std::string& name : {"Dim" + d, "Dim" + d + "Name", "OffsetDim" + d})
      if (TzvField* f = FieldByNameZv(name)) HideField(f);
  }
  if (!CurrencyVisible(db)) o.CurAmount->SetDisplayLabel(zvFormatString("Upphæð", {}, 3022117));
  if (TzvField* f = FieldByNameZv("Appeal"); f && !UseDoAppeal(db)) HideField(f);
  if (TzvField* f = FieldByNameZv("Event"); f && !UseDoEvent(db)) HideField(f);
  if (GLSveitMultiCustLedgerCodes(db))
    o.CustLedgerCode->Viewid = IDTABLEARLEDGERCODES;
  else
    HideField(o.CustLedgerCode);
  // AmountInput stands for CurAmount and must take the same decimals. The loop above has to run
  // first, because it sets them.
  if (TzvField* f = FieldByNameZv("AmountInput")) f->Decimals = o.CurAmount->Decimals;
}

void _TTableGLJournalLine::DoCreateCalcFields() {
  TzvRecordTable::DoCreateCalcFields();
  for (const TCalc& c : kCalc)
    AddLookupField(c.Name, zvFormatString(c.Label, {}, c.TextNumber), c.Type, c.Size, nullptr, false, c.ComboKey,
                   c.Type == ftFloat ? 2 : 0);
}

void _TTableGLJournalLine::InternalOpen() {
  TzvRecordTable::InternalOpen();
  // Opened together with the lines because DoOnLookupfields reads the member directly and shows no
  // supporter fields while it is null.
  ExtendedLineTable();
  if (!fAccountTable) {
    auto t = std::make_unique<_TTableGLAccount>(Database());
    t->Open();
    fAccountTable = std::move(t);
  }
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  if (!UserGLOnlyEmployeeDim1Trans(db)) {
    ClearSystemFilter();
    return;
  }
  const std::string dim1 = EmployeeDim(db, _cbDim1, db.UserId());
  if (dim1.empty()) return;
  // Earlier conditions are removed first, so that opening again doesn't pile a new department
  // filter on the old one.
  ClearSystemFilter();
  SystemFilter(fObj->Dim1, Variant(dim1), _Eq, false);
  SetSystemFiltered(true);
}

void _TTableGLJournalLine::DoOnNewRecord() {
  TzvRecordTable::DoOnNewRecord();
  // Type 0 is the general ledger, the first entry of the view lists in SetAccountProperties.
  fObj->JournalType->SetAsInteger(0);
  fObj->Code->SetAsInteger(0);
}

void _TTableGLJournalLine::DoAfterScroll() {
  TzvRecordTable::DoAfterScroll();
  // The next record may be of another journal type, so the registers behind its sub-account and
  // invoice number are chosen anew.
  SetAccountProperties();
}

// A line whose VAT was split off shows its gross amount again when it is edited (set once the
// record is in edit state: a record at rest takes no values).
void _TTableGLJournalLine::DoAfterEdit() {
  TzvRecordTable::DoAfterEdit();
  // The head rewriting its lines is no user at the line: a post then splits nothing, so the line
  // must keep its net amount.
  if (MasterUpdating()) return;
  // A line entered as 124 with 24 of VAT split off holds 100 in CurAmount and 124 in InputAmount;
  // on edit CurAmount becomes 124 again. It is assigned without a change event, since nobody has
  // typed a new amount.
  GLJournalLineObject& o = *fObj;
  if (NotZero(o.CurAmount->AsFloat() - o.InputAmount->AsFloat()))
    AssignValueNoChangeEvent(o.CurAmount, Variant(o.InputAmount->AsFloat()));
}

void _TTableGLJournalLine::InternalCancel() {
  // Links of an unfinished line are filed under sequence number 0, where the next new line of the
  // journal would find them. They go before the base cancel, while the state and the record's key
  // can still be read. Cancelling an edit keeps the links.
  if (State() == dsInsert) DeleteDownPaymentLink();
  TzvRecordTable::InternalCancel();
}

void _TTableGLJournalLine::AssignObjValues(GLJournalLineObject& fromObj) {
  // The field rules are off during the copy: they would refill accounts, tax, currency and amounts
  // from the registers, over values already copied. The earlier flag value is put back, not simply
  // false, so a caller that had switched the rules off finds them still off.
  const bool saved = NoFieldChangeEvent;
  NoFieldChangeEvent = true;
  LockDatachangeEvent();
  TzvTableState restore;
  restore.OnExit([&] {
    UnLockDatachangeEvent();
    NoFieldChangeEvent = saved;
  });
  AssignValues(fromObj, -1);
  // Set explicitly, so that a copied VAT or offset line stays a line of that kind.
  fObj->LineType->SetAsInteger(fromObj.LineType->AsInteger());
}

void _TTableGLJournalLine::SetAccountProperties() {
  if (!fObj) return;
  GLJournalLineObject& o = *fObj;
  // By journal type: ledger, customers, vendors, projects.
  static constexpr int32_t kSubAccountViews[] = {IDTABLEGLCHARTOFACCOUNTS, IDTABLEARCUSTOMERS, IDTABLEAPVENDORS, IDTABLEPJJOB};
  static constexpr int32_t kInvoiceViews[] = {-1, IDTABLEARTRANSACTIONS, IDTABLEAPTRANSACTIONS, -1};
  const int32_t type = o.JournalType->AsInteger();
  // Both lists have four entries. A type outside them, which would read past their ends, leaves
  // the views as they were.
  if (type < 0 || type > 3) return;
  o.SubAccount->Viewid = kSubAccountViews[type];
  if (TzvField* f = FieldByNameZv("SubaccountInput")) f->Viewid = kSubAccountViews[type];
  o.InvoiceNumber->Viewid = kInvoiceViews[type];
}

// Finds the account of the line and returns the record buffer of the helper table. The next call
// for another account overwrites that buffer, so values needed longer must be copied. An account
// that isn't found comes back with an empty Number, which callers test before they use the rest.
GLAccountObject& _TTableGLJournalLine::GetGLAccountObj() {
  auto* accounts = dynamic_cast<_TTableGLAccount*>(fAccountTable.get());
  if (!accounts || !accounts->Active()) throw Exception("Bókhaldslyklarnir eru ekki opnir í skránni \"" + RegisterName() + "\".");
  GLAccountObject& a = accounts->Obj();
  const std::string account = fObj->Account->AsString();
  // Several rules ask for the same account in a row; when the table already stands on it no search
  // is made. An empty account never counts as a match.
  if (a.Number->AsString() == account && !account.empty()) return a;
  accounts->SetIndexNumber(_TTableGLAccount::kByNumber);
  // Without the clearing, the account found by an earlier call would stay in the buffer and pass
  // for the one asked for.
  if (!accounts->Findkey({Variant(account)})) accounts->ClearActiveAndReadBuffers();
  return a;
}

bool _TTableGLJournalLine::CurrencyInUse() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const std::string sub = fObj->SubAccount->AsString();
  switch (fObj->JournalType->AsInteger()) {
    case _cbJLineGeneralLedger: {
      GLAccountObject& a = GetGLAccountObj();
      return !a.Number->AsString().empty() && a.UseCurrency->AsBoolean();
    }
    case _cbJLineAccountsReceivable:
      // The existence check comes first because it brings the shared customer table to the
      // customer whose UseCurrency is then read. An unknown customer gives false.
      return CustomerExists(db, sub, false) &&
             db.SharedTable(IDTABLEARCUSTOMERS).FieldByNameZv("UseCurrency")->AsBoolean();
    case _cbJLineAccountsPayable: {
      const std::optional<TGlVendor> vendor = gGlVendor(db, sub);
      return vendor && vendor->UseCurrency;
    }
    default: return false;
  }
}

void _TTableGLJournalLine::RefreshMemoText() {
  TzvField* memo = FieldByNameZv("Memo");
  if (!memo) return;
  const std::string text = GetGeMemo(GetDefaultDatabase(*this), TableID(), fObj->HeadId->AsInteger(),
                                     static_cast<int32_t>(LineFixedSeqNumber()), kMemoPageId);
  AssignValueNoChangeEvent(memo, Variant(text));
  // Memo is one of the fields whose change counts as a change of the record, so the text just
  // loaded must not leave it marked as modified.
  memo->SetModified(false);
}

// Down-payment links name the line by its head and sequence number; a line being inserted has
// its links under sequence number 0 until its first post.
void _TTableGLJournalLine::DeleteDownPaymentLink() {
  TzvTable& links = CreateGeLinksTable();
  links.SetIndexNumber(_TTableGeLinks::kBySystemUnitKeyFrom);
  const std::string key = GeLinkGLJLineToTransFrom(fObj->HeadId->AsInteger(), fObj->SequenceNumber->AsInteger(),
                                                   IsPostedTable);
  // The same values serve as lower and upper bound, which limits the range to the links of this
  // one line.
  const std::vector<Variant> range{Variant(_cbGeLinkGLJLineToTrans), Variant(key)};
  TzvTableState restore(links);
  restore.Range(range, range);
  // There is no Next in the loop: a delete brings the following record into its place, and a
  // further step would skip every second link.
  for (links.First(); !links.Eof();) links.Delete();
}

// ---- field rules

void _TTableGLJournalLine::DoFieldChange(TzvField& field) {
  TzvRecordTable::DoFieldChange(field);
  // The rules are meant for values entered into a line being edited or inserted. They stay out
  // while lookups or copies fill fields, during post processing, and before the record object
  // exists.
  if (NoFieldChangeEvent || InPostProcess() || !InEdit(State()) || !fObj) return;
  GLJournalLineObject& o = *fObj;
  // The input fields stand for the fields they are linked to.
  if (field.FieldName() == "AmountInput") {
    // The value goes to both stored amounts, then the rules run as though CurAmount had been
    // typed, which works out Amount and the rate. The return keeps the rules from running a second
    // time for the input field itself.
    const double value = field.AsFloat();
    o.CurAmount->SetAsFloat(value);
    o.InputAmount->SetAsFloat(value);
    FieldRules(*o.CurAmount);
    return;
  }
  if (field.FieldName() == "SubaccountInput") {
    // The typed text is kept in a local because the input field is rewritten two lines further
    // down. The lookups are refreshed at the end, so that the names match the new account at once.
    const std::string value = field.AsString();
    o.SubAccount->SetAsString(value);
    field.SetAsString(_BOff(value));
    FieldRules(*o.SubAccount);
    DoOnLookupfields();
    return;
  }
  FieldRules(field);
  // The input fields follow the fields they are linked to.
  if (&field == o.CurAmount)
    if (TzvField* f = FieldByNameZv("AmountInput")) f->SetAsFloat(o.CurAmount->AsFloat());
  if (&field == o.SubAccount)
    if (TzvField* f = FieldByNameZv("SubaccountInput")) f->SetAsString(_BOff(o.SubAccount->AsString()));
}

// Fills the fields that depend on f, in steps that build on each other: journal type, accounts,
// text, dimensions, tax, exchange rate, amounts and last the debit or credit mark. Later steps
// read what earlier ones have set: dimensions and tax need the account, and amounts need the rate.
// A step moved up would work with values from before the change.
void _TTableGLJournalLine::FieldRules(TzvField& f) {
  GLJournalLineObject& o = *fObj;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const int32_t type = o.JournalType->AsInteger();
  // The value the field had when the record was read (none for a new line).
  auto changedFromStored = [&](TzvField* field) {
    if (State() != dsEdit) return true;
    // In this temporary state the field answers with its stored value. The inner block puts the
    // real state back, also after an exception, before the current value is read for the
    // comparison.
    TDataSetState saved = SetTempState(dsOldValue);
    Variant old;
    {
      TzvTableState restore;
      restore.OnExit([&] { RestoreState(saved); });
      old = field->AsVariant();
    }
    return old.ToString() != field->AsVariant().ToString();
  };
  const bool isAccount = &f == o.Account;
  const bool isSub = &f == o.SubAccount;

  if (&f == o.JournalType) {
    if (changedFromStored(o.JournalType)) {
      // Account numbers of one register mean nothing in another, so both are emptied and the
      // down-payment links dropped. An edited line whose type is as stored keeps them.
      o.SubAccount->SetAsString("");
      o.Account->SetAsString("");
      DeleteDownPaymentLink();
    }
    SetAccountProperties();
  }
  // The links belong to the invoice named before, so a new invoice number makes them void.
  if (&f == o.InvoiceNumber && changedFromStored(o.InvoiceNumber)) DeleteDownPaymentLink();
  if (type == _cbJLineGeneralLedger && (isAccount || isSub)) {
    // On a ledger line both fields hold one number. If 1200 is typed as sub-account, Account takes
    // it first; if it is typed as Account, this step is passed over and the next one copies it to
    // SubAccount. The account search after them reads Account, so it must follow.
    if (isSub) o.Account->SetAsString(o.SubAccount->AsString());
    o.SubAccount->SetAsString(o.Account->AsString());
    GLAccountObject& a = GetGLAccountObj();
    if (!a.Number->AsString().empty()) {
      o.QuantityUnitCode->SetAsString(a.QuantityUnitCode->AsString());
      o.TaxCode->SetAsString(a.TaxCode->AsString());
      // The account's own currency is taken when it both uses currencies and has a fixed one;
      // otherwise the line goes back to the local currency.
      o.CurrencyCode->SetAsString(a.UseCurrency->AsBoolean() && a.CurrencyFixed->AsBoolean()
                                      ? a.CurrencyCode->AsString()
                                      : LocalCurrency(db));
    } else {
      // An unknown account leaves no tax code behind, so the tax step further down sets group and
      // percentage to 0.
      o.TaxCode->SetAsString("");
    }
  }
  if (GLSveitMultiCustLedgerCodes(db) && type == _cbJLineAccountsReceivable && &f == o.CustLedgerCode) {
    // The check also brings the shared table to the code whose department and account are read
    // next. An unknown code empties both, so that those of the earlier code don't stay.
    if (CustomerLedgerCodeExists(db, o.CustLedgerCode->AsString(), false)) {
      TzvTable& groups = db.SharedTable(IDTABLEARLEDGERCODES);
      o.Dim1->SetAsString(groups.FieldByNameZv("LedgerDim1")->AsString());
      o.Account->SetAsString(groups.FieldByNameZv("LedgerAccount")->AsString());
    } else {
      o.Dim1->SetAsString("");
      o.Account->SetAsString("");
    }
  }
  if (&f == o.Text) {
    ApplyStandardText();
  } else if (isAccount || isSub) {
    if (isSub) DeleteDownPaymentLink();
    // These become true when a posting group is found for the customer or vendor; HandleDimensions
    // takes a sub-ledger department only then.
    bool customerGroup = false, vendorGroup = false;
    const std::string sub = o.SubAccount->AsString();
    if (type == _cbJLineGeneralLedger) {
      if (isAccount) o.SubAccount->SetAsString(o.Account->AsString());
      if (isSub) o.Account->SetAsString(o.SubAccount->AsString());
    } else if (type == _cbJLineAccountsReceivable) {
      if (CustomerExists(db, sub, false)) {
        TzvTable& c = db.SharedTable(IDTABLEARCUSTOMERS);
        // The customer's values are copied out before the posting group is looked up, so they
        // don't depend on where that search leaves the shared table.
        const bool useCurrency = c.FieldByNameZv("UseCurrency")->AsBoolean();
        const bool fixed = c.FieldByNameZv("CurrencyFixed")->AsBoolean();
        const std::string currency = c.FieldByNameZv("CurrencyCode")->AsString();
        if (ARLedgerCodesObject* group = ArCustomerLedgerCode(db, sub)) {
          customerGroup = true;
          o.Account->SetAsString(group->LedgerAccount->AsString());
        }
        if (useCurrency) o.CurrencyCode->SetAsString(fixed ? currency : LocalCurrency(db));
      }
    } else if (type == _cbJLineAccountsPayable) {
      if (const std::optional<TGlVendor> vendor = gGlVendor(db, sub)) {
        if (TzvTable* group = ApLedgerCode(db, sub)) {
          vendorGroup = true;
          o.Account->SetAsString(group->FieldByNameZv("LedgerAccount")->AsString());
        }
        if (vendor->UseCurrency)
          o.CurrencyCode->SetAsString(vendor->CurrencyFixed ? vendor->CurrencyCode : LocalCurrency(db));
      }
    } else if (type == _cbJLineProjects) {
      // Two lookups in a chain: the job gives a ledger code and the code gives the account. If
      // either finds nothing, Account keeps its value.
      if (const std::optional<TGlProjectJob> job = gGlProjectJob(db, sub))
        if (const std::optional<std::string> account = gGlProjectLedgerAccount(db, job->LedgerCode))
          o.Account->SetAsString(*account);
    }
    // Comes after the branches above because the posting rules of the dimensions are read from the
    // account they have just set.
    for (int n = 1; n <= 3; ++n) HandleDimensions(n, customerGroup, vendorGroup);
  }
  if (isAccount || isSub || &f == o.TaxCode) {
    const std::string code = o.TaxCode->AsString();
    // Zero group and percentage are the result for an empty or unknown code and for a code that is
    // neither input nor output tax, so nothing of an earlier code remains.
    int32_t group = 0;
    double percent = 0;
    if (!code.empty() && TaxCodeExists(db, code, false)) {
      const int32_t taxType = db.SharedTable(IDTABLEGETAXCODES).FieldByNameZv("TaxType")->AsInteger();
      if (taxType == _cbIn || taxType == _cbOut) {
        group = taxType == _cbIn ? _cbInTaxGroup : _cbOutTaxGroup;
        percent = GetVatPercent(db, code, o.JournalDate->AsDate());
      }
    }
    o.TaxGroup->SetAsInteger(group);
    o.TaxPercent->SetAsFloat(percent);
  }
  const bool amountField = &f == o.Amount || &f == o.CurAmount || &f == o.InputAmount;
  // The rate has to be settled before the amounts are worked out. SetExchange puts 1 in place of a
  // zero rate, which the division below relies on.
  if (&f == o.CurrencyCode || &f == o.JournalDate || amountField) SetExchange();
  if (&f == o.Amount) {
    // From company currency to line currency: 1400 at a rate of 140 gives 10, rounded to the
    // decimals of the line's currency.
    o.CurAmount->SetAsFloat(RoundNumber(o.Amount->AsFloat() / o.Exchange->AsFloat(),
                                        static_cast<int16_t>(CurrencyDecimals(db, o.CurrencyCode->AsString()))));
    o.InputAmount->SetAsFloat(o.CurAmount->AsFloat());
  } else if (&f == o.InputAmount) {
    o.CurAmount->SetAsFloat(o.InputAmount->AsFloat());
  }
  if (&f == o.CurAmount || &f == o.Exchange || &f == o.CurrencyCode || &f == o.JournalDate) {
    // In local currency the rate is forced to 1 and both amounts are equal. Otherwise 10 at a rate
    // of 140 gives an Amount of 1400, rounded to the company's decimals.
    if (IsLocalCurrency(db, o.CurrencyCode->AsString())) {
      o.CurrencyCode->SetAsString(LocalCurrency(db));
      o.Exchange->SetAsFloat(1);
      o.Amount->SetAsFloat(o.CurAmount->AsFloat());
    } else {
      o.Amount->SetAsFloat(RoundNumber(o.CurAmount->AsFloat() * o.Exchange->AsFloat(),
                                       static_cast<int16_t>(CompanyDecimals(db))));
    }
    o.InputAmount->SetAsFloat(o.CurAmount->AsFloat());
  }
  // A negative amount is marked 1, as credit; zero counts as debit, with 0.
  o.DebCred->SetAsInteger(o.CurAmount->AsFloat() < 0 ? 1 : 0);
}

void _TTableGLJournalLine::ApplyStandardText() {
  GLJournalLineObject& o = *fObj;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // Both marks are reset before any return, so that a free text doesn't inherit the stop or the
  // tag of a standard text used earlier.
  fStopInText = false;
  o.Text->Tag = 0;
  if (ControlsDisabled()) return;
  const std::string text = o.Text->AsString();
  // Counted in characters, not bytes: "Sjóð" has four characters but six bytes in UTF-8 and is
  // still looked up as a code. Longer text is taken as free text.
  if (Utf8Length(text) > 4) return;
  if (!fTableGLJournalText) {
    auto t = std::make_unique<_TTableGLJournalText>(Database());
    t->Open();
    fTableGLJournalText = std::move(t);
  }
  TzvTable& texts = *fTableGLJournalText;
  texts.SetIndexNumber(_TTableGLJournalText::kByCode);
  if (!texts.Findkey({Variant(text)})) return;
  auto value = [&](const char* name) { return texts.FieldByNameZv(name)->AsString(); };
  // Tag 1 tells that the text came from a standard text; it stays 0 for free text and for a code
  // that isn't found.
  o.Text->Tag = 1;
  o.Text->SetAsString(value("Text"));
  o.SubAccount->SetAsString(value("Account"));
  // For customers, vendors and other types the text's account is a number in their own register,
  // so it goes to SubAccount and not into the ledger account.
  if (o.JournalType->AsInteger() == _cbJLineGeneralLedger) o.Account->SetAsString(value("Account"));
  o.Reference->SetAsString(value("Reference"));
  if (Dim1Visible(db)) o.Dim1->SetAsString(value("Dim1"));
  if (Dim2Visible(db)) o.Dim2->SetAsString(value("Dim2"));
  if (Dim3Visible(db)) o.Dim3->SetAsString(value("Dim3"));
  fStopInText = texts.FieldByNameZv("StopOnEndOfText")->AsBoolean();
}

void _TTableGLJournalLine::SetExchange() {
  GLJournalLineObject& o = *fObj;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const double exchange = o.Exchange->AsFloat();
  // A rate of 0 or 1 counts as not yet set and is looked up for the line's currency and date; any
  // other rate, such as 139.5, is kept. A typed rate of exactly 1 is therefore looked up again.
  if (IsZero(exchange) || IsZero(1 - exchange)) {
    _TTableGLJournalHead* head = MasterActive() ? GetMasterTable() : nullptr;
    // Receipt journals take the selling rate. Other journals, and lines without an active master,
    // take the buying rate.
    const bool sell = head && head->Obj().JournalType->AsInteger() == _cbJournalReceipt;
    const std::string code = o.CurrencyCode->AsString();
    const uint32_t date = o.JournalDate->AsDate();
    o.Exchange->SetAsFloat(sell ? CurrencyRateSell(db, code, date) : CurrencyRateBuy(db, code, date));
  }
  // FieldRules divides by the rate, so a currency without a rate for the date gets 1 and not 0.
  if (IsZero(o.Exchange->AsFloat())) o.Exchange->SetAsFloat(1);
}

// Fills dimension n (1 to 3) of the line when it is visible and still empty; a value already there
// is kept. Without a known account nothing is filled, since the account holds the posting rules.
void _TTableGLJournalLine::HandleDimensions(int n, bool customerGroup, bool vendorGroup) {
  GLJournalLineObject& o = *fObj;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const bool visible[] = {Dim1Visible(db), Dim2Visible(db), Dim3Visible(db)};
  if (!visible[n - 1]) return;
  GLAccountObject& a = GetGLAccountObj();
  if (a.Number->AsString().empty()) return;
  TzvField* lineDims[] = {o.Dim1, o.Dim2, o.Dim3};
  TzvField* accountDims[] = {a.Dim1, a.Dim2, a.Dim3};
  TzvField* rules[] = {a.Dim1AllowPosting, a.Dim2AllowPosting, a.Dim3AllowPosting};
  TzvField* dim = lineDims[n - 1];
  if (!BOff(dim->AsString()).empty()) return;
  const int32_t rule = rules[n - 1]->AsInteger();
  if (n == 1) {
    // The account's department comes first, when its rule allows it. If that leaves the field
    // empty, a customer's or vendor's own department follows, and last that of the posting group.
    if (rule == _cbDim1Conditioned) dim->SetAsString(a.Dim1->AsString());
    if (!BOff(dim->AsString()).empty()) return;
    // The sub-ledger record's own department, then its posting group's.
    const std::string sub = o.SubAccount->AsString();
    if (o.JournalType->AsInteger() == _cbJLineAccountsReceivable && customerGroup && CustomerExists(db, sub, false)) {
      std::string d = db.SharedTable(IDTABLEARCUSTOMERS).FieldByNameZv("Dim1")->AsString();
      if (d.empty())
        if (ARLedgerCodesObject* group = ArCustomerLedgerCode(db, sub)) d = group->LedgerDim1->AsString();
      dim->SetAsString(d);
    } else if (o.JournalType->AsInteger() == _cbJLineAccountsPayable && vendorGroup) {
      const std::optional<TGlVendor> vendor = gGlVendor(db, sub);
      if (!vendor) return;
      std::string d = vendor->Dim1;
      if (d.empty())
        if (TzvTable* group = ApLedgerCode(db, sub)) d = group->FieldByNameZv("LedgerDim1")->AsString();
      dim->SetAsString(d);
    }
    return;
  }
  // Dimensions 2 and 3 have a single source, the account, under a rule value of their own;
  // customers and vendors are not asked.
  if (rule == _cbDim23Conditioned) dim->SetAsString(accountDims[n - 1]->AsString());
}

// ---- display lookups

void _TTableGLJournalLine::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  if (!fObj) return;
  GLJournalLineObject& o = *fObj;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  SetAccountProperties();
  const bool savedRules = NoFieldChangeEvent;
  // Filling display fields must not set off the field rules. The small struct puts the flag back
  // on each way out, exceptions included.
  NoFieldChangeEvent = true;
  struct Restore {
    bool& Flag;
    bool Value;
    ~Restore() { Flag = Value; }
  } restore{NoFieldChangeEvent, savedRules};
  auto active = [&](const char* name) -> TzvField* {
    TzvField* f = FieldByNameZv(name);
    return f != nullptr && f->Active() ? f : nullptr;
  };
  // A missing or inactive field is passed over, so callers may name any field; the active tests
  // further down merely save lookups whose result nobody would see.
  auto set = [&](const char* name, const Variant& value) {
    if (TzvField* f = active(name)) AssignValueNoChangeEvent(f, value);
  };
  const double amount = o.Amount->AsFloat();
  if ((active("AccountName") || active("AccountGroup") || active("AccountType") || active("AccountSubGroup") ||
       active("IncomeAmount") || active("ExpenditureAmount")) &&
      fAccountTable && fAccountTable->Active()) {
    GLAccountObject& a = GetGLAccountObj();
    if (!a.Number->AsString().empty()) {
      set("AccountName", Variant(a.Name->AsString()));
      set("AccountGroup", Variant(a.Group->AsInteger()));
      set("AccountType", Variant(a.AccountType->AsInteger()));
      set("AccountSubGroup", Variant(a.SubGroup->AsInteger()));
      // Revenue is booked as credit, with a negative amount, and shown the other way round: -5000
      // shows as an income of 5000. Expenses keep their sign.
      if (a.SubGroup->AsInteger() == _cbOperatingRevenue) set("IncomeAmount", Variant(-amount));
      if (a.SubGroup->AsInteger() == _cbOperatingExpenses) set("ExpenditureAmount", Variant(amount));
    }
  }
  if (active("DebetAmount") || active("CreditAmount")) {
    // An amount of 300 shows as 300 in debit and -300 as 300 in credit; zero falls on the debit
    // side.
    if (GeZero(amount))
      set("DebetAmount", Variant(amount));
    else
      set("CreditAmount", Variant(-amount));
  }
  // The account table is tested first because CurrencyInUse raises an exception on a ledger line
  // when that table isn't open.
  if (active("UseCurrency") && fAccountTable && fAccountTable->Active()) set("UseCurrency", Variant(CurrencyInUse()));
  if (active("SubAccountName"))
    set("SubAccountName", Variant(LookupDescription(db, this, o.SubAccount, o.SubAccount->AsString(),
                                                    Variant(o.HeadId->AsInteger()))));
  if (active("ReferenceName")) set("ReferenceName", Variant(ReferenceDescription(db, o.Reference->AsString())));
  if (active("Dim1Name")) set("Dim1Name", Variant(Dim1Name(db, o.Dim1->AsString())));
  if (active("Dim2Name")) set("Dim2Name", Variant(Dim2Name(db, o.Dim2->AsString())));
  if (active("Dim3Name")) set("Dim3Name", Variant(Dim3Name(db, o.Dim3->AsString())));
  if (o.JournalType->AsInteger() == _cbJLineSupporter && fTableGLJournalLineEx) {
    TzvTable& ex = *fTableGLJournalLineEx;
    ex.SetIndexNumber(_TTableGLJournalLineEx::kByHeadIdSequenceNumber);
    if (ex.Findkey({Variant(o.HeadId->AsInteger()), Variant(static_cast<int32_t>(LineFixedSeqNumber()))}))
      for (const char* name : {"Appeal", "Event", "GiftType", "Letter", "PaymentMode"})
        set(name, ex.FieldByNameZv(name)->AsVariant());
  }
  if (active("Memo")) RefreshMemoText();
  // The offset line stands two after its line, or one after a VAT line.
  if (o.HeadId->AsInteger() != 0 && !DoNotCalcFields) {
    _TTableGLJournalLine& helper = CreateJournalLineTable();
    const int32_t head = o.HeadId->AsInteger();
    const int32_t seq = o.SequenceNumber->AsInteger();
    helper.SetIndexNumber(_TTableGLJournalLine::kByHeadIdSequenceNumber);
    // With a line at 10, its VAT line at 11 and the offset at 12, the line finds 12 by adding two,
    // while the VAT line needs the second try with one. The line type is tested because an
    // ordinary line may stand at that number.
    bool found =
        helper.Findkey({Variant(head), Variant(seq + 2)}) && helper.Obj().LineType->AsInteger() == _lineOffset;
    if (!found && o.LineType->AsInteger() == _lineVat)
      found = helper.Findkey({Variant(head), Variant(seq + 1)}) && helper.Obj().LineType->AsInteger() == _lineOffset;
    if (found) {
      GLJournalLineObject& offset = helper.Obj();
      const char* names[] = {"OffsetAccount", "OffsetDim1", "OffsetDim2", "OffsetDim3"};
      TzvField* values[] = {offset.Account, offset.Dim1, offset.Dim2, offset.Dim3};
      for (int i = 0; i < 4; ++i)
        if (TzvField* f = FieldByNameZv(names[i])) {
          AssignValueNoChangeEvent(f, Variant(values[i]->AsString()));
          // These fields count as changes of the record when typed in, so a value that is merely
          // shown must not stay marked as modified.
          f->SetModified(false);
        }
      if ((active("OffsetAccountName") || active("OffsetAccountSubGroup")) &&
          AccountExists(db, offset.Account->AsString(), false)) {
        TzvTable& accounts = db.SharedTable(IDTABLEGLCHARTOFACCOUNTS);
        set("OffsetAccountName", Variant(accounts.FieldByNameZv("Name")->AsString()));
        set("OffsetAccountSubGroup", Variant(accounts.FieldByNameZv("SubGroup")->AsInteger()));
      }
    }
  }
  TzvField* offsetAccount = FieldByNameZv("OffsetAccount");
  const int32_t lineType = o.LineType->AsInteger();
  // A line with an offset account balances itself, so its amount is shown as open only when that
  // account is empty. The test comes after the offset search because that is what fills
  // OffsetAccount.
  if ((!offsetAccount || offsetAccount->AsString().empty()) && lineType != _lineOffset && lineType != _lineOffsetVat)
    set("OffsetBalance", Variant(amount));
  set("AmountInput", Variant(o.CurAmount->AsFloat()));
  set("SubaccountInput", Variant(_BOff(o.SubAccount->AsString())));
}

}  // namespace zv
