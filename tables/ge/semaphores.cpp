// Cross-process semaphores and the record-lock questions: a job that may run in one process per
// company at a time holds a no-wait multiple-record lock on a dedicated control-number row; the
// kernel drops it with the process, so a crashed job never leaves its semaphore taken.
#include "tables/ge/semaphores.h"

#include <utility>

#include "engine/db_error.h"
#include "engine/other_user_refusals.h"
#include "engine/zv_field.h"
#include "facade/control_rows.h"
#include "facade/default_database.h"
#include "facade/settings_rows.h"
#include "foundation/exception.h"
#include "foundation/log_session.h"
#include "foundation/message_boxes.h"
#include "foundation/user_texts.h"
#include "tables/ge/control_tables.h"
#include "vocabulary/number_series.h"
#include "vocabulary/setting_keys.h"
#include "tables/ge/ge_shared_tables.h"

namespace zv {

using settings_rows::FindRow;

namespace {

constexpr int32_t kSOAutoAllocationSemaphore = 20584;
constexpr int32_t kUnimazeRetreiveSemaphore = 25910;
constexpr int32_t kInsertFromUBLSemaphore = 25911;

// The semaphore row of control number `constant`, made when missing, with the shared table on it.
_TTableGeControlNumbers& SemaphoreRow(TzvDefaultDatabase& db, int32_t constant) {
  control_rows::FindOrMakeRow(gCoreControlNumberRows(db), GetControlNumberKey(constant),
                              GetControlNumberKeyDefaultValue(constant));
  return *GetGeControlNumbersTable(db);
}

// Whether the row of `constant` exists and a lock of another user is on it.
bool HeldByOther(TzvDefaultDatabase& db, int32_t constant) {
  _TTableGeControlNumbers& t = *GetGeControlNumbersTable(db);
  return FindRow(t, {GetControlNumberKey(constant)}) && db.isRecordLocked(t, false, true);
}

// Takes the semaphore of `constant` unless another user holds it; true when held now.
bool TakeSemaphore(TzvDefaultDatabase& db, int32_t constant, int32_t& bookmark) {
  _TTableGeControlNumbers& t = SemaphoreRow(db, constant);
  if (db.isRecordLocked(t, false, true)) return false;
  try {
    bookmark = t.Lock(lmM_NOWAIT_LOCK).RecPtr;
  } catch (const EzvDatabaseError& e) {
    // Another user took it between the question and the lock: it is taken, as when asked first.
    if (HeldByAnotherUser(e)) return false;
    throw;
  }
  return bookmark != 0;
}

// Frees a semaphore's lock; the bookmark is 0 afterwards even when the release fails.
void ReleaseSemaphore(TzvDefaultDatabase& db, int32_t& bookmark) {
  const int32_t held = std::exchange(bookmark, 0);
  if (held != 0) GetGeControlNumbersTable(db)->UnLock(held);
}

// The modifier of the row the shared control-number table stands on; empty when it stands on
// none or cannot be read.
std::string RowModifier(TzvDefaultDatabase& db) noexcept {
  try {
    return GetGeControlNumbersTable(db)->Obj().RecordModifier->AsString();
  } catch (...) {
    return {};
  }
}

// Runs a semaphore operation whose failures are reported as one fixed text naming the row's
// modifier.
template <class F>
auto WithRowModifierError(TzvDefaultDatabase& db, const char* text, int textNumber, F&& operation)
    -> decltype(operation()) {
  try {
    return operation();
  } catch (...) {
    throw Exception(zvFormatString(text, {RowModifier(db)}, textNumber));
  }
}

// Runs an operation of the DbSemaphore family: a failure is traced and raised again as the fixed
// text with the caught message.
template <class F>
auto WithCaughtError(const char* text, int textNumber, F&& operation) -> decltype(operation()) {
  try {
    return operation();
  } catch (const std::exception& e) {
    MainLogSession().LogError(e.what());
    RaiseWithStatusOf(e, zvFormatString(text, {UserTextOf(e)}, textNumber));
  }
}

}  // namespace

// ---- Sales auto-allocation

bool SOAutoAllocationSemaphoreOn(TzvDefaultDatabase& db, int32_t actionIfFail) {
  _TTableGeControlNumbers& t = SemaphoreRow(db, kSOAutoAllocationSemaphore);
  if (db.isRecordLocked(t, false, true)) {
    std::string text =
        SOAutoAllocationSemaphoreFailMessage(db, 1, t.Obj().RecordModifier->AsString());
    if (actionIfFail == 1) {
      ErrorBox(text);
      return false;
    }
    if (actionIfFail == 2) throw Exception(text);
  }
  db.fSOAutoAllocationBookmark = t.Lock(lmM_NOWAIT_LOCK).RecPtr;
  return db.fSOAutoAllocationBookmark != 0;
}

bool SOAutoAllocationSemaphoreInProcess(TzvDefaultDatabase& db, int32_t actionIfFail) {
  if (!HeldByOther(db, kSOAutoAllocationSemaphore)) return false;
  std::string text = SOAutoAllocationSemaphoreFailMessage(
      db, 1, GetGeControlNumbersTable(db)->Obj().RecordModifier->AsString());
  if (actionIfFail == 1) ErrorBox(text);
  if (actionIfFail == 2) throw Exception(text);
  return true;
}

void SOAutoAllocationSemaphoreOnOff(TzvDefaultDatabase& db) {
  ReleaseSemaphore(db, db.fSOAutoAllocationBookmark);
}

std::string SOAutoAllocationSemaphoreFailMessage(TzvDefaultDatabase&,
                                                 int32_t actionIfFailMessageId,
                                                 const std::string& detailFailText) {
  if (actionIfFailMessageId != 1) return {};
  return "Autoallocation in process. Can not proceed. " + detailFailText;
}

// ---- Received e-documents

bool UnimazeRetreiveSemaphoreOn(TzvDefaultDatabase& db) {
  return WithRowModifierError(db, "Error in UnimazeRetreiveSemaphoreOn: %s", 3041827, [&] {
    return TakeSemaphore(db, kUnimazeRetreiveSemaphore, db.fUnimazeRetreiveSemaphoreBookmark);
  });
}

bool UnimazeRetreiveSemaphoreInProcess(TzvDefaultDatabase& db) {
  return WithRowModifierError(db, "Error in UnimazeRetreiveSemaphoreInProcess: %s", 3041826,
                              [&] { return HeldByOther(db, kUnimazeRetreiveSemaphore); });
}

void UnimazeRetreiveSemaphoreOff(TzvDefaultDatabase& db) {
  ReleaseSemaphore(db, db.fUnimazeRetreiveSemaphoreBookmark);
}

bool InsertFromUBLSemaphoreOn(TzvDefaultDatabase& db) {
  return WithRowModifierError(db, "Error in InsertFromUBLSemaphoreOn: %s", 3041829, [&] {
    return TakeSemaphore(db, kInsertFromUBLSemaphore, db.fInsertFromUBLSemaphoreBookmark);
  });
}

bool InsertFromUBLSemaphoreInProcess(TzvDefaultDatabase& db) {
  return WithRowModifierError(db, "Error in InsertFromUBLSemaphoreInProcess: %s", 3041828,
                              [&] { return HeldByOther(db, kInsertFromUBLSemaphore); });
}

void InsertFromUBLSemaphoreOff(TzvDefaultDatabase& db) {
  ReleaseSemaphore(db, db.fInsertFromUBLSemaphoreBookmark);
}

// ---- Any control number

bool DbSemaphoreOn(TzvDefaultDatabase& db, int32_t theSemaphoreConstantKey,
                   int32_t& theSemaphoreBookmark) {
  return WithCaughtError("Error in DbSemaphoreOn: %s", 3043118, [&] {
    return TakeSemaphore(db, theSemaphoreConstantKey, theSemaphoreBookmark);
  });
}

bool DbSemaphoreInProcess(TzvDefaultDatabase& db, int32_t theSemaphoreConstantKey) {
  return WithCaughtError("Error in DbSemaphoreInProcess: %s", 3043117,
                         [&] { return HeldByOther(db, theSemaphoreConstantKey); });
}

void DbSemaphoreOff(TzvDefaultDatabase& db, int32_t& theSemaphoreBookmark) {
  WithCaughtError("Error in DbSemaphoreOff: %s", 3043118,
                  [&] { ReleaseSemaphore(db, theSemaphoreBookmark); });
}

}  // namespace zv
