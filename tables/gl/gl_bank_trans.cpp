/*
 * Holds two tables, the bank's transactions and the settlement lines of the bank reconciliation,
 * with the steps that keep other tables in line with them. A bank transaction's customer is
 * derived from its reference when that is edited, and PostBankTransToCustomer then turns confirmed
 * lines into customer ledger entries. That run reads through one helper table, writes statuses
 * through a second and inserts entries through a third, all in one transaction. Deleting a
 * settlement line takes its amount off the running totals of its bank account in the same
 * transaction.
 */
#include "tables/gl/gl_bank_trans.h"

#include <cmath>

#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/identity_numbers.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/general_lookups.h"
#include "lookups/ledger_lookups.h"
#include "lookups/project_lookups.h"
#include "lookups/receivable_lookups.h"
#include "tables/ar/ar_trans.h"
#include "tables/base/base_transaction.h"
#include "tables/base/lock_until_commit.h"
#include "tables/ge/feature_switches.h"
#include "tables/gl/gl_bank_account.h"
#include "tables/gl/gl_currency.h"
#include "tables/gl/gl_rule_messages.h"
#include "vocabulary/combo_types_0001_0099.h"
#include "vocabulary/combo_types_0200_0299.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kBankTransFields[] = {ZV_GLBTRANS_FIELDS(ZV_FIELD_DECL)};
// Index 8 holds a bank account's lines of one posting state together: the posting to customers
// ranges it on (bank account, PostStatus 3), and a posted line stays in that range.
constexpr TzvKeyDecl kBankTransKeys[] = {
    {kdModifiable, {"HeadId", "SequenceNumber"}},
    {kdDuplicates | kdModifiable, {"HeadId", "BankDate"}},
    {kdDuplicates | kdModifiable, {"HeadId", "Amount"}},
    {kdDuplicates | kdModifiable, {"HeadId", AltCollate("Reference")}},
    {kdDuplicates | kdModifiable, {"HeadId", AltCollate("TransactionKey")}},
    {kdDuplicates | kdModifiable, {"HeadId", "IsBankSettled"}},
    {kdDuplicates | kdModifiable, {"HeadId", "PostStatus"}},
    {kdDuplicates | kdModifiable, {AltCollate("Customer"), "BankDate"}},
    {kdDuplicates | kdModifiable, {"HeadId", "PostStatus", "BankDate"}},
};
constexpr TzvFieldDecl kSettleLineFields[] = {ZV_BASELINE_FIELDS(ZV_FIELD_DECL)};
// Index 1 leads from a source entry, given by its origin and record id, to its settlement lines
// under one bank account.
constexpr TzvKeyDecl kSettleLineKeys[] = {
    {kdModifiable, {"HeadId", "SequenceNumber"}},
    {kdDuplicates | kdModifiable, {"HeadId", "Origin", "OriginRecordId"}},
};

// Stored in JournalTransferStatus. A line with this value is passed over by later runs, so it is
// what prevents a second customer entry.
constexpr int32_t kTransferPosted = 1;
constexpr int32_t kTransferNotToPost = 2;

bool GLBankTransBlank(TzvField* f) { return BOff(f->AsString()).empty(); }

// Whether a confirmed line is not to be posted: no customer and a reference that begins "BIK ",
// or a reversal.
bool NotToPost(GLBankTransObject& o) {
  // With no customer, a reference such as "BIK 123" is cut to "BIK " and matches. A reference
  // shorter than four characters is compared whole, since substr from position 0 does not throw.
  const std::string reference = _BOff(o.Reference->AsString());
  if (_BOff(o.Customer->AsString()).empty() && StringMin(reference.substr(0, 4), "BIK ") == 0) return true;
  return StringMin(o.Description->AsString(), "Bakfært ") == 0;
}

}  // namespace

ZV_TABLE_CLASS(_TTableGlBankTrans, kTzvTableClass);
ZV_TABLE_CLASS(_TTableGLBankSettlementLine, kTzvTableClass);

constinit const TzvTableLayout kGlBankTransLayout{
    .PhysicalName = "GLBTRANS", .TableId = IDTABLEGLBANKTRANSACTIONS, .DisplayName = "Bankahreyfingar",
    .Fields = kBankTransFields, .Keys = kBankTransKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGlBankTransClass};
