// Number series (GENUMBER) and the text numbers kept in control strings: running numbers handed
// out under a record lock on their row, so that no two processes give the same number. Series
// indexes are the vocabulary's number-series constants.
#pragma once

#include <cstdint>
#include <string>

namespace zv {

class TzvDefaultDatabase;

// The next number of the series with this key text: its row is locked (waiting), re-read,
// increased and written; a missing row is made with the number 1. A lock conflict (status 84)
// is tried again up to five times; then, and on any other failure, the engine's error is raised
// with the pending change cancelled and the lock released.
int32_t GetNextGeNumbersByKey(TzvDefaultDatabase& db, const std::string& key,
                              const std::string& comment);
int32_t GetNextGeNumbers(TzvDefaultDatabase& db, int32_t index);
// The series' current number, 0 without a row; locks and writes nothing.
int32_t GetGeNumbers(TzvDefaultDatabase& db, int32_t index);
// Sets the series to value (an existing row under a waiting lock; a missing row is inserted).
void SetGeNumbers(TzvDefaultDatabase& db, int32_t index, int32_t value);
// Hands back the number a record took from the series: counts the series back by one only while
// it still stands at `number`, checked again under the row's waiting lock; a number drawn by
// anyone meanwhile stays given. Answers whether it counted back.
bool ReturnGeNumber(TzvDefaultDatabase& db, int32_t index, int32_t number);
// Steps the series back by one, not below 0, counting from the number read under the row's
// waiting lock: two users stepping back at once take two steps. A series without a row has handed
// out nothing and is left as it is. Answers whether it stepped back.
bool StepBackGeNumbers(TzvDefaultDatabase& db, int32_t index);
// Locks the series' row (made when missing) for a multi-step job; lockBookmark gets the lock's
// position (0 until it is taken). Without wait a row another user holds raises the
// locked-record message. Raises "Finn ekki %s til færslulæsingar." when no row can be made.
void LockGeNumbersRecord(TzvDefaultDatabase& db, bool wait, int32_t geNumber,
                         int32_t& lockBookmark);
// Releases a lock of LockGeNumbersRecord; 0 does nothing.
void UnLockGeNumbersRecord(TzvDefaultDatabase& db, int32_t lockBookmark);
// Company control numbers that hand out running numbers (fishing trips 120, prepayment periods
// 135): the row is locked (waiting) and read past the settings cache, increased and written, and
// the cache given the new value; a missing row starts from the setting's default. Two stations,
// or one whose cache is behind another's change, never get one number. A lock conflict is tried
// again as GetNextGeNumbers does.
int32_t GetNextGeCtrlNumberLocked(TzvDefaultDatabase& db, int32_t index);
// Steps the control number back by one (not below 0) when its stored value, read past the cache
// under the same lock, still equals `given`: the number given last is handed out again, one
// given since stays given. Answers whether it stepped back.
bool StepBackGeCtrlNumberLocked(TzvDefaultDatabase& db, int32_t index, int32_t given);
// Application numbers, by fund when company setting 24768 is on.
int32_t GetNextApplicationNumber(TzvDefaultDatabase& db, const std::string& fundCode);
int32_t GetCurrentApplicationNumber(TzvDefaultDatabase& db, const std::string& fundCode);
void PutCurrentApplicationNumber(TzvDefaultDatabase& db, const std::string& fundCode,
                                 int32_t number);
// Text numbers kept in company control strings: the stored text with its number tail counted up
// (`width` characters at most), written back under a waiting lock with doUpdate (and forgotten by
// the string cache); "" without a row. The modules' own counters (customer and vendor numbers,
// web-service vouchers) are built on it.
std::string NextControlStringNumber(TzvDefaultDatabase& db, int32_t ctrlString, int width,
                                    bool doUpdate);
// The same with 10 characters at most.
std::string NextSpecialVoucherNumber(TzvDefaultDatabase& db, int32_t ctrlString, bool doUpdate);
// Counts the stored text back by one when it still equals voucher (without regard to case).
void RestoreSpecialVoucherNumber(TzvDefaultDatabase& db, int32_t ctrlString,
                                 const std::string& voucher);

// The row of number series geNumber is locked by anyone but a fresh client; false without row.
bool isRecordLocked(TzvDefaultDatabase& db, int32_t geNumber, bool raiseException);

}  // namespace zv
