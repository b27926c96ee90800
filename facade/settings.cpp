// Company settings: control numbers and control strings with their caches.
#include <utility>

#include "facade/database_cache.h"
#include "engine/db_error.h"
#include "facade/facade_ports.h"
#include "engine/other_user_refusals.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "facade/settings_rows.h"
#include "foundation/user_texts.h"
#include "vocabulary/setting_keys.h"

namespace zv {

using settings_rows::FindRow;
using settings_rows::WriteRow;

// Reads and writes one company's control numbers and control strings, by setting index or by free
// string key. An index getter looks in its map first, then in the table row, then falls back to
// the setting's default. An index setter writes the row before the map. The float methods, the Ex
// methods and the locked change go straight to the table and leave the maps alone, so a remembered
// value stays until an index setter or ClearStoreValue replaces it.
std::string SettingKeyToWrite(int32_t index, const std::string& key) {
  if (key.empty())
    throw Exception(zvFormatString("Fastinn %s er ekki með neinn lykil skilgreindan.", {std::to_string(index)}, 3049393));
  return key;
}

// The empty key ends the test before FindRow runs, so the table then keeps its index and its
// position.
bool FindSettingRow(TzvTable& table, int byKey, const std::string& key) {
  return !key.empty() && FindRow(table, byKey, {key});
}

// Drops what was remembered from the tables, so that the next index read goes to the rows again.
void TzvDefaultDatabase::ClearStoreValue() {
  fNumberStoreValueMap.clear();
  fStringStoreValueMap.clear();
  fLocalCurrency.clear();
  fLastCurrencyDecimalsCode.clear();
  fLastCurrencyDecimalsKnown = false;
  fUserRightsCompaynlist.reset();
  fAllCompaniesOpenLogged = false;
  if (fDatabaseCache) fDatabaseCache->CleanupAllCache();
}

// --- Control numbers

int32_t TzvDefaultDatabase::GetGeCtrlNumber(int32_t index) {
  // Presence in the map decides, not the value: a remembered 0 is a hit and is not looked up
  // again.
  auto it = fNumberStoreValueMap.find(index);
  if (it != fNumberStoreValueMap.end()) return it->second;
  int32_t value = GetGeCtrlNumber_noMap(index);
  // A default is remembered just like a stored number, so a row added later by another process
  // shows up only after ClearStoreValue.
  fNumberStoreValueMap[index] = value;
  return value;
}

// A stored row wins over the default even when it holds 0. The number is read from the row on
// which FindSettingRow left the table.
int32_t TzvDefaultDatabase::GetGeCtrlNumber_noMap(int32_t index) {
  const TCoreControlNumberRows r = gCoreControlNumberRows(*this);
  if (FindSettingRow(*r.Table, r.ByKey, GetControlNumberKey(index))) return r.Number->AsInteger();
  return GetControlNumberKeyDefaultValue(index);
}

// The row is written first: when that raises, the map still holds the earlier number.
void TzvDefaultDatabase::SetGeCtrlNumber(int32_t index, int32_t value) {
  SetGeCtrlNumber_noMap(index, value);
  NumberStoreValueMap(index, value);
}

void TzvDefaultDatabase::SetGeCtrlNumber_noMap(int32_t index, int32_t value) {
  SetGeCtrlNumberEx(SettingKeyToWrite(index, GetControlNumberKey(index)), value);
}

// Tells a stored number from a default, which GetGeCtrlNumber cannot, and asks the table rather
// than the map.
bool TzvDefaultDatabase::GetGeCtrlNumberExists(int32_t index) {
  const TCoreControlNumberRows r = gCoreControlNumberRows(*this);
  return FindSettingRow(*r.Table, r.ByKey, GetControlNumberKey(index));
}

// Answers the number it has just stored: 41 in the row gives 42, which is written, remembered and
// returned. At the end of the range NextCounterNumber raises before anything is written.
int32_t TzvDefaultDatabase::GetNextGeCtrlNumber(int32_t index) {
  int32_t value =
      NextCounterNumber(GetGeCtrlNumber(index), GetControlNumberCounterWords(index), GetControlNumberKey(index));
  SetGeCtrlNumber(index, value);
  return value;
}

// The float has its own field in the row that also holds the integer, so the two values of one
// index are independent. Without a row the integer default is widened to double.
double TzvDefaultDatabase::GetGeCtrlFloatNumber(int32_t index) {
  const TCoreControlNumberRows r = gCoreControlNumberRows(*this);
  if (FindSettingRow(*r.Table, r.ByKey, GetControlNumberKey(index))) return r.FloatNumber->AsFloat();
  return GetControlNumberKeyDefaultValue(index);
}

void TzvDefaultDatabase::SetGeCtrlFloatNumber(int32_t index, double value) {
  const TCoreControlNumberRows r = gCoreControlNumberRows(*this);
  const std::string key = SettingKeyToWrite(index, GetControlNumberKey(index));
  // The first function runs only for a new row, the second for new and existing rows alike. An
  // existing row keeps its integer number.
  WriteRow(
      *r.Table, r.ByKey, {key}, [&] { r.Key->SetAsString(key); }, [&] { r.FloatNumber->SetAsFloat(value); });
}

// A free key has no default to fall back on, so a missing row and a stored 0 both answer 0.
int32_t TzvDefaultDatabase::GetGeCtrlNumberEx(const std::string& key) {
  const TCoreControlNumberRows r = gCoreControlNumberRows(*this);
  return FindRow(*r.Table, r.ByKey, {key}) ? r.Number->AsInteger() : 0;
}

void TzvDefaultDatabase::SetGeCtrlNumberEx(const std::string& key, int32_t value) {
  const TCoreControlNumberRows r = gCoreControlNumberRows(*this);
  WriteRow(
      *r.Table, r.ByKey, {key}, [&] { r.Key->SetAsString(key); }, [&] { r.Number->SetAsInteger(value); });
}

namespace {

// How often a counter meets a row held for a moment, or a first row another user made at the
// same time, before the error goes to the caller.
constexpr int kCounterRetries = 5;
constexpr int16_t kStatusDuplicateKey = 5;

}  // namespace

int32_t NextCounterNumber(int32_t stored, std::string_view counter, const std::string& key) {
  // The test must come before the addition, because signed overflow is undefined in C++.
  // 2147483646 still gives 2147483647; the call after that raises.
  if (stored == INT32_MAX)
    throw EzvDatabaseError(
        zvFormatString("Teljarinn \"%s\" er kominn að hámarki sínu, %s, og gefur ekki fleiri númer.",
                       {counter, std::to_string(stored)}, 0),
        -1, nullptr, "The counter " + key + " is at its end, " + std::to_string(stored));
  return stored + 1;
}

// Each round looks for the row again and calls `change` with the number found then. `change` can
// therefore run several times for one call and must not rely on running once.
std::optional<int32_t> ChangeGeCtrlNumberExLocked(TzvDefaultDatabase& db, const std::string& key, int32_t noRow,
                                                  const std::function<std::optional<int32_t>(int32_t)>& change) {
  const TCoreControlNumberRows r = gCoreControlNumberRows(db);
  TzvTable* t = r.Table;
  for (int retries = 0;; ++retries) {
    // Not 0 exactly while this round holds the record lock.
    int32_t bookmark = 0;
    // True only during the Lock call, so that the handler can tell a lock that waited in vain from
    // a record met in use at another step.
    bool waiting = false;
    TzvTableState undo;
    undo.OnExit([&] {
      // A pending edit or insert is cancelled before the lock is released, so the row is not let
      // go halfway through a change.
      if (t->State() == dsEdit || t->State() == dsInsert) t->Cancel();
      if (bookmark != 0) {
        // A failing release is swallowed here so that the error which led to the cleanup is the
        // one the caller gets.
        try {
          t->UnLock(bookmark);
        } catch (...) {
        }
      }
    });
    try {
      std::optional<int32_t> value;
      if (FindRow(*t, r.ByKey, {key})) {
        // The lock comes before the read that counts: the edit reads the row afresh, and nobody
        // else changes it while it is held.
        waiting = true;
        bookmark = t->Lock(lmM_WAIT_LOCK).RecPtr;
        waiting = false;
        t->Edit();
        value = change(r.Number->AsInteger());
        if (value) {
          r.Number->SetAsInteger(*value);
          t->Post();
        } else {
          // No answer from `change` means no write: the edit is dropped and the stored number
          // stays.
          t->Cancel();
        }
        // The bookmark is set to 0 before UnLock runs, so the cleanup does not release the same
        // lock a second time if this call raises.
        t->UnLock(std::exchange(bookmark, 0));
      } else if ((value = change(noRow))) {
        // There is no row to lock yet, so the unique key settles a race: the user who posts second
        // gets the duplicate-key error and goes round again.
        t->Insert();
        r.Key->SetAsString(key);
        r.Number->SetAsInteger(*value);
        t->Post();
      }
      undo.KeepChanges();
      return value;
    } catch (const EzvDatabaseError& e) {
      // Cleans up before the next round or the rethrow, so the table is out of edit state and the
      // lock is given back either way.
      undo.Restore();
      if (waiting && HeldByAnotherUser(e)) RaisePostedByAnotherUser(e);
      // A row another user made first exists now: counting on it is the same as a retry.
      const bool again =
          (e.ErrorNumber == rmstatus::RecordInUse && !waiting) || e.ErrorNumber == kStatusDuplicateKey;
      // Retries 0 to 4 go round again and the failure at 5 is passed on, which makes six attempts
      // at the most.
      if (!again || retries >= kCounterRetries) throw;
    }
  }
}

// --- Control strings

std::string TzvDefaultDatabase::GetGeCtrlString(int32_t index) {
  // As with the numbers, presence decides, so a remembered empty string is a hit.
  auto it = fStringStoreValueMap.find(index);
  if (it != fStringStoreValueMap.end()) return it->second;
  std::string value = GetGeCtrlString_noMap(index);
  fStringStoreValueMap[index] = value;
  return value;
}

// An empty text in a stored row is returned as it is; the default text serves only when there is
// no row.
std::string TzvDefaultDatabase::GetGeCtrlString_noMap(int32_t index) {
  const TCoreControlStringRows r = gCoreControlStringRows(*this);
  if (FindSettingRow(*r.Table, r.ByKey, GetControlStringKey(index))) return r.Text->AsString();
  return GetControlStringText(index);
}

// The map changes only after the row was written without an error.
void TzvDefaultDatabase::SetGeCtrlString(int32_t index, const std::string& value) {
  SetGeCtrlString_noMap(index, value);
  StringStoreValueMap(index, value);
}

void TzvDefaultDatabase::SetGeCtrlString_noMap(int32_t index, const std::string& value) {
  SetGeCtrlStringEx(SettingKeyToWrite(index, GetControlStringKey(index)), value);
}

bool TzvDefaultDatabase::GetGeCtrlStringExists(int32_t index) {
  const TCoreControlStringRows r = gCoreControlStringRows(*this);
  return FindSettingRow(*r.Table, r.ByKey, GetControlStringKey(index));
}

// Answers the empty string both for a missing row and for a row with an empty text; use a lookup
// of the row where the difference matters.
std::string TzvDefaultDatabase::GetGeCtrlStringEx(const std::string& key) {
  const TCoreControlStringRows r = gCoreControlStringRows(*this);
  return FindRow(*r.Table, r.ByKey, {key}) ? r.Text->AsString() : std::string();
}

// Does not touch fStringStoreValueMap; SetGeCtrlString updates it after coming through here.
void TzvDefaultDatabase::SetGeCtrlStringEx(const std::string& key, const std::string& value) {
  const TCoreControlStringRows r = gCoreControlStringRows(*this);
  WriteRow(*r.Table, r.ByKey, {key}, [&] { r.Key->SetAsString(key); }, [&] { r.Text->SetAsString(value); });
}

}  // namespace zv
