#include "tables/pr/pr_funds_and_unions.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kPensionHeadFields[] = {ZV_PRPENSIONFUNDHEAD_FIELDS(ZV_FIELD_DECL)};
constexpr TzvFieldDecl kUnionHeadFields[] = {ZV_PRLABOURUNIONHEAD_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kHeadKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {"Number"}},
};

constexpr TzvFieldDecl kEmployeePensionFields[] = {ZV_PREMPLOYEEPENSIONFUNDS_FIELDS(ZV_FIELD_DECL)};
constexpr TzvFieldDecl kEmployeeUnionFields[] = {ZV_PREMPLOYEELABOURUNIONS_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kEmployeePensionKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"Employee", "PensionFund"}},
};
constexpr TzvKeyDecl kEmployeeUnionKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"Employee", "LabourUnion"}},
};

void RightJustify(TzvTable& table, std::initializer_list<const char*> fields) {
  for (const char* name : fields)
    if (TzvField* f = table.FieldByNameZv(name)) f->StringRJust = true;
}

// The fund or union field shows the head by its Number (sub-view 1); the extra job is the
// employee's.
void LinkEmployeeFund(TzvTable& table, const char* kind, int32_t headTableId) {
  RightJustify(table, {"Employee", kind});
  TzvField* fund = table.FieldByNameZv(kind);
  fund->Viewid = headTableId;
  fund->SubViewid = 1;
  table.FieldByNameZv("Employee")->Viewid = IDTABLEGEEMPLOYEES;
  table.FieldByNameZv("ExtraJobID")->Viewid = IDTABLEPREMPLOYEEEXTRAJOB;
}

}  // namespace

constinit const TzvTableLayout kPrPensionFundHeadLayout{
    .PhysicalName = "PRPENHE", .TableId = IDTABLEPRPENSIONFUNDHEAD, .DisplayName = "Lífeyrissjóðir",
    .Fields = kPensionHeadFields, .Keys = kHeadKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTablePrPensionFundHeadClass};
constinit const TzvTableLayout kPrLabourUnionHeadLayout{
    .PhysicalName = "PRLABHE", .TableId = IDTABLEPRLABOURUNIONHEAD, .DisplayName = "Stéttarfélög",
    .Fields = kUnionHeadFields, .Keys = kHeadKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTablePrLabourUnionHeadClass};
constinit const TzvTableLayout kPrEmployeePensionFundsLayout{
    .PhysicalName = "PREMPPEN", .TableId = IDTABLEPREMPLOYEEPENSIONFUND, .DisplayName = "Lífeyrissjóðir starfsmanna",
    .Fields = kEmployeePensionFields, .Keys = kEmployeePensionKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTablePrEmployeePensionFundsClass};
constinit const TzvTableLayout kPrEmployeeLabourUnionsLayout{
    .PhysicalName = "PREMPLAB", .TableId = IDTABLEPREMPLOYEELABOURUNION, .DisplayName = "Stéttarfélög starfsmanna",
    .Fields = kEmployeeUnionFields, .Keys = kEmployeeUnionKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTablePrEmployeeLabourUnionsClass};

ZV_TABLE_CLASS(_TTablePrPensionFundHead, kTzvTableClass);
ZV_TABLE_CLASS(_TTablePrLabourUnionHead, kTzvTableClass);
ZV_TABLE_CLASS(_TTablePrEmployeePensionFunds, kTzvTableClass);
ZV_TABLE_CLASS(_TTablePrEmployeeLabourUnions, kTzvTableClass);

_TTablePrPensionFundHead::_TTablePrPensionFundHead(TzvDatabase* database)
    : TzvRecordTable(database, kPrPensionFundHeadLayout) {}

void _TTablePrPensionFundHead::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  RightJustify(*this, {"Number", "PensionFund"});
}

_TTablePrLabourUnionHead::_TTablePrLabourUnionHead(TzvDatabase* database)
    : TzvRecordTable(database, kPrLabourUnionHeadLayout) {}

void _TTablePrLabourUnionHead::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  RightJustify(*this, {"Number", "LabourUnion"});
}

_TTablePrEmployeePensionFunds::_TTablePrEmployeePensionFunds(TzvDatabase* database)
    : TzvRecordTable(database, kPrEmployeePensionFundsLayout) {}

void _TTablePrEmployeePensionFunds::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  LinkEmployeeFund(*this, "PensionFund", IDTABLEPRPENSIONFUNDHEAD);
}

_TTablePrEmployeeLabourUnions::_TTablePrEmployeeLabourUnions(TzvDatabase* database)
    : TzvRecordTable(database, kPrEmployeeLabourUnionsLayout) {}

void _TTablePrEmployeeLabourUnions::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  LinkEmployeeFund(*this, "LabourUnion", IDTABLEPRLABOURUNIONHEAD);
}

}  // namespace zv
