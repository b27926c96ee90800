/*
 * Defines two table layouts and their classes. The company's code list takes its fields, keys and
 * record length from a shared base and adds only its own layout and lookup, while the mapping
 * table declares everything itself.
 */
#include "tables/po/po_customs_codes.h"

#include "engine/table_ids.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kMappingFields[] = {ZV_POCCOMAP_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kMappingKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {AltCollate("CustCode")}},
    {kdDuplicates | kdModifiable, {AltCollate("ForeignCustCodeNumber")}},
};

}  // namespace

constinit const TzvTableLayout kPOCompanyCustCodeLayout{
    .PhysicalName = "POCUSTC", .TableId = IDTABLEPOCUSTCODES, .DisplayName = "Tollskrárnúmer fyrirtækis",
    .Fields = kCompanyCustCodeFields, .RecordLength = kCompanyCustCodeRecordLength, .Keys = kCompanyCustCodeKeys,
    .Folder = TzvDataFolder::Company,
    .Class = &k_TTablePOCompanyCustCodeClass};

// The listed fields take 21 + 41 + 50 = 112 bytes, which leaves 102 of the 214 for the record
// header. A field carved out of DoNotUseEndField has to shrink it by the same size to keep the
// length.
constinit const TzvTableLayout kPOCustomCodeMappingLayout{
    .PhysicalName = "POCCOMAP", .TableId = IDTABLEPOCCOMAP, .DisplayName = "Vörpun tollskrárnúmera",
    .Fields = kMappingFields, .RecordLength = 214, .Keys = kMappingKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTablePOCustomCodeMappingClass};

ZV_TABLE_CLASS(_TTablePOCompanyCustCode, k_TTableBaseCompanyCustCodeClass);
ZV_TABLE_CLASS(_TTablePOCustomCodeMapping, kTzvTableClass);

_TTablePOCompanyCustCode::_TTablePOCompanyCustCode(TzvDatabase* database) : _TTableBaseCompanyCustCode(database) {
  // The base constructor takes no layout, so this table's own is put in place here, before any
  // fields are created from it.
  UseLayout(kPOCompanyCustCodeLayout);
}

void _TTablePOCompanyCustCode::DoCreateFields() {
  _TTableBaseCompanyCustCode::DoCreateFields();
  fObj->CustNumber->Viewid = IDTABLECUSTCODES;  // the import tariff codes
}

_TTablePOCustomCodeMapping::_TTablePOCustomCodeMapping(TzvDatabase* database)
    : TzvRecordTable(database, kPOCustomCodeMappingLayout) {}

}  // namespace zv
