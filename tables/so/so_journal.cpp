/*
 * Stores sales journals and undoes their links when they are deleted. Open and posted journals
 * share field lists, keys and code; the posted classes swap the layout and set IsPostedTable,
 * which the shared methods test. Deleting a head runs down to its lines, and a line's delete in
 * turn resets the invoices it names and, for a posted journal, deletes the ledger journal. Lines
 * reach invoices through one posted-head table that each line table opens on first need and uses
 * both for lookups and for deleting.
 */
#include "tables/so/so_journal.h"

#include <algorithm>
#include <vector>

#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "tables/base/base_transaction.h"
#include "tables/base/record_cascades.h"
#include "tables/gl/gl_journal_head.h"
#include "tables/so/so_copies.h"
#include "tables/so/so_head.h"
#include "vocabulary/combo_types_0001_0099.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kHeadFields[] = {ZV_SOJOURNALHEAD_FIELDS(ZV_FIELD_DECL)};
// An entry's position here is its index number, so entries cannot be reordered without changing
// the code that selects an index by number.
constexpr TzvKeyDecl kHeadKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {AltCollate("Code")}},
    {kdDuplicates | kdModifiable, {AltCollate("Description")}},
    {kdDuplicates | kdModifiable, {AltCollate("UserName"), AltCollate("Code")}},
    {kdDuplicates | kdModifiable, {AltCollate("UserName"), "CreatedDate"}},
    {kdDuplicates | kdModifiable, {"Posted", AltCollate("UserName"), "CreatedDate"}},
};
constexpr TzvFieldDecl kLineFields[] = {ZV_SOJOURNALLINE_FIELDS(ZV_FIELD_DECL)};
// The first key lacks kdDuplicates, so a sequence number occurs once within a head. The second
// allows duplicates, as an invoice number may come back in another journal.
constexpr TzvKeyDecl kLineKeys[] = {
    {kdModifiable, {"HeadId", "SequenceNumber"}},
    {kdDuplicates | kdModifiable, {"InvoiceNumber"}},
};
constexpr TzvFieldDecl kBatchFields[] = {ZV_SOBATCH_FIELDS(ZV_FIELD_DECL)};
// _TTableSOBatch::kByHeadLedgerCode is 1 and so means the second entry; HeadId has to stay its
// first segment, because deleting a head ranges on that value alone.
constexpr TzvKeyDecl kBatchKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable,
     {"HeadId", "LedgerCodeType", AltCollate("LedgerCode"), AltCollate("GLAccountNumber"), AltCollate("Dim1"),
      AltCollate("Dim2"), AltCollate("Dim3"), AltCollate("Reference")}},
};

// Used both when the fields are created and when they are filled; the two find each other by this
// name alone.
constexpr const char* kSoHeadPrefix = "SoHead_";

}  // namespace

ZV_TABLE_CLASS(_TTableSOJournalHead, k_BaseHeadTableClass);
ZV_TABLE_CLASS(_TTableSOPostedJournalHead, k_TTableSOJournalHeadClass);
ZV_TABLE_CLASS(_TTableSOJournalLine, k_BaseLineTableClass);
ZV_TABLE_CLASS(_TTableSOPostedJournalLine, k_TTableSOJournalLineClass);
ZV_TABLE_CLASS(_TTableSOBatch, kTzvTableClass);

constinit const TzvTableLayout kSOJournalHeadLayout{
    .PhysicalName = "SOJHEAD", .TableId = IDTABLESOJOURNALHEAD, .DisplayName = "Sölubókarhausar",
    .Fields = kHeadFields, .RecordLength = 353, .Keys = kHeadKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableSOJournalHeadClass};
// Shares fields, keys and record length with the open journal's layout, so the inherited code and
// SOJournalHeadObject fit both files. A field changed for one changes for both.
constinit const TzvTableLayout kSOPostedJournalHeadLayout{
    .PhysicalName = "SOPJHEAD", .TableId = IDTABLESOPOSTEDJOURNALHEAD, .DisplayName = "Uppfærðir sölubókarhausar",
    .Fields = kHeadFields, .RecordLength = 353, .Keys = kHeadKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableSOPostedJournalHeadClass};
constinit const TzvTableLayout kSOJournalLineLayout{
    .PhysicalName = "SOJLINE", .TableId = IDTABLESOJOURNALLINE, .DisplayName = "Sölubókarlínur",
    .Fields = kLineFields, .RecordLength = 240, .Keys = kLineKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableSOJournalLineClass};
constinit const TzvTableLayout kSOPostedJournalLineLayout{
    .PhysicalName = "SOPJLINE", .TableId = IDTABLESOPOSTEDJOURNALLINE, .DisplayName = "Uppfærðar sölubókarlínur",
    .Fields = kLineFields, .RecordLength = 240, .Keys = kLineKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableSOPostedJournalLineClass};
