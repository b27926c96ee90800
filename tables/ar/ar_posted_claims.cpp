#include "tables/ar/ar_posted_claims.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"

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
