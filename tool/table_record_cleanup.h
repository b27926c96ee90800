// The change-log clean-up's pieces, for the action and for tests.
#pragma once

#include "foundation/date_time.h"
#include "tool/tool_program.h"

namespace zv {

class TzvDefaultDatabase;

// The date-time `months` calendar months later (earlier when negative), same day and time of day;
// a day the target month does not have becomes its last day.
TDateTime IncMonthDateTime(TDateTime value, int months);

// Deletes the change-log entries written from `fromDate` to `toDate` inclusive, oldest first: per
// entry its lines, a line "Deleting Record Id : %s", then its head, in one transaction. Prints the
// estimate before and the count after. An error rolls back that entry and is raised; entries
// committed before stay deleted.
void ClearRecordChangedRecords(TzvDefaultDatabase& database, TDateTime fromDate, TDateTime toDate,
                               const TToolWriter& out);

}  // namespace zv
