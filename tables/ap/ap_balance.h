// The vendor balances: per vendor, account period and dimension, the debits and credits of each
// calendar month, split by the kind of ledger entry. The vendor ledger keeps them in step inside
// the transaction that writes the entry; a balance over a date range reads whole months from here
// and only the broken months at either end from the ledger.
#pragma once

#include <cstdint>
#include <string>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/ar/ar_balance.h"
#include "tables/ar/open_item_balance.h"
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
// right-justified. RecordType 0 is the vendor's total, 1 to 3 the dimension in Dim. The kind
// buckets of UpdateBalance: 0/1 journal, 2 invoice, 3 credit note, 4 paid invoice (later kinds to
// none).
class _TTableAPVendorBalance : public TzvRecordTable<APVendorBalanceObject, TzvOpenItemBalanceTable> {
public:
  explicit _TTableAPVendorBalance(TzvDatabase* database = nullptr);

  TzvField* GetInvoicePayment(int month) { return MonthField("InvoicePayment", month); }

protected:
  const char* PartyField() const override { return "Vendor"; }
  TzvField* KindBucket(int32_t kind, bool debit, int month) override;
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
