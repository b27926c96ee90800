// The customer balances: per customer, accounting period and dimension, the debits and credits of
// each calendar month, split by the kind of ledger entry. The customer ledger keeps them in step
// inside the transaction that writes the entry; a balance over a date range reads whole months
// from here and only the broken months at either end from the ledger.
#pragma once

#include <cstdint>
#include <string>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/ar/open_item_balance.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_ARCBAL_MONTHS(F, P) \
  F(P##01, idtDouble, 8) F(P##02, idtDouble, 8) F(P##03, idtDouble, 8) F(P##04, idtDouble, 8) \
  F(P##05, idtDouble, 8) F(P##06, idtDouble, 8) F(P##07, idtDouble, 8) F(P##08, idtDouble, 8) \
  F(P##09, idtDouble, 8) F(P##10, idtDouble, 8) F(P##11, idtDouble, 8) F(P##12, idtDouble, 8)

#define ZV_ARCBAL_FIELDS(F)             \
  ZV_SIMPLE_RECORD_HEADER(F)            \
  F(Customer, idtZString, 13)           \
  F(AccountPeriod, idtZString, 5)       \
  F(RecordType, idtLongInt, 4)          \
  F(Dim, idtZString, 13)                \
  ZV_ARCBAL_MONTHS(F, Debet)            \
  ZV_ARCBAL_MONTHS(F, Credit)           \
  ZV_ARCBAL_MONTHS(F, DebetJournal)     \
  ZV_ARCBAL_MONTHS(F, CreditJournal)    \
  ZV_ARCBAL_MONTHS(F, DebetInvoice)     \
  ZV_ARCBAL_MONTHS(F, CreditInvoice)    \
  ZV_ARCBAL_MONTHS(F, ReturnInvoice)    \
  ZV_ARCBAL_MONTHS(F, Interest)         \
  F(Filler, idtByte, 445)

extern const TzvTableLayout kARCustomerBalanceLayout;  // ARCBAL, table id 8460, 1350 bytes

ZV_LAYOUT_OBJECT(ARCustomerBalanceObject, kARCustomerBalanceLayout, ZV_ARCBAL_FIELDS)

extern const TzvTableClassInfo k_TTableARCustomerBalanceClass;

// "ARCBAL.DAT", table id 8460. Index 1 is (RecordType, Dim, Customer, AccountPeriod), 2 (Customer,
// RecordType, Dim, AccountPeriod), 3 (AccountPeriod, Customer, RecordType, Dim); Customer is
// right-justified. RecordType 0 is the customer's total, 1 to 3 the dimension in Dim. The kind
// buckets of UpdateBalance: 0/1 journal, 2 invoice, 3 credit note, 4 return, 5 interest (other
// kinds to none); a dimension level whose dimension is not in use is not kept.
class _TTableARCustomerBalance : public TzvRecordTable<ARCustomerBalanceObject, TzvOpenItemBalanceTable> {
public:
  explicit _TTableARCustomerBalance(TzvDatabase* database = nullptr);

  TzvField* GetReturnInvoice(int month) { return MonthField("ReturnInvoice", month); }
  TzvField* GetInterest(int month) { return MonthField("Interest", month); }

protected:
  const char* PartyField() const override { return "Customer"; }
  TzvField* KindBucket(int32_t kind, bool debit, int month) override;
  bool KeepsLevel(int32_t recordType) override;
  bool DropsEmptyRows() override { return true; }
};

}  // namespace zv
