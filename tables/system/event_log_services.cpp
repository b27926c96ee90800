/*
 * Keeps the system's records about itself through table objects shared between calls. Because
 * index, range and current row carry over from one call to the next, an operation selects its
 * index before it searches, and results are read before another call moves the row. Inserts and
 * the repeat count go through Writing, which cancels a half-written row on failure. The
 * termination list is not a table but one system setting, read and rewritten whole as bracketed
 * process numbers.
 */
#include "tables/system/event_log_services.h"

#include <unistd.h>

#include <cmath>

#include "engine/field_counts.h"
#include "engine/client_id.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "facade/settings_rows.h"
#include "foundation/date_time.h"
#include "foundation/md5.h"
#include "foundation/utf8.h"
#include "tables/system/event_log.h"
#include "vocabulary/combo_types.h"

namespace zv {

namespace {

// One less than the 201 declared for the Text field in event_log.h; the two must change together.
constexpr size_t kLogPieceChars = 200;
constexpr int64_t kRepeatWindowMs = 5000;
constexpr int32_t kTerminateListSetting = 0x6500;  // TEMINATEZV
constexpr size_t kTerminateListMax = 255;

// The cast is unchecked: cls must be the class info of T, or the object is used as the wrong type.
template <class T>
T& Shared(TzvDefaultDatabase& db, const TzvTableClassInfo& cls) {
  return static_cast<T&>(db.SharedTable(&cls));
}

_TTableGeEventLog& EventLog(TzvDefaultDatabase& db) {
  return Shared<_TTableGeEventLog>(db, k_TTableGeEventLogClass);
}

// Rolls back the row being written when a step fails, and passes the failure on.
template <class F>
void Writing(TzvTable& t, F&& write) {
  TzvTableState undo;
  // The state is tested because a step can fail before the row is opened or after it is posted,
  // when there is nothing to cancel.
  undo.OnExit([&] { if (t.State() == dsEdit || t.State() == dsInsert) t.Cancel(); });
  write();
  undo.KeepChanges();
}

int32_t ThreadId() { return static_cast<int32_t>(::gettid()); }

// The brackets make a search match whole numbers only: "[12]" is not found in "[123]", while a
// bare 12 would be.
std::string Entry(int32_t processId) { return "[" + std::to_string(processId) + "]"; }

}  // namespace

TzvLastLogMessage GetLastLogMessage(TzvDefaultDatabase& db) {
  _TTableGeEventLog& t = EventLog(db);
  t.SetIndexNumber(_TTableGeEventLog::kByRecordId);
  // A range left on the shared table by earlier work would make Last stop at the end of that range
  // instead of at the newest row.
  t.CancelRange();
  t.Last();
  // The zero Created answered here is what Log reads as "no earlier entry".
  if (t.IsEmpty()) return {};
  return {t.Obj().Text->AsString(), t.Obj().RecordCreated->AsDateTime()};
}

void Log(TzvDefaultDatabase& db, const std::string& message, int32_t module, int32_t messageType,
         int32_t linkId, const std::string& linkToId, double runId) {
  const int32_t thread = ThreadId();
  // This also leaves the shared table on the last row, and the repeat branch below locks and edits
  // that row without searching again.
  TzvLastLogMessage last = GetLastLogMessage(db);
  _TTableGeEventLog& t = EventLog(db);
  // A signed count: a write time in the future counts as a repeat as well.
  const int64_t sinceMs = std::llround((LocalNow() - last.Created) * 86400000.0);
  // Only text and time decide; module, type, link and run are not compared. A message of more than
  // 200 characters is stored in pieces, so it does not equal the last row's text and is written
  // again.
  if (last.Created != 0 && message == last.Text && sinceMs < kRepeatWindowMs) {
    Writing(t, [&] {
      // Counted under the row's lock, on the count as stored now: two users reporting the same
      // thing at once both count, and neither meets the other's count as an error.
      const int32_t bookmark = t.Lock(lmM_WAIT_LOCK).RecPtr;
      // Set up after the lock is obtained, so a failed Lock leaves nothing to release. No
      // KeepChanges follows, so the lock is given back on success and on failure alike.
      TzvTableState unlock;
      unlock.OnExit([&] { t.UnLock(bookmark); });
      t.Edit();
      AddToCount(*t.Obj().TextCount, 1);
      // The row names the thread that repeated the message last, while module, link and run stay
      // those of the first report.
      t.Obj().ThreadId->SetAsInteger(thread);
      t.Post();
    });
    return;
  }
  try {
    const size_t length = Utf8Length(message);
    // The test for 0 gives an empty message its one row. 450 characters make rows of 200, 200 and
    // 50; 400 make two rows and no empty third.
    for (size_t from = 0; from == 0 || from < length; from += kLogPieceChars) {
      // Each piece is guarded by itself: a failure cancels that row and ends the loop, but pieces
      // already posted are not taken back here.
      Writing(t, [&] {
        t.Insert();
        // Utf8Copy counts from 1, hence the added one. Cutting by characters keeps a multi-byte
        // letter whole.
        t.Obj().Text->SetAsString(Utf8Copy(message, static_cast<long>(from) + 1, kLogPieceChars));
        t.Obj().SystemModule->SetAsInteger(module);
        t.Obj().LogMessageType->SetAsInteger(messageType);
        t.Obj().RunId->SetAsFloat(runId);
        t.Obj().TextCount->SetAsInteger(1);
        t.Obj().LinkId->SetAsInteger(linkId);
        t.Obj().LinkToId->SetAsString(linkToId);
        t.Obj().ThreadId->SetAsInteger(thread);
        t.Post();
      });
    }
  } catch (...) {
    // Logging must never stop the work it reports on.
  }
}

void Log(TzvDefaultDatabase& db, const std::string& message, int32_t module, int32_t messageType,
         double runId) {
  Log(db, message, module, messageType, 0, std::string(), runId);
}

void Log(TzvDefaultDatabase& db, const std::string& message, int32_t messageType, double runId) {
  Log(db, message, _cbzvLogModuleGeneral, messageType, runId);
}

double GetTableLastModified(TzvDefaultDatabase& db, const std::string& tableName,
                            const std::string& company) {
  auto& t = Shared<_TTableGeRecordsChangeInfo>(db, k_TTableGeRecordsChangeInfoClass);
  t.SetIndexNumber(_TTableGeRecordsChangeInfo::kByTableNameCompany);
  // The values must come in the order of the index, table name before company.
  return t.Findkey({tableName, company}) ? t.Obj().LastRecordModified->AsDateTime() : 0;
}

void UpdateTableLastModified(TzvDefaultDatabase& db, const std::string& tableName,
                             const std::string& company, double lastModified) {
  auto& t = Shared<_TTableGeRecordsChangeInfo>(db, k_TTableGeRecordsChangeInfoClass);
  // A stamp row another user made since it was looked for takes this stamp.
  settings_rows::WriteRow(
      t, _TTableGeRecordsChangeInfo::kByTableNameCompany, {tableName, company},
      [&] {
        // These must be the same two values as the search key above, or a later search would not
        // find the row.
        t.Obj().TableName->SetAsString(tableName);
        t.Obj().Company->SetAsString(company);
      },
      [&] { t.Obj().LastRecordModified->SetAsDateTime(lastModified); });
}

bool VersionExists(TzvDefaultDatabase& db, const std::string& versionNumber, double versionDate) {
  auto& t = Shared<_TTableGeVersions>(db, k_TTableGeVersionsClass);
  t.SetIndexNumber(_TTableGeVersions::kByVersionNumberVersionDate);
  // The date is passed as a date variant, to be matched against a date-time field, and not as a
  // plain number.
  return t.Findkey({versionNumber, Variant::OfDate(versionDate)});
}

void InsertVersion(TzvDefaultDatabase& db, const std::string& versionNumber, double versionDate) {
  // Index 3 accepts duplicates, so this check is what stops a repeated call from adding a second
  // row.
  if (VersionExists(db, versionNumber, versionDate)) return;
  auto& t = Shared<_TTableGeVersions>(db, k_TTableGeVersionsClass);
  Writing(t, [&] {
    t.Insert();
    t.Obj().VersionNumber->SetAsString(versionNumber);
    t.Obj().VersionDate->SetAsDateTime(versionDate);
    t.Post();
  });
}

namespace {

// Leaves the shared table on the row when found is true; when it is false the current row means
// nothing to the caller and must not be read.
_TTableGeMD5Hash& FindMD5(TzvDefaultDatabase& db, const std::string& text, int32_t md5Type,
                          bool& found) {
  auto& t = Shared<_TTableGeMD5Hash>(db, k_TTableGeMD5HashClass);
  t.SetIndexNumber(_TTableGeMD5Hash::kByMD5TypeMD5String);
  found = t.Findkey({md5Type, MD5Hash(text)});
  return t;
}

}  // namespace

bool MD5HashExists(TzvDefaultDatabase& db, const std::string& text, int32_t md5Type) {
  bool found = false;
  FindMD5(db, text, md5Type, found);
  return found;
}

double MD5CreatedDate(TzvDefaultDatabase& db, const std::string& text, int32_t md5Type) {
  bool found = false;
  _TTableGeMD5Hash& t = FindMD5(db, text, md5Type, found);
  return found ? t.Obj().RecordCreated->AsDateTime() : 0;
}

int32_t InsertMD5Hash(TzvDefaultDatabase& db, const std::string& text, int32_t md5Type,
                      const std::string& description) {
  auto& t = Shared<_TTableGeMD5Hash>(db, k_TTableGeMD5HashClass);
  Writing(t, [&] {
    t.Insert();
    t.Obj().MD5Type->SetAsInteger(md5Type);
    t.Obj().MD5String->SetAsString(MD5Hash(text));
    t.Obj().Description->SetAsString(description);
    t.Post();
  });
  // Read after Post, while the shared table still stands on the new row; another use of the table
  // could move it.
  return t.Obj().RecordId->AsInteger();
}

void DeleteMD5Hash(TzvDefaultDatabase& db, int32_t recordId) {
  auto& t = Shared<_TTableGeMD5Hash>(db, k_TTableGeMD5HashClass);
  // Findkey searches the selected index, and a digest search leaves the shared table on index 3,
  // so RecordId's index is set again.
  t.SetIndexNumber(_TTableGeMD5Hash::kByRecordId);
  if (t.Findkey({recordId})) t.Delete();
}

void AddTerminateUser(TzvDefaultDatabase& db, int32_t processId) {
  std::string list = db.GetSystemCtrlString(kTerminateListSetting);
  const std::string entry = Entry(processId);
  if (list.find(entry) != std::string::npos) return;
  // The entry is plain ASCII, so its bytes equal its characters. With 249 characters stored
  // "[1234]" still fits at 255; with 250 it would make 256, and the call returns without telling
  // the caller.
  if (Utf8Length(list) + entry.size() > kTerminateListMax) return;
  db.SetSystemCtrlString(kTerminateListSetting, list + entry);
}

void RemoveTerminateUser(TzvDefaultDatabase& db, int32_t processId) {
  std::string list = db.GetSystemCtrlString(kTerminateListSetting);
  size_t at = list.find(Entry(processId));
  if (at == std::string::npos) return;
  // Both the position and the size are in bytes. Removing 34 from "[12][34][56]" erases four bytes
  // at offset 4 and leaves "[12][56]".
  list.erase(at, Entry(processId).size());
  db.SetSystemCtrlString(kTerminateListSetting, list);
}

bool InTerminateUser(TzvDefaultDatabase& db, int32_t processId) {
  // Tested before the list is read, so a listed process sees its mark only after its open
  // transactions have ended.
  if (!TransactionInfoStackIsEmpty()) return false;
  return db.GetSystemCtrlString(kTerminateListSetting).find(Entry(processId)) != std::string::npos;
}

// Asks about the whole list, not one process: a single entry for anyone makes this false.
bool NoTerminateUser(TzvDefaultDatabase& db) {
  return db.GetSystemCtrlString(kTerminateListSetting).empty();
}

void ZeroTerminateUser(TzvDefaultDatabase& db) { db.SetSystemCtrlString(kTerminateListSetting, ""); }

}  // namespace zv
