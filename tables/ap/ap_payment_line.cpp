#include "tables/ap/ap_payment_line.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kFields[] = {ZV_APINVOICEPAYMENTLINE_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kKeys[] = {
    {kdModifiable, {"HeadId", "SequenceNumber"}},
    {kdDuplicates | kdModifiable, {"DueDate", "SequenceNumber"}},
    {kdDuplicates | kdModifiable, {"InvoiceDate", "SequenceNumber"}},
    {kdDuplicates | kdModifiable, {AltCollate("InvoiceNumber"), "SequenceNumber"}},
    {kdDuplicates | kdModifiable, {AltCollate("VendorNumber"), "SequenceNumber"}},
    {kdDuplicates | kdModifiable, {AltCollate("CurrencyCode"), "SequenceNumber"}},
    {kdDuplicates | kdModifiable, {"OriginType", "OriginId"}},
    {kdDuplicates | kdModifiable, {"HeadId", AltCollate("VendorNumber"), "TypeOfPaymentSlip"}},
    {kdDuplicates | kdModifiable, {"HeadId", "PaymentGroupID"}},
};

}  // namespace

constinit const TzvTableLayout kAPInvoicePaymentLineLayout{
    .PhysicalName = "APIPLINE", .TableId = IDTABLEAPINVOICEPAYLINE, .DisplayName = "Greiðslulínur lánardrottna",
    .Fields = kFields, .RecordLength = 527, .Keys = kKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableAPInvoicePaymentLineClass};

ZV_TABLE_CLASS(_TTableAPInvoicePaymentLine, k_BaseLineTableClass);

_TTableAPInvoicePaymentLine::_TTableAPInvoicePaymentLine(TzvDatabase* d)
    : TzvRecordTable(d, kAPInvoicePaymentLineLayout) {
  SetSeqNumberIndexNumer(0);
}

void _TTableAPInvoicePaymentLine::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  APInvoicePaymentLineObject& o = *fObj;
  o.VendorNumber->StringRJust = true;
  o.VendorNumber->Viewid = IDTABLEAPVENDORS;
  o.Voucher->StringRJust = true;
  o.InvoiceNumber->Viewid = IDTABLEAPTRANSACTIONS;
}

}  // namespace zv
