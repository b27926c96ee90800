// Project jobs: the centre of the project module. Every project transaction, journal line, phase
// link and task link names a job by its number. The company's "PJJOB.DAT".
#pragma once

#include <string>
#include <vector>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_PJJOB_FIELDS(F)                 \
  ZV_SIMPLE_RECORD_HEADER(F)               \
  F(Number, idtZString, 13)                \
  F(Name, idtZString, 41)                  \
  F(MasterJobNumber, idtZString, 13)       \
  F(QuotationNumber, idtInteger, 4)        \
  F(CustomerToBill, idtZString, 13)        \
  F(CustomerNameToBill, idtZString, 31)    \
  F(CustomerToRecieve, idtZString, 13)     \
  F(Group, idtZString, 7)                  \
  F(Founder, idtZString, 13)               \
  F(Owner, idtZString, 13)                 \
  F(Supervisor, idtZString, 13)            \
  F(Worker, idtZString, 13)                \
  F(Dim1, idtZString, 13)                  \
  F(Dim2, idtZString, 13)                  \
  F(Dim3, idtZString, 13)                  \
  F(FoundingDate, idtDate, 4)              \
  F(EstimatedBeginingDate, idtDate, 4)     \
  F(EstimatedFinishDate, idtDate, 4)       \
  F(ActualBeginingDate, idtDate, 4)        \
  F(ActualFinishDate, idtDate, 4)          \
  F(OptimistDate, idtDate, 4)              \
  F(PessimistDate, idtDate, 4)             \
  F(JobType, idtCombo, 1, 63)              \
  F(JobStatus, idtInteger, 4)              \
  F(JobSpecialStatus, idtInteger, 4)       \
  F(JobBillingMode, idtInteger, 4)         \
  F(JobNoticePrinted, idtBoolean, 1)       \
  F(JobSchedule, idtInteger, 4)            \
  F(PhaseId, idtZString, 11)               \
  F(PhaseRequired, idtBoolean, 1)          \
  F(TaskId, idtZString, 11)                \
  F(TaskRequired, idtBoolean, 1)           \
  F(CostBeforeTimeOnInvoice, idtBoolean, 1) \
  F(TimeSumUpType, idtInteger, 4)          \
  F(CostSumUpType, idtInteger, 4)          \
  F(DiscountType, idtInteger, 4)           \
  F(JobDiscountPercent, idtDouble, 8)      \
  F(DiscountOfTime, idtBoolean, 1)         \
  F(DiscountOfDriveTime, idtBoolean, 1)    \
  F(DiscountOfCost, idtBoolean, 1)         \
  F(MoveToInvoiceOnNewPrice, idtBoolean, 1) \
  F(GetRecordsFromSubJob, idtBoolean, 1)   \
  F(ForeignName, idtZString, 41)           \
  F(ShipNumber, idtZString, 11)            \
  F(ForeignPriceForWork, idtBoolean, 1)    \
  F(SkipTaxOnInvoice, idtBoolean, 1)       \
  F(UseSingleLineInvoice, idtBoolean, 1)   \
  F(JobKeyStatus, idtInteger, 4)           \
  F(JobContactName, idtZString, 41)        \
  F(QuotationAmount, idtDouble, 8)         \
  F(LedgerCode, idtZString, 11)            \
  F(Serialnumber, idtZString, 31)          \
  F(TimeCostSingleLineInvoice, idtBoolean, 1) \
  F(QuotationAmountWithVAT, idtDouble, 8)  \
  F(ExtraInfo1, idtZString, 21)            \
  F(ExtraInfo2, idtZString, 21)            \
  F(ExtraInfo3, idtZString, 21)            \
  F(ExtraInfo4, idtZString, 21)            \
  F(ExtraInfo5, idtZString, 21)            \
  F(ExtraInfo6, idtZString, 21)            \
  F(EventOptions, idtInteger, 4)           \
  F(EventType, idtInteger, 4)              \
  F(ShowTimeAs, idtInteger, 4)             \
  F(LabelColor, idtInteger, 4)             \
  F(CostSumUpAfterQuantity, idtBoolean, 1) \
  F(TimonJobCode, idtZString, 21)          \
  F(JanServices, idtZString, 41)           \
  F(FebServices, idtZString, 41)           \
  F(MarServices, idtZString, 41)           \
  F(AprServices, idtZString, 41)           \
  F(MaiServices, idtZString, 41)           \
  F(JunServices, idtZString, 41)           \
  F(JulServices, idtZString, 41)           \
  F(AguServices, idtZString, 41)           \
  F(SepServices, idtZString, 41)           \
  F(OktServices, idtZString, 41)           \
  F(NovServices, idtZString, 41)           \
  F(DesServices, idtZString, 41)           \
  F(MachineItemUsePercent, idtDouble, 8)   \
  F(Dim1Required, idtBoolean, 1)           \
  F(Dim2Required, idtBoolean, 1)           \
  F(Dim3Required, idtBoolean, 1)           \
  F(QuotationCurrencyCode, idtZString, 5)  \
  F(QuotationWorkingHours, idtDouble, 8)   \
  F(QuotationWorkingAmount, idtDouble, 8)  \
  F(QuotationCostAmount, idtDouble, 8)     \
  F(QuotationLicenceAmount, idtDouble, 8)  \
  F(SortOnInvoiceAfterDate, idtBoolean, 1) \
  F(IncidentNumber, idtZString, 21)        \
  F(SalesOrderNumber, idtInteger, 4)       \
  F(DriveSumUpType, idtInteger, 4)         \
  F(FarmNumber, idtZString, 11)            \
  F(Smavorugjald, idtBoolean, 1)           \
  F(Velagjald, idtBoolean, 1)              \
  F(JobRequestRequired, idtBoolean, 1)     \
  F(ShowOnCalendar, idtBoolean, 1)         \
  F(InActiveOnCalendar, idtBoolean, 1)     \
  F(SkipDescriptionOnJournalLine, idtBoolean, 1) \
  F(BeginingTime, idtTime, 4)              \
  F(EndTime, idtTime, 4)                   \
  F(InOrderNumber, idtZString, 21)         \
  F(Address, idtZString, 41)               \
  F(ZipCode, idtZString, 11)               \
  F(DoNotUseEndField, idtByte, 1)

