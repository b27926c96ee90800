#include "tables/so/so_misc.h"

#include "engine/table_ids.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kFields[] = {ZV_SOMISC_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {"TableId", "HeadRecordId", "SequenceNumber"}},
};

}  // namespace

constinit const TzvTableLayout kSOMiscLayout{
    .PhysicalName = "SOHMISC", .TableId = IDTABLESOHEADMISC, .DisplayName = "Aukaupplýsingar",
    .Fields = kFields, .RecordLength = 343, .Keys = kKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableSOMiscClass};

ZV_TABLE_CLASS(_TTableSOMisc, kTzvTableClass);

_TTableSOMisc::_TTableSOMisc(TzvDatabase* d) : TzvRecordTable(d, kSOMiscLayout) {}

void DeleteTableSOMisc(_TTableSOMisc& table, int32_t tableId, int32_t recordId) {
  table.SetIndexNumber(1);
  table.SetRange({Variant(tableId), Variant(recordId)}, {Variant(tableId), Variant(recordId)});
  try {
    for (table.First(); !table.Eof();) table.Delete();
  } catch (...) {
    table.CancelRange();
    throw;
  }
  table.CancelRange();
}

}  // namespace zv
