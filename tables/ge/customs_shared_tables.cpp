/*
 * Answers the database's shared table objects under their own class types. Each accessor hands the
 * address of a class info to SharedTable and casts the general table it gets back down to the
 * derived class. The static_cast is not checked at run time, so the class info and the return type
 * of an accessor must name the same class. No state is kept here; two callers that pass the same
 * database work on one object, and either can move the other's position. The includes matter: the
 * header only declares the classes by name, and the downcast needs their full definitions.
 */
#include "tables/ge/customs_shared_tables.h"

#include "facade/default_database.h"
#include "tables/ge/consolidation.h"
#include "tables/ge/currency_tables.h"
#include "tables/ge/customs_lists.h"

namespace zv {

_TTableCurrencyHead* GetCurrencyHeadTable(TzvDefaultDatabase& db) {
  return static_cast<_TTableCurrencyHead*>(&db.SharedTable(&k_TTableCurrencyHeadClass));
}
// ZV_PLAIN_LIST builds the class info's name by pasting k and Class around the class name:
// _TTableUBLConstant gives k_TTableUBLConstantClass.
_TTableUBLConstant* GetUBLConstantTable(TzvDefaultDatabase& db) {
  return static_cast<_TTableUBLConstant*>(&db.SharedTable(&k_TTableUBLConstantClass));
}
_TTableFishingMethods* GetFishingMethodsTable(TzvDefaultDatabase& db) {
  return static_cast<_TTableFishingMethods*>(&db.SharedTable(&k_TTableFishingMethodsClass));
}
_TTableFishTypes* GetFishTypesTable(TzvDefaultDatabase& db) {
  return static_cast<_TTableFishTypes*>(&db.SharedTable(&k_TTableFishTypesClass));
}
_TTableLandingGroups* GetLandingGroupsTable(TzvDefaultDatabase& db) {
  return static_cast<_TTableLandingGroups*>(&db.SharedTable(&k_TTableLandingGroupsClass));
}
_TTableLandingHarbours* GetLandingHarboursTable(TzvDefaultDatabase& db) {
  return static_cast<_TTableLandingHarbours*>(&db.SharedTable(&k_TTableLandingHarboursClass));
}
_TTableLandNumber* GetLandNumberTable(TzvDefaultDatabase& db) {
  return static_cast<_TTableLandNumber*>(&db.SharedTable(&k_TTableLandNumberClass));
}
_TTableFarmNumber* GetFarmNumberTable(TzvDefaultDatabase& db) {
  return static_cast<_TTableFarmNumber*>(&db.SharedTable(&k_TTableFarmNumberClass));
}
_TTableDepreciationAssetGroups* GetDepreciationAssetGroupsTable(TzvDefaultDatabase& db) {
  return static_cast<_TTableDepreciationAssetGroups*>(&db.SharedTable(&k_TTableDepreciationAssetGroupsClass));
}
_TTableDepreciationGroups* GetDepreciationGroupsTable(TzvDefaultDatabase& db) {
  return static_cast<_TTableDepreciationGroups*>(&db.SharedTable(&k_TTableDepreciationGroupsClass));
}
_TTableCustomsProcedure* GetCustomsProcedureTable(TzvDefaultDatabase& db) {
  return static_cast<_TTableCustomsProcedure*>(&db.SharedTable(&k_TTableCustomsProcedureClass));
}
_TTableLeyfi* GetLeyfiTable(TzvDefaultDatabase& db) {
  return static_cast<_TTableLeyfi*>(&db.SharedTable(&k_TTableLeyfiClass));
}
// The import and export permit tables are siblings under one base. Passing the other's class info
// would still compile and yield a pointer of the wrong type.
_TTableExportLeyfi* GetExportLeyfiTable(TzvDefaultDatabase& db) {
  return static_cast<_TTableExportLeyfi*>(&db.SharedTable(&k_TTableExportLeyfiClass));
}
_TTableBonn* GetBonnTable(TzvDefaultDatabase& db) {
  return static_cast<_TTableBonn*>(&db.SharedTable(&k_TTableBonnClass));
}
_TTableSkjalakodar* GetSkjalakodarTable(TzvDefaultDatabase& db) {
  return static_cast<_TTableSkjalakodar*>(&db.SharedTable(&k_TTableSkjalakodarClass));
}
_TTableAfgreidslumatar* GetAfgreidslumatarTable(TzvDefaultDatabase& db) {
  return static_cast<_TTableAfgreidslumatar*>(&db.SharedTable(&k_TTableAfgreidslumatarClass));
}
_TTableVYLyklar* GetVYLyklarTable(TzvDefaultDatabase& db) {
  return static_cast<_TTableVYLyklar*>(&db.SharedTable(&k_TTableVYLyklarClass));
}
_TTableGreidslumatar* GetGreidslumatarTable(TzvDefaultDatabase& db) {
  return static_cast<_TTableGreidslumatar*>(&db.SharedTable(&k_TTableGreidslumatarClass));
}
_TTableAdflutningsgjald* GetAdflutningsgjaldTable(TzvDefaultDatabase& db) {
  return static_cast<_TTableAdflutningsgjald*>(&db.SharedTable(&k_TTableAdflutningsgjaldClass));
}
_TTableTollafgreidslustadir* GetTollafgreidslustadirTable(TzvDefaultDatabase& db) {
  return static_cast<_TTableTollafgreidslustadir*>(&db.SharedTable(&k_TTableTollafgreidslustadirClass));
}
_TTableCustomsClearance* GetCustomsClearanceTable(TzvDefaultDatabase& db) {
  return static_cast<_TTableCustomsClearance*>(&db.SharedTable(&k_TTableCustomsClearanceClass));
}
// This is not the rate table that a tariff code table walks: that one is private to it, so a range
// set here leaves GetFirstMiscRec and GetNextMiscRec undisturbed.
_TTableCustMisc* GetCustMiscTable(TzvDefaultDatabase& db) {
  return static_cast<_TTableCustMisc*>(&db.SharedTable(&k_TTableCustMiscClass));
}
// The shared code table brings its private rate table along. A caller that starts a
// GetFirstMiscRec walk on it upsets the walk another caller has under way there.
_TTableCustCode* GetCustCodeTable(TzvDefaultDatabase& db) {
  return static_cast<_TTableCustCode*>(&db.SharedTable(&k_TTableCustCodeClass));
}
_TTableCustomExportCodes* GetExpCustCodeTable(TzvDefaultDatabase& db) {
  return static_cast<_TTableCustomExportCodes*>(&db.SharedTable(&k_TTableCustomExportCodesClass));
}
// The accessor's name lacks the final r of the class name.
_TTableEDIVillukodar* GetEDIVillukodaTable(TzvDefaultDatabase& db) {
  return static_cast<_TTableEDIVillukodar*>(&db.SharedTable(&k_TTableEDIVillukodarClass));
}
_TTableGEConsolidationSetup* GetGeConsolidationSetupTable(TzvDefaultDatabase& db) {
  return static_cast<_TTableGEConsolidationSetup*>(&db.SharedTable(&k_TTableGEConsolidationSetupClass));
}

}  // namespace zv
