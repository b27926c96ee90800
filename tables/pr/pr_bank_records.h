// The payroll records that payment batches pay out and write back to: the bank payment records of
// pay runs ("PRBATRAN.DAT") with their breakdown by payment code ("PRBATRDE.DAT"), and the
// deductions taken from employees ("PRDEDUCT.DAT").
#pragma once

#include <memory>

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
  F(Employee, idtZString, 11)                  \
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
  F(FishingPrepayID, idtLongInt, 4)            \
  F(BatchNumber, idtLongInt, 4)                \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_PRBANKTRANSDETAILS_FIELDS(F)     \
  F(HeadId, idtLongInt, 4)                 \
  F(SequenceNumber, idtLongInt, 4)         \
  F(LineType, idtByte, 1)                  \
  F(SumLineIdFrom, idtLongInt, 4)          \
  F(SumLineIdTo, idtLongInt, 4)            \
  F(FixedFiller, idtMemo, 27, 0, true)     \
  F(RecordCreator, idtZString, 21)         \
  F(RecordCreated, idtTimeStamp, 8)        \
  F(RecordModifier, idtZString, 21)        \
  F(RecordModified, idtTimeStamp, 8)       \
  F(LineId, idtLongInt, 4)                 \
  F(Employee, idtZString, 13)              \
  F(PaymentCode, idtZString, 11)           \
  F(Amount, idtDouble, 8)                  \
  F(TypeOfPaymentCode, idtCombo, 1)

extern const TzvTableLayout kPrBankTransactionsRecordsLayout;  // PRBATRAN, table id 10044
extern const TzvTableLayout kPrDeductionLayout;                // PRDEDUCT, table id 10059
extern const TzvTableLayout kPrBankTransDetailsLayout;         // PRBATRDE, table id 10045

ZV_LAYOUT_OBJECT(PrBankTransactionsRecordsObject, kPrBankTransactionsRecordsLayout,
                 ZV_PRBANKTRANSACTIONSRECORDS_FIELDS)
ZV_LAYOUT_OBJECT(PRDeductionObject, kPrDeductionLayout, ZV_PRDEDUCTION_FIELDS)
ZV_LAYOUT_OBJECT(PrBankTransDetailsObject, kPrBankTransDetailsLayout, ZV_PRBANKTRANSDETAILS_FIELDS)

extern const TzvTableClassInfo k_TTablePrBankTransactionsRecordsClass;
extern const TzvTableClassInfo k_TTablePrDeductionClass;
extern const TzvTableClassInfo k_TTablePrBankTransDetailsClass;

// A bank payment's breakdown by payment code: lines of the record (HeadId its RecordId).
class _TTablePrBankTransDetails : public TzvRecordTable<PrBankTransDetailsObject> {
public:
  static constexpr int kByHeadIdSequenceNumber = 0;

  explicit _TTablePrBankTransDetails(TzvDatabase* database = nullptr);
};

// A bank payment of a pay run. Index 1 is (PayRunYear, PayRunNumber, Employee), 2 Employee. Its
// delete takes its details with it in one transaction.
class _TTablePrBankTransactionsRecords : public TzvRecordTable<PrBankTransactionsRecordsObject> {
public:
  static constexpr int kByRecordId = 0;

  explicit _TTablePrBankTransactionsRecords(TzvDatabase* database = nullptr);
  ~_TTablePrBankTransactionsRecords() override;
  // The record's own detail table, made and opened on first use on this table's database.
  _TTablePrBankTransDetails& GetTablePrBankTransDetails();

protected:
  void DoCreateFields() override;
  void InternalDelete() override;

private:
  std::unique_ptr<_TTablePrBankTransDetails> fDetails;
};

// Deductions by (PayRunYear, PayRunNumber) and by (Employee, PayRunYear, PayRunNumber): an
// employee's open deductions have an empty year and run 0.
constexpr int kPrDeductionByPayRun = 6;
constexpr int kPrDeductionByEmployeePayRun = 9;

// A deduction from an employee's pay, paid to a third party's bank account. Choosing the employee
// copies his name, identity number and bank account (his second account when he is paid fishing
// prepayments there); choosing the code its description. It needs an existing employee and code,
// a date not past, an amount above 0 and a whole bank account with its owner.
class _TTablePrDeduction : public TzvRecordTable<PRDeductionObject> {
public:
  static constexpr int kByRecordId = 0;

  explicit _TTablePrDeduction(TzvDatabase* database = nullptr);
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
  void DoFieldChange(TzvField& field) override;
};

}  // namespace zv
