// TzvTable: the dataset over one record file of the record manager. It fills the dataset base's
// record-buffer protocol with record-manager operations. Its members are defined in these units:
//   zv_table_open.cpp         construction, where the file lives, open and close with the file
//                             description and fields, the record-buffer layout, file information
//   zv_table_navigation.cpp   record requests from the read buffer, First and Last, bookmarks,
//                             finding a lost record again, record counts
//   zv_table_keys.cpp         indexes, key and range fields, the key buffer, finding by key
//   zv_table_ranges.cpp       ranges over the current index, saving and restoring them, the line
//                             sequence position, the master link
//   zv_table_extended_get.cpp the extended get: batches read under ranges, conditions and field
//                             subsets
//   table_filters.cpp         the filter state: conditions, the filter text, record events
//   zv_table_post.cpp         insert, edit, post and delete, their retries and diagnostics, the
//                             events around each step
//   zv_table_validate.cpp     checks before a record is stored; the fixed header fields
//   zv_table_stamps.cpp       who created and changed a record and when; line sequence numbers
//   zv_table_references.cpp   records of other registers held at a write or a delete
//   zv_table_locks.cpp        record locks on the active record
//   zv_table_assign.cpp       copying values between tables, field lists and JSON, quietly
//   zv_table_calc.cpp         calculated and lookup fields
//   zv_table_field_access.cpp fields by record offset and number; switching fields as a group
//   zv_table_old_values.cpp   the old values of the current record
//   zv_table_external.cpp     the hand-over of writes to an outside database (none is linked)
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "dataset/data_link.h"
#include "dataset/variant.h"
#include "engine/database_table.h"
#include "engine/field_host.h"
#include "engine/field_list.h"
#include "engine/filter_expression.h"
#include "engine/own_writes.h"
#include "engine/record_manager_call.h"

namespace zv {

class EzvDatabaseError;
class TzvDatabase;
class TzvField;
class TTableTabFiler;
class TCollectionItem;
class TFieldsBaseObject;
class TzvExternalDatabase;
struct TzvTableLayout;
struct TzvStatusPlace;
struct TzvNamedRecord;
enum TCompareType : int;

// The class entry of the engine's own table class.
extern const TzvTableClassInfo kTzvTableClass;

// The byte size of the calculated text a table shows a memo in (a page of the memo store and its
// closing zero). The memo itself keeps any length, and so does such a field (TzvField::WholeText).
constexpr int kShownMemoSize = 2001;

// Bookmark conversions: the 4-byte position of a record and the framework's byte array.
int32_t TBookmarkTozvBookmark(const TBookmark& bookmark);
TBookmark zvBookmarkToTBookmark(TzvTableBookmark bookmark);
std::string BookmarkToString(const TBookmark& bookmark);

// Writes one key segment of `size` bytes for `value` in the stored form of `internalDataType`
// (see zv_table_keys.cpp). Raises EConvertError for a value the type cannot take.
void VariantToBuffer(const Variant& value, uint8_t* destination, int internalDataType,
                     bool rightJustify, int size);

// A dataset over one record file. Made closed; configured (name, data path, database) and then
// opened. Owns its fields, buffers and key/range field lists; the database is not owned (the table
// registers itself with it). Every failure raises EzvDatabaseError through DbError with the texts
// of the engine. Used on the thread of its database.
class TzvTable : public TzvFieldHost, public TzvDatabaseTable, public TzvExpressionFieldSource {
public:
  using TzvTableEvent = std::function<void(TzvTable&)>;
  using TRecordChangeEvent = std::function<void(TzvTable&, int32_t count)>;
  using TRecordReadEvent = std::function<bool(TzvTable&, int32_t count)>;
  using TBeforePostErrorEvent = std::function<void(TzvTable&, std::exception&, TDataAction&)>;

  TzvTable();
  explicit TzvTable(TzvDatabase* database);
  ~TzvTable() override;

  // Expires when the table is freed: work that runs later (at the end of a transaction) holds it
  // and passes over a table gone meanwhile.
  std::weak_ptr<const void> Lifetime() const { return fLifetime; }

  // A duplicate key (`cause`, status 5) met by the commit of a caller's transaction in which this
  // table wrote `record` (a dataset record buffer, posted from `posted`), asked with that record
  // standing in the table: `byValidation`, the validation of a record validated before its write,
  // once, raising its refusal in its words with the status kept (RaiseTakenByAnotherUser) when the
  // refusal names a field of a unique key whose value is stored now; otherwise the words that name
  // the register and a unique key of the record that a stored record of another position holds
  // now (RaiseKeyTaken). Returns when neither says so, or the table is not in browse state; the
  // table's state and record are as before either way. For TzvDatabase::Commit.
  void RaiseTakenAtCommit(const EzvDatabaseError& cause, const std::vector<uint8_t>& record, TDataSetState posted,
                          bool byValidation);
  // After a commit refused with a duplicate key (`cause`): the words that name the register and the
  // key the record manager met at the commit in this table's file, with the values of the stored
  // record that holds it (RaiseKeyTaken), whichever record of the transaction met it. Returns when
  // the record manager met none in this file, or the record holding it cannot be read. For
  // TzvDatabase::Commit.
  void RaiseKeyMetAtCommit(const EzvDatabaseError& cause);

