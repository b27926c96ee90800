#include "tables/ar/ar_trans.h"

#include "engine/table_ids.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/text_helpers.h"
#include "tables/ge/feature_switches.h"
#include "vocabulary/combo_types_0001_0099.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kARTransFields[] = {ZV_ARTRANS_FIELDS(ZV_FIELD_DECL)};

constexpr TzvKeyDecl kARTransKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"Origin", "HeadId", "SequenceNumber"}},
    {kdDuplicates | kdModifiable,
     {AltCollate("Customer"), "JournalDate", "Origin", "HeadId", "SequenceNumber"}},
    {kdDuplicates | kdModifiable,
     {AltCollate("Dim1"), AltCollate("Customer"), "JournalDate", "Origin", "HeadId", "SequenceNumber"}},
    {kdDuplicates | kdModifiable,
     {"JournalDate", AltCollate("Customer"), "Origin", "HeadId", "SequenceNumber"}},
    {kdDuplicates | kdModifiable, {AltCollate("Voucher"), "JournalDate"}},
    {kdDuplicates | kdModifiable, {"JournalDate", AltCollate("Voucher")}},
    {kdDuplicates | kdModifiable, {"ABSAmount", "JournalDate"}},
    {kdDuplicates | kdModifiable,
     {AltCollate("Customer"), AltCollate("Voucher"), "JournalDate", "Origin", "HeadId", "SequenceNumber"}},
    {kdDuplicates | kdModifiable,
     {AltCollate("Dim1"), AltCollate("Customer"), AltCollate("Voucher"), "JournalDate", "Origin", "HeadId",
      "SequenceNumber"}},
    {kdDuplicates | kdModifiable, {AltCollate("Dim1"), "JournalDate"}},
    {kdDuplicates | kdModifiable, {AltCollate("Dim2"), "JournalDate"}},
    {kdDuplicates | kdModifiable, {AltCollate("Dim3"), "JournalDate"}},
    {kdDuplicates | kdModifiable, {AltCollate("Customer"), AltCollate("InvoiceNumber"), "JournalDate"}},
    {kdDuplicates | kdModifiable, {AltCollate("Customer"), "SettledType", "JournalDate"}},
    {kdDuplicates | kdModifiable, {AltCollate("Customer"), "StatementNumber", "JournalDate"}},
    {kdDuplicates | kdModifiable, {"RecordModified"}},
    {kdDuplicates | kdModifiable, {AltCollate("Reference"), AltCollate("Customer")}},
};

}  // namespace

constinit const TzvTableLayout kARTransLayout{
    .PhysicalName = "ARTRANS", .TableId = IDTABLEARTRANSACTIONS, .DisplayName = "Skuldunautahreyfingar",
    .Fields = kARTransFields, .RecordLength = 546, .Keys = kARTransKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableARTransClass};

ZV_TABLE_CLASS(_TTableARTrans, kTzvTableClass);

_TTableARTrans::_TTableARTrans(TzvDatabase* database) : TzvRecordTable(database, kARTransLayout) {}

void _TTableARTrans::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  ARTransObject& o = *fObj;
  // Customer numbers and vouchers are numbers kept as text: right-justified they sort as numbers.
  o.Customer->StringRJust = true;
  o.Voucher->StringRJust = true;
  o.Customer->Viewid = IDTABLEARCUSTOMERS;
  o.Dim3->Viewid = 11012;
  // An entry carries its own posting group only where a claim may have several.
  if (GLSveitMultiCustLedgerCodes(GetDefaultDatabase(*this)))
    o.CustLedgerCode->Viewid = 8450;
  else
    HideField(o.CustLedgerCode);
  // A rate or a settled part added up over entries means nothing.
  o.Exchange->FieldOptions = foSumKindNone;
  o.SettleAmount->FieldOptions = foSumKindNone;
  o.SettleCurAmount->FieldOptions = foSumKindNone;
  // The exchange-difference bookkeeping belongs to the revaluation run, not to a person.
  for (TzvField* f : {o.FixedFiller, o.ExchAdjusted, o.LastExchAdj, o.ExchStatus}) HideField(f);
}

void _TTableARTrans::ActivateViewFilter(const std::string& currencyCode) {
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
