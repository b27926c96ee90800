// The time clock's records: open stamps (an employee stamped in and not yet out), completed stamps
// (time-clock transactions with in and out times and the worked time split up), the transactions
// transferred on (posted, same layout) and the special payroll days. The times are computed by the
// modules that use the clock; these tables keep the rows, their notes and their checks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_GEOPENTIMECLOCK_FIELDS(F)   \
  ZV_SIMPLE_RECORD_HEADER(F)           \
  F(Employee, idtZString, 11)          \
  F(StampInDate, idtDate, 4)           \
  F(StampInTime, idtTime, 4)           \
  F(Dim1, idtZString, 11)              \
  F(Dim2, idtZString, 11)              \
  F(Dim3, idtZString, 11)              \
  F(JobNumber, idtZString, 13)         \
  F(PhaseId, idtZString, 11)           \
  F(TaskId, idtZString, 11)            \
  F(Text, idtZString, 81)              \
  F(ReasonCodeId, idtZString, 11)      \
  F(CreateMethod, idtCombo, 1)         \
  F(ModifiedMethod, idtCombo, 1)       \
  F(TransType, idtLongInt, 4)          \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_GETIMECLOCKTRANS_FIELDS(F)  \
  ZV_SIMPLE_RECORD_HEADER(F)           \
  F(Employee, idtZString, 11)          \
  F(StampInDate, idtDate, 4)           \
  F(StampInTime, idtTime, 4)           \
  F(StampOutDate, idtDate, 4)          \
  F(StampOutTime, idtTime, 4)          \
  F(OrgStampInDate, idtDate, 4)        \
  F(OrgStampInTime, idtTime, 4)        \
  F(OrgStampOutDate, idtDate, 4)       \
  F(OrgStampOutTime, idtTime, 4)       \
  F(WorkingTime, idtTime, 4)           \
  F(DayTime, idtTime, 4)               \
  F(OverTime, idtTime, 4)              \
  F(LunchBreak, idtTime, 4)            \
  F(OverTimeExtra, idtTime, 4)         \
  F(Bonus, idtTime, 4)                 \
  F(Dim1, idtZString, 11)              \
  F(Dim2, idtZString, 11)              \
  F(Dim3, idtZString, 11)              \
  F(JobNumber, idtZString, 13)         \
  F(PhaseId, idtZString, 11)           \
  F(TaskId, idtZString, 11)            \
  F(Text, idtZString, 81)              \
  F(TransType, idtLongInt, 4)          \
  F(ReasonCodeId, idtZString, 11)      \
  F(CreateMethod, idtCombo, 1)         \
  F(ModifiedMethod, idtCombo, 1)       \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_TCPRDAYS_FIELDS(F)          \
  ZV_SIMPLE_RECORD_HEADER(F)           \
  F(FDate, idtDate, 4)                 \
  F(Description, idtZString, 41)       \
  F(DayType, idtCombo, 1, 357)         \
  F(AllDayEvent, idtBoolean, 1)        \
  F(TimeFrom, idtTime, 4)              \
  F(TimeTo, idtTime, 4)                \
  F(IsMandatory, idtBoolean, 1)        \
  F(MandatoryHours, idtDouble, 8)      \
  F(DoNotUseEndField, idtByte, 1)

extern const TzvTableLayout kGEOpenTimeClockLayout;          // GEOTC, table id 10263
extern const TzvTableLayout kGETimeClockTransLayout;         // GETCTRNS, table id 10264
extern const TzvTableLayout kGEPTimeClockTransLayout;        // GEPTCTRN, table id 10292
extern const TzvTableLayout kGeTimeClockPayrollDaysLayout;   // TCPRDAYS, table id 10353

ZV_LAYOUT_OBJECT(GeOpenTimeClockObject, kGEOpenTimeClockLayout, ZV_GEOPENTIMECLOCK_FIELDS)
ZV_LAYOUT_OBJECT(GeTimeClockTransObject, kGETimeClockTransLayout, ZV_GETIMECLOCKTRANS_FIELDS)
ZV_LAYOUT_OBJECT(TCPrObject, kGeTimeClockPayrollDaysLayout, ZV_TCPRDAYS_FIELDS)