  // ---- configuration (zv_table_open.cpp); setters raise while the table is open
  TzvDatabase* Database() const { return fDatabase; }
  virtual void SetDatabase(TzvDatabase* database);
  const std::string& TableName() const { return fTableName; }
  void SetTableName(const std::string& name);
  const std::string& Datapath() const { return fDataPath; }
  void SetDatapath(const std::string& path);
  bool CountryDependent() const { return fCountryDependent; }
  void SetCountryDependent(bool value);
  TzvOpenModes OpenMode() const { return fOpenMode; }
  void SetOpenMode(TzvOpenModes mode);
  // The folder of the file, ending in '/' when derived (10012 without a company where one is due).
  std::string GetDirectory() const;
  // An explicit folder (a '/' is appended); 10025 while open.
  void SetDirectory(const std::string& directory);
  int32_t TableID() const { return fTableID; }
  void SetTableID(int32_t id) { fTableID = id; }
  // Sets the table up for its declared layout: file name, data path (with company use and
  // country dependence) and table id, and remembers the layout for TableClass and
  // PhysicalTableName. A class calls it in its constructor; raises while the table is open.
  void UseLayout(const TzvTableLayout& layout);
  // The class of the declared layout when it names one, else `own` (what a base class that
  // answers its own class in TableClass falls back to).
  TzvTableClass LayoutClassOr(TzvTableClass own) const;
  // The declared layout the table works on (UseLayout); none for a table set up by hand.
  const TzvTableLayout* Layout() const { return fLayout; }
  const std::string& DisplayName() const { return fDisplayName; }
  // The register as the user's words name it: the display name, else the file's name.
  const std::string& RegisterName() const { return fDisplayName.empty() ? fTableName : fDisplayName; }
  // Kind setters of table classes name the table after the kind of rows it works on.
  void SetDisplayName(std::string name) { fDisplayName = std::move(name); }
  const std::string& TableDefFileName() const { return fTableDefFileName; }
  void SetTableDefFileName(const std::string& name) { fTableDefFileName = name; }
  const std::string& Filename() const { return fFileName; }
  bool UseCompany = false;
  bool NoRefreshAfterIndexChange = false;
  bool RetryUpdateAfterConflict = false;
  bool IsUsedAsLookupTable = false;
  bool SkipObjCheck = false;
  bool UseDefaultRec = false;
  // The table works on the posted (history) copy of a document file. The engine never reads it;
  // table classes set it and their own rules consult it.
  bool IsPostedTable = false;
  // Whether a read-only right on a field makes it read-only here (set by table classes whose
  // screens honour it); the engine never reads it.
  bool UseSystemStateReadOnly = false;
  // What the change log writes for this table (set by table classes): the fields giving the
  // entry's key and name (empty: the writer's default search), and edits or deletes left out.
  std::string ChangeLogEntryIDField;
  std::string ChangeLogEntryNameField;
  bool ChangeLogSkipUpdate = false;
  bool ChangeLogSkipDelete = false;
  // The values of the data fields, in field order, as the record was last read (the old values of
  // a record being edited; none for a new record). zv_table_old_values.cpp.
  std::vector<Variant> OldFieldValues();
  // The values of the fields named `names` as the record was last read (as OldFieldValues).
  std::vector<Variant> OldValuesOf(const std::vector<std::string>& names);
  std::function<void(TzvTable&, TzvDatabase*)> OnSetDatabase;
  // Makes `clone` (closed first, then opened) a working copy of this table: its file, index,
  // range and filters. Raises what the clone's open raises.
  virtual void AssignProperties(TzvTable& clone);
  // Gives the clone this table's index, range and filter conditions (value bytes copied),
  // without reading.
  void AssignRangeAndFilter(TzvTable& clone);
  // Supplies the table-definition reader instead of the ".TAB" file when set.
  std::function<std::unique_ptr<TTableTabFiler>(TzvTable&, const std::string& path)> OnCreateTableDefFile;

  // Calls the record manager under the database's client id.
  int16_t CallPervasive(uint16_t operation, void* positionBlock, void* dataBuffer,
                        uint16_t& dataLength, void* keyBuffer, int16_t keyNumber) const;
  const TTableClientID& GetClientID() const;
  // The file description of the last Stat, and the information records (zero when closed or
  // when the record manager gives none; they never raise).
  const PervasiveTableDescription& StatData() const { return fStatData; }
  TzvFileInformation FileInformation();
  TzvFileInformation LastFileInformation() const { return fFileInformation; }
  TzvDuplicateconflictInformation DuplicateconflictInformation();
  TzvLockInformation LockInformation();
  int RecFixedSize() const { return fRecFixedSize; }
  bool VarRec() const { return fVarRec; }
  int DatasetRecordBufferSize() const { return fDatasetRecordBufferSize; }
  int BufCount() const { return fBufCount; }
  // The table's data fields in record order.
  TzvFieldList& zvFieldList() { return fInternalFieldList; }
  int zvFieldCount() const { return fInternalFieldList.Count(); }
  TzvField* FieldByNameZv(std::string_view name) const;
  // False switches every data field off, so that only the fields a caller then switches on are read;
  // true switches them all on again (nothing when they already are). Raises 10009 on a closed table.
  virtual void SetAllFields(bool value);
  bool AllFields() const { return fAllFields; }
  // ---- field access (zv_table_field_access.cpp)
  // The field's number in record order (its internal number), else its position among all the
  // table's fields, else -1.
  int FieldNumber(const TzvField& field) const;
  // The first data field stored at `offset` of the record; none when no field starts there.
  TzvField* FieldByRecordOffset(int offset) const;
  // Every field of the table, calculated ones included, becomes active.
  void ActivateAllFields();
  // Every calculated field (those after the data fields), or with justModifiable only those
  // flagged RecordModifiedOnChange, becomes active or inactive.
  void ActivateAllCalcFields(bool justModifiable, bool activate);
  // Sets the framework's ReadOnly of every field of the table.
  void SetFieldsReadOnly(bool value);
  // The table's own field of no record ("Tagfield_Dummy", 51 bytes, a value buffer of its own),
  // for table classes to keep a value in. Owned by the table; never none.
  TzvField* TagField() const { return fTagField.get(); }
  // ---- the outside database (zv_table_external.cpp)
  // The table's link to an outside database: CreateExternalDatabase's answer, kept by the table
  // (none unless a table class hands one out).
  TzvExternalDatabase* GetExternalDatabase();

  // ---- navigation, bookmarks, counts (zv_table_navigation.cpp)
  void GotoBookmark(const TBookmark& bookmark) override;
  bool BookmarkValid(const TBookmark& bookmark) override;
  int CompareBookmarks(const TBookmark& b1, const TBookmark& b2) override;
  bool GetCurrentRecord(uint8_t* buffer);
  // Fills `list` with the positions of every record in the range and filters (read through a
  // copy of the table) and answers the list index of `bookmarkIndex`, or -1.
  int BookmarkList(std::vector<int32_t>* list, int32_t bookmarkIndex);
  int EstimatedRecordCount();
  int GetRealRecordCount();
  int AllRecordCount() const;
  int PageSize() const { return fStatData.TableDescription.PageSize; }
  bool RefreshPosIfRecordLost(bool justCheckLost);
  void SetRecNo(int value) override;
  bool DisableDoAfterScroll() const { return fDisableDoAfterScroll; }
  void SetDisableDoAfterScroll(bool value);
  bool RecordCountReturns0 = false;
  bool RecordCountReturnsIsEstimated = false;
  int32_t MaxReadRecordCount() const { return fMaxReadRecordCount; }
  void SetMaxReadRecordCount(int32_t value) { fMaxReadRecordCount = value; }
  TRecordBuffer ActiveBuffer() const { return TDataSet::ActiveBuffer(); }
  // Zero-fills the active record buffer and the read buffer (a master positioned on no record).
  void ClearActiveAndReadBuffers() { ZeroActiveAndReadBuffers(); }

