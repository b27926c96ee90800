/*
 * Stores the lines of incoming invoices, unbooked and booked, and keeps a separate VAT line
 * directly after an expense line that carries VAT. Field changes keep the entered, currency and
 * company amounts in step. Posting then has the VAT computed, stores the line with its net amount
 * and writes, changes or removes the VAT line under the next sequence number. The VAT line is
 * handled through a second table object of the same class, so flags such as CreateVSKRecord and
 * NoFieldChangeEvent exist separately on both objects. Deleting a line also removes its VAT line
 * and those breakdown rows that can only belong to it.
 */
#include "tables/ap/ap_invoice_line.h"

#include <algorithm>
#include <vector>

#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "engine/zv_table_assign.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "foundation/utf8.h"
#include "lookups/payables_lookups.h"
#include "lookups/receivable_lookups.h"
#include "tables/ap/ap_account_columns.h"
#include "tables/ap/ap_invoice_head.h"
#include "tables/ap/ap_invoice_mapping.h"
#include "tables/base/base_transaction.h"
#include "tables/base/record_cascades.h"
#include "tables/ge/company_services.h"
#include "tables/ge/feature_switches.h"
#include "tables/ge/lookup_lists.h"
#include "tables/gl/gl_currency.h"
#include "tables/gl/gl_tax.h"
#include "tables/system/user_services.h"
#include "vocabulary/combo_types_0001_0099.h"
#include "vocabulary/record_kinds.h"
#include "vocabulary/setting_keys.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kAPInvoiceLineFields[] = {ZV_APINVOICELINE_FIELDS(ZV_FIELD_DECL)};
// Only the first key lacks kdDuplicates, so a head and a sequence number identify one line. The
// VAT handling depends on this when it looks for the line with the next number. Vendor and invoice
// number may repeat, even between different heads, which InternalDelete has to allow for.
constexpr TzvKeyDecl kAPInvoiceLineKeys[] = {
    {kdModifiable, {"HeadId", "SequenceNumber"}},
    {kdDuplicates | kdModifiable, {AltCollate("InvoiceNumber"), AltCollate("Vendor")}},
    {kdDuplicates | kdModifiable, {"InvoiceDate", AltCollate("Vendor")}},
    {kdDuplicates | kdModifiable, {AltCollate("Vendor"), "InvoiceDate"}},
    {kdDuplicates | kdModifiable, {AltCollate("Account"), "SequenceNumber"}},
    {kdDuplicates | kdModifiable, {AltCollate("PjEmployer"), "InvoiceDate"}},
    {kdDuplicates | kdModifiable, {AltCollate("PjItemCode"), "InvoiceDate"}},
    {kdDuplicates | kdModifiable, {AltCollate("ApprovedBy"), "ApprovedStatus", AltCollate("Vendor")}},
    {kdDuplicates | kdModifiable, {"RecordModified"}},
};

// The company strings of the line texts by InvoiceLineType 0, 1, 2, 3 and 5.
constexpr struct {
  int32_t Kind;
  int32_t String;
} kLineTexts[] = {
    {_cbExpenses, 4}, {_cbPayment, 5}, {_cbBalanceSettlement, 6}, {_cbProjectExpenses, 44}, {_cbCustomers, 81}};

std::string Cut(const std::string& text, size_t characters) { return Utf8Cut(text, characters); }

// Runs work with the line's field-change handling held off, restoring it on every path.
template <class F>
void Quietly(_TTableAPInvoiceLine& line, F&& work) {
  // The earlier value is put back rather than false, so a call made while the handling is already
  // held off does not switch it on again too early.
  const bool saved = line.NoFieldChangeEvent;
  line.NoFieldChangeEvent = true;
  TzvTableState restore;
  restore.OnExit([&] { line.NoFieldChangeEvent = saved; });
  work();
}

}  // namespace

constinit const TzvTableLayout kAPInvoiceLineLayout{
    .PhysicalName = "APILINE", .TableId = IDTABLEAPINVOICELINE, .DisplayName = "Línur innkominna reikninga",
    .Fields = kAPInvoiceLineFields, .RecordLength = 624, .Keys = kAPInvoiceLineKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableAPInvoiceLineClass};
