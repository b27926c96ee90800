#include "tables/ar/ar_posted_claims.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"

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

}  // namespace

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

}  // namespace zv
