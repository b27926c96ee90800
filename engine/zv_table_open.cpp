// TzvTable: construction, where the file lives, the open and close sequence, the fields made from
// the table definition, the record-buffer layout and the field access over it, and the file
// information calls.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>

#include "engine/database.h"
#include "engine/db_error.h"
#include "engine/other_user_refusals.h"
#include "engine/external_database.h"
#include "engine/record_file_status.h"
#include "engine/record_object.h"
#include "engine/table_state.h"
#include "engine/table_utils.h"
#include "engine/table_def.h"
#include "engine/table_layout.h"
#include "engine/table_registry.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "foundation/format.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "foundation/win1252.h"
#include "platform/file_system.h"

namespace zv {

// Takes a table through its life: settings made while it is closed, the open, field access over
// the record buffer, and the close. InternalOpen opens the record file, reads its sizes, builds
// fields from the table definition and then fixes the buffer offsets; GetFieldData and
// SetFieldData work from those offsets until DestroyFields drops the fields. One buffer holds the
// record image, the calculated values, the record info and the bookmark, in that order. Record
// operations pass through CallPervasive, which also keeps a count of own writes shared by tables
// of one client on the same file.
const TzvTableClassInfo kTzvTableClass{"TzvTable", nullptr,
                                       [] { return std::make_unique<TzvTable>(); }};

namespace {

// Gives each table a name suffix of its own, also when tables are made on several threads.
// SetTableName draws a new number too, so the value is not a count of tables.
std::atomic<int> gTableCounter{0};

constexpr int kVarRecExtra = 2000;  // the largest variable part a record may carry

}  // namespace

// ---- construction

TzvTable::TzvTable()
    : fInternalFieldList(this), fIndexList(this), fSetKeyList(this), fRangeStartList(this),
      fRangeEndList(this), fFilterList(this), fSystemFilterList(this), fMasterLink(this) {
  InitTable();
}

// The delegated constructor has finished before SetDatabase runs, so the table is fully set up by
// then, and if SetDatabase throws the destructor still runs.
TzvTable::TzvTable(TzvDatabase* database) : TzvTable() { SetDatabase(database); }

void TzvTable::InitTable() {
  SetBookmarkSize(4);
  fInternalFieldList.SetUseActiveFieldList(true);
  fReadRecordBufferSize = 8192;
  fReadRecordBuffer.assign(static_cast<size_t>(fReadRecordBufferSize), 0);
  fMasterLink.OnMasterChange = [this](TMasterDataLink&) { MasterChanged(); };
  fMasterLink.OnMasterDisable = [this](TMasterDataLink&) { MasterDisabled(); };
  // A new table feeds no controls until someone enables them: reads then fill whole batches.
  DisableControls();
  SetName("TzvTable_" + std::to_string(++gTableCounter));
  // Owned by the table itself and put in no field list here, so DestroyFields leaves it in place
  // from one open to the next.
  fTagField = std::make_unique<TzvField>();
  fTagField->SetFieldName("Tagfield_Dummy");
  fTagField->SetDataSize(51);
  fTagField->SetInternalFieldKind(ifkBuffer);
  fTagField->Clear();
}

TzvTable::~TzvTable() {
  // Must come before Close: _myInternalClose looks at Destroying() and then raises nothing for a
  // failed close status.
  SetDestroying();
  try {
    Close();
  } catch (...) {
    // A table going away cannot report its close; the record manager drops the handle with the
    // client.
  }
  fMasterLink.SetDataSource(nullptr);
  DetachDataSources();
  // Only after the close, which takes its client id from fDatabase.
  if (fDatabase) fDatabase->RemoveDataset(this);
  // InternalClose returns early when no cursor is open, and a close that threw may have stopped
  // short, so the fields are dropped here in either case.
  DestroyFields();
}

// ---- configuration

void TzvTable::SetDatabase(TzvDatabase* database) {
  CheckInactive();
  // The same database again neither leaves and rejoins its dataset list nor calls OnSetDatabase.
  // The inactive check comes first, so an open table refuses even this call.
  if (fDatabase == database) return;
  if (fDatabase) fDatabase->RemoveDataset(this);
  fDatabase = database;
  if (fDatabase) fDatabase->AddDataset(this);
  // Told after the change, so a handler sees the new database already in place; the pointer is
  // null when the table was detached.
  if (OnSetDatabase) OnSetDatabase(*this, database);
}

void TzvTable::LinkObjToFields(TFieldsBaseObject& object) {
  // The size kept here is held against the fixed record length in InitBufferPointers; 0 counts
  // there as no object bound.
  fObjRecSize = BindRecordObject(object, fInternalFieldList, this, fTableName, SkipObjCheck);
}

void TzvTable::AssignProperties(TzvTable& clone) {
  // The setters below refuse an active table, so the clone is closed first.
  if (clone.Active()) clone.Close();
  // Must precede SetIndexNumber, since SetTableName puts the index number back to 0.
  clone.SetTableName(fTableName);
  clone.SetTableID(fTableID);
  clone.UseDefaultRec = UseDefaultRec;
  clone.SetCountryDependent(fCountryDependent);
  clone.SetDatapath(fDataPath);
  clone.UseCompany = UseCompany;
  clone.SetIndexNumber(fIndexNumber);
  clone.SetDatabase(fDatabase);
  clone.SetDirectory(fDirectory);
  clone.SetTableDefFileName(fTableDefFileName);
  clone.OnCreateTableDefFile = OnCreateTableDefFile;
  clone.Open();
  // Each key part starts at its minimum, and the leading parts then take the range start. With a
  // key of three parts and a range start list of two fields, parts one and two get the range
  // values and part three stays at its minimum.
  for (int i = 0; i < clone.fSetKeyList.Count(); ++i) AssignMinValues(*clone.fSetKeyList.Fields(i));
  if (fRangeStartActive)
    for (int i = 0; i < fRangeStartList.Count() && i < clone.fSetKeyList.Count(); ++i) {
      std::vector<uint8_t> b = fRangeStartList.Fields(i)->ReadBytes();
      clone.fSetKeyList.Fields(i)->WriteBytes(b.data());
    }
  clone.SetKey();
  AssignRangeAndFilter(clone);
}

void TzvTable::AssignRangeAndFilter(TzvTable& clone) {
  // Range values are copied by position below, so both tables have to be on the same index before
  // that.
  if (clone.fIndexNumber != fIndexNumber) clone.SetIndexNumber(fIndexNumber);
  clone.fRangeStartActive = fRangeStartActive;
  clone.fRangeEndActive = fRangeEndActive;
  clone.fRangeActiveCount = fRangeActiveCount;
  clone.fRangeALike = fRangeALike;
  auto copyValues = [](TzvFieldList& from, TzvFieldList& to) {
    // Stops at the shorter list, so a clone with fewer range fields takes just the leading values.
    for (int i = 0; i < from.Count() && i < to.Count(); ++i) {
      std::vector<uint8_t> b = from.Fields(i)->ReadBytes();
      to.Fields(i)->WriteBytes(b.data());
    }
  };
  copyValues(fRangeStartList, clone.fRangeStartList);
  copyValues(fRangeEndList, clone.fRangeEndList);
  // Unlike the range values, conditions are built anew: the target list is emptied and gets a
  // fresh field for each condition, so that the two tables share no condition object.
  auto copyConditions = [&clone](TzvFieldList& from, TzvFieldList& to) {
    to.Clear();
    for (int i = 0; i < from.Count(); ++i) {
      TzvField* f = from.Fields(i);
      auto* c = new TzvField();
      f->AssignProperties(*c);
      c->SetFieldName(f->FieldName());
      c->SetFieldType(f->DataType());
      c->SetInternalFieldKind(f->InternalFieldKind());
      // Looked up by name among the clone's fields. Copying the pointer would tie the clone to
      // fields of the source table, which go when the source closes.
      if (f->CompareField) c->CompareField = clone.fInternalFieldList.FindField(f->CompareField->FieldName());
      std::vector<uint8_t> b = f->ReadBytes();
      c->WriteBytes(b.data());
      c->KeyValueCut = f->KeyValueCut;
      c->KeyValueBelowRange = f->KeyValueBelowRange;
      to.Add(c);
    }
  };
  copyConditions(fFilterList, clone.fFilterList);
  copyConditions(fSystemFilterList, clone.fSystemFilterList);
  clone.SetFilterText(fFilterText);  // parsed again for the clone's own fields
  clone.fFilterTextChanged = false;
  clone.fFiltered = fFiltered;
  clone.fSystemFiltered = fSystemFiltered;
  clone.SetFilteredValue(Filtered());
}

void TzvTable::SetTableName(const std::string& name) {
  CheckInactive();
  // An index number belongs to the file it was chosen for, so a new name starts again at index 0.
  // Set the name first and the index afterwards.
  fIndexNumber = 0;
  fTableName = name;
  SetName("TzvTable_" + std::to_string(++gTableCounter));
}

// Keeps the address of the layout, not a copy, so the layout must outlive the table. On an open
// table SetTableName raises first and nothing has changed.
void TzvTable::UseLayout(const TzvTableLayout& layout) {
  SetTableName(LayoutFileName(layout));
  SetDatapath(LayoutDatapath(layout));
  UseCompany = layout.Folder == TzvDataFolder::Company;
  SetCountryDependent(layout.CountryDependent);
  SetTableID(layout.TableId);
  fLayout = &layout;
}

// A class named by the layout goes before the caller's own; without a layout, or with one that
// names no class, the caller's own is returned.
TzvTableClass TzvTable::LayoutClassOr(TzvTableClass own) const {
  return fLayout && fLayout->Class ? fLayout->Class : own;
}

TzvTableClass TzvTable::TableClass() const { return LayoutClassOr(&kTzvTableClass); }

// Knows only the name from a layout: a table named through SetTableName alone gives an empty
// string here.
std::string TzvTable::PhysicalTableName() const { return fLayout ? LayoutFileName(*fLayout) : std::string(); }

void TzvTable::SetDatapath(const std::string& path) {
  CheckInactive();
  fDataPath = path;
}

void TzvTable::SetCountryDependent(bool value) {
  CheckInactive();
  fCountryDependent = value;
}

void TzvTable::SetOpenMode(TzvOpenModes mode) {
  CheckInactive();
  fOpenMode = mode;
}

// A directory set by hand wins outright. Otherwise the path is composed level by level: database
// directory "D:\zv\", data path "Stock", country code "IS" and company "Demo" give
// "D:\zv\Stock\IS\Demo\". The database directory must bring its own closing separator, as none is
// added after it. Without a database the result is empty.
std::string TzvTable::GetDirectory() const {
  if (!fDirectory.empty()) return fDirectory;
  std::string dir;
  if (fDatabase) {
    dir = fDatabase->Directory();
    if (!fDataPath.empty()) dir += fDataPath + "\\";
    if (fCountryDependent && !fDatabase->CountryDependentCode().empty())
      dir += fDatabase->CountryDependentCode() + "\\";
    if (UseCompany) {
      // A missing company raises an error, unless the database is set to allow it; the company
      // level is then left out of the path.
      std::string company = fDatabase->GetCompany();
      if (!company.empty())
        dir += company + "\\";
      else if (!fDatabase->DontThrowErrorIfNoCompany())
        DbError("Open error - Company not set in table \"%s\", \"%s\"", {fTableName, dir},
                dberr::NoCompany);
    }
  }
  return dir;
}

void TzvTable::SetDirectory(const std::string& directory) {
  if (Active())
    DbError("Cant set directory when active in table \"%s\".", {fTableName}, dberr::DBDir);
  // A backslash is added unless the text already ends in a separator or a colon: "D:\Data" becomes
  // "D:\Data\", while "D:" stays as it is. An empty text makes GetDirectory compose the path
  // again.
  fDirectory = directory;
  if (!fDirectory.empty() && fDirectory.back() != ':' && fDirectory.back() != '\\' &&
      fDirectory.back() != '/')
    fDirectory += '\\';
}

namespace {

// The operations that read records, lock biases taken off.
bool ReadsRecords(uint16_t operation) {
  // Lock biases are whole hundreds, so the remainder is the plain operation: 205 gives 5.
  const uint16_t base = operation % 100;
  return (base >= rmop::GetEqual && base <= 13) || base == rmop::GetDirect || base == rmop::GetNextExtended ||
         base == rmop::GetPreviousExtended || base == rmop::GetByPercentage;
}

bool WritesRecords(uint16_t operation) {
  return operation == rmop::Insert || operation == rmop::Update || operation == rmop::Delete;
}

}  // namespace

// Passes an operation on to the record manager under the client id and, for this table's own
// handle, keeps track of writes. The status is returned as it came; judging it is left to the
// caller.
int16_t TzvTable::CallPervasive(uint16_t operation, void* positionBlock, void* dataBuffer,
                                uint16_t& dataLength, void* keyBuffer, int16_t keyNumber) const {
  // Taken before the call. If another table sharing the count writes while this read runs, the
  // read is then marked as older than that write; a count taken afterwards could mark it as newer
  // than it is.
  const uint64_t ownWrites = fOwnWrites ? fOwnWrites->load() : 0;
  const int16_t status = ACallPervasive(operation, positionBlock, dataBuffer, dataLength, keyBuffer,
                                        keyNumber, GetClientID());
  // Calls on any other position block, such as the copy made in LockInformation, leave the counts
  // alone. Before the open has finished and after a close there is no count to keep.
  if (fOwnWrites && positionBlock == fHandle) {
    if (status == rmstatus::Success && WritesRecords(operation)) fOwnWrites->fetch_add(1);
    // What a read brought is as stored after every own write counted before it.
    const bool brought = status == rmstatus::Success || status == rmstatus::EndOfFile ||
                         status == rmstatus::RejectCountReached || status == rmstatus::OptimizeLimitReached;
    // End of file and the two limit statuses count as well, since an extended read can end in them
    // with records already delivered.
    if (brought && ReadsRecords(operation)) fOwnWritesAtRead = ownWrites;
  }
  return status;
}

std::string TzvTable::FullFileName() const { return ToNativePath(GetDirectory() + fTableName); }

const TTableClientID& TzvTable::GetClientID() const {
  // The result is a reference, so the id used without a database has to be a static one that
  // outlives the call.
  static const TTableClientID none{};
  return fDatabase ? fDatabase->ClientID() : none;
}

// Three answers: -1 without a database, otherwise 1 or 0 for the database's setting.
int TzvTable::HTMLEncodeFlag() const {
  if (!fDatabase) return -1;
  return fDatabase->HTMLEncodeStrings() ? 1 : 0;
}

// On index 2 with key fields Account and Date this gives "[2] Account;Date". With the cursor
// closed there are no key fields to name and only "[2] " comes back.
std::string TzvTable::IndexTextForErrors() const {
  std::string s = "[" + std::to_string(fIndexNumber) + "] ";
  if (fCursorOpen)
    for (int i = 0; i < fSetKeyList.Count(); ++i) {
      TzvField* f = fSetKeyList.Fields(i)->CompareField;
      if (f) s += (i ? ";" : "") + f->FieldName();
    }
  return s;
}

// Data fields are searched first, so a data field hides a calculated one of the same name. The
// result is null when neither list has the name, and the pointer holds only until DestroyFields,
// which each close and reopen runs.
TzvField* TzvTable::FieldByNameZv(std::string_view name) const {
  if (TzvField* f = fInternalFieldList.FindField(name)) return f;
  for (const auto& f : fCalcFields)
    if (StringMin(f->FieldName(), name) == 0) return f.get();
  return nullptr;
}

void TzvTable::SetAllFields(bool value) {
  // Switching on twice stops here, even on a closed table. Switching off runs through the fields
  // each time, because single fields may have been made active on their own.
  if (value && fAllFields) return;
  if (!Active()) DbError("Allfields can not be set in inactive table \"%s\"", {DirTableName()}, dberr::Allfields);
  fAllFields = value;
  for (int i = 0; i < fInternalFieldList.Count(); ++i) fInternalFieldList.Fields(i)->SetActive(value);
}

// ---- open

void TzvTable::OpenCursor() {
  // Refused before the base class begins its open sequence, which leads on to InternalOpen.
  if (!fDatabase)
    DbError("Database not set in table \"%s\"", {DirTableName()}, dberr::NoDatabase);
  TDataSet::OpenCursor();
}

// Opens the record file and turns each failure into an error of its own kind. All of them are
// raised before fCursorOpen is set, so InternalOpen then has no file to close. The order matters:
// the special cases come first, and whatever status is left falls to the general error.
void TzvTable::_myInternalOpen() {
  std::memset(fHandle, 0, sizeof fHandle);
  std::memset(fKeyBuffer, 0, sizeof fKeyBuffer);
  std::memset(&fStatData, 0, sizeof fStatData);
  fFileName = GetDirectory() + fTableName;
  std::string native;
  int16_t status = OpenFileInto(fHandle, fOpenMode, native);
  // The format is looked up under the name OpenFileInto last tried, which can differ from
  // fFileName in separators and letter case. A file of neither an older nor a newer format goes on
  // to the general error below.
  if (status == rmstatus::NotARecordFile && OlderRecordFileFormat(native))
    DbRefusal(zvFormatString("Skráin %s er gagnaskrá af eldra sniði, sem þessi útgáfa les ekki; uppsetningin er "
                             "gerð að nýju.",
                             {fFileName}, 0),
              status, nullptr,
              Format("[%s] Open error %d in table \"%s\", \"%s\": a record file of an older format, which this "
                     "version does not read; the installation is made anew",
                     {fDatabase->GetCompany(), status, DirTableName(), fFileName}));
  if (status == rmstatus::NotARecordFile && NewerRecordFileFormat(native))
    DbRefusal(zvFormatString("Skráin %s er gagnaskrá af nýrra sniði en þessi útgáfa les; uppfæra þarf forritið.",
                             {fFileName}, 0),
              status, nullptr,
              Format("[%s] Open error %d in table \"%s\", \"%s\": a record file of a newer format than this "
                     "version reads; the program is to be updated",
                     {fDatabase->GetCompany(), status, DirTableName(), fFileName}));
  if (status == rmstatus::FileInUse) {
    // Another program has the file open alone (a rebuild, a copy): said in words, the text logged.
    try {
      // Raised and caught on the spot, because RaiseFileHeldAlone works from the exception that
      // DbError makes.
      DbError("[%s] Open error %d in table \"%s\", \"%s\"",
              {fDatabase->GetCompany(), status, DirTableName(), fFileName}, status);
    } catch (const EzvDatabaseError& e) {
      RaiseFileHeldAlone(e, RegisterName());
    }
  }
  // The log names the file as the platform writes its paths, not in the two separators the
  // settings may mix.
  if (status != 0)
    DbErrorInRegister(RegisterName(), "[%s] Open error %d in table \"%s\", \"%s\"",
                      {fDatabase->GetCompany(), status, ToNativePath(DirTableName()), ToNativePath(fFileName)},
                      status);
  fCursorOpen = true;  // the file is open from here on: a failure later closes it again
  // The count is found by client and normalised path, so that tables of one client on the same
  // file share it even when their paths are spelled differently: "data/./a.dat" and "data/a.dat"
  // both give "data/a.dat".
  fOwnWrites = OwnWriteCountOf(GetClientID(), std::filesystem::path(native).lexically_normal().string());
  // Starts level with the count: writes made before this open are not newer than anything this
  // table will read.
  fOwnWritesAtRead = fOwnWrites->load();
  _myInternalStatus();
}

// Returns the status of the last attempt and leaves in native the name that attempt used, in
// Windows-1252. The caller needs that name for the format checks and for the write count.
int16_t TzvTable::OpenFileInto(void* handle, TzvOpenModes mode, std::string& native) {
  // Folders are written with backslashes throughout the system, and installations made on other
  // systems name folders and files in any letter case; the file system wants its own separators
  // and the names as they are on disk. The name as composed is nearly always the name on disk, so
  // it is looked up without regard to case only when no file has it.
  std::string owner = PervasiveOwner();
  auto open = [&](const std::string& path) {
    // Key buffer and length are made afresh for each attempt, since the call takes both by address
    // and may change them.
    KeyBufferType name{};
    // At most one byte less than the buffer is copied, so the zero-filled buffer always keeps a
    // closing zero after the name.
    std::memcpy(name, path.data(), std::min(path.size(), sizeof name - 1));
    uint16_t length = static_cast<uint16_t>(owner.size());
    return CallPervasive(rmop::Open, handle, owner.data(), length, name, OpenModeKeyNumber(mode));
  };
  native = Utf8ToWin1252(ToNativePath(fFileName));
  int16_t status = open(native);
  if (status == rmstatus::FileNotFound) {
    std::string resolved = Utf8ToWin1252(ResolvePathNoCase(fFileName).string());
    // When the search gives the same name, a second attempt could bring nothing new and the
    // file-not-found status stands.
    if (resolved != native) {
      native = std::move(resolved);
      status = open(native);
    }
  }
  return status;
}

void TzvTable::_myInternalStatus() {
  KeyBufferType key{};
  uint16_t length = sizeof fStatData;
  int16_t status = CallPervasive(rmop::Stat, fHandle, &fStatData, length, key, 0);
  if (status != 0) RefuseInRegister(RegisterName(), "Status error %d in table \"%s\"", {status, DirTableName()}, status);
  // The fixed length is kept apart from the record size, which also has room for the variable
  // part. A fixed length of 120 with the variable flag set gives a record size of 2120; with the 8
  // bytes of reply header that is 2128, well within the 8192 of the read buffer.
  fRecFixedSize = fStatData.TableDescription.RecordLength;
  fRecRecordSize = fRecFixedSize;
  fVarRec = (fStatData.TableDescription.FileFlags & 1) != 0;
  if (fVarRec) fRecRecordSize += kVarRecExtra;
  // A record that cannot fit the read buffer (with its reply header) would be read past its end.
  if (fRecRecordSize + 8 > fReadRecordBufferSize)
    DbError("Record size %d too large for the read buffer in table \"%s\"",
            {fRecRecordSize, DirTableName()}, dberr::InvalidRecSize);
  // Cleared first, so that a call which fills in nothing leaves a usage count of 0 and not one
  // from an earlier open.
  std::memset(&fFileInformation, 0, sizeof fFileInformation);
  StatExtended(fHandle, GetClientID(), kStatExFileInformation, &fFileInformation,
               sizeof fFileInformation);
  fLastUsageCount = fFileInformation.FileUsageCount;
}

void TzvTable::InternalOpen() {
  // Stops a second entry while the fields are being built, should something called below ask for
  // the table to be opened.
  if (fOpeningStatus & kOpeningFieldsBuilding) return;
  // Two separate flags: the building flag ends with this method, whether it succeeds or fails,
  // while the after-open flag waits for DoAfterOpen.
  fOpeningStatus = kOpeningFieldsBuilding | kOpeningAfterOpenOwed;
  fWasOpening = true;
  try {
    if (fDatabase) fDatabase->BeforeTableOpen(this);
    if (fTableName.empty()) DbError("Tablename missing", {}, dberr::NoTableName);
    if (!fDatabase)
      DbError("No database for table \"%s\".", {fTableName}, dberr::NoDatabase);
    if (!fDatabase->Connected())
      DbError("Database \"%s\" is not connected in table \"%s\".",
              {fDatabase->DatabaseName(), fTableName}, dberr::DBNotCon);
    _myInternalOpen();

    std::unique_ptr<TTableTabFiler> reader;
    std::string path;
    // The name "#" leaves the path empty, so the reader or the OnCreateTableDefFile handler gets
    // no definition file to look for.
    if (fTableDefFileName != "#") {
      path = fDatabase->TableDefPath();
      if (!fTableDefFileName.empty())
        path += fTableDefFileName;
      else
        path += fTableName.substr(0, fTableName.find('.'));
      // Without a definition name of its own the table uses its file name up to the first dot:
      // "Sales.dat" leads to "Sales.TAB" in the definition path. A name without a dot is used
      // whole.
      path = ToNativePath(path + ".TAB");
    }
    if (OnCreateTableDefFile)
      reader = OnCreateTableDefFile(*this, path);
    else
      reader = std::make_unique<TTableTabFiler>(path, false, 0,
                                                fDatabase->GetThreadTableFieldManager());
    // Runs before any field is made, so definitions changed here still shape the fields.
    AfterCreateTableDefFile(*reader);
    if (!reader->TableDisplayName().empty())
      fDisplayName = reader->TableLangId() != 0
                         ? LNG_GetViewCaption(fDatabase->UserLanguage(), reader->TableLangId(),
                                              reader->TableDisplayName())
                         : reader->TableDisplayName();
    // The variable part becomes a field of its own, starting where the last defined field ends:
    // offset 100 and size 20 put it at 120. It has to be added before the loop below, which makes
    // it into a field like the others.
    if (fVarRec && reader->FieldCount() > 0) {
      const TTableTabFieldDef& last = reader->Items(reader->FieldCount() - 1);
      reader->Add("Memo", 0, false, "TheMemo", kVarRecExtra, ftMemo, idtMemo,
                  last.RecOffset + last.FieldSize, 0, false, true, 0, 0);
    }

    // Data fields, in record order.
    DestroyFields();
    for (int i = 0; i < reader->FieldCount(); ++i) {
      const TTableTabFieldDef& d = reader->Items(i);
      // Field access copies by offset and size. A definition that does not fit the file is refused
      // here, because its field would reach past the record image into the calculated values.
      if (!TTableTabFiler::LiesInRecord(d, fRecRecordSize))
        DbError("Field %s lies outside the record in table \"%s\"", {d.FieldName, fTableName},
                dberr::FieldClass);
      auto* f = new TzvField();
      f->SetFieldName(d.FieldName);
      TFieldType type = d.FieldType;
      // Only the very first field can become auto-incrementing, and not in a table used for
      // look-ups, where it keeps the type from its definition.
      if (i == 0 && StringMin(d.FieldName, "Recordid") == 0 && !IsUsedAsLookupTable)
        type = ftAutoInc;
      f->SetFieldType(type);
      f->SetSize(d.FieldSize);
      f->SetDataSet(this);
      f->SetFieldKind(fkData);
      f->SetDisplayLabel(d.FieldLanguageId ? LNG_GetViewCaption(fDatabase->UserLanguage(),
                                                                d.FieldLanguageId, d.DisplayLabel)
                                           : d.DisplayLabel);
      f->SetDisplayWidth(d.DisplayWidth);
      f->SetVisible(d.Visible);
      f->FieldCodeLanguageId = d.FieldLanguageId;
      f->SetDataSize(d.FieldSize);
      f->SetInternalDataType(d.PERType);
      f->IsArray = d.IsArray;
      f->SetRecOffset(static_cast<uint16_t>(d.RecOffset));
      f->SetComboKey(d.ComboKey);
      f->MaxInputLength = static_cast<uint8_t>(d.InputMaxLength);
      // The dataset numbers its fields from 1, the internal list from 0.
      f->SetFieldNo(i + 1);
      f->SetInternalFieldNumber(i);
      fInternalFieldList.Add(f);
      AddFieldToList(f);
    }

    // Calculated fields of the engine, after the data fields.
    DoCreateCalcFields();
    if (fUseBaseCalcFields) {
      auto addCalc = [this](const char* name) {
        auto f = std::make_unique<TzvField>();
        f->SetFieldName(name);
        f->SetFieldType(ftInteger);
        f->SetSize(4);
        f->SetDataSet(this);
        f->SetFieldKind(fkCalculated);
        f->SetInternalDataType(MapFrameworkFieldToPerField(ftInteger));
        f->SetDataSize(4);
        // Continues after the fields already listed: with 12 fields present, the new one gets
        // number 13.
        f->SetFieldNo(FieldCount() + 1);
        f->SetVisible(false);
        // The base list gets a bare pointer while fCalcFields owns the field, which is why
        // DestroyFields empties the base list first.
        AddFieldToList(f.get());
        fCalcFields.push_back(std::move(f));
      };
      addCalc("TableIdField");
      if (fUseBookmarkField) addCalc("Bookmark");
    }
    CreateEngineCalcFields();  // balance, year-month and lookup fields (zv_table_calc.cpp)
    int calcSize = 0;
    // Each value takes one marker byte and then its data. Two integer fields of 4 bytes lie at 0
    // and 5, and the area is 10 bytes long. The loop must follow the last step that adds a
    // calculated field, or that field would have no place in the buffer.
    for (const auto& f : fCalcFields) {
      fCalcOffsets[f.get()] = calcSize;
      calcSize += 1 + f->DataSize();
    }
    // Must be set before InitBufferPointers, which places the record info right behind the
    // calculated values.
    SetCalcFieldsSize(calcSize);

    fDoLogChanges = fTableID != 0 && doMakeTableLogChanges(fTableID);
    SetPropertyFields();
    InitBufferPointers();
    CreateIndexFields(true);
    LinkFilterFields(true);
    fGetRecordCount = -1;
    fOpeningStatus = static_cast<uint8_t>(fOpeningStatus & ~kOpeningFieldsBuilding);
  } catch (std::exception& e) {
    DestroyFields();
    if (fCursorOpen) {
      // The record file would otherwise stay open until the connection ends.
      try {
        // An error from this close is swallowed, so that the one that stopped the open is the one
        // reported.
        _myInternalClose();
      } catch (...) {
      }
    }
    fCursorOpen = false;
    // Without this, the check at the top of the method would make every later attempt to open
    // return at once.
    fOpeningStatus = static_cast<uint8_t>(fOpeningStatus & ~kOpeningFieldsBuilding);
    auto* dbe = dynamic_cast<EzvDatabaseError*>(&e);
    // Words a user reads (another program holds the file, another user's work) go on as they are.
    if (dbe != nullptr && !OtherUserSentence(dbe->ErrorNumber).empty()) throw;
    // Other failures are raised again with the table name added. The error number of a database
    // error is kept; any other exception gets -1.
    DbErrorAround(e, "Open error in table: %s. Exception: %s", {fTableName, RawTextOf(e)},
                  dbe ? dbe->ErrorNumber : -1);
  }
}

// Looks up once per open the fields that other methods use by pointer. A field the table lacks
// stays null, so each use has to allow for that.
void TzvTable::SetPropertyFields() {
  fRecordId = fInternalFieldList.FindField("RecordId");
  fMemoField = fInternalFieldList.FindField("TheMemo");
  fBlobSize = fInternalFieldList.FindField("BlobSize");
  fBlobOffset = fInternalFieldList.FindField("BlobOffset");
  SetHeaderFields();  // the stamp and fixed-field roles (zv_table_stamps.cpp)
  // Reset before the search, because the Bookmark field exists only when fUseBookmarkField is set
  // and the engine fields only with fUseBaseCalcFields.
  fBookmarkField = nullptr;
  fTableIdField = nullptr;
  for (const auto& f : fCalcFields) {
    if (f->FieldName() == "Bookmark") fBookmarkField = f.get();
    if (f->FieldName() == "TableIdField") fTableIdField = f.get();
  }
  fTableIdCalcOfs = DirectCalcIntegerOffset(fTableIdField);
  fBookmarkCalcOfs = DirectCalcIntegerOffset(fBookmarkField);
  // The next-number field goes first; the fixed-number field is used only when there is no
  // next-number field.
  fSeqCalcOfs = DirectCalcIntegerOffset(fLineNextSeqNumberField ? fLineNextSeqNumberField : fLineFixedSeqNumberField);
}

void TzvTable::InitBufferPointers() {
  fFirstRead = true;
  fExtRetRecordSize = 0;
  std::fill(fReadRecordBuffer.begin(), fReadRecordBuffer.end(), 0);
  // The parts follow one another without gaps. A record size of 120 and 10 bytes of calculated
  // values put those values at 120, the 3 info bytes at 130 and the 4-byte bookmark at 133, for a
  // buffer of 137 bytes. Nothing may allocate a record buffer before this is set.
  fCalcFieldsOfs = fRecRecordSize;
  fRecInfoOfs = fCalcFieldsOfs + CalcFieldsSize();
  fBookmarkOfs = fRecInfoOfs + 3;
  fDatasetRecordBufferSize = fBookmarkOfs + 4;
  // Comes before the size check, so that an object bound with LinkObjToFields during this call is
  // checked too.
  DoCreateFields();
  // Only the fixed part counts, not the room for variable data. An object smaller than the record
  // is accepted.
  if (fObjRecSize != 0 && fObjRecSize > fRecFixedSize && !SkipObjCheck)
    DbError("Size mismatch: Obj-size %d Table-size %d in table \"%s\"",
            {fObjRecSize, fRecFixedSize, DirTableName()}, -103);
}

void TzvTable::DoAfterOpen() {
  TDataSet::DoAfterOpen();
  if (fOpeningStatus & kOpeningAfterOpenOwed) {
    // Cleared before the call, so that the database is told once per open even if its handler
    // leads back here.
    fOpeningStatus = static_cast<uint8_t>(fOpeningStatus & ~kOpeningAfterOpenOwed);
    if (fDatabase) fDatabase->AfterTableOpen(this);
  }
}

void TzvTable::DestroyFields() {
  // Filter conditions point at table fields through CompareField, so they are unlinked while those
  // fields still exist.
  LinkFilterFields(false);
  ClearFieldList();
  fSetKeyList.Clear();
  fIndexList.Clear();
  fKeyPartFields.clear();
  fInternalFieldList.Clear();
  fCalcFields.clear();
  fCalcOffsets.clear();
  // These pointers lead to fields that are now gone; null and -1 keep later code from following
  // them.
  fRecordId = fBookmarkField = fTableIdField = fMemoField = fBlobSize = fBlobOffset = nullptr;
  fTableIdCalcOfs = fBookmarkCalcOfs = fSeqCalcOfs = -1;
}

// ---- close

void TzvTable::InternalClose() {
  // Makes a repeated close do nothing.
  if (!fCursorOpen) return;
  // The cursor counts as closed however the close ends.
  TzvTableState closed;
  closed.OnExit([&] {
    fCursorOpen = false;
    fGetRecordCount = -1;
  });
  DestroyFields();
  // The range ends with the close and must be set again after a reopen. The filter lists are not
  // emptied here.
  fRangeStartList.Clear();
  fRangeEndList.Clear();
  fRangeStartActive = fRangeEndActive = false;
  fRangeActiveCount = 0;
  fOwnWrites.reset();
  _myInternalClose();
}

void TzvTable::_myInternalClose() {
  DropTempIndexes();
  KeyBufferType key{};
  uint16_t length = 0;
  int16_t status = CallPervasive(rmop::Close, fHandle, nullptr, length, key, 0);
  // A file the record manager no longer holds open counts as closed. While the table is being
  // destroyed no status is raised.
  if (status != 0 && status != rmstatus::FileNotOpen && !Destroying())
    DbError("Close error %d in table \"%s\"", {status, DirTableName()}, status);
  std::memset(fHandle, 0, sizeof fHandle);
  std::memset(fKeyBuffer, 0, sizeof fKeyBuffer);
  std::memset(&fStatData, 0, sizeof fStatData);
}

// ---- record buffers

TRecordBuffer TzvTable::AllocRecordBuffer() {
  auto* b = new uint8_t[static_cast<size_t>(fDatasetRecordBufferSize)];
  // Zeroed throughout, which also sets the marker byte of each calculated value to 0, so those
  // values read as zeros and not as missing.
  std::memset(b, 0, static_cast<size_t>(fDatasetRecordBufferSize));
  return b;
}

void TzvTable::FreeRecordBuffer(TRecordBuffer& buffer) {
  delete[] buffer;
  // Set to null so that freeing the same variable twice deletes nothing the second time.
  buffer = nullptr;
}

// Gives the size of the record image alone, without calculated values, info and bookmark. Before
// the first open it is 0, which raises an error.
int TzvTable::GetRecordSize() {
  if (fRecRecordSize == 0)
    DbError("Record size error in table \"%s\"", {DirTableName()}, dberr::InvalidRecSize);
  return fRecRecordSize;
}

void TzvTable::ClearBuffers() {
  TDataSet::ClearBuffers();
  ClearReadBuffers();
}

// Resets only the counters and leaves the bytes as they are: with fBufCount at 0 no buffered
// record counts any longer.
void TzvTable::ClearReadBuffers() {
  fFirstdbStatus = fLastdbStatus = 0;
  fBufCount = 0;
  fCurRecIndex = 0;
  fDirectionOfBuffer = 0;
}

void TzvTable::ZeroActiveAndReadBuffers() {
  if (TRecordBuffer b = ActiveBuffer()) std::memset(b, 0, static_cast<size_t>(fDatasetRecordBufferSize));
  // While the read buffer counts no record a reader sees its record image only: the rest holds
  // the records of an extended read, read only while the buffer counts them, and each extended
  // read starts from a cleared buffer. So a missed look-up clears a few hundred bytes, not 8 kB.
  const size_t image = std::min(fReadRecordBuffer.size(), static_cast<size_t>(std::max(fRecRecordSize, 0)));
  // With a record size of 120 and no records counted, 120 bytes are cleared; otherwise the whole
  // 8192.
  std::fill_n(fReadRecordBuffer.begin(), fBufCount == 0 ? image : fReadRecordBuffer.size(), 0);
}

// Raises the base class's error again with the table name in it, under the number for an inactive
// table.
void TzvTable::CheckActive() {
  try {
    TDataSet::CheckActive();
  } catch (EDatabaseError& e) {
    DbErrorAround(e, "\"%s\" for table: \"%s\"", {RawTextOf(e), fTableName}, dberr::Inactive);
  }
}

// While fields are calculated the values belong in the calculation buffer. An empty table gives
// null only when browsing: an insert into it has a record to work on, so the active buffer is
// returned.
uint8_t* TzvTable::GetActiveRecBuf() const {
  if (State() == dsCalcFields) return CalcBuffer();
  if (IsEmpty() && State() == dsBrowse) return nullptr;
  return TDataSet::ActiveBuffer();
}

bool TzvTable::GetFieldData(TField& field, void* buffer) {
  uint8_t* rec = GetActiveRecBuf();
  // False means the field has no value: without a current record, with a calculated value marked
  // as missing, or with a field that reaches outside the record.
  if (rec == nullptr) return false;
  auto& f = static_cast<TzvField&>(field);
  auto calc = fCalcOffsets.find(&field);
  if (calc != fCalcOffsets.end()) {
    // Look-ups are put off until a calculated field is read, and are worked out here before the
    // value is copied.
    if (LookupsPending(rec)) CalculatePendingLookups(rec);
    const uint8_t* p = rec + fCalcFieldsOfs + calc->second;
    if (p[0] == 1) return false;  // 1 marks no value: a zero-filled area reads as zeros
    std::memcpy(buffer, p + 1, static_cast<size_t>(f.DataSize()));
    return true;
  }
  if (f.RecOffset() + f.DataSize() > fRecRecordSize) return false;
  if (State() == dsOldValue) {
    // The old value of an edited record is the record as last read; a new record has none.
    std::vector<uint8_t> old(static_cast<size_t>(fRecRecordSize), 0);
    // For a new record the buffer stays zero-filled, so its old values come back as zeros, with
    // true as the result.
    if (fOldValueState == dsEdit) MakeRecBuffer(old.data());
    std::memcpy(buffer, old.data() + f.RecOffset(), static_cast<size_t>(f.DataSize()));
    return true;
  }
  std::memcpy(buffer, rec + f.RecOffset(), static_cast<size_t>(f.DataSize()));
  return true;
}

// Null in any state but browsing, and also for an empty table, so callers must test the result
// before reading from it.
const uint8_t* TzvTable::BrowseRecordBytes() const {
  if (State() != dsBrowse) return nullptr;
  return GetActiveRecBuf();
}

// A field that passes can be read straight from the record bytes at its offset. In a record of 120
// bytes, a 4-byte field at 116 just fits, while one at 117 does not.
bool TzvTable::FieldInRecord(const TzvField& field) const {
  return field.DataSet() == this && field.InternalFieldKind() == ifkData && field.FieldKind() == fkData &&
         fCalcOffsets.find(&field) == fCalcOffsets.end() && field.DataSize() > 0 &&
         field.RecOffset() + field.DataSize() <= fRecRecordSize;
}

void TzvTable::SetFieldData(TField& field, const void* buffer) {
  TDataSetState s = State();
  // Calculated values may be set while browsing; data fields are checked for the calculating
  // state and read-only values (zv_table_calc.cpp).
  if (CheckFieldDataWrite(field, buffer)) {
  } else if (s != dsEdit && s != dsInsert && s != dsSetKey && s != dsCalcFields && s != dsFilter &&
             s != dsNewValue)
    throw EDatabaseError("Dataset not in edit or insert mode");
  uint8_t* rec = GetActiveRecBuf();
  // Holds for permitted writes as well: browsing an empty table gives no record to write to.
  if (rec == nullptr) throw EDatabaseError("Dataset not in edit or insert mode");
  auto& f = static_cast<TzvField&>(field);
  size_t n = static_cast<size_t>(f.DataSize());
  auto calc = fCalcOffsets.find(&field);
  if (calc != fCalcOffsets.end()) {
    // A value set over lookups still waiting must not be worked over when they are.
    if (LookupsPending(rec)) CalculatePendingLookups(rec);
    uint8_t* p = rec + fCalcFieldsOfs + calc->second;
    // The marker byte says whether a value is there: 0 with a value, 1 without. Data fields have
    // no such byte, so clearing one stores zeros and it reads back as zeros.
    p[0] = buffer ? 0 : 1;
    if (buffer)
      std::memcpy(p + 1, buffer, n);
    else
      std::memset(p + 1, 0, n);
  } else {
    if (f.RecOffset() + f.DataSize() > fRecRecordSize)
      throw EDatabaseError("Field '" + f.FieldName() + "' lies outside the record");
    if (buffer)
      std::memcpy(rec + f.RecOffset(), buffer, n);
    else
      std::memset(rec + f.RecOffset(), 0, n);
  }
  // No change is announced while values are being calculated or filtered, since the user has not
  // changed the record then.
  if (s != dsCalcFields && s != dsFilter) DataEvent(deFieldChange, reinterpret_cast<intptr_t>(&field));
}

int TzvTable::GetRecordMemoSize() const {
  uint8_t* rec = GetActiveRecBuf();
  if (rec == nullptr || fDatasetRecordBufferSize == 0) return 0;
  uint16_t v;
  // The size takes the last two of the three info bytes. It is copied bytewise because the place
  // can be odd: with info at 130 it lies at 131.
  std::memcpy(&v, rec + fRecInfoOfs + 1, 2);
  return v;
}

void TzvTable::SetRecordMemoSize(int size) {
  uint8_t* rec = GetActiveRecBuf();
  if (rec == nullptr || fDatasetRecordBufferSize == 0) return;
  uint16_t v = static_cast<uint16_t>(size);
  std::memcpy(rec + fRecInfoOfs + 1, &v, 2);
}

// ClearCalcFields and CalculateFields: zv_table_calc.cpp.

int32_t TzvTable::ActiveRecordPosition() const {
  TRecordBuffer b = TDataSet::ActiveBuffer();
  // No record, an empty table or a buffer not yet laid out gives position 0.
  if (b == nullptr || IsEmpty() || fDatasetRecordBufferSize == 0) return 0;
  int32_t pos;
  std::memcpy(&pos, b + fBookmarkOfs, 4);
  return pos;
}

// ---- information records

TzvFileInformation TzvTable::FileInformation() {
  TzvFileInformation info{};
  if (!fCursorOpen) return info;
  // Only 20 bytes are asked for, as OpenSince does not come from the reply but is worked out
  // below.
  if (StatExtended(fHandle, GetClientID(), kStatExFileInformation, &info, 20) != 0) return {};
  try {
    // A stamp of 0, or one that cannot be converted, leaves OpenSince at 0, so a bad time does not
    // cost the caller the other values.
    info.OpenSince = info.OpenTimeStamp ? IntTimeStampToDateTime(static_cast<int32_t>(info.OpenTimeStamp)) : 0;
  } catch (...) {
    info.OpenSince = 0;
  }
  return info;
}

TzvDuplicateconflictInformation TzvTable::DuplicateconflictInformation() {
  TzvDuplicateconflictInformation info{};
  // A closed cursor and a failed call both give a zeroed record, so the caller cannot tell them
  // apart.
  if (!fCursorOpen) return info;
  if (StatExtended(fHandle, GetClientID(), kStatExDuplicateConflict, &info, sizeof info) != 0)
    return {};
  return info;
}

TzvLockInformation TzvTable::LockInformation() {
  TzvLockInformation info{};
  if (!fCursorOpen) return info;
  PositionBlock copy;
  // The call works on a copy of the position block, so whatever it changes there leaves the
  // table's own position as it was.
  std::memcpy(copy, fHandle, sizeof copy);
  if (StatExtended(copy, GetClientID(), kStatExLockInformation, &info, sizeof info) != 0) return {};
  return info;
}

}  // namespace zv
