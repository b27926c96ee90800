// Change-log clean-up: deletes every change-log entry of the company written before a cut-off a
// number of months back, each entry's lines and head in one transaction of their own, so that a
// run stopped at any point leaves whole entries only and the next run finishes the work.
#include <cstdint>
#include <memory>
#include <string>

#include "dataset/variant.h"
#include "engine/db_error.h"
#include "engine/other_user_refusals.h"
#include "engine/table_open.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/convert.h"
#include "foundation/date_time.h"
#include "foundation/format.h"
#include "tables/ge/change_log.h"
#include "tool/actions.h"
#include "tool/param_manager.h"
#include "tool/record_damage.h"
#include "tool/table_record_cleanup.h"

namespace zv {

TDateTime IncMonthDateTime(TDateTime value, int months) {
  DateTimeParts p = DecodeDateTime(value);
  int month = p.Year * 12 + (p.Month - 1) + months;
  int year = month / 12;
  month = month % 12 + 1;
  int day = std::min(p.Day, DaysInMonth(year, month));
  return EncodeDateTime(year, month, day, p.Hour, p.Min, p.Sec, p.MSec);
}

void ClearRecordChangedRecords(TzvDefaultDatabase& database, TDateTime fromDate, TDateTime toDate,
                               const TToolWriter& out) {
  std::unique_ptr<TzvTable> headTable;
  CreateOpenTable(&database, &k_TTableGeChangeHeadClass, headTable, false);
  auto& head = static_cast<_TTableGeChangeHead&>(*headTable);
  // The clean-up reads only the heads before the cut-off and their lines: both files are read
  // through first, so that a damaged record among the others fails the company, not passes unseen.
  ReadWholeRecordFile(database, head.TableName());
  ReadWholeRecordFile(database, kGeChangeLineLayout.PhysicalName);
  head.SetIndexNumber(3);
  head.SetRange({Variant::OfDate(fromDate)}, {Variant::OfDate(toDate)});
  head.First();
  out(Format("Cleaning up around : %s records", {std::to_string(head.EstimatedRecordCount())}));
  int count = 0;
  while (!head.Eof()) {
    try {
      database.StartTransaction();
      TzvTableState undo;
      undo.OnExit([&] { database.Rollback(); });
      const int32_t headId = head.Obj().RecordId->AsInteger();
      out(Format("Deleting Record Id : %s", {std::to_string(headId)}));
      // The head's delete takes its lines with it, in this transaction: they are looked for once.
      head.Delete();
      ++count;
      database.Commit();
      undo.KeepChanges();
    } catch (const EzvDatabaseError& e) {
      // Another run deleting the same entries at once holds this one, or took it: it goes with
      // theirs, whole; this run goes on with the next.
      if (!HeldByAnotherUser(e) && !DeletedByAnotherUser(e)) throw;
      head.Next();
    }
  }
  out(Format("Changes cleaned up : %s", {std::to_string(count)}));
}

void CleanUpChangeLogs(const TParamManager& params, TzvDefaultDatabase& database, const TToolWriter& out) {
  if (!params.ContainsKey("Changes") && !params.ContainsKey("ALL")) return;
  const std::string value = params.ContainsKey("Changes") ? params.GetValue("Changes") : std::string();
  const int months = value.empty() ? 6 : StrToInt(value);
  const TDateTime first = EncodeDate(100, 1, 1);
  const TDateTime now = LocalNow();
  // Further back than the first day the log can hold nothing is older: the range is left empty
  // (the cut-off a millisecond before its start) instead of a date the calendar cannot hold.
  const DateTimeParts today = DecodeDateTime(now);
  const int64_t monthsSinceFirst = (int64_t{today.Year} - 100) * 12 + (today.Month - 1);
  const TDateTime cutOff = months > monthsSinceFirst ? first - 1 / 86400000.0 : IncMonthDateTime(now, -months);
  ClearRecordChangedRecords(database, first, cutOff, out);
}

}  // namespace zv
