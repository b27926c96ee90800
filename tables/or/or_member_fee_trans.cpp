#include "tables/or/or_member_fee_trans.h"

#include <array>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/field_counts.h"
#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/general_record_lookups.h"
#include "lookups/member_lookups.h"
#include "lookups/receivable_lookups.h"
#include "tables/ar/ar_claim_operations.h"
#include "tables/ar/ar_trans.h"
#include "tables/base/base_transaction.h"
#include "tables/base/lock_until_commit.h"
#include "tables/base/record_cascades.h"
#include "tables/ge/crm_person.h"
#include "tables/or/or_member_fees.h"
#include "vocabulary/combo_types_0400_0499.h"

namespace zv {

namespace {

constexpr uint16_t kDup = kdDuplicates | kdModifiable;
constexpr TzvFieldDecl kORMemberFeeTransFields[] = {ZV_ORMEMBERFEETRANS_FIELDS(ZV_FIELD_DECL)};
// Indexes 0, 4, 14, 15 and 21 are those the claim and fee work look up by number; the others
// follow the member fee's habit of a field with the member after it.
constexpr TzvKeyDecl kORMemberFeeTransKeys[] = {
    {kdModifiable, {"HeadId", "SequenceNumber"}},
    {0, {AutoInc("LineId")}},
    {kDup, {"HeadId", "LineId"}},
    {kDup, {"Payer", "Member"}},
    {kDup, {"Member"}},
    {kDup, {"ADate", "Member"}},
    {kDup, {"DateDue", "Member"}},
    {kDup, {AltCollate("Feetype"), "Member"}},
    {kDup, {AltCollate("CampaignId"), "Member"}},
    {kDup, {AltCollate("PaymentMode"), "Member"}},
    {kDup, {"SSNumber", "Member"}},
    {kDup, {"MemberFeeStatus", "Member"}},
    {kDup, {"InvoiceNumber"}},
    {kDup, {AltCollate("Reference")}},
    {kDup, {"BatchKey"}},
    {kDup, {"ClaimNumber"}},
    {kDup, {"ExportStatus", "Member"}},
    {kDup, {"BookingStatus", "Member"}},
    {kDup, {AltCollate("WSBatchNumber")}},
    {kDup, {"PaymentPlanHeadId", "PaymentPlanSequenceNumber"}},
    {kDup, {"ArTRansRecId"}},
    {kDup, {"Member", AltCollate("ItemNumber")}},
};

constexpr TzvFieldDecl kORMemberFeeTransHeadFields[] = {ZV_ORMEMBERFEETRANSHEAD_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kORMemberFeeTransHeadKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kDup, {"ADate"}},
};

// A claim the bank has not had yet: prepared (0) or ready to send (1).
constexpr int32_t kLastUnsentClaimStatus = 1;
// The customer-ledger origin of entries made from paid claims.
constexpr int32_t kPaidClaimOrigin = 35;

// The stored value of a field of the record being edited; null for a record not being edited.
Variant ORMemberFeeTransOldValueOf(TzvTable& table, TzvField& field) {
  if (table.State() != dsEdit) return Variant();
  const std::vector<Variant> old = table.OldFieldValues();
  const int n = table.FieldNumber(field);
  return n >= 0 && n < static_cast<int>(old.size()) ? old[static_cast<size_t>(n)] : Variant();
}

// Moves the batch's counters; the batch table stands on the batch. Another user may be charging
// the same batch: its record is taken up under a waiting lock, so the counters moved are those
// stored, and the change stays the transaction's until it ends. The lines do not follow the
// batch's own post meanwhile.
void MoveBatch(_TTableORMemberFeeTrans& lines, _TTableORMemberFeeTransHead& batch, int32_t count, double amount) {
  struct Suspend {
    bool& Flag;
    bool Was;
    ~Suspend() { Flag = Was; }
  } suspend{lines.DoNotScroll, std::exchange(lines.DoNotScroll, true)};
  ORMemberFeeTransHeadObject& h = batch.Obj();
  const int32_t bookmark = batch.IsLocked() ? 0 : LockWaitingOrRefuse(batch, lmS_WAIT_LOCK);
  TzvTableState guard;
  guard.OnExit([&batch, bookmark] {
    if (batch.State() == dsEdit) batch.Cancel();
    if (bookmark != 0) batch.UnLock(bookmark);
  });
  batch.Edit();
  AddToCount(*h.Count, count);
  h.Amount->SetAsFloat(h.Amount->AsFloat() + amount);
  batch.Post();
}

}  // namespace

