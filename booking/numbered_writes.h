// A new record numbered from a series inside its own transaction: on a company's first draw, or
// when another desk's write meets it, the commit clashes (a duplicate key, a record in use, a
// record changed since read). The whole transaction was rolled back, the number given back with
// it: the work is run again from the start.
#pragma once

#include "engine/db_error.h"
#include "engine/record_manager_call.h"

namespace zv {

constexpr int kNumberedWriteAttempts = 5;

// Whether the error is another desk's write met at the same moment.
inline bool ClashWithAnotherDesk(const EzvDatabaseError& e) {
  return e.ErrorNumber == rmstatus::DuplicateKey || e.ErrorNumber == rmstatus::RecordInUse ||
         e.ErrorNumber == rmstatus::Conflict;
}

// Runs work (one whole transaction) up to kNumberedWriteAttempts times while it fails by a clash;
// any other error, or the last clash, goes to the caller.
template <class F>
void RunNumberedWrite(F&& work) {
  for (int attempt = 1;; ++attempt) {
    try {
      work();
      return;
    } catch (const EzvDatabaseError& e) {
      if (!ClashWithAnotherDesk(e) || attempt >= kNumberedWriteAttempts) throw;
    }
  }
}

}  // namespace zv
