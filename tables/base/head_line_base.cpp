// The document head and line bases: linking, ranging, line numbers, and the head's and lines'
// posts and deletes in one transaction.
#include "tables/base/head_line_base.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

#include "dataset/variant.h"
#include "engine/field_counts.h"
#include "engine/record_references.h"
#include "engine/table_open.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "foundation/exception.h"
#include "foundation/user_texts.h"
#include "tables/base/base_transaction.h"
#include "tables/base/lock_until_commit.h"

namespace zv {

const TzvTableClassInfo k_BaseHeadTableClass{"_BaseHeadTable", &kTzvTableClass, nullptr};
const TzvTableClassInfo k_BaseLineTableClass{"_BaseLineTable", &k_TBaseVariationTableClass, nullptr};

namespace {

// Sets a flag for the life of the guard and clears it however the scope ends.
class FlagGuard {
public:
  explicit FlagGuard(bool& flag) : fFlag(flag) { fFlag = true; }
  ~FlagGuard() { fFlag = false; }
  FlagGuard(const FlagGuard&) = delete;
  FlagGuard& operator=(const FlagGuard&) = delete;

private:
  bool& fFlag;
};

bool InEditState(TDataSetState s) { return s == dsEdit || s == dsInsert || s == dsSetKey; }

}  // namespace

// ==== head

_BaseHeadTable::_BaseHeadTable(TzvDatabase* database) : TzvTable(database) {}

_BaseHeadTable::~_BaseHeadTable() {
  if (fDetailTable) fDetailTable->MasterDestroyed(this);
  fDetailTable = nullptr;
}

void _BaseHeadTable::ActiveDetail(_BaseLineTable* detail) {
  if (fInActive) return;
  FlagGuard guard(fInActive);
  if (!fRecordId) throw Exception("Need recordId for _BaseHeadTable");
  _BaseLineTable* previous = fDetailTable;
  fDetailTable = detail;
  // A line table given up for another would otherwise keep pointing at this head after it is
  // freed. A line that made this head itself keeps it: it owns and frees it.
  if (previous && previous != detail && previous->fMasterTable == this && previous->fOwnedMaster.get() != this)
    previous->fMasterTable = nullptr;
  if (detail) {
    CheckActive();
    detail->ActiveMaster(this);
  }
}

uint32_t _BaseHeadTable::LineNextSeqNumber() const {
  if (!fFixedFiller) return 1;
  std::vector<uint8_t> bytes = fFixedFiller->ReadBytes();
  if (bytes.size() == sizeof(TzvHeadFixedFillerRec)) {
    TzvHeadFixedFillerRec f;
    std::memcpy(&f, bytes.data(), sizeof f);
    return f.LineNextSeqNumber;
  }
  TzvHeadFixedFillerSmallRec f{};
  std::memcpy(&f, bytes.data(), std::min(bytes.size(), sizeof f));
  return f.LineNextSeqNumber;
}

void _BaseHeadTable::SetLineNextSeqNumber(uint32_t value) {
  if (!fFixedFiller) return;
  std::vector<uint8_t> bytes = fFixedFiller->ReadBytes();
  if (bytes.size() == sizeof(TzvHeadFixedFillerRec)) {
    TzvHeadFixedFillerRec f;
    std::memcpy(&f, bytes.data(), sizeof f);
    f.LineNextSeqNumber = value;
    std::memcpy(bytes.data(), &f, sizeof f);
  } else {
    // Any other size is the small form; a filler too short for it is a broken layout.
    if (bytes.size() < sizeof(TzvHeadFixedFillerSmallRec))
      throw Exception("Tengsl línanna við haus sinn verða ekki lesin í skránni \"" + RegisterName() + "\".");
    TzvHeadFixedFillerSmallRec f;
    std::memcpy(&f, bytes.data(), sizeof f);
    f.LineNextSeqNumber = value;
    std::memcpy(bytes.data(), &f, sizeof f);
  }
  fFixedFiller->WriteBytes(bytes.data());
}

int32_t _BaseHeadTable::LockForNewLine() {
  if (State() != dsBrowse || IsEmpty() || IsLocked() || InPostProcess() || InDeleteProcess() || fUpdatingDetail)
    return 0;
  // The head read a moment ago is gone, or another user's post holds it past the lock's wait: the
  // lock says so in words.
  const int32_t bookmark = Lock(lmS_WAIT_LOCK).RecPtr;
  // The record the lock read becomes the head's, as an edit takes it up: no scroll handling,
  // which would throw away what the head holds besides its record (lists it writes when posted).
  MakeRecBuffer(TDataSet::ActiveBuffer());
  GetCalcFields(TDataSet::ActiveBuffer());
  return bookmark;
}

void _BaseHeadTable::SetDetailRange(bool force) {
  _BaseLineTable* line = fDetailTable;
  if (!line) return;
  const int32_t id = fRecordId ? fRecordId->AsInteger() : 0;
  if (!force) {
    // A new line's post includes drawing its number, when the head is read again.
    if (line->InPostProcess() || line->InDeleteProcess() || line->fDrawingLineNumber) return;
    if (line->IndexNumber() == 0 && line->GetRangeActiveCount() == 1 && line->RangeStartActive() &&
        line->RangeStartList().Count() > 0 && line->RangeStartList().Fields(0)->AsInteger() == id)
      return;
    if (line->fMasterIsSelfCreated && line->IndexNumber() != 0) return;
    // A head the line made for itself only serves the line: moving it (the line asking for the
    // head of the id it was given) must never throw away the row the line is writing.
    if (line->fMasterIsSelfCreated && InEditState(line->State())) return;
  }
  if (InEditState(line->State())) line->Cancel();
  line->SetIndexNumber(_BaseLineTable::kByHeadIdSequenceNumber);
  line->SetRange({Variant(id)}, {Variant(id)});
  line->First();
}

void _BaseHeadTable::DoAfterScroll() {
  TzvTable::DoAfterScroll();
  if (!DisableDoAfterScroll()) SetDetailRange(false);
}

void _BaseHeadTable::DoOnNewRecord() {
  TzvTable::DoOnNewRecord();
  if (fFixedFiller) SetLineNextSeqNumber(1);
}

void _BaseHeadTable::RefresHeadFields(_BaseLineTable& line, bool deleting) {
  if (deleting) {
    if (fLineCounter) AddToCount(*fLineCounter, -1);
    return;
  }
  // A line in edit state keeps its number; only a new line takes one. Numbers are never handed
  // out twice: a delete lowers the counter but not the next number.
  if (line.State() == dsInsert && fFixedFiller) {
    // The last number would wrap to 0 and hand out the head's first numbers again, which its
    // lines' variations and serial numbers are keyed on.
    if (LineNextSeqNumber() == UINT32_MAX)
      throw Exception(zvFormatString("Teljarinn %s er kominn að hámarki sínu, %s, og gefur ekki fleiri númer.",
                                     {"línunúmer " + DisplayName(), std::to_string(UINT32_MAX)}, 0));
    SetLineNextSeqNumber(LineNextSeqNumber() + 1);
    if (fLineCounter) AddToCount(*fLineCounter, 1);
  }
}

void _BaseHeadTable::EditFromLine() {
  if (InPostProcess() || InDeleteProcess()) return;
  if (State() == dsEdit)
    fMasterInEditMode = true;
  else
    Edit();
}

void _BaseHeadTable::PostFromLine() {
  if (InPostProcess() || InDeleteProcess()) return;
  {
    // A failed post forgets that the head was in edit mode before the line's change.
    TzvTableState failing;
    failing.OnExit([this] { fMasterInEditMode = false; });
    TzvTableState state;
    state.OnExit([this] { fUpdatingDetail = false; });
    fUpdatingDetail = true;
    Post();
    failing.KeepChanges();
  }
  if (fMasterInEditMode) {
    fMasterInEditMode = false;
    Edit();
  }
}

void _BaseHeadTable::InternalPost() {
  if (State() == dsEdit && !fUpdatingDetail && fDetailTable) {
    // The lines are refreshed before the head record is written, in the same transaction.
    RunInTransaction(Database(), [&] {
      if (DetailNeedRefresh()) RefreshDetail();
      TzvTable::InternalPost();
    });
    return;
  }
  TzvTable::InternalPost();
}

void _BaseHeadTable::RefreshDetail() {
  if (fUpdatingDetail || !fDetailTable) return;
  _BaseLineTable& line = *fDetailTable;
  fUpdatingDetail = true;
  TBookmark bookmark;
  try {
    bookmark = line.GetBookmark();
  } catch (...) {
    bookmark.clear();
  }
  line.fMasterUpdating = true;
  line.DisableControls();
  // Walking the lines must neither cascade field changes nor move views.
  const bool savedInFieldChange = line.InFieldChange();
  const bool savedDisableScroll = line.DisableDoAfterScroll();
  line.SetInFieldChange(true);
  line.SetDisableDoAfterScroll(true);
  TzvTableState state(line);
  state.OnExit([&] {
    line.SetInFieldChange(savedInFieldChange);
    line.SetDisableDoAfterScroll(savedDisableScroll);
    line.EnableControls();
    line.DataEvent(deLayoutChange, 0);
    fUpdatingDetail = false;
    line.fMasterUpdating = false;
    if (!bookmark.empty()) {
      try {
        line.GotoBookmark(bookmark);
      } catch (...) {
      }
    }
  });
  SetDetailRange(true);
  for (line.First(); !line.Eof(); line.Next()) {
    line.Edit();
    line.RefreshLineFields(*this);
    line.Post();
  }
}

void _BaseHeadTable::InternalDelete() {
  if (fUpdatingDetail)
    throw Exception("Can not delete head form " + TableName() + " when updating detail in process!");
  if (!fDetailTable) {
    TzvTable::InternalDelete();
    return;
  }
  _BaseLineTable& line = *fDetailTable;
  RunInTransaction(Database(), [&] {
    {
      TzvTableState state(line);
      state.OnExit([&] {
        fUpdatingDetail = false;
        line.fMasterUpdating = false;
      });
      fUpdatingDetail = true;
      line.fMasterUpdating = true;
      SetDetailRange(true);
      state.Controls();
      for (line.First(); !line.Eof();) line.Delete();
    }
    TzvTable::InternalDelete();
  });
}

// ==== line

_BaseLineTable::_BaseLineTable(TzvDatabase* database) : _TBaseVariationTable(database) {}

_BaseLineTable::~_BaseLineTable() {
  if (fMasterTable) fMasterTable->DetailDestroyed(this);
  fMasterTable = nullptr;
  fMasterIsSelfCreated = false;
  fOwnedMaster.reset();
}

void _BaseLineTable::MasterDestroyed(_BaseHeadTable* master) noexcept {
  if (fMasterTable != master) return;
  // Its handle goes with it, and with the handle its locks.
  if (fLockedHead == master) {
    fLockedHead = nullptr;
    fHeadLockBookmark = 0;
  }
  fMasterTable = nullptr;
  fMasterIsSelfCreated = false;
  // A head this table made is being freed by its owner pointer right now (which no longer holds
  // it); an outside head was never ours.
  if (fOwnedMaster.get() == master) (void)fOwnedMaster.release();
}

void _BaseLineTable::ActiveMaster(_BaseHeadTable* master) {
  if (fInActive) return;
  FlagGuard guard(fInActive);
  if (fMasterIsSelfCreated && fMasterTable != master) {
    fMasterIsSelfCreated = false;
    fMasterTable = nullptr;
    fOwnedMaster.reset();
  }
  if (fMasterTable) fMasterTable->ActiveDetail(nullptr);
  fMasterTable = master;
  if (master) {
    CheckActive();
    master->ActiveDetail(this);
  }
}

_BaseHeadTable* _BaseLineTable::GetMaster(TzvTableClass headClass) {
  if (IsStandalone) throw Exception("Table is standalone " + TableName());
  if (!fMasterTable) {
    if (headClass == nullptr || headClass->Create == nullptr)
      throw Exception("Hausskrá verður ekki búin til fyrir skrána \"" + RegisterName() + "\".");
    std::unique_ptr<TzvTable> made = headClass->Create();
    auto* head = dynamic_cast<_BaseHeadTable*>(made.get());
    if (!head) throw Exception("Hausskrá verður ekki búin til fyrir skrána \"" + RegisterName() + "\".");
    head->SetDatabase(Database());
    head->Open();
    fOwnedMaster = std::move(made);
    fMasterIsSelfCreated = true;
    fMasterTable = head;
    FlagGuard guard(fInActive);
    head->ActiveDetail(this);
  }
  _BaseHeadTable* head = fMasterTable;
  if (fMasterIsSelfCreated && head->RecordIdField() && fHeadId) {
    const int32_t headId = fHeadId->AsInteger();
    if (headId != 0 && headId != head->RecordIdField()->AsInteger()) CheckMasterId(headId, *head);
  }
  return head;
}

uint32_t LineFixedSeqNumberOf(TzvField* fixedFiller) {
  if (!fixedFiller || fixedFiller->DataSize() != static_cast<int>(sizeof(TzvHeadLineFixedFillerRec))) return 0;
  std::vector<uint8_t> bytes = fixedFiller->ReadBytes();
  TzvHeadLineFixedFillerRec filler;
  std::memcpy(&filler, bytes.data(), sizeof filler);
  return filler.LineFixedSeqNumber;
}

uint32_t _BaseLineTable::LineFixedSeqNumber() const { return LineFixedSeqNumberOf(fFixedFiller); }

void _BaseLineTable::RefreshLineFields(_BaseHeadTable& head) { UpdateFiller(head); }

void _BaseLineTable::UpdateFiller(_BaseHeadTable& head) {
  if (State() != dsInsert) return;
  if (fHeadId && head.RecordIdField()) {
    // The head id is the line's key, not a user's change: no field-change handling.
    const bool saved = InFieldChange();
    SetInFieldChange(true);
    TzvTableState flag;
    flag.OnExit([&] { SetInFieldChange(saved); });
    fHeadId->SetAsInteger(head.RecordIdField()->AsInteger());
  }
  SetLineFixedSeqNumber(head.LineNextSeqNumber());
  TakeLineNumbers(head);
}

void _BaseLineTable::SetLineFixedSeqNumber(uint32_t number) {
  if (!fFixedFiller || fFixedFiller->DataSize() != static_cast<int>(sizeof(TzvHeadLineFixedFillerRec))) return;
  std::vector<uint8_t> bytes = fFixedFiller->ReadBytes();
  TzvHeadLineFixedFillerRec filler;
  std::memcpy(&filler, bytes.data(), sizeof filler);
  filler.LineFixedSeqNumber = number;
  std::memcpy(bytes.data(), &filler, sizeof filler);
  fFixedFiller->WriteBytes(bytes.data());
}

void _BaseLineTable::DoOnNewRecord() {
  _TBaseVariationTable::DoOnNewRecord();
  if (fMasterTable) RefreshLineFields(*fMasterTable);
}

void _BaseLineTable::DoBeforePost() {
  _TBaseVariationTable::DoBeforePost();
  if (fMasterTable && State() == dsInsert) {
    // The head this table holds may be older than what another user stored since: its numbers
    // are taken as stored, under its lock, which stays until the transaction writing the line
    // ends (the head's own write keeps it from then on).
    if (fDrawingLineNumber && !fLockedHead) {
      fHeadLockBookmark = fMasterTable->LockForNewLine();
      if (fHeadLockBookmark != 0) fLockedHead = fMasterTable;
    }
    UpdateFiller(*fMasterTable);
  }
}

bool _BaseLineTable::HoldHead() {
  if (!fLockedHead && fMasterTable && !fMasterTable->UpdatingDetail() && !fMasterTable->InDeleteProcess()) {
    fHeadLockBookmark = fMasterTable->LockForNewLine();
    if (fHeadLockBookmark != 0) fLockedHead = fMasterTable;
  }
  return fLockedHead != nullptr;
}

void _BaseLineTable::ReleaseHeadLock() noexcept {
  _BaseHeadTable* head = std::exchange(fLockedHead, nullptr);
  const int32_t bookmark = std::exchange(fHeadLockBookmark, 0);
  if (head == nullptr || head != fMasterTable) return;
  // Held to the end of the transaction that took it: the head's own write would hold it from then
  // on, but a line whose change leaves the head's record as it was writes no head, and the rows it
  // writes next (its stock, its fee line) would be taken without it, out of the one order of locks.
  UnLockWhenTransactionEnds(*head, bookmark);
}

void _BaseLineTable::Post() {
  // Only a new line takes numbers from its head; one whose head is left alone takes none.
  if (State() != dsInsert || SkipRefreshHead || fDrawingLineNumber || Database() == nullptr) {
    _TBaseVariationTable::Post();
    return;
  }
  // The number is drawn before the line's class writes anything keyed on it, and held until the
  // line and its rows are stored: the line's whole post is one transaction.
  fDrawingLineNumber = true;
  TzvTableState drawing;
  drawing.OnExit([this] { fDrawingLineNumber = false; });
  TzvTableState failing;
  failing.OnExit([this] { ReloadMasterAfterRollback(); });
  RunInTransaction(Database(), [&] {
    TzvTableState locked;
    locked.OnExit([this] { ReleaseHeadLock(); });
    _TBaseVariationTable::Post();
  });
  failing.KeepChanges();
}

void _BaseLineTable::SetIndexNumber(int value) {
  if (fMasterTable && !fMasterIsSelfCreated && value != 0)
    throw Exception("Can not change index in _BaseLineTable if master active");
  _TBaseVariationTable::SetIndexNumber(value);
}

bool _BaseLineTable::Findkey(const std::vector<Variant>& keyValues) {
  const bool restoreRange = !fMasterIsSelfCreated && (IndexNumber() == 0 || RangeStartActive() || RangeEndActive());
  const bool found = _TBaseVariationTable::Findkey(keyValues);
  if (restoreRange && fMasterTable && fMasterTable->RecordIdField()) {
    const int32_t headId = fMasterTable->RecordIdField()->AsInteger();
    TBookmark bookmark;
    if (found) {
      if (fHeadId && fHeadId->AsInteger() != headId) throw Exception("Error Detail Findkey out of range!");
      bookmark = GetBookmark();
    }
    SetRange({Variant(headId)}, {Variant(headId)});
    // Deleted by another user between the search and the way back to it, the engine's way back
    // says so in words.
    if (found) GotoBookmark(bookmark);
  }
  return found;
}

void _BaseLineTable::ReloadMasterAfterRollback() noexcept {
  // The head was written inside the transaction that was just rolled back: its buffer still shows
  // the counters of the undone write, and posting it later would store them. Only a head at rest,
  // after the outermost rollback, is read again; an outer transaction's owner decides for itself.
  if (!fMasterTable || !Database() || Database()->TransactionActive() || fMasterTable->State() != dsBrowse) return;
  try {
    fMasterTable->ReLoadRecord();
  } catch (...) {
  }
}

void _BaseLineTable::RefreshHead(bool deleting, bool& headWritten) {
  if (fMasterTable->UpdatingDetail()) {
    fMasterTable->RefresHeadFields(*this, deleting);
    return;
  }
  // An edited or deleted line moves the head's totals as another user's line may be moving them:
  // the head is taken up as stored, under its lock, as a new line takes it to draw its number.
  // The lock is held until the transaction ends (ReleaseHeadLock).
  (void)HoldHead();
  // The head is written before the line, inside the same transaction.
  fMasterTable->EditFromLine();
  fMasterTable->RefresHeadFields(*this, deleting);
  headWritten = true;
  fMasterTable->PostFromLine();
}

void _BaseLineTable::RunPostOperation() {
  // The engine holds the named records before anything of the line's own post, the head too: an
  // edited line would take its employee or item before its head, where a new line on the same
  // head, holding the head since it drew its number, waits for that record (a circle). The
  // references its fields' views give count as its declared ones do.
  if (SkipRefreshHead || fMasterTable == nullptr || Database() == nullptr || TableReferences(*this).empty()) {
    _TBaseVariationTable::RunPostOperation();
    return;
  }
  RunInTransaction(Database(), [&] {
    THeadFirst head(*this);
    _TBaseVariationTable::RunPostOperation();
  });
}

void _BaseLineTable::RunDeleteOperation() {
  // A line taken with its head's delete leaves the head alone.
  if (SkipRefreshHead || fMasterTable == nullptr || fMasterTable->InDeleteProcess() || Database() == nullptr ||
      TableReferences(*this).empty()) {
    _TBaseVariationTable::RunDeleteOperation();
    return;
  }
  RunInTransaction(Database(), [&] {
    THeadFirst head(*this);
    _TBaseVariationTable::RunDeleteOperation();
  });
}

void _BaseLineTable::InternalPost() {
  bool headWritten = false;
  // A head written in the rolled-back transaction is read again.
  TzvTableState failing;
  failing.OnExit([&] {
    if (headWritten) ReloadMasterAfterRollback();
  });
  RunInTransaction(Database(), [&] {
    TzvTableState locked;
    locked.OnExit([this] { ReleaseHeadLock(); });
    if (!SkipRefreshHead) {
      if (fMasterTable)
        RefreshHead(false, headWritten);
      else if (State() == dsInsert)
        throw Exception("Can not insert. Mastertable not set " + TableName());
    }
    _TBaseVariationTable::InternalPost();
  });
  failing.KeepChanges();
}

void _BaseLineTable::InternalDelete() {
  if (!CanDeleteLineSeperatly) {
    bool headRange = IndexNumber() == 0 && RangeStartActive() && RangeEndActive() &&
                     RangeStartList().Count() > 0 && RangeEndList().Count() > 0 &&
                     RangeStartList().Fields(0)->AsInteger() == RangeEndList().Fields(0)->AsInteger();
    if (!headRange)
      throw Exception("Can not delete line form " + TableName() + " when no range is active!");
  }
  bool headWritten = false;
  TzvTableState failing;
  failing.OnExit([&] {
    if (headWritten) ReloadMasterAfterRollback();
  });
  RunInTransaction(Database(), [&] {
    TzvTableState locked;
    locked.OnExit([this] { ReleaseHeadLock(); });
    // While the head is being deleted, nothing is done to it.
    if (!SkipRefreshHead && fMasterTable && !fMasterTable->InDeleteProcess()) RefreshHead(true, headWritten);
    _TBaseVariationTable::InternalDelete();
  });
  failing.KeepChanges();
}

}  // namespace zv
