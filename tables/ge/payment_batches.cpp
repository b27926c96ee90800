/*
 * Keeps a batch row in step with its payment lines. Posting or deleting a line runs one
 * transaction that also updates the batch's count, total and status and, for payroll batches, the
 * record the payment came from. The line table reaches its batch through a linked batch table or
 * through one it opens itself, and linking makes the lines follow the batch by wrapping its
 * after-scroll handler. UpdateHead and DoNotDeleteLines keep a batch's delete and a line's delete
 * from setting each other off. Time-clock entry types stand apart and share no state with the
 * batches.
 */
#include "tables/ge/payment_batches.h"

#include "engine/field_counts.h"
#include "engine/table_ids.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "tables/base/base_transaction.h"
#include "tables/base/higher_modules.h"
#include "tables/base/lock_until_commit.h"
#include "tables/base/record_cascades.h"
#include "tables/ge/employee_links.h"
#include "tables/ge/ge_ports.h"
#include "tables/ge/time_clock.h"
#include "vocabulary/combo_types.h"
#include "vocabulary/combo_types_0400_0499.h"
#include "vocabulary/combo_values.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kBatchFields[] = {ZV_GEPAYMENTBATCH_FIELDS(ZV_FIELD_DECL)};
// A key's place in this list is its index number, which SetIndexNumber and the kBy constants use,
// so a new key belongs at the end. The same holds for the other key lists here.
constexpr TzvKeyDecl kBatchKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"BatchNumber"}},
    {kdDuplicates | kdModifiable, {"BatchStatus", "DatePaid"}},
    {kdDuplicates | kdModifiable, {"BatchType", "DatePaid"}},
};

constexpr TzvFieldDecl kPaymentBatchesLineFields[] = {ZV_GEPAYMENTBATCHLINE_FIELDS(ZV_FIELD_DECL)};
// HeadId and SequenceNumber together are unique, so two lines of one batch cannot share a number.
// LineId is the line's lasting identity: the link rows point at it.
constexpr TzvKeyDecl kPaymentBatchesLineKeys[] = {
    {0, {"HeadId", "SequenceNumber"}},
    {0, {AutoInc("LineId")}},
    {kdDuplicates | kdModifiable, {"LinkID"}},
    {kdDuplicates | kdModifiable, {"HeadId", "Status"}},
    {kdDuplicates | kdModifiable, {"SSNumber"}},
    // The lookup of a source record's batches asks for index 5.
    {kdDuplicates | kdModifiable, {"LinkID", "HeadId"}},
};

constexpr TzvFieldDecl kLinkFields[] = {ZV_GEPAYMENTBATCHLINELINK_FIELDS(ZV_FIELD_DECL)};
// Index 3 allows duplicates, so one payment line can have several link rows; the line's delete
// walks that index to remove them all.
constexpr TzvKeyDecl kLinkKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"BatchType", "SourceID"}},
    {kdDuplicates | kdModifiable, {"BatchType", "PaymentBatchLineID"}},
    {kdDuplicates | kdModifiable, {"PaymentBatchLineID"}},
    {kdDuplicates | kdModifiable, {"SourceID"}},
};

constexpr TzvFieldDecl kTransTypeFields[] = {ZV_GETRANSTYPE_FIELDS(ZV_FIELD_DECL)};
// TransTypeId may be edited but has no duplicates flag, so two entry types cannot carry the same
// number.
constexpr TzvKeyDecl kTransTypeKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {"TransTypeId"}},
};

}  // namespace

// constinit has the layout built at compile time, so it is ready before any start-up code that
// runs in another source file and refers to it.
constinit const TzvTableLayout kGePaymentBatchLayout{
    .PhysicalName = "GEPAYBAT", .TableId = IDTABLEGEPAYMENTBATCH, .DisplayName = "Greiðslubunkar",
    .Fields = kBatchFields, .Keys = kBatchKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGePaymentBatchClass};
