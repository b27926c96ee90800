#include "tables/ar/ar_item_receiver.h"

#include "engine/table_ids.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kFields[] = {ZV_ARITEMRECEIVER_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {"Customer", AltCollate("Number")}},
    {kdDuplicates | kdModifiable, {"EANNumber"}},
    {kdDuplicates | kdModifiable, {"RecordModified"}},
    {kdDuplicates | kdModifiable, {"RecordCreated"}},
    {kdDuplicates | kdModifiable, {"SSNumber"}},
    {kdDuplicates | kdModifiable, {"ElectronicCardNumber"}},
};

}  // namespace

constinit const TzvTableLayout kARItemReceiverLayout{
    .PhysicalName = "ARITMRCV", .TableId = IDTABLEARITEMRECEIVER, .DisplayName = "Vörumóttakendur",
    .Fields = kFields, .RecordLength = 810, .Keys = kKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableARItemReceiverClass};

ZV_TABLE_CLASS(_TTableARItemReceiver, kTzvTableClass);

_TTableARItemReceiver::_TTableARItemReceiver(TzvDatabase* d) : TzvRecordTable(d, kARItemReceiverLayout) {}

void _TTableARItemReceiver::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  fObj->Customer->StringRJust = true;
  fObj->Customer->Viewid = IDTABLEARCUSTOMERS;
  fObj->ZipCode->Viewid = IDTABLEPOSTCODES;
  fObj->CountryCode->Viewid = IDTABLECOUNTRY;
  fObj->SalesPerson->Viewid = 10251;
  HideField(fObj->SalesPerson);
}

}  // namespace zv
