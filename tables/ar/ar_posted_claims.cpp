#include "tables/ar/ar_posted_claims.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/user_texts.h"
#include "tables/base/base_transaction.h"
#include "tables/system/event_log_services.h"

namespace zv {

namespace {

constexpr uint16_t kDup = kdDuplicates | kdModifiable;
constexpr TzvFieldDecl kHeadFields[] = {ZV_ARPBSHEA_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kHeadKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kDup, {"Customer", "ClaimDate"}},
    {kDup, {AltCollate("CName"), "ClaimDate"}},
    {kDup, {"ClaimNumber"}},
    {kDup, {AltCollate("PaymentMode")}},
    {kDup, {"ClaimBatchID", "RecordId"}},
    {kDup, {"ClaimNumber", "ClaimDate", "BankNumber"}},
    {kDup, {"ClaimStatus", "ClaimNumber"}},
    {kDup, {"ClaimDate", "ClaimOwnerNewId", "ClaimNumber"}},
    {kDup, {"DateDue", "ClaimOwnerNewId", "ClaimNumber"}},
};
constexpr TzvFieldDecl kLineFields[] = {ZV_ARPBSLIN_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kLineKeys[] = {
    {kdModifiable, {"HeadId", "SequenceNumber"}},
    {kDup, {"Customer", "ARTransactionRecordId"}},
};

constexpr TzvFieldDecl kPaidFields[] = {ZV_ARBSPCLM_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kPaidKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kDup, {"ClaimNumber"}},
    {kDup, {"PaymentDate"}},
    {kDup, {"CSSNumber", "ClaimNumber"}},
    {kDup, {AltCollate("Reference")}},
    {kDup, {"TotalAmount"}},
    {kDup, {"PostedToJournal"}},
    {kDup, {"ClaimNumber", "ClaimDate", "BankNumber"}},
    {kDup, {"ClaimDate", "ClaimNumber"}},
};

constexpr int32_t kClaimCancelled = 7;  // _cbIOBSCsCancelled
constexpr int32_t kClaimSent = 3;       // _cbIOBSCsSent
constexpr int32_t kClaimPartlyPaid = 5; // _cbIOBSCsPartlyPaid
constexpr int32_t kNotPosted = 0;       // _cbBSSNotPosted
constexpr int32_t kPosted = 1;          // _cbBSSPosted

// Walks the range of the claim number on `index` (whose key `visit` never changes), calling
// `visit` on each row; the range is cancelled however the walk ends.
template <class F>
void ForClaim(TzvTable& t, int index, int32_t claimNumber, F&& visit) {
  t.SetIndexNumber(index);
  t.SetRange({Variant(claimNumber)}, {Variant(claimNumber)});
  try {
    for (t.First(); !t.Eof(); t.Next()) visit(t);
  } catch (...) {
    t.CancelRange();
    throw;
  }
  t.CancelRange();
}

}  // namespace

ZV_TABLE_CLASS(_TTableARBankServicePayedClaims, kTzvTableClass);
ZV_TABLE_CLASS(_TTableARPostedBankServiceHead, kTzvTableClass);
ZV_TABLE_CLASS(_TTableARPostedBankServiceLine, kTzvTableClass);

constinit const TzvTableLayout kARPostedBankServiceHeadLayout{
    .PhysicalName = "ARPBSHEA", .TableId = IDTABLEARPOSTEDBANKSYSTEMHEAD, .DisplayName = "Bókaðar kröfur",
    .Fields = kHeadFields, .Keys = kHeadKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableARPostedBankServiceHeadClass};
constinit const TzvTableLayout kARPostedBankServiceLineLayout{
    .PhysicalName = "ARPBSLIN", .TableId = IDTABLEARPOSTEDBANKSYSTEMLINE,
    .DisplayName = "Línur bókaðra krafna", .Fields = kLineFields, .Keys = kLineKeys,
    .Folder = TzvDataFolder::Company, .Class = &k_TTableARPostedBankServiceLineClass};

_TTableARPostedBankServiceHead::_TTableARPostedBankServiceHead(TzvDatabase* database)
    : TzvRecordTable(database, kARPostedBankServiceHeadLayout) {}

