// The dataset base's sequences. The order of the steps and events inside each operation is the
// framework's: table classes override the virtual steps and rely on being called in this order.
#include "dataset/dataset.h"

#include <algorithm>

#include "dataset/data_link.h"
#include "dataset/database_error.h"
#include "dataset/field.h"

namespace zv {

EAbort::~EAbort() = default;

void Abort() { throw EAbort(); }

namespace {

// Folds only a to z (97 to 122) to capitals by subtracting 32, so "Nafn" equals "NAFN", while
// bytes outside that range must match exactly.
bool SameNameAscii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
    if (x != y) return false;
  }
  return true;
}

}  // namespace

// ---- opening and closing

void TDataSet::SetActive(bool value) {
  if (Active() == value) return;
  if (value) {
    DoBeforeOpen();
    try {
      OpenCursor();
    } catch (...) {
      // With InternalOpen failed, internalOpenComplete_ is still false, so this call puts the
      // state back to inactive and runs CloseCursor to release what was begun. The error then goes
      // on to the caller.
      OpenCursorComplete();
      throw;
    }
    OpenCursorComplete();
  } else {
    if (!destroying_) DoBeforeClose();
    // The state changes before the cursor closes, so links learn that the dataset is inactive
    // while the record buffers still exist.
    SetState(dsInactive);
    CloseCursor();
    if (!destroying_) DoAfterClose();
  }
}

void TDataSet::OpenCursor() { DoInternalOpen(); }

void TDataSet::DoInternalOpen() {
  // The flag tells OpenCursorComplete how far the opening got. It turns true only once
  // InternalOpen has returned.
  internalOpenComplete_ = false;
  InternalOpen();
  internalOpenComplete_ = true;
  SetBufferCount(1);
  // Reading the first record in SetBufferCount passes through ActivateBuffers, which clears bof_.
  // A freshly opened dataset stands at its beginning, so it is set again here.
  bof_ = true;
}

void TDataSet::OpenCursorComplete() {
  if (internalOpenComplete_) {
    SetState(dsBrowse);
    DoAfterOpen();
    if (!IsEmpty()) DoAfterScroll();
  } else {
    SetState(dsInactive);
    CloseCursor();
  }
}

void TDataSet::CloseCursor() {
  SetBufListSize(0);
  // Zeroed so that SetBufferCount(1) at the next opening sees a change; with an equal count it
  // would return before allocating or reading anything.
  bufferCount_ = 0;
  InternalClose();
  internalOpenComplete_ = false;
}

void TDataSet::CheckActive() {
  if (state_ == dsInactive) throw EDatabaseError("Gagnasafnið er lokað; það þarf að vera opið til þessa");
}

void TDataSet::CheckInactive() {
  if (state_ != dsInactive) throw EDatabaseError("Gagnasafnið er opið; það þarf að vera lokað til þessa");
}

// ---- the buffer ring

void TDataSet::SetBufListSize(int value) {
  // Buffers leave from the back of the ring and go through FreeRecordBuffer, the counterpart of
  // the AllocRecordBuffer that made them. A value of 0 releases them all.
  size_t wanted = static_cast<size_t>(value);
  if (buffers_.size() == wanted) return;
  if (buffers_.size() < wanted) {
    while (buffers_.size() < wanted) buffers_.push_back(AllocRecordBuffer());
  } else {
    while (buffers_.size() > wanted) {
      FreeRecordBuffer(buffers_.back());
      buffers_.pop_back();
    }
  }
}

void TDataSet::SetBufferCount(int value) {
  if (bufferCount_ == value) return;
  SetBufListSize(value + 1);  // one more than shown: reads land there first
  bufferCount_ = value;
  ClearBuffers();
  GetNextRecords();
}

// Marks the ring as empty without freeing a buffer. With recordCount_ at 0 the next read does not
// reposition the source first, which First and Last rely on after they clear.
void TDataSet::ClearBuffers() {
  recordCount_ = 0;
  activeRecord_ = 0;
  currentRecord_ = -1;
  bof_ = true;
  eof_ = true;
}