constinit const TzvTableLayout kGLBankSettlementLineLayout{
    .PhysicalName = "BASELINE", .TableId = IDTABLEBANKACCSETTLELINES, .DisplayName = "Afstemmingarlínur banka",
    .Fields = kSettleLineFields, .Keys = kSettleLineKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGLBankSettlementLineClass};

_TTableGlBankTrans::_TTableGlBankTrans(TzvDatabase* database) : TzvRecordTable(database, kGlBankTransLayout) {}

// Defined here, where the header of _TTableARTrans makes the type complete for destroying the
// helper table.
_TTableGlBankTrans::~_TTableGlBankTrans() = default;

void _TTableGlBankTrans::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  GLBankTransObject& o = *fObj;
  // Customer numbers are numbers kept as text: right-justified they sort as numbers.
  o.Customer->StringRJust = true;
  o.Customer->Viewid = IDTABLEARCUSTOMERS;
  for (TzvField* f : {o.SumLineIdFrom, o.SumLineIdTo, o.FixedFiller, o.ValueDate, o.OldPostStatus}) HideField(f);
}

void _TTableGlBankTrans::DoCreateCalcFields() {
  TzvRecordTable::DoCreateCalcFields();
  AddLookupField("CustomerName", zvFormatString("Nafn skuldunauts", {}, 3022521), ftString, 30, nullptr, false, 0, 0);
}

void _TTableGlBankTrans::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  // The customer is looked up only while the calculated field is active, which spares a search per
  // row when the name is not shown.
  if (TzvField* f = FieldByNameZv("CustomerName"); f != nullptr && f->Active())
    f->SetAsString(CustomerName(GetDefaultDatabase(*this), fObj->Customer->AsString()));
}

// Saves the row and, when an edit changed the reference, derives the customer from it anew. An
// inserted row, or an edit that leaves the reference alone, keeps the customer it has.
void _TTableGlBankTrans::InternalPost() {
  GLBankTransObject& o = *fObj;
  bool referenceChanged = false;
  if (State() == dsEdit) {
    const std::string now = o.Reference->AsString();
    // The current reference has to be read before this switch, because afterwards the same field
    // gives the value from before the edit.
    const TDataSetState saved = SetTempState(dsOldValue);
    std::string before;
    {
      TzvTableState restore;
      restore.OnExit([&] { RestoreState(saved); });
      before = o.Reference->AsString();
    }
    referenceChanged = before != now;
  }
  if (!referenceChanged) {
    TzvRecordTable::InternalPost();
    return;
  }
  RunInTransaction(Database(), [&] {
    // A working copy: whatever the parsing does to it, the reference itself is stored as entered.
    std::string text = o.Reference->AsString();
    // A reference that holds no identity number empties the customer, and a customer typed in
    // during the same edit is overwritten either way. Customers are stored right-justified to 12
    // characters, so a number of 10 gets two places of padding in front.
    o.Customer->SetAsString(ParsePossiblePersonalIdNumber(text, 12) ? Rjust(text, 12) : std::string());
    TzvRecordTable::InternalPost();
  });
}

bool _TTableGlBankTrans::CanDelete(std::string& errorText) {
  if (!TzvRecordTable::CanDelete(errorText)) return false;
  // A settled line is part of a finished reconciliation and has to stay.
  if (fObj->IsBankSettled->AsBoolean()) {
    errorText = zvFormatString("Ekki má fella afstemmdar bankafærslur.", {}, 3025496);
    return false;
  }
  return true;
}

// Makes the helper tables on first need and opens any that is closed; it may be called repeatedly.
// They cannot be made in the constructor: two of them are of this same class, and each would make
// two more without end.
void _TTableGlBankTrans::CreateTables() {
  if (!fTableARTrans) fTableARTrans = std::make_unique<_TTableARTrans>(Database());
  if (!fTableGlBankTransLookup) fTableGlBankTransLookup = std::make_unique<_TTableGlBankTrans>(Database());
  if (!fTableGlBankTransUpdate) fTableGlBankTransUpdate = std::make_unique<_TTableGlBankTrans>(Database());
  for (TzvTable* t : {static_cast<TzvTable*>(fTableARTrans.get()), static_cast<TzvTable*>(fTableGlBankTransLookup.get()),
                      static_cast<TzvTable*>(fTableGlBankTransUpdate.get())})
    if (!t->Active()) t->Open();
}