  // ---- indexes, keys, finding (zv_table_keys.cpp)
  int IndexNumber() const { return fIndexNumber; }
  virtual void SetIndexNumber(int value);
  int IndexCount();
  int IndexFieldCount();
  TzvField* GetIndexFields(int position);
  TzvFieldList& GetIndexFieldsList(int keyNumber);
  bool GetIndexIsModifiable(int keyNumber) { return fIndexList.IsModifiable(keyNumber); }
  bool GetIndexIsDuplicate(int keyNumber) { return fIndexList.IsDuplicate(keyNumber); }
  bool GetIndexIsAutoinc(int keyNumber) { return fIndexList.IsAutoInc(keyNumber); }
  std::string IndexFieldNames();
  std::string IndexFieldValuesAsString();
  int IndexForFields(const std::string& fields, bool exactMatch);
  TzvFieldList& SetKeyList() { return fSetKeyList; }
  void SetKey();
  void SetKeyValue(int index, const Variant& value, bool greater);
  virtual bool Findkey(const std::vector<Variant>& keyValues);
  bool FindKey(TzvFieldList& indexList);
  bool FindkeyValue();
  void FindNearest(const std::vector<Variant>& keyValues, bool greater);
  void GotoNearest(bool greater);
  // `keyFields` separated by ";"; `keyValues` one value or (for several fields) several.
  bool Locate(const std::string& keyFields, const std::vector<Variant>& keyValues);
  Variant Lookup(const std::string& keyFields, const std::vector<Variant>& keyValues,
                 const std::string& resultFields);
  // The lookup of value assignment: Findkey with as many values as the index has segments.
  bool DoFindKey(const std::vector<Variant>& keyValues, bool raise);
  int CreateIndex(const std::vector<std::string>& fieldList, bool tempIndex, int keyNumber,
                  bool modifiable, bool duplicate, bool autoInc, bool setAsCurrentIndex);
  void DropIndex(int number);
  bool HasACS() const { return fHasACS; }
  std::function<void(TzvTable&)> AfterSetIndexNumber;

  // ---- ranges and the master link (zv_table_ranges.cpp)
  void SetRange(const std::vector<Variant>& startValues, const std::vector<Variant>& endValues);
  void SetRange(const std::vector<Variant>& startEndValues);
  void SetRangeVariant(const Variant& startEndValue);
  void PrepareRange(int indexNumber, const std::vector<Variant>& startValues,
                    const std::vector<Variant>& endValues);
  void SetKeyRangeValue(const std::string& range, const std::string& value);
  void CancelRange();
  void SaveRange();
  void RestoreRange();
  std::vector<std::string> RangeValues(int indexNumber, const std::vector<Variant>& range,
                                       const std::string& fieldName);
  int GetRangeActiveCount() const { return fRangeActiveCount; }
  bool IndexNumberHasValidRange(int idxNumber);
  bool CheckRangeValid();
  void PrepareStartKeyEndKey();
  bool RangeStartActive() const { return fRangeStartActive; }
  bool RangeEndActive() const { return fRangeEndActive; }
  bool RangeALike() const { return fRangeALike; }
  TzvFieldList& RangeStartList() { return fRangeStartList; }
  TzvFieldList& RangeEndList() { return fRangeEndList; }
  double KeyRangePercent() const { return fKeyRangePercent; }
  const std::string& MasterFields() const { return fMasterLink.FieldNames(); }
  void SetMasterFields(const std::string& names);
  TDataSource* GetDataSource() const override { return fMasterLink.DataSource(); }
  void SetDataSource(TDataSource* source);
  double CurrSeqValue() const { return fCurrSeqValue; }
  int SeqNumberIndexNumer() const { return fSeqNumberIndexNumer; }
  void SetSeqNumberIndexNumer(int value) { fSeqNumberIndexNumer = value; }

  // ---- writing (zv_table_post.cpp)
  void Post() override;
  void ReLoadRecord();
  void ReLoadRecordAfterConflict();
  bool NeedRefresh();
  virtual void StateChanged();
  bool InPostProcess() const { return fInPostProcess; }
  bool InDeleteProcess() const { return fInDeleteProcess; }
  bool CancelOnPostExceptions() const override { return fCancelOnPostExceptions; }
  void SetCancelOnPostExceptions(bool value) { fCancelOnPostExceptions = value; }
  TDataSetState PostState() const { return fPostState; }
  TBeforePostErrorEvent OnBeforePostError;
  TRecordChangeEvent OnRecordChange;
  TzvTableEvent InternalBeforePost, InternalAfterPost, InternalAfterScroll, AfterPostDelete;

  // ---- the extended get (zv_table_extended_get.cpp)
  bool UsingExtOperation() const;
  int16_t RetMakeExtPervasiveCall(bool useCurrent, uint16_t operation, bool singleTry);
  int32_t MaxRejectCount = 0;
  TRecordReadEvent OnRecordRead;
  TzvFieldList& FilterList() { return fFilterList; }
  TzvFieldList& SystemFilterList() { return fSystemFilterList; }
  int ExtRetRecordSize() const { return fExtRetRecordSize; }
  const uint8_t* ReadBuffer() const { return fReadRecordBuffer.data(); }
  // The address of byte `offset` of the read buffer.
  uint8_t* RetRecPointer(uint16_t offset) {
    return offset < fReadRecordBuffer.size() ? fReadRecordBuffer.data() + offset : nullptr;
  }

  // ---- filters (table_filters.cpp)
  // A condition on a field of this table (or on another filter field): the record manager tests
  // it in the extended get. Answers the condition's index. A field of another table raises
  // Exception "Field ... not found in table ... when setting up filter!"; a comparison outside
  // _Eq.._LeEq raises 10008. The double form of a time-stamp field (idtTimeStamp) stores a float.
  int32_t Filter(TzvField* field, const Variant& value, TCompareType compareType, bool orIt);
  int32_t Filter(TzvField* field, double value, TCompareType compareType, bool orIt);
  int32_t Filter(TzvField* field, int32_t value, TCompareType compareType, bool orIt);
  // FilterType 'V' variant, 'F' float, 'I' integer.
  int32_t InternalFilter(TzvField* field, char filterType, const Variant& value,
                         TCompareType compareType, bool orIt);
  int FilterCount() const { return fFilterList.Count(); }
  void ChangeFilterValue(int index, const Variant& value);
  void DeleteFilter(int index);
  // Empties the user conditions and switches filtering off, without a refresh.
  void ClearFilter();
  int32_t SystemFilter(TzvField* field, const Variant& value, TCompareType compareType, bool orIt);
  void SystemDeleteFilter(int index);
  void ClearSystemFilter();
  bool SystemFiltered() const { return fSystemFiltered; }
  void SetSystemFiltered(bool value);
  // Switches the user conditions and the filter text on or off (and refreshes).
  void SetFiltered(bool value);
  const std::string& FilterText() const { return fFilterText; }
  // Parses the text (EzvParserError when it does not) and binds it to this table's fields.
  void SetFilterText(const std::string& value);
  TExpressionDataset* FilterExpression() const { return fFilterExpression.get(); }
  void SetOnFilterRecord(TFilterRecordEvent event);
  // Whether the active buffer passes the local filters: the filter expression, OnFilterCalcRecord
  // and, with `withFilterEvent`, OnFilterRecord.
  bool ActiveBufferValid(bool withFilterEvent);
  TFilterRecordEvent OnFilterCalcRecord;
  TFilterRecordEvent OnFilterRecordTag;
  // Every field a filter text may name: the data fields and the calculated fields.
  std::vector<TField*> ExpressionFields() override;