// Makes the buffer at index 0 the only row and the active one. The caller must already have the
// record there, and must set bof_ or eof_ afterwards if it stands at an end.
void TDataSet::ActivateBuffers() {
  recordCount_ = 1;
  activeRecord_ = 0;
  currentRecord_ = 0;
  bof_ = false;
  eof_ = false;
}

// Moves one buffer pointer and shifts those between by one place; no record bytes are copied. With
// A B C D, moving 0 to 2 gives B C A D, and moving 2 to 0 gives C A B D.
void TDataSet::MoveBuffer(int curIndex, int newIndex) {
  if (curIndex == newIndex) return;
  auto first = buffers_.begin();
  if (curIndex < newIndex)
    std::rotate(first + curIndex, first + curIndex + 1, first + newIndex + 1);
  else
    std::rotate(first + newIndex, first + curIndex, first + curIndex + 1);
}

TRecordBuffer TDataSet::ActiveBuffer() const {
  if (buffers_.empty() || static_cast<size_t>(activeRecord_) >= buffers_.size()) return nullptr;
  return buffers_[static_cast<size_t>(activeRecord_)];
}

// Puts the record source on the record that a row holds, unless it stands there already. The index
// must be a valid row, so callers check recordCount_ first. A row flagged bfBOF or bfEOF has no
// record to go to and leads to the matching end instead.
void TDataSet::SetCurrentRecord(int index) {
  if (currentRecord_ == index) return;
  TRecordBuffer buffer = buffers_[static_cast<size_t>(index)];
  switch (GetBookmarkFlag(buffer)) {
    case bfCurrent:
    case bfInserted: InternalSetToRecord(buffer); break;
    case bfBOF: InternalFirst(); break;
    case bfEOF: InternalLast(); break;
  }
  currentRecord_ = index;
}

// Reads the record after the last row into the spare buffer at index recordCount_. A ring with
// room takes it as a new last row; a full one rotates. With one row, A and the spare become B and
// A: B is shown and A's buffer is the next spare.
bool TDataSet::GetNextRecord() {
  TGetMode mode = gmNext;
  if (recordCount_ > 0) {
    SetCurrentRecord(recordCount_ - 1);
    // When the last row is the one being inserted and carries a bfCurrent bookmark, the source
    // stands on a record that is still to be read, so gmNext would step over it.
    if (state_ == dsInsert && currentRecord_ == activeRecord_ &&
        GetBookmarkFlag(ActiveBuffer()) == bfCurrent)
      mode = gmCurrent;
  }
  bool ok = GetRecord(buffers_[static_cast<size_t>(recordCount_)], mode, true) == grOK;
  if (ok) {
    if (recordCount_ == 0)
      ActivateBuffers();
    else if (recordCount_ < bufferCount_)
      ++recordCount_;
    else
      MoveBuffer(0, recordCount_);
    currentRecord_ = recordCount_ - 1;
  } else {
    // A failed read may have moved the source, so its known position is dropped and the next
    // SetCurrentRecord positions it afresh.
    CursorPosChanged();
  }
  return ok;
}

// The mirror of GetNextRecord: the record before row 0 is read into the spare buffer, which then
// rotates to the front and pushes the other rows down.
bool TDataSet::GetPriorRecord() {
  if (recordCount_ > 0) SetCurrentRecord(0);
  bool ok = GetRecord(buffers_[static_cast<size_t>(recordCount_)], gmPrior, true) == grOK;
  if (ok) {
    if (recordCount_ == 0) {
      ActivateBuffers();
    } else {
      MoveBuffer(recordCount_, 0);
      if (recordCount_ < bufferCount_) {
        ++recordCount_;
        // In a ring with room the active record has moved down one row, so its index follows it.
        // In a full ring the last row becomes the spare and the index stays, which leaves it on
        // the record before.
        ++activeRecord_;
      }
    }
    currentRecord_ = 0;
  } else {
    CursorPosChanged();
  }
  return ok;
}

