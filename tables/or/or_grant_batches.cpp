/*
 * Keeps the grant payment batches and their payment lines, open and posted, and makes each open
 * batch's counts, total and status follow its lines. A line's post or delete finds its batch,
 * locks the batch row, moves PaymentCount and TotalAmount, and lets ChangePaymentBatchCounters
 * settle the other counts and the status, all in one transaction with the line's own write. Lines
 * reach the batch through fTableORGrantPaymentHeadMaster, set for long by LinkMaster or for one
 * operation by BatchOfLine and CountInBatch. Deleting a batch runs the other way: the head deletes
 * its lines first, and they leave its counters alone meanwhile. The posted twins share the fields,
 * keys and methods, but their lines are written and deleted without any counting.
 */
#include "tables/or/or_grant_batches.h"

#include <utility>
#include <vector>

#include "engine/field_counts.h"
#include "engine/db_error.h"
#include "engine/table_ids.h"
#include "engine/table_open.h"
#include "engine/table_registry.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/user_texts.h"
#include "lookups/donation_lookups.h"
#include "lookups/fund_lookups.h"
#include "tables/base/base_transaction.h"
#include "foundation/exception.h"
#include "tables/ge/crm_person.h"
#include "tables/gl/gl_currency.h"
#include "tables/or/or_application_lines.h"
#include "tables/or/or_applications.h"
#include "vocabulary/combo_types_0400_0499.h"
#include "vocabulary/combo_values.h"
#include "tables/or/or_head_from_line.h"
#include "vocabulary/status_texts.h"

namespace zv {

namespace {

// Index flags for keys that may repeat and may change on an edit. A key without kdDuplicates, such
// as a line's HeadId with SequenceNumber, must be unique in the file.
constexpr uint16_t kORGrantBatchesDup = kdDuplicates | kdModifiable;

// A line changes its batch's row under the row's waiting lock, read as stored: another station's
// line may have counted itself in since this table read the batch.
void LockBatchRow(_TTableORGrantPaymentHead& head, TzvTableState& locked) {
  // The caller owns the state object and keeps it until its own block ends, so it outlives the
  // edit and the post that follow the lock.
  LockHeadRowFromLine(head, head.DeletingHead(), locked);
}

// The open and the posted layouts below both take these field and key lists, so a change here
// changes the record of both files.
constexpr TzvFieldDecl kHeadFields[] = {ZV_ORGRANTPAYMENTHEAD_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kHeadKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kORGrantBatchesDup, {"BatchNumber"}},
};
constexpr TzvFieldDecl kLineFields[] = {ZV_ORGRANTPAYMENTLINE_FIELDS(ZV_FIELD_DECL)};
// A key's place in this list is its index number. Index 0 also serves the numbering of lines
// within a batch (see SetSeqNumberIndexNumer in the constructor), so new keys belong at the end.
constexpr TzvKeyDecl kLineKeys[] = {
    {kdModifiable, {"HeadId", "SequenceNumber"}},
    {kORGrantBatchesDup, {"MemberNumber", "HeadId"}},
    {kORGrantBatchesDup, {"ApplicationNumber"}},
    {kORGrantBatchesDup, {AltCollate("FundCode"), AltCollate("Grant"), "HeadId"}},
    {kORGrantBatchesDup, {"Status", "HeadId"}},
    {kORGrantBatchesDup, {"ApplicationLineId"}},
    {kORGrantBatchesDup, {"MemberNumber", "PaymentDate"}},
};

// The stored value of a field of the record being edited; null for a record not being edited.
Variant OldValueOf(TzvTable& table, TzvField& field) {
  // InternalPost relies on the null for a new record: it reads it as "no earlier batch, status or
  // amount".
  if (table.State() != dsEdit) return Variant();
  const std::vector<Variant> old = table.OldFieldValues();
  const int n = table.FieldNumber(field);
  // A field the table does not number, or one past the stored values, gives null as well instead
  // of reading outside the vector.
  return n >= 0 && n < static_cast<int>(old.size()) ? old[static_cast<size_t>(n)] : Variant();
}

// A grant batch a line names by its record id that is not there (another user deleted it, or the
// line was stored without it): said in words, the engine's text kept for the log.
[[noreturn]] void RaiseRecordIdMissing(int32_t id, const _TTableORGrantPaymentHead& batches) {
  DbRefusal(status_words::RecordIdMissing(std::to_string(id), batches.RegisterName()), dberr::FieldError, nullptr,
            Format("No recordid with no: %s for table \"%s\".", {std::to_string(id), batches.DisplayName()}));
}

}  // namespace