  // ---- the dataset base's field access and the field host
  bool GetFieldData(TField& field, void* buffer) override;
  void SetFieldData(TField& field, const void* buffer) override;
  // The current record's bytes in the stored layout, as field reads see them while browsing, for
  // readers that decode many fields of each record; null when the table is not browsing a
  // record. Valid until the table moves or changes.
  const uint8_t* BrowseRecordBytes() const;
  // Whether the field's value lies in those bytes (a data field of this table inside the record,
  // not a calculated or looked-up value).
  bool FieldInRecord(const TzvField& field) const;
  std::string HostTableName() const override { return fTableName; }
  std::string HostRegisterName() const override { return RegisterName(); }
  int GetRecordMemoSize() const override;
  void SetRecordMemoSize(int size) override;
  bool InFieldChange() const override { return fInDoFieldChange; }
  void SetInFieldChange(bool value) override { fInDoFieldChange = value; }
  void SetTableModified() override { SetModified(true); }
  void ResetCurrentRecord() override { CursorPosChanged(); }
  int HTMLEncodeFlag() const override;
  std::string IndexTextForErrors() const override;
  void CheckActive() override;
  void DataEvent(TDataEvent event, intptr_t info) override;

  // ---- the connection's view (TzvDatabaseTable)
  TzvTable* AsTable() override { return this; }
  // The layout's class when the table uses a declared layout that names one, else the engine's.
  TzvTableClass TableClass() const override;
  std::string TableNameForDatabase() const override { return fTableName; }
  void OpenForDatabase() override { Open(); }
  void CloseForDatabase() override { Close(); }
  void RefreshForDatabase() override { Refresh(); }
  void CancelForDatabase() override { Cancel(); }
  int32_t ActiveRecordPosition() const override;
  // Raises the record manager's damaged-file status (2) for the record at `position` of this
  // table's file whose field `fieldName` holds a stored value that cannot be read: "Færsla á stað
  // N í FILE.DAT er skemmd: reiturinn F geymir ekkert gilt gildi."
  [[noreturn]] void RaiseDamagedRecord(int32_t position, const std::string& fieldName) const;
  // The file as the record manager names it (separators of the file system).
  std::string FullFileName() const override;
  int RecordSize() const override { return fRecRecordSize; }
  void DatabaseDestroyed() override { fDatabase = nullptr; }

protected:
  // ---- the record-buffer protocol
  TRecordBuffer AllocRecordBuffer() override;
  void FreeRecordBuffer(TRecordBuffer& buffer) override;
  TGetResult GetRecord(TRecordBuffer buffer, TGetMode mode, bool doCheck) override;
  int GetRecordSize() override;
  void OpenCursor() override;
  void InternalOpen() override;
  void InternalClose() override;
  bool IsCursorOpen() const override { return fCursorOpen; }
  void InternalFirst() override;
  void InternalLast() override;
  void InternalInitRecord(TRecordBuffer buffer) override;
  void InternalInsert() override;
  void InternalEdit() override;
  void InternalPost() override;
  void InternalCancel() override;
  void InternalDelete() override;
  void InternalRefresh() override;
  void InternalGotoBookmark(const uint8_t* bookmark) override;
  void InternalSetToRecord(TRecordBuffer buffer) override;
  // Positions the record manager on the record of `buffer` for a write, delete or lock of it.
  // Raises EzvInvalidBookmarkError with the record manager's 43 when another user deleted it, in
  // words (other_user_refusals.h), as it raises a record another user holds: InternalSetToRecord
  // lets 43 pass (a refresh skips the row), which would leave the handle on the record read last,
  // where the write would land.
  void SetToStoredRecord(TRecordBuffer buffer);
  // What an edit or delete takes up: the record of `buffer` as stored (SetToStoredRecord), made the
  // active buffer's. When another user changed it since this table read it (a stale screen), an edit
  // or delete begun outside a transaction is refused in words with 80: the table then shows the record
  // as stored and nothing is written. Not refused: work inside a transaction (a module's own), a
  // record this table holds locked (the lock took it up as stored), a file this client wrote itself
  // since the read (another of its tables, or a transaction undone: its own work).
  void TakeUpStoredRecord(TRecordBuffer buffer, bool forDelete);
  // Whether every field the table read is the same in both record images: the fixed part's, and
  // a variable-length record's page when it was read (`shownMemoSize` bytes of it were).
  bool StoredAsShown(const uint8_t* shown, int shownMemoSize, const uint8_t* stored);
  TBookmarkFlag GetBookmarkFlag(TRecordBuffer buffer) override;
  void SetBookmarkFlag(TRecordBuffer buffer, TBookmarkFlag flag) override;
  void GetBookmarkData(TRecordBuffer buffer, uint8_t* data) override;
  void SetBookmarkData(TRecordBuffer buffer, const uint8_t* data) override;
  int GetRecordCount() override;
  int GetRecNo() override;
  void ClearBuffers() override;
  void ClearCalcFields(TRecordBuffer buffer) override;
  void CalculateFields(TRecordBuffer buffer) override;
  void DoAfterOpen() override;
  void DoAfterScroll() override;
  void DoBeforePost() override;
  void DoAfterPost() override;
  void DoBeforeDelete() override;
  void DoAfterDelete() override;
  void DoDeleteFailed() noexcept override;
  // A post of a row whose layout declares references, and a delete of a record that rows of some
  // layout name (engine/record_references.h), run in a transaction on the table's database (the
  // caller's when one is open) that holds the records named, or the record deleted, from before the
  // table's own write to the transaction's end. A record a row names that is not there (another
  // user deleted it before this one had the lock) leaves the write to the row's validation when it
  // was validated before the post: it is asked again, and raises its own words where its rule
  // refuses such a row; a row its rule lets name a missing record, and a row posted without its
  // validation (a module's own write), is written as before.
  void RunPostOperation() override;
  void RunDeleteOperation() override;
  void DoAfterEdit() override;
  void DoAfterInsert() override;
  void DoOnNewRecord() override;
  void DoAfterRefresh() override;

  // ---- virtual slots of table classes
  virtual void DoCreateFields() {}
  virtual void DoCreateCalcFields() {}
  virtual void AfterCreateTableDefFile(TTableTabFiler& reader) { (void)reader; }
  // The outside-database link of a table class that mirrors its records: given the link the
  // table holds (none at first), answers the one to keep. The base keeps what it is given.
  virtual std::unique_ptr<TzvExternalDatabase> CreateExternalDatabase(
      std::unique_ptr<TzvExternalDatabase> current);
  // Called after a post (false) and after a delete (true): passes the write to the table's
  // outside-database link when it has one.
  virtual void DoExternalDatabaseInsertEditDelete(bool isDelete);
  virtual void DoFieldChange(TzvField& field) { (void)field; }
  virtual void CheckRequiredFields() {}
  // Clears the record header of a new record (zv_table_validate.cpp).
  virtual void ClearFixedFieldsBeforeInsert(bool clearHeadId);
  virtual bool GetDetailRecord(uint8_t* buffer, int32_t id) { (void)buffer, (void)id; return false; }
  // The file name of the declared layout ("STEM.DAT"); empty for a table without one.
  virtual std::string PhysicalTableName() const;

  // Binds a record object to the table's data fields (from DoCreateFields); the object's record
  // size is then checked against the file's at open.
  void LinkObjToFields(TFieldsBaseObject& object);

