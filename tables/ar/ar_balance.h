// The customer balances: per customer, accounting period and dimension, the debits and credits of
// each calendar month, split by the kind of ledger entry. The customer ledger keeps them in step
// inside the transaction that writes the entry; a balance over a date range reads whole months
// from here and only the broken months at either end from the ledger.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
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

// The debit and the credit (positive) of one calendar month.
struct TDebetCreditObj {
  double Debet = 0;
  double credit = 0;
};

// "ARCBAL.DAT", table id 8460. Index 1 is (RecordType, Dim, Customer, AccountPeriod), 2 (Customer,
// RecordType, Dim, AccountPeriod), 3 (AccountPeriod, Customer, RecordType, Dim); Customer is
// right-justified. RecordType 0 is the customer's total, 1 to 3 the dimension in Dim. The month
// map belongs to the object: PrepareMap replaces it, ClearMap and the destructor empty it. Used on
// the thread of its database; engine errors pass through.
class _TTableARCustomerBalance : public TzvRecordTable<ARCustomerBalanceObject> {
public:
  explicit _TTableARCustomerBalance(TzvDatabase* database = nullptr);

  // The field of the month (1..12) in its group; another month raises the engine's range error.
  TzvField* GetDebet(int month);
  TzvField* GetCredit(int month);
  TzvField* GetDebetJournal(int month);
  TzvField* GetCreditJournal(int month);
  TzvField* GetDebetInvoice(int month);
  TzvField* GetCreditInvoice(int month);
  TzvField* GetReturnInvoice(int month);
  TzvField* GetInterest(int month);

  // Adds one ledger amount (credits negative, debCred 1) to the month of the row (period,
  // customer, level, dim), inserting the row when it is missing: to Debet or Credit, and to the
  // bucket of the entry kind arRecordType (0/1 journal, 2 invoice, 3 credit note, 4 return, 5
  // interest; other kinds to none). Credit buckets grow positive. A zero amount, or a dimension
  // level whose dimension is not in use, changes nothing. The caller holds the transaction.
  void UpdateBalance(const std::string& accountPeriod, const std::string& customer, int32_t recordType,
                     const std::string& dim, int month, double amount, int32_t debCred, int32_t arRecordType);

  // Fills the month map from the rows of (customer, level, dim): each row's months go under the
  // calendar year and month they fall in within its period (a period from July to June puts July
  // .. December in its first year). Rows of a period that no longer exists add nothing.
  void PrepareMap(const std::string& customer, int32_t recordType, const std::string& dim);
  // The debit and credit of the date's month in the map; 0 both when the month is not there.
  void GetFromMap(uint32_t date, double& debet, double& credit) const;
  void ClearMap() { fMap.clear(); }

protected:
  void DoCreateFields() override;

private:
  std::map<std::string, TDebetCreditObj> fMap;
};

// The key of a month in the map: the year followed by the two-digit month ("202401").
std::string ARBalanceMonthKey(int year, int month);

}  // namespace zv
