#include "tables/ar/cr_attribute_link.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kFields[] = {ZV_CRATTRIBUTELINK_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"HeadId", "CRMNumber", "CRMLinkType"}},
    {kdDuplicates | kdModifiable, {"CRMLinkType", "CRMNumber"}},
    {kdDuplicates | kdModifiable, {"CRMLinkType", "CRMNumber", "HeadId"}},
    {kdDuplicates | kdModifiable, {"CRMNumber"}},
    {kdDuplicates | kdModifiable, {"LineId", "CRMLinkType", "CRMNumber"}},
};

// The view that describes the number from the register its link kind names.
constexpr int32_t kPartyByLinkKindView = 13569;

}  // namespace

constinit const TzvTableLayout kCRAttributeLinkLayout{
    .PhysicalName = "CRATLNK", .TableId = IDTABLECRMATTRIBUTELINK, .DisplayName = "Eigindi aðila",
    .Fields = kFields, .RecordLength = 246, .Keys = kKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableCRAttributeLinkClass};

ZV_TABLE_CLASS(_TTableCRAttributeLink, kTzvTableClass);

_TTableCRAttributeLink::_TTableCRAttributeLink(TzvDatabase* d) : TzvRecordTable(d, kCRAttributeLinkLayout) {}

void _TTableCRAttributeLink::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  fObj->CRMNumber->StringRJust = true;
  fObj->CRMNumber->Viewid = kPartyByLinkKindView;
}

}  // namespace zv