  // Steps table classes and the other table units share.
  void _myCheckBrowseMode();
  void ClearReadBuffers();
  void MakeRecBuffer(uint8_t* recordBuffer);
  // With the database's record check on: raises RaiseDamagedRecord for the first field of the
  // record image (as MakeRecBuffer lays it out) whose stored value cannot be read.
  void CheckRecordValues(const uint8_t* recordBuffer, int32_t position);
  // Whatever the database's record check: raises RaiseDamagedRecord for the first field of the
  // stored record `record` (the record manager's whole image, read for an edit) whose stored value
  // no accessor writes (a time stamp out of its range, a number that is no finite number).
  void RefuseEditOfDamagedRecord(const uint8_t* record, int32_t position) const;
  // The active time-stamp fields CheckRecordValues looks at, found once for the active fields as
  // they stand (the field list's version) and the record size, not for every record read.
  std::vector<const TzvField*> fStampChecks;
  uint64_t fStampChecksVersion = 0;
  int fStampChecksRecordSize = -1;
  int32_t _myInternalBookmark();
  void _myInternalFirst(bool single);
  void _myInternalLast(bool single);
  void _myInternalNext();
  void _myInternalPrior();
  bool _myInternalGotoKey();
  void GetRightPosForSeqnumberIndex();
  bool _myInternalCurrentRecordIsInsideRangeAndFilter();
  std::string DirTableName() const { return GetDirectory() + fTableName; }
  void ResetAfterNewRange();
  void ZeroActiveAndReadBuffers();
  void RecordChange(int32_t count) {
    if (OnRecordChange) OnRecordChange(*this, count);
  }
  // The record buffer field access works on: by state (calculated fields, or the active record).
  uint8_t* GetActiveRecBuf() const;
  void SetPropertyFields();
  // The data field of the last segment of key `keyNumber` in the file description, or null.
  TzvField* LastSegmentField(int keyNumber) const;

  TzvField* fRecordId = nullptr;
  TzvField* fBookmarkField = nullptr;
  TzvField* fTableIdField = nullptr;
  // Where those two and the line's sequence number are written directly (DirectCalcIntegerOffset).
  int fTableIdCalcOfs = -1, fBookmarkCalcOfs = -1, fSeqCalcOfs = -1;
  TzvField* fMemoField = nullptr;
  TzvField* fBlobSize = nullptr;
  TzvField* fBlobOffset = nullptr;

private:
  friend class TzvTableAccess;
  void InitTable();
  void _myInternalOpen();
  // Opens the table's file into `handle` in `mode` (the name found as _myInternalOpen finds it);
  // answers the record manager's status and, in `native`, the name it was opened by.
  int16_t OpenFileInto(void* handle, TzvOpenModes mode, std::string& native);
  void _myInternalStatus();
  void _myInternalClose();
  void InitBufferPointers();
  void CreateIndexFields(bool rebuild);
  // The field over key `key`'s segment `segment` when the layout declares it on part of a field
  // (made on `create`); nullptr otherwise.
  TzvField* KeyPartField(int key, int segment, bool create);
  void DropTempIndexes();
  void DestroyFields();
  void CheckDirection(bool forward);
  void MasterChanged();
  void MasterDisabled();
  void UpdateMasterRange();
  void InternalAddRecord(TRecordBuffer buffer, bool append);
  void DoReloadConflict();
  std::string MakeDupStr();
  std::string MakeDeadLockStr(int16_t status);
  void StorePost();
  // The holds of RunPostOperation and RunDeleteOperation (`named`, in their order), in the
  // transaction open on the table's database.
  void HoldNamedRecords(const std::vector<TzvNamedRecord>& named);
  // The write of InternalPost. An edit changing the key by which rows of other registers name the
  // record gives those rows the new key, or is refused while a row that keeps the key names it, in
  // one transaction holding the record (zv_table_key_change.cpp).
  void WriteCarryingKeyChange();
  // A write refused for a duplicate key (`cause`, status 5) of a record that passed its validation
  // before this post: the validation is asked again, once a post, now that the other user's row is
  // stored, and its refusal raised in its words with the status kept (RaiseTakenByAnotherUser).
  // Returns when the record was not validated, is no longer in insert or edit state, or the
  // validation lets it through now.
  void RaiseTakenInValidationWords(const EzvDatabaseError& cause);
  // After a post of a record (`posted`, the state it was posted from) whose write waits in a
  // transaction still open: notes the record for that transaction's commit (noted_writes.h).
  void NoteWriteInTransaction(TDataSetState posted);
  // Whether `field` is a segment of a unique key whose values in the active record a stored record
  // holds (read on a copy of the table, so that its position stays).
  bool UniqueKeyOfFieldIsStored(TField* field);
  // The first unique key whose values in the active record a stored record of another position
  // holds (read on a copy of the table), or -1.
  int UniqueKeyHeldByAnotherRecord();
  // The table's register and the fields of key `key` of the active record as a user reads them,
  // for the words of a key another record holds (none for a key out of range).
  TzvStatusPlace KeyPlace(int key);
  // Raises the record manager's refusal `status` of the insert or update (`what`) of the active
  // record: in words for another user's work, a duplicate key of a validated record in the
  // validation's words, and any other duplicate key in words naming the register and the key.
  [[noreturn]] void RefuseStoredWrite(const char* what, int16_t status);
  void MakeExtenedBuffer(bool useCurrent, bool firstCall);
  void _myInternalFilterRecord();
  int FilteredRecordCount();
  // A read-only copy for counting and listing (zv_table_extended_get.cpp): a plain table, or with
  // ofOwnClass an object of this table's own class.
  std::unique_ptr<TzvTable> MakeReadCopy(bool ofOwnClass = false);
  void AssignRangeValuesToKey(bool start);
  bool GotoKeyForLocate(int keyNumber, const uint8_t* key);
  bool SameValues(int keyNumber, const std::vector<Variant>& values);
  void KeyvaluesToKey(int keyNumber, const std::vector<Variant>& values, uint8_t* key);
  void SetRangeValues(TzvFieldList& list, int position, const Variant& value);