_TTableARPostedBankServiceLine::_TTableARPostedBankServiceLine(TzvDatabase* database)
    : TzvRecordTable(database, kARPostedBankServiceLineLayout) {}

constinit const TzvTableLayout kARBankServicePayedClaimsLayout{
    .PhysicalName = "ARBSPCLM", .TableId = IDTABLEARPAIDCLAIMS, .DisplayName = "Greiddar kröfur",
    .Fields = kPaidFields, .Keys = kPaidKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableARBankServicePayedClaimsClass};

_TTableARBankServicePayedClaims::_TTableARBankServicePayedClaims(TzvDatabase* database)
    : TzvRecordTable(database, kARBankServicePayedClaimsLayout) {}

double _TTableARBankServicePayedClaims::PaidOnCapital() {
  const ARBankServicePayedClaimsObject& o = Obj();
  return o.TotalAmount->AsFloat() - o.OtherCharge->AsFloat() - o.NoticeChargeAmount->AsFloat() -
         o.FinanceCharge->AsFloat() - o.InterestAmount->AsFloat() + o.FinanceChargeTax->AsFloat();
}

void _TTableARBankServicePayedClaims::DoCreateCalcFields() {
  TzvRecordTable::DoCreateCalcFields();
  AddLookupField("PaidOnCapital", zvFormatString("Greitt inn á höfuðstól", {}, 3024195), ftFloat, 0, nullptr,
                 false, 0, 0);
}

void _TTableARBankServicePayedClaims::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  if (TzvField* f = FieldByNameZv("PaidOnCapital")) f->SetAsFloat(PaidOnCapital());
}

bool _TTableARBankServicePayedClaims::CanDelete(std::string& errorText) {
  if (Obj().PostedToJournal->AsInteger() == kPosted) {
    errorText = zvFormatString("Búið er að bóka viðkomandi færslu.", {}, 3024724);
    return false;
  }
  return TzvRecordTable::CanDelete(errorText);
}

void _TTableARBankServicePayedClaims::InternalDelete() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const ARBankServicePayedClaimsObject& o = Obj();
  const int32_t hashId = o.Md5HashID->AsInteger();
  const std::vector<Variant> claim{Variant(o.ClaimNumber->AsInteger()), Variant(o.ClaimDate->AsInteger()),
                                   Variant(o.BankNumber->AsString())};
  RunInTransaction(Database(), [&] {
    if (hashId != 0) DeleteMD5Hash(db, hashId);
    TzvRecordTable::InternalDelete();
    _TTableARPostedBankServiceHead heads(Database());
    heads.Open();
    heads.SetIndexNumber(6);
    if (!heads.Findkey(claim)) return;
    _TTableARBankServicePayedClaims rest(Database());
    rest.Open();
    rest.SetIndexNumber(7);
    rest.SetRange(claim, claim);
    double paid = 0;
    for (rest.First(); !rest.Eof(); rest.Next()) paid += rest.PaidOnCapital();
    rest.CancelRange();
    heads.Edit();
    heads.Obj().ClaimStatus->SetAsInteger(IsZero(paid) ? kClaimSent : kClaimPartlyPaid);
    heads.Post();
  });
}

void UpdateClaimStatus(TzvDefaultDatabase& db, int32_t claimNumber) {
  ForClaim(db.SharedTable(&k_TTableARPostedBankServiceHeadClass), 3, claimNumber, [](TzvTable& t) {
    TzvField* status = t.FieldByNameZv("ClaimStatus");
    if (status->AsInteger() != kClaimCancelled) return;
    t.Edit();
    status->SetAsInteger(kClaimSent);
    t.Post();
  });
}

void UpdatePaidClaim(TzvDefaultDatabase& db, int32_t claimNumber, uint32_t journalDate) {
  ForClaim(db.SharedTable(&k_TTableARBankServicePayedClaimsClass), 1, claimNumber, [&](TzvTable& t) {
    TzvField* posted = t.FieldByNameZv("PostedToJournal");
    const bool onDate =
        t.FieldByNameZv("PaymentDate")->AsDate() == journalDate || t.FieldByNameZv("BookingDate")->AsDate() == journalDate;
    if (!onDate || posted->AsInteger() != kPosted) return;
    t.Edit();
    posted->SetAsInteger(kNotPosted);
    t.Post();
  });
}

}  // namespace zv