// Fills the ring downwards until it is full or no record follows, and answers how many were read.
// In a full ring it reads nothing.
int TDataSet::GetNextRecords() {
  int n = 0;
  while (recordCount_ < bufferCount_ && GetNextRecord()) ++n;
  return n;
}

int TDataSet::GetPriorRecords() {
  int n = 0;
  while (recordCount_ < bufferCount_ && GetPriorRecord()) ++n;
  return n;
}

// Reads the record at the source's position into the spare buffer and rebuilds the ring around it.
// Without rmExact a missing record is replaced by the one after it, or else the one before. If
// none can be read, the ring is left empty and the links are told.
void TDataSet::Resync(int mode) {
  TRecordBuffer spare = buffers_[static_cast<size_t>(recordCount_)];
  if (mode & rmExact) {
    CursorPosChanged();
    if (GetRecord(spare, gmCurrent, true) != grOK) throw EDatabaseError("Færslan fannst ekki");
  } else if (GetRecord(spare, gmCurrent, false) != grOK && GetRecord(spare, gmNext, false) != grOK &&
             GetRecord(spare, gmPrior, false) != grOK) {
    ClearBuffers();
    DataEvent(deDataSetChange, 0);
    return;
  }
  // The number of rows wanted above the record: half the ring when centred, 2 of 5 for instance,
  // or else the present row index, so that the record keeps its place on screen.
  int count = (mode & rmCenter) ? (bufferCount_ - 1) / 2 : activeRecord_;
  MoveBuffer(recordCount_, 0);
  ActivateBuffers();
  try {
    while (count > 0 && GetPriorRecord()) --count;
    GetNextRecords();
    // Near the end of the data there are too few following records, so the remaining room is
    // filled from above.
    GetPriorRecords();
  } catch (...) {
    DataEvent(deDataSetChange, 0);
    throw;
  }
  DataEvent(deDataSetChange, 0);
}

// An empty ring has no row to go to, so the source then stays where it is.
void TDataSet::UpdateCursorPos() {
  if (recordCount_ > 0) SetCurrentRecord(activeRecord_);
}

// ---- navigation

void TDataSet::First() {
  // Comes before anything else because a pending edit must be posted or cancelled while its buffer
  // is still in the ring. If the post raises, no scroll has begun.
  CheckBrowseMode();
  DoBeforeScroll();
  ClearBuffers();
  try {
    InternalFirst();
    GetNextRecord();
    GetNextRecords();
  } catch (...) {
    // The failed path also tells the links and fires the after-scroll event, as the ring was
    // already cleared and a BeforeScroll must get its counterpart.
    bof_ = true;
    DataEvent(deDataSetChange, 0);
    DoAfterScroll();
    throw;
  }
  // GetNextRecord cleared bof_ when it took up the first row. On an empty dataset eof_ is still
  // true from ClearBuffers, so both ends hold.
  bof_ = true;
  DataEvent(deDataSetChange, 0);
  DoAfterScroll();
}

void TDataSet::Last() {
  CheckBrowseMode();
  DoBeforeScroll();
  ClearBuffers();
  try {
    InternalLast();
    GetPriorRecord();
    // Each record read in above moves activeRecord_ down by one, so the last record stays the
    // active one while the ring fills.
    GetPriorRecords();
  } catch (...) {
    eof_ = true;
    DataEvent(deDataSetChange, 0);
    DoAfterScroll();
    throw;
  }
  eof_ = true;
  DataEvent(deDataSetChange, 0);
  DoAfterScroll();
}