constinit const TzvTableLayout kSOBatchLayout{
    .PhysicalName = "SOBATCH", .TableId = IDTABLESOBATCH, .DisplayName = "Sölubókarfærslur",
    .Fields = kBatchFields, .RecordLength = 333, .Keys = kBatchKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableSOBatchClass};

_TTableSOJournalHead::_TTableSOJournalHead(TzvDatabase* d) : TzvRecordTable(d, kSOJournalHeadLayout) {}

// The base constructor first sets up the open journal's layout, and UseLayout then replaces it
// with the posted one. The definition name stays SOJHEAD. IsPostedTable must be set here, since
// the line class, the refresh and the delete all depend on it.
_TTableSOPostedJournalHead::_TTableSOPostedJournalHead(TzvDatabase* d) : _TTableSOJournalHead(d) {
  UseLayout(kSOPostedJournalHeadLayout);
  SetTableDefFileName("SOJHEAD");
  IsPostedTable = true;
}

// The base call has to come first: it creates the Voucher field that the next step sets.
void _TTableSOJournalHead::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  Obj().Voucher->StringRJust = true;
}

TzvTableClass _TTableSOJournalHead::DetailTableClass() const {
  return IsPostedTable ? &k_TTableSOPostedJournalLineClass : &k_TTableSOJournalLineClass;
}

// The base class's refresh runs for both kinds of journal; the early return leaves Checked and
// Printed of a posted journal as they stand.
void _TTableSOJournalHead::RefresHeadFields(_BaseLineTable& line, bool deleting) {
  _BaseHeadTable::RefresHeadFields(line, deleting);
  if (IsPostedTable) return;
  Obj().Checked->SetAsBoolean(false);
  Obj().Printed->SetAsBoolean(false);
}

void _TTableSOJournalHead::ClearHeadForInsertLines(bool /*zeroTotals*/) {
  ClearFixedFieldsBeforeInsert(false);
  SetLineNextSeqNumber(1);
}

// The id is read before anything is deleted, as it is needed to find the lines and batch rows.
// Lines go before the head because their own delete asks GetMaster for the head's
// GLPostedJournalId. With the detail table active, this method deletes neither lines nor batch
// rows and goes straight to the base delete.
void _TTableSOJournalHead::InternalDelete() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const Variant id = Obj().RecordId->AsVariant();
  RunInTransaction(Database(), [&] {
    if (!DetailActive()) {
      TableDeleteTransactions(db, DetailTableClass(), _BaseLineTable::kByHeadIdSequenceNumber, {id}, this);
      if (!IsPostedTable) {
        _TTableSOBatch batch(Database());
        batch.Open();
        TzvTableState state(batch);
        state.Index(_TTableSOBatch::kByHeadLedgerCode).Range({id}, {id});
        // There is no Next: the loop counts on Delete leaving the table on the following row, and
        // ends when the range is empty.
        for (batch.First(); !batch.Eof();) batch.Delete();
      }
    }
    _BaseHeadTable::InternalDelete();
  });
}

_TTableSOJournalLine::_TTableSOJournalLine(TzvDatabase* d) : TzvRecordTable(d, kSOJournalLineLayout) {
  // Index 0 is (HeadId, SequenceNumber), the first entry of kLineKeys.
  SetSeqNumberIndexNumer(0);
}

// Defined here because the header only forward-declares _TTableSoPostedHead, and destroying the
// unique_ptr needs the complete type.
_TTableSOJournalLine::~_TTableSOJournalLine() = default;

_TTableSOPostedJournalLine::_TTableSOPostedJournalLine(TzvDatabase* d) : _TTableSOJournalLine(d) {
  UseLayout(kSOPostedJournalLineLayout);
  SetTableDefFileName("SOJLINE");
  IsPostedTable = true;
}

_TTableSOBatch::_TTableSOBatch(TzvDatabase* d) : TzvRecordTable(d, kSOBatchLayout) {}

// DoCreateCalcFields reads the flag when it adds the fields, so a change on an open table would
// leave the flag and the existing fields in disagreement.
void _TTableSOJournalLine::SetActivateSoHeadFields(bool value) {
  if (Active()) throw Exception("Error _TTableSOJournalLine.ActivateSoHeadFields");
  fDoActivateSoHeadFields = value;
}

// The table becomes a member only after Open has succeeded; if Open raises, fPostedHead stays
// empty and the next call tries again. The line table owns it, so the reference must not outlive
// the line table.
_TTableSoPostedHead& _TTableSOJournalLine::CreateTableSoPostedHead() {
  if (!fPostedHead) {
    auto heads = std::make_unique<_TTableSoPostedHead>(Database());
    heads->Open();
    fPostedHead = std::move(heads);
  }
  return *fPostedHead;
}

