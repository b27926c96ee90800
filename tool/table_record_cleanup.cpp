// Change-log clean-up: deletes every change-log entry of the company written before a cut-off a
// number of months back, each entry's lines and head in one transaction of their own, so that a
// run stopped at any point leaves whole entries only and the next run finishes the work.
#include <memory>
#include <string>
#include <vector>

#include "dataset/variant.h"
#include "engine/table_open.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/convert.h"
#include "foundation/date_time.h"
#include "foundation/format.h"
#include "tables/ge/change_log.h"
#include "tool/actions.h"
#include "tool/param_manager.h"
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
  std::unique_ptr<TzvTable> headTable, lineTable, deleteTable;
  CreateOpenTable(&database, &k_TTableGeChangeHeadClass, headTable, false);
  CreateOpenTable(&database, &k_TTableGeChangeLineClass, lineTable, false);
  CreateOpenTable(&database, &k_TTableGeChangeHeadClass, deleteTable, false);
  auto& head = static_cast<_TTableGeChangeHead&>(*headTable);
  auto& lines = static_cast<_TTableGeChangeLine&>(*lineTable);
  // The old heads are found outside the deleting transactions, a batch at a time, and each is
  // deleted through a table of its own without a range: a read inside a transaction that holds
  // writes merges them with the stored records at every record it looks at, and a ranged table
  // reads ahead after every delete.
  constexpr size_t kBatch = 256;
  head.SetIndexNumber(3);
  head.SetRange({Variant::OfDate(fromDate)}, {Variant::OfDate(toDate)});
  head.First();
  out(Format("Cleaning up around : %s records", {std::to_string(head.EstimatedRecordCount())}));
  int count = 0;
  struct OldEntry {
    int32_t HeadId;
    TBookmark At;
  };
  std::vector<OldEntry> batch;
  while (!head.Eof()) {
    batch.clear();
    for (; !head.Eof() && batch.size() < kBatch; head.Next())
      batch.push_back({head.Obj().RecordId->AsInteger(), head.GetBookmark()});
    for (const OldEntry& entry : batch) {
      database.StartTransaction();
      try {
        lines.SetIndexNumber(0);
        lines.CancelRange();
        lines.SetRange({Variant(entry.HeadId)}, {Variant(entry.HeadId)});
        lines.First();
        while (!lines.Eof()) lines.Delete();
        out(Format("Deleting Record Id : %s", {std::to_string(entry.HeadId)}));
        deleteTable->GotoBookmark(entry.At);
        deleteTable->Delete();
        ++count;
        database.Commit();
      } catch (...) {
        database.Rollback();
        throw;
      }
    }
    // The batch is deleted: the walk goes on from the oldest entry left.
    head.First();
  }
  out(Format("Changes cleaned up : %s", {std::to_string(count)}));
}

void CleanUpChangeLogs(const TParamManager& params, TzvDefaultDatabase& database, const TToolWriter& out) {
  if (!params.ContainsKey("Changes") && !params.ContainsKey("ALL")) return;
  const std::string value = params.ContainsKey("Changes") ? params.GetValue("Changes") : std::string();
  const int months = value.empty() ? 6 : StrToInt(value);
  ClearRecordChangedRecords(database, EncodeDate(100, 1, 1), IncMonthDateTime(LocalNow(), -months), out);
}

}  // namespace zv