// Moves inside the ring while it can and reads a record only at its edge. The answer is the signed
// distance really moved: MoveBy(3) with two records left answers 2 and sets eof_.
int TDataSet::MoveBy(int distance) {
  CheckBrowseMode();
  int result = 0;
  DoBeforeScroll();
  if ((distance > 0 && !eof_) || (distance < 0 && !bof_)) {
    bof_ = false;
    eof_ = false;
    int oldRecordCount = recordCount_;
    int scrollCount = 0;
    // Shared by the normal and the failed path. A changed row count needs a full redraw; otherwise
    // the links get the number of rows the contents shifted, which is 0 when only the active row
    // changed.
    auto finish = [&] {
      if (recordCount_ != oldRecordCount)
        DataEvent(deDataSetChange, 0);
      else
        DataEvent(deDataSetScroll, scrollCount);
      DoAfterScroll();
    };
    try {
      while (distance > 0) {
        if (activeRecord_ < recordCount_ - 1) {
          ++activeRecord_;
        } else {
          // Only a full ring shifts its rows when a record is read, so only then does the read
          // count as scrolling. It must be worked out before GetNextRecord, which may change
          // recordCount_.
          int step = recordCount_ < bufferCount_ ? 0 : 1;
          if (GetNextRecord()) {
            scrollCount -= step;
            if (activeRecord_ < recordCount_ - 1) ++activeRecord_;
          } else {
            eof_ = true;
            break;
          }
        }
        --distance;
        ++result;
      }
      while (distance < 0) {
        if (activeRecord_ > 0) {
          --activeRecord_;
        } else {
          int step = recordCount_ < bufferCount_ ? 0 : 1;
          if (GetPriorRecord()) {
            scrollCount += step;
            if (activeRecord_ > 0) --activeRecord_;
          } else {
            bof_ = true;
            break;
          }
        }
        ++distance;
        --result;
      }
    } catch (...) {
      finish();
      throw;
    }
    finish();
  }
  return result;
}

// ---- bookmarks

bool TDataSet::BookmarkAvailable() {
  return (state_ == dsBrowse || state_ == dsEdit || state_ == dsInsert) && !IsEmpty() &&
         GetBookmarkFlag(ActiveBuffer()) == bfCurrent;
}

// An empty vector means that there is no bookmark, and GotoBookmark ignores one. bookmarkSize_
// must cover what GetBookmarkData writes.
TBookmark TDataSet::GetBookmark() {
  if (!BookmarkAvailable()) return {};
  TBookmark b(static_cast<size_t>(bookmarkSize_), 0);
  GetBookmarkData(ActiveBuffer(), b.data());
  return b;
}

void TDataSet::GotoBookmark(const TBookmark& bookmark) {
  if (bookmark.empty()) return;
  CheckBrowseMode();
  DoBeforeScroll();
  InternalGotoBookmark(bookmark.data());
  // With rmExact a record that has gone raises an error rather than landing on a neighbour, and
  // the after-scroll event is then not fired.
  Resync(rmExact | rmCenter);
  DoAfterScroll();
}

// ---- editing

void TDataSet::CheckCanModify() {
  if (!CanModify()) throw EDatabaseError("Gagnasafnið er aðeins til lestrar og verður ekki breytt");
}

// Runs one store step and repeats it for as long as the handler answers daRetry. Without a handler
// the action stays daFail and the error goes on; daAbort replaces it with the silent EAbort. Only
// EDatabaseError and its descendants reach the handler.
void TDataSet::CheckOperation(void (TDataSet::*operation)(), const TDataSetErrorEvent& errorEvent) {
  for (;;) {
    try {
      // Done anew on each attempt, since the failed one may have left the source on another
      // record.
      UpdateCursorPos();
      (this->*operation)();
      return;
    } catch (EDatabaseError& e) {
      TDataAction action = daFail;
      if (errorEvent) errorEvent(*this, e, action);
      if (action == daFail) throw;
      if (action == daAbort) Abort();
    }
  }
}

void TDataSet::InitRecord(TRecordBuffer buffer) {
  InternalInitRecord(buffer);
  ClearCalcFields(buffer);
  // The flag is only a first value: Insert into an empty ring replaces it with bfBOF, and Append
  // with bfEOF.
  SetBookmarkFlag(buffer, bfInserted);
}

