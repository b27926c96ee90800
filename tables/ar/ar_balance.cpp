/*
 * Lays out the customer balance file and adds to the shared open-item balance logic what is
 * particular to receivables. The upkeep and the month arithmetic stay in the base table. The
 * overrides here decide which month field a kind of entry goes to and which dimension levels get
 * rows.
 */
#include "tables/ar/ar_balance.h"

#include "engine/table_ids.h"
#include "facade/default_database.h"
#include "tables/ge/feature_switches.h"
#include "vocabulary/combo_types_0001_0099.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kARBalanceFields[] = {ZV_ARCBAL_FIELDS(ZV_FIELD_DECL)};
// None of these keys carries kdDuplicates, so customer, record type, dimension and period together
// name one row.
constexpr TzvKeyDecl kARBalanceKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {"RecordType", AltCollate("Dim"), "Customer", AltCollate("AccountPeriod")}},
    {kdModifiable, {"Customer", "RecordType", AltCollate("Dim"), AltCollate("AccountPeriod")}},
    {kdModifiable, {AltCollate("AccountPeriod"), "Customer", "RecordType", AltCollate("Dim")}},
};

}  // namespace

constinit const TzvTableLayout kARCustomerBalanceLayout{
    .PhysicalName = "ARCBAL", .TableId = IDTABLEARCUSTOMERBALANCE, .DisplayName = "Staða skuldunauta",
    .Fields = kARBalanceFields, .RecordLength = 1350, .Keys = kARBalanceKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableARCustomerBalanceClass};

ZV_TABLE_CLASS(_TTableARCustomerBalance, kTzvTableClass);

_TTableARCustomerBalance::_TTableARCustomerBalance(TzvDatabase* database)
    : TzvRecordTable(database, kARCustomerBalanceLayout) {}

// Only credit-side kinds that receivables alone have are picked here; the rest, journal and
// invoice among them, fall through to the base.
TzvField* _TTableARCustomerBalance::KindBucket(int32_t kind, bool debit, int month) {
  switch (kind) {
    case _cbARReturnInvoice: return GetReturnInvoice(month);
    case _cbARInterest: return GetInterest(month);
    // remittance-journal and claim entries have no kind bucket
    default: return TzvOpenItemBalanceTable::KindBucket(kind, debit, month);
  }
}

// Level 0, the customer's total, matches none of the three tests and is therefore kept whatever
// the switches say; level 2 with dimension 2 not in use gives false.
bool _TTableARCustomerBalance::KeepsLevel(int32_t recordType) {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  return !((recordType == _cbDim1 && !Dim1Visible(db)) || (recordType == _cbDim2 && !Dim2Visible(db)) ||
           (recordType == _cbDim3 && !Dim3Visible(db)));
}

}  // namespace zv