void _TTableSOJournalLine::DoCreateCalcFields() {
  TzvRecordTable::DoCreateCalcFields();
  AddLookupField("SoHeadId", "SoHeadId", ftInteger, 4, nullptr, true, 0, 0);
  if (!fDoActivateSoHeadFields) return;
  _TTableSoPostedHead& heads = CreateTableSoPostedHead();
  // Starts just past RecordModified, which leaves out the record header; the fill loop in
  // DoOnLookupfields uses the same start.
  const int from = heads.FieldNumber(*heads.Obj().RecordModified) + 1;
  for (int i = from; i < heads.FieldCount(); ++i) {
    auto* f = dynamic_cast<TzvField*>(heads.Fields(i));
    if (f == nullptr || f->Calculated()) continue;
    AddLookupField(kSoHeadPrefix + f->FieldName(), f->DisplayLabel(), f->DataType(), f->DataSize(), nullptr, false,
                   f->ComboKey(), 0);
  }
}

// Finds the invoice by sales type and number and shows the first match, or 0 in SoHeadId when
// there is none. Where a number has been used again, that first match need not be the invoice
// InternalDelete resets, since the transfer is not compared here.
void _TTableSOJournalLine::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  TzvField* soHeadId = FieldByNameZv("SoHeadId");
  if (soHeadId == nullptr) return;
  _TTableSoPostedHead& heads = CreateTableSoPostedHead();
  const Variant number = Obj().InvoiceNumber->AsVariant();
  TzvTableState state(heads);
  state.Index(_TTableSoHead::kBySalesTypeInvoiceNumber).Range({Variant(_cbSOSalesOrder), number}, {Variant(_cbSOSalesOrder), number});
  heads.First();
  const bool found = !heads.Eof();
  soHeadId->SetAsInteger(found ? heads.Obj().RecordId->AsInteger() : 0);
  if (!found || !fDoActivateSoHeadFields) return;
  const int from = heads.FieldNumber(*heads.Obj().RecordModified) + 1;
  for (int i = from; i < heads.FieldCount(); ++i) {
    auto* f = dynamic_cast<TzvField*>(heads.Fields(i));
    if (f == nullptr) continue;
    // Calculated fields of the head were given no counterpart in DoCreateCalcFields, so a name
    // that is not found is passed over.
    if (TzvField* to = FieldByNameZv(kSoHeadPrefix + f->FieldName())) to->SetAsVariant(f->AsVariant());
  }
}

// An invoice number may be used again after a restarted series, so the number alone can name
// invoices of other journals: only the invoices whose transfer is this journal's (the same
// GLPostedJournalId, 0 for a journal not yet transferred) are put back, and only this journal's
// ledger journal is deleted.
void _TTableSOJournalLine::InternalDelete() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  RunInTransaction(Database(), [&] {
    if (!InSoJournalPosting) {
      // Stays 0 when no master head of the expected class is found; then only invoices without a
      // transfer match, and no ledger journal is deleted.
      int32_t journalTransfer = 0;
      TzvTableClass headClass = IsPostedTable ? &k_TTableSOPostedJournalHeadClass : &k_TTableSOJournalHeadClass;
      if (auto* head = dynamic_cast<_TTableSOJournalHead*>(GetMaster(headClass)))
        journalTransfer = head->Obj().GLPostedJournalId->AsInteger();
      _TTableSoPostedHead& heads = CreateTableSoPostedHead();
      const Variant number = Obj().InvoiceNumber->AsVariant();
      TzvTableState state(heads);
      state.Index(_TTableSoHead::kBySalesTypeInvoiceNumber)
          .Range({Variant(_cbSOSalesOrder), number}, {Variant(_cbSOSalesOrder), number});
      std::vector<int32_t> deleted;
      for (heads.First(); !heads.Eof(); heads.Next()) {
        SOHeadObject& h = heads.Obj();
        // Kept in a local because the field is set to 0 further down. With journalTransfer 57 on a
        // posted journal and invoices carrying 57, 57 and 0, the first deletes ledger journal 57
        // and is reset, the second is only reset, and the third is skipped.
        const int32_t transfer = h.GLPostedJournalId->AsInteger();
        if (transfer != journalTransfer) continue;
        if (IsPostedTable && transfer != 0 && std::find(deleted.begin(), deleted.end(), transfer) == deleted.end()) {
          deleted.push_back(transfer);
          TableDeleteTransactions(db, &k_TTableGLPostedJournalHeadClass, _TTableGLPostedJournalHead::kByRecordId, {Variant(transfer)});
        }
        // The edited fields are not the sales type or invoice number the range is built on, so the
        // loop can go on with Next after Post.
        heads.Edit();
        h.PostedToGeneralLedger->SetAsInteger(0);
        h.GLPostedJournalId->SetAsInteger(0);
        h.LedgerVoucher->SetAsString("");
        heads.Post();
      }
    }
    // The line goes last, as its InvoiceNumber was needed to find the invoices. With
    // InSoJournalPosting set, this is the only step.
    _BaseLineTable::InternalDelete();
  });
}

}  // namespace zv