void TDataSet::BeginInsertAppend() {
  CheckBrowseMode();
  // Checked before the events, so a dataset that cannot be changed raises without BeforeInsert
  // having fired.
  CheckCanModify();
  DoBeforeInsert();
  DoBeforeScroll();
}

void TDataSet::EndInsertAppend() {
  SetState(dsInsert);
  try {
    DoOnNewRecord();
  } catch (...) {
    // An error from the new-record event takes the insertion back: the source returns to the
    // active row's position, and Resync rebuilds the ring from stored records.
    UpdateCursorPos();
    SetState(dsBrowse);
    Resync(0);
    throw;
  }
  // Values assigned in OnNewRecord set the flag through deFieldChange. Clearing it means that a
  // record with defaults only is cancelled, not posted, by CheckBrowseMode.
  modified_ = false;
  DataEvent(deDataSetChange, 0);
  DoAfterInsert();
  DoAfterScroll();
}

void TDataSet::Insert() {
  BeginInsertAppend();
  // Must be taken before the rotation, which puts the blank buffer in the active row. The new row
  // gets this bookmark, which ties it to the place of the record it pushes down.
  TBookmark oldCurrent = GetBookmark();
  // The spare buffer becomes the active row. With rows A and B, B active and room for three, the
  // ring becomes A, new, B. In a full ring the last row drops out to be the spare.
  MoveBuffer(recordCount_, activeRecord_);
  TRecordBuffer buffer = ActiveBuffer();
  InitRecord(buffer);
  if (recordCount_ == 0)
    SetBookmarkFlag(buffer, bfBOF);
  else if (!oldCurrent.empty())
    SetBookmarkData(buffer, oldCurrent.data());
  if (recordCount_ < bufferCount_) ++recordCount_;
  InternalInsert();
  EndInsertAppend();
}

void TDataSet::Append() {
  BeginInsertAppend();
  ClearBuffers();
  TRecordBuffer buffer = buffers_[0];
  InitRecord(buffer);
  // The flag makes SetCurrentRecord call InternalLast for this row, so GetPriorRecords below reads
  // the rows above it from the end of the data.
  SetBookmarkFlag(buffer, bfEOF);
  recordCount_ = 1;
  bof_ = false;
  GetPriorRecords();
  InternalInsert();
  EndInsertAppend();
}

void TDataSet::Edit() {
  if (state_ == dsEdit || state_ == dsInsert) return;
  if (recordCount_ == 0) {
    Insert();
    return;
  }
  CheckBrowseMode();
  CheckCanModify();
  DoBeforeEdit();
  // The state is still dsBrowse here, so if InternalEdit fails for good the dataset has not
  // entered editing.
  CheckOperation(&TDataSet::InternalEdit, OnEditError);
  GetCalcFields(ActiveBuffer());
  SetState(dsEdit);
  DataEvent(deRecordChange, 0);
  DoAfterEdit();
}

void TDataSet::UpdateRecord() {
  if (state_ != dsEdit && state_ != dsInsert && state_ != dsSetKey)
    throw EDatabaseError("Gagnasafnið er hvorki í breytingu né innsetningu");
  // Active links answer by running UpdateData, which is their chance to hand pending input to the
  // fields before it is judged or stored.
  DataEvent(deUpdateRecord, 0);
}

void TDataSet::Post() {
  UpdateRecord();
  // dsSetKey passes the check in UpdateRecord but has no record to store here.
  if (state_ != dsEdit && state_ != dsInsert) return;
  DataEvent(deCheckBrowseMode, 0);
  DoBeforePost();
  RunPostOperation();
  // Reached only after the store succeeded. An error from BeforePost or the store leaves the
  // dataset in its editing state with the buffer kept.
  SetState(dsBrowse);
  Resync(0);
  DoAfterPost();
}