// Booked lines use the same fields, keys and record length as unbooked ones. A change to the
// shared field list therefore changes both tables, and the record length has to be kept right in
// both layouts.
constinit const TzvTableLayout kAPInvoicePostedLineLayout{
    .PhysicalName = "APPILINE", .TableId = IDTABLEAPPOSTEDINVOICELINE,
    .DisplayName = "Línur bókaðra innkominna reikninga", .Fields = kAPInvoiceLineFields, .RecordLength = 624, .Keys = kAPInvoiceLineKeys,
    .Folder = TzvDataFolder::Company, .Class = &k_TTableAPInvoicePostedLineClass};

ZV_TABLE_CLASS(_TTableAPInvoiceLine, k_BaseLineTableClass);
ZV_TABLE_CLASS(_TTableAPInvoicePostedLine, k_TTableAPInvoiceLineClass);

// Index 0 is the first key, HeadId with SequenceNumber, so line numbers are counted within one
// head.
_TTableAPInvoiceLine::_TTableAPInvoiceLine(TzvDatabase* database) : TzvRecordTable(database, kAPInvoiceLineLayout) {
  SetSeqNumberIndexNumer(0);
  ChangeLogSkipUpdate = true;
}

void _TTableAPInvoiceLine::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  APInvoiceLineObject& o = *fObj;
  for (TzvField* f : {o.Vendor, o.Voucher, o.ApprovedBy}) f->StringRJust = true;
  o.Account->Viewid = IDTABLEGLCHARTOFACCOUNTS;
  o.SubAccount->Viewid = IDTABLEGLCHARTOFACCOUNTS;
  o.ApprovedBy->Viewid = IDTABLEGEEMPLOYEES;
}

_TTableAPInvoiceLine::~_TTableAPInvoiceLine() = default;

void _TTableAPInvoiceLine::DoCreateCalcFields() {
  TzvRecordTable::DoCreateCalcFields();
  AddAccountColumns(*this);
}

// The account columns are calculated from the account and Amount, the value in company currency,
// not from CurAmount.
void _TTableAPInvoiceLine::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  FillAccountColumns(*this, fObj->Account->AsString(), fObj->Amount->AsFloat());
}

// Columns are hidden and the department filter is set after the base class has opened the table.
// The three dimension columns follow the company's settings, and the tax code is hidden when the
// system country is Iceland or the USA.
void _TTableAPInvoiceLine::InternalOpen() {
  TzvRecordTable::InternalOpen();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  APInvoiceLineObject& o = *fObj;
  if (!Dim1Visible(db)) HideField(o.Dim1);
  if (!Dim2Visible(db)) HideField(o.Dim2);
  if (!Dim3Visible(db)) HideField(o.Dim3);
  if (db.SystemCountryIsIceLand() || db.SystemCountry() == _scUSA) HideField(o.TaxCode);
  HideField(o.BankAccount);
  // A user kept to the transactions of the department of the employee linked to the user sees
  // only that department's lines.
  if (!UserGLOnlyEmployeeDim1Trans(db)) {
    // A filter left from an earlier opening is removed when the restriction does not apply to the
    // user.
    ClearSystemFilter();
    return;
  }
  const std::string dim1 = EmployeeDim(db, _cbDim1, db.UserId());
  if (dim1.empty()) return;
  ClearSystemFilter();
  SystemFilter(o.Dim1, Variant(dim1), _Eq, false);
  SetSystemFiltered(true);
}

// Copies a whole line and then puts the identifying fields of the given head over it. The copy has
// to come first, or the vendor, invoice number, dates and voucher of the source line would win.
// Data change events are locked meanwhile and released on every way out, also after an exception.
void _TTableAPInvoiceLine::AssignObjValues(APInvoiceLineObject& fromObj, APInvoiceHeadObject& currentHeadObj) {
  APInvoiceLineObject& o = *fObj;
  LockDatachangeEvent();
  TzvTableState restore;
  restore.OnExit([&] { UnLockDatachangeEvent(); });
  AssignValues(fromObj, -1);
  o.Vendor->SetAsString(currentHeadObj.Vendor->AsString());
  o.InvoiceNumber->SetAsString(currentHeadObj.InvoiceNumber->AsString());
  o.InvoiceDate->SetAsInteger(currentHeadObj.InvoiceDate->AsInteger());
  o.DueDate->SetAsInteger(currentHeadObj.DueDate->AsInteger());
  o.Voucher->SetAsString(currentHeadObj.Voucher->AsString());
}

