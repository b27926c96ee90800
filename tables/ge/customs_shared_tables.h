// The named accessors of the facade core's shared table objects for the customs, land, depreciation and e-document lists, the currency register and the consolidation set-ups: each is a typed
// one-line wrapper of TzvDefaultDatabase::SharedTable, so each answers the database's own object of
// its class, made on the first call and opened when found closed, keeping whatever index, range
// and position its last user left. Failures of making or opening are raised.
#pragma once

namespace zv {

class TzvDefaultDatabase;
class _TTableCurrencyHead;
class _TTableUBLConstant;
class _TTableFishingMethods;
class _TTableFishTypes;
class _TTableLandingGroups;
class _TTableLandingHarbours;
class _TTableLandNumber;
class _TTableFarmNumber;
class _TTableDepreciationAssetGroups;
class _TTableDepreciationGroups;
class _TTableCustomsProcedure;
class _TTableLeyfi;
class _TTableExportLeyfi;
class _TTableBonn;
class _TTableSkjalakodar;
class _TTableAfgreidslumatar;
class _TTableVYLyklar;
class _TTableGreidslumatar;
class _TTableAdflutningsgjald;
class _TTableTollafgreidslustadir;
class _TTableCustomsClearance;
class _TTableCustMisc;
class _TTableCustCode;
class _TTableCustomExportCodes;
class _TTableEDIVillukodar;
class _TTableGEConsolidationSetup;

_TTableCurrencyHead* GetCurrencyHeadTable(TzvDefaultDatabase& db);
_TTableUBLConstant* GetUBLConstantTable(TzvDefaultDatabase& db);
_TTableFishingMethods* GetFishingMethodsTable(TzvDefaultDatabase& db);
_TTableFishTypes* GetFishTypesTable(TzvDefaultDatabase& db);
_TTableLandingGroups* GetLandingGroupsTable(TzvDefaultDatabase& db);
_TTableLandingHarbours* GetLandingHarboursTable(TzvDefaultDatabase& db);
_TTableLandNumber* GetLandNumberTable(TzvDefaultDatabase& db);
_TTableFarmNumber* GetFarmNumberTable(TzvDefaultDatabase& db);
_TTableDepreciationAssetGroups* GetDepreciationAssetGroupsTable(TzvDefaultDatabase& db);
_TTableDepreciationGroups* GetDepreciationGroupsTable(TzvDefaultDatabase& db);
_TTableCustomsProcedure* GetCustomsProcedureTable(TzvDefaultDatabase& db);
_TTableLeyfi* GetLeyfiTable(TzvDefaultDatabase& db);
_TTableExportLeyfi* GetExportLeyfiTable(TzvDefaultDatabase& db);
_TTableBonn* GetBonnTable(TzvDefaultDatabase& db);
_TTableSkjalakodar* GetSkjalakodarTable(TzvDefaultDatabase& db);
_TTableAfgreidslumatar* GetAfgreidslumatarTable(TzvDefaultDatabase& db);
_TTableVYLyklar* GetVYLyklarTable(TzvDefaultDatabase& db);
_TTableGreidslumatar* GetGreidslumatarTable(TzvDefaultDatabase& db);
_TTableAdflutningsgjald* GetAdflutningsgjaldTable(TzvDefaultDatabase& db);
_TTableTollafgreidslustadir* GetTollafgreidslustadirTable(TzvDefaultDatabase& db);
_TTableCustomsClearance* GetCustomsClearanceTable(TzvDefaultDatabase& db);
_TTableCustMisc* GetCustMiscTable(TzvDefaultDatabase& db);
_TTableCustCode* GetCustCodeTable(TzvDefaultDatabase& db);
_TTableCustomExportCodes* GetExpCustCodeTable(TzvDefaultDatabase& db);
_TTableEDIVillukodar* GetEDIVillukodaTable(TzvDefaultDatabase& db);
_TTableGEConsolidationSetup* GetGeConsolidationSetupTable(TzvDefaultDatabase& db);

}  // namespace zv