void TDataSet::Cancel() {
  if (state_ != dsEdit && state_ != dsInsert) return;
  DataEvent(deCheckBrowseMode, 0);
  DoBeforeCancel();
  // Noted before SetState changes the state. Only giving up an insertion moves to another record,
  // so a cancelled edit fires no scroll events.
  bool scrollEvents = state_ == dsInsert;
  if (scrollEvents) DoBeforeScroll();
  UpdateCursorPos();
  InternalCancel();
  SetState(dsBrowse);
  Resync(0);
  DoAfterCancel();
  if (scrollEvents) DoAfterScroll();
}

void TDataSet::Delete() {
  CheckActive();
  // A record being inserted is not stored yet, so deleting it amounts to cancelling.
  if (state_ == dsInsert || state_ == dsSetKey) {
    Cancel();
    return;
  }
  if (recordCount_ == 0) throw EDatabaseError("Gagnasafnið er tómt; það þarf færslu til þessa");
  DataEvent(deCheckBrowseMode, 0);
  DoBeforeDelete();
  // Begins after DoBeforeDelete, so DoDeleteFailed runs only when that step completed, and also
  // covers an error from the before-scroll event.
  try {
    DoBeforeScroll();
    RunDeleteOperation();
  } catch (...) {
    DoDeleteFailed();
    throw;
  }
  SetState(dsBrowse);
  Resync(0);
  DoAfterDelete();
  DoAfterScroll();
}

void TDataSet::Refresh() {
  DoBeforeRefresh();
  CheckBrowseMode();
  UpdateCursorPos();
  try {
    InternalRefresh();
  } catch (...) {
    Resync(0);
    DoAfterRefresh();
    throw;
  }
  Resync(0);
  DoAfterRefresh();
}

void TDataSet::CheckBrowseMode() {
  CheckActive();
  DataEvent(deCheckBrowseMode, 0);
  switch (state_) {
    case dsEdit:
    case dsInsert:
      // Comes before the test of modified_, because input handed over by the links can set that
      // flag. Tested first, a just typed change would be cancelled.
      UpdateRecord();
      if (modified_)
        Post();
      else
        Cancel();
      break;
    case dsSetKey: Post(); break;
    default: break;
  }
}

// ---- states, calculated fields, data events

void TDataSet::SetState(TDataSetState value) {
  if (state_ == value) return;
  state_ = value;
  modified_ = false;
  DataEvent(deUpdateState, 0);
}

TDataSetState TDataSet::SetTempState(TDataSetState value) {
  TDataSetState old = state_;
  state_ = value;
  return old;
}

void TDataSet::RestoreState(TDataSetState value) { state_ = value; }

void TDataSet::CalculateFields(TRecordBuffer buffer) {
  (void)buffer;
  Fire(OnCalcFields);
}

// Computes into the given buffer by making it the calculation buffer for the time of the event.
// The old buffer and state are put back on both paths, so calls may nest and an error cannot leave
// the dataset in dsCalcFields.
void TDataSet::GetCalcFields(TRecordBuffer buffer) {
  if (calcFieldsSize_ <= 0 || buffer == nullptr) return;
  TRecordBuffer oldCalc = calcBuffer_;
  calcBuffer_ = buffer;
  TDataSetState old = SetTempState(dsCalcFields);
  try {
    CalculateFields(buffer);
  } catch (...) {
    RestoreState(old);
    calcBuffer_ = oldCalc;
    throw;
  }
  RestoreState(old);
  calcBuffer_ = oldCalc;
}