  // Connection and file.
  TzvDatabase* fDatabase = nullptr;
  std::string fTableName;
  std::string fDataPath;
  std::string fDirectory;
  std::string fFileName;
  std::string fDisplayName;
  std::string fTableDefFileName;
  int32_t fTableID = 0;
  const TzvTableLayout* fLayout = nullptr;
  bool fCountryDependent = false;
  TzvOpenModes fOpenMode = omNORMAL;
  bool fCursorOpen = false;
  // The open's progress, as bits: kOpeningFieldsBuilding while InternalOpen builds the fields (no
  // calculated field is worked out meanwhile, and a second open returns at once),
  // kOpeningAfterOpenOwed from the open's start until DoAfterOpen tells the database.
  static constexpr uint8_t kOpeningAfterOpenOwed = 1;
  static constexpr uint8_t kOpeningFieldsBuilding = 2;
  uint8_t fOpeningStatus = 0;
  bool fWasOpening = false;
  PositionBlock fHandle{};
  // This client's own writes of the table's file (own_writes.h), and their count when the table
  // last read from it: a record stored otherwise than read, with no own write since, is another
  // user's work.
  TOwnWriteCount fOwnWrites;
  mutable uint64_t fOwnWritesAtRead = 0;
  // The fields switched on when the record shown was made from the read (0: read whole): a read-ahead
  // brings only those, and a field switched on since shows no value yet: no comparison then.
  mutable uint64_t fActiveVersionAtRead = 0;
  // ReLoadRecordAfterConflict takes the stored record up on purpose.
  bool fTakeStoredRecord = false;
  std::shared_ptr<const void> fLifetime = std::make_shared<char>(0);
  KeyBufferType fKeyBuffer{};
  PervasiveTableDescription fStatData{};
  TzvFileInformation fFileInformation{};
  int32_t fLastUsageCount = 0;
  std::vector<int> fTempIndexNumbers;

  // Fields.
  TzvFieldList fInternalFieldList;
  std::vector<std::unique_ptr<TzvField>> fCalcFields;
  std::unordered_map<const TField*, int> fCalcOffsets;
  TzvIndexList fIndexList;
  // Fields over key segments on part of a field (PartOf): read from the record like data fields,
  // not among the table's fields.
  std::vector<std::unique_ptr<TzvField>> fKeyPartFields;
  TzvFieldList fSetKeyList;
  TzvFieldList fRangeStartList;
  TzvFieldList fRangeEndList;
  TzvFieldList fFilterList;
  TzvFieldList fSystemFilterList;
  bool fAllFields = true;
  bool fUseBaseCalcFields = true;
  bool fUseBookmarkField = true;
  bool fHasACS = false;
  int32_t fObjRecSize = 0;
  std::unique_ptr<TzvField> fTagField;
  std::unique_ptr<TzvExternalDatabase> fExternalDatabase;

  // Buffers.
  std::vector<uint8_t> fReadRecordBuffer;
  int fReadRecordBufferSize = 8192;
  int fRecFixedSize = 0;
  int fRecRecordSize = 0;
  int fMemoSize = 0;
  bool fVarRec = false;
  int fBufCount = 0;
  int fCurRecIndex = 0;
  int fExtRetRecordSize = 0;
  int fCalcFieldsOfs = 0;
  int fRecInfoOfs = 0;
  int fBookmarkOfs = 0;
  int fDatasetRecordBufferSize = 0;
  uint8_t fDirectionOfBuffer = 0;
  bool fRecordInReadBuffer = false;

  // Navigation.
  uint8_t fIndexNumber = 0;
  bool fGeModeNext = false;
  bool fGeModePrior = false;
  bool fFirstRead = false;
  int16_t fFirstdbStatus = 0;
  int16_t fLastdbStatus = 0;
  int32_t fGetRecordCount = -1;
  int32_t fMaxReadRecordCount = 0;
  bool fDisableDoAfterScroll = false;
  bool fSettingIndex = false;
  bool fFromFindNearest = false;
  bool fInDoOnNewRecord = false;

  // Ranges.
  bool fRangeStartActive = false;
  bool fRangeEndActive = false;
  int fRangeActiveCount = 0;
  bool fRangeALike = false;
  bool fPrepareStartKeyEndKeyDone = false;
  int32_t fKeyStartp = 0;
  int32_t fKeyEndp = 10000;
  double fKeyRangePercent = 1.0;
  int32_t fSaveRangeBookmark = 0;
  int fSaveRangeIndex = -1;
  int fSaveRangeCount = 0;
  std::vector<Variant> fSaveStartRange;
  std::vector<Variant> fSaveEndRange;
  TMasterDataLink fMasterLink;
  int fSeqNumberIndexNumer = -1;
  double fCurrSeqValue = 0;

  // Writing.
  bool fInPostProcess = false;
  bool fInDeleteProcess = false;
  bool fDeleting = false;
  bool fCancelOnPostExceptions = true;
  int32_t fOnBeforePostErrorCounter = 0;
  bool fInternalPostExecuted = false;
  TDataSetState fPostState = dsInactive;
  TDataSetState fOldValueState = dsInactive;
  bool fInDoFieldChange = false;
  bool fIsRefreshing = false;
  bool fDoLogChanges = false;
  bool fFiltered = false;
  bool fSystemFiltered = false;
  std::string fFilterText;
  bool fFilterTextChanged = false;
  std::unique_ptr<TExpressionDataset> fFilterExpression;
  bool fCheckingBufferOnFilterValid = false;

  TzvField* MakeFilterField(TzvField* field, TCompareType compareType, bool orIt,
                            const std::string& name);
  bool RangeSegmentCollated(const TzvField& rangeField) const;
  // Points the filter conditions and the filter text at the table's fields (at open), or lets go
  // of them (when the fields are freed at close).
  void LinkFilterFields(bool link);
  // ==== stamps, sequence numbers, locks (zv_table_stamps.cpp, zv_table_locks.cpp), validation
  // and fixed fields (zv_table_validate.cpp), calculated fields and balances (zv_table_calc.cpp),
  // value assignment (zv_table_assign.cpp)
public:
  // Stamp switches: with one set, its field is stamped only while it is empty.
  bool NoStampRecordCreated = false;
  bool NoStampRecordModified = false;
  bool NoStampRecordCreator = false;
  bool NoStampRecordModifier = false;
  void SetStampRecordsOn();
  void TakeStampRecordsOff();
  // Gives the buffer's sequence field a number between its neighbours under the same header when
  // it has none (see zv_table_stamps.cpp). Raises 10018 when an integer sequence has no room.
  virtual void StampSeqNumber(uint8_t* buffer, bool append);
  // The key-value lock's value for the head a line of `buffer` is numbered under on key `key`.
  std::string SeqHeaderLockValue(int key, const uint8_t* buffer);
  // For a record being edited that moves to another header (a line given another head): gives its
  // sequence field the number after the last record of its new header, as an appended insert
  // gets, since its number there may be taken. Nothing without a sequence index. The new header's
  // records are read on a handle of their own: the table's handle keeps the record as it was read,
  // so that the update is still refused (80) when another user changed the record since.
  void StampSeqNumberAtEnd();
  // Hands out the head's next running line number (0 without a record id and a 14-byte filler);
  // in browse state the head is edited and posted.
  int32_t NextUniqHeadLineNumber();
  // Locks the active record for this connection (wait or no-wait, single or multiple) and reads it;
  // answers its position (0 for lmNONE). Raises EzvDatabaseError with the record manager's status.
  TzvTableBookmark Lock(TzvLockModes value);
  // Frees the lock on `bookmark`, or the table's own lock for 0; the table's lock position is
  // cleared either way. Raises with the status when the record manager refuses.
  void UnLock(int32_t bookmark);
  bool IsLocked() const { return fLockBookmark.RecPtr != 0; }
  TzvTableBookmark LockBookmark() const { return fLockBookmark; }