// Brings the fields a line repeats from its head up to date. A master that is not an incoming
// invoice head gets only the base class's refresh. The assignments run through Quietly so that
// DoFieldChange does not react to each of them.
void _TTableAPInvoiceLine::RefreshLineFields(_BaseHeadTable& head) {
  _BaseLineTable::RefreshLineFields(head);
  auto* h = dynamic_cast<_TTableAPInvoiceHead*>(&head);
  if (h == nullptr) return;
  APInvoiceHeadObject& ho = h->Obj();
  APInvoiceLineObject& o = *fObj;
  Quietly(*this, [&] {
    o.Vendor->SetAsString(ho.Vendor->AsString());
    o.InvoiceNumber->SetAsString(ho.InvoiceNumber->AsString());
    o.InvoiceDate->SetAsInteger(ho.InvoiceDate->AsInteger());
    o.DueDate->SetAsInteger(ho.DueDate->AsInteger());
    o.Voucher->SetAsString(ho.Voucher->AsString());
    // The reference is proposed only for a new line, so refreshing an existing line keeps the
    // reference it already has. A setting other than 1, 2 or 3 leaves the new line's reference
    // empty.
    if (State() != dsInsert) return;
    switch (GetDefaultDatabase(*this).GetGeCtrlNumber(setting::kApIrReference)) {
      case 1: o.Reference->SetAsString(_BOff(ho.Vendor->AsString())); break;
      case 2: o.Reference->SetAsString(ho.InvoiceNumber->AsString()); break;
      case 3: o.Reference->SetAsString(ho.Reference->AsString()); break;
      default: o.Reference->SetAsString(""); break;
    }
  });
}

