// The dataset base: the state machine, the ring of record buffers and the cursor over them, the
// navigation, editing and posting sequence with its events in the framework's order, the data
// events that keep data links (controls, master-detail) informed, and what a field needs of the
// dataset it belongs to. A concrete dataset fills the record-buffer protocol (the virtual Internal*
// operations, GetRecord and the bookmark accessors); the base decides when each is called.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dataset/field_type.h"
#include "foundation/exception.h"

namespace zv {

class EDatabaseError;
class TField;
class TDataSource;

// The silent abort: ends an operation without a message. Handlers that show errors skip it.
class EAbort : public Exception {
public:
  EAbort() : Exception("Operation aborted") {}
  ~EAbort() override;
};
[[noreturn]] void Abort();

using TRecordBuffer = uint8_t*;
using TBookmark = std::vector<uint8_t>;

enum TGetMode : int { gmCurrent, gmNext, gmPrior };
enum TGetResult : int { grOK, grBOF, grEOF, grError };
enum TBookmarkFlag : uint8_t { bfCurrent, bfBOF, bfEOF, bfInserted };
enum TDataEvent : int {
  deFieldChange, deRecordChange, deDataSetChange, deDataSetScroll, deLayoutChange,
  deUpdateRecord, deUpdateState, deCheckBrowseMode, dePropertyChange, deFieldListChange,
  deFocusControl, deParentScroll, deConnectChange, deReconcileError, deDisabledStateChange,
};
enum TDataAction : int { daFail, daAbort, daRetry };
// Resynchronisation options (a set): exact (the current record must still be there), centred.
enum TResyncMode : int { rmExact = 1, rmCenter = 2 };

// Base of every dataset (the engine's table derives from it). Not copyable. Used on the thread
// that owns it. Failures of the framework raise EDatabaseError; a derived class closes itself in
// its own destructor (the base cannot call the protocol any more).
class TDataSet {
public:
  using TDataSetNotifyEvent = std::function<void(TDataSet&)>;
  using TDataSetErrorEvent = std::function<void(TDataSet&, EDatabaseError&, TDataAction&)>;
  using TFilterRecordEvent = std::function<void(TDataSet&, bool& accept)>;

  TDataSet() = default;
  TDataSet(const TDataSet&) = delete;
  TDataSet& operator=(const TDataSet&) = delete;
  virtual ~TDataSet();

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  TDataSetState State() const { return state_; }
  bool Active() const { return state_ != dsInactive; }

  // ---- opening and closing
  void Open() { SetActive(true); }
  void Close() { SetActive(false); }
  void SetActive(bool value);
  // Raises "Cannot perform this operation on a closed dataset" when closed.
  virtual void CheckActive();
  // Raises "Cannot perform this operation on an open dataset" when open.
  void CheckInactive();
  // True while the object is being torn down (no close errors are raised then).
  bool Destroying() const { return destroying_; }

  // ---- navigation
  void First();
  void Last();
  void Next() { MoveBy(1); }
  void Prior() { MoveBy(-1); }
  int MoveBy(int distance);
  bool Bof() const { return bof_; }
  bool Eof() const { return eof_; }
  bool IsEmpty() const { return activeRecord_ >= recordCount_; }
  // Records in the buffer ring, not the dataset (see RecordCount).
  int BufferRecordCount() const { return recordCount_; }
  int ActiveRecord() const { return activeRecord_; }
  int CurrentRecord() const { return currentRecord_; }
  int RecordCount() { return GetRecordCount(); }
  int RecNo() { return GetRecNo(); }
  virtual void SetRecNo(int value) { (void)value; }

  // ---- bookmarks
  TBookmark GetBookmark();
  virtual void GotoBookmark(const TBookmark& bookmark);
  virtual bool BookmarkValid(const TBookmark& bookmark) { (void)bookmark; return false; }
  virtual int CompareBookmarks(const TBookmark& b1, const TBookmark& b2) { (void)b1, (void)b2; return 0; }
  bool BookmarkAvailable();

  // ---- editing
  void Insert();
  void Append();
  void Edit();
  virtual void Post();
  void Cancel();
  void Delete();
  void Refresh();
  void CheckBrowseMode();
  void UpdateRecord();
  bool Modified() const { return modified_; }
  void SetModified(bool value) { modified_ = value; }
  // Whether the dataset allows changes at all.
  virtual bool CanModify() const { return true; }
  // Re-reads the buffer ring around the current record (see TResyncMode).
  void Resync(int mode);
  // Puts the record source on the active record / forgets where it stands.
  void UpdateCursorPos();
  void CursorPosChanged() { currentRecord_ = -1; }