  // Validation. With the database's OnShowValidateErrorEvent unset the first broken rule raises
  // 10033; with it set the messages are gathered into `toStoMessageStr`.
  void ThrowOrAddValidateMessage(const std::string& messageStr, TField* aField,
                                 std::string& toStoMessageStr);
  // Ends a validation: nothing for an empty text, else raises 10033, calls the table's event, or
  // shows the gathered text and aborts silently (EAbort).
  void ThrowValidateMessageIfNeeded(const std::string& messageStr, TField* aField);
  virtual void Validate(std::vector<std::string>* warningMessage);
  void ValidatePost();
  virtual bool CanDelete(std::string& errorText);
  virtual bool CanDelete(std::string& errorText, bool& isWarning);
  bool Validating() const { return fValidating; }
  using TOnThrowValidateMessage = std::function<void(TzvTable&, const std::string&, TField*)>;
  TOnThrowValidateMessage OnThrowValidateMessage;
  // Puts the open table and every field into variant-conversion mode (the framework's inactive
  // error when closed).
  void ConvertVariant();
  bool HasConvertVariant() const { return fHasConvertVariant; }
  // The first mandatory field without a value, in variant-conversion mode; none otherwise.
  TzvField* CheckMandatoryFields();
  void IncMandatoryFields() { ++fMandatoryFieldsCount; }
  void DecMandatoryFields() { if (fMandatoryFieldsCount > 0) --fMandatoryFieldsCount; }
  int32_t MandatoryFieldsCount() const { return fMandatoryFieldsCount; }
  void ChangeMandatoryCount(int delta) override { delta > 0 ? IncMandatoryFields() : DecMandatoryFields(); }
  // Keeps the record header of the current record across a copy of other values over it.
  void SaveFixedFields();
  void ResoreFixedFields();

  // Running balances, computed with the calculated fields while the mode is on.
  void BeginCalcBalance(TzvField* sumField, TzvField* dateField, int yearStartMonth,
                        double startingBalance);
  void EndCalcBalance() { fBalanceCalcOn = false; }
  bool BalanceCalcOn() const { return fBalanceCalcOn; }

  // Calculated fields (zv_table_calc.cpp). Set before the table opens: the balance fields, the
  // year-month fields of the date field.
  bool UseBalanceFields = false;
  bool YearMonthFields = false;
  bool DoNotCalcFields = false;
  // Set by a class whose lookups set nothing but its lookup fields (no tags, no other tables'
  // state a reader relies on): a browsing read then leaves them to be worked out when a
  // calculated field of the record is read. Off by default: other classes work them out at the read.
  bool LookupsWhenRead = false;
  // Adds a lookup field definition (the table must be closed; the framework's active-dataset error
  // otherwise); a definition of exactly that name answers its index and nothing is added. A text
  // of kShownMemoSize bytes is a shown memo and keeps every character it is given (WholeText).
  int AddLookupField(const std::string& name, const std::string& displayLabel, TFieldType dataType,
                     int size, TzvField* linkField, bool viewHidden, int comboKey, int decimals);
  int LookupFieldDefCount() const { return static_cast<int>(fLookupFieldDefs.size()); }
  // The lookup fields of the open table, the most recently created first.
  const std::vector<TzvField*>& LookupList() const { return fLookupList; }
  // The date field that feeds YearYear, YearMonth, YearWeek and ADate (none clears it). Raises
  // 10033 when the table has those fields but YearMonthFields is off.
  void SetADateField(TzvField* field);
  TzvField* ADateField() const { return fADateField; }
  void DoCalculateFields();
  // Writes a 4-byte integer calculated field of the record being calculated (buffer: the record
  // buffer the calculation runs on); any other field or state goes through SetAsInteger.
  void PutCalcInteger(uint8_t* buffer, TzvField& field, int offset, int32_t value);
  // The offset of a 4-byte integer calculated field in the calculated part; -1 for any other.
  int DirectCalcIntegerOffset(const TzvField* field) const;
  // The field-change notification of a field's Change.
  void FieldChanged(TzvField& field) override;
  // Value assignment (zv_table_assign.cpp). Every copy runs with field-change handling kept quiet
  // and restores the previous state also when it fails; conversion errors go to the caller.
  // Fills the list from the current record: by position or name when it is linked to this table,
  // else rebuilt with value-buffer clones of the fields it names (an object link is left alone).
  void AssignFields(TzvFieldList& toObject);
  // Gives every field but FILLER to the value object's property of its name (a property it lacks
  // is skipped), then sets its "_ReadFromDB". Raises 10007 for a field type no property takes.
  void AssignFields(TCollectionItem& toObject);
  int32_t InsertFieldsValues(TCollectionItem& toObject, bool postIt);
  int32_t EditFieldsValues(TCollectionItem& toObject, bool postIt);
  // Sets the fields named in a JSON object; a name that is no field raises 10030.
  void AssignFields(const nlohmann::json& jsonObj);
  // Raw values by position from `fromFieldNumber` (-1: after the record header) to the last field;
  // auto-increment fields are skipped. From a table without RecordModified, -1 raises 10033.
  void AssignValues(TzvTable& tableFrom, int32_t fromFieldNumber);
  void AssignValues(TzvFieldList& fromObj, int32_t fromFieldNumber);
  // Copies the calculated values flagged RecordModifiedOnChange that differ from tableFrom's.
  void AssignCalcValues(TzvTable& tableFrom);
  void AssignValueNoChangeEvent(TzvField* field, const Variant& value);
  void LockDatachangeEvent();
  // Raises zv::Exception "UnLockDatachangeEvent flockDCECount < 0" without a matching lock.
  void UnLockDatachangeEvent();
  // Insert (or Edit), the list's values by field name, and with postIt Post; answers the new
  // RecordID, SequenceNumber or RecID (0 without postIt or without such a field).
  int32_t InsertFieldsValues(TzvFieldList& toObject, bool postIt);
  int32_t EditFieldsValues(TzvFieldList& toObject, bool postIt);

  // Prepares value lines: the columns named in `fieldList`, separated by the locale's list
  // separator ("-NEW" marks a column written to new records only, INDEXNUMBER=n chooses the index
  // to find lines by, a last DO_DELETE_RECORD makes lines delete their record). Raises
  // zv::Exception for INDEXNUMBER= without a number or DO_DELETE_RECORD before the end, and with
  // fieldExistsError the missing-field error (10030) for an unknown name.
  void ActivateFields(const std::string& fieldList, int indexNumber, bool fieldExistsError);
  // Writes one line of values (in the columns' order): found by the current index's key, the
  // record is edited (only with doEdit; false otherwise) or deleted; not found, it is inserted
  // (false for a delete line). Any failure cancels and goes on to the caller.
  bool InsertEditFieldsValues(const std::string& valueList, bool doEdit);

  using TzvTableFieldEvent = std::function<void(TzvTable&, TzvField&)>;
  TzvTableFieldEvent OnCalcField, OnFieldChange;
  TzvTableEvent OnCalcAllFields, OnLookupFields;

protected:
  // Fills the table class's lookup fields; the base has none to fill.
  virtual void DoOnLookupfields() {}

