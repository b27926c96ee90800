#include "tables/ge/person_link.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "foundation/packed_dates.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kFields[] = {ZV_GEPERSONLINK_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {AltCollate("FromNumber")}},
    {kdDuplicates | kdModifiable, {AltCollate("ToNumber")}},
    {kdDuplicates | kdModifiable, {AltCollate("ExtraLinkNumber")}},
    {kdDuplicates | kdModifiable, {"RelationRecordId"}},
    {kdDuplicates | kdModifiable,
     {"FromPersonType", AltCollate("FromNumber"), "ToPersonType", AltCollate("ToNumber")}},
    {kdDuplicates | kdModifiable,
     {"ToPersonType", AltCollate("ToNumber"), "FromPersonType", AltCollate("FromNumber")}},
};

}  // namespace

constinit const TzvTableLayout kGePersonLinkLayout{
    .PhysicalName = "GEPERLNK", .TableId = IDTABLEGEPERSONLINK, .DisplayName = "Tengsl persóna",
    .Fields = kFields, .Keys = kKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGePersonLinkClass};

ZV_TABLE_CLASS(_TTableGePersonLink, kTzvTableClass);

_TTableGePersonLink::_TTableGePersonLink(TzvDatabase* database) : TzvRecordTable(database, kGePersonLinkLayout) {}

void _TTableGePersonLink::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  Obj().FromNumber->StringRJust = true;
  Obj().ToNumber->StringRJust = true;
}

void _TTableGePersonLink::DoOnNewRecord() {
  TzvRecordTable::DoOnNewRecord();
  Obj().Quantity->SetAsFloat(1);
  Obj().DateFrom->SetAsDate(MachineDate());
}

}  // namespace zv
