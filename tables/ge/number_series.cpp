// Number series and text numbers: running numbers handed out under a record lock on their row, so
// that no two processes give the same number, and the text numbers kept in control strings.
#include "tables/ge/number_series.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "engine/db_error.h"
#include "engine/other_user_refusals.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "facade/settings_rows.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "engine/key_value_lock.h"
#include "tables/ge/control_tables.h"
#include "vocabulary/number_series.h"
#include "vocabulary/setting_keys.h"
#include "tables/ge/ge_shared_tables.h"

namespace zv {

using settings_rows::FindRow;

namespace {

// Series and settings this unit names.
constexpr int32_t kSeriesApplicationNumber = 40;

// How often a counter meets a locked row (or a row another process made first) before the
// engine's error goes to the caller. A waiting lock that ran out is not tried again: it waited
// the record manager's whole bound already.
constexpr int kCounterRetries = 5;
constexpr int16_t kStatusDuplicateKey = 5;

// Ends a write that failed: the pending edit or insert is dropped and a lock taken for it freed.
// The release may fail too; the first error is the one the caller hears of.
void AbandonWrite(TzvTable& table, int32_t& bookmark) {
  if (table.State() == dsEdit || table.State() == dsInsert) table.Cancel();
  if (bookmark != 0) {
    try {
      table.UnLock(bookmark);
    } catch (...) {
    }
    bookmark = 0;
  }
}

// Runs a write that locks its row; on any error the write is abandoned and the error raised.
template <class F>
auto GuardedWrite(TzvTable& table, int32_t& bookmark, F&& write) -> decltype(write()) {
  try {
    return write();
  } catch (...) {
    AbandonWrite(table, bookmark);
    throw;
  }
}

// Whether the row at `position` is held by the caller's LockGeNumbersRecord (then a draw on it
// must not free it).
bool HeldByCaller(const std::vector<int32_t>& held, int32_t position) {
  return std::find(held.begin(), held.end(), position) != held.end();
}

std::string FundApplicationKey(const std::string& fundCode) {
  return GetNumberKey(kSeriesApplicationNumber) + "-" + ISLUppercaseString(fundCode);
}

// Finds the series row of `key`; when there is none, takes the lock of the key first (held until
// the caller's transaction ends) and looks again: two users making one missing row inside their
// transactions would both find none, both insert it, and the later commit fail on its key.
bool FindRowOrHoldItsKey(_TTableGeNumbers& t, const std::string& key, std::optional<TKeyValueHold>& hold) {
  if (FindRow(t, {key})) return true;
  hold.emplace(t, key);
  return FindRow(t, {key});
}

// The series named in words for a refusal: a series of the system by its words, a fund's
// application numbers by the fund, else the words its caller gave as the new row's comment.
std::string SeriesWords(const std::string& key, const std::string& comment) {
  if (std::string words = GetNumberWordsOfKey(key); !words.empty()) return words;
  const std::string fundPrefix = GetNumberKey(kSeriesApplicationNumber) + "-";
  if (key.rfind(fundPrefix, 0) == 0)
    return GetNumberWords(kSeriesApplicationNumber) + " sjóðsins " + key.substr(fundPrefix.size());
  return comment;
}

}  // namespace

int32_t GetNextGeNumbersByKey(TzvDefaultDatabase& db, const std::string& key,
                              const std::string& comment) {
  _TTableGeNumbers* t = GetGeNumbersTable(db);
  for (int retries = 0;; ++retries) {
    int32_t bookmark = 0;
    bool waiting = false;
    // A series' first number is drawn under a lock of its key, held until the transaction ends:
    // two users drawing it at once inside their transactions would both find no row, both make
    // it with 1, and the later commit fail on its key.
    std::optional<TKeyValueHold> firstDraw;
    try {
      bool found = FindRow(*t, {key});
      if (!found) {
        waiting = true;
        firstDraw.emplace(*t, key);
        waiting = false;
        found = FindRow(*t, {key});
      }
      if (found) {
        // The lock comes before the read that counts: the row is read afresh by the edit, and
        // nobody else can change it while it is held.
        waiting = true;
        bookmark = t->Lock(lmM_WAIT_LOCK).RecPtr;
        waiting = false;
        if (HeldByCaller(db.fHeldGeNumbersLocks, bookmark)) bookmark = 0;
        t->Edit();
        // A series at the last number its field holds refuses in words instead of wrapping.
        const int32_t number = NextCounterNumber(t->Obj().Number->AsInteger(), SeriesWords(key, comment), key);
        t->Obj().Number->SetAsInteger(number);
        t->Post();
        if (bookmark != 0) t->UnLock(std::exchange(bookmark, 0));
        return number;
      }
      t->Insert();
      t->Obj().Key->SetAsString(key);
      t->Obj().Comment->SetAsString(comment);
      t->Obj().Number->SetAsInteger(1);
      t->Post();
      return 1;
    } catch (const EzvDatabaseError& e) {
      AbandonWrite(*t, bookmark);
      if (waiting && HeldByAnotherUser(e)) RaisePostedByAnotherUser(e);
      // A row another process inserted first exists now: counting on it is the same as a retry
      // after a lock conflict.
      const bool again =
          (e.ErrorNumber == rmstatus::RecordInUse && !waiting) || e.ErrorNumber == kStatusDuplicateKey;
      if (!again || retries >= kCounterRetries) throw;
    } catch (...) {
      AbandonWrite(*t, bookmark);
      throw;
    }
  }
}

int32_t GetNextGeNumbers(TzvDefaultDatabase& db, int32_t index) {
  return GetNextGeNumbersByKey(db, GetNumberKey(index), GetNumberComment(index));
}

int32_t GetGeNumbers(TzvDefaultDatabase& db, int32_t index) {
  _TTableGeNumbers* t = GetGeNumbersTable(db);
  return FindRow(*t, {GetNumberKey(index)}) ? t->Obj().Number->AsInteger() : 0;
}

void SetGeNumbers(TzvDefaultDatabase& db, int32_t index, int32_t value) {
  _TTableGeNumbers* t = GetGeNumbersTable(db);
  const std::string key = GetNumberKey(index);
  int32_t bookmark = 0;
  std::optional<TKeyValueHold> firstRow;
  GuardedWrite(*t, bookmark, [&] {
    if (FindRowOrHoldItsKey(*t, key, firstRow)) {
      bookmark = t->Lock(lmM_WAIT_LOCK).RecPtr;
      if (HeldByCaller(db.fHeldGeNumbersLocks, bookmark)) bookmark = 0;
      t->Edit();
      t->Obj().Number->SetAsInteger(value);
      t->Post();
      if (bookmark != 0) t->UnLock(std::exchange(bookmark, 0));
      return;
    }
    t->Insert();
    t->Obj().Key->SetAsString(key);
    t->Obj().Comment->SetAsString(GetNumberComment(index));
    t->Obj().Number->SetAsInteger(value);
    t->Post();
  });
}

namespace {

// Changes the series' number under its row's waiting lock (a lock the caller holds through
// LockGeNumbersRecord stays held): `change` gets the number as read under the lock and answers
// the new one, or none to leave it. False without a row or when nothing was changed.
template <class F>
bool ChangeGeNumbersLocked(TzvDefaultDatabase& db, int32_t index, F&& change) {
  _TTableGeNumbers* t = GetGeNumbersTable(db);
  if (!FindRow(*t, {GetNumberKey(index)})) return false;
  int32_t bookmark = 0;
  return GuardedWrite(*t, bookmark, [&] {
    bookmark = t->Lock(lmM_WAIT_LOCK).RecPtr;
    if (HeldByCaller(db.fHeldGeNumbersLocks, bookmark)) bookmark = 0;
    t->Edit();
    const std::optional<int32_t> value = change(t->Obj().Number->AsInteger());
    if (value) {
      t->Obj().Number->SetAsInteger(*value);
      t->Post();
    } else {
      t->Cancel();
    }
    if (bookmark != 0) t->UnLock(std::exchange(bookmark, 0));
    return value.has_value();
  });
}

}  // namespace

bool ReturnGeNumber(TzvDefaultDatabase& db, int32_t index, int32_t number) {
  if (GetGeNumbers(db, index) != number) return false;
  return ChangeGeNumbersLocked(db, index, [number](int32_t stored) -> std::optional<int32_t> {
    if (stored != number) return std::nullopt;
    return number - 1;
  });
}

bool StepBackGeNumbers(TzvDefaultDatabase& db, int32_t index) {
  return ChangeGeNumbersLocked(db, index, [](int32_t stored) -> std::optional<int32_t> {
    if (stored <= 0) return std::nullopt;
    return stored - 1;
  });
}

void LockGeNumbersRecord(TzvDefaultDatabase& db, bool wait, int32_t geNumber,
                         int32_t& lockBookmark) {
  lockBookmark = 0;
  _TTableGeNumbers* t = GetGeNumbersTable(db);
  const std::string key = GetNumberKey(geNumber);
  std::optional<TKeyValueHold> firstRow;
  if (!FindRowOrHoldItsKey(*t, key, firstRow)) {
    int32_t none = 0;
    GuardedWrite(*t, none, [&] {
      t->Insert();
      t->Obj().Key->SetAsString(key);
      t->Obj().Comment->SetAsString(GetNumberComment(geNumber));
      t->Post();
    });
    if (!FindRow(*t, {key}))
      throw Exception(zvFormatString("Finn ekki %s til færslulæsingar.", {key}, 3028823));
  }
  if (!wait) {
    isRecordLocked(db, geNumber, true);  // raises when another user holds the row
    FindRow(*t, {key});
    lockBookmark = t->Lock(lmM_NOWAIT_LOCK).RecPtr;
  } else {
    lockBookmark = t->Lock(lmM_WAIT_LOCK).RecPtr;
  }
  db.fHeldGeNumbersLocks.push_back(lockBookmark);
}

void UnLockGeNumbersRecord(TzvDefaultDatabase& db, int32_t lockBookmark) {
  if (lockBookmark == 0) return;
  auto it = std::find(db.fHeldGeNumbersLocks.begin(), db.fHeldGeNumbersLocks.end(), lockBookmark);
  if (it != db.fHeldGeNumbersLocks.end()) db.fHeldGeNumbersLocks.erase(it);
  // The same row locked twice stays locked until its last holder lets go.
  if (HeldByCaller(db.fHeldGeNumbersLocks, lockBookmark)) return;
  GetGeNumbersTable(db)->UnLock(lockBookmark);
}

// ---- Running numbers in company control numbers

int32_t GetNextGeCtrlNumberLocked(TzvDefaultDatabase& db, int32_t index) {
  const std::string key = GetControlNumberKey(index);
  const int32_t number = *ChangeGeCtrlNumberExLocked(
      db, key, GetControlNumberKeyDefaultValue(index),
      [&](int32_t stored) -> std::optional<int32_t> {
        return NextCounterNumber(stored, GetControlNumberCounterWords(index), key);
      });
  db.NumberStoreValueMap(index, number);
  return number;
}

bool StepBackGeCtrlNumberLocked(TzvDefaultDatabase& db, int32_t index, int32_t given) {
  _TTableGeControlNumbers* t = GetGeControlNumbersTable(db);
  if (!FindRow(*t, {GetControlNumberKey(index)})) return false;
  int32_t bookmark = 0;
  bool stepped = false;
  const int32_t stored = GuardedWrite(*t, bookmark, [&] {
    bookmark = t->Lock(lmM_WAIT_LOCK).RecPtr;
    t->Edit();
    int32_t value = t->Obj().Number->AsInteger();
    if (value == given) {
      stepped = true;
      value = std::max(given - 1, 0);
      t->Obj().Number->SetAsInteger(value);
      t->Post();
    } else {
      t->Cancel();
    }
    t->UnLock(std::exchange(bookmark, 0));
    return value;
  });
  db.NumberStoreValueMap(index, stored);
  return stepped;
}

// ---- Application numbers

int32_t GetNextApplicationNumber(TzvDefaultDatabase& db, const std::string& fundCode) {
  if (db.GetGeCtrlNumber(setting::kUseFundApplicationNumber) == 0)
    return GetNextGeNumbers(db, kSeriesApplicationNumber);
  if (fundCode.empty()) return 0;
  return GetNextGeNumbersByKey(db, FundApplicationKey(fundCode),
                               GetNumberComment(kSeriesApplicationNumber));
}

int32_t GetCurrentApplicationNumber(TzvDefaultDatabase& db, const std::string& fundCode) {
  _TTableGeNumbers* t = GetGeNumbersTable(db);
  return FindRow(*t, {FundApplicationKey(fundCode)}) ? t->Obj().Number->AsInteger() : 0;
}

void PutCurrentApplicationNumber(TzvDefaultDatabase& db, const std::string& fundCode,
                                 int32_t number) {
  if (fundCode.empty()) return;
  _TTableGeNumbers* t = GetGeNumbersTable(db);
  const std::string key = FundApplicationKey(fundCode);
  settings_rows::WriteRow(
      *t, {key},
      [&] {
        t->Obj().Key->SetAsString(key);
        t->Obj().Comment->SetAsString(GetNumberComment(kSeriesApplicationNumber));
      },
      [&] { t->Obj().Number->SetAsInteger(number); });
}

// ---- Text numbers in control strings

namespace {

// Counts the text of a control-string row on under a waiting lock on the row; "" without a row.
// With update false the new text is only computed.
std::string NextTextNumber(_TTableGeControlStrings& t, const std::string& key, int width,
                           bool update) {
  if (!FindRow(t, {key})) return {};
  if (!update) return IncNumberStringTail(t.Obj().Text->AsString(), width);
  int32_t bookmark = 0;
  return GuardedWrite(t, bookmark, [&] {
    // Counted from the row as the lock re-reads it, so two processes never get the same text.
    bookmark = t.Lock(lmM_WAIT_LOCK).RecPtr;
    t.Edit();
    std::string next = IncNumberStringTail(t.Obj().Text->AsString(), width);
    t.Obj().Text->SetAsString(next);
    t.Post();
    t.UnLock(std::exchange(bookmark, 0));
    return next;
  });
}

}  // namespace

std::string NextControlStringNumber(TzvDefaultDatabase& db, int32_t ctrlString, int width,
                                    bool doUpdate) {
  std::string next = NextTextNumber(*GetGeControlStringsTable(db), GetControlStringKey(ctrlString),
                                    width, doUpdate);
  // The cached text, if any, is no longer the stored one.
  if (doUpdate) db.ForgetStringStoreValue(ctrlString);
  return next;
}

std::string NextSpecialVoucherNumber(TzvDefaultDatabase& db, int32_t ctrlString, bool doUpdate) {
  return NextControlStringNumber(db, ctrlString, 10, doUpdate);
}

void RestoreSpecialVoucherNumber(TzvDefaultDatabase& db, int32_t ctrlString,
                                 const std::string& voucher) {
  _TTableGeControlStrings* t = GetGeControlStringsTable(db);
  if (!FindRow(*t, {GetControlStringKey(ctrlString)})) return;
  if (StringMin(t->Obj().Text->AsString(), voucher) != 0) return;
  int32_t bookmark = 0;
  GuardedWrite(*t, bookmark, [&] {
    bookmark = t->Lock(lmM_WAIT_LOCK).RecPtr;
    t->Edit();
    // Only the number still current is stepped back: one handed out meanwhile stays given.
    if (StringMin(t->Obj().Text->AsString(), voucher) == 0) {
      t->Obj().Text->SetAsString(DecNumberStringTail(t->Obj().Text->AsString(), 10));
      t->Post();
    } else {
      t->Cancel();
    }
    t->UnLock(std::exchange(bookmark, 0));
  });
  db.ForgetStringStoreValue(ctrlString);
}

// ---- Locks on series rows

bool isRecordLocked(TzvDefaultDatabase& db, int32_t geNumber, bool raiseException) {
  _TTableGeNumbers* t = GetGeNumbersTable(db);
  if (!FindRow(*t, {GetNumberKey(geNumber)})) return false;
  return db.isRecordLocked(*t, raiseException, false);
}

}  // namespace zv
