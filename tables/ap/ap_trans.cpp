#include "tables/ap/ap_trans.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "foundation/text_helpers.h"
#include "vocabulary/combo_types_0001_0099.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kAPTransFields[] = {ZV_APTRANS_FIELDS(ZV_FIELD_DECL)};

constexpr TzvKeyDecl kAPTransKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"Origin", "HeadId", "SequenceNumber"}},
    {kdDuplicates | kdModifiable,
     {AltCollate("Vendor"), "JournalDate", "Origin", "HeadId", "SequenceNumber"}},
    {kdDuplicates | kdModifiable,
     {AltCollate("Dim1"), AltCollate("Vendor"), "JournalDate", "Origin", "HeadId", "SequenceNumber"}},
    {kdDuplicates | kdModifiable,
     {"JournalDate", AltCollate("Vendor"), "Origin", "HeadId", "SequenceNumber"}},
    {kdDuplicates | kdModifiable, {AltCollate("Voucher"), "JournalDate"}},
    {kdDuplicates | kdModifiable, {"JournalDate", AltCollate("Voucher")}},
    {kdDuplicates | kdModifiable, {"ABSAmount", "JournalDate"}},
    {kdDuplicates | kdModifiable,
     {AltCollate("Vendor"), AltCollate("Voucher"), "JournalDate", "Origin", "HeadId", "SequenceNumber"}},
    {kdDuplicates | kdModifiable,
     {AltCollate("Dim1"), AltCollate("Vendor"), AltCollate("Voucher"), "JournalDate", "Origin", "HeadId",
      "SequenceNumber"}},
    {kdDuplicates | kdModifiable, {AltCollate("Dim1"), "JournalDate"}},
    {kdDuplicates | kdModifiable, {AltCollate("Dim2"), "JournalDate"}},
    {kdDuplicates | kdModifiable, {AltCollate("Dim3"), "JournalDate"}},
    {kdDuplicates | kdModifiable, {AltCollate("Vendor"), AltCollate("InvoiceNumber"), "JournalDate"}},
    {kdDuplicates | kdModifiable, {AltCollate("Vendor"), "SettledType", "JournalDate"}},
    {kdDuplicates | kdModifiable, {AltCollate("Reference")}},
    {kdDuplicates | kdModifiable, {"RecordModified"}},
};

}  // namespace

constinit const TzvTableLayout kAPTransLayout{
    .PhysicalName = "APTRANS", .TableId = IDTABLEAPTRANSACTIONS, .DisplayName = "Lánardrottnahreyfingar",
    .Fields = kAPTransFields, .RecordLength = 579, .Keys = kAPTransKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableAPTransClass};

ZV_TABLE_CLASS(_TTableAPTrans, kTzvTableClass);

_TTableAPTrans::_TTableAPTrans(TzvDatabase* database) : TzvRecordTable(database, kAPTransLayout) {}

void _TTableAPTrans::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  APTransObject& o = *fObj;
  // Vendor numbers and vouchers are numbers kept as text: right-justified they sort as numbers.
  o.Vendor->StringRJust = true;
  o.Voucher->StringRJust = true;
  o.Vendor->Viewid = IDTABLEAPVENDORS;
  // A rate or a settled part added up over entries means nothing.
  o.Exchange->FieldOptions = foSumKindNone;
  o.SettleAmount->FieldOptions = foSumKindNone;
  o.SettleCurAmount->FieldOptions = foSumKindNone;
}

void _TTableAPTrans::ActivateViewFilter(const std::string& currencyCode) {
  fViewFilterCurrencyCode = currencyCode;
  SetOnFilterRecord([this](TDataSet&, bool& accept) {
    accept = fObj->SettledType->AsInteger() != _cbFullySettled &&
             (fViewFilterCurrencyCode.empty() ||
              StringMin(fObj->CurrencyCode->AsString(), fViewFilterCurrencyCode) == 0);
  });
  if (Active()) {
    fObj->CurrencyCode->SetActive(true);
    fObj->SettledType->SetActive(true);
  }
}

}  // namespace zv
