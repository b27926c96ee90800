// Company tables of output and background work: report definitions with their stored bodies,
// scheduled tasks and the queue of their jobs, the print set-up of each form, users' reminders
// and per-form field properties.
#pragma once

#include <memory>
#include <string>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "foundation/printer_selection.h"
#include "tables/record_table.h"
#include "tables/system/reports.h"

namespace zv {

#define ZV_COUNTED_RECORD_HEADER(F)    \
  F(RecordId, idtLongInt, 4)           \
  F(LineCounter, idtLongInt, 4)        \
  F(FixedFiller, idtMemo, 40, 0, true) \
  F(RecordCreator, idtZString, 21)     \
  F(RecordCreated, idtTimeStamp, 8)    \
  F(RecordModifier, idtZString, 21)    \
  F(RecordModified, idtTimeStamp, 8)

#define ZV_GETASKS_FIELDS(F)                \
  ZV_COUNTED_RECORD_HEADER(F)               \
  F(Status, idtCombo, 1)                    \
  F(TaskType, idtCombo, 4, 482)             \
  F(Description, idtZString, 81)            \
  F(Recurring, idtBoolean, 1)               \
  F(RecurringIntervalType, idtCombo, 1)     \
  F(RecurringInterval, idtLongInt, 4)       \
  F(StartTime, idtDateTime, 8)              \
  F(EndTime, idtDateTime, 8)                \
  F(LastExecutionTime, idtDateTime, 8)      \
  F(ShouldExecuteAtLeastOnce, idtBoolean, 1) \
  F(RunAtSpecificTime, idtBoolean, 1)       \
  F(RunTime, idtTime, 4)                    \
  F(Reference, idtZString, 41)              \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_GETASKJOB_FIELDS(F)             \
  ZV_COUNTED_RECORD_HEADER(F)              \
  F(TaskJobStatus, idtCombo, 1)            \
  F(TaskType, idtCombo, 4, 482)            \
  F(TaskId, idtLongInt, 4)                 \
  F(TaskJobTableId, idtLongInt, 4)         \
  F(TaskJobTableRecordId, idtLongInt, 4)   \
  F(TaskJobMiscId, idtLongInt, 4)          \
  F(TaskJobPageId, idtLongInt, 4)          \
  F(DelayInSeconds, idtLongInt, 4)         \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_GEFORMS_FIELDS(F)                   \
  ZV_SIMPLE_RECORD_HEADER(F)                   \
  F(FormGroupId, idtLongInt, 4)                \
  F(FormId, idtLongInt, 4)                     \
  F(Description, idtZString, 81)               \
  F(NameOfDescriptionFile, idtZString, 256)    \
  F(IsDisabled, idtBoolean, 1)                 \
  F(AutoPrintAfterInvoice, idtBoolean, 1)      \
  F(SlipType, idtByte, 1)                      \
  F(PrinterDriverHandlesCopies, idtBoolean, 1) \
  F(RunSOHeadMisc, idtBoolean, 1)              \
  F(SOHMiscMaintWindowName, idtZString, 13)    \
  F(AskBeforePrinting, idtBoolean, 1)          \
  F(Link_cbInventory, idtBoolean, 1)           \
  F(Link_cbTransfer, idtBoolean, 1)            \
  F(Link_cbBillOfMaterial, idtBoolean, 1)      \
  F(Link_cbInventoryCount, idtBoolean, 1)      \
  F(InventoryPrice, idtLongInt, 4)             \
  F(PriceWithVAT, idtBoolean, 1)               \
  F(INGroupSkip, idtZString, 256)              \
  F(DefaultNrOfCopiesType, idtByte, 1)         \
  F(Link_cbSOSalesOrder, idtBoolean, 1)        \
  F(Link_cbSOBackOrder, idtBoolean, 1)         \
  F(Link_cbSOQuotation, idtBoolean, 1)         \
  F(Link_cbSORecurringOrder, idtBoolean, 1)    \
  F(Link_cbSOProject, idtBoolean, 1)           \
  F(Link_cbSOzvPosInvoice, idtBoolean, 1)      \
  F(Link_cbSODistribution, idtBoolean, 1)      \
  F(IsUOMQuantity, idtBoolean, 1)              \
  F(Link_cbSOUndispSalesOrder, idtBoolean, 1)  \
  F(IsBarcodeSelection, idtBoolean, 1)         \
  F(FRDescriptionReport, idtLongInt, 4)        \
  F(UseFRDescriptionReport, idtBoolean, 1)     \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_GEREMINDERS_FIELDS(F)   \
  ZV_SIMPLE_RECORD_HEADER(F)       \
  F(UserId, idtZString, 21)        \
  F(ReminderType, idtCombo, 1)     \
  F(LinkRecId, idtLongInt, 4)      \
  F(Remind, idtBoolean, 1)         \
  F(RemindTime, idtDateTime, 8)    \
  F(LinkCount, idtLongInt, 4)      \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_GETABLEPROPERTY_FIELDS(F) \
  ZV_SIMPLE_RECORD_HEADER(F)         \
  F(FormName, idtZString, 65)        \
  F(FieldName, idtZString, 65)       \
  F(TableId, idtLongInt, 4)          \
  F(MiscKey, idtZString, 41)         \
  F(ActionType, idtCombo, 1)         \
  F(DoNotUseEndField, idtByte, 1)

extern const TzvTableLayout kGeReportsLayout;        // GEREPORT, table id 10345
extern const TzvTableLayout kGeReportsBlobLayout;    // GEREBLOB, table id 10347, variable length
extern const TzvTableLayout kGeTasksLayout;          // GETASKS, table id 10346
extern const TzvTableLayout kGeTaskJobLayout;        // GETASJOB, table id 10422
extern const TzvTableLayout kGeFormsLayout;          // GEFORMS, table id 10252
extern const TzvTableLayout kGeRemindersLayout;      // GEREMIND, table id 10352
extern const TzvTableLayout kGeTablePropertyLayout;  // GETAPROP, table id 10358

ZV_LAYOUT_OBJECT(GeTasksObject, kGeTasksLayout, ZV_GETASKS_FIELDS)
ZV_LAYOUT_OBJECT(GeTaskJobObject, kGeTaskJobLayout, ZV_GETASKJOB_FIELDS)
ZV_LAYOUT_OBJECT(GeFormsObject, kGeFormsLayout, ZV_GEFORMS_FIELDS)
ZV_LAYOUT_OBJECT(GeRemindersObject, kGeRemindersLayout, ZV_GEREMINDERS_FIELDS)
ZV_LAYOUT_OBJECT(GETablePropertyObject, kGeTablePropertyLayout, ZV_GETABLEPROPERTY_FIELDS)

extern const TzvTableClassInfo k_TTableGeReportsClass;
extern const TzvTableClassInfo k_TTableGeReportsBlobClass;
extern const TzvTableClassInfo k_TTableGeTasksClass;
extern const TzvTableClassInfo k_TTableGeTaskJobClass;
extern const TzvTableClassInfo k_TTableGeFormsClass;
extern const TzvTableClassInfo k_TTableGeRemindersClass;
extern const TzvTableClassInfo k_TTableGeTablePropertyClass;

// "GEREBLOB.DAT": the company's stored report bodies. Index 2 starts with ReportNumber.
class _TTableGeReportsBlob : public _TTableBaseReportsBlob {
public:
  explicit _TTableGeReportsBlob(TzvDatabase* database = nullptr);
};

// "GEREPORT.DAT": the company's report definitions, shown with HasReport and deleted with their
// stored bodies in one transaction.
class _TTableGeReports : public _TTableReports {
public:
  explicit _TTableGeReports(TzvDatabase* database = nullptr);
};

// "GETASKS.DAT": scheduled tasks, at most one of each type. Index 7 is TaskType.
class _TTableGeTasks : public TzvRecordTable<GeTasksObject> {
public:
  static constexpr int kByTaskType = 7;

