#include "tables/ge/car_requests.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kCARFields[] = {ZV_GECARENTRY_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kCARKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"CARNumber"}},
    {kdDuplicates | kdModifiable, {"Customer"}},
    {kdDuplicates | kdModifiable, {"Supplier"}},
    {kdDuplicates | kdModifiable, {AltCollate("ItemCode")}},
};

constexpr TzvFieldDecl kRequestFields[] = {ZV_GEREQUEST_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kRequestKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"RequestType", AltCollate("RequestId")}},
    {kdDuplicates | kdModifiable, {AltCollate("JobNumber")}},
    {kdDuplicates | kdModifiable, {"Worker"}},
};

constexpr TzvFieldDecl kLocationFields[] = {ZV_GELOCATION_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kLocationKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {AltCollate("Code")}},
};

}  // namespace

constinit const TzvTableLayout kGeCAROpenLayout{
    .PhysicalName = "GECAR001", .TableId = IDTABLEGECAROPENED, .DisplayName = "Frávik - opin",
    .Fields = kCARFields, .Keys = kCARKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGeCARSystemItemsOpenClass};
constinit const TzvTableLayout kGeCARProcessedLayout{
    .PhysicalName = "GECAR002", .TableId = IDTABLEGECARPROCESSED, .DisplayName = "Frávik - í vinnslu",
    .Fields = kCARFields, .Keys = kCARKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGeCARSystemItemsProcessedClass};
constinit const TzvTableLayout kGeCARCompletedLayout{
    .PhysicalName = "GECAR003", .TableId = IDTABLEGECARCLOSED, .DisplayName = "Frávik - lokið",
    .Fields = kCARFields, .Keys = kCARKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGeCARSystemItemsCompletedClass};
constinit const TzvTableLayout kGeRequestLayout{
    .PhysicalName = "GEREQUES", .TableId = IDTABLEGEREQUEST, .DisplayName = "Beiðnir",
    .Fields = kRequestFields, .Keys = kRequestKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGeRequestClass};
constinit const TzvTableLayout kGeLocationLayout{
    .PhysicalName = "GELOC", .TableId = IDTABLEGELOCATIONS, .DisplayName = "Staðsetningar",
    .Fields = kLocationFields, .Keys = kLocationKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGELocationClass};

ZV_TABLE_CLASS(_TTableGeCARSystemItemsOpen, kTzvTableClass);
ZV_TABLE_CLASS(_TTableGeCARSystemItemsProcessed, k_TTableGeCARSystemItemsOpenClass);
ZV_TABLE_CLASS(_TTableGeCARSystemItemsCompleted, k_TTableGeCARSystemItemsOpenClass);
ZV_TABLE_CLASS(_TTableGeRequest, kTzvTableClass);
ZV_TABLE_CLASS(_TTableGELocation, kTzvTableClass);

_TTableGeCARSystemItemsOpen::_TTableGeCARSystemItemsOpen(TzvDatabase* database)
    : TzvRecordTable(database, kGeCAROpenLayout) {}

_TTableGeCARSystemItemsOpen::_TTableGeCARSystemItemsOpen(TzvDatabase* database, const TzvTableLayout& layout)
    : TzvRecordTable(database, layout) {}

_TTableGeCARSystemItemsProcessed::_TTableGeCARSystemItemsProcessed(TzvDatabase* database)
    : _TTableGeCARSystemItemsOpen(database, kGeCARProcessedLayout) {}

_TTableGeCARSystemItemsCompleted::_TTableGeCARSystemItemsCompleted(TzvDatabase* database)
    : _TTableGeCARSystemItemsOpen(database, kGeCARCompletedLayout) {}

_TTableGeRequest::_TTableGeRequest(TzvDatabase* database) : TzvRecordTable(database, kGeRequestLayout) {}

_TTableGELocation::_TTableGELocation(TzvDatabase* database) : TzvRecordTable(database, kGeLocationLayout) {}

}  // namespace zv
