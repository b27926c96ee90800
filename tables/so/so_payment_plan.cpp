/*
 * Defines the tables of card payment plans, one for the plan heads and one for their instalments,
 * which belong to a head through HeadId. The constant field and key lists feed the two layouts,
 * and each constructor passes its layout to the record table base. Only the head adds behaviour of
 * its own, setting up the payer and card number fields once the base has created them.
 */
#include "tables/so/so_payment_plan.h"

#include "engine/table_ids.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kSOPaymentPlanFields[] = {ZV_SOPAYMENTPLANHEAD_FIELDS(ZV_FIELD_DECL)};
// The place in the list is the index number, and kByCanceledInvoice in the header counts on
// (Canceled, Invoice) being place 1.
constexpr TzvKeyDecl kSOPaymentPlanKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"Canceled", "Invoice"}},
    {kdDuplicates | kdModifiable, {AltCollate("Reference")}},
    {kdDuplicates | kdModifiable, {"SenderRequestId"}},
    {kdDuplicates | kdModifiable, {"Canceled", "CancelDate"}},
    {kdDuplicates | kdModifiable, {"Invoice", "RecordId"}},
};

constexpr TzvFieldDecl kSOPaymentPlanLineFields[] = {ZV_SOPAYMENTPLANLINE_FIELDS(ZV_FIELD_DECL)};
// The first key has no kdDuplicates, so a sequence number can occur once within a plan.
constexpr TzvKeyDecl kSOPaymentPlanLineKeys[] = {
    {kdModifiable, {"HeadId", "SequenceNumber"}},
    {kdDuplicates | kdModifiable, {"PaymentDate"}},
};

}  // namespace

// The fields add up to 457 bytes and the header takes 102, which makes 559. A new field must come
// out of DoNotUseEndField.
constinit const TzvTableLayout kSOPaymentPlanHeadLayout{
    .PhysicalName = "SOPPLANH", .TableId = IDTABLESOPAYMENTPLANHEAD, .DisplayName = "Greiðsluáætlanir",
    .Fields = kSOPaymentPlanFields, .RecordLength = 559, .Keys = kSOPaymentPlanKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableSOPaymentPlanHeadClass};

constinit const TzvTableLayout kSOPaymentPlanLineLayout{
    .PhysicalName = "SOPPLANL", .TableId = IDTABLESOPAYMENTPLANLINE, .DisplayName = "Greiðsluáætlanir, línur",
    .Fields = kSOPaymentPlanLineFields, .RecordLength = 282, .Keys = kSOPaymentPlanLineKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableSOPaymentPlanLineClass};

ZV_TABLE_CLASS(_TTableSOPaymentPlanHead, kTzvTableClass);
ZV_TABLE_CLASS(_TTableSOPaymentPlanLine, kTzvTableClass);

_TTableSOPaymentPlanLine::_TTableSOPaymentPlanLine(TzvDatabase* d) : TzvRecordTable(d, kSOPaymentPlanLineLayout) {}

_TTableSOPaymentPlanHead::_TTableSOPaymentPlanHead(TzvDatabase* d) : TzvRecordTable(d, kSOPaymentPlanHeadLayout) {}

void _TTableSOPaymentPlanHead::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  fObj->Payer->StringRJust = true;
  fObj->Payer->Viewid = IDTABLEARCUSTOMERS;
  // A card number belongs to its holder; no view shows it.
  HideField(fObj->CardNumber);
  fObj->CardNumber->SecretValue = true;
  fObj->CardNumber->SecretExport = TzvField::TzvSecretExport::LastFour;
}

}  // namespace zv
