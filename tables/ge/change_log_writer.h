// The change log's writer: the entry of an edit (the old values of the fields that changed) or a
// delete (the values the record held) of a table that keeps a change log, in the company's change
// log heads (GECHAHEA) and lines (GECHALIN). The facade core calls it through its
// change-log port (gFacadeWriteChangeLogEntry), and swallows what it raises.
#pragma once

#include "vocabulary/combo_types_0990_9999.h"

namespace zv {

class TzvDefaultDatabase;
class TzvTable;

// Writes the entry of the table's current record on the database's shared change-log tables, in
// the caller's transaction if any. Nothing for a table that skips that kind of change, or for an
// edit that changed no field. Raises what fails: a record without an entry key ("Finn ekki
// auðkenni fyrir færslu.") and the tables' errors, with a pending insert cancelled.
void WriteChangeLogEntry(TzvDefaultDatabase& db, TzvTable& table, TComboBox_DatabaseAction action);

}  // namespace zv
