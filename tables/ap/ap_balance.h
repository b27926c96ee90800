// The vendor balances: per vendor, account period and dimension, the debits and credits of each
// calendar month, split by the kind of ledger entry. The vendor ledger keeps them in step inside
// the transaction that writes the entry; a balance over a date range reads whole months from here
// and only the broken months at either end from the ledger.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/ar/ar_balance.h"
#include "tables/record_table.h"

namespace zv {

class TzvDefaultDatabase;

#define ZV_APVBAL_FIELDS(F)             \
  ZV_SIMPLE_RECORD_HEADER(F)            \
  F(Vendor, idtZString, 13)             \
  F(AccountPeriod, idtZString, 5)       \
  F(RecordType, idtLongInt, 4)          \
  F(Dim, idtZString, 13)                \
  ZV_ARCBAL_MONTHS(F, Debet)            \
  ZV_ARCBAL_MONTHS(F, Credit)           \
  ZV_ARCBAL_MONTHS(F, DebetJournal)     \
  ZV_ARCBAL_MONTHS(F, CreditJournal)    \
  ZV_ARCBAL_MONTHS(F, DebetInvoice)     \
  ZV_ARCBAL_MONTHS(F, CreditInvoice)    \
  ZV_ARCBAL_MONTHS(F, InvoicePayment)   \
  F(Filler, idtByte, 204)

extern const TzvTableLayout kAPVendorBalanceLayout;  // APVBAL, table id 8709, 1013 bytes

ZV_LAYOUT_OBJECT(APVendorBalanceObject, kAPVendorBalanceLayout, ZV_APVBAL_FIELDS)

extern const TzvTableClassInfo k_TTableAPVendorBalanceClass;

// "APVBAL.DAT", table id 8709. Index 1 is (RecordType, Dim, Vendor, AccountPeriod), 2 (Vendor,
// RecordType, Dim, AccountPeriod), 3 (AccountPeriod, Vendor, RecordType, Dim); Vendor is
// right-justified. RecordType 0 is the vendor's total, 1 to 3 the dimension in Dim. The month map
// belongs to the object: PrepareMap replaces it. Used on the thread of its database; engine errors
// pass through.
class _TTableAPVendorBalance : public TzvRecordTable<APVendorBalanceObject> {
public:
  explicit _TTableAPVendorBalance(TzvDatabase* database = nullptr);

  // The field of the month (1..12) in its group; another month raises the engine's range error.
  TzvField* GetDebet(int month);
  TzvField* GetCredit(int month);
  TzvField* GetDebetJournal(int month);
  TzvField* GetCreditJournal(int month);
  TzvField* GetDebetInvoice(int month);
  TzvField* GetCreditInvoice(int month);
  TzvField* GetInvoicePayment(int month);

  // Adds one ledger amount (credits negative, debCred 1) to the month of the row (period, vendor,
  // level, dim), inserting the row when it is missing: to Debet or Credit, and to the bucket of
  // the entry kind apRecordType (0/1 journal, 2 invoice, 3 credit note, 4 paid invoice; later
  // kinds to none). Credit buckets grow positive. A zero amount changes nothing. The caller holds
  // the transaction.
  void UpdateBalance(const std::string& accountPeriod, const std::string& vendor, int32_t recordType,
                     const std::string& dim, int month, double amount, int32_t debCred, int32_t apRecordType);

  // Fills the month map from the rows of (vendor, level, dim): each row's months go under the
  // calendar year and month they fall in within its period. Rows of a period that no longer
  // exists add nothing.
  void PrepareMap(const std::string& vendor, int32_t recordType, const std::string& dim);
  // The debit and credit of the date's month in the map; 0 both when the month is not there.
  void GetFromMap(uint32_t date, double& debet, double& credit) const;
  void ClearMap() { fMap.clear(); }

protected:
  void DoCreateFields() override;

private:
  std::map<std::string, TDebetCreditObj> fMap;
};

// The debit and credit (positive) of a vendor from balanceFromDate to balanceToDate, for the
// whole vendor (recordType 0) or one dimension value (1 department, 2 project, 3 task): whole
// months from the balance rows, broken months from the ledger and, with getFromJournals, the
// unposted journal lines dated balanceToDate on the vendor's collective account. Both 0 for a
// to-date 0 or when no account period exists; a from-date before the first period starts there.
// Moves the shared ledger, balance and journal-line tables.
void ApVendorBalance(TzvDefaultDatabase& db, const std::string& number, uint32_t balanceFromDate,
                     uint32_t balanceToDate, const std::string& dim, int32_t recordType, double& debetAmount,
                     double& creditAmount, bool getFromJournals);

}  // namespace zv
