#include "tables/po/po_line.h"

#include "engine/table_ids.h"
#include "engine/table_utils.h"
#include "foundation/exception.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kPOLineFields[] = {ZV_POLINE_FIELDS(ZV_FIELD_DECL)};

constexpr TzvKeyDecl kPOLineKeys[] = {
    {kdModifiable, {"HeadId", "SequenceNumber"}},
    {kdDuplicates | kdModifiable, {"PurchaseOrderNumber", "SequenceNumber"}},
    {kdDuplicates | kdModifiable, {"PurchaseOrderDate", AltCollate("ItemCode")}},
    {kdDuplicates | kdModifiable, {"PurchaseOrderDate", AltCollate("Vendor")}},
    {kdDuplicates | kdModifiable, {AltCollate("ItemCode"), "PurchaseOrderDate"}},
    {kdDuplicates | kdModifiable, {AltCollate("Vendor"), "PurchaseOrderDate", AltCollate("ItemCode")}},
    {kdDuplicates | kdModifiable, {AltCollate("Vendor"), AltCollate("ItemCode"), "PurchaseOrderDate"}},
    {kdDuplicates | kdModifiable, {AltCollate("PurchaseOrderPerson"), "PurchaseOrderDate"}},
    {kdDuplicates | kdModifiable, {AltCollate("ItemGroup"), "PurchaseOrderDate"}},
    {kdDuplicates | kdModifiable, {"SentToType", "SentToHeadId", "SentToSequenceNumber"}},
};

}  // namespace

constinit const TzvTableLayout kPOLineLayout{
    .PhysicalName = "POLINE", .TableId = IDTABLEPOLINE, .DisplayName = "Innkaupapantanir, línur",
    .Fields = kPOLineFields, .Keys = kPOLineKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTablePOLineClass};
constinit const TzvTableLayout kPOPLineLayout{
    .PhysicalName = "POPLINE", .TableId = IDTABLEPOPLINE, .DisplayName = "Bókaðar innkaupapantanir, línur",
    .Fields = kPOLineFields, .Keys = kPOLineKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTablePOPLineClass};

ZV_TABLE_CLASS(_TTablePOLine, k_BaseLineTableClass);
ZV_TABLE_CLASS(_TTablePOPLine, k_TTablePOLineClass);

_TTablePOLine::_TTablePOLine(TzvDatabase* database) : _BaseLineTable(database) {
  UseLayout(kPOLineLayout);
  SetSeqNumberIndexNumer(0);
}

_TTablePOLine::~_TTablePOLine() = default;

PurchaseOrderLineObject& _TTablePOLine::Obj() {
  if (!fObj) throw Exception("Record object not bound in table \"" + TableName() + "\"");
  return *fObj;
}

void _TTablePOLine::DoCreateFields() {
  _BaseLineTable::DoCreateFields();
  fObj = std::make_unique<PurchaseOrderLineObject>();
  LinkObjToFields(*fObj);
}

_TTablePOPLine::_TTablePOPLine(TzvDatabase* database) : _TTablePOLine(database) {
  UseLayout(kPOPLineLayout);
  SetTableDefFileName("POLINE");
  IsPostedTable = true;
}

}  // namespace zv
