#include "tables/or/or_member_fee_trans.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"

namespace zv {

namespace {

constexpr uint16_t kDup = kdDuplicates | kdModifiable;
constexpr TzvFieldDecl kFields[] = {ZV_ORMEMBERFEETRANS_FIELDS(ZV_FIELD_DECL)};
// Indexes 0, 4, 14, 15 and 21 are those the claim and fee work look up by number; the others
// follow the member fee's habit of a field with the member after it.
constexpr TzvKeyDecl kKeys[] = {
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

}  // namespace

ZV_TABLE_CLASS(_TTableORMemberFeeTrans, kTzvTableClass);

constinit const TzvTableLayout kORMemberFeeTransLayout{
    .PhysicalName = "ORMEMFTR", .TableId = IDTABLEORMEMBERFEETRANS, .DisplayName = "Félagsgjaldafærslur",
    .Fields = kFields, .Keys = kKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableORMemberFeeTransClass};

_TTableORMemberFeeTrans::_TTableORMemberFeeTrans(TzvDatabase* database)
    : TzvRecordTable(database, kORMemberFeeTransLayout) {
  SetSeqNumberIndexNumer(0);
}

}  // namespace zv
