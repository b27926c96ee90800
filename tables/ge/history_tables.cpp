#include "tables/ge/history_tables.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "tables/company_table.h"
#include "tables/ge/memo_layouts.h"

namespace zv {

namespace {

constexpr uint16_t kDup = kdDuplicates | kdModifiable;

constexpr TzvFieldDecl kFieldHistoryFields[] = {ZV_GETABLEFIELDHISTORY_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeySegmentDecl kFieldHistoryKeys[] = {
    {0, "RecordId", kdAutoInc},
    {1, "TableId", kDup},
    {1, "TableRecordFieldName", kDup | kdAltCollate},
    {1, "UserID", kDup | kdAltCollate},
    {1, "Weight", kDup},
};

constexpr TzvFieldDecl kHistoryFields[] = {ZV_GEHISTORY_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeySegmentDecl kHistoryKeys[] = {
    {0, "RecordId", kdAutoInc},
    {1, "ParentType", kDup},
    {1, "ParentRecordID", kDup},
    {1, "DateFrom", kDup},
};

// The groups table and the group type of history notes.
constexpr int32_t kHistoryGroupSubView = 23;

}  // namespace

const TzvTableLayout kGeTableFieldHistoryLayout{"GEFIEHIS", IDTABLEGETABLEFIELDHISTORY, "Innsláttarsaga", 0,
                                                kFieldHistoryFields, 0, kFieldHistoryKeys};
const TzvTableLayout kGeHistoryLayout{"GEHIST", IDTABLEGEHISTORY, "Saga", 0,
                                      kHistoryFields, 0, kHistoryKeys, true};

GeHistoryObject::GeHistoryObject() : TFieldsBaseObject(SlotNamesWithMemo(kGeHistoryLayout), "GEHIST", 0) {}

const TzvTableClassInfo k_TTableGeTableFieldHistoryClass{
    "_TTableGeTableFieldHistory", &kTzvTableClass,
    []() -> std::unique_ptr<TzvTable> { return std::make_unique<_TTableGeTableFieldHistory>(); }};
const TzvTableClassInfo k_TTableGeHistoryClass{
    "_TTableGeHistory", &kTzvTableClass,
    []() -> std::unique_ptr<TzvTable> { return std::make_unique<_TTableGeHistory>(); }};

_TTableGeTableFieldHistory::_TTableGeTableFieldHistory(TzvDatabase* database) : TzvRecordTable(database) {
  SetUpCompanyTable(*this, "GEFIEHIS.DAT", IDTABLEGETABLEFIELDHISTORY);
}

_TTableGeHistory::_TTableGeHistory(TzvDatabase* database) : TzvRecordTable(database) {
  SetUpCompanyTable(*this, PhysicalTableName().c_str(), IDTABLEGEHISTORY);
}

void _TTableGeHistory::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  Obj().HistoryGroup->Viewid = IDTABLEGEGROUPS;
  Obj().HistoryGroup->SubViewid = kHistoryGroupSubView;
}

void _TTableGeHistory::DoOnNewRecord() {
  TzvRecordTable::DoOnNewRecord();
  Obj().ParentType->SetAsInteger(ParentType);
}

}  // namespace zv
