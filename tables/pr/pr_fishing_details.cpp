#include "tables/pr/pr_fishing_details.h"

#include "engine/table_class.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "tables/base/base_transaction.h"
#include "tables/base/record_cascades.h"

namespace zv {

namespace {

constexpr TzvKeyDecl kRecordIdKey = {0, {AutoInc("RecordId")}};
// Group kind of the trip-cost groups among the general groups.
constexpr int32_t kGroupKindFishingTripCost = 17;

constexpr TzvFieldDecl kCrewFields[] = {ZV_PRCREW_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kCrewKeys[] = {
    kRecordIdKey,
    {kdDuplicates | kdModifiable, {"Employee"}},
    {kdDuplicates | kdModifiable, {"FishingTripID", "Employee"}},
    {kdDuplicates | kdModifiable, {AltCollate("FishermenRank")}},
    {kdDuplicates | kdModifiable, {"FishingTripID", "Employee", "DateFrom"}},
    {kdDuplicates | kdModifiable, {"FishingTripID", "CrewStatus"}},
    {kdDuplicates | kdModifiable, {"Employee", "FishingTripID"}},
    {kdDuplicates | kdModifiable, {"DateFrom"}},
    {kdDuplicates | kdModifiable, {"Employee", "DateFrom"}},
};

constexpr TzvFieldDecl kCatchFields[] = {ZV_PRCATCH_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kCatchKeys[] = {
    kRecordIdKey,
    {kdDuplicates | kdModifiable, {"FishingTripID"}},
    {kdDuplicates | kdModifiable, {"CatchDivisionID", AltCollate("FishType")}},
};

constexpr TzvFieldDecl kDivisionFields[] = {ZV_PRCATCHDIVISION_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kDivisionKeys[] = {
    kRecordIdKey,
    {kdDuplicates | kdModifiable, {"Customer"}},
    {kdDuplicates | kdModifiable, {"FishingTripID", "Customer"}},
};

constexpr TzvFieldDecl kCostFields[] = {ZV_PRFISHINGTRIPCOST_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kCostKeys[] = {
    kRecordIdKey,
    {kdDuplicates | kdModifiable, {AltCollate("CostGroup")}},
    {kdDuplicates | kdModifiable, {"FishingTripID", "Date"}},
};

}  // namespace

constinit const TzvTableLayout kPrCrewLayout{
    .PhysicalName = "PRCREW", .TableId = IDTABLEPRCREW, .DisplayName = "Áhöfn veiðiferðar",
    .Fields = kCrewFields, .Keys = kCrewKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTablePrCrewClass};
constinit const TzvTableLayout kPrCatchLayout{
    .PhysicalName = "PRCATCH", .TableId = IDTABLEPRCATCH, .DisplayName = "Afli",
    .Fields = kCatchFields, .Keys = kCatchKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTablePrCatchClass};
constinit const TzvTableLayout kPrCatchDivisionLayout{
    .PhysicalName = "PRCATDIV", .TableId = IDTABLEPRCATCHDIVISION, .DisplayName = "Aflaskipting",
    .Fields = kDivisionFields, .Keys = kDivisionKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTablePrCatchDivisionClass};
constinit const TzvTableLayout kPrFishingTripCostLayout{
    .PhysicalName = "PRFTCOST", .TableId = IDTABLEPRFISHINGTRIPCOST, .DisplayName = "Kostnaður veiðiferðar",
    .Fields = kCostFields, .Keys = kCostKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTablePrFishingTripCostClass};

ZV_TABLE_CLASS(_TTablePrCrew, kTzvTableClass);
ZV_TABLE_CLASS(_TTablePrCatch, kTzvTableClass);
ZV_TABLE_CLASS(_TTablePrCatchDivision, kTzvTableClass);
ZV_TABLE_CLASS(_TTablePrFishingTripCost, kTzvTableClass);

_TTablePrCrew::_TTablePrCrew(TzvDatabase* database) : TzvRecordTable(database, kPrCrewLayout) {}

void _TTablePrCrew::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  PRCrewObject& o = Obj();
  o.Employee->StringRJust = true;
  o.Employee->Viewid = IDTABLEGEEMPLOYEES;
  o.FishermenRank->Viewid = IDTABLEPRFISHERMENRANKS;
  o.NotUsed_GetPart->SetViewHidden(true);
  for (TzvField* f : {o.RegisteredDays, o.VideoDays, o.OtherDays, o.FoodDays, o.RefundFoodDays, o.SeamenDays}) {
    f->Decimals = 0;
    f->FieldOptions = foSumKindAVG;
  }
}

_TTablePrCatch::_TTablePrCatch(TzvDatabase* database) : TzvRecordTable(database, kPrCatchLayout) {}

void _TTablePrCatch::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  PRCatchObject& o = Obj();
  o.Customer->StringRJust = true;
  o.Customer->Viewid = IDTABLEARCUSTOMERS;
  o.FishType->Viewid = IDTABLEFISHTYPES;
}

_TTablePrCatchDivision::_TTablePrCatchDivision(TzvDatabase* database)
    : TzvRecordTable(database, kPrCatchDivisionLayout) {}

void _TTablePrCatchDivision::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  PRCatchDivisionObject& o = Obj();
  o.Customer->StringRJust = true;
  o.Customer->Viewid = IDTABLEARCUSTOMERS;
  o.TotalValue->Decimals = 0;
}

void _TTablePrCatchDivision::InternalDeleteCatch() { DeleteCatchOf(Obj().RecordId->AsInteger()); }

void _TTablePrCatchDivision::DeleteCatchOf(int32_t divisionId) {
  TableDeleteTransactions(GetDefaultDatabase(*this), &k_TTablePrCatchClass, kPrDetailByMaster,
                          {Variant(divisionId)});
}

// A division and its lines go together: standalone in a transaction of their own, within a trip's
// delete nested in the trip's.
void _TTablePrCatchDivision::InternalDelete() {
  const int32_t divisionId = Obj().RecordId->AsInteger();
  RunInTransaction(Database(), [&] {
    TzvRecordTable::InternalDelete();
    DeleteCatchOf(divisionId);
  });
}

_TTablePrFishingTripCost::_TTablePrFishingTripCost(TzvDatabase* database)
    : TzvRecordTable(database, kPrFishingTripCostLayout) {}

void _TTablePrFishingTripCost::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  PrFishingTripCostObject& o = Obj();
  o.CostGroup->Viewid = IDTABLEGEGROUPS;
  o.CostGroup->SubViewid = kGroupKindFishingTripCost;
}

}  // namespace zv