void TDataSet::DataEvent(TDataEvent event, intptr_t info) {
  bool notifySources = false;
  switch (event) {
    case deFieldChange: {
      // For this event info carries the field's address and must not be null.
      auto* field = reinterpret_cast<TField*>(info);
      // Calculated and other kinds do not mark the record as modified, so computing them does not
      // cause a post.
      if (field->FieldKind() == fkData || field->FieldKind() == fkInternalCalc) modified_ = true;
      if (state_ != dsSetKey) {
        if (calcFieldsSize_ != 0 && field->FieldKind() == fkData) GetCalcFields(ActiveBuffer());
        field->Change();
      }
      break;
    }
    case deDataSetChange:
    case deDataSetScroll:
    case deLayoutChange: notifySources = true; break;
    default: break;
  }
  (void)notifySources;
  if (disableCount_ == 0) {
    // A copy, as a source may leave the list while it is told; most data sets have none, and every
    // record move passes here.
    if (!dataSources_.empty())
      for (TDataSource* source : std::vector<TDataSource*>(dataSources_)) source->DataEvent(event, info);
  } else if ((event == deUpdateState && state_ == dsInactive) || event == deLayoutChange) {
    // Closing or a layout change while controls are disabled cannot be told now. It is kept as a
    // layout change, which replaces the plain data change that EnableControls would send.
    enableEvent_ = deLayoutChange;
  }
}

// Calls nest, and only the outermost one notes the state to compare with later.
void TDataSet::DisableControls() {
  if (disableCount_ == 0) {
    disableState_ = state_;
    enableEvent_ = deDataSetChange;
  }
  ++disableCount_;
}

// An unmatched call is ignored. The last matching one sends the state change, if there was one,
// and then a single event for all that was held back, provided the dataset was open at both ends.
void TDataSet::EnableControls() {
  if (disableCount_ == 0) return;
  if (--disableCount_ != 0) return;
  if (disableState_ != state_) DataEvent(deUpdateState, 0);
  if (disableState_ != dsInactive && state_ != dsInactive) DataEvent(enableEvent_, 0);
}

void TDataSet::AddDataSource(TDataSource* source) {
  if (std::find(dataSources_.begin(), dataSources_.end(), source) == dataSources_.end())
    dataSources_.push_back(source);
}

void TDataSet::RemoveDataSource(TDataSource* source) {
  dataSources_.erase(std::remove(dataSources_.begin(), dataSources_.end(), source), dataSources_.end());
}

void TDataSet::DetachDataSources() {
  // Walks a copy, since SetDataSet(nullptr) makes each source remove itself from dataSources_.
  for (TDataSource* source : std::vector<TDataSource*>(dataSources_)) source->SetDataSet(nullptr);
  dataSources_.clear();
}

// Follows the chain from source to dataset to that dataset's own master source. If A follows B and
// B follows C, then C is linked to A's source, and the walk ends with false where no master is
// left.
bool TDataSet::IsLinkedTo(TDataSource* source) const {
  while (source != nullptr) {
    TDataSet* dataSet = source->DataSet();
    if (dataSet == nullptr) break;
    if (dataSet == this) return true;
    source = dataSet->GetDataSource();
  }
  return false;
}

// ---- fields

TField* TDataSet::FindField(std::string_view name) const {
  for (TField* f : fields_)
    if (SameNameAscii(f->FieldName(), name)) return f;
  return nullptr;
}

TField* TDataSet::FieldByName(std::string_view name) const {
  TField* f = FindField(name);
  if (f == nullptr) throw EDatabaseError("Reiturinn '" + std::string(name) + "' er ekki til");
  return f;
}

// ---- data sources and links

TDataSource::~TDataSource() {
  for (TDataLink* link : std::vector<TDataLink*>(links_)) link->SourceDestroyed();
  if (dataSet_) dataSet_->RemoveDataSource(this);
}

void TDataSource::SetDataSet(TDataSet* dataSet) {
  if (dataSet_ == dataSet) return;
  if (dataSet_) dataSet_->RemoveDataSource(this);
  dataSet_ = dataSet;
  if (dataSet_) dataSet_->AddDataSource(this);
  UpdateState();
}

// Passes on only real changes. state_ holds the last state told to the links, so a repeated one
// stops here.
void TDataSource::UpdateState() {
  TDataSetState state = dataSet_ ? dataSet_->State() : dsInactive;
  if (state == state_) return;
  state_ = state;
  for (TDataLink* link : std::vector<TDataLink*>(links_)) link->DataEvent(deUpdateState, 0);
}

