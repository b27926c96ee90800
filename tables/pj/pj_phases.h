// Phases and tasks: the company-wide lists that break a job's work down, each with the item codes
// that price its hours, driving and per-diem units; and the links saying which phases and tasks a
// job uses. The company's "PJPHASES.DAT", "PJTASKS.DAT", "PJJOBPHA.DAT" and "PJJOBTAS.DAT".
#pragma once

#include <string>
#include <vector>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_PJPHASES_FIELDS(F)                      \
  ZV_SIMPLE_RECORD_HEADER(F)                       \
  F(PhaseId, idtZString, 11)                       \
  F(Description, idtZString, 41)                   \
  F(ItemCodeForDayTime, idtZString, 21)            \
  F(ItemCodeForOverTime, idtZString, 21)           \
  F(ItemCodeForDriveKm, idtZString, 21)            \
  F(ItemCodeForDriveTrip, idtZString, 21)          \
  F(ItemCodeForDayPay, idtZString, 21)             \
  F(ForeignDescription, idtZString, 41)            \
  F(PhaseType, idtCombo, 1)                        \
  F(ItemCodeForSpecialKm, idtZString, 21)          \
  F(ItemCodeForOffRoadKm, idtZString, 21)          \
  F(Dim1Required, idtBoolean, 1)                   \
  F(Dim2Required, idtBoolean, 1)                   \
  F(Dim3Required, idtBoolean, 1)                   \
  F(InputOnTimeJobProhabited, idtBoolean, 1)       \
  F(InputOnServiceJobProhabited, idtBoolean, 1)    \
  F(InputOnQuotationJobProhabited, idtBoolean, 1)  \
  F(InputOnInHouseJobProhabited, idtBoolean, 1)    \
  F(Inactive, idtBoolean, 1)                       \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_PJTASKS_FIELDS(F)                       \
  ZV_SIMPLE_RECORD_HEADER(F)                       \
  F(TaskId, idtZString, 11)                        \
  F(Description, idtZString, 41)                   \
  F(ItemCodeForDayTime, idtZString, 21)            \
  F(ItemCodeForOverTime, idtZString, 21)           \
  F(ItemCodeForDriveKm, idtZString, 21)            \
  F(ItemCodeForDriveTrip, idtZString, 21)          \
  F(ItemCodeForDayPay, idtZString, 21)             \
  F(ForeignDescription, idtZString, 41)            \
  F(ItemCodeForSpecialKm, idtZString, 21)          \
  F(ItemCodeForOffRoadKm, idtZString, 21)          \
  F(CostPriceAddOnPercent, idtDouble, 8)           \
  F(SalesPriceAddOnPercent, idtDouble, 8)          \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_PJJOBPHASELINK_FIELDS(F)                \
  ZV_SIMPLE_RECORD_HEADER(F)                       \
  F(JobNumber, idtZString, 13)                     \
  F(PhaseId, idtZString, 11)                       \
  F(Description, idtZString, 41)                   \
  F(Frequency, idtLongInt, 4)                      \
  F(DateFrom, idtDate, 4)                          \
  F(DateTo, idtDate, 4)                            \
  F(WorkGroup, idtZString, 11)                     \
  F(DoContact, idtBoolean, 1)                      \
  F(EstimatedTime, idtDouble, 8)                   \
  F(DefaultStartTime, idtTime, 4)                  \
  F(Priority, idtLongInt, 4)                       \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_PJJOBTASKLINK_FIELDS(F)                 \
  ZV_SIMPLE_RECORD_HEADER(F)                       \
  F(JobNumber, idtZString, 13)                     \
  F(TaskId, idtZString, 11)                        \
  F(Description, idtZString, 41)                   \
  F(DoNotUseEndField, idtByte, 1)

extern const TzvTableLayout kPjPhasesLayout;        // PJPHASES, table id 9737
extern const TzvTableLayout kPjTasksLayout;         // PJTASKS, table id 9738
extern const TzvTableLayout kPjJobPhaseLinkLayout;  // PJJOBPHA, table id 9745
// The lookups reach the job-task links by table id, through their class.
extern const TzvTableLayout kPjJobTasksLinkLayout;  // PJJOBTAS, table id 9744

ZV_LAYOUT_OBJECT(PjPhasesObject, kPjPhasesLayout, ZV_PJPHASES_FIELDS)
ZV_LAYOUT_OBJECT(PjTasksObject, kPjTasksLayout, ZV_PJTASKS_FIELDS)
ZV_LAYOUT_OBJECT(PJJobPhaseLinkObject, kPjJobPhaseLinkLayout, ZV_PJJOBPHASELINK_FIELDS)
ZV_LAYOUT_OBJECT(PJJobTaskLinkObject, kPjJobTasksLinkLayout, ZV_PJJOBTASKLINK_FIELDS)

extern const TzvTableClassInfo k_TTablePjPhasesClass;
extern const TzvTableClassInfo k_TTablePjTasksClass;
extern const TzvTableClassInfo k_TTablePjJobPhaseLinkClass;
extern const TzvTableClassInfo k_TTablePjJobTasksLinkClass;

// A phase. Index 1 is PhaseId. Its rates must be items in use that are not stock items.
class _TTablePjPhases : public TzvRecordTable<PjPhasesObject> {
public:
  explicit _TTablePjPhases(TzvDatabase* database = nullptr);
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void InternalOpen() override;
};

// A task. Index 1 is TaskId. Its rates are checked as a phase's; a task needs no id.
class _TTablePjTasks : public TzvRecordTable<PjTasksObject> {
public:
  explicit _TTablePjTasks(TzvDatabase* database = nullptr);
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void InternalOpen() override;
};

// A phase a job uses. Index 1 is PhaseId, 2 (JobNumber, PhaseId). Beside the record, ExtraDesc:
// the link's long description, kept as its memo, written and deleted with it.
class _TTablePjJobPhaseLink : public TzvRecordTable<PJJobPhaseLinkObject> {
public:
  explicit _TTablePjJobPhaseLink(TzvDatabase* database = nullptr);
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;
  void DoFieldChange(TzvField& field) override;
  void InternalPost() override;
  void InternalDelete() override;
};

// A task a job allows. Index 1 is TaskId, 2 (JobNumber, TaskId).
class _TTablePjJobTasksLink : public TzvRecordTable<PJJobTaskLinkObject> {
public:
  explicit _TTablePjJobTasksLink(TzvDatabase* database = nullptr);
};

}  // namespace zv