constinit const TzvTableLayout kGePaymentBatchLineLayout{
    .PhysicalName = "GEPAYBAL", .TableId = IDTABLEGEPAYMENTBATCHLINE, .DisplayName = "Greiðslubunkalínur",
    .Fields = kPaymentBatchesLineFields, .Keys = kPaymentBatchesLineKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGePaymentBatchLineClass};
constinit const TzvTableLayout kGePaymentBatchLineLinkLayout{
    .PhysicalName = "GEPAYLNK", .TableId = IDTABLEGEPAYMENTBATCHLINELINK,
    .DisplayName = "Tengingar greiðslulína", .Fields = kLinkFields, .Keys = kLinkKeys,
    .Folder = TzvDataFolder::Company, .Class = &k_TTableGePaymentBatchLineLinkClass};
constinit const TzvTableLayout kGeTransTypeLayout{
    .PhysicalName = "GETRTYP", .TableId = IDTABLEGETRANSTYPE, .DisplayName = "Tegundir stimpilfærslna",
    .Fields = kTransTypeFields, .Keys = kTransTypeKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGeTransTypeClass};

ZV_TABLE_CLASS(_TTableGePaymentBatch, kTzvTableClass);
ZV_TABLE_CLASS(_TTableGePaymentBatchLine, kTzvTableClass);
ZV_TABLE_CLASS(_TTableGePaymentBatchLineLink, kTzvTableClass);
ZV_TABLE_CLASS(_TTableGeTransType, kTzvTableClass);

namespace {

// Restores a flag however the work that set it ends.
class FlagScope {
public:
  // Puts back the value it found rather than plain false, so an inner scope that ends does not
  // switch the flag off for an outer one.
  explicit FlagScope(bool& flag) : fFlag(flag), fOld(flag) { fFlag = true; }
  ~FlagScope() { fFlag = fOld; }
  FlagScope(const FlagScope&) = delete;
  FlagScope& operator=(const FlagScope&) = delete;

private:
  bool& fFlag;
  bool fOld;
};

}  // namespace

// ---- the batch

_TTableGePaymentBatch::_TTableGePaymentBatch(TzvDatabase* database)
    : TzvRecordTable(database, kGePaymentBatchLayout) {
  UseDefaultRec = true;
}

_TTableGePaymentBatch::~_TTableGePaymentBatch() {
  // The line table holds a plain pointer to this batch and would use it after the batch is gone.
  // Unlinking clears both sides, and the line table's destructor does the same when it goes first.
  if (fTableGePaymentBatchLine != nullptr) fTableGePaymentBatchLine->LinkMaster(nullptr);
}

void _TTableGePaymentBatch::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  // The field is hidden but stays in the layout, so the fields after it keep their offsets. Index
  // 1 is on BatchNumber, which is another field.
  HideField(Obj().NotUsed_BatchNumber);
  Obj().BankCode->Viewid = IDTABLEBANKS;
}

bool _TTableGePaymentBatch::CanDelete(std::string& errorText) {
  // A line table of its own, so that asking does not move the linked line table from its current
  // row or range.
  _TTableGePaymentBatchLine lines(Database());
  lines.Open();
  lines.SetIndexNumber(_TTableGePaymentBatchLine::kByHeadIdSequenceNumber);
  const int32_t recordId = Obj().RecordId->AsInteger();
  lines.SetRange({Variant(recordId)}, {Variant(recordId)});
  lines.First();
  // A batch without lines may go whatever its status.
  if (lines.Eof()) return true;
  const int32_t status = Obj().BatchStatus->AsInteger();
  if (status != _cbGeBSNotSent && status != _cbGeBSCancelled) {
    errorText = zvFormatString("Greiðslubunka með bunkastöðuna %s má ekki fella.",
                               {GetComboValuesByKey(kComboKeyGePaymentBatchStatus, status)}, 3028723);
    return false;
  }
  // Stops at the first line that refuses and puts that line's reason under the general text.
  for (; !lines.Eof(); lines.Next()) {
    std::string lineText;
    if (!lines.CanDelete(lineText)) {
      errorText = zvFormatString("Ekki er hægt að fella greiðslubunka.", {}, 3029935) + "\n" + lineText;
      return false;
    }
  }
  return true;
}