  explicit _TTableGeTasks(TzvDatabase* database = nullptr);
  // A type, no other task of the type, a description; raises 10033 with every message at once.
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  // A validated row is written under a lock of what its rule guards, the rule asked again there.
  void InternalPost() override;

private:
  // The rule's words when another row holds the value now, else empty.
  std::string TakenRefusal();
};

// "GETASJOB.DAT": the queue of task jobs.
class _TTableGeTaskJob : public TzvRecordTable<GeTaskJobObject> {
public:
  explicit _TTableGeTaskJob(TzvDatabase* database = nullptr);
};

// "GEFORMS.DAT": the forms of each form group and how they print. Index 1 is (FormGroupId,
// FormId). A new form without FormId takes the next number of number series 7. The scans leave
// the table on index 1 without a range, also when they fail.
class _TTableGeForms : public TzvRecordTable<GeFormsObject> {
public:
  static constexpr int kByFormGroupIdFormId = 1;

  explicit _TTableGeForms(TzvDatabase* database = nullptr);

  // The slip-form set-up of the current row with the printer chosen for the form; with a list,
  // a copy of it is added there.
  void AssignTo(TzvSetupSlipFormSetupRec& rec, std::unique_ptr<TzvSlipFormSetupList>* list = nullptr);
  // Every form of the group in key order, into the list.
  void LoadGeformsToList(int32_t formGroupId, std::unique_ptr<TzvSlipFormSetupList>& list);
  // Whether an enabled form of the group has the slip type and, when a field name is given, that
  // Boolean field set. A field name that names no field raises "Field not found %s" (10030).
  bool HasForm(int32_t formGroup, int32_t slipType, const std::string& fieldName);
  // Whether an enabled claim form (group 14, slip type 5) asks before printing.
  bool PrintClaimWithInvoice();

protected:
  void InternalPost() override;
};

// "GEREMIND.DAT": users' reminders. Index 2 is (ReminderType, LinkRecId), index 4 (ReminderType,
// UserId, LinkRecId).
class _TTableGeReminders : public TzvRecordTable<GeRemindersObject> {
public:
  static constexpr int kByReminderTypeLinkRecId = 2;
  static constexpr int kByReminderTypeUserIdLinkRecId = 4;

  explicit _TTableGeReminders(TzvDatabase* database = nullptr);
};

// "GETAPROP.DAT": input properties of fields per form.
class _TTableGeTableProperty : public TzvRecordTable<GETablePropertyObject> {
public:
  static constexpr int kByFormNameFieldNameTableId = 1;  // FormName, FieldName, TableId, MiscKey

  explicit _TTableGeTableProperty(TzvDatabase* database = nullptr);
};

}  // namespace zv