// Carries a change in one field over to those that depend on it: type to account and amounts, sub
// account to account, and each amount to the others. The line text is rebuilt only after a change
// of type, account or sub account, while DebCred is set after every change that gets past the
// first check.
void _TTableAPInvoiceLine::DoFieldChange(TzvField& field) {
  TzvRecordTable::DoFieldChange(field);
  // Code that writes finished values depends on this exit. AddEditTaxLine, for example, sets
  // CurAmount and Amount one after the other, and reacting to either would recalculate the other.
  if (InPostProcess() || NoFieldChangeEvent) return;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  APInvoiceLineObject& o = *fObj;
  auto* head = dynamic_cast<_TTableAPInvoiceHead*>(MasterTable());
  // Without an invoice head the rate is 1, so both amounts are the same apart from rounding.
  const double rate = head ? head->Obj().Exchange->AsFloat() : 1;
  const std::string currency = head ? head->Obj().CurrencyCode->AsString() : std::string();
  const int32_t kind = o.InvoiceLineType->AsInteger();
  bool textRule = false;
  // What the account means depends on the line type, so a new type empties the account together
  // with the tax fields and amounts that went with it.
  if (&field == o.InvoiceLineType) {
    o.Account->SetAsString("");
    o.TaxCode->SetAsString("");
    for (TzvField* f : {o.Code_, o.TaxGroup, o.DebCred}) f->SetAsInteger(0);
    for (TzvField* f : {o.TaxPercent, o.Amount, o.InputAmount}) f->SetAsFloat(0);
    textRule = true;
  } else if (&field == o.Account) {
    textRule = true;
  } else if (&field == o.SubAccount) {
    const std::string sub = o.SubAccount->AsString();
    // For these types the sub account is a customer number. The customer's ledger code is read
    // from the shared customer table, and the account from the shared ledger code table, so each
    // read relies on the check before it and the order must stay. If either check fails, the
    // account is left as it was.
    if (kind == 2 || kind == 5) {
      if (ARCustomerExists(db, sub, false) &&
          CustomerLedgerCodeExists(db, db.SharedTable(IDTABLEARCUSTOMERS).FieldByNameZv("LedgerCode")->AsString(), false))
        o.Account->SetAsString(db.SharedTable(IDTABLEARLEDGERCODES).FieldByNameZv("LedgerAccount")->AsString());
    } else if (kind == 6) {
      // A null result means no ledger code was found for the sub account, and the account then
      // stays unchanged.
      if (TzvTable* group = ApLedgerCode(db, sub)) o.Account->SetAsString(group->FieldByNameZv("LedgerAccount")->AsString());
    } else if (kind == 0 || kind == 1) {
      // Here the sub account is itself the ledger account. PostIt fills in the opposite direction
      // when the sub account is empty.
      o.Account->SetAsString(sub);
    }
    textRule = true;
  } else if (&field == o.InputAmount || &field == o.CurAmount) {
    if (&field == o.InputAmount) o.CurAmount->SetAsFloat(o.InputAmount->AsFloat());
    // With a rate of 140 and no company decimals, an entered 100 gives an Amount of 14000.
    // InputAmount and CurAmount end up equal whichever of them was changed; they part only when
    // posting takes the VAT out of CurAmount.
    o.Amount->SetAsFloat(RoundNumber(o.CurAmount->AsFloat() * rate, static_cast<int16_t>(CompanyDecimals(db))));
    o.InputAmount->SetAsFloat(o.CurAmount->AsFloat());
  } else if (&field == o.Amount) {
    // The reverse calculation: 14000 at a rate of 140 gives 100, rounded to the decimals of the
    // invoice currency. A zero rate would divide by zero, so CurAmount is then kept.
    if (NotZero(rate))
      o.CurAmount->SetAsFloat(RoundNumber(o.Amount->AsFloat() / rate, static_cast<int16_t>(CurrencyDecimals(db, currency))));
    o.InputAmount->SetAsFloat(o.CurAmount->AsFloat());
  }
  if (textRule) {
    // A line type that is not in the table keeps its text.
    for (const auto& t : kLineTexts) {
      if (t.Kind != o.InvoiceLineType->AsInteger()) continue;
      const std::string text = ReplaceStringToken(db, o.Vendor->AsString(), o.InvoiceNumber->AsString(),
                                                  o.Text->AsString(), db.GetGeCtrlString(t.String));
      // An empty result, as when the company has no such string, does not wipe out the text
      // already on the line.
      if (!text.empty()) o.Text->SetAsString(text);
    }
  }
  // The sign of the currency amount decides: -500 gives 1, while zero and positive amounts give 0.
  o.DebCred->SetAsInteger(o.CurAmount->AsFloat() < 0 ? 1 : 0);
}

// Gives a second table object on the same database, made on first use and kept for later calls.
// Working on the VAT line there leaves this table's position and edit state alone. Creating it
// from TableClass() makes a booked line look for its VAT line among the booked lines, and the cast
// holds because the booked class derives from this one.
_TTableAPInvoiceLine& _TTableAPInvoiceLine::VatLines() {
  if (!fTableAPInvoiceLine) {
    std::unique_ptr<TzvTable> made = TableClass()->Create();
    fTableAPInvoiceLine.reset(static_cast<_TTableAPInvoiceLine*>(made.release()));
    fTableAPInvoiceLine->SetDatabase(Database());
    fTableAPInvoiceLine->Open();
  }
  return *fTableAPInvoiceLine;
}

// Finds the code the line had before the current edit by matching the field's position in the list
// of old values. InternalPost may already have reset Code_ when DeleteTaxLine asks, so the current
// value no longer tells whether a VAT line exists. Without an old value the current one is
// returned.
int32_t _TTableAPInvoiceLine::OldCode() {
  const std::vector<Variant> old = OldFieldValues();
  TzvFieldList& fields = zvFieldList();
  for (int i = 0; i < fields.Count() && static_cast<size_t>(i) < old.size(); ++i)
    if (fields.Fields(i) == fObj->Code_) return static_cast<int32_t>(old[static_cast<size_t>(i)].ToInt64());
  return fObj->Code_->AsInteger();
}