  TzvField* fFixedFiller = nullptr;
  TzvField* fRecordCreator = nullptr;
  TzvField* fRecordCreated = nullptr;
  TzvField* fRecordModifier = nullptr;
  TzvField* fRecordModified = nullptr;
  TzvField* fLineCounter = nullptr;
  TzvField* fInUse = nullptr;
  TzvField* fInUseBy = nullptr;
  TzvField* fHeadId = nullptr;
  TzvField* fSequenceNumber = nullptr;
  TzvField* fLineType = nullptr;
  TzvField* fSumLineIdFrom = nullptr;
  TzvField* fSumLineIdTo = nullptr;

private:
  // The record header kept by SaveFixedFields.
  struct TFixedFieldsRec {
    int32_t RecordId = 0;
    int32_t LineCounter = 0;
    bool InUse = false;
    std::string InUseBy;
    uint8_t HeadFiller[14] = {};
    uint8_t HeadSmallFiller[10] = {};
    uint8_t LineFiller[27] = {};
    std::string RecordCreator;
    uint8_t RecordCreated[8] = {};
    std::string RecordModifier;
    uint8_t RecordModified[8] = {};
  };
  struct TBalanceSumObject {
    double YearSum = 0, MonthSum = 0;
    std::string Year, Month;
  };
  struct TLookupFieldDef {
    std::string Name, DisplayLabel;
    TFieldType DataType;
    int Size;
    TzvField* LinkField;
    bool ViewHidden;
    int ComboKey, Decimals;
  };
  // Adds the engine's balance, year-month and lookup fields after the base calculated fields
  // (called by the open while it lays out the calculated area).
  void CreateEngineCalcFields();
  TzvField* AddEngineCalcField(const std::string& name, TFieldType type, int dataSize);
  void CalculateBalance(uint8_t* buffer);
  // Before a field's bytes are written: answers true for a calculated field (after checking the
  // state, 10004) and raises 10022 / 10023 for a data field written while calculating or a
  // read-only field given another value while editing.
  bool CheckFieldDataWrite(TField& field, const void* buffer);
  void CalculateLookups(uint8_t* buffer);
  // Works out the lookup fields a browsing read left waiting in `buffer`.
  void CalculatePendingLookups(uint8_t* buffer);
  // The high bit of a buffer's bookmark-flag byte: set while the buffer's lookup fields wait to be
  // worked out. A record read while browsing works them out when a calculated field of it is
  // first read or set, not at the read: a walk that reads none of them looks nothing up in other
  // files. Kept in the buffer, so a copy of the buffer keeps it too.
  static constexpr uint8_t kLookupsPending = 0x80;
  bool LookupsPending(const uint8_t* buffer) const { return (buffer[fRecInfoOfs] & kLookupsPending) != 0; }
  void SetLookupsPending(uint8_t* buffer, bool pending) {
    buffer[fRecInfoOfs] = static_cast<uint8_t>(pending ? buffer[fRecInfoOfs] | kLookupsPending
                                                       : buffer[fRecInfoOfs] & ~kLookupsPending);
  }
  // Set while a browsing read works out its record's calculated fields (its lookups then wait),
  // and while waiting lookups are worked out (only they are).
  bool fDeferLookups = false;
  bool fLookupsOnly = false;
  // Binds the record-header fields by name; called when the table sets its property fields.
  void SetHeaderFields();
  // Stamps a record being written (called by the write after its unchanged-record test).
  void StampIt(uint8_t* buffer, bool append);
  // The record manager's insert of a new record; a unique sequence index that meets a number
  // taken meanwhile by another writer chooses again (bounded).
  int16_t InsertNewRecord(uint8_t* buffer, uint16_t& length, bool append);
  void SetUser(uint8_t* buffer, TzvField& field, bool onlyWhenEmpty);
  void SetTimeStamp(uint8_t* buffer, TzvField& field, double now, bool onlyWhenEmpty);
  void CreateSeqKey(int keyNumber, const uint8_t* record, double value, uint8_t* key);
  bool SameSeqHeader(int keyNumber, const uint8_t* a, const uint8_t* b);
  double SeqValueOf(const uint8_t* record);

  TzvTableBookmark fLockBookmark{};
  double fPickedSeqValue = 0;      // the number StampSeqNumber chose for the pending insert, 0 none
  double fSeqValueBeforePick = 0;  // fCurrSeqValue before that choice
  // The handle StampSeqNumber reads the neighbours on: the table's own, or (while
  // StampSeqNumberAtEnd runs) one of its own, so that the edited record's read stays the handle's.
  void* fSeqReadHandle = nullptr;
  bool fValidating = false;
  // The record was validated since its insert or edit began: a duplicate key met by its post asks
  // the validation again (RaiseTakenInValidationWords). Cleared when a post ends.
  bool fValidatedBeforePost = false;
  // While the validation is asked again: the first refusal raises plainly, in its own words,
  // whatever handler of validation messages the table or database has.
  bool fAskingValidationAgain = false;
  // The write of the post under way met a duplicate key and said it in words (RefuseStoredWrite):
  // the post's own handling of a key met at its commit leaves those words as they are.
  bool fKeyRefusalSaid = false;
  bool fHasConvertVariant = false;
  int32_t fMandatoryFieldsCount = 0;
  std::unique_ptr<TFixedFieldsRec> fFixedFieldsRec;
  bool fBalanceCalcOn = false;
  TzvField* fBalanceSumField = nullptr;
  TzvField* fBalanceDateField = nullptr;
  int fBalanceYearStartMonth = 1;
  double fStartingBalance = 0;
  double fBalanceYearSum = 0;
  double fBalanceMonthSum = 0;
  uint32_t fBalanceLastDate = 0;
  std::unique_ptr<std::map<int32_t, TBalanceSumObject>> fBalanceMap;
  std::vector<TLookupFieldDef> fLookupFieldDefs;
  std::vector<TzvField*> fLookupList;
  TzvField* fADateField = nullptr;
  TzvField* fYearYear = nullptr;
  TzvField* fYearMonth = nullptr;
  TzvField* fYearWeek = nullptr;
  TzvField* fADate = nullptr;
  TzvField* fBalanceYear = nullptr;
  TzvField* fBalanceMonth = nullptr;
  TzvField* fBalYear = nullptr;
  TzvField* fBalMonth = nullptr;
  TzvField* fLineNextSeqNumberField = nullptr;
  TzvField* fLineFixedSeqNumberField = nullptr;
  TzvField* fCalcEventField = nullptr;
  int32_t flockDCECount = 0;
  std::vector<TzvField*> fSemiCommaFieldList;
  std::unique_ptr<std::vector<TzvField*>> fSemiCommaNewFieldList;
  bool fSemiCommaFieldListDelete = false;
  void AssignValueLine(const std::string& valueList, const std::vector<TzvField*>& columns);
  bool fSafeFieldChangeStatus = false;  // the field of the field change being handled, if any
  // ==== end of the stamps/validation/calculation/assignment block
};

}  // namespace zv