// Marks one line through the update table, so the table that walks the lines keeps its place.
// CreateTables must have run. A line that is not found is passed over silently. The reference is
// untouched here, so saving does not derive the customer again.
void _TTableGlBankTrans::SetTransferStatus(int32_t bankAccountRecId, int32_t sequenceNumber, int32_t status) {
  _TTableGlBankTrans& t = *fTableGlBankTransUpdate;
  t.SetIndexNumber(_TTableGlBankTrans::kByHeadIdSequenceNumber);
  if (!t.Findkey({Variant(bankAccountRecId), Variant(sequenceNumber)})) return;
  t.Edit();
  t.Obj().JournalTransferStatus->SetAsInteger(status);
  t.Post();
}

namespace {

// Two users posting one account's lines at once would each read them not yet posted and post them
// twice: the run holds the account's row to the end of its transaction, and the later user reads
// the lines only after the first one's commit. An account that is not there holds nothing.
void HoldBankAccount(TzvDefaultDatabase& db, int32_t bankAccountRecId) {
  // The table is shared with other code, so its index is changed through a state guard and not
  // directly.
  TzvTable& accounts = db.SharedTable(IDTABLEGLBANKACCOUNTS);
  TzvTableState state(accounts);
  state.Index(_TTableGLBankAccount::kByRecordId);
  (void)FindkeyLockedUntilTransactionEnds(accounts, {Variant(bankAccountRecId)});
}

}  // namespace

// Makes one customer ledger entry for each confirmed line of the account that has payment status,
// a known customer and no earlier posting. All entries and marks of a run are committed together
// or not at all.
void _TTableGlBankTrans::PostBankTransToCustomer(int32_t bankAccountRecId) {
  CreateTables();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  _TTableGlBankTrans& lines = *fTableGlBankTransLookup;
  _TTableARTrans& ar = *fTableARTrans;
  int made = 0;
  Database()->StartTransaction();
  TzvTableState undo;
  // Set up only once the transaction has started, so it has one to roll back. It runs on any
  // exception below, and also frees the range and tells the progress display that the work has
  // ended.
  undo.OnExit([&] {
    Database()->Rollback();
    lines.CancelRange();
    if (OnProgress) OnProgress("", true);
  });
  HoldBankAccount(db, bankAccountRecId);
  lines.SetIndexNumber(_TTableGlBankTrans::kByHeadIdPostStatusBankDate);
  // Both ends are the same, which selects exactly one account and status, and the index then gives
  // the lines by bank date. Marking a line changes JournalTransferStatus, which is not in this
  // key, so the walk is not disturbed.
  lines.SetRange({Variant(bankAccountRecId), Variant(_cbPsPostStatusPayment)},
                 {Variant(bankAccountRecId), Variant(_cbPsPostStatusPayment)});
  lines.First();
  // Counting costs a full extra pass, so it is done only for a listener. The count includes lines
  // that are skipped later, in step with the progress call made for each line before the checks.
  if (OnProgressCount) {
    int n = 0;
    for (; !lines.Eof(); lines.Next()) ++n;
    OnProgressCount(n);
    lines.First();
  }
  // Stays bound to the table's record, so its fields show the current line after every Next.
  GLBankTransObject& o = lines.Obj();
  const std::string local = LocalCurrency(db);
  for (; !lines.Eof(); lines.Next()) {
    const std::string customer = o.Customer->AsString();
    if (OnProgress) OnProgress(customer, false);
    if (!o.ConfirmedTransaction->AsBoolean()) continue;
    // A line already posted to its customer is never posted again.
    if (o.JournalTransferStatus->AsInteger() == kTransferPosted) continue;
    const int32_t sequence = o.SequenceNumber->AsInteger();
    if (NotToPost(o)) SetTransferStatus(bankAccountRecId, sequence, kTransferNotToPost);
    // Such a line is not marked as posted, so a later run can still take it once it has a customer
    // that exists.
    if (GLBankTransBlank(o.Customer) || !CustomerExists(db, customer, false)) continue;
    ++made;
    const double amount = o.Amount->AsFloat();
    ar.Insert();
    ARTransObject& t = ar.Obj();
    // Origin, bank account id and sequence number together lead from the customer entry back to
    // its bank line.
    t.Origin->SetAsInteger(_cbMEBankTrans);
    t.HeadId->SetAsInteger(bankAccountRecId);
    t.SequenceNumber->SetAsInteger(sequence);
    t.Customer->SetAsString(Rjust(customer, 12));
    t.JournalDate->SetAsDate(o.BankDate->AsDate());
    t.JournalType->SetAsInteger(_cbJLineBankTransaction);
    t.Code->SetAsInteger(0);
    t.JournalHType->SetAsInteger(1);
    t.SettledType->SetAsInteger(0);
    t.Text->SetAsString(o.Description->AsString());
    // The sign turns between bank and customer: 5000 paid in becomes -5000 on the customer, with
    // an absolute amount of 5000.
    t.Amount->SetAsFloat(-amount);
    t.ABSAmount->SetAsFloat(std::fabs(amount));
    t.InputAmount->SetAsFloat(-amount);
    // The entry is in local currency at rate 1, so both amounts have to be equal.
    t.CurAmount->SetAsFloat(t.Amount->AsFloat());
    t.Exchange->SetAsFloat(1);
    t.CurrencyCode->SetAsString(local);
    // Taken from the turned amount: 5000 paid in gives -5000 and so 1, credit, while 200 paid out
    // gives 200 and so 0, debit. An amount of zero counts as debit.
    const int32_t credit = t.Amount->AsFloat() < 0 ? 1 : 0;
    t.DebCred->SetAsInteger(credit);
    t.ARRecordType->SetAsInteger(credit);
    ar.Post();
    // Marked only after the entry is stored, and in the same transaction, so a rollback removes
    // the entry and the mark together.
    SetTransferStatus(bankAccountRecId, sequence, kTransferPosted);
  }
  if (OnProgress)
    OnProgress(made == 0 ? zvFormatString("Engar hreyfingar uppfylltu skilyrði", {}, 3022523)
                         : zvFormatString("Vinnslu lokið.  Bjó til %s hreyfingar.", {std::to_string(made)}, 3022522),
               true);
  lines.CancelRange();
  Database()->Commit();
  // Comes after the commit, so that a commit that throws still leads to the rollback.
  undo.KeepChanges();
}