void _TTableGePaymentBatch::InternalDelete() {
  if (DoNotDeleteLines) {
    // Cleared before the delete, so the flag covers this one attempt even when the delete fails.
    DoNotDeleteLines = false;
    TzvRecordTable::InternalDelete();
    return;
  }
  RunInTransaction(Database(), [&] {
    InternalDeleteLines();
    TzvRecordTable::InternalDelete();
  });
}

// Each line goes through its own delete with the counters off: its payroll record and link rows
// go with it, and a batch on its way out needs no counting.
void _TTableGePaymentBatch::InternalDeleteLines() {
  const int32_t recordId = Obj().RecordId->AsInteger();
  if (fTableGePaymentBatchLine != nullptr) {
    _TTableGePaymentBatchLine& lines = *fTableGePaymentBatchLine;
    // Ranges the linked lines on this batch before the loop, which deletes whatever the range
    // shows.
    lines.AfterMasterScroll(*this);
    // With UpdateHead on, deleting the last line would bring PaymentCount to 0 and delete the
    // batch from inside its own delete.
    lines.UpdateHead = false;
    // Each delete takes the current row out of the range, so the loop goes back to the first
    // remaining line instead of stepping on, and ends when the range is empty.
    for (lines.First(); !lines.Eof(); lines.First()) lines.Delete();
    return;
  }
  _TTableGePaymentBatchLine lines(Database());
  lines.UpdateHead = false;
  lines.Open();
  lines.SetIndexNumber(_TTableGePaymentBatchLine::kByHeadIdSequenceNumber);
  lines.SetRange({Variant(recordId)}, {Variant(recordId)});
  for (lines.First(); !lines.Eof(); lines.First()) lines.Delete();
}

// ---- the line

_TTableGePaymentBatchLine::_TTableGePaymentBatchLine(TzvDatabase* database)
    : TzvRecordTable(database, kGePaymentBatchLineLayout) {
  UseDefaultRec = true;
  SetSeqNumberIndexNumer(0);
  // MemberShip is not part of the stored row; DoOnLookupfields works it out from Reference.
  AddLookupField("MemberShip", "MemberShip", ftString, 7, nullptr, false, 0, 0);
}

_TTableGePaymentBatchLine::~_TTableGePaymentBatchLine() {
  if (fLinked) LinkMaster(nullptr);
}

void _TTableGePaymentBatchLine::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  Obj().BankCode->Viewid = IDTABLEBANKS;
  fMemberShip = FieldByNameZv("MemberShip");
}

// Linking does not range the lines by itself; that comes with the batch's next scroll or a direct
// call of AfterMasterScroll. An existing link is undone first. If a second link wrapped the
// handler again, the saved former handler would be this table's own, and AfterMasterScroll would
// call itself without end.
void _TTableGePaymentBatchLine::LinkMaster(_TTableGePaymentBatch* batch) {
  if (batch != nullptr) {
    if (fLinked && batch == fTableGePaymentBatchMaster) return;
    if (fLinked) LinkMaster(nullptr);
    fTableGePaymentBatchMaster = batch;
    batch->LinkLineDetail(this);
    fAfterScroll = batch->AfterScroll;
    batch->AfterScroll = [this](TDataSet& dataSet) { AfterMasterScroll(dataSet); };
    fLinked = true;
    return;
  }
  // A batch table that GetTableGePaymentBatchMaster opened for itself is not a link: fLinked stays
  // false and the table is kept.
  if (!fLinked) return;
  // The batch gets its own handler back, so that it keeps working once the lines are gone.
  fTableGePaymentBatchMaster->LinkLineDetail(nullptr);
  fTableGePaymentBatchMaster->AfterScroll = fAfterScroll;
  fTableGePaymentBatchMaster = nullptr;
  fAfterScroll = nullptr;
  fLinked = false;
}

