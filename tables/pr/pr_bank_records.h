// The payroll records that payment batches pay out and write back to: the bank payment records of
// pay runs ("PRBATRAN.DAT") and the deductions taken from employees ("PRDEDUCT.DAT").
#pragma once

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_PRBANKTRANSACTIONSRECORDS_FIELDS(F) \
  ZV_SIMPLE_RECORD_HEADER(F)                   \
  F(PayRunYear, idtZString, 5)                 \
  F(PayRunNumber, idtLongInt, 4)               \
  F(PaySlipNumber, idtLongInt, 4)              \
  F(Employee, idtZString, 13)                  \
  F(Amount, idtDouble, 8)                      \
  F(InputAmount, idtDouble, 8)                 \
  F(SSNumber, idtZStringIdNumber, 11)          \
  F(BankCode, idtZString, 9)                   \
  F(BankAccGroup, idtZString, 5)               \
  F(BankAccount, idtZString, 11)               \
  F(Status, idtCombo, 1)                       \
  F(NotUsed_BatchNumber, idtLongInt, 4)        \
  F(PaymentDate, idtDate, 4)                   \
  F(BookedDate, idtDate, 4)                    \
  F(BankTransactionType, idtCombo, 1)          \
  F(TypeOfPaymentCode, idtCombo, 1)            \
  F(PaymentCode, idtZString, 11)               \
  F(PayRunMonth, idtLongInt, 4)                \
  F(Description, idtZString, 61)               \
  F(Reference, idtZString, 31)                 \
  F(BatchNumber, idtLongInt, 4)                \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_PRDEDUCTION_FIELDS(F)               \
  ZV_SIMPLE_RECORD_HEADER(F)                   \
  F(Employee, idtZString, 13)                  \
  F(PaymentCode, idtZString, 11)               \
  F(Date, idtDate, 4)                          \
  F(Amount, idtDouble, 8)                      \
  F(PayRunNumber, idtLongInt, 4)               \
  F(PayRunYear, idtZString, 5)                 \
  F(PaymentStatus, idtLongInt, 4)              \
  F(PaymentDate, idtDate, 4)                   \
  F(BankCode, idtZString, 9)                   \
  F(BankAccGroup, idtZString, 5)               \
  F(BankAccount, idtZString, 11)               \
  F(SSNumber, idtZStringIdNumber, 11)          \
  F(EmployeeName, idtZString, 41)              \
  F(PaymentCodeDescription, idtZString, 41)    \
  F(NotUsed_BatchNumber, idtLongInt, 4)        \
  F(Reference, idtZString, 31)                 \
  F(DoNotUseEndField, idtByte, 1)

extern const TzvTableLayout kPrBankTransactionsRecordsLayout;  // PRBATRAN, table id 10044
extern const TzvTableLayout kPrDeductionLayout;                // PRDEDUCT, table id 10059

ZV_LAYOUT_OBJECT(PrBankTransactionsRecordsObject, kPrBankTransactionsRecordsLayout,
                 ZV_PRBANKTRANSACTIONSRECORDS_FIELDS)
ZV_LAYOUT_OBJECT(PRDeductionObject, kPrDeductionLayout, ZV_PRDEDUCTION_FIELDS)

extern const TzvTableClassInfo k_TTablePrBankTransactionsRecordsClass;
extern const TzvTableClassInfo k_TTablePrDeductionClass;

// A bank payment of a pay run. Index 1 is (PayRunYear, PayRunNumber, Employee), 2 Employee.
class _TTablePrBankTransactionsRecords : public TzvRecordTable<PrBankTransactionsRecordsObject> {
public:
  explicit _TTablePrBankTransactionsRecords(TzvDatabase* database = nullptr);

protected:
  void DoCreateFields() override;
};

// A deduction from an employee's pay. Index 1 is (Employee, Date), 2 (PayRunYear, PayRunNumber).
class _TTablePrDeduction : public TzvRecordTable<PRDeductionObject> {
public:
  explicit _TTablePrDeduction(TzvDatabase* database = nullptr);

protected:
  void DoCreateFields() override;
};

}  // namespace zv