// Removes the VAT line that follows this line and reports in VSKRecordWasDeleted whether it did. A
// line being deleted is judged by its present code. A line being posted is judged by its code
// before the edit, and a newly inserted one has no VAT line to remove. Without a master nothing is
// deleted.
void _TTableAPInvoiceLine::DeleteTaxLine(bool deleting) {
  VSKRecordWasDeleted = false;
  APInvoiceLineObject& o = *fObj;
  // A line being deleted is not in edit state: only a line being posted loses its code.
  if (!NoFieldChangeEvent && (State() == dsEdit || State() == dsInsert)) {
    o.TaxCode->SetAsString("");
    o.TaxGroup->SetAsInteger(0);
  }
  if (deleting ? o.Code_->AsInteger() != _cbJLineBaseTax : (State() != dsEdit || OldCode() != _cbJLineBaseTax)) return;
  _BaseHeadTable* head = MasterTable();
  if (head == nullptr) return;
  const int32_t headId = o.HeadId->AsInteger();
  const int32_t sequence = o.SequenceNumber->AsInteger();
  _TTableAPInvoiceLine& vat = VatLines();
  vat.ActiveMaster(head);
  // The helper object is kept and reused, so its range and master must not stay behind for the
  // next call. Clearing the delete permission here also covers a Delete that throws before the
  // permission is taken back below.
  auto detach = [&] {
    vat.CanDeleteLineSeperatly = false;
    vat.ActiveMaster(nullptr);
    vat.CancelRange();
    ActiveMaster(head);
  };
  TzvTableState giveBack;
  giveBack.OnExit([&] { detach(); });
  vat.SetIndexNumber(_TTableAPInvoiceLine::kByHeadIdSequenceNumber);
  vat.SetRange({Variant(headId)}, {Variant(headId)});
  vat.FindNearest({Variant(headId), Variant(sequence + 1)}, true);
  // The search stops at the nearest record, which need not be a VAT line or belong to this head,
  // so both are checked before anything is deleted.
  if (!vat.Eof() && vat.Obj().HeadId->AsInteger() == headId && vat.Obj().LineType->AsInteger() == _lineVat) {
    vat.CanDeleteLineSeperatly = true;
    vat.Delete();
    vat.CanDeleteLineSeperatly = false;
    VSKRecordWasDeleted = true;
  }
}

void _TTableAPInvoiceLine::AddEditTaxLine(const TTaxLineRec& tax) {
  APInvoiceLineObject& o = *fObj;
  _BaseHeadTable* head = MasterTable();
  const int32_t headId = o.HeadId->AsInteger();
  const int32_t sequence = o.SequenceNumber->AsInteger() + 1;
  _TTableAPInvoiceLine& vat = VatLines();
  vat.ActiveMaster(head);
  const bool savedCreate = vat.CreateVSKRecord;
  const bool savedQuiet = vat.NoFieldChangeEvent;
  // Posting the VAT line runs InternalPost on the helper object. With this flag off, that call
  // takes the plain branch instead of computing tax again.
  vat.CreateVSKRecord = false;
  // Besides stopping recalculation of the amounts, this keeps DeleteTaxLine from emptying the tax
  // code copied to the VAT line.
  vat.NoFieldChangeEvent = true;
  TzvTableState restore;
  restore.OnExit([&] {
    vat.CreateVSKRecord = savedCreate;
    vat.NoFieldChangeEvent = savedQuiet;
    vat.ActiveMaster(nullptr);
    ActiveMaster(head);
  });
  try {
    vat.SetIndexNumber(_TTableAPInvoiceLine::kByHeadIdSequenceNumber);
    const bool exists = vat.Findkey({Variant(headId), Variant(sequence)});
    // The VAT line must sit directly after its line, where DeleteTaxLine looks for it: an
    // ordinary line there is never overwritten.
    if (exists && vat.Obj().LineType->AsInteger() != _lineVat)
      throw Exception(zvFormatString("Lína %d á eftir línu %d er ekki VSK-lína: VSK-línan verður ekki skráð.",
                                     {std::to_string(sequence), std::to_string(sequence - 1)}, 0));
    if (exists) vat.Edit();
    else vat.Insert();
    // A zero tax leaves no VAT line behind: a new record is dropped, and an existing one is
    // released from editing and then deleted.
    if (IsZero(tax.CurAmount)) {
      vat.Cancel();
      if (exists) {
        vat.CanDeleteLineSeperatly = true;
        vat.Delete();
        vat.CanDeleteLineSeperatly = false;
      }
      return;
    }
    // The full copy comes first, and the assignments below replace what must differ. Run later, it
    // would put back this line's own sequence number, account and net amount.
    AssignFieldsValues(*this, vat, -1, "");
    APInvoiceLineObject& v = vat.Obj();
    v.HeadId->SetAsInteger(headId);
    v.SequenceNumber->SetAsInteger(sequence);
    v.LineType->SetAsInteger(_lineVat);
    v.Code_->SetAsInteger(tax.Code);
    v.Account->SetAsString(tax.Account);
    v.SubAccount->SetAsString(tax.SubAccount);
    v.CurAmount->SetAsFloat(tax.CurAmount);
    v.Amount->SetAsFloat(tax.Amount);
    v.Dim1->SetAsString(tax.Dim1);
    v.Dim2->SetAsString(tax.Dim2);
    v.Dim3->SetAsString(tax.Dim3);
    v.InputAmount->SetAsFloat(tax.CurAmount);
    vat.Post();
  } catch (...) {
    // The helper object is used again by later calls, so it must not be left in the middle of an
    // edit. The exception is passed on so that the failure reaches the transaction InternalPost
    // has opened.
    if (vat.State() == dsInsert || vat.State() == dsEdit) vat.Cancel();
    throw;
  }
}

