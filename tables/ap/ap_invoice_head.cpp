#include "tables/ap/ap_invoice_head.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kFields[] = {ZV_APINVOICEHEAD_FIELDS(ZV_FIELD_DECL)};

// Index 26 on RecordModified serves the change exports.
constexpr TzvKeyDecl kKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {AltCollate("Vendor"), AltCollate("InvoiceNumber")}},
    {kdDuplicates | kdModifiable, {"InvoiceDate", AltCollate("Vendor")}},
    {kdDuplicates | kdModifiable, {"DueDate", AltCollate("Vendor")}},
    {kdDuplicates | kdModifiable, {AltCollate("Vendor"), "DueDate"}},
    {kdDuplicates | kdModifiable, {AltCollate("InvoiceNumber"), AltCollate("Vendor")}},
    {kdDuplicates | kdModifiable, {AltCollate("Voucher"), AltCollate("Vendor")}},
    {kdDuplicates | kdModifiable, {"ToApprovement", AltCollate("Vendor")}},
    {kdDuplicates | kdModifiable, {"FromApprovement", AltCollate("Vendor")}},
    {kdDuplicates | kdModifiable, {AltCollate("ApprovedBy"), AltCollate("Vendor")}},
    {kdDuplicates | kdModifiable, {AltCollate("VendorName"), AltCollate("InvoiceNumber")}},
    {kdDuplicates | kdModifiable, {AltCollate("UserName"), "CreatedDate"}},
    {kdDuplicates | kdModifiable, {"InvoiceId"}},
    {kdDuplicates | kdModifiable, {"ReceivedDate", AltCollate("Vendor")}},
    {kdDuplicates | kdModifiable, {AltCollate("Text")}},
    {kdDuplicates | kdModifiable, {AltCollate("Reference")}},
    {kdDuplicates | kdModifiable, {"Amount", AltCollate("Vendor")}},
    {kdDuplicates | kdModifiable, {"CurAmount", AltCollate("Vendor")}},
    {kdDuplicates | kdModifiable, {AltCollate("Dim1"), AltCollate("Vendor")}},
    {kdDuplicates | kdModifiable, {AltCollate("Dim2"), AltCollate("Vendor")}},
    {kdDuplicates | kdModifiable, {AltCollate("Dim3"), AltCollate("Vendor")}},
    {kdDuplicates | kdModifiable, {AltCollate("CurrencyCode"), AltCollate("Vendor")}},
    {kdDuplicates | kdModifiable, {AltCollate("ReversedInvoiceNumber"), AltCollate("Vendor")}},
    {kdDuplicates | kdModifiable, {"APTransactionId"}},
    {kdDuplicates | kdModifiable, {AltCollate("OCRReference"), AltCollate("Vendor")}},
    {kdDuplicates | kdModifiable, {"VATReport"}},
    {kdDuplicates | kdModifiable, {"RecordModified"}},
};

constexpr int32_t kReferenceView = 10257, kCurrencyView = 12046, kEmployeeView = 10250, kBankView = 12042,
                  kWarehouseView = 9221;

}  // namespace

constinit const TzvTableLayout kAPInvoiceHeadLayout{
    .PhysicalName = "APIHEAD", .TableId = IDTABLEAPINVOICEHEAD, .DisplayName = "Innkomnir reikningar",
    .Fields = kFields, .RecordLength = 634, .Keys = kKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableAPInvoiceHeadClass};
constinit const TzvTableLayout kAPInvoicePostedHeadLayout{
    .PhysicalName = "APPIHEAD", .TableId = IDTABLEAPPOSTEDINVOICEHEAD, .DisplayName = "Bókaðir innkomnir reikningar",
    .Fields = kFields, .RecordLength = 634, .Keys = kKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableAPInvoicePostedHeadClass};

ZV_TABLE_CLASS(_TTableAPInvoiceHead, k_BaseHeadTableClass);
ZV_TABLE_CLASS(_TTableAPInvoicePostedHead, k_TTableAPInvoiceHeadClass);

_TTableAPInvoiceHead::_TTableAPInvoiceHead(TzvDatabase* database) : TzvRecordTable(database, kAPInvoiceHeadLayout) {
  ChangeLogSkipUpdate = true;
}

void _TTableAPInvoiceHead::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  APInvoiceHeadObject& o = *fObj;
  // Vendor, voucher and employee numbers are numbers kept as text: right-justified they sort as
  // numbers.
  for (TzvField* f : {o.Vendor, o.Voucher, o.ApprovedBy, o.ApprovedBy2, o.ApprovedBy3}) f->StringRJust = true;
  o.Vendor->Viewid = IDTABLEAPVENDORS;
  o.Reference->Viewid = kReferenceView;
  o.CurrencyCode->Viewid = kCurrencyView;
  for (TzvField* f : {o.ApprovedBy, o.ApprovedBy2, o.ApprovedBy3}) f->Viewid = kEmployeeView;
  o.OCRBank->Viewid = kBankView;
  o.ReversedInvoiceNumber->Viewid = IDTABLEAPTRANSACTIONS;
  o.Warehouse->Viewid = kWarehouseView;
}

_TTableAPInvoicePostedHead::_TTableAPInvoicePostedHead(TzvDatabase* database) : _TTableAPInvoiceHead(database) {
  UseLayout(kAPInvoicePostedHeadLayout);
  SetTableDefFileName("APIHEAD");
}

}  // namespace zv
