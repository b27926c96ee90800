// The project tables keep private tables of the jobs, employees and items their rows name, read
// again only when a row names another record.
#pragma once

#include <string>

namespace zv {

class TzvTable;

// Moves the open table to the record whose keyField equals value on the index; no read when its
// current record already has that key (blanks at either end aside). An unknown or blank value
// leaves an empty record, never the one read before.
void PjSeekCached(TzvTable& table, int index, const char* keyField, const std::string& value);

}  // namespace zv