// The final step of every post in InternalPost. With an invoice head, Amount is always derived
// again from CurAmount, whatever it held before: 100 at a rate of 140.5 becomes 14050, while local
// currency is copied unchanged. It calls the base class's InternalPost directly, since this
// class's own version would lead back here.
void _TTableAPInvoiceLine::PostIt() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  APInvoiceLineObject& o = *fObj;
  auto* head = dynamic_cast<_TTableAPInvoiceHead*>(MasterTable());
  if (head != nullptr) {
    if (IsLocalCurrency(db, head->Obj().CurrencyCode->AsString()))
      o.Amount->SetAsFloat(o.CurAmount->AsFloat());
    else
      o.Amount->SetAsFloat(RoundNumber(o.CurAmount->AsFloat() * head->Obj().Exchange->AsFloat(),
                                       static_cast<int16_t>(CompanyDecimals(db))));
  }
  if (o.SubAccount->AsString().empty()) o.SubAccount->SetAsString(o.Account->AsString());
  TzvRecordTable::InternalPost();
}

// Stores the line and settles its VAT line. The tax code is completed first; lines that get no VAT
// calculation are then stored plainly, and for the rest CreateTax splits the entered amount into
// net and tax. The two VSKRecord flags tell the caller afterwards whether a VAT line was written
// or deleted.
void _TTableAPInvoiceLine::InternalPost() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  APInvoiceLineObject& o = *fObj;
  VSKRecordWasPosted = false;
  VSKRecordWasDeleted = false;
  const bool headRewrites = MasterTable() != nullptr && MasterTable()->UpdatingDetail();
  TzvTableState giveBack;
  // SkipTaxcodeAssignment holds for one post only, even a failed one, so a caller has to set it
  // again before the next.
  giveBack.OnExit([this] { SkipTaxcodeAssignment = false; });
  // A line whose VAT was computed holds its net, the VAT line the rest of the amount as entered
  // (InputAmount, which the VAT is computed from). Posted without VAT now, it books that whole
  // amount again: else its VAT line goes and the VAT vanishes from the invoice's total.
  const bool heldNet = o.Code_->AsInteger() == _cbJLineBaseTax || (State() == dsEdit && OldCode() == _cbJLineBaseTax);
  const auto postWithoutVat = [&] {
    if (heldNet) {
      o.CurAmount->SetAsFloat(o.InputAmount->AsFloat());
      o.Code_->SetAsInteger(_cbJLineOrinary);
    }
    PostIt();
  };
  // The line and its VAT line are written in one transaction, so a failure in the second does not
  // leave the first stored alone.
  RunInTransaction(Database(), [&] {
    // An empty tax code is taken from the account. If the account has none either, group and
    // percent are cleared and a line marked as carrying VAT becomes an ordinary one.
    if (o.TaxCode->AsString().empty() && !SkipTaxcodeAssignment)
      o.TaxCode->SetAsString(GetTaxCode(db, o.Account->AsString()));
    if (o.TaxCode->AsString().empty()) {
      o.TaxGroup->SetAsInteger(0);
      o.TaxPercent->SetAsFloat(0);
      if (o.Code_->AsInteger() == _cbJLineBaseTax) o.Code_->SetAsInteger(_cbJLineOrinary);
    }
    // The automatic VAT line computes no VAT of its own, whatever account a user moves it to: a
    // VAT line of a VAT line would leave a line of code 1 that is no line.
    const bool vatLine = o.LineType->AsInteger() == _lineVat;
    if (!CreateVSKRecord || o.InvoiceLineType->AsInteger() != _cbExpenses || headRewrites || vatLine) {
      // This must run before PostIt, since DeleteTaxLine needs the edit state and the old field
      // values. While the head rewrites its lines, VAT lines are left alone, and so are those of
      // booked invoices.
      if (!headRewrites && o.Code_->AsInteger() != _cbJLineTax && !IsPostedTable) DeleteTaxLine(false);
      PostIt();
      return;
    }
    auto* head = dynamic_cast<_TTableAPInvoiceHead*>(MasterTable());
    TTaxLineRec line, tax;
    line.TaxCode = Cut(o.TaxCode->AsString(), 4);
    line.Dim1 = Cut(o.Dim1->AsString(), 12);
    line.Dim2 = Cut(o.Dim2->AsString(), 12);
    line.Dim3 = Cut(o.Dim3->AsString(), 12);
    line.Account = Cut(o.Account->AsString(), 10);
    line.JournalDate = static_cast<uint32_t>(o.InvoiceDate->AsInteger());
    line.CurrencyCode = head ? Cut(head->Obj().CurrencyCode->AsString(), 4) : std::string();
    line.Exchange = head ? head->Obj().Exchange->AsFloat() : 1;
    line.CurAmount = o.CurAmount->AsFloat();
    line.Amount = o.Amount->AsFloat();
    line.InputAmount = o.InputAmount->AsFloat();
    // A line whose account is left to the user (a received line at a rate its expense account
    // does not carry) keeps the VAT of its own code: never booked gross without its VAT.
    line.CodeWithoutAccount = true;
    // CreateTax also changes the record passed as line: its net amount, code, group and percent
    // are read back from it below. On false the tax record is not used.
    if (!CreateTax(db, line, tax)) {
      DeleteTaxLine(false);
      postWithoutVat();
      return;
    }
    o.TaxGroup->SetAsInteger(line.TaxGroup);
    o.TaxPercent->SetAsFloat(line.TaxPercent);
    if (IsZero(line.TaxPercent)) {
      postWithoutVat();
      return;
    }
    o.Code_->SetAsInteger(line.Code);
    // An entered 1240 at 24% leaves 1000 here, and the 240 goes to the VAT line. InputAmount keeps
    // 1240, so posting the line again starts from the entered amount instead of taking VAT off the
    // net. The line is stored before AddEditTaxLine copies its fields.
    o.CurAmount->SetAsFloat(line.CurAmount);
    PostIt();
    AddEditTaxLine(tax);
    VSKRecordWasPosted = true;
  });
}