ZV_TABLE_CLASS(_TTableORGrantPaymentHead, kTzvTableClass);
ZV_TABLE_CLASS(_TTableORGrantPaymentLine, kTzvTableClass);
ZV_TABLE_CLASS(_TTableORGrantPostedPaymentHead, k_TTableORGrantPaymentHeadClass);
ZV_TABLE_CLASS(_TTableORGrantPostedPaymentLine, k_TTableORGrantPaymentLineClass);

// The layouts are constinit, so they are complete before any dynamic initialisation runs and other
// static objects may refer to them.
constinit const TzvTableLayout kORGrantPaymentHeadLayout{
    .PhysicalName = "ORGRPAHE", .TableId = IDTABLEORGRANTPAYMENTHEAD, .DisplayName = "Greiðslubunkar styrkja",
    .Fields = kHeadFields, .Keys = kHeadKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableORGrantPaymentHeadClass};
constinit const TzvTableLayout kORGrantPaymentLineLayout{
    .PhysicalName = "ORGRPALI", .TableId = IDTABLEORGRANTPAYMENTLINE, .DisplayName = "Styrkgreiðslur",
    .Fields = kLineFields, .Keys = kLineKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableORGrantPaymentLineClass};
constinit const TzvTableLayout kORGrantPostedPaymentHeadLayout{
    .PhysicalName = "ORGRPPAH", .TableId = IDTABLEORGRANTPOSTEDPAYMENTHEAD,
    .DisplayName = "Bókaðir greiðslubunkar styrkja", .Fields = kHeadFields, .Keys = kHeadKeys,
    .Folder = TzvDataFolder::Company, .Class = &k_TTableORGrantPostedPaymentHeadClass};
constinit const TzvTableLayout kORGrantPostedPaymentLineLayout{
    .PhysicalName = "ORGRPPAL", .TableId = IDTABLEORGRANTPOSTEDPAYMENTLINE, .DisplayName = "Bókaðar styrkgreiðslur",
    .Fields = kLineFields, .Keys = kLineKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableORGrantPostedPaymentLineClass};

// ---- batches

_TTableORGrantPaymentHead::_TTableORGrantPaymentHead(TzvDatabase* database)
    : TzvRecordTable(database, kORGrantPaymentHeadLayout) {}
_TTableORGrantPaymentHead::_TTableORGrantPaymentHead(TzvDatabase* database, const TzvTableLayout& layout)
    : TzvRecordTable(database, layout) {}

_TTableORGrantPaymentHead::~_TTableORGrantPaymentHead() {
  // The line table holds a raw pointer to this head and a handler on its AfterScroll. Unlinking
  // clears both before the head is gone. A destructor must not let an exception out, hence the
  // empty catch.
  try {
    if (fTableORGrantPaymentLine != nullptr) fTableORGrantPaymentLine->LinkMaster(nullptr);
  } catch (...) {
  }
}

void _TTableORGrantPaymentHead::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  ORGrantPaymentHeadObject& o = *fObj;
  o.FundCode->Viewid = IDTABLEDOFUNDS;
  o.NotUsed_BatchNumber->SetVisible(false);
  // Only a TzvDefaultDatabase can supply the decimals of amounts; on another database the cast
  // gives null and the field keeps its own setting.
  if (auto* db = dynamic_cast<TzvDefaultDatabase*>(Database())) SetAmountDecimals(*db, o.TotalAmount, false);
}

void _TTableORGrantPaymentHead::DoCreateCalcFields() {
  TzvRecordTable::DoCreateCalcFields();
  AddLookupField("FundDescription", zvFormatString("Nafn sjóðs", {}, 3022796), ftString, 41, nullptr, false, 0, 0);
}

void _TTableORGrantPaymentHead::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  // The fund is looked up only when the column is present and active, which spares a read per row
  // when nobody shows it.
  if (TzvField* f = FieldByNameZv("FundDescription"); f != nullptr && f->Active())
    f->SetAsString(DoFundName(GetDefaultDatabase(*this), fObj->FundCode->AsString()));
}

