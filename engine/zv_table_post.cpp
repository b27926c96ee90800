// TzvTable: preparing a new record, storing an edited or inserted record with the record manager
// (conflict and deadlock retries, duplicate-key and lock diagnostics), deleting, the events around
// each step, re-reading and the data-event handling of the table.
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include "engine/database.h"
#include "engine/db_error.h"
#include "engine/other_user_refusals.h"
#include "engine/client_id.h"
#include "engine/noted_writes.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "foundation/log_session.h"
#include "platform/name_compare.h"
#include "vocabulary/combo_types_0990_9999.h"

namespace zv {

namespace {

// Asks the table's validation of the record it shows: its refusal of a field's value, if any. A
// validation that fails otherwise says nothing of the key: the caller's error stands.
void AskRefusal(TzvTable& table, std::string& refusal, TField*& field) {
  try {
    table.Validate(nullptr);
  } catch (const EzvDatabaseError& e) {
    if (e.ErrorNumber == dberr::FieldValueInvalid) {
      refusal = e.Message;
      field = e.Field();
    }
  } catch (const std::exception&) {
  }
}

}  // namespace

void TzvTable::_myCheckBrowseMode() {
  try {
    CheckBrowseMode();
  } catch (std::exception& e) {
    DbErrorAround(e, "\"%s\" for table: \"%s\"", {RawTextOf(e), fTableName}, dberr::BrowseMode);
  }
}

// ---- Post

void TzvTable::StorePost() {
  if (fDatabase && fDatabase->DoLogDatabaseChanges() && fDoLogChanges && State() == dsEdit)
    fDatabase->OnLogTableChanges(this, _cbDBAUpdate);
  const TDataSetState posted = State();
  fKeyRefusalSaid = false;
  try {
    TDataSet::Post();
  } catch (const EzvDatabaseError& e) {
    // Met at the commit of the table's own transaction around its write (a commit fails without
    // rolling back, so the record is still in insert or edit state): the other user's row is
    // stored by now. One met at the write itself was said there.
    if (e.ErrorNumber == rmstatus::DuplicateKey && !std::exchange(fKeyRefusalSaid, false) &&
        (State() == dsInsert || State() == dsEdit)) {
      RaiseTakenInValidationWords(e);
      const int key = UniqueKeyHeldByAnotherRecord();
      if (key >= 0) RaiseKeyTaken(e, KeyPlace(key));
    }
    throw;
  }
  NoteWriteInTransaction(posted);
}

void TzvTable::NoteWriteInTransaction(TDataSetState posted) {
  // Another user may store one of the record's keys before the caller's commit, which then meets
  // it with no record in insert state to ask.
  if (fAskingValidationAgain || !fDatabase) return;
  if (posted != dsInsert && posted != dsEdit) return;
  if (!HasClientStackEntry(GetClientID())) return;
  const uint8_t* shown = TDataSet::ActiveBuffer();
  if (!shown || State() != dsBrowse) return;
  TzvNotedWrite write;
  write.Alive = Lifetime();
  auto record = std::make_shared<const std::vector<uint8_t>>(shown, shown + fDatasetRecordBufferSize);
  if (fValidatedBeforePost)
    write.AskValidation = [this, record, posted](const EzvDatabaseError& cause) {
      RaiseTakenAtCommit(cause, *record, posted, true);
    };
  write.AskKey = [this, record, posted](const EzvDatabaseError& cause) {
    RaiseTakenAtCommit(cause, *record, posted, false);
  };
  write.AskCommitsKey = [this](const EzvDatabaseError& cause) { RaiseKeyMetAtCommit(cause); };
  NoteWrite(GetClientID(), std::move(write));
}

void TzvTable::RaiseTakenAtCommit(const EzvDatabaseError& cause, const std::vector<uint8_t>& record,
                                  TDataSetState posted, bool byValidation) {
  uint8_t* active = TDataSet::ActiveBuffer();
  if (State() != dsBrowse || !active || record.size() != static_cast<size_t>(fDatasetRecordBufferSize)) return;
  std::string refusal;
  TField* field = nullptr;
  bool taken = false;
  std::optional<TzvStatusPlace> place;
  {
    // The written record stands in the table while it is asked, in the state it was posted from;
    // whatever the table showed comes back on every way out.
    std::vector<uint8_t> shown(active, active + fDatasetRecordBufferSize);
    TzvTableState asking;
    const TDataSetState before = SetTempState(posted);
    asking.OnExit([this, active, &shown, before] {
      RestoreState(before);
      std::memcpy(active, shown.data(), shown.size());
      fValidating = false;
      fValidatedBeforePost = false;
    });
    asking.Switch(fAskingValidationAgain, true);
    std::memcpy(active, record.data(), record.size());
    if (byValidation) {
      AskRefusal(*this, refusal, field);
      // The transaction is gone with its writes: a refusal speaks of the key met only when it
      // names a field of a unique key that a stored record now holds with the written values (a
      // line refused because its new head went with the rollback does not).
      if (!refusal.empty()) taken = UniqueKeyOfFieldIsStored(field);
    } else {
      const int key = UniqueKeyHeldByAnotherRecord();
      if (key >= 0) place = KeyPlace(key);
    }
  }
  if (taken) RaiseTakenByAnotherUser(cause, refusal, field);
  if (place) RaiseKeyTaken(cause, *place);
}

void TzvTable::RaiseKeyMetAtCommit(const EzvDatabaseError& cause) {
  const TzvDuplicateconflictInformation met = DuplicateconflictInformation();
  const int key = met.KeyNumber;
  if (met.DuplicateRecordAddress.RecPtr == 0 || key < 0 || key >= fIndexList.Count()) return;
  TzvStatusPlace place;
  try {
    // The holder is read on a copy over the whole file, so that this table's record and position
    // stay as the post left them.
    std::unique_ptr<TzvTable> stored = MakeReadCopy();
    stored->CancelRange();
    stored->ClearFilter();
    stored->GotoBookmark(zvBookmarkToTBookmark(met.DuplicateRecordAddress));
    place = stored->KeyPlace(key);
    // The error names this table's field, not the copy's.
    place.Field = place.Field != nullptr ? FieldByNameZv(place.Field->FieldName()) : nullptr;
  } catch (const std::exception&) {
    return;  // gone or unreadable since: the key is not shown to be taken
  }
  RaiseKeyTaken(cause, place);
}

bool TzvTable::UniqueKeyOfFieldIsStored(TField* field) {
  if (!field) return false;
  for (int k = 0; k < fIndexList.Count(); ++k) {
    if (fIndexList.IsDuplicate(k)) continue;
    TzvFieldList& key = fIndexList.Index(k);
    std::vector<Variant> values;
    bool named = false;
    for (int i = 0; i < key.Count(); ++i) {
      named = named || key.Fields(i) == field;
      values.push_back(key.Fields(i)->AsVariant());
    }
    if (!named) continue;
    try {
      // Over the whole file: the table's range or filter says nothing of who holds the key.
      std::unique_ptr<TzvTable> stored = MakeReadCopy();
      stored->CancelRange();
      stored->ClearFilter();
      stored->SetIndexNumber(k);
      if (stored->Findkey(values)) return true;
    } catch (const std::exception&) {
      // Unreadable now: the key is not shown to be taken.
    }
  }
  return false;
}

int TzvTable::UniqueKeyHeldByAnotherRecord() {
  const int32_t own = ActiveRecordPosition();
  try {
    // Over the whole file: the table's range or filter says nothing of who holds the key.
    std::unique_ptr<TzvTable> stored;
    for (int k = 0; k < fIndexList.Count(); ++k) {
      if (fIndexList.IsDuplicate(k)) continue;
      TzvFieldList& key = fIndexList.Index(k);
      std::vector<Variant> values;
      for (int i = 0; i < key.Count(); ++i) values.push_back(key.Fields(i)->AsVariant());
      if (!stored) {
        stored = MakeReadCopy();
        stored->CancelRange();
        stored->ClearFilter();
      }
      stored->SetIndexNumber(k);
      if (stored->Findkey(values) && stored->ActiveRecordPosition() != own) return k;
    }
  } catch (const std::exception&) {
    // Unreadable now: no key is shown to be taken.
  }
  return -1;
}

TzvStatusPlace TzvTable::KeyPlace(int key) {
  TzvStatusPlace place;
  place.Register = RegisterName();
  if (key < 0 || key >= fIndexList.Count()) return place;
  TzvFieldList& fields = fIndexList.Index(key);
  for (int i = 0; i < fields.Count(); ++i) {
    TzvField* f = fields.Fields(i);
    std::string value;
    try {
      value = f->GetDisplayText();
    } catch (const std::exception&) {
      value = f->AsString();
    }
    // A field with no caption of its own is labelled by its name, which is the program's word and
    // not the user's: it is shown by its value alone.
    std::string label = f->DisplayLabel();
    if (SameNameNoCase(label, f->FieldName())) label.clear();
    place.Key.push_back({std::move(label), std::move(value)});
    if (place.Field == nullptr) place.Field = f;
  }
  return place;
}

void TzvTable::RaiseTakenInValidationWords(const EzvDatabaseError& cause) {
  // A record posted without its validation (a module's own write, which may retry on the status)
  // meets the status as before.
  if (!std::exchange(fValidatedBeforePost, false) || fAskingValidationAgain) return;
  if (State() != dsInsert && State() != dsEdit) return;
  std::string refusal;
  TField* field = nullptr;
  {
    TzvTableState asking;
    asking.Switch(fAskingValidationAgain, true);
    // The validation asked here marks the record validated again: this post asks it once.
    asking.OnExit([this] {
      fValidating = false;
      fValidatedBeforePost = false;
    });
    AskRefusal(*this, refusal, field);
  }
  if (!refusal.empty()) RaiseTakenByAnotherUser(cause, refusal, field);
}

void TzvTable::Post() {
  // The validation before this post counts for this post only.
  TzvTableState validated;
  validated.OnExit([this] { fValidatedBeforePost = false; });
  try {
    if (!OnBeforePostError) {
      // A failed post leaves post mode, then, when the table asks for it, its edits.
      TzvTableState failing;
      failing.OnExit([this] {
        if (fCancelOnPostExceptions) Cancel();
      });
      failing.OnExit([this] { fInPostProcess = false; });
      fInPostProcess = true;
      StorePost();
      failing.KeepChanges();
      fInPostProcess = false;
      return;
    }
    ++fOnBeforePostErrorCounter;
    struct CounterGuard {
      int32_t& c;
      ~CounterGuard() { --c; }
    } guard{fOnBeforePostErrorCounter};
    fInternalPostExecuted = false;
    fInPostProcess = true;
    int retries = 0;
    // A failed post leaves post mode and, when the table asks for it, its edits; a failing cancel
    // must not hide the post's own error.
    auto endFailedPost = [this] {
      fInPostProcess = false;
      if (fCancelOnPostExceptions) {
        try {
          Cancel();
        } catch (...) {
        }
      }
    };
    for (;;) {
      TzvTableState failing;
      failing.OnExit(endFailedPost);
      try {
        StorePost();
        failing.KeepChanges();
        break;
      } catch (EDatabaseError& e) {
        auto* recordManagerError = dynamic_cast<EzvDatabaseError*>(&e);
        if (recordManagerError && recordManagerError->ErrorNumber == rmstatus::DeadLock &&
            fOnBeforePostErrorCounter == 1 && retries < 3) {
          ++retries;
          failing.KeepChanges();
          continue;
        }
        failing.Restore();
        if (fInternalPostExecuted) throw;
        TDataAction action = daFail;
        OnBeforePostError(*this, e, action);
        if (action == daFail) throw;
        if (action == daAbort) Abort();
        return;
      }
    }
    fInPostProcess = false;
  } catch (EAbort&) {
    throw;
  } catch (Exception& e) {
    // Every failure of a post names its table's file first in the raw text and the log; the user
    // reads the words as they are.
    std::string named = "[" + fTableName + "] " + RawTextOf(e);
    MainLogSession().LogError(named);
    if (auto* db = dynamic_cast<EzvDatabaseError*>(&e)) db->SetRawText(std::move(named));
    throw;
  }
}

void TzvTable::InternalPost() {
  fInternalPostExecuted = true;
  WriteCarryingKeyChange();
  fPostState = State();
  DoExternalDatabaseInsertEditDelete(false);
  if (State() == dsInsert) {
    if (fGetRecordCount != -1) ++fGetRecordCount;
    RecordChange(1);
  }
  if (AfterPostDelete) AfterPostDelete(*this);
  StateChanged();
}

std::string TzvTable::MakeDupStr() {
  TzvDuplicateconflictInformation info = DuplicateconflictInformation();
  if (info.DuplicateRecordAddress.RecPtr == 0) return {};
  std::string s = "\n\nKeynumber: " + std::to_string(info.KeyNumber) + "\n";
  if (info.KeyNumber >= 0 && info.KeyNumber < fIndexList.Count()) {
    TzvFieldList& key = fIndexList.Index(info.KeyNumber);
    for (int i = 0; i < key.Count(); ++i)
      s += key.Fields(i)->DisplayLabel() + ":" + key.Fields(i)->GetDisplayText() + "\n";
  }
  return s;
}

std::string TzvTable::MakeDeadLockStr(int16_t status) {
  if (status != rmstatus::DeadLock) return {};
  return LockInfoText(LockInformation());
}

void TzvTable::InternalAddRecord(TRecordBuffer buffer, bool append) {
  TzvTableState state;
  state.OnExit([this] { fInDoFieldChange = false; });
  fInDoFieldChange = true;
  int dataLength = fRecRecordSize;
  if (fVarRec) dataLength = fRecFixedSize + (fMemoField ? fMemoField->MemoSize() : 0);
  // A variable part cut to a prefix of itself compares equal over the new length: the
  // record is unchanged only when the lengths agree too.
  if (State() == dsEdit && (!fVarRec || dataLength == fRecFixedSize + fMemoSize) &&
      std::memcmp(fReadRecordBuffer.data(), buffer, static_cast<size_t>(dataLength)) == 0) {
    fInDoFieldChange = false;
    return;
  }
  StampIt(buffer, append);
  if (fVarRec) {
    int memo = fMemoField ? fMemoField->MemoSize() : 0;
    if (fBlobSize) fBlobSize->SetAsInteger(memo);
    if (fBlobOffset) fBlobOffset->SetAsInteger(fRecFixedSize);
  }
  CheckRequiredFields();
  int16_t status;
  if (State() == dsEdit) {
    int retries = 0;
    for (;;) {
      uint16_t length = static_cast<uint16_t>(dataLength);
      status = CallPervasive(rmop::Update, fHandle, buffer, length, fKeyBuffer, fIndexNumber);
      if ((status == rmstatus::DeadLock || status == rmstatus::Conflict) && RetryUpdateAfterConflict &&
          retries < 3) {
        ++retries;
        DoReloadConflict();
        continue;
      }
      break;
    }
    if (status != 0) RefuseStoredWrite("Update", status);
  } else {
    uint16_t length = static_cast<uint16_t>(dataLength);
    status = InsertNewRecord(buffer, length, append);
    if (status != 0) RefuseStoredWrite("Insert", status);
  }
  ClearReadBuffers();
  fRecordInReadBuffer = true;
  int32_t pos = 0;
  uint16_t posLength = 4;
  status = CallPervasive(rmop::GetPosition, fHandle, &pos, posLength, fKeyBuffer, fIndexNumber);
  if (status != 0) RefuseInRegister(RegisterName(), "Bookmark error %d in table \"%s\"", {status, DirTableName()}, status);
  TzvTableBookmark b{};
  b.RecPtr = pos;
  InternalGotoBookmark(b.RecByteArray);
  std::memcpy(buffer + fBookmarkOfs, &pos, 4);
}

void TzvTable::RefuseStoredWrite(const char* what, int16_t status) {
  try {
    // The key's values and the lock holder's name are data: arguments, never part of the pattern.
    RefuseInRegister(RegisterName(), std::string(what) + " error %d in table \"%s\"%s %s",
                {status, DirTableName(), MakeDupStr(), MakeDeadLockStr(status)}, status);
  } catch (const EzvDatabaseError& e) {
    // Asked here, inside the transaction around the write when there is one: its rollback takes
    // the record out of insert or edit state. Another user's row that the key met is stored.
    if (e.ErrorNumber == rmstatus::DuplicateKey) {
      fKeyRefusalSaid = true;
      RaiseTakenInValidationWords(e);
      // The key the record manager met, else one a stored record of another position holds.
      const TzvDuplicateconflictInformation info = DuplicateconflictInformation();
      int key = info.DuplicateRecordAddress.RecPtr != 0 ? info.KeyNumber : -1;
      if (key < 0 || key >= fIndexList.Count()) key = UniqueKeyHeldByAnotherRecord();
      RaiseKeyTaken(e, KeyPlace(key));
    }
    throw;
  }
}

void TzvTable::DoReloadConflict() {
  std::vector<uint8_t> saved(TDataSet::ActiveBuffer(), TDataSet::ActiveBuffer() + fDatasetRecordBufferSize);
  int32_t pos;
  std::memcpy(&pos, saved.data() + fBookmarkOfs, 4);
  TzvTableBookmark b{};
  b.RecPtr = pos;
  InternalGotoBookmark(b.RecByteArray);
  std::memcpy(TDataSet::ActiveBuffer(), saved.data(), saved.size());
}

// ---- Delete

void TzvTable::InternalDelete() {
  // A delete that fails leaves delete mode.
  TzvTableState failing;
  failing.OnExit([this] {
    fDeleting = false;
    fInDeleteProcess = false;
  });
  fDeleting = true;
  KeyBufferType key;
  std::memcpy(key, fKeyBuffer, sizeof key);
  uint16_t length = static_cast<uint16_t>(fRecRecordSize);
  auto erase = [&] {
    int16_t status = CallPervasive(rmop::Delete, fHandle, fReadRecordBuffer.data(), length, key, fIndexNumber);
    if (status != 0)
      RefuseInRegister(RegisterName(), "Delete error %d in table \"%s\" %s",
                       {status, DirTableName(), MakeDeadLockStr(status)}, status);
  };
  if (fDatabase && fDatabase->DoLogDatabaseChanges() && fDoLogChanges) {
    // The entry and the delete stand or fall together: a delete the record manager refuses
    // (another user holds the record) leaves no entry behind.
    fDatabase->StartTransaction();
    TzvTableState logged;
    logged.OnExit([this] { fDatabase->Rollback(); });
    fDatabase->OnLogTableChanges(this, _cbDBADelete);
    erase();
    logged.KeepChanges();
    fDatabase->Commit();
  } else {
    erase();
  }
  ClearReadBuffers();
  if (fGetRecordCount != -1) --fGetRecordCount;
  RecordChange(-1);
  if (AfterPostDelete) AfterPostDelete(*this);
  DoExternalDatabaseInsertEditDelete(true);
  failing.KeepChanges();
}

void TzvTable::DoBeforeDelete() {
  TDataSet::DoBeforeDelete();
  // The record manager deletes the record as just read; the table's own delete reads the same, as
  // an edit begins from it: a change of its own since this table last read the record would
  // otherwise be deleted with amounts and keys that no longer stand in it.
  TakeUpStoredRecord(TDataSet::ActiveBuffer(), true);
  fInDeleteProcess = true;
}

void TzvTable::DoAfterDelete() {
  fDeleting = false;
  fInDeleteProcess = false;
  TDataSet::DoAfterDelete();
}

void TzvTable::DoDeleteFailed() noexcept {
  // Refused before the record manager's delete (a module's own rule, another user's change): the
  // table is no longer deleting, or what it does next (a line deleted under it) is taken as part
  // of a delete that never happened.
  fDeleting = false;
  fInDeleteProcess = false;
}

// ---- starting and ending edits

void TzvTable::InternalEdit() {
  fOldValueState = dsEdit;
  fValidatedBeforePost = false;
  TakeUpStoredRecord(TDataSet::ActiveBuffer(), false);
}

void TzvTable::TakeUpStoredRecord(TRecordBuffer buffer, bool forDelete) {
  int32_t position = 0;
  std::memcpy(&position, buffer + fBookmarkOfs, 4);
  // The picture is the user's: an edit or delete begun inside a transaction is a module's own work,
  // which takes up the record as stored as it reads the rows it moves under their locks (a head's
  // totals worked out again from its lines).
  const bool inTransaction = fDatabase != nullptr && fDatabase->TransactionActive();
  const bool mayBeStale = !fTakeStoredRecord && !inTransaction && fOwnWrites && position != 0 &&
                          fLockBookmark.RecPtr != position &&
                          fOwnWrites->load() == fOwnWritesAtRead &&
                          (fActiveVersionAtRead == 0 ||  // 0: read whole
                           fInternalFieldList.ActiveVersion() == fActiveVersionAtRead);
  std::vector<uint8_t> shown;
  uint16_t shownMemoSize = 0;
  if (mayBeStale) {
    shown.assign(buffer, buffer + fRecRecordSize);
    std::memcpy(&shownMemoSize, buffer + fRecInfoOfs + 1, 2);
  }
  SetToStoredRecord(buffer);
  // Compared before the buffer is made anew: the fields shown are those of the read that made it.
  const bool changed = mayBeStale && fRecordInReadBuffer &&
                       !StoredAsShown(shown.data(), shownMemoSize, fReadRecordBuffer.data());
  // A delete of a record never read has nothing to take up (an edit rebuilds its buffer anyway).
  if (forDelete && (fBufCount == 0 || !fRecordInReadBuffer)) return;
  // A damaged record may be deleted, not edited.
  if (!forDelete && position != 0 && fRecordInReadBuffer) RefuseEditOfDamagedRecord(fReadRecordBuffer.data(), position);
  MakeRecBuffer(buffer);
  if (!changed) return;
  // The user's screen showed what another user has changed since: it shows the record as stored
  // now, and the edit or delete made on the old picture is refused.
  GetCalcFields(buffer);
  DataEvent(deRecordChange, 0);
  RaiseChangedByAnotherUser(EzvDatabaseError(
      Format("Record at position %d of table \"%s\" was changed since it was read", {position, DirTableName()}),
      rmstatus::Conflict),
      RegisterName());
}

bool TzvTable::StoredAsShown(const uint8_t* shown, int shownMemoSize, const uint8_t* stored) {
  const bool wholeRecord = fActiveVersionAtRead == 0;  // 0: read whole
  // The fields the table read: every one of a whole record, the switched-on ones of a read-ahead
  // of only some fields.
  const int count = wholeRecord ? fInternalFieldList.Count() : fInternalFieldList.ActiveCount();
  for (int i = 0; i < count; ++i) {
    const TzvField* f = wholeRecord ? fInternalFieldList.Fields(i) : fInternalFieldList.ActiveFields(i);
    if (f == fMemoField) {
      // The page after the fixed part, as long as it was read: a page made longer or shorter by
      // another user is a change even where the shorter one is the start of the longer.
      if (shownMemoSize != fMemoSize) return false;
      if (std::memcmp(shown + fRecFixedSize, stored + fRecFixedSize, static_cast<size_t>(fMemoSize)) != 0)
        return false;
      continue;
    }
    const int end = f->RecOffset() + f->DataSize();
    if (end > fRecFixedSize) continue;  // the open refused a field outside the record
    if (std::memcmp(shown + f->RecOffset(), stored + f->RecOffset(), static_cast<size_t>(f->DataSize())) != 0)
      return false;
  }
  return true;
}

void TzvTable::InternalInsert() {
  ClearReadBuffers();
  fValidatedBeforePost = false;
  fOldValueState = dsInsert;
}

void TzvTable::InternalInitRecord(TRecordBuffer buffer) {
  std::memset(buffer, 0, static_cast<size_t>(fRecRecordSize));
  buffer[fRecInfoOfs + 1] = 0;
  buffer[fRecInfoOfs + 2] = 0;
}

void TzvTable::InternalCancel() {
  fValidatedBeforePost = false;
  StateChanged();
}

void TzvTable::StateChanged() {
  for (int i = 0; i < fInternalFieldList.Count(); ++i) fInternalFieldList.Fields(i)->SetModified(false);
  SetModified(false);
}

void TzvTable::DoOnNewRecord() {
  TDataSet::DoOnNewRecord();
  fInDoOnNewRecord = true;
  for (int i = 0; i < fInternalFieldList.Count(); ++i) {
    TzvField* f = fInternalFieldList.Fields(i);
    const Variant& v = f->NewRecordValue();
    if (v.IsEmptyOrNull()) continue;
    TSystemFieldStateSet state = f->SystemState();
    bool mandatory = state & sfsMandatory;
    // A mandatory field takes its default without the mandatory check, which is then back.
    TzvTableState guard;
    if (mandatory) {
      guard.OnExit([f, state] { f->SetSystemState(state); });
      f->SetSystemState(static_cast<TSystemFieldStateSet>(state & ~sfsMandatory));
    }
    f->SetAsVariant(v);
  }
}

void TzvTable::DoAfterInsert() {
  if (UseDefaultRec && !fVarRec && fTableID != 0 && fDatabase && fDatabase->OnInitRecord &&
      fDatabase->OnInitRecord(fTableID, fRecRecordSize, TDataSet::ActiveBuffer())) {
    ClearFixedFieldsBeforeInsert(false);
    GetCalcFields(TDataSet::ActiveBuffer());
    for (int k = 0; k < fIndexList.Count() && k < fStatData.TableDescription.NumberOfIndexes; ++k) {
      if (fIndexList.IsDuplicate(k)) continue;
      TzvFieldList& l = fIndexList.Index(k);
      for (int i = 0; i < l.Count(); ++i) l.Fields(i)->Clear();
    }
  }
  TDataSet::DoAfterInsert();
  StateChanged();
}

void TzvTable::DoBeforePost() {
  if (InternalBeforePost) InternalBeforePost(*this);
  TDataSet::DoBeforePost();
}

void TzvTable::DoAfterPost() {
  if (InternalAfterPost) InternalAfterPost(*this);
  TDataSet::DoAfterPost();
  if (fPostState == dsInsert) DoAfterScroll();
}

void TzvTable::DoAfterEdit() {
  TDataSet::DoAfterEdit();
  StateChanged();
}

// ---- refresh and re-reading

void TzvTable::InternalRefresh() {
  fIsRefreshing = true;
  if (fRangeStartActive || fRangeEndActive) fGetRecordCount = -1;
  TDataSet::InternalRefresh();
  // The read-ahead buffer holds what was read before; the current record is read again from the
  // file so that the refreshed row shows what is stored now (a deleted one is skipped).
  ClearReadBuffers();
  if (!IsEmpty()) InternalSetToRecord(TDataSet::ActiveBuffer());
}

void TzvTable::DoAfterRefresh() {
  fIsRefreshing = false;
  TDataSet::DoAfterRefresh();
  if (!fSettingIndex) CheckRangeValid();
}

bool TzvTable::NeedRefresh() {
  TzvFileInformation info = FileInformation();
  bool changed = info.FileUsageCount != fLastUsageCount;
  fLastUsageCount = info.FileUsageCount;
  fFileInformation = info;
  return changed;
}

void TzvTable::ReLoadRecord() {
  if (!fRecordInReadBuffer || fBufCount == 0) return;
  CheckBrowseMode();
  TRecordBuffer b = TDataSet::ActiveBuffer();
  InternalSetToRecord(b);
  MakeRecBuffer(b);
  b[fRecInfoOfs] = bfCurrent;
  uint16_t memo = static_cast<uint16_t>(fMemoSize < 0 ? 0 : fMemoSize);
  std::memcpy(b + fRecInfoOfs + 1, &memo, 2);
  int32_t pos = _myInternalBookmark();
  std::memcpy(b + fBookmarkOfs, &pos, 4);
  GetCalcFields(b);
  DataEvent(deRecordChange, 0);
  DoAfterScroll();
}

void TzvTable::ReLoadRecordAfterConflict() {
  std::vector<uint8_t> saved(TDataSet::ActiveBuffer(), TDataSet::ActiveBuffer() + fDatasetRecordBufferSize);
  Cancel();
  TzvTableState taking;
  taking.Switch(fTakeStoredRecord, true);
  Edit();
  std::memcpy(TDataSet::ActiveBuffer(), saved.data(), saved.size());
}

// ---- data events

void TzvTable::DataEvent(TDataEvent event, intptr_t info) {
  if (event == deFieldChange && !fInDoFieldChange) {
    TzvTableState state;
    state.OnExit([this] { fInDoFieldChange = false; });
    fInDoFieldChange = true;
    DoFieldChange(*reinterpret_cast<TzvField*>(info));
  }
  if (event == deUpdateState && fWasOpening) fWasOpening = false;
  // The calculated fields learn which field change they are computed for (lookup values); the
  // field they knew is given back however the event ends. Every record move passes here, so a
  // plain guard rather than a general state guard.
  struct CalcEventFieldKept {
    TzvField*& field;
    TzvField* saved;
    ~CalcEventFieldKept() { field = saved; }
  } kept{fCalcEventField, fCalcEventField};
  if (event == deFieldChange) fCalcEventField = reinterpret_cast<TzvField*>(info);
  TDataSet::DataEvent(event, info);
}

}  // namespace zv