ZV_TABLE_CLASS(_TTableORMemberFeeTrans, kTzvTableClass);
ZV_TABLE_CLASS(_TTableORMemberFeeTransHead, kTzvTableClass);

// A charge names its fee by the fee's batch key: the fee's delete refuses while charges name it,
// and so does a new batch key of the fee. A charge posted while another user deletes the fee waits
// for him and is refused in words rather than left under a fee that is gone.
constexpr TzvReferenceDecl kORMemberFeeTransReferences[] = {
    {"BatchKey", IDTABLEORMEMBERFEE, _TTableORMemberFee::kByBatchKey, {}, false, /*KeepsKey=*/true}};

constinit const TzvTableLayout kORMemberFeeTransLayout{
    .PhysicalName = "ORMEMFTR", .TableId = IDTABLEORMEMBERFEETRANS, .DisplayName = "Félagsgjaldafærslur",
    .Fields = kORMemberFeeTransFields, .Keys = kORMemberFeeTransKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableORMemberFeeTransClass, .References = kORMemberFeeTransReferences};

constinit const TzvTableLayout kORMemberFeeTransHeadLayout{
    .PhysicalName = "ORMEMFTH", .TableId = IDTABLEORMEMBERFEETRANSHEAD, .DisplayName = "Greiðslubunkar",
    .Fields = kORMemberFeeTransHeadFields, .Keys = kORMemberFeeTransHeadKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableORMemberFeeTransHeadClass};

// ---- lines

_TTableORMemberFeeTrans::_TTableORMemberFeeTrans(TzvDatabase* database)
    : TzvRecordTable(database, kORMemberFeeTransLayout), fCRMPerson(std::make_unique<TCRMPerson>(*this)) {
  SetSeqNumberIndexNumer(0);
}

_TTableORMemberFeeTrans::~_TTableORMemberFeeTrans() {
  try {
    LinkMaster(nullptr);
  } catch (...) {
  }
}

void _TTableORMemberFeeTrans::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  ORMemberFeeTransObject& o = *fObj;
  o.Member->StringRJust = true;
  o.Member->Viewid = IDTABLEORMEMBER;
  o.Payer->StringRJust = true;
  o.Payer->Viewid = IDTABLEORMEMBER;
  o.ItemNumber->Viewid = IDTABLEINITEMS;
  o.PaymentMode->Viewid = IDTABLEARPAYMENTMODES;
  for (TzvField* card : {o.CreditCardNumber, o.NewCreditCardNumber})
    card->SecretExport = TzvField::TzvSecretExport::LastFour;
  fCRMPerson->DoCreateFields();
}

void _TTableORMemberFeeTrans::DoCreateCalcFields() {
  TzvRecordTable::DoCreateCalcFields();
  fCRMPerson->DoCreateCalcFields("_", "");
  AddLookupField("PayerName", zvFormatString("Nafn greiðanda", {}, 3024808), ftString, 31, nullptr, false, 0, 0);
  AddLookupField("PayedIt", zvFormatString("Greiddi", {}, 3026174), ftBoolean, 1, nullptr, false, 0, 0);
}