void _TTableGePaymentBatchLine::AfterMasterScroll(TDataSet& dataSet) {
  // fDoNotScroll is set while this table moves the batch itself. Ranging then would call First and
  // lose the line being worked on.
  if (!fDoNotScroll && fTableGePaymentBatchMaster != nullptr && Active()) {
    const int32_t recordId = fTableGePaymentBatchMaster->Obj().RecordId->AsInteger();
    SetIndexNumber(kByHeadIdSequenceNumber);
    SetRange({Variant(recordId)}, {Variant(recordId)});
    First();
  }
  // The batch's former handler runs even when the ranging is skipped.
  if (fAfterScroll) fAfterScroll(dataSet);
}

_TTableGePaymentBatch& _TTableGePaymentBatchLine::GetTableGePaymentBatchMaster() {
  if (fTableGePaymentBatchMaster == nullptr) {
    fOwnMaster = std::make_unique<_TTableGePaymentBatch>(Database());
    fOwnMaster->Open();
    fTableGePaymentBatchMaster = fOwnMaster.get();
  }
  _TTableGePaymentBatch& batch = *fTableGePaymentBatchMaster;
  if (!batch.Active()) batch.Open();
  const int32_t headId = Obj().HeadId->AsInteger();
  // A batch table already on the right row is not read again, so its counters may be older than
  // the stored ones. Code that changes them goes through EditBatchHeld, which reads them under the
  // lock.
  if (batch.Obj().RecordId->AsInteger() != headId) {
    FlagScope noScroll(fDoNotScroll);
    batch.SetIndexNumber(_TTableGePaymentBatch::kByRecordId);
    if (!batch.Findkey({Variant(headId)}))
      throw Exception(zvFormatString("Finn ekki greiðslubunka með auðkennið %s", {std::to_string(headId)},
                                     3025436));
  }
  return batch;
}

// Call it inside RunInTransaction, since the hold lasts until the transaction ends. The key passed
// is a RecordId, so the batch table must be on that index first.
_TTableGePaymentBatch& _TTableGePaymentBatchLine::HoldBatch() {
  _TTableGePaymentBatch& batch = GetTableGePaymentBatchMaster();
  FlagScope noScroll(fDoNotScroll);
  batch.SetIndexNumber(_TTableGePaymentBatch::kByRecordId);
  HoldStoredUntilTransactionEnds(batch, {Variant(Obj().HeadId->AsInteger())}, "payment batch");
  return batch;
}

// The caller must end the edit with Post or Cancel on the returned table.
_TTableGePaymentBatch& _TTableGePaymentBatchLine::EditBatchHeld() {
  _TTableGePaymentBatch& batch = HoldBatch();
  batch.Edit();
  return batch;
}

// A change of status passes two different statuses and delta 1: the old counter loses one and the
// new one gains one. A delete passes the line's status twice with delta -1, so the first block is
// skipped and that status's counter drops by one. PaymentCount must already be up to date, because
// the batch status is worked out from it: with 3 lines of which 2 are paid, none in error or
// booked, deleting the unpaid one leaves 2 paid of 2 and the batch becomes completed.
void _TTableGePaymentBatchLine::ChangePaymentBatchCounters(uint8_t oldStatus, uint8_t newStatus, int32_t delta) {
  GePaymentBatchObject& b = GetTableGePaymentBatchMaster().Obj();
  auto add = [](TzvField* f, int32_t d) { AddToCount(*f, d); };
  if (oldStatus != newStatus) {
    if (oldStatus == _cbORPsError) add(b.ErrorCount, -delta);
    // A booked line still counts as paid.
    if (oldStatus == _cbORPsPaid && newStatus != _cbORPsBooked) add(b.PaidCount, -delta);
    if (oldStatus == _cbORPsBooked) add(b.BookedCount, -delta);
  }
  if (newStatus == _cbORPsError) add(b.ErrorCount, delta);
  if (newStatus == _cbORPsPaid) add(b.PaidCount, delta);
  if (newStatus == _cbORPsBooked) add(b.BookedCount, delta);

  const int32_t count = b.PaymentCount->AsInteger();
  const int32_t oldBatchStatus = b.BatchStatus->AsInteger();
  int32_t batchStatus = oldBatchStatus;
  // The test for 0 keeps an empty batch, where 0 >= 0 holds, from being marked booked.
  if (b.BookedCount->AsInteger() >= count && count != 0) {
    batchStatus = _cbGeBSBooked;
    b.BookedCount->SetAsInteger(count);
  } else if (b.ErrorCount->AsInteger() == 0 && b.PaidCount->AsInteger() >= count) {
    // With no lines left, no errors and nothing paid, 0 >= 0 brings control here and the batch
    // becomes cancelled rather than completed.
    batchStatus = count != 0 ? _cbGeBSCompleted : _cbGeBSCancelled;
    b.PaidCount->SetAsInteger(count);
  } else if (oldBatchStatus == _cbGeBSCompleted && b.PaidCount->AsInteger() < count) {
    batchStatus = count != 0 ? _cbGeBSNotSent : _cbGeBSCancelled;
    // Clearing the date lets the next payment date entered on a line date the batch again, since
    // DoFieldChange fills only an empty DatePaid.
    b.DatePaid->SetAsDate(0);
  }
  if (batchStatus != oldBatchStatus) b.BatchStatus->SetAsInteger(batchStatus);
}

