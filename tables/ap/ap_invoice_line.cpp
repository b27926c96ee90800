#include "tables/ap/ap_invoice_line.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kFields[] = {ZV_APINVOICELINE_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kKeys[] = {
    {kdModifiable, {"HeadId", "SequenceNumber"}},
    {kdDuplicates | kdModifiable, {AltCollate("InvoiceNumber"), AltCollate("Vendor")}},
    {kdDuplicates | kdModifiable, {"InvoiceDate", AltCollate("Vendor")}},
    {kdDuplicates | kdModifiable, {AltCollate("Vendor"), "InvoiceDate"}},
    {kdDuplicates | kdModifiable, {AltCollate("Account"), "SequenceNumber"}},
    {kdDuplicates | kdModifiable, {AltCollate("PjEmployer"), "InvoiceDate"}},
    {kdDuplicates | kdModifiable, {AltCollate("PjItemCode"), "InvoiceDate"}},
    {kdDuplicates | kdModifiable, {AltCollate("ApprovedBy"), "ApprovedStatus", AltCollate("Vendor")}},
    {kdDuplicates | kdModifiable, {"RecordModified"}},
};

constexpr int32_t kAccountView = 8192, kEmployeeView = 10250;

}  // namespace

constinit const TzvTableLayout kAPInvoiceLineLayout{
    .PhysicalName = "APILINE", .TableId = IDTABLEAPINVOICELINE, .DisplayName = "Línur innkominna reikninga",
    .Fields = kFields, .RecordLength = 624, .Keys = kKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableAPInvoiceLineClass};
constinit const TzvTableLayout kAPInvoicePostedLineLayout{
    .PhysicalName = "APPILINE", .TableId = IDTABLEAPPOSTEDINVOICELINE,
    .DisplayName = "Línur bókaðra innkominna reikninga", .Fields = kFields, .RecordLength = 624, .Keys = kKeys,
    .Folder = TzvDataFolder::Company, .Class = &k_TTableAPInvoicePostedLineClass};

ZV_TABLE_CLASS(_TTableAPInvoiceLine, k_BaseLineTableClass);
ZV_TABLE_CLASS(_TTableAPInvoicePostedLine, k_TTableAPInvoiceLineClass);

_TTableAPInvoiceLine::_TTableAPInvoiceLine(TzvDatabase* database) : TzvRecordTable(database, kAPInvoiceLineLayout) {
  SetSeqNumberIndexNumer(0);
  ChangeLogSkipUpdate = true;
}

void _TTableAPInvoiceLine::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  APInvoiceLineObject& o = *fObj;
  for (TzvField* f : {o.Vendor, o.Voucher, o.ApprovedBy}) f->StringRJust = true;
  o.Account->Viewid = kAccountView;
  o.SubAccount->Viewid = kAccountView;
  o.ApprovedBy->Viewid = kEmployeeView;
}

_TTableAPInvoicePostedLine::_TTableAPInvoicePostedLine(TzvDatabase* database) : _TTableAPInvoiceLine(database) {
  UseLayout(kAPInvoicePostedLineLayout);
  SetTableDefFileName("APILINE");
  IsPostedTable = true;
}

}  // namespace zv
