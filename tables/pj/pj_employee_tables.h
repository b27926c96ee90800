// The least of the project tables that name an employee beside the jobs and journals: project
// transactions (index 3 leads with the employee) and the tax codes per job and employee (index
// 4 leads with the employee). Their rules come with the project module's own work.
#pragma once

#include <string>
#include <vector>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "engine/zv_table.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_PJTRANS_FIELDS(F)            \
  ZV_SIMPLE_RECORD_HEADER(F)            \
  F(Origin, idtInteger, 4)              \
  F(HeadId, idtInteger, 4)              \
  F(SequenceNumber, idtInteger, 4)      \
  F(JournalDate, idtDate, 4)            \
  F(EmployeeNumber, idtZString, 13)     \
  F(JobNumber, idtZString, 13)          \
  F(CustomerNumber, idtZString, 13)     \
  F(FromJobNumber, idtZString, 13)      \
  F(JobType, idtInteger, 4)             \
  F(JobCode, idtInteger, 4)             \
  F(Dim1, idtZString, 13)               \
  F(Dim2, idtZString, 13)               \
  F(Dim3, idtZString, 13)               \
  F(ItemNumber, idtZString, 21)         \
  F(Quantity, idtDouble, 8)             \
  F(UnitCode, idtZString, 11)           \
  F(ShouldBeBilled, idtBoolean, 1)      \
  F(Text, idtZString, 41)               \
  F(PjOrgUnitPrice, idtDouble, 8)       \
  F(JobRequestId, idtZString, 21)       \
  F(ItemSalesPerson, idtZString, 13)    \
  F(NewFiller, idtByte, 1)              \
  F(HasMemoNotes, idtBoolean, 1)        \
  F(UnitAmount, idtDouble, 8)           \
  F(TotalAmount, idtDouble, 8)          \
  F(UnitCost, idtDouble, 8)             \
  F(TotalCost, idtDouble, 8)            \
  F(MarginRatio, idtDouble, 8)          \
  F(MarginRatioPercent, idtDouble, 8)   \
  F(DiscountPercent, idtDouble, 8)      \
  F(NoReCalcAllowed, idtBoolean, 1)     \
  F(HasBeenBilled, idtBoolean, 1)       \
  F(DriveUnit, idtCombo, 1, 62)         \
  F(PhaseId, idtZString, 11)            \
  F(TaskId, idtZString, 11)             \
  F(SaleQuantity, idtDouble, 8)         \
  F(InvoiceNumber, idtInteger, 4)       \
  F(InvoiceHeadId, idtInteger, 4)       \
  F(InvoiceLineId, idtInteger, 4)       \
  F(Warehouse, idtZString, 5)           \
  F(BilledStatusDate, idtDate, 4)       \
  F(NewSubFiller, idtByte, 1)           \
  F(FromTime, idtTime, 4)               \
  F(ToTime, idtTime, 4)                 \
  F(SubtractTime, idtTime, 4)           \
  F(Reference, idtZString, 13)          \
  F(BilledStatus, idtInteger, 4)        \
  F(GlAccount, idtZString, 21)          \
  F(GlVoucher, idtZString, 21)          \
  F(UnitAmountWithTax, idtDouble, 8)    \
  F(TotalAmountWithTax, idtDouble, 8)   \
  F(SpecialPostId, idtInteger, 4)       \
  F(CurrencyCode, idtZString, 5)        \
  F(Exchange, idtDouble, 8)             \
  F(CurAmount, idtDouble, 8)            \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_PJTAXCODES_FIELDS(F)         \
  ZV_SIMPLE_RECORD_HEADER(F)            \
  F(JobNumber, idtZString, 13)          \
  F(Employee, idtZString, 13)           \
  F(PhaseId, idtZString, 11)            \
  F(ItemCodeForDayTime, idtZString, 21) \
  F(ItemCodeForOverTime, idtZString, 21) \
  F(ItemCodeForDriveKm, idtZString, 21) \
  F(ItemCodeForDriveTrip, idtZString, 21) \
  F(ItemCodeForDayPay, idtZString, 21)  \
  F(Description, idtZString, 51)        \
  F(DoNotUseEndField, idtByte, 1)

extern const TzvTableLayout kPJTransLayout;     // PJTRANS, table id 9731
extern const TzvTableLayout kPjTaxCodesLayout;  // PJTAXCOD, table id 9743

ZV_LAYOUT_OBJECT(PJTransObject, kPJTransLayout, ZV_PJTRANS_FIELDS)
ZV_LAYOUT_OBJECT(PjTaxCodesObject, kPjTaxCodesLayout, ZV_PJTAXCODES_FIELDS)

extern const TzvTableClassInfo k_TTablePJTransClass;
extern const TzvTableClassInfo k_TTablePjTaxCodesClass;

// Project transactions: index 1 JobNumber, 3 EmployeeNumber (right-justified), 15 JobRequestId.
class _TTablePJTrans : public TzvRecordTable<PJTransObject> {
public:
  explicit _TTablePJTrans(TzvDatabase* database = nullptr);

protected:
  void DoCreateFields() override;
};

// Rate codes: the items that price day time, overtime, driving and per diem for a job, an
// employee, a phase or a combination. Index 1 (JobNumber, Employee, PhaseId), 2 (JobNumber,
// PhaseId), 4 Employee.
class _TTablePjTaxCodes : public TzvRecordTable<PjTaxCodesObject> {
public:
  explicit _TTablePjTaxCodes(TzvDatabase* database = nullptr);
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
  void InternalOpen() override;
};

}  // namespace zv
