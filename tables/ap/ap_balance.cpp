/*
 * Describes the vendor balance file and answers what a vendor's debits and credits come to over a
 * date range. ApVendorBalance passes the shared ledger and balance tables to the common open-item
 * calculation, then adds unposted journal lines when asked. The table class supplies only what
 * differs for vendors, such as the bucket for paid invoices.
 */
#include "tables/ap/ap_balance.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "lookups/payables_lookups.h"
#include "tables/ap/ap_trans.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kAPBalanceFields[] = {ZV_APVBAL_FIELDS(ZV_FIELD_DECL)};
// The three business keys lack kdDuplicates, so a vendor has one row per record type, dimension
// and account period.
constexpr TzvKeyDecl kAPBalanceKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {"RecordType", AltCollate("Dim"), "Vendor", AltCollate("AccountPeriod")}},
    {kdModifiable, {"Vendor", "RecordType", AltCollate("Dim"), AltCollate("AccountPeriod")}},
    {kdModifiable, {AltCollate("AccountPeriod"), "Vendor", "RecordType", AltCollate("Dim")}},
};

}  // namespace

constinit const TzvTableLayout kAPVendorBalanceLayout{
    .PhysicalName = "APVBAL", .TableId = IDTABLEAPVENDORBALANCE, .DisplayName = "Staða lánardrottna",
    .Fields = kAPBalanceFields, .RecordLength = 1013, .Keys = kAPBalanceKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableAPVendorBalanceClass};

ZV_TABLE_CLASS(_TTableAPVendorBalance, kTzvTableClass);

_TTableAPVendorBalance::_TTableAPVendorBalance(TzvDatabase* database)
    : TzvRecordTable(database, kAPVendorBalanceLayout) {}

// Kind 4 has a single column per month for both sides, so debit plays no part in choosing it.
TzvField* _TTableAPVendorBalance::KindBucket(int32_t kind, bool debit, int month) {
  // exchange differences, interest and the rest have no kind bucket
  return kind == 4 ? GetInvoicePayment(month) : TzvOpenItemBalanceTable::KindBucket(kind, debit, month);
}

void ApVendorBalance(TzvDefaultDatabase& db, const std::string& number, uint32_t balanceFromDate,
                     uint32_t balanceToDate, const std::string& dim, int32_t recordType, double& debetAmount,
                     double& creditAmount, bool getFromJournals) {
  auto& balance = static_cast<_TTableAPVendorBalance&>(db.SharedTable(&k_TTableAPVendorBalanceClass));
  auto& ledger = static_cast<_TTableAPTrans&>(db.SharedTable(&k_TTableAPTransClass));
  // The calculation stands first in the condition so that it runs whether or not journals are
  // wanted; a false result also ends the work here.
  if (!OpenItemPartyBalance(db, ledger, balance, number, balanceFromDate, balanceToDate, dim, recordType, debetAmount,
                            creditAmount) ||
      !getFromJournals)
    return;
  // Journal lines are found through the ledger account of this record; without one the posted
  // amounts stand as they are.
  TzvTable* group = ApLedgerCode(db, number);
  if (group == nullptr) return;
  AddPartyJournalLines(db, group->FieldByNameZv("LedgerAccount")->AsString(), number, balanceToDate, dim, recordType,
                       debetAmount, creditAmount);
}

}  // namespace zv
