#include "tables/pr/pr_bank_records.h"

#include "engine/table_ids.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kBankFields[] = {ZV_PRBANKTRANSACTIONSRECORDS_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kBankKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"PayRunYear", "PayRunNumber", "Employee"}},
    {kdDuplicates | kdModifiable, {"Employee"}},
};

constexpr TzvFieldDecl kDeductionFields[] = {ZV_PRDEDUCTION_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kDeductionKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"Employee", "Date"}},
    {kdDuplicates | kdModifiable, {"PayRunYear", "PayRunNumber"}},
};

}  // namespace

constinit const TzvTableLayout kPrBankTransactionsRecordsLayout{
    .PhysicalName = "PRBATRAN", .TableId = IDTABLEPRBANKTRANSACTIONRECORDS, .DisplayName = "Bankafærslur launa",
    .Fields = kBankFields, .Keys = kBankKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTablePrBankTransactionsRecordsClass};
constinit const TzvTableLayout kPrDeductionLayout{
    .PhysicalName = "PRDEDUCT", .TableId = IDTABLEPRDEDUCTION, .DisplayName = "Frádráttur",
    .Fields = kDeductionFields, .Keys = kDeductionKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTablePrDeductionClass};

ZV_TABLE_CLASS(_TTablePrBankTransactionsRecords, kTzvTableClass);
ZV_TABLE_CLASS(_TTablePrDeduction, kTzvTableClass);

_TTablePrBankTransactionsRecords::_TTablePrBankTransactionsRecords(TzvDatabase* database)
    : TzvRecordTable(database, kPrBankTransactionsRecordsLayout) {}

// Employee numbers are numbers kept as text: right-justified they sort as numbers.
void _TTablePrBankTransactionsRecords::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  Obj().Employee->StringRJust = true;
  HideField(Obj().NotUsed_BatchNumber);
}

_TTablePrDeduction::_TTablePrDeduction(TzvDatabase* database) : TzvRecordTable(database, kPrDeductionLayout) {}

void _TTablePrDeduction::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  Obj().Employee->StringRJust = true;
  HideField(Obj().NotUsed_BatchNumber);
}

}  // namespace zv