// Opens the batch for a change made by one of its lines. Each call is paired with PostFromLine
// after the counters are set, and the two share fMasterInEditMode.
void _TTableORGrantPaymentHead::EditFromLine() { EditHeadFromLine(*this, Busy(), fMasterInEditMode); }

void _TTableORGrantPaymentHead::PostFromLine() { PostHeadFromLine(*this, Busy(), fInLinePost, fMasterInEditMode); }

void _TTableORGrantPaymentHead::InternalPost() {
  // PostFromLine hands fInLinePost to its helper, so a post raised by a line is told apart here
  // and goes straight to the base without raising fPosting.
  if (fInLinePost) {
    TzvRecordTable::InternalPost();
    return;
  }
  // The assignment yields the member itself, so Flag refers to fPosting, and the destructor lowers
  // it even when the base post throws.
  struct Posting {
    bool& Flag;
    ~Posting() { Flag = false; }
  } posting{fPosting = true};
  TzvRecordTable::InternalPost();
}

bool _TTableORGrantPaymentHead::CanDelete(std::string& errorText) {
  // Only a batch not sent or cancelled can go. One that is done or booked is refused with its
  // status named in the message, before the lines are asked about.
  const int32_t status = fObj->BatchStatus->AsInteger();
  if (status != kGrantBatchNotSent && status != kGrantBatchCancelled) {
    errorText = zvFormatString("Greiðslubunka með bunkastöðuna %s má ekki fella.",
                               {GetComboValuesByKey(kComboKeyGePaymentBatchStatus, status)}, 3028724);
    return false;
  }
  // A batch with a paid line has paid money out: its lines are the record of it.
  return OrGrantPaymentHead_CanDelete(GetDefaultDatabase(*this), fObj->RecordId->AsInteger(), errorText);
}

void _TTableORGrantPaymentHead::InternalDeleteLines() {
  const int32_t id = fObj->RecordId->AsInteger();
  if (fTableORGrantPaymentLine != nullptr) {
    // With a line table linked, the deletes run through it. Calling AfterMasterScroll first sets
    // its range to this batch, whatever range or index it had before.
    _TTableORGrantPaymentLine& lines = *fTableORGrantPaymentLine;
    lines.AfterMasterScroll(*this);
    // The loop has no Next: after a delete the table stands on the following row, and a Next would
    // skip every second line.
    for (lines.First(); !lines.Eof();) lines.Delete();
    return;
  }
  // A private line table of the matching class, with this batch as its master meanwhile.
  std::unique_ptr<TzvTable> made =
      IsPostedTable ? std::unique_ptr<TzvTable>(std::make_unique<_TTableORGrantPostedPaymentLine>(Database()))
                    : std::unique_ptr<TzvTable>(std::make_unique<_TTableORGrantPaymentLine>(Database()));
  auto& lines = static_cast<_TTableORGrantPaymentLine&>(*made);
  lines.Open();
  // Linking makes this head the one BatchOfLine returns, so each line sees that its batch is being
  // deleted and skips both its own refusal and the counting.
  lines.LinkMaster(this);
  // Declared after the line table, so it runs before that table is destroyed and gives the head
  // its own scroll handler back, also when a delete throws.
  struct Unlink {
    _TTableORGrantPaymentLine& Lines;
    ~Unlink() {
      try {
        Lines.LinkMaster(nullptr);
      } catch (...) {
      }
    }
  } unlink{lines};
  // The link narrows the lines only when the head scrolls, so the range is set by hand. Without it
  // the loop would start at the first line of the whole file.
  lines.SetIndexNumber(_TTableORGrantPaymentLine::kByHeadIdSequenceNumber);
  lines.SetRange({Variant(id)}, {Variant(id)});
  for (lines.First(); !lines.Eof();) lines.Delete();
}