namespace {

// The invoice dates of the stored lines, unbooked and booked, that share the vendor, invoice
// number and line number of the line of `head` in table `tableId` without being it.
std::vector<uint32_t> DatesOfLinesSharingTheKey(TzvDatabase* database, int32_t tableId, int32_t head,
                                                const std::string& vendor, const std::string& invoice,
                                                int32_t sequence) {
  std::vector<uint32_t> dates;
  // Separate table objects are opened, so the search does not move the table whose line is being
  // deleted.
  _TTableAPInvoiceLine unbooked(database);
  _TTableAPInvoicePostedLine booked(database);
  for (_TTableAPInvoiceLine* t : {&unbooked, static_cast<_TTableAPInvoiceLine*>(&booked)}) {
    t->Open();
    t->SetIndexNumber(_TTableAPInvoiceLine::kByInvoiceNumberVendor);
    t->SetRange({Variant(invoice), Variant(vendor)}, {Variant(invoice), Variant(vendor)});
    // A head id identifies the line itself only within its own table. A line with the same head id
    // in the other table still counts as another invoice's line.
    const bool sameTable = t->TableID() == tableId;
    APInvoiceLineObject& l = t->Obj();
    for (t->First(); !t->Eof(); t->Next())
      if (l.SequenceNumber->AsInteger() == sequence && !(sameTable && l.HeadId->AsInteger() == head))
        dates.push_back(l.InvoiceDate->AsDate());
  }
  return dates;
}

}  // namespace