  // ---- controls and data events
  void DisableControls();
  void EnableControls();
  bool ControlsDisabled() const { return disableCount_ != 0; }
  virtual void DataEvent(TDataEvent event, intptr_t info);
  // The data source this dataset follows (a detail's master source); none here.
  virtual TDataSource* GetDataSource() const { return nullptr; }
  // Whether following `source` would make this dataset its own master.
  bool IsLinkedTo(TDataSource* source) const;

  // ---- fields (not owned by the base)
  int FieldCount() const { return static_cast<int>(fields_.size()); }
  TField* Fields(int index) const { return fields_.at(static_cast<size_t>(index)); }
  TField* FindField(std::string_view name) const;
  // FindField, raising "Field 'NAME' not found" when there is none.
  TField* FieldByName(std::string_view name) const;
  int CalcFieldsSize() const { return calcFieldsSize_; }
  int BookmarkSize() const { return bookmarkSize_; }

  // Copies the field's stored bytes (its data size) of the current record into `buffer` and
  // answers true, or answers false when there is no current value (buffer untouched).
  virtual bool GetFieldData(TField& field, void* buffer) = 0;
  // Writes the field's stored bytes from `buffer` into the current record; a null buffer clears
  // the value. Throws when the dataset cannot take the value. A dataset with records to show
  // then calls the field's Change (the framework's field-change event).
  virtual void SetFieldData(TField& field, const void* buffer) = 0;

  // ---- events, in the framework's order of firing
  TDataSetNotifyEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose;
  TDataSetNotifyEvent BeforeInsert, AfterInsert, BeforeEdit, AfterEdit;
  TDataSetNotifyEvent BeforePost, AfterPost, BeforeCancel, AfterCancel;
  TDataSetNotifyEvent BeforeDelete, AfterDelete, BeforeScroll, AfterScroll;
  TDataSetNotifyEvent BeforeRefresh, AfterRefresh, OnNewRecord, OnCalcFields;
  TDataSetErrorEvent OnPostError, OnEditError, OnDeleteError;
  TFilterRecordEvent OnFilterRecord;
  bool Filtered() const { return filtered_; }

  // The data sources that show this dataset (a data source registers itself).
  void AddDataSource(TDataSource* source);
  void RemoveDataSource(TDataSource* source);

protected:
  void SetStateValue(TDataSetState state) { state_ = state; }
  // Changes the state and tells the links (deUpdateState); clears the modified flag.
  void SetState(TDataSetState value);
  // A state for a short internal step (calculated fields); no event. Answers the old state.
  TDataSetState SetTempState(TDataSetState value);
  void RestoreState(TDataSetState value);
  void SetFilteredValue(bool value) { filtered_ = value; }
  void SetBookmarkSize(int size) { bookmarkSize_ = size; }
  void SetCalcFieldsSize(int size) { calcFieldsSize_ = size; }
  void SetDestroying() { destroying_ = true; }
  // Tells every data source of this dataset that it is going away (a derived destructor calls
  // it, so that no source keeps a dangling dataset).
  void DetachDataSources();

  // The field list the framework sees (the derived class owns the fields).
  void AddFieldToList(TField* field) { fields_.push_back(field); }
  void ClearFieldList() { fields_.clear(); }
  const std::vector<TField*>& FieldList() const { return fields_; }

  // ---- the record-buffer protocol
  virtual TRecordBuffer AllocRecordBuffer() { return nullptr; }
  virtual void FreeRecordBuffer(TRecordBuffer& buffer) { buffer = nullptr; }
  virtual TGetResult GetRecord(TRecordBuffer buffer, TGetMode mode, bool doCheck) {
    (void)buffer, (void)mode, (void)doCheck;
    return grError;
  }
  virtual int GetRecordSize() { return 0; }
  virtual void InternalOpen() {}
  virtual void InternalClose() {}
  virtual bool IsCursorOpen() const { return false; }
  virtual void InternalInitFieldDefs() {}
  virtual void InternalFirst() {}
  virtual void InternalLast() {}
  virtual void InternalInitRecord(TRecordBuffer buffer) { (void)buffer; }
  virtual void InternalInsert() {}
  virtual void InternalEdit() {}
  virtual void InternalPost() {}
  virtual void InternalCancel() {}
  virtual void InternalDelete() {}
  virtual void InternalRefresh() {}
  virtual void InternalGotoBookmark(const uint8_t* bookmark) { (void)bookmark; }
  virtual void InternalSetToRecord(TRecordBuffer buffer) { (void)buffer; }
  virtual void InternalHandleException() {}
  virtual TBookmarkFlag GetBookmarkFlag(TRecordBuffer buffer) { (void)buffer; return bfCurrent; }
  virtual void SetBookmarkFlag(TRecordBuffer buffer, TBookmarkFlag flag) { (void)buffer, (void)flag; }
  virtual void GetBookmarkData(TRecordBuffer buffer, uint8_t* data) { (void)buffer, (void)data; }
  virtual void SetBookmarkData(TRecordBuffer buffer, const uint8_t* data) { (void)buffer, (void)data; }
  virtual int GetRecordCount() { return -1; }
  virtual int GetRecNo() { return -1; }
  virtual void ClearCalcFields(TRecordBuffer buffer) { (void)buffer; }
  virtual void CalculateFields(TRecordBuffer buffer);