void _TTableORGrantPaymentHead::InternalDelete() {
  // The guard is asked here too, so a delete that did not call CanDelete beforehand is still
  // refused, and before any line is touched.
  if (std::string refusal; !CanDelete(refusal)) throw Exception(refusal);
  // The flag is up while the lines go and comes down on every way out. Left up after a failed
  // delete, it would make later line deletes skip the count.
  struct Deleting {
    bool& Flag;
    ~Deleting() { Flag = false; }
  } deleting{fDeleting = true};
  // Lines and head go in one transaction, the lines first, so a failure midway does not leave
  // lines without their batch.
  RunInTransaction(Database(), [&] {
    InternalDeleteLines();
    TzvRecordTable::InternalDelete();
  });
}

// ---- lines

_TTableORGrantPaymentLine::_TTableORGrantPaymentLine(TzvDatabase* database)
    : _TTableORGrantPaymentLine(database, kORGrantPaymentLineLayout) {}
_TTableORGrantPaymentLine::_TTableORGrantPaymentLine(TzvDatabase* database, const TzvTableLayout& layout)
    : TzvRecordTable(database, layout), fCRMPerson(std::make_unique<TCRMPerson>(*this)) {
  // Index 0 is HeadId with SequenceNumber, so lines are numbered within their batch.
  SetSeqNumberIndexNumer(0);
}

_TTableORGrantPaymentLine::~_TTableORGrantPaymentLine() {
  // Puts back the scroll handler of the linked head, which would otherwise call into a destroyed
  // line table.
  try {
    LinkMaster(nullptr);
  } catch (...) {
  }
}

void _TTableORGrantPaymentLine::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  ORGrantPaymentLineObject& o = *fObj;
  o.MemberNumber->StringRJust = true;
  o.MemberNumber->Viewid = IDTABLEORMEMBER;
  o.FundCode->Viewid = IDTABLEDOFUNDS;
  o.Grant->Viewid = IDTABLEORGRANT;
  if (auto* db = dynamic_cast<TzvDefaultDatabase*>(Database()))
    for (TzvField* f : {o.PaymentAmount, o.GrantAmount, o.TaxAmount, o.PersonalAllowanceAmount})
      SetAmountDecimals(*db, f, false);
  fCRMPerson->DoCreateFields();
}

void _TTableORGrantPaymentLine::DoCreateCalcFields() {
  TzvRecordTable::DoCreateCalcFields();
  fCRMPerson->DoCreateCalcFields("_", "");
  AddLookupField("VoucherTag", zvFormatString("Innsend gögn", {}, 3030147), ftString, 41, nullptr, false, 0, 0);
  AddLookupField("GrantDescription", zvFormatString("Styrkur", {}, 3022797), ftString, 41, nullptr, false, 0, 0);
  AddLookupField("FundDescription", zvFormatString("Sjóður", {}, 3022798), ftString, 61, nullptr, false, 0, 0);
  AddLookupField("TaxPeriod", zvFormatString("Staðgreiðslutímabil", {}, 3027564), ftInteger, 4, nullptr, false, 0, 0);
  AddLookupField("Tax", zvFormatString("Staðgr. samtals", {}, 3032039), ftFloat, 8, nullptr, false, 0, 0);
  AddLookupField("ConfirmedApAmount", zvFormatString("Samþykkt upphæð", {}, 3047914), ftFloat, 8, nullptr, false, 0,
                 0);
}