_TTableGLBankSettlementLine::_TTableGLBankSettlementLine(TzvDatabase* database)
    : TzvRecordTable(database, kGLBankSettlementLineLayout) {}

_TTableGLBankSettlementLine::~_TTableGLBankSettlementLine() = default;

void _TTableGLBankSettlementLine::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  BankSettleLineObject& o = *fObj;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  o.TransactionKey->Viewid = IDTABLEBANKTRANSACTIONKEY;
  o.PostDim1->Viewid = IDTABLEGEDIMENSION1;
  o.PostDim2->Viewid = IDTABLEGEDIMENSION2;
  o.PostDim3->Viewid = IDTABLEGEDIMENSION3;
  o.CurrencyCode->Viewid = IDTABLECURRENCYHEADS;
  o.PostSubAccount->Viewid = IDTABLEGLCHARTOFACCOUNTS;
  o.CustomerLinkNumber->Viewid = IDTABLEARCUSTOMERS;
  o.Voucher->StringRJust = true;
  o.PostVoucher->StringRJust = true;
  // Rates, and amounts that may be in different currencies, give no meaningful total, so neither
  // column is summed.
  o.Exchange->FieldOptions = foSumKindNone;
  o.CurAmount->FieldOptions = foSumKindNone;
  for (TzvField* f : {o.Exchange, o.PostVoucher, o.BankLedgerCode, o.SumLineIdFrom, o.SumLineIdTo, o.FixedFiller,
                      o.LineType})
    HideField(f);
  // Validate tests the dimensions under the same conditions, so a value in a hidden field never
  // blocks saving.
  if (!Dim1Visible(db)) HideField(o.PostDim1);
  if (!Dim2Visible(db)) HideField(o.PostDim2);
  if (!Dim3Visible(db)) HideField(o.PostDim3);
  if (!CurrencyVisible(db)) HideField(o.CurrencyCode);
  // InternalDelete relies on this table being open. The test keeps a repeated call from making a
  // second one.
  if (!fTableGLBankAccount) {
    fTableGLBankAccount = std::make_unique<_TTableGLBankAccount>(Database());
    fTableGLBankAccount->Open();
  }
}