  // ---- steps the derived class may extend
  virtual void OpenCursor();
  virtual void CloseCursor();
  virtual void ClearBuffers();
  virtual void DoBeforeOpen() { Fire(BeforeOpen); }
  virtual void DoAfterOpen() { Fire(AfterOpen); }
  virtual void DoBeforeClose() { Fire(BeforeClose); }
  virtual void DoAfterClose() { Fire(AfterClose); }
  virtual void DoBeforeInsert() { Fire(BeforeInsert); }
  virtual void DoAfterInsert() { Fire(AfterInsert); }
  virtual void DoBeforeEdit() { Fire(BeforeEdit); }
  virtual void DoAfterEdit() { Fire(AfterEdit); }
  virtual void DoBeforePost() { Fire(BeforePost); }
  virtual void DoAfterPost() { Fire(AfterPost); }
  virtual void DoBeforeCancel() { Fire(BeforeCancel); }
  virtual void DoAfterCancel() { Fire(AfterCancel); }
  virtual void DoBeforeDelete() { Fire(BeforeDelete); }
  virtual void DoAfterDelete() { Fire(AfterDelete); }
  // The store of a post or a delete: InternalPost or InternalDelete, retried as the error event
  // asks. A derived dataset may put work of its own around it (a transaction with the locks it
  // holds to its end).
  virtual void RunPostOperation() { CheckOperation(&TDataSet::InternalPost, OnPostError); }
  virtual void RunDeleteOperation() { CheckOperation(&TDataSet::InternalDelete, OnDeleteError); }
  // A delete that failed after DoBeforeDelete: what that began ends here; the error goes on.
  virtual void DoDeleteFailed() noexcept {}
  virtual void DoBeforeScroll() { Fire(BeforeScroll); }
  virtual void DoAfterScroll() { Fire(AfterScroll); }
  virtual void DoBeforeRefresh() { Fire(BeforeRefresh); }
  virtual void DoAfterRefresh() { Fire(AfterRefresh); }
  virtual void DoOnNewRecord() { Fire(OnNewRecord); }

  // Computes the calculated fields of `buffer` in the calculated-fields state.
  void GetCalcFields(TRecordBuffer buffer);
  TRecordBuffer ActiveBuffer() const;
  TRecordBuffer CalcBuffer() const { return calcBuffer_; }
  // The buffer beyond the visible ones, where reads land before they are taken up.
  TRecordBuffer TempBuffer() const { return buffers_.empty() ? nullptr : buffers_[recordCount_]; }
  void SetCurrentRecordIndex(int index) { currentRecord_ = index; }
  int BufferCount() const { return bufferCount_; }

private:
  void Fire(const TDataSetNotifyEvent& event) {
    if (event) event(*this);
  }
  void DoInternalOpen();
  void OpenCursorComplete();
  void SetBufListSize(int value);
  void SetBufferCount(int value);
  void SetCurrentRecord(int index);
  bool GetNextRecord();
  bool GetPriorRecord();
  int GetNextRecords();
  int GetPriorRecords();
  void ActivateBuffers();
  void MoveBuffer(int curIndex, int newIndex);
  void InitRecord(TRecordBuffer buffer);
  void BeginInsertAppend();
  void EndInsertAppend();
  void CheckCanModify();
  void CheckOperation(void (TDataSet::*operation)(), const TDataSetErrorEvent& errorEvent);

  std::string name_;
  TDataSetState state_ = dsInactive;
  std::vector<TField*> fields_;
  std::vector<TRecordBuffer> buffers_;
  std::vector<TDataSource*> dataSources_;
  int bufferCount_ = 0;
  int recordCount_ = 0;
  int activeRecord_ = 0;
  int currentRecord_ = -1;
  int disableCount_ = 0;
  TDataSetState disableState_ = dsInactive;
  TDataEvent enableEvent_ = deDataSetChange;
  int calcFieldsSize_ = 0;
  int bookmarkSize_ = 0;
  TRecordBuffer calcBuffer_ = nullptr;
  bool bof_ = true;
  bool eof_ = true;
  bool modified_ = false;
  bool filtered_ = false;
  bool internalOpenComplete_ = false;
  bool destroying_ = false;
};

}  // namespace zv
