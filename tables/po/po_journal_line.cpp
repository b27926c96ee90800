#include "tables/po/po_journal_line.h"

#include "engine/table_ids.h"
#include "engine/table_utils.h"
#include "foundation/exception.h"
#include "tables/po/po_journal_head.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kPOJLineFields[] = {ZV_POJLINE_FIELDS(ZV_FIELD_DECL)};

constexpr TzvKeyDecl kPOJLineKeys[] = {
    {kdModifiable, {"HeadId", "SequenceNumber"}},
    {kdDuplicates | kdModifiable, {"InvoiceDate", AltCollate("InputCode")}},
    {kdDuplicates | kdModifiable, {AltCollate("InputCode"), "InvoiceDate"}},
    {kdDuplicates | kdModifiable, {AltCollate("Vendor"), AltCollate("InputCode"), "InvoiceDate"}},
    {kdDuplicates | kdModifiable, {AltCollate("Vendor"), "InvoiceDate", AltCollate("InputCode")}},
    {kdDuplicates | kdModifiable, {"InvoiceDate", AltCollate("Vendor")}},
    {kdDuplicates | kdModifiable, {AltCollate("PurchasePerson"), AltCollate("InputCode"), "InvoiceDate"}},
    {kdDuplicates | kdModifiable, {AltCollate("PurchasePerson"), "InvoiceDate"}},
};

}  // namespace

constinit const TzvTableLayout kPOJLineLayout{
    .PhysicalName = "POJLINE", .TableId = IDTABLEPOJLINE, .DisplayName = "Vörumóttaka, línur",
    .Fields = kPOJLineFields, .Keys = kPOJLineKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTablePOrderJournalLineClass};
constinit const TzvTableLayout kPPostedOJLineLayout{
    .PhysicalName = "PPOJLINE", .TableId = IDTABLEPOPOSTEDJLINE, .DisplayName = "Bókuð vörumóttaka, línur",
    .Fields = kPOJLineFields, .Keys = kPOJLineKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTablePPostedOrderJournalLineClass};

ZV_TABLE_CLASS(_TTablePOrderJournalLine, k_BaseLineTableClass);
ZV_TABLE_CLASS(_TTablePPostedOrderJournalLine, k_TTablePOrderJournalLineClass);

_TTablePOrderJournalLine::_TTablePOrderJournalLine(TzvDatabase* database) : _BaseLineTable(database) {
  UseLayout(kPOJLineLayout);
  SetSeqNumberIndexNumer(kByHeadSequence);
}

_TTablePOrderJournalLine::~_TTablePOrderJournalLine() = default;

_TTablePPostedOrderJournalLine::_TTablePPostedOrderJournalLine(TzvDatabase* database)
    : _TTablePOrderJournalLine(database) {
  UseLayout(kPPostedOJLineLayout);
  SetTableDefFileName("POJLINE");
  IsPostedTable = true;
}

_BaseHeadTable* _TTablePOrderJournalLine::GetMasterTable() {
  return GetMaster(IsPostedTable ? &k_TTablePPostedOrderJournalHeadClass : &k_TTablePOrderJournalHeadClass);
}

POrderJournalLineObject& _TTablePOrderJournalLine::Obj() {
  if (!fObj) throw Exception("Record object not bound in table \"" + TableName() + "\"");
  return *fObj;
}

void _TTablePOrderJournalLine::DoCreateFields() {
  _BaseLineTable::DoCreateFields();
  fObj = std::make_unique<POrderJournalLineObject>();
  LinkObjToFields(*fObj);
}

}  // namespace zv
