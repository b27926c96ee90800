// Project jobs: the centre of the project module. Every project transaction, journal line, phase
// link and task link names a job by its number. The company's "PJJOB.DAT".
#pragma once

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_PJJOB_FIELDS(F)                 \
  ZV_SIMPLE_RECORD_HEADER(F)               \
  F(Number, 1018, 13)                      \
  F(Name, 1018, 41)                        \
  F(MasterJobNumber, 1018, 13)             \
  F(QuotationNumber, 1000, 4)              \
  F(CustomerToBill, 1018, 13)              \
  F(CustomerNameToBill, 1018, 31)          \
  F(CustomerToRecieve, 1018, 13)           \
  F(Group, 1018, 7)                        \
  F(Founder, 1018, 13)                     \
  F(Owner, 1018, 13)                       \
  F(Supervisor, 1018, 13)                  \
  F(Worker, 1018, 13)                      \
  F(Dim1, 1018, 13)                        \
  F(Dim2, 1018, 13)                        \
  F(Dim3, 1018, 13)                        \
  F(FoundingDate, 1022, 4)                 \
  F(EstimatedBeginingDate, 1022, 4)        \
  F(EstimatedFinishDate, 1022, 4)          \
  F(ActualBeginingDate, 1022, 4)           \
  F(ActualFinishDate, 1022, 4)             \
  F(OptimistDate, 1022, 4)                 \
  F(PessimistDate, 1022, 4)                \
  F(JobType, 1029, 1, 63)                  \
  F(JobStatus, 1000, 4)                    \
  F(JobSpecialStatus, 1000, 4)             \
  F(JobBillingMode, 1000, 4)               \
  F(JobNoticePrinted, 1023, 1)             \
  F(JobSchedule, 1000, 4)                  \
  F(PhaseId, 1018, 11)                     \
  F(PhaseRequired, 1023, 1)                \
  F(TaskId, 1018, 11)                      \
  F(TaskRequired, 1023, 1)                 \
  F(CostBeforeTimeOnInvoice, 1023, 1)      \
  F(TimeSumUpType, 1000, 4)                \
  F(CostSumUpType, 1000, 4)                \
  F(DiscountType, 1000, 4)                 \
  F(JobDiscountPercent, 1011, 8)           \
  F(DiscountOfTime, 1023, 1)               \
  F(DiscountOfDriveTime, 1023, 1)          \
  F(DiscountOfCost, 1023, 1)               \
  F(MoveToInvoiceOnNewPrice, 1023, 1)      \
  F(GetRecordsFromSubJob, 1023, 1)         \
  F(ForeignName, 1018, 41)                 \
  F(ShipNumber, 1018, 11)                  \
  F(ForeignPriceForWork, 1023, 1)          \
  F(SkipTaxOnInvoice, 1023, 1)             \
  F(UseSingleLineInvoice, 1023, 1)         \
  F(JobKeyStatus, 1000, 4)                 \
  F(JobContactName, 1018, 41)              \
  F(QuotationAmount, 1011, 8)              \
  F(LedgerCode, 1018, 11)                  \
  F(Serialnumber, 1018, 31)                \
  F(TimeCostSingleLineInvoice, 1023, 1)    \
  F(QuotationAmountWithVAT, 1011, 8)       \
  F(ExtraInfo1, 1018, 21)                  \
  F(ExtraInfo2, 1018, 21)                  \
  F(ExtraInfo3, 1018, 21)                  \
  F(ExtraInfo4, 1018, 21)                  \
  F(ExtraInfo5, 1018, 21)                  \
  F(ExtraInfo6, 1018, 21)                  \
  F(EventOptions, 1000, 4)                 \
  F(EventType, 1000, 4)                    \
  F(ShowTimeAs, 1000, 4)                   \
  F(LabelColor, 1000, 4)                   \
  F(CostSumUpAfterQuantity, 1023, 1)       \
  F(TimonJobCode, 1018, 21)                \
  F(JanServices, 1018, 41)                 \
  F(FebServices, 1018, 41)                 \
  F(MarServices, 1018, 41)                 \
  F(AprServices, 1018, 41)                 \
  F(MaiServices, 1018, 41)                 \
  F(JunServices, 1018, 41)                 \
  F(JulServices, 1018, 41)                 \
  F(AguServices, 1018, 41)                 \
  F(SepServices, 1018, 41)                 \
  F(OktServices, 1018, 41)                 \
  F(NovServices, 1018, 41)                 \
  F(DesServices, 1018, 41)                 \
  F(MachineItemUsePercent, 1011, 8)        \
  F(Dim1Required, 1023, 1)                 \
  F(Dim2Required, 1023, 1)                 \
  F(Dim3Required, 1023, 1)                 \
  F(QuotationCurrencyCode, 1018, 5)        \
  F(QuotationWorkingHours, 1011, 8)        \
  F(QuotationWorkingAmount, 1011, 8)       \
  F(QuotationCostAmount, 1011, 8)          \
  F(QuotationLicenceAmount, 1011, 8)       \
  F(SortOnInvoiceAfterDate, 1023, 1)       \
  F(IncidentNumber, 1018, 21)              \
  F(SalesOrderNumber, 1000, 4)             \
  F(DriveSumUpType, 1000, 4)               \
  F(FarmNumber, 1018, 11)                  \
  F(Smavorugjald, 1023, 1)                 \
  F(Velagjald, 1023, 1)                    \
  F(JobRequestRequired, 1023, 1)           \
  F(ShowOnCalendar, 1023, 1)               \
  F(InActiveOnCalendar, 1023, 1)           \
  F(SkipDescriptionOnJournalLine, 1023, 1) \
  F(BeginingTime, 1036, 4)                 \
  F(EndTime, 1036, 4)                      \
  F(InOrderNumber, 1018, 21)               \
  F(Address, 1018, 41)                     \
  F(ZipCode, 1018, 11)                     \
  F(DoNotUseEndField, 1006, 1)

extern const TzvTableLayout kPJJobLayout;  // PJJOB, table id 9728

class PJJobObject : public TFieldsBaseObject {
public:
  PJJobObject() : TFieldsBaseObject(kPJJobLayout) {}
  ZV_RECORD_SLOTS(ZV_PJJOB_FIELDS)
};

extern const TzvTableClassInfo k_TTablePJJobClass;

// "PJJOB.DAT" in the company folder, table id 9728. Index 1 is the job number (unique, Icelandic
// order). A new job starts from the company's default job record. Customer and employee numbers
// are right-justified. Used on the thread of its database.
class _TTablePJJob : public TzvRecordTable<PJJobObject> {
public:
  explicit _TTablePJJob(TzvDatabase* database = nullptr);

protected:
  void DoCreateFields() override;
};

}  // namespace zv