bool _TTableGePaymentBatchLine::CanDelete(std::string& errorText) {
  const int32_t status = Obj().Status->AsInteger();
  if (status != _cbORPsPaid && status != _cbORPsBooked) return true;
  errorText = zvFormatString("Ekki er hægt að eyða greiðslulínu með stöðuna \"%s\"",
                             {GetComboValuesByKey(kComboKeyGePaymentBatchLineStatus, status)}, 3023683);
  return false;
}

// The table is kept between calls with whatever index and range it was left on, so a user sets
// both before reading.
_TTableGePaymentBatchLineLink& _TTableGePaymentBatchLine::TableGePaymentBatchLineLink() {
  if (!fTableGePaymentBatchLineLink) {
    fTableGePaymentBatchLineLink = std::make_unique<_TTableGePaymentBatchLineLink>(Database());
    fTableGePaymentBatchLineLink->Open();
  }
  return *fTableGePaymentBatchLineLink;
}

// A reference such as "AB-123" names the membership "AB": the leading part without its dash.
void _TTableGePaymentBatchLine::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  if (fMemberShip == nullptr || !fMemberShip->Active()) return;
  std::string prefix, tail;
  SplitStringIntoLiteralPrefixNumberTail(Obj().Reference->AsString(), prefix, 255, tail, 255);
  // For "AB-123" the prefix is "AB-" and becomes "AB"; one dash at most is dropped. The empty test
  // comes first because back() on an empty string is undefined.
  if (!prefix.empty() && prefix.back() == '-') prefix.pop_back();
  fMemberShip->SetAsString(prefix);
}

void _TTableGePaymentBatchLine::DoFieldChange(TzvField& field) {
  TzvRecordTable::DoFieldChange(field);
  GePaymentBatchLineObject& o = Obj();
  // Clearing a line's payment date leaves the batch's date as it is.
  if (&field != o.PaymentDate || !UpdateHead || o.PaymentDate->AsDate() == 0) return;
  // A quick check without the lock, so lines of a batch that is already dated cost no transaction.
  // The first date entered stands; later ones do not replace it.
  if (GetTableGePaymentBatchMaster().Obj().DatePaid->AsDate() != 0) return;
  // Asked again as stored, under the batch's lock: another line may have dated it meanwhile.
  RunInTransaction(Database(), [&] {
    // The batch is written at once, ahead of the line's own post.
    _TTableGePaymentBatch& batch = EditBatchHeld();
    if (batch.Obj().DatePaid->AsDate() != 0) {
      batch.Cancel();
      return;
    }
    batch.Obj().DatePaid->SetAsDate(o.PaymentDate->AsDate());
    batch.Post();
  });
}

void _TTableGePaymentBatchLine::DoAfterEdit() {
  // When the line is posted its field holds only the new status, so the old one is kept here for
  // moving the counters.
  fStatusAtEdit = static_cast<uint8_t>(Obj().Status->AsInteger());
  TzvRecordTable::DoAfterEdit();
}