void _TTableORMemberFeeTrans::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  ORMemberFeeTransObject& o = *fObj;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  if (fCRMPerson->Active()) fCRMPerson->DoOnLookupfields(_cbCRMLTMember, o.Member->AsString(), "");
  if (TzvField* name = FieldByNameZv("PayerName"); name != nullptr && name->Active()) {
    const std::string payer = o.Payer->AsString();
    switch (o.PayerType->AsInteger()) {
      case _cbCRMLTMember: name->SetAsString(ORMemberName(db, payer)); break;
      case _cbCRMLTRelative: name->SetAsString(GePersonName(db, _cbCRMLTRelative, payer)); break;
      default: name->SetAsString(CustomerName(db, payer)); break;
    }
  }
  if (TzvField* paid = FieldByNameZv("PayedIt"); paid != nullptr && paid->Active()) {
    _TTableORMemberFeeTransHead* batch = LookupBatch();
    bool payed;
    if (batch != nullptr && batch->Obj().BatchStatus->AsInteger() == kORFeeBatchSettled)
      payed = batch->Obj().BatchNumber->AsInteger() != 0 || batch->Obj().AcquirersIdCode->AsString() == "D";
    else
      payed = ARBankServiceClaimPayed(db, o.ClaimNumber->AsInteger());
    paid->SetAsBoolean(payed);
  }
}

void _TTableORMemberFeeTrans::LinkMaster(_TTableORMemberFeeTransHead* batches) {
  if (batches != nullptr && batches != fHeadTableMaster) {
    LinkMaster(nullptr);
    fOwnedHead.reset();
    fHeadTableMaster = batches;
    batches->LinkLineDetail(this);
    fAfterScroll = std::exchange(batches->AfterScroll, [this](TDataSet& d) { AfterMasterScroll(d); });
  } else if (batches == nullptr && fHeadTableMaster != nullptr && !fOwnedHead) {
    fHeadTableMaster->LinkLineDetail(nullptr);
    fHeadTableMaster->AfterScroll = std::move(fAfterScroll);
    fAfterScroll = nullptr;
    fHeadTableMaster = nullptr;
  }
}

void _TTableORMemberFeeTrans::AfterMasterScroll(TDataSet& dataSet) {
  if (!DoNotScroll && fHeadTableMaster != nullptr && !fOwnedHead) {
    const int32_t id = fHeadTableMaster->Obj().RecordId->AsInteger();
    if (id != 0) {
      SetIndexNumber(kByHeadIdSequenceNumber);
      SetRange({Variant(id)}, {Variant(id)});
      First();
    }
  }
  if (fAfterScroll) fAfterScroll(dataSet);
}

_TTableORMemberFeeTransHead& _TTableORMemberFeeTrans::GetHeadTable() {
  if (fHeadTableMaster == nullptr) {
    fOwnedHead = std::make_unique<_TTableORMemberFeeTransHead>(Database());
    fOwnedHead->Open();
    fHeadTableMaster = fOwnedHead.get();
  }
  _TTableORMemberFeeTransHead& batch = *fHeadTableMaster;
  const int32_t head = fObj->HeadId->AsInteger();
  if (batch.Eof() || batch.Obj().RecordId->AsInteger() != head) {
    batch.SetIndexNumber(_TTableORMemberFeeTransHead::kByRecordId);
    batch.Findkey({Variant(head)});
  }
  return batch;
}

// A lookup never moves a linked batch table: its user may be walking it, and a walk past its last
// batch would be sent back to the batch of the line the walk's own scroll brought up.
_TTableORMemberFeeTransHead* _TTableORMemberFeeTrans::LookupBatch() {
  const int32_t head = fObj->HeadId->AsInteger();
  if (fHeadTableMaster != nullptr && !fOwnedHead) {
    _TTableORMemberFeeTransHead& linked = *fHeadTableMaster;
    if (!linked.Eof() && !linked.IsEmpty() && linked.Obj().RecordId->AsInteger() == head) return &linked;
    if (!fLookupHead) {
      fLookupHead = std::make_unique<_TTableORMemberFeeTransHead>(Database());
      fLookupHead->Open();
    }
    fLookupHead->SetIndexNumber(_TTableORMemberFeeTransHead::kByRecordId);
    return fLookupHead->Findkey({Variant(head)}) ? fLookupHead.get() : nullptr;
  }
  _TTableORMemberFeeTransHead& batch = GetHeadTable();
  return !batch.Eof() && batch.Obj().RecordId->AsInteger() == head ? &batch : nullptr;
}