// Deletes the line, its VAT line and its breakdown rows in one transaction. The key values are
// read first, while the record is still there, and the line itself goes last because the steps
// before it read its fields.
void _TTableAPInvoiceLine::InternalDelete() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  APInvoiceLineObject& o = *fObj;
  const std::string vendor = o.Vendor->AsString();
  const std::string invoice = o.InvoiceNumber->AsString();
  const int32_t sequence = o.SequenceNumber->AsInteger();
  const int32_t head = o.HeadId->AsInteger();
  const uint32_t date = o.InvoiceDate->AsDate();
  RunInTransaction(Database(), [&] {
    // A head deleting all its lines takes the VAT lines with the range.
    if (!MasterUpdating()) DeleteTaxLine(true);
    // Breakdown rows name no head: another invoice of the vendor with the same number, booked or
    // not, has rows of the same key. Its rows stay; where the dates cannot tell them apart, ours
    // stay with them.
    const std::vector<uint32_t> others =
        DatesOfLinesSharingTheKey(Database(), TableID(), head, vendor, invoice, sequence);
    if (others.empty()) {
      // No other line shares the key, so every row under it belongs to this line and the dates
      // need not be compared.
      TableDeleteTransactions(db, &k_TTableAPInvoiceLineBreakdownClass,
                              _TTableAPInvoiceLineBreakdown::kByVendorNumberInvoiceNumberInvoiceLineSequenceNumber,
                              {Variant(vendor), Variant(invoice), Variant(sequence)});
    } else if (std::find(others.begin(), others.end(), date) == others.end()) {
      // Another line has the same key but a different date. If this invoice is dated 5 March and
      // the other 9 March, only the rows of 5 March go; had both been dated 5 March, no rows would
      // be deleted.
      _TTableAPInvoiceLineBreakdown rows(Database());
      rows.Open();
      rows.SetIndexNumber(_TTableAPInvoiceLineBreakdown::kByVendorNumberInvoiceNumberInvoiceLineSequenceNumber);
      rows.SetRange({Variant(vendor), Variant(invoice), Variant(sequence)},
                    {Variant(vendor), Variant(invoice), Variant(sequence)});
      // Next is called only when a row is kept. After a delete the following row takes its place
      // as the current one, and moving on would skip it.
      for (rows.First(); !rows.Eof();)
        if (rows.Obj().InvoiceDate->AsDate() == date)
          rows.Delete();
        else
          rows.Next();
    }
    TzvRecordTable::InternalDelete();
  });
}

// The base constructor sets up the unbooked layout, which is then replaced by the booked one,
// while the definition file name stays that of the unbooked table. IsPostedTable and
// CreateVSKRecord together make posting a booked line store it plainly. Deleting one still removes
// the VAT line after it.
_TTableAPInvoicePostedLine::_TTableAPInvoicePostedLine(TzvDatabase* database) : _TTableAPInvoiceLine(database) {
  UseLayout(kAPInvoicePostedLineLayout);
  SetTableDefFileName("APILINE");
  IsPostedTable = true;
  // Booked lines keep the VAT lines they were booked with.
  CreateVSKRecord = false;
}

}  // namespace zv