// The line, its batch's counters and its payroll record are written together: a failing update
// leaves neither the line nor the counts changed, so the counts always agree with the lines.
void _TTableGePaymentBatchLine::InternalPost() {
  if (IsPostedTable) {
    TzvRecordTable::InternalPost();
    return;
  }
  GePaymentBatchLineObject& o = Obj();
  const bool inserting = State() == dsInsert;
  const uint8_t oldStatus = fStatusAtEdit;
  const uint8_t newStatus = static_cast<uint8_t>(o.Status->AsInteger());
  // Taken before anything is written, so the later steps do not depend on what the record buffer
  // holds after the post.
  const double amount = o.Amount->AsFloat();
  const int32_t linkId = o.LinkID->AsInteger();
  const std::string ssNumber = o.SSNumber->AsString(), bankCode = o.BankCode->AsString(),
                    bankAccGroup = o.BankAccGroup->AsString(), bankAccount = o.BankAccount->AsString();
  RunInTransaction(Database(), [&] {
    if (inserting && UpdateHead) HoldBatch();
    TzvRecordTable::InternalPost();
    // An edit that leaves the status alone does not lock or write the batch row.
    if (!inserting && UpdateHead && oldStatus != newStatus) {
      _TTableGePaymentBatch& batch = EditBatchHeld();
      ChangePaymentBatchCounters(oldStatus, newStatus, 1);
      batch.Post();
    }
    // A new line sends nothing back to payroll; only an edited line with a source record does, and
    // only for these two batch types.
    if (!inserting && UpdateLinkedRecords && linkId != 0) {
      const int32_t batchType = GetTableGePaymentBatchMaster().Obj().BatchType->AsInteger();
      if (batchType == _cbPbtPayRoll || batchType == _cbPbtPayRollPensionLabour) {
        gGePaidBankRecordChanged(Database(), fTablePrBankTransactionsRecords, linkId,
                                 {ssNumber, bankCode, bankAccGroup, bankAccount, amount});
      }
    }
    if (inserting && UpdateHead) {
      _TTableGePaymentBatch& batch = EditBatchHeld();
      GePaymentBatchObject& b = batch.Obj();
      // With 2 payments totalling 300, a new line of 50 makes it 3 payments and 350.
      AddToCount(*b.PaymentCount, 1);
      b.TotalAmount->SetAsFloat(b.TotalAmount->AsFloat() + amount);
      batch.Post();
    }
  });
  // Set only after the transaction has gone through, so a second post compares with the status now
  // stored.
  fStatusAtEdit = newStatus;
}