// The batch whose counters the current line moves: the linked one as it stands, or the line's own
// through the batch table GetHeadTable opened; none without a batch table or when it is missing.
_TTableORMemberFeeTransHead* _TTableORMemberFeeTrans::CountingBatch() {
  if (fHeadTableMaster == nullptr) return nullptr;
  if (!fOwnedHead) return fHeadTableMaster;
  _TTableORMemberFeeTransHead& batch = GetHeadTable();
  return !batch.Eof() && batch.Obj().RecordId->AsInteger() == fObj->HeadId->AsInteger() ? &batch : nullptr;
}

// Asked again at the write when the fee is not there by then: a charge made ready while another
// user deleted its fee is refused, as the fee's delete is refused while charges name it.
void _TTableORMemberFeeTrans::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  TzvField& key = *fObj->BatchKey;
  if (key.AsInteger() == 0 || ORMemberFeeOfBatchKeyExists(GetDefaultDatabase(*this), key.AsInteger())) return;
  std::string messages;
  ThrowOrAddValidateMessage(
      zvFormatString("Félagsgjald með bunkalyklinum %s er ekki til.", {std::to_string(key.AsInteger())}, 0), &key,
      messages);
  ThrowValidateMessageIfNeeded(messages, &key);
}

// The batch follows its lines: a new line adds itself, an edited one moves the batch by the change
// of its amount (so that a later delete takes off what the batch holds).
void _TTableORMemberFeeTrans::InternalPost() {
  const Variant oldHead = ORMemberFeeTransOldValueOf(*this, *fObj->HeadId);
  const bool moved = !oldHead.IsEmptyOrNull() && oldHead.ToInt32() != fObj->HeadId->AsInteger();
  if (fHeadTableMaster != nullptr && moved) {
    // A line moved to another batch takes its count and stored amount out of the one and brings
    // them, with its amount now, into the other.
    const Variant oldAmount = ORMemberFeeTransOldValueOf(*this, *fObj->Amount);
    const double was = oldAmount.IsEmptyOrNull() ? fObj->Amount->AsFloat() : oldAmount.ToDouble();
    // The two batches in the order of their record ids, whichever way the line goes: two users
    // moving lines between the same two batches in opposite directions then never hold one each
    // while waiting for the other's.
    std::array moves{std::tuple{oldHead.ToInt32(), -1, -was}, std::tuple{fObj->HeadId->AsInteger(), 1, fObj->Amount->AsFloat()}};
    if (std::get<0>(moves[0]) > std::get<0>(moves[1])) std::swap(moves[0], moves[1]);
    RunInTransaction(Database(), [&] {
      for (auto [id, count, amount] : moves) {
        _TTableORMemberFeeTransHead batch(Database());
        batch.Open();
        batch.SetIndexNumber(_TTableORMemberFeeTransHead::kByRecordId);
        if (batch.Findkey({Variant(id)})) MoveBatch(*this, batch, count, amount);
      }
      // Numbered after the new batch's last line only now that the batch is held: a line another
      // user was moving or adding there has its number committed by then, and is not numbered
      // again.
      StampSeqNumberAtEnd();
      TzvRecordTable::InternalPost();
    });
    return;
  }
  if (moved) StampSeqNumberAtEnd();
  _TTableORMemberFeeTransHead* batch = CountingBatch();
  if (batch == nullptr) {
    TzvRecordTable::InternalPost();
    return;
  }
  const bool inserting = State() == dsInsert;
  const double amount = fObj->Amount->AsFloat();
  const Variant old = ORMemberFeeTransOldValueOf(*this, *fObj->Amount);
  const double change = inserting ? amount : amount - (old.IsNull() ? amount : old.ToDouble());
  RunInTransaction(Database(), [&] {
    if (inserting || change != 0) MoveBatch(*this, *batch, inserting ? 1 : 0, change);
    TzvRecordTable::InternalPost();
  });
}

