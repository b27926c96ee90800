// Record locks and the company-wide transaction lock: in a company whose setting allows it, the
// outermost transaction of a logged-on database holds a record lock on the company's "GE-TRANS"
// control-number row from its start to its end, so that only one process at a time runs a
// transaction in the company.
#include <cstring>
#include <utility>

#include "engine/db_error.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/control_rows.h"
#include "facade/default_database.h"
#include "facade/settings_rows.h"
#include "foundation/exception.h"
#include "foundation/user_texts.h"
#include "foundation/win1252.h"
#include "vocabulary/setting_keys.h"

namespace zv {

TTransactionLockShower TransactionLockShower;

using settings_rows::FindRow;

namespace control_rows {

void FindOrMakeRow(const TCoreControlNumberRows& rows, const std::string& key, int32_t number) {
  TzvTable& table = *rows.Table;
  if (FindRow(table, rows.ByKey, {key})) return;
  try {
    table.Insert();
    rows.Key->SetAsString(key);
    rows.Number->SetAsInteger(number);
    table.Post();
  } catch (const EzvDatabaseError& e) {
    if (table.State() == dsInsert) table.Cancel();
    if (e.ErrorNumber != 5 || !FindRow(table, rows.ByKey, {key})) throw;  // 5: another process made it
    return;
  } catch (...) {
    if (table.State() == dsInsert) table.Cancel();
    throw;
  }
  FindRow(table, rows.ByKey, {key});
}

}  // namespace control_rows

namespace {

constexpr int32_t kTransactionLockNumber = 1;
constexpr int32_t kSettingDoNotUseSemaphore = 24949;

// "Blocking user is NAME/NUMBER locking records for SECONDS seconds" for the holder the table's
// last lock attempt met.
std::string BlockingUserText(TzvTable& table) {
  TzvLockInformation info = table.LockInformation();
  const size_t nameLength = strnlen(info.DisplayName, sizeof info.DisplayName);
  return "Blocking user is " + Win1252ToUtf8(std::string_view(info.DisplayName, nameLength)) + "/" +
         std::to_string(info.ClientID.ClientIdentifier) + " locking records for " +
         std::to_string(info.TimeInTransaction / 1000) + " seconds";
}

void CloseDisplay() { TransactionLockShower(nullptr, std::string()); }

}  // namespace

// ---- Record locks

bool TzvDefaultDatabase::isRecordLocked(TzvTable& table, bool raiseException, bool excludeSelf) {
  TzvLockInformation info{};
  const bool locked = RecordLocked(table, info, excludeSelf);
  if (locked && raiseException)
    throw Exception(
        zvFormatString("Ekki er hægt að vinna í þessari færslu þar sem hún er læst.%s%s",
                       {std::string("\n"), LockInfoText(info)}, 3026402));
  return locked;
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

// ---- The company-wide transaction lock

void TzvDefaultDatabase::myOnStartTransaction(TzvDatabase&) {
  if (fStransactionBookmark != 0) throw Exception("Wrong call to myOnStartTransaction Start");
  const TCoreControlNumberRows rows = gCoreControlNumberRows(*this);
  TzvTable& t = *rows.Table;
  control_rows::FindOrMakeRow(rows, GetControlNumberKey(kTransactionLockNumber), 0);
  if (!TransactionLockShower) {
    fStransactionBookmark = t.Lock(lmM_WAIT_LOCK).RecPtr;
    return;
  }
  for (;;) {
    try {
      fStransactionBookmark = t.Lock(lmM_NOWAIT_LOCK).RecPtr;
    } catch (const EzvDatabaseError& e) {
      if (e.ErrorNumber != rmstatus::RecordInUse) {
        CloseDisplay();
        throw;
      }
      TransactionLockShower(this, BlockingUserText(t));
      continue;
    } catch (...) {
      CloseDisplay();
      throw;
    }
    CloseDisplay();
    return;
  }
}

namespace {

// Frees the company-wide lock the database holds; the bookmark is 0 afterwards even when the
// release fails.
void ReleaseTransactionLock(TzvDefaultDatabase& db, int32_t& bookmark, const char* wrongCall) {
  if (bookmark == 0) throw Exception(wrongCall);
  const int32_t held = std::exchange(bookmark, 0);
  gCoreControlNumberRows(db).Table->UnLock(held);
}

}  // namespace

void TzvDefaultDatabase::myOnStartError(TzvDatabase&) {
  ReleaseTransactionLock(*this, fStransactionBookmark, "Wrong call to myOnStartError");
}

void TzvDefaultDatabase::myOnRollbackTransaction(TzvDatabase&) {
  ReleaseTransactionLock(*this, fStransactionBookmark,
                         "Wrong call to myOnRollbackTransaction Rollback");
}

void TzvDefaultDatabase::myOnCommitTransaction(TzvDatabase&) {
  ReleaseTransactionLock(*this, fStransactionBookmark,
                         "Wrong call to myOnCommitTransaction Commit");
}

void TzvDefaultDatabase::SetTransactionLockHooks() {
  if (!Company().empty() && GetGeCtrlNumber(kSettingDoNotUseSemaphore) == 0) {
    OnStartTransaction = [this](TzvDatabase& sender) { myOnStartTransaction(sender); };
    OnOnStartError = [this](TzvDatabase& sender) { myOnStartError(sender); };
    OnRollbackTransaction = [this](TzvDatabase& sender) { myOnRollbackTransaction(sender); };
    OnCommitTransaction = [this](TzvDatabase& sender) { myOnCommitTransaction(sender); };
    return;
  }
  OnStartTransaction = nullptr;
  OnOnStartError = nullptr;
  OnRollbackTransaction = nullptr;
  OnCommitTransaction = nullptr;
}

}  // namespace zv