void _TTableGePaymentBatchLine::InternalDelete() {
  if (IsPostedTable) {
    TzvRecordTable::InternalDelete();
    return;
  }
  GePaymentBatchLineObject& o = Obj();
  const int32_t linkId = o.LinkID->AsInteger();
  const int32_t lineId = o.LineId->AsInteger();
  const uint8_t status = static_cast<uint8_t>(o.Status->AsInteger());
  const double amount = o.Amount->AsFloat();
  RunInTransaction(Database(), [&] {
    // EditBatchHeld below works on this same table, which is why batch can be used after it
    // without taking its result.
    _TTableGePaymentBatch& batch = GetTableGePaymentBatchMaster();
    const int32_t batchType = batch.Obj().BatchType->AsInteger();
    if (UpdateLinkedRecords && linkId != 0) {
      // More batch types give their record back on a delete than take changes in InternalPost;
      // deductions go through a port of their own.
      if (batchType == _cbPbtPayRoll || batchType == _cbPbtPayRollPensionLabour ||
          batchType == _cbPbtPayRollLeave || batchType == _cbPbtPayMaternity ||
          batchType == _cbPbtPayStateTax) {
        gGePaidBankRecordDeleted(Database(), fTablePrBankTransactionsRecords, linkId);
      } else if (batchType == _cbPbtPrDeduction) {
        gGePaidDeductionReopened(Database(), fTablePrDeduction, linkId);
      }
    }
    if (UpdateHead) {
      EditBatchHeld();
      GePaymentBatchObject& b = batch.Obj();
      // Must come before ChangePaymentBatchCounters, which compares the counters with the new
      // PaymentCount.
      AddToCount(*b.PaymentCount, -1);
      b.TotalAmount->SetAsFloat(b.TotalAmount->AsFloat() - amount);
      ChangePaymentBatchCounters(status, status, -1);
      batch.Post();
      // A batch lives as long as it has lines.
      if (batch.Obj().PaymentCount->AsInteger() == 0) {
        // After the delete the batch table may stand on another batch. Without the flag the linked
        // lines would be ranged on that one and the line still to be deleted would be lost.
        FlagScope noScroll(fDoNotScroll);
        // The line itself is still stored at this point, so a full batch delete would find it and
        // delete it a second time.
        batch.DoNotDeleteLines = true;
        batch.Delete();
      }
    }
    _TTableGePaymentBatchLineLink& links = TableGePaymentBatchLineLink();
    links.SetIndexNumber(_TTableGePaymentBatchLineLink::kByPaymentBatchLineID);
    links.SetRange({Variant(lineId)}, {Variant(lineId)});
    // The link rows go whether or not UpdateHead and UpdateLinkedRecords are on. As each delete
    // shrinks the range, the loop restarts at its first row.
    for (links.First(); !links.Eof(); links.First()) links.Delete();
    links.CancelRange();
    // Deleted last, because the steps above find the batch through this line's HeadId while it is
    // the current record.
    TzvRecordTable::InternalDelete();
  });
}

// ---- the line links

_TTableGePaymentBatchLineLink::_TTableGePaymentBatchLineLink(TzvDatabase* database)
    : TzvRecordTable(database, kGePaymentBatchLineLinkLayout) {}

// ---- the time-clock entry types

_TTableGeTransType::_TTableGeTransType(TzvDatabase* database) : TzvRecordTable(database, kGeTransTypeLayout) {
  UseDefaultRec = true;
}

void _TTableGeTransType::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  GETransTypeObject& o = Obj();
  o.Dim1->Viewid = IDTABLEGEDIMENSION1;
  o.GeneralPaymentCode->Viewid = IDTABLEPRGENERALPAYMENTCODES;
  o.GeCalendarType->Viewid = IDTABLEGECALENDARTYPES;
}

// The time-clock tables are asked on the index that begins with the entry type; a time-clock
// file whose layout has no such index yet holds no typed entries.
bool _TTableGeTransType::CanDelete(std::string& errorText) {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const Variant typeId(Obj().TransTypeId->AsInteger());
  const struct {
    const TzvTableLayout* layout;
    // The position of the index expected to begin with TransType in each table; it must follow any
    // change to those tables' key lists.
    int index;
  } uses[] = {{&kGEOpenTimeClockLayout, 3}, {&kGETimeClockTransLayout, 9}, {&kGEPTimeClockTransLayout, 9}};
  for (const auto& use : uses) {
    // Checked before the subscript below: index 9 needs a layout with at least ten keys.
    if (static_cast<int>(use.layout->Keys.size()) <= use.index || use.layout->Class == nullptr) continue;
    // A different index at that position would have the type number compared with some other
    // field, so the table is passed over.
    if (use.layout->Keys[use.index].Segments()[0].Field != std::string("TransType")) continue;
    if (TableHasTransactions(db, use.layout->Class, use.index, {typeId})) {
      errorText = zvFormatString("Ekki er hægt að eyða færslu þar sem", {}, 3041861) + "\n" +
                  zvFormatString("hún hefur hreyfingar", {}, 3041861);
      return false;
    }
  }
  return true;
}

void _TTableGeTransType::InternalDelete() {
  // Thrown before the base delete, so a refused type is left as it was.
  if (std::string refusal; !CanDelete(refusal)) throw Exception(refusal);
  TzvRecordTable::InternalDelete();
}

}  // namespace zv
