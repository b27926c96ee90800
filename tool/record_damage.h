// Damaged records met by an action: a record whose bytes the record manager hands over whole but
// whose stored values cannot be read (a page overwritten with other bytes) is the damage of a
// record file, never an ordinary error of the company.
#pragma once

#include <functional>
#include <string>

namespace zv {

class TzvDatabase;
class TzvTable;

// Runs `read` on the table's current record. A stored value of the table's record that cannot be
// read (the engine's field error on a field of the table whose type has a value form) is raised
// again as the record manager's damaged-file status (2), naming the file, the record's position
// and the field, so that the company loop reports a damaged file and the run's exit code says so.
// Any other error passes unchanged.
void ReadRecordOrReportDamage(TzvTable& table, const std::function<void()>& read);

// Reads every record of the company's record file `fileName` ("GLTRANS.DAT"; the extension may be
// left out) on its first key, through a plain table of its own on `database` (no calculated field,
// no lookup), every field active. For an action that reads only some records of a file (a range,
// or the front of a key), called before it changes anything: a damaged record among the others
// raises the damaged-file status as the database's record check (or the record manager, for a
// lost record) finds it. Raises the engine's error when the file cannot be opened.
void ReadWholeRecordFile(TzvDatabase& database, const std::string& fileName);

}  // namespace zv
