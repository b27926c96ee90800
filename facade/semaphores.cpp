// Cross-process semaphores and the record-lock questions: a job that may run in one process per
// company at a time holds a no-wait multiple-record lock on a dedicated control-number row; the
// kernel drops it with the process, so a crashed job never leaves its semaphore taken.
#include <utility>

#include "engine/db_error.h"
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

namespace zv {

using settings_rows::FindRow;

namespace control_rows {

void FindOrMakeRow(_TTableGeControlNumbers& table, const std::string& key, int32_t number) {
  if (FindRow(table, {key})) return;
  try {
    table.Insert();
    table.Obj().Key->SetAsString(key);
    table.Obj().Number->SetAsInteger(number);
    table.Post();
  } catch (const EzvDatabaseError& e) {
    if (table.State() == dsInsert) table.Cancel();
    if (e.ErrorNumber != 5 || !FindRow(table, {key})) throw;  // 5: another process made it
    return;
  } catch (...) {
    if (table.State() == dsInsert) table.Cancel();
    throw;
  }
  FindRow(table, {key});
}

}  // namespace control_rows

namespace {

constexpr int32_t kSOAutoAllocationSemaphore = 20584;
constexpr int32_t kUnimazeRetreiveSemaphore = 25910;
constexpr int32_t kInsertFromUBLSemaphore = 25911;

// The semaphore row of control number `constant`, made when missing, with the shared table on it.
_TTableGeControlNumbers& SemaphoreRow(TzvDefaultDatabase& db, int32_t constant) {
  _TTableGeControlNumbers& t = *db.GetGeControlNumbersTable();
  control_rows::FindOrMakeRow(t, GetControlNumberKey(constant),
                              GetControlNumberKeyDefaultValue(constant));
  return t;
}

// Whether the row of `constant` exists and a lock of another user is on it.
bool HeldByOther(TzvDefaultDatabase& db, int32_t constant) {
  _TTableGeControlNumbers& t = *db.GetGeControlNumbersTable();
  return FindRow(t, {GetControlNumberKey(constant)}) && db.isRecordLocked(t, false, true);
}

// Takes the semaphore of `constant` unless another user holds it; true when held now.
bool TakeSemaphore(TzvDefaultDatabase& db, int32_t constant, int32_t& bookmark) {
  _TTableGeControlNumbers& t = SemaphoreRow(db, constant);
  if (db.isRecordLocked(t, false, true)) return false;
  bookmark = t.Lock(lmM_NOWAIT_LOCK).RecPtr;
  return bookmark != 0;
}

// Frees a semaphore's lock; the bookmark is 0 afterwards even when the release fails.
void ReleaseSemaphore(TzvDefaultDatabase& db, int32_t& bookmark) {
  const int32_t held = std::exchange(bookmark, 0);
  if (held != 0) db.GetGeControlNumbersTable()->UnLock(held);
}

// The modifier of the row the shared control-number table stands on; empty when it stands on
// none or cannot be read.
std::string RowModifier(TzvDefaultDatabase& db) noexcept {
  try {
    return db.GetGeControlNumbersTable()->Obj().RecordModifier->AsString();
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
    throw Exception(zvFormatString(text, {std::string(e.what())}, textNumber));
  }
}

}  // namespace

// ---- Record locks

bool TzvDefaultDatabase::isRecordLocked(TzvTable& table, bool raiseException, bool excludeSelf) {
  TzvLockInformation info{};
  const bool locked = RecordLocked(table, info, excludeSelf);
  if (locked && raiseException)
    throw Exception(zvFormatString("Ekki er hægt að vinna í þessari færslu þar sem hún er læst.%s%s",
                                   {std::string("\n"), LockInfoText(info)}, 3026402));
  return locked;
}

bool TzvDefaultDatabase::isRecordLocked(int32_t geNumber, bool raiseException) {
  _TTableGeNumbers* t = GetGeNumbersTable();
  if (!FindRow(*t, {GetNumberKey(geNumber)})) return false;
  return isRecordLocked(*t, raiseException, false);
}

bool TzvDefaultDatabase::isRecordLocked(TzvTableClass tableClass, int32_t recordId,
                                        bool raiseException) {
  std::unique_ptr<TzvTable> table = Factory(tableClass);
  if (!table->Findkey({Variant(recordId)})) {
    if (raiseException)
      throw Exception(zvFormatString("Færsla með auðkenni %s finnst ekki í %s",
                                     {std::to_string(recordId), table->DisplayName()}, 3026525));
    return true;
  }
  return isRecordLocked(*table, raiseException, false);
}

// ---- Sales auto-allocation

bool TzvDefaultDatabase::SOAutoAllocationSemaphoreOn(int32_t actionIfFail) {
  _TTableGeControlNumbers& t = SemaphoreRow(*this, kSOAutoAllocationSemaphore);
  if (isRecordLocked(t, false, true)) {
    std::string text = SOAutoAllocationSemaphoreFailMessage(1, t.Obj().RecordModifier->AsString());
    if (actionIfFail == 1) {
      ErrorBox(text);
      return false;
    }
    if (actionIfFail == 2) throw Exception(text);
  }
  fSOAutoAllocationBookmark = t.Lock(lmM_NOWAIT_LOCK).RecPtr;
  return fSOAutoAllocationBookmark != 0;
}

bool TzvDefaultDatabase::SOAutoAllocationSemaphoreInProcess(int32_t actionIfFail) {
  if (!HeldByOther(*this, kSOAutoAllocationSemaphore)) return false;
  std::string text = SOAutoAllocationSemaphoreFailMessage(
      1, GetGeControlNumbersTable()->Obj().RecordModifier->AsString());
  if (actionIfFail == 1) ErrorBox(text);
  if (actionIfFail == 2) throw Exception(text);
  return true;
}

void TzvDefaultDatabase::SOAutoAllocationSemaphoreOnOff() {
  ReleaseSemaphore(*this, fSOAutoAllocationBookmark);
}

std::string TzvDefaultDatabase::SOAutoAllocationSemaphoreFailMessage(
    int32_t actionIfFailMessageId, const std::string& detailFailText) {
  if (actionIfFailMessageId != 1) return {};
  return "Autoallocation in process. Can not proceed. " + detailFailText;
}

// ---- Received e-documents

bool TzvDefaultDatabase::UnimazeRetreiveSemaphoreOn() {
  return WithRowModifierError(*this, "Error in UnimazeRetreiveSemaphoreOn: %s", 3041827, [&] {
    return TakeSemaphore(*this, kUnimazeRetreiveSemaphore, fUnimazeRetreiveSemaphoreBookmark);
  });
}

bool TzvDefaultDatabase::UnimazeRetreiveSemaphoreInProcess() {
  return WithRowModifierError(*this, "Error in UnimazeRetreiveSemaphoreInProcess: %s", 3041826,
                              [&] { return HeldByOther(*this, kUnimazeRetreiveSemaphore); });
}

void TzvDefaultDatabase::UnimazeRetreiveSemaphoreOff() {
  ReleaseSemaphore(*this, fUnimazeRetreiveSemaphoreBookmark);
}

bool TzvDefaultDatabase::InsertFromUBLSemaphoreOn() {
  return WithRowModifierError(*this, "Error in InsertFromUBLSemaphoreOn: %s", 3041829, [&] {
    return TakeSemaphore(*this, kInsertFromUBLSemaphore, fInsertFromUBLSemaphoreBookmark);
  });
}

bool TzvDefaultDatabase::InsertFromUBLSemaphoreInProcess() {
  return WithRowModifierError(*this, "Error in InsertFromUBLSemaphoreInProcess: %s", 3041828,
                              [&] { return HeldByOther(*this, kInsertFromUBLSemaphore); });
}

void TzvDefaultDatabase::InsertFromUBLSemaphoreOff() {
  ReleaseSemaphore(*this, fInsertFromUBLSemaphoreBookmark);
}

// ---- Any control number

bool TzvDefaultDatabase::DbSemaphoreOn(int32_t theSemaphoreConstantKey,
                                       int32_t& theSemaphoreBookmark) {
  return WithCaughtError("Error in DbSemaphoreOn: %s", 3043118, [&] {
    return TakeSemaphore(*this, theSemaphoreConstantKey, theSemaphoreBookmark);
  });
}

bool TzvDefaultDatabase::DbSemaphoreInProcess(int32_t theSemaphoreConstantKey) {
  return WithCaughtError("Error in DbSemaphoreInProcess: %s", 3043117,
                         [&] { return HeldByOther(*this, theSemaphoreConstantKey); });
}

void TzvDefaultDatabase::DbSemaphoreOff(int32_t& theSemaphoreBookmark) {
  WithCaughtError("Error in DbSemaphoreOff: %s", 3043118,
                  [&] { ReleaseSemaphore(*this, theSemaphoreBookmark); });
}

}  // namespace zv
