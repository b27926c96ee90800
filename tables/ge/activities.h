// The calendar of customer relations: activities (meetings, calls, letters ...) with their type,
// status and people, and the reminders that an activity with Remind on gives the users of its
// supervisor, its founder and the employees linked to it (tables/ge/activity_link.h).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_GEACTIVITY_FIELDS(F)          \
  ZV_SIMPLE_RECORD_HEADER(F)             \
  F(Name, idtZString, 61)                \
  F(NOT_USED, idtZString, 21)            \
  F(StartTime, idtDateTime, 8)           \
  F(EndTime, idtDateTime, 8)             \
  F(TypeID, idtLongInt, 4)               \
  F(StatusID, idtLongInt, 4)             \
  F(Supervisor, idtZString, 11)          \
  F(Founder, idtZString, 11)             \
  F(Job, idtZString, 13)                 \
  F(Priority, idtCombo, 1, 256)          \
  F(Alarm, idtBoolean, 1)                \
  F(IsPrivate, idtBoolean, 1)            \
  F(ShowTimeAs, idtLongInt, 4)           \
  F(Completed, idtBoolean, 1)            \
  F(EventType, idtLongInt, 4)            \
  F(Options, idtCombo, 4, 402)           \
  F(State, idtLongInt, 4)                \
  F(LabelColor, idtLongInt, 4)           \
  F(BlobSize, idtLongInt, 4)             \
  F(BlobOffset, idtLongInt, 4)           \
  F(Remind, idtBoolean, 1)               \
  F(RemindTime, idtDateTime, 8)          \
  F(CompletePercent, idtLongInt, 4)      \
  F(TheMemo, idtZString, 256)            \
  F(DoNotUseEndField, idtByte, 1)

extern const TzvTableLayout kGeActivityLayout;  // GEACT, table id 10297

ZV_LAYOUT_OBJECT(GeActivityObject, kGeActivityLayout, ZV_GEACTIVITY_FIELDS)

extern const TzvTableClassInfo k_TTableGeActivityClass;

class _TTableGeActivityLink;
class _TTableGeReminders;

// "GEACT.DAT", table id 10297. Index 1 is Name, 2 StartTime, 3 (TypeID, StartTime), 4 (StatusID,
// StartTime), 5 (Founder, StartTime), 6 (Supervisor, StartTime); Supervisor and Founder are
// right-justified employee numbers. A new activity is of type and status 1 and starts at the next
// half hour for an hour. Choosing a completed status sets CompletePercent to 100, status 1 to 0; a
// CompletePercent outside 0 to 100 raises at once. Posting with Remind on gives every user linked
// to the supervisor, the founder or an employee link a reminder row of the activity (reminder type
// 0, LinkRecId the activity), moved with RemindTime and removed when Remind goes off or the
// activity is deleted; row and reminders are written in one transaction. Shown rows follow
// fShowCompleted and fShowNotCompleted while the table is filtered. Used on the thread of its
// database, which must be the facade.
class _TTableGeActivity : public TzvRecordTable<GeActivityObject> {
public:
  explicit _TTableGeActivity(TzvDatabase* database = nullptr);
  ~_TTableGeActivity() override;

  // "eftir <n> mínutur": the whole minutes from now until StartTime (truncated toward zero), or
  // what OnGetDueTimeString makes of them when a process has set it.
  std::string GetDueTimeString();
  // The process-wide wording of the minutes to an activity's start; empty for the standard text.
  static std::function<std::string(int32_t minutes)> OnGetDueTimeString;

  // Records the link table that follows this table (none to forget it); the link table calls it.
  void LinkGeActivityLink(_TTableGeActivityLink* link) { fTableGeActivityLink = link; }
  // Deletes every reminder of the current activity, in one transaction.
  void RemoveLinkRecords();

  bool fShowCompleted = true;
  bool fShowNotCompleted = true;

protected:
  void DoCreateFields() override;
  void DoOnNewRecord() override;
  void DoFieldChange(TzvField& field) override;
  void DoOnLookupfields() override;
  void InternalPost() override;
  void InternalDelete() override;

private:
  // Raises "Klárað verður að vera milli 0 og 100" for a CompletePercent outside 0 to 100.
  void CheckCompletePercent();
  void AddLinkRecords();
  void ChangeLinkRecordsTime();
  _TTableGeReminders& OpenRemindersTable();
  _TTableGeActivityLink& OpenPrivateActiveLinkTable();

  std::unique_ptr<_TTableGeActivityLink> fPrivTableGeActivityLink;
  std::unique_ptr<_TTableGeReminders> fTableGeReminders;
  _TTableGeActivityLink* fTableGeActivityLink = nullptr;  // the link table following this one
};

}  // namespace zv
