// TzvTable: record locks. Callers lock the active record to guard work across connections and
// processes (counters, dedicated rows used as semaphores); the lock is the record manager's, taken
// by a read of the record with a lock bias.
#include <chrono>
#include <cstring>
#include <thread>

#include "engine/db_error.h"
#include "engine/other_user_refusals.h"
#include "engine/zv_table.h"

namespace zv {

namespace {
// A no-wait lock that finds the record in use tries again this often, this far apart.
constexpr int kLockRetries = 3;
constexpr auto kLockRetryPause = std::chrono::milliseconds(100);
}  // namespace

TzvTableBookmark TzvTable::Lock(TzvLockModes value) {
  TzvTableBookmark none{};
  if (value == lmNONE) return none;
  _myCheckBrowseMode();
  SetToStoredRecord(TDataSet::ActiveBuffer());
  fLockBookmark.RecPtr = 0;
  int32_t pos = 0;
  uint16_t length = 4;
  int16_t status = CallPervasive(rmop::GetPosition, fHandle, &pos, length, fKeyBuffer, fIndexNumber);
  if (status != 0)
    RefuseInRegister(RegisterName(), "Lock error. Bookmark error %d in table \"%s\"", {status, DirTableName()}, status);
  fLockBookmark.RecPtr = pos;
  const uint16_t operation = static_cast<uint16_t>(rmop::GetDirect + LockModeBias(value));
  // A waiting lock that answers 84 has waited the record manager's whole bound already: asked
  // again, the user would wait that long once more for each try.
  const bool waited = value == lmS_WAIT_LOCK || value == lmM_WAIT_LOCK;
  for (int retries = 0;; ++retries) {
    std::memcpy(fReadRecordBuffer.data(), &pos, 4);
    length = static_cast<uint16_t>(fRecRecordSize);
    status = CallPervasive(operation, fHandle, fReadRecordBuffer.data(), length, fKeyBuffer, fIndexNumber);
    if (status != rmstatus::RecordInUse || waited || retries >= kLockRetries) break;
    std::this_thread::sleep_for(kLockRetryPause);
  }
  if (status != 0) {
    // No lock was taken: the table must not claim one.
    fLockBookmark.RecPtr = 0;
    RefuseInRegister(RegisterName(), "Record locked [error %d] in table \"%s\".", {status, fDisplayName}, status);
  }
  fRecordInReadBuffer = true;
  fBufCount = 1;
  fMemoSize = length - fRecFixedSize;
  return fLockBookmark;
}

void TzvTable::UnLock(int32_t bookmark) {
  int32_t pos = bookmark != 0 ? bookmark : fLockBookmark.RecPtr;
  KeyBufferType key{};
  uint16_t length = 4;
  int16_t status = CallPervasive(rmop::Unlock, fHandle, &pos, length, key, -1);
  if (status != 0) DbError("Unlock error %d in table \"%s\"", {status, DirTableName()}, status);
  fLockBookmark.RecPtr = 0;
}

}  // namespace zv