void _TTableORMemberFeeTrans::InternalDelete() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const int32_t claim = fObj->ClaimNumber->AsInteger();
  const double amount = fObj->Amount->AsFloat();
  _TTableORMemberFeeTransHead* batch = CountingBatch();
  RunInTransaction(Database(), [&] {
    if (claim != 0 && ARBankServiceHeadExist(db, claim)) {
      TzvTable& claims = db.SharedTable(IDTABLEARBANKSYSTEMHEAD);
      if (claims.FieldByNameZv("ClaimStatus")->AsInteger() <= kLastUnsentClaimStatus) claims.Delete();
    }
    if (batch != nullptr && !batch->DeletingLines()) MoveBatch(*this, *batch, -1, -amount);
    TzvRecordTable::InternalDelete();
  });
}

// ---- batches

_TTableORMemberFeeTransHead::_TTableORMemberFeeTransHead(TzvDatabase* database)
    : TzvRecordTable(database, kORMemberFeeTransHeadLayout) {}

void _TTableORMemberFeeTransHead::InternalDeleteLines() {
  struct Deleting {
    bool& Flag;
    ~Deleting() { Flag = false; }
  } deleting{fDeletingLines = true};
  if (fTableORMemberFeeTrans != nullptr) {
    _TTableORMemberFeeTrans& lines = *fTableORMemberFeeTrans;
    lines.AfterMasterScroll(*this);
    for (lines.First(); !lines.Eof();) lines.Delete();
    return;
  }
  // Linked to this batch, the lines see it deleting them and leave its counters alone.
  const int32_t id = fObj->RecordId->AsInteger();
  _TTableORMemberFeeTrans lines(Database());
  lines.Open();
  lines.DoNotScroll = true;
  lines.LinkMaster(this);
  lines.SetIndexNumber(_TTableORMemberFeeTrans::kByHeadIdSequenceNumber);
  lines.SetRange({Variant(id)}, {Variant(id)});
  for (lines.First(); !lines.Eof();) lines.Delete();
}

void _TTableORMemberFeeTransHead::InternalDelete() {
  if (DoNotDeleteLines) {
    TzvRecordTable::InternalDelete();
    return;
  }
  RunInTransaction(Database(), [&] {
    InternalDeleteLines();
    TzvRecordTable::InternalDelete();
  });
}

// ---- last payment

TDateTime ORMemberfeeLastPaymentDate(TzvDefaultDatabase& db, const std::string& member,
                                     const std::string& itemNumber) {
  _TTableORMemberFeeTrans lines(&db);
  lines.Open();
  if (!itemNumber.empty()) {
    lines.SetIndexNumber(_TTableORMemberFeeTrans::kByMemberItem);
    lines.SetRange({Variant(member), Variant(itemNumber)}, {Variant(member), Variant(itemNumber)});
  } else {
    lines.SetIndexNumber(_TTableORMemberFeeTrans::kByMember);
    lines.SetRange({Variant(member)}, {Variant(member)});
  }
  for (lines.Last(); !lines.Bof(); lines.Prior()) {
    ORMemberFeeTransObject& o = lines.Obj();
    const int32_t claim = o.ClaimNumber->AsInteger();
    if (claim == 0) return o.ADate->AsDateTime();
    if (!ARBankServiceClaimPayed(db, claim, _BOff(member))) continue;
    TzvTable& paid = db.SharedTable(IDTABLEARPAIDCLAIMS);
    const int32_t paidId = paid.FieldByNameZv("RecordId")->AsInteger();
    const TDateTime date = paid.FieldByNameZv("PaymentDate")->AsDateTime();
    if (!TableHasTransactions(db, &k_TTableARTransClass, _TTableARTrans::kByOriginHeadIdSequenceNumber,
                              {Variant(kPaidClaimOrigin), Variant(paidId)}))
      return date;
  }
  return 0;
}

}  // namespace zv