void _TTableORGrantPaymentLine::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  ORGrantPaymentLineObject& o = *fObj;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  if (fCRMPerson->Active()) fCRMPerson->DoOnLookupfields(_cbCRMLTMember, o.MemberNumber->AsString(), "");
  const std::string fund = o.FundCode->AsString();
  if (TzvField* f = FieldByNameZv("GrantDescription"); f != nullptr && f->Active())
    f->SetAsString(OrGrantName(db, fund, o.Grant->AsString()));
  if (TzvField* f = FieldByNameZv("FundDescription"); f != nullptr && f->Active()) f->SetAsString(DoFundName(db, fund));
  // Shows the tax before the personal allowance is set against it in the record: 300 in TaxAmount
  // and 200 in PersonalAllowanceAmount give 500.
  if (TzvField* f = FieldByNameZv("Tax"); f != nullptr && f->Active())
    f->SetAsFloat(o.TaxAmount->AsFloat() + o.PersonalAllowanceAmount->AsFloat());
  TzvField* period = FieldByNameZv("TaxPeriod");
  TzvField* voucherTag = FieldByNameZv("VoucherTag");
  TzvField* confirmed = FieldByNameZv("ConfirmedApAmount");
  // The three columns below need two further tables. When none of them is active the method stops
  // here, and those tables are not even opened.
  const bool wanted = (period != nullptr && period->Active()) || (voucherTag != nullptr && voucherTag->Active()) ||
                      (confirmed != nullptr && confirmed->Active());
  if (!wanted) return;
  // The payment date is the fallback for the period. It stands when the line names no application
  // line, or when that line or its application is not found.
  if (period != nullptr) period->SetAsInteger(o.PaymentDate->AsInteger());
  if (o.ApplicationLineId->AsInteger() == 0) return;
  // The application line paid and its application, read on tables of the line's own.
  // Only their stored fields are read: their own columns would read further tables per line.
  if (!fTableORApplicationLine) {
    CreateOpenTable(Database(), fTableORApplicationLine, IDTABLEORAPPLICATIONLINE);
    fTableORApplicationLine->DoNotCalcFields = true;
  }
  if (!fTableORApplicationHead) {
    const TzvTableClass cls = GetzvTableClassFromId(IDTABLEORAPPLICATIONHEAD);
    if (cls == nullptr) return;
    CreateOpenTable(Database(), cls, fTableORApplicationHead);
    fTableORApplicationHead->DoNotCalcFields = true;
  }
  TzvTable& appLines = *fTableORApplicationLine;
  TzvTable& apps = *fTableORApplicationHead;
  appLines.SetIndexNumber(_TTableORApplicationLine::kByLineId);
  if (!appLines.Findkey({Variant(o.ApplicationLineId->AsInteger())})) return;
  apps.SetIndexNumber(_TTableORApplicationHead::kByRecordId);
  if (!apps.Findkey({Variant(appLines.FieldByNameZv("HeadId")->AsInteger())})) return;
  if (period != nullptr) {
    // The application line's own period wins, then the end of the application's period, and when
    // both are zero the payment date set above remains.
    const int32_t linePeriod = appLines.FieldByNameZv("Taxperiod")->AsInteger();
    const int32_t headTo = apps.FieldByNameZv("PeriodTo")->AsInteger();
    if (linePeriod != 0)
      period->SetAsInteger(linePeriod);
    else if (headTo != 0)
      period->SetAsInteger(headTo);
  }
  if (voucherTag != nullptr) voucherTag->SetAsString(apps.FieldByNameZv("VoucherTag")->AsString());
  if (confirmed != nullptr) confirmed->SetAsFloat(apps.FieldByNameZv("TotalAmount")->AsFloat());
}

// A new line takes the linked batch's id. Without a link the caller must set HeadId itself, as
// posting an open line whose HeadId names no batch raises an error.
void _TTableORGrantPaymentLine::DoOnNewRecord() {
  TzvRecordTable::DoOnNewRecord();
  if (fTableORGrantPaymentHeadMaster != nullptr)
    fObj->HeadId->SetAsInteger(fTableORGrantPaymentHeadMaster->Obj().RecordId->AsInteger());
}

// Ties this line table to a batch table, or unties it when given null. The head's previous
// AfterScroll handler is kept in fAfterScroll, called after this table's own, and put back on
// unlinking.
void _TTableORGrantPaymentLine::LinkMaster(_TTableORGrantPaymentHead* heads) {
  // Linking the same head twice would save this table's own handler as the previous one, and the
  // next scroll would then call itself without end.
  if (heads == fTableORGrantPaymentHeadMaster) return;
  if (fTableORGrantPaymentHeadMaster != nullptr) {
    fTableORGrantPaymentHeadMaster->LinkLineDetail(nullptr);
    fTableORGrantPaymentHeadMaster->AfterScroll = std::move(fAfterScroll);
    // A handler that has been moved from is not guaranteed to be empty, so it is cleared
    // explicitly; AfterMasterScroll tests it before calling.
    fAfterScroll = nullptr;
    fTableORGrantPaymentHeadMaster = nullptr;
  }
  if (heads != nullptr) {
    fTableORGrantPaymentHeadMaster = heads;
    heads->LinkLineDetail(this);
    fAfterScroll = std::exchange(heads->AfterScroll, [this](TDataSet& d) { AfterMasterScroll(d); });
  }
}

