#include "tables/so/so_misc.h"

#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"

namespace zv {

namespace {

constexpr int32_t kSettingQualityControl = 25765;  // INQUALITYCONTROL

constexpr TzvFieldDecl kSOMiscFields[] = {ZV_SOMISC_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kSOMiscKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {"TableId", "HeadRecordId", "SequenceNumber"}},
};

}  // namespace

constinit const TzvTableLayout kSOMiscLayout{
    .PhysicalName = "SOHMISC", .TableId = IDTABLESOHEADMISC, .DisplayName = "Aukaupplýsingar",
    .Fields = kSOMiscFields, .RecordLength = 343, .Keys = kSOMiscKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableSOMiscClass};

ZV_TABLE_CLASS(_TTableSOMisc, kTzvTableClass);

_TTableSOMisc::_TTableSOMisc(TzvDatabase* d) : TzvRecordTable(d, kSOMiscLayout) {}

void DeleteTableSOMisc(_TTableSOMisc& table, int32_t tableId, int32_t recordId) {
  TzvTableState state(table);
  state.Index(_TTableSOMisc::kByOwner).Range({Variant(tableId), Variant(recordId)}, {Variant(tableId), Variant(recordId)});
  for (table.First(); !table.Eof();) table.Delete();
}

void MoveTableSOMiscFromTo(_TTableSOMisc& table, int32_t tableIdFrom, int32_t recordIdFrom, int32_t tableIdTo,
                           int32_t recordIdTo) {
  TzvTableState state(table);
  state.Index(_TTableSOMisc::kByOwner)
      .Range({Variant(tableIdFrom), Variant(recordIdFrom)}, {Variant(tableIdFrom), Variant(recordIdFrom)});
  // A re-keyed row leaves the range: the next one is the range's first again.
  for (table.First(); !table.Eof(); table.First()) {
    table.Edit();
    table.Obj().TableId->SetAsInteger(tableIdTo);
    table.Obj().HeadRecordId->SetAsInteger(recordIdTo);
    table.Post();
  }
}

void CopyTableSOMiscFromTo(_TTableSOMisc& table, int32_t tableIdFrom, int32_t recordIdFrom, int32_t tableIdTo,
                           int32_t recordIdTo, bool overwriteExisting) {
  _TTableSOMisc target(table.Database());
  target.Open();
  target.SetIndexNumber(_TTableSOMisc::kByOwner);
  TzvTableState state(table);
  state.Index(_TTableSOMisc::kByOwner)
      .Range({Variant(tableIdFrom), Variant(recordIdFrom)}, {Variant(tableIdFrom), Variant(recordIdFrom)});
  for (table.First(); !table.Eof(); table.Next()) {
    const int32_t seq = table.Obj().SequenceNumber->AsInteger();
    if (target.Findkey({Variant(tableIdTo), Variant(recordIdTo), Variant(seq)})) {
      if (!overwriteExisting) continue;
      target.Delete();
    }
    target.Insert();
    target.AssignValues(table, -1);
    target.Obj().TableId->SetAsInteger(tableIdTo);
    target.Obj().HeadRecordId->SetAsInteger(recordIdTo);
    target.Post();
  }
}

bool NeedsQualityCheckingConfirmation(_TTableSOMisc& table, int32_t tableId, int32_t recordId) {
  if (GetDefaultDatabase(table).GetGeCtrlNumber(kSettingQualityControl) == 0) return false;
  TzvTableState state(table);
  state.Index(_TTableSOMisc::kByOwner);
  if (!table.Findkey({Variant(tableId), Variant(recordId), Variant(_TTableSOMisc::kQualityRow)})) return false;
  const SOMiscObject& o = table.Obj();
  for (TzvField* box : {o.QualityCheckBox1, o.QualityCheckBox2, o.QualityCheckBox3, o.QualityCheckBox4,
                        o.QualityCheckBox5, o.QualityCheckBox6, o.QualityCheckBoxMisc})
    if (box->AsBoolean()) return true;
  return false;
}

}  // namespace zv
