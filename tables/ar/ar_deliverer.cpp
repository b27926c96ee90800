/*
 * Describes the carriers' table to the engine: fields, keys and file layout are compile-time data,
 * and the table class adds only default records and display marks on two fields.
 */
#include "tables/ar/ar_deliverer.h"

#include "engine/table_ids.h"
#include "engine/table_registry.h"
#include "engine/zv_field.h"
#include "tables/base/field_views.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kARDelivererFields[] = {ZV_ARDELIVERER_FIELDS(ZV_FIELD_DECL)};
// A key's position here is its index number, so kByNumber = 1 depends on this order. Number must
// be unique, while Name accepts duplicates.
constexpr TzvKeyDecl kARDelivererKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("Number")}},
    {kdDuplicates | kdModifiable, {AltCollate("Name")}},
};

}  // namespace

constinit const TzvTableLayout kARDelivererLayout{
    .PhysicalName = "ARDLVRER", .TableId = IDTABLEARDELIVERERS, .DisplayName = "Flutningsaðilar",
    .Fields = kARDelivererFields, .RecordLength = 628, .Keys = kARDelivererKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableARDelivererClass};

ZV_TABLE_CLASS(_TTableARDeliverer, kTzvTableClass);

_TTableARDeliverer::_TTableARDeliverer(TzvDatabase* database)
    : TzvRecordTable(database, kARDelivererLayout) {
  UseDefaultRec = true;
}

void _TTableARDeliverer::DoCreateFields() {
  // Runs first, so that the marks below go on fields it has already set up.
  TzvRecordTable::DoCreateFields();
  fObj->Email->Viewid = kViewEmail;  // the mark of an e-mail address
  fObj->URL->Viewid = kViewWebAddress;    // the mark of a web address
}

}  // namespace zv