void _TTableORGrantPaymentLine::AfterMasterScroll(TDataSet& dataSet) {
  if (fTableORGrantPaymentHeadMaster != nullptr) {
    const int32_t id = fTableORGrantPaymentHeadMaster->Obj().RecordId->AsInteger();
    SetIndexNumber(kByHeadIdSequenceNumber);
    // The range gives only the first part of the key, so for batch 7 it holds all lines with
    // HeadId 7, in sequence order.
    SetRange({Variant(id)}, {Variant(id)});
    First();
  }
  if (fAfterScroll) fAfterScroll(dataSet);
}

// Moves the error, paid and booked counts and derives the batch status. Equal statuses mean a line
// joins (delta 1) or leaves (delta -1); different ones mean a line changes status, with delta 1.
// The head must already be open for editing and PaymentCount already adjusted, since the status is
// judged against it. Without a linked batch nothing happens.
void _TTableORGrantPaymentLine::ChangePaymentBatchCounters(int32_t oldStatus, int32_t newStatus, int32_t delta) {
  if (fTableORGrantPaymentHeadMaster == nullptr) return;
  ORGrantPaymentHeadObject& h = fTableORGrantPaymentHeadMaster->Obj();
  auto add = [](TzvField* f, int32_t n) { AddToCount(*f, n); };
  // A booked line still counts as paid: it was paid before it was booked. So a booked line that
  // joins or leaves the batch, or is set back, moves the paid count with the booked one, and a
  // line booked again after being set back to paid is not counted paid twice.
  auto paid = [](int32_t status) { return status == kGrantPaymentPaid || status == kGrantPaymentBooked; };
  // Takes the line out of its old status. From paid to booked, PaidCount stays and only
  // BookedCount rises below; from booked to in error, PaidCount and BookedCount each fall by one
  // and ErrorCount rises.
  if (oldStatus != newStatus) {
    if (oldStatus == kGrantPaymentInError) add(h.ErrorCount, -delta);
    if (paid(oldStatus) && !paid(newStatus)) add(h.PaidCount, -delta);
    if (oldStatus == kGrantPaymentBooked) add(h.BookedCount, -delta);
  }
  if (newStatus == kGrantPaymentInError) add(h.ErrorCount, delta);
  if (paid(newStatus) && (oldStatus == newStatus || !paid(oldStatus))) add(h.PaidCount, delta);
  if (newStatus == kGrantPaymentBooked) add(h.BookedCount, delta);
  const int32_t payments = h.PaymentCount->AsInteger();
  auto setStatus = [&](int32_t status) {
    if (h.BatchStatus->AsInteger() == status) return false;
    h.BatchStatus->SetAsInteger(status);
    return true;
  };
  // With three payments, two booked and all paid, this test fails and the batch is done by the
  // next one; the third booking makes it booked. The count is held at the number of payments.
  if (h.BookedCount->AsInteger() >= payments && payments != 0) {
    setStatus(kGrantBatchBooked);
    h.BookedCount->SetAsInteger(payments);
  } else if (h.ErrorCount->AsInteger() == 0 && h.PaidCount->AsInteger() >= payments) {
    // Zero payments also pass this test, so taking out the last line makes the batch cancelled,
    // not done.
    setStatus(payments == 0 ? kGrantBatchCancelled : kGrantBatchDone);
    h.PaidCount->SetAsInteger(payments);
  } else if (h.BatchStatus->AsInteger() == kGrantBatchDone && h.PaidCount->AsInteger() < payments) {
    // A done batch that gains an unpaid line, say three paid of now four, goes back to not sent
    // and loses its payment date.
    if (setStatus(payments == 0 ? kGrantBatchCancelled : kGrantBatchNotSent)) h.DatePaid->SetAsInteger(0);
  }
}