extern const TzvTableClassInfo k_TTableGEOpenTimeClockClass;
extern const TzvTableClassInfo k_TTableGETimeClockTransClass;
extern const TzvTableClassInfo k_TTableGEPTimeClockTransClass;
extern const TzvTableClassInfo k_TTableGeTimeClockPayrollDaysClass;

// Hours of a packed time (hour, minute, second and hundredths from the top byte down) as a
// floating number: 7:30 gives 7.5.
double zvTimeToDouble(uint32_t packedTime);

// What the open stamps and the transactions share: the employee's name and the stamp type's
// description, colour, pay code and department as calculated fields, and the stamp's note
// (MemoText: memo page 100 of sub-key 100 of the row). Posting a row with a Text adds a line
// "<stamp-in date> <stamp-in time> - <Text>" to its note; row and note are written in one
// transaction, and deleting the row deletes its memos with it, all or nothing.
class TzvTimeClockTable : public TzvTable {
public:
  explicit TzvTimeClockTable(TzvDatabase* database);

  TzvField* fMemoText = nullptr;

protected:
  void DoCreateFields() override;
  void DoOnLookupfields() override;
  void InternalPost() override;
  void InternalDelete() override;
  // The label text numbers of MemoText and of the lookup fields, which differ by table.
  struct TLabels {
    int32_t Memo, EmployeeName, TransTypeDesc, TransTypeColor, TransTypePaymCode, TransTypeDim1;
  };
  // Adds MemoText and the employee and stamp-type fields (a constructor calls it).
  void AddCommonCalcFields(const TLabels& labels);
};

// "GEOTC.DAT", table id 10263: open stamps. Index 1 is (Employee, StampInDate, StampInTime). At
// open, Dim1, Dim2, JobNumber and PhaseId are hidden unless the time clock uses them (company
// settings 17688, 17689, 17697, 17698 at 1 or 2), and Dim3 and TaskId always; their names are
// calculated fields present only when used. Choosing the employee fills an empty Dim1 with his
// department. Validate needs an employee.
class _TTableGEOpenTimeClock : public TzvRecordTable<GeOpenTimeClockObject, TzvTimeClockTable> {
public:
  explicit _TTableGEOpenTimeClock(TzvDatabase* database = nullptr);

  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void InternalOpen() override;
  void DoAfterOpen() override;
  void DoFieldChange(TzvField& field) override;
  void DoOnLookupfields() override;
};

// "GETCTRNS.DAT", table id 10264: completed stamps. Index 1 is (Employee, StampInDate,
// StampInTime), index 2 (StampInDate, Employee). WorkingTimeDouble is WorkingTime in hours.
class _TTableGETimeClockTrans : public TzvRecordTable<GeTimeClockTransObject, TzvTimeClockTable> {
public:
  explicit _TTableGETimeClockTrans(TzvDatabase* database = nullptr);

protected:
  _TTableGETimeClockTrans(TzvDatabase* database, const TzvTableLayout& layout);
  void DoOnLookupfields() override;
};

// "GEPTCTRN.DAT", table id 10292: transactions transferred on; the transactions' rules.
class _TTableGEPTimeClockTrans : public _TTableGETimeClockTrans {
public:
  explicit _TTableGEPTimeClockTrans(TzvDatabase* database = nullptr);
};

// "TCPRDAYS.DAT", table id 10353, change-logged: special payroll days. Index 1 is FDate. Validate
// needs a description and refuses a second row for a date.
class _TTableGeTimeClockPayrollDays : public TzvRecordTable<TCPrObject> {
public:
  static constexpr int kByFDate = 1;

  explicit _TTableGeTimeClockPayrollDays(TzvDatabase* database = nullptr);

  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  // A validated row is written under a lock of what its rule guards, the rule asked again there.
  void InternalPost() override;

private:
  // The rule's words when another row holds the value now, else empty.
  std::string TakenRefusal();
};

}  // namespace zv
