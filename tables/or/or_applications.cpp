#include "tables/or/or_applications.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kFields[] = {ZV_ORAPPLICATIONHEAD_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"ApplicationNumber"}},
    {kdDuplicates | kdModifiable, {"Member", "ApplicationDate"}},
    {kdDuplicates | kdModifiable, {AltCollate("FundCode"), "ApplicationNumber"}},
    {kdDuplicates | kdModifiable, {"ApplicationDate", "ApplicationNumber"}},
    {kdDuplicates | kdModifiable, {AltCollate("FundCode"), AltCollate("Grant")}},
    {kdDuplicates | kdModifiable, {"DateOfMeeting", "ApplicationNumber"}},
    {kdDuplicates | kdModifiable, {"Status", "ApplicationNumber"}},
    {kdDuplicates | kdModifiable, {"Member", AltCollate("FundCode"), AltCollate("Grant")}},
    {kdDuplicates | kdModifiable, {AltCollate("DenialCode"), "ApplicationNumber"}},
    {kdDuplicates | kdModifiable, {"ManagedBy", "ApplicationNumber"}},
    {kdDuplicates | kdModifiable, {"Status", "Member", AltCollate("FundCode")}},
};

}  // namespace

ZV_TABLE_CLASS(_TTableORApplicationHead, kTzvTableClass);

constinit const TzvTableLayout kORApplicationHeadLayout{
    .PhysicalName = "ORAPHEAD", .TableId = IDTABLEORAPPLICATIONHEAD, .DisplayName = "Styrkumsóknir",
    .Fields = kFields, .Keys = kKeys, .Folder = TzvDataFolder::Company, .Class = &k_TTableORApplicationHeadClass};

_TTableORApplicationHead::_TTableORApplicationHead(TzvDatabase* database)
    : TzvRecordTable(database, kORApplicationHeadLayout) {}

_TTableORApplicationHead::~_TTableORApplicationHead() = default;

void _TTableORApplicationHead::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  ORApplicationHeadObject& o = *fObj;
  o.Member->StringRJust = true;
  o.Member->Viewid = IDTABLEGRBENEFICIARY;
  o.FundCode->Viewid = IDTABLEDOFUNDS;
  o.Grant->Viewid = IDTABLEORGRANT;
  o.DenialCode->Viewid = IDTABLEORGRANTDENIAL;
}

}  // namespace zv