// The batch follows its lines, in one transaction with the line: a new line counts itself in, a
// changed one moves the counters by its change of status (none when the status stays) and the
// total by its change of amount. A line written without a linked batch counts in the batch of its
// HeadId, as its delete counts out of it: a service or the tool writing lines alone would
// otherwise leave the batch counting lines it does not have.
void _TTableORGrantPaymentLine::InternalPost() {
  ORGrantPaymentLineObject& o = *fObj;
  const Variant oldHead = OldValueOf(*this, *o.HeadId);
  const bool moved = !oldHead.IsEmptyOrNull() && oldHead.ToInt32() != o.HeadId->AsInteger();
  // SequenceNumber is unique only within a batch, so a moved line takes a new one at the end of
  // its new batch; its old number might already be used there.
  if (moved) StampSeqNumberAtEnd();
  const int32_t status = o.Status->AsInteger();
  const double amount = o.PaymentAmount->AsFloat();
  const Variant oldStatus = OldValueOf(*this, *o.Status);
  const Variant oldAmount = OldValueOf(*this, *o.PaymentAmount);
  // For a new line there are no old values, so the status seems unchanged and the change of amount
  // is 0. That is why the test below also needs the inserting flag.
  const int32_t was = oldStatus.IsEmptyOrNull() ? status : oldStatus.ToInt32();
  const double change = oldAmount.IsEmptyOrNull() ? 0 : amount - oldAmount.ToDouble();
  const bool inserting = State() == dsInsert;
  // Posted lines never count, and an edit that leaves batch, status and amount alone needs no lock
  // on the batch row.
  if (IsPostedTable || (!inserting && !moved && was == status && change == 0)) {
    TzvRecordTable::InternalPost();
    return;
  }
  if (moved) {
    // A line moved to another batch leaves the one with what it held and joins the other with
    // what it holds now.
    const double wasAmount = oldAmount.IsEmptyOrNull() ? amount : oldAmount.ToDouble();
    // Moving a paid line from batch 3 to batch 5 while its amount goes from 500 to 700 takes one
    // payment, one paid and 500 from batch 3, and adds one payment, one paid and 700 to batch 5.
    RunInTransaction(Database(), [&] {
      TzvRecordTable::InternalPost();
      CountInBatch(oldHead.ToInt32(), was, wasAmount, -1);
      CountInBatch(o.HeadId->AsInteger(), status, amount, 1);
    });
    return;
  }
  // Declared before the link state on purpose: locals are destroyed in reverse order, so the link
  // is given up before the private batch table it points to is freed.
  std::unique_ptr<_TTableORGrantPaymentHead> own;
  TzvTableState linked;
  _TTableORGrantPaymentHead& head = BatchOfLine(own, linked);
  ORGrantPaymentHeadObject& h = head.Obj();
  if (inserting) {
    RunInTransaction(Database(), [&] {
      TzvTableState locked;
      LockBatchRow(head, locked);
      head.EditFromLine();
      // The payment is counted before the status is worked out. A batch with two paid of two that
      // gets an unpaid line must be compared as two of three, or it would stay done.
      AddToCount(*h.PaymentCount, 1);
      h.TotalAmount->SetAsFloat(h.TotalAmount->AsFloat() + amount);
      ChangePaymentBatchCounters(status, status, 1);
      head.PostFromLine();
      TzvRecordTable::InternalPost();
    });
    return;
  }
  RunInTransaction(Database(), [&] {
    TzvRecordTable::InternalPost();
    TzvTableState locked;
    LockBatchRow(head, locked);
    head.EditFromLine();
    // Only the difference is added: an amount corrected from 300 to 250 takes a total of 1000 to
    // 950.
    if (change != 0) h.TotalAmount->SetAsFloat(h.TotalAmount->AsFloat() + change);
    if (was != status) ChangePaymentBatchCounters(was, status, 1);
    head.PostFromLine();
  });
}

_TTableORGrantPaymentHead& _TTableORGrantPaymentLine::BatchOfLine(std::unique_ptr<_TTableORGrantPaymentHead>& own,
                                                                 TzvTableState& linked) {
  // A linked batch is used as it stands, without comparing its id to HeadId, so the link must
  // point at the line's own batch. Otherwise the batch is read by HeadId into a table that the
  // caller owns.
  if (fTableORGrantPaymentHeadMaster != nullptr) return *fTableORGrantPaymentHeadMaster;
  own = std::make_unique<_TTableORGrantPaymentHead>(Database());
  own->Open();
  own->SetIndexNumber(_TTableORGrantPaymentHead::kByRecordId);
  const int32_t id = fObj->HeadId->AsInteger();
  if (!own->Findkey({Variant(id)}))
    RaiseRecordIdMissing(id, *own);
  // ChangePaymentBatchCounters works only through this member, so the private table has to stand
  // in it while the caller's state object lives.
  linked.Switch(fTableORGrantPaymentHeadMaster, own.get());
  return *own;
}