extern const TzvTableLayout kPJJobLayout;  // PJJOB, table id 9728

class PJJobObject : public TFieldsBaseObject {
public:
  PJJobObject() : TFieldsBaseObject(kPJJobLayout) {}
  ZV_RECORD_SLOTS(ZV_PJJOB_FIELDS)
};

extern const TzvTableClassInfo k_TTablePJJobClass;

// Index 1 of the jobs: the job number.
constexpr int kPjJobByNumber = 1;
// The job description memo: misc id and page of the job's memo row.
constexpr int32_t kPjJobDescriptionMiscId = 200;

// "PJJOB.DAT" in the company folder, table id 9728. Index 1 is the job number (unique, Icelandic
// order). A new job starts from the company's default job record. Customer and employee numbers
// are right-justified. Beside the record: SalesOrderAmount and SupervisorName (shown) and
// JobDescription (the job's description memo, written with the job). Used on the thread of its
// database.
class _TTablePJJob : public TzvRecordTable<PJJobObject> {
public:
  static constexpr int kByNumber = 1;
  explicit _TTablePJJob(TzvDatabase* database = nullptr);

  // With postfixes on (company setting 24951 = 1): the typed number followed by the next free
  // postfix of the template in control string 96 ("000": A1 -> A1001, then A1002).
  std::string NewPostFix(const std::string& typed);

  void Validate(std::vector<std::string>* warningMessage) override;
  bool CanDelete(std::string& errorText) override;

protected:
  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;
  void DoOnNewRecord() override;
  void DoAfterInsert() override;
  // Refuses a job that has project transactions, whoever deletes it.
  void InternalDelete() override;
  void DoFieldChange(TzvField& field) override;
  void InternalPost() override;

private:
  void SetFounderAndDates();
};

}  // namespace zv