void TDataSource::AddDataLink(TDataLink* link) {
  if (std::find(links_.begin(), links_.end(), link) == links_.end()) links_.push_back(link);
}

void TDataSource::RemoveDataLink(TDataLink* link) {
  links_.erase(std::remove(links_.begin(), links_.end(), link), links_.end());
}

void TDataSource::DataEvent(TDataEvent event, intptr_t info) {
  if (event == deUpdateState) {
    UpdateState();
    return;
  }
  for (TDataLink* link : std::vector<TDataLink*>(links_)) link->DataEvent(event, info);
}

TDataLink::~TDataLink() {
  if (dataSource_) dataSource_->RemoveDataLink(this);
}

void TDataLink::SetDataSource(TDataSource* source) {
  if (dataSource_ == source) return;
  if (dataSource_) dataSource_->RemoveDataLink(this);
  dataSource_ = source;
  if (dataSource_) dataSource_->AddDataLink(this);
  UpdateActive();
}

void TDataLink::UpdateActive() {
  // Compares only open against closed, so going from browse to edit does not call ActiveChanged.
  bool active = dataSource_ != nullptr && dataSource_->State() != dsInactive;
  if (active != active_) {
    active_ = active;
    ActiveChanged();
  }
}

void TDataLink::DataEvent(TDataEvent event, intptr_t info) {
  if (event == deUpdateState) {
    UpdateActive();
    return;
  }
  if (!active_) return;
  switch (event) {
    case deFieldChange:
    // A null field stands for the whole record, as in the deRecordChange with info 0 that Edit
    // sends.
    case deRecordChange: RecordChanged(reinterpret_cast<TField*>(info)); break;
    case deDataSetChange: DataSetChanged(); break;
    case deDataSetScroll: DataSetScrolled(static_cast<int>(info)); break;
    case deLayoutChange: LayoutChanged(); break;
    case deUpdateRecord: UpdateData(); break;
    case deCheckBrowseMode: CheckBrowseMode(); break;
    default: break;
  }
}

TMasterDataLink::~TMasterDataLink() = default;

void TMasterDataLink::SetFieldNames(const std::string& names) {
  if (fieldNames_ == names) return;
  fieldNames_ = names;
  // Called directly, as the field list must be rebuilt although the link's activity has not
  // changed.
  ActiveChanged();
}

// Resolves the names, split at semicolons, to fields of the master, then tells the detail. Empty
// parts are skipped, so "A;;B" gives A and B; an unknown name raises from FieldByName. The list is
// cleared first, so a closed master leaves no field pointers behind.
void TMasterDataLink::ActiveChanged() {
  fields_.clear();
  if (Active()) {
    std::string_view rest = fieldNames_;
    while (!rest.empty()) {
      size_t p = rest.find(';');
      std::string_view name = rest.substr(0, p);
      if (!name.empty()) fields_.push_back(DataSet()->FieldByName(name));
      rest = p == std::string_view::npos ? std::string_view() : rest.substr(p + 1);
    }
  }
  if (detail_->Active() && !detail_->Destroying()) {
    if (Active() && !fields_.empty()) {
      if (OnMasterChange) OnMasterChange(*this);
    } else if (OnMasterDisable) {
      OnMasterDisable(*this);
    }
  }
}

void TMasterDataLink::CheckBrowseMode() {
  // A master about to leave its record lets the detail post or cancel its own pending edit first.
  if (detail_->Active()) detail_->CheckBrowseMode();
}

void TMasterDataLink::RecordChanged(TField* field) {
  // A change to a single field matters only if it is one of the linking fields; a null field means
  // the whole record and passes. While the master is in dsSetKey the detail is left alone.
  if (DataSource()->State() != dsSetKey && detail_->Active() && !fields_.empty() &&
      (field == nullptr || std::find(fields_.begin(), fields_.end(), field) != fields_.end()) &&
      OnMasterChange)
    OnMasterChange(*this);
}

}  // namespace zv