void _TTableGLBankSettlementLine::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  BankSettleLineObject& o = Obj();
  TzvRuleMessages m(*this);
  const std::string sub = o.PostSubAccount->AsString();
  if (!sub.empty()) {
    struct TRule {
      bool (*Exists)(TzvDefaultDatabase&, const std::string&, bool);
      const char* Message;
      int Number;
    };
    // The position is the value of PostJournalType, so the order is fixed: type 3 looks the number
    // up among the projects, and type 4 uses the ledger accounts just as type 0 does.
    static const TRule kRules[] = {
        {GLAccountExists, "Bókhaldslykillinn \"%s\" er ekki til.", 3041458},
        {CustomerExists, "Skuldunauturinn \"%s\" er ekki til.", 3041459},
        {VendorExists, "Lánardrottinn \"%s\" er ekki til.", 3041460},
        {PjJobExists, "Verkið \"%s\" er ekki til.", 3041461},
        {GLAccountExists, "Bókhaldslykillinn \"%s\" er ekki til.", 3041458},
        {FAAssetsExists, "Eignin \"%s\" er ekki til.", 3041462},
    };
    const int32_t type = o.PostJournalType->AsInteger();
    // The range test has to come first, since it guards the array access. A type outside 0 to 5
    // leaves the account unchecked.
    if (type >= 0 && type <= 5 && !kRules[type].Exists(db, sub, false))
      m.Fail(o.PostSubAccount, zvFormatString(kRules[type].Message, {sub}, kRules[type].Number));
  }
  // Each dimension is checked only when it is visible and filled in; a blank one is allowed.
  if (Dim1Visible(db) && !GLBankTransBlank(o.PostDim1) && !Dim1Exists(db, o.PostDim1->AsString(), false))
    m.Fail(o.PostDim1, zvFormatString("Innslegin deild er ekki til.", {}, 3039889));
  if (Dim2Visible(db) && !GLBankTransBlank(o.PostDim2) && !Dim2Exists(db, o.PostDim2->AsString(), false))
    m.Fail(o.PostDim2, zvFormatString("Innslegið verkefni er ekki til.", {}, 3039890));
  if (Dim3Visible(db) && !GLBankTransBlank(o.PostDim3) && !Dim3Exists(db, o.PostDim3->AsString(), false))
    m.Fail(o.PostDim3, zvFormatString("Innslegið viðfangsefni er ekki til.", {}, 3041448));
  m.Raise();
}

void _TTableGLBankSettlementLine::InternalDelete() {
  BankSettleLineObject& o = Obj();
  RunInTransaction(Database(), [&] {
    _TTableGLBankAccount& accounts = *fTableGLBankAccount;
    accounts.SetIndexNumber(_TTableGLBankAccount::kByRecordId);
    // When the bank account is gone there are no totals to correct, and the line is still deleted.
    if (accounts.Findkey({Variant(o.HeadId->AsInteger())})) {
      GLBankAccountObject& a = accounts.Obj();
      const double amount = o.Amount->AsFloat();
      const bool marked = o.IsMarkt->AsBoolean();
      // With an amount of 1500, a total of 10000 becomes 8500; if the line is marked, a settled
      // total of 4000 also becomes 2500. An unmarked line leaves the settled total alone.
      auto takeOff = [&](TzvField* total, TzvField* settled) {
        total->SetAsFloat(total->AsFloat() - amount);
        if (marked) settled->SetAsFloat(settled->AsFloat() - amount);
      };
      accounts.Edit();
      // The origin decides which side's totals held the amount. A line of another origin changes
      // neither side.
      const int32_t origin = o.Origin->AsInteger();
      if (origin == _cbJLineBankTransaction) {
        takeOff(a.TotalBank, a.TotalBankSettled);
      } else if (origin == _cbJLineGeneralLedger) {
        takeOff(a.TotalLedger, a.TotalLedgerSettled);
        // Ledger entries stand for the bank side too where the account settles without them.
        if (a.SettlementWithoutBankTrans->AsBoolean()) takeOff(a.TotalBank, a.TotalBankSettled);
      }
      accounts.Post();
    }
    // Deleted last, because the amount, mark and origin above are read from this row. If the
    // deletion fails, the transaction takes the corrected totals back as well.
    TzvRecordTable::InternalDelete();
  });
}

}  // namespace zv
