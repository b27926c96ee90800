#include "tables/so/so_payment_plan.h"

#include "engine/table_ids.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kFields[] = {ZV_SOPAYMENTPLANHEAD_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"Canceled", "Invoice"}},
    {kdDuplicates | kdModifiable, {AltCollate("Reference")}},
    {kdDuplicates | kdModifiable, {"SenderRequestId"}},
    {kdDuplicates | kdModifiable, {"Canceled", "CancelDate"}},
    {kdDuplicates | kdModifiable, {"Invoice", "RecordId"}},
};

}  // namespace

constinit const TzvTableLayout kSOPaymentPlanHeadLayout{
    .PhysicalName = "SOPPLANH", .TableId = IDTABLESOPAYMENTPLANHEAD, .DisplayName = "Greiðsluáætlanir",
    .Fields = kFields, .RecordLength = 559, .Keys = kKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableSOPaymentPlanHeadClass};

ZV_TABLE_CLASS(_TTableSOPaymentPlanHead, kTzvTableClass);

_TTableSOPaymentPlanHead::_TTableSOPaymentPlanHead(TzvDatabase* d) : TzvRecordTable(d, kSOPaymentPlanHeadLayout) {}

void _TTableSOPaymentPlanHead::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  fObj->Payer->StringRJust = true;
  fObj->Payer->Viewid = IDTABLEARCUSTOMERS;
  // A card number belongs to its holder; no view shows it.
  HideField(fObj->CardNumber);
}

}  // namespace zv
