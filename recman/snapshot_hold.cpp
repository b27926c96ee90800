// A read snapshot of a record file held between calls: SQLite keeps a connection's read
// transaction open while one of its statements has stepped and is not reset.
#include <sqlite3.h>

#include "recman/record_file.h"

namespace recman {

void RecordFile::HoldSnapshot() {
  // Inside a storage write the connection reads its own newest data anyway.
  if (held_ || WriteOpen()) return;
  if (!hold_) hold_ = std::make_unique<Statement>(db_, "SELECT 1 FROM file_spec WHERE id = 1");
  if (!*hold_) {
    hold_.reset();
    return;
  }
  if (sqlite3_step(hold_->get()) != SQLITE_ROW) {
    sqlite3_reset(hold_->get());
    return;
  }
  held_ = true;
  ++liveCursors_;
}

void RecordFile::ReleaseSnapshot() {
  if (!held_) return;
  sqlite3_reset(hold_->get());
  held_ = false;
  --liveCursors_;
}

}  // namespace recman
