/*
 * Joins the field list, keys and class into one table layout and hangs two hooks on it: lookups
 * are attached while the fields are created, and the VAT code is dealt with at open, when the
 * database can be asked for its country.
 */
#include "tables/po/po_cost_types.h"

#include "engine/table_ids.h"
#include "engine/table_registry.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kPOCostTypesFields[] = {ZV_POJTYPES_FIELDS(ZV_FIELD_DECL)};
// The order here gives the index numbers behind kByType and kByAccount. Two types cannot share a
// code, as that key lacks kdDuplicates, but they may share an account.
constexpr TzvKeyDecl kPOCostTypesKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("POType")}},
    {kdDuplicates | kdModifiable, {AltCollate("GLAccount")}},
};

}  // namespace

constinit const TzvTableLayout kPOjTypesLayout{
    .PhysicalName = "POJTYPES", .TableId = IDTABLEPOJTYPES, .DisplayName = "Kostnaðartegundir",
    .Fields = kPOCostTypesFields, .RecordLength = 365, .Keys = kPOCostTypesKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTablePOjTypesClass};

ZV_TABLE_CLASS(_TTablePOjTypes, kTzvTableClass);

_TTablePOjTypes::_TTablePOjTypes(TzvDatabase* database) : TzvRecordTable(database, kPOjTypesLayout) {}

void _TTablePOjTypes::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  fObj->GLAccount->Viewid = IDTABLEGLCHARTOFACCOUNTS;
  fObj->TaxCode->Viewid = IDTABLEGETAXCODES;
}

void _TTablePOjTypes::InternalOpen() {
  TzvRecordTable::InternalOpen();
  if (GetDefaultDatabase(*this).SystemCountryIsIceLand()) HideField(fObj->TaxCode);
}

}  // namespace zv