// Adds a line to a batch (delta 1) or takes it out (delta -1), on a batch table of its own,
// because a move touches two batches and at most one of them is linked. It must run inside the
// caller's transaction.
void _TTableORGrantPaymentLine::CountInBatch(int32_t batchId, int32_t status, double amount, int32_t delta) {
  _TTableORGrantPaymentHead batch(Database());
  batch.Open();
  batch.SetIndexNumber(_TTableORGrantPaymentHead::kByRecordId);
  if (!batch.Findkey({Variant(batchId)}))
    RaiseRecordIdMissing(batchId, batch);
  // The pointer is swapped directly instead of through LinkMaster, so no scroll handler is
  // touched. The restore object is declared after the batch table and therefore puts the old
  // pointer back first, also on an exception.
  _TTableORGrantPaymentHead* linked = std::exchange(fTableORGrantPaymentHeadMaster, &batch);
  TzvTableState restore;
  restore.OnExit([this, linked] { fTableORGrantPaymentHeadMaster = linked; });
  ORGrantPaymentHeadObject& h = batch.Obj();
  TzvTableState locked;
  LockBatchRow(batch, locked);
  batch.EditFromLine();
  AddToCount(*h.PaymentCount, delta);
  h.TotalAmount->SetAsFloat(h.TotalAmount->AsFloat() + delta * amount);
  ChangePaymentBatchCounters(status, status, delta);
  batch.PostFromLine();
}

// A paid line is the record of money paid out (the members' allowance used is read from it): it
// stays, unless its batch goes with it, which its own guard allows only without paid lines.
void _TTableORGrantPaymentLine::InternalDelete() {
  if (IsPostedTable) {
    TzvRecordTable::InternalDelete();
    return;
  }
  std::unique_ptr<_TTableORGrantPaymentHead> own;
  TzvTableState linked;
  // An open line's delete needs its batch: if HeadId names none, this raises the missing record
  // error and the line stays.
  _TTableORGrantPaymentHead& head = BatchOfLine(own, linked);
  if (std::string refusal; !head.DeletingHead() && !CanDelete(refusal)) throw Exception(refusal);
  ORGrantPaymentLineObject& o = *fObj;
  // Status and amount are read before the delete, while the record still holds the line's values.
  const int32_t status = o.Status->AsInteger();
  const double amount = o.PaymentAmount->AsFloat();
  RunInTransaction(Database(), [&] {
    // When the whole batch is going, its row is about to be deleted, so locking and counting it
    // down for each line is left out.
    if (!head.DeletingHead()) {
      ORGrantPaymentHeadObject& h = head.Obj();
      TzvTableState locked;
      LockBatchRow(head, locked);
      head.EditFromLine();
      AddToCount(*h.PaymentCount, -1);
      h.TotalAmount->SetAsFloat(h.TotalAmount->AsFloat() - amount);
      ChangePaymentBatchCounters(status, status, -1);
      head.PostFromLine();
    }
    TzvRecordTable::InternalDelete();
  });
}

bool _TTableORGrantPaymentLine::CanDelete(std::string& errorText) {
  // The text is filled in even when the answer is yes, so a caller may use it only after a false.
  // The decision rests on RecordPaid, not on Status.
  errorText = zvFormatString("Færsla greidd", {}, 3024732);
  return !fObj->RecordPaid->AsBoolean();
}

// ---- posted twins

_TTableORGrantPostedPaymentHead::_TTableORGrantPostedPaymentHead(TzvDatabase* database)
    : TzvPostedTable(database, kORGrantPostedPaymentHeadLayout) {
  // Makes InternalDeleteLines create posted lines when no line table is linked, so the delete
  // works on the posted file and not the open one.
  IsPostedTable = true;
}

_TTableORGrantPostedPaymentLine::_TTableORGrantPostedPaymentLine(TzvDatabase* database)
    : TzvPostedTable(database, kORGrantPostedPaymentLineLayout) {
  // With this set, post and delete go straight to the base: no batch is looked up or counted, and
  // the refusal to delete paid lines is not asked.
  IsPostedTable = true;
}

}  // namespace zv
