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
    {kdDuplicates | kdModifiable,
     {AltCollate("ExtraLinkNumber"), "FromPersonType", AltCollate("FromNumber")}},
    {kdDuplicates | kdModifiable, {"DateFrom"}},
    {kdDuplicates | kdModifiable, {"DateTo"}},
    {kdDuplicates | kdModifiable, {AltCollate("SalesPerson")}},
    {kdDuplicates | kdModifiable, {AltCollate("ReasonCodeId")}},
    // A subscription code's subscribers, as the persons register's filter on the code reads them.
    {kdDuplicates | kdModifiable,
     {AltCollate("ExtraLinkNumber"), "ToPersonType", AltCollate("ToNumber")}},
    {kdDuplicates | kdModifiable, {AltCollate("IssueFrom")}},
    {kdDuplicates | kdModifiable, {"DateNextInvoiced"}},
    // The subscriptions of one member fee.
    {kdDuplicates | kdModifiable, {"ORMemFeeRecordId"}},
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
