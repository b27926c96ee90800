// Project transactions (one costed and priced quantity booked on a job) and the rate codes per
// job, employee and phase. The company's "PJTRANS.DAT" and "PJTAXCOD.DAT".
#pragma once

#include <memory>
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

class InItemObject;
class PJJobObject;
class TCRMPerson;

// Project transactions: index 1 JobNumber, 3 EmployeeNumber (right-justified), 15 JobRequestId.
// Beside the record: the job's, phase's, employee's, task's and item's columns, the unsold and
// first amounts, the memo text, the project GL journal's vouchers and the paying customer's
// person columns ("cust_"). Its rules that fill a row as it is typed run only while
// EnableFieldChange is set; the journal's post fills rows through the record object.
class _TTablePJTrans : public TzvRecordTable<PJTransObject> {
public:
  static constexpr int kByJobNumberJournalDate = 1;
  // The rows billed by a sales line: (InvoiceNumber, InvoiceHeadId, InvoiceLineId).
  static constexpr int kByInvoiceLine = 12;
  // A job request's rows: (JobRequestId, JournalDate).
  static constexpr int kByJobRequestId = 15;
  explicit _TTablePJTrans(TzvDatabase* database = nullptr);
  ~_TTablePJTrans() override;

  bool EnableFieldChange = false;

  // The row's item and job on the private tables (an empty record for an unknown code); each
  // raises its "Error ..." text before the open.
  InItemObject& GetInitemsobj();
  PJJobObject& GetPjJobObj();
  // Exchange := the buying rate of CurrencyCode on JournalDate, 1 when there is none.
  void SetExchangeRate();
  // Unit price, amounts, cost and margin of the row.
  void CalcAmounts();

protected:
  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;
  void DoOnNewRecord() override;
  void DoAfterEdit() override;
  void DoFieldChange(TzvField& field) override;
  void InternalOpen() override;
  void InternalPost() override;

private:
  std::unique_ptr<TzvTable> fTablePjJournalLine;
  std::unique_ptr<TzvTable> fTablePjPostedJournalLine;
  std::unique_ptr<TzvTable> fTableINItems;
  std::unique_ptr<TzvTable> fTablePJJob;
  std::unique_ptr<TzvTable> fTablePjGJournalHead;
  std::unique_ptr<TzvTable> fTablePjGJournalLine;
  std::unique_ptr<TCRMPerson> fCRMPerson;
  // The quantity CurAmount was last computed for (0: none yet).
  double fCurAmountQuantity = 0;
};

// Rate codes: the items that price day time, overtime, driving and per diem for a job, an
// employee, a phase or a combination. Index 1 (JobNumber, Employee, PhaseId), 2 (JobNumber,
// PhaseId), 4 Employee.
class _TTablePjTaxCodes : public TzvRecordTable<PjTaxCodesObject> {
public:
  static constexpr int kByJobNumberEmployeePhaseId = 1;
  static constexpr int kByJobNumberPhaseId = 2;
  explicit _TTablePjTaxCodes(TzvDatabase* database = nullptr);
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
  void InternalOpen() override;
};

}  // namespace zv
