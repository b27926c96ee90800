/*
 * Answers questions about tables and their fields from three dictionary files and caches the
 * result as one collection per table and range value. A look-up puts key values into a file's
 * record buffer, runs a get that replaces the buffer with the record found, and copies the values
 * out through the fields laid over it. Files are open just for the task at hand, so the setting
 * search relies on its caller having opened the file. The cached collections depend on company and
 * user, so changing these empties the cache and ends the pointers handed out earlier.
 */
#include "engine/table_field_manager.h"

#include <cstring>
#include <limits>
#include <vector>

#include "engine/database.h"
#include "engine/db_error.h"
#include "engine/dictionary_tables.h"
#include "engine/field_host.h"
#include "engine/other_user_refusals.h"
#include "engine/record_manager_call.h"
#include "engine/table_registry.h"
#include "engine/zv_field.h"
#include "foundation/exception.h"
#include "foundation/machine_identity.h"
#include "foundation/text_helpers.h"

namespace zv {

namespace {

constexpr uint16_t kOpen = 0, kClose = 1, kInsert = 2, kDelete = 4, kGetEqual = 5, kGetNext = 6,
                   kGetGreaterOrEqual = 9;
// These are statuses, although the same numbers also stand among the operations above: 4 is a get
// without a match, 9 a read past the last record.
constexpr int16_t kStatusNotFound = 4, kStatusEndOfFile = 9;

}  // namespace

// One dictionary file: its record buffer, the fields over it and the record object bound to
// them, and the record-manager handle while it is open.
class DictionaryFile : public TzvFieldHost {
public:
  // Lays one field over fRecord for each layout entry, numbered from 1 in layout order. Each
  // carries its byte offset, so values set through F land in the bytes that Insert sends.
  DictionaryFile(const TzvTableLayout& layout, std::unique_ptr<TFieldsBaseObject> object, std::string path)
      : fLayout(layout), fObject(std::move(object)), fPath(std::move(path)),
        fRecord(static_cast<size_t>(LayoutRecordLength(layout)), 0) {
    SetName(layout.PhysicalName);
    fFields.SetUseActiveFieldList(true);
    int no = 1;
    for (const TTableTabFieldDef& d : LayoutFieldDefs(layout)) {
      auto* f = new TzvField();
      f->SetFieldName(d.FieldName);
      f->SetDataSet(this);
      f->SetFieldType(d.FieldType);
      f->SetInternalDataType(d.PERType);
      f->SetDataSize(d.FieldSize);
      f->SetRecOffset(static_cast<uint16_t>(d.RecOffset));
      f->SetFieldNo(no++);
      fFields.Add(f);
    }
    BindRecordObject(*fObject, fFields, this, layout.PhysicalName, false);
  }
  ~DictionaryFile() override { Close(); }

  bool GetFieldData(TField& field, void* buffer) override {
    auto& f = static_cast<TzvField&>(field);
    std::memcpy(buffer, fRecord.data() + f.RecOffset(), static_cast<size_t>(f.DataSize()));
    return true;
  }
  void SetFieldData(TField& field, const void* buffer) override {
    auto& f = static_cast<TzvField&>(field);
    if (buffer)
      std::memcpy(fRecord.data() + f.RecOffset(), buffer, static_cast<size_t>(f.DataSize()));
    else
      std::memset(fRecord.data() + f.RecOffset(), 0, static_cast<size_t>(f.DataSize()));
  }

  TzvField& F(const char* name) { return *fFields.FieldByName(name); }

  // The key buffer carries the path and the data buffer the owner name. fDb is set only after
  // status 0, so a failed open leaves the object closed and Close has nothing to do.
  void Open(TzvDatabase& db, bool readOnly) {
    Close();
    std::memset(fBlock, 0, sizeof fBlock);
    KeyBufferType key{};
    if (fPath.size() > 254) DbError("File name too long \"%s\"", {fPath}, 11);
    std::memcpy(key, fPath.data(), fPath.size());
    std::string owner = PervasiveOwner();
    std::vector<char> ownerBuf(owner.begin(), owner.end());
    ownerBuf.push_back('\0');
    uint16_t len = static_cast<uint16_t>(ownerBuf.size());
    int16_t st = db.CallPervasive(kOpen, fBlock, ownerBuf.data(), len, key,
                                  OpenModeKeyNumber(readOnly ? omREADONLY : omNORMAL));
    if (st != 0) DbError("Error opening \"%s\"", {fPath}, st);
    fDb = &db;
    SetStateValue(dsBrowse);
  }

  // Does nothing on a closed file, so Open, the destructor and OpenFor can call it without asking
  // first.
  void Close() {
    if (!fDb) return;
    KeyBufferType key{};
    uint16_t len = 0;
    fDb->CallPervasive(kClose, fBlock, nullptr, len, key, 0);
    fDb = nullptr;
    SetStateValue(dsInactive);
  }

  // The key `keyNumber` of the current record buffer: its segments' bytes in order.
  std::vector<uint8_t> KeyOfRecord(int keyNumber) const {
    std::vector<uint8_t> key;
    for (const TzvKeySegmentDecl& s : fLayout.Keys[static_cast<size_t>(keyNumber)].Segments()) {
      int i = LayoutFieldIndex(fLayout, s.Field);
      // For a field at offset 10 with size 20, a whole segment gives bytes 10 to 29, and a part
      // with offset 4 and length 6 gives bytes 14 to 19.
      size_t off = static_cast<size_t>(LayoutFieldOffset(fLayout, i) + (s.IsPart() ? s.PartOffset : 0));
      const long size = s.IsPart() ? s.PartLength : fLayout.Fields[static_cast<size_t>(i)].Size;
      key.insert(key.end(), fRecord.begin() + static_cast<long>(off), fRecord.begin() + static_cast<long>(off) + size);
    }
    return key;
  }

  // A get by the key built from the record buffer; false when no record answers.
  bool Get(uint16_t operation, int keyNumber) {
    // The record buffer is the source of the key and then the destination of the read, so a hit
    // replaces the key values. Callers clear and refill it before building another key.
    KeyBufferType key{};
    std::vector<uint8_t> k = KeyOfRecord(keyNumber);
    std::memcpy(key, k.data(), std::min(k.size(), sizeof key));
    return Call(operation, key, keyNumber);
  }
  // Goes on from the position the previous get left in fBlock, so it must follow a successful read
  // with the same key number.
  bool Next(int keyNumber) {
    KeyBufferType key{};
    return Call(kGetNext, key, keyNumber);
  }
  // Writes the whole buffer, so callers clear it first; otherwise values of the last record read
  // would be stored with the new ones.
  void Insert() {
    KeyBufferType key{};
    uint16_t len = static_cast<uint16_t>(fRecord.size());
    int16_t st = fDb->CallPervasive(kInsert, fBlock, fRecord.data(), len, key, 0);
    if (st != 0) {
      const TzvStatusPlace place{.Register = fLayout.DisplayName != nullptr && *fLayout.DisplayName != 0
                                                 ? fLayout.DisplayName
                                                 : fLayout.PhysicalName,
                                 .Key = {}};
      RefuseWrite("Insert error in table \"%s\"", {std::string(fLayout.PhysicalName)}, st, &place);
    }
  }
  // Removes the record on which the last get stands, so a successful Get must come first.
  void Delete() {
    KeyBufferType key{};
    uint16_t len = 0;
    int16_t st = fDb->CallPervasive(kDelete, fBlock, fRecord.data(), len, key, 0);
    if (st != 0) RefuseWrite("Delete error in table \"%s\"", {std::string(fLayout.PhysicalName)}, st);
  }
  void ClearRecord() { std::fill(fRecord.begin(), fRecord.end(), 0); }
  TFieldsBaseObject& Object() { return *fObject; }

private:
  // Not found and end of file are ordinary answers and come back as false. Other nonzero statuses
  // raise, so false means just that no record answered.
  bool Call(uint16_t operation, KeyBufferType& key, int keyNumber) {
    uint16_t len = static_cast<uint16_t>(fRecord.size());
    int16_t st = fDb->CallPervasive(operation, fBlock, fRecord.data(), len, key, static_cast<int16_t>(keyNumber));
    if (st == kStatusNotFound || st == kStatusEndOfFile) return false;
    if (st != 0) DbError("Read error in table \"%s\"", {std::string(fLayout.PhysicalName)}, st);
    return true;
  }

  // Held by reference, so the layout must outlive this object.
  const TzvTableLayout& fLayout;
  TzvFieldList fFields{this};
  std::unique_ptr<TFieldsBaseObject> fObject;
  std::string fPath;
  std::vector<uint8_t> fRecord;
  PositionBlock fBlock{};
  TzvDatabase* fDb = nullptr;
};

namespace {

// Opens a dictionary file for one task and closes it when the task ends, also on errors.
class OpenFor {
public:
  // Two guards on one file must not nest: the inner Open drops the outer handle, and the inner
  // guard's end leaves the file closed.
  OpenFor(DictionaryFile& file, TzvDatabase& db, bool readOnly) : fFile(file) { fFile.Open(db, readOnly); }
  ~OpenFor() { fFile.Close(); }
  OpenFor(const OpenFor&) = delete;
  OpenFor& operator=(const OpenFor&) = delete;

private:
  DictionaryFile& fFile;
};

}  // namespace

struct TTableFieldManager::FieldSetting {
  std::string DisplayName;
  bool Hidden = false, InputRepeat = false, InputJumpOver = false, Mandatory = false;
  int32_t InputSpecialFlag = 0, InputMaxLength = 0;
};

// Leaves fDatabase null. The methods that would reach for the files test for that and answer none,
// empty or 0, or do nothing.
TTableFieldManager::TTableFieldManager() = default;

TTableFieldManager::TTableFieldManager(const std::string& dataPath, bool designerMode)
    : fDatabase(std::make_unique<TzvDatabase>()) {
  fDatabase->SetDatabaseName("TableDefDatabase");
  fDatabase->SetIsDefault(false);
  fDatabase->SetDirectory(dataPath);
  fDatabase->Open();
  fSystemFolder = dataPath;
  // "data" becomes "data/SYSTEM/", while "data/" gets no second separator. An empty path gives the
  // relative "SYSTEM/".
  if (!fSystemFolder.empty() && fSystemFolder.back() != '/' && fSystemFolder.back() != '\\') fSystemFolder += '/';
  fSystemFolder += "SYSTEM/";
  std::string tableDefName = designerMode ? "TableDef_" + GetWindowsUserName() + ".Dat" : "TABLEDEF.DAT";
  std::string fieldDefName = designerMode ? "FieldDef_" + GetWindowsUserName() + ".Dat" : "FIELDDEF.DAT";
  fTableDef = std::make_unique<DictionaryFile>(kTableDefLayout, std::make_unique<TableDefObject>(),
                                               fSystemFolder + tableDefName);
  fFieldDef = std::make_unique<DictionaryFile>(kFieldDefLayout, std::make_unique<FieldDefObject>(),
                                               fSystemFolder + fieldDefName);
  fFieldSet = std::make_unique<DictionaryFile>(kFieldSetLayout, std::make_unique<FieldSetObject>(),
                                               fSystemFolder + "FIELDSET.DAT");
}

// The files hold a pointer to the database and close through it, so they must go before it does.
TTableFieldManager::~TTableFieldManager() {
  ClearMap();
  fTableDef.reset();
  fFieldDef.reset();
  fFieldSet.reset();
}

// Needs fFieldSet to be open already. The range value must match in each try. The first row found
// supplies all values without merging: a company-and-user row with Mandatory false wins over a
// company row with Mandatory true.
bool TTableFieldManager::FindSetting(int32_t tableId, const std::string& fieldName, const std::string& company,
                                     const std::string& user, int32_t rangeValue, FieldSetting& setting) {
  DictionaryFile& fs = *fFieldSet;
  // The most particular setting wins: company and user, company alone, user alone, neither.
  const std::pair<std::string, std::string> tries[] = {
      {company, user}, {company, ""}, {"", user}, {"", ""}};
  for (const auto& [c, u] : tries) {
    fs.ClearRecord();
    fs.F("TableId").SetAsInteger(tableId);
    fs.F("FieldName").SetAsString(fieldName);
    fs.F("Company").SetAsString(c);
    fs.F("User").SetAsString(u);
    fs.F("RangeValue").SetAsInteger(rangeValue);
    if (fs.Get(kGetEqual, 1)) {
      setting.DisplayName = fs.F("DisplayName").AsString();
      setting.Hidden = fs.F("Hidden").AsBoolean();
      setting.InputRepeat = fs.F("InputRepeat").AsBoolean();
      setting.InputJumpOver = fs.F("InputJumpOver").AsBoolean();
      setting.InputSpecialFlag = fs.F("InputSpecialFlag").AsInteger();
      setting.InputMaxLength = fs.F("InputMaxLength").AsInteger();
      setting.Mandatory = fs.F("Mandatory").AsBoolean();
      return true;
    }
  }
  return false;
}

// Builds the collection from the table row, the field rows and then the settings. The map keeps
// ownership, so the pointer holds until the cache is cleared. A table not in the dictionary gives
// null, which is not cached.
TTableFieldCollection* TTableFieldManager::GetTableFieldList(int32_t tableId, int32_t rangeValue) {
  if (tableId == 0 || !fDatabase) return nullptr;
  // Range value 2 and table 150 give 2000150. The cast comes before the multiplication, which
  // could overflow 32 bits. Keys stay distinct as long as table ids lie below 1000000.
  const int64_t key = static_cast<int64_t>(rangeValue) * 1000000 + tableId;
  if (auto it = fColMap.find(key); it != fColMap.end()) return it->second.get();

  DictionaryFile& td = *fTableDef;
  OpenFor openTables(td, *fDatabase, true);
  td.ClearRecord();
  td.F("TableId").SetAsInteger(tableId);
  if (!td.Get(kGetEqual, 1)) return nullptr;
  auto collection = std::make_unique<TTableFieldCollection>(tableId, td.F("TableName").AsString(),
                                                            td.F("DisplayName").AsString(),
                                                            td.F("TranslateId").AsInteger());

  DictionaryFile& fs = *fFieldSet;
  OpenFor openSettings(fs, *fDatabase, true);
  fs.ClearRecord();
  fs.F("TableId").SetAsInteger(tableId);
  // Starts ahead of the table's settings. If the first row found belongs to another table there
  // are none, which saves up to four gets for each field below.
  fs.F("RangeValue").SetAsInteger(std::numeric_limits<int32_t>::min());
  bool hasSettings = fs.Get(kGetGreaterOrEqual, 1) && fs.F("TableId").AsInteger() == tableId;

  DictionaryFile& fd = *fFieldDef;
  OpenFor openFields(fd, *fDatabase, true);
  fd.ClearRecord();
  fd.F("TableId").SetAsInteger(tableId);
  // Starts at the lowest possible offset, and items are added in offset order. For table 7 the
  // rows at offsets 0, 4 and 12 are read, then a row of table 8 ends the loop.
  fd.F("OffsetOfField").SetAsInteger(std::numeric_limits<int32_t>::min());
  for (bool found = fd.Get(kGetGreaterOrEqual, 2); found && fd.F("TableId").AsInteger() == tableId;
       found = fd.Next(2)) {
    TTableFieldItem& item = collection->AddItem();
    item.TableId = tableId;
    item.FieldName = fd.F("FieldName").AsString();
    item.DisplayName = fd.F("DisplayName").AsString();
    item.TypeOfField = fd.F("TypeOfField").AsInteger();
    item.OffsetOfField = fd.F("OffsetOfField").AsInteger();
    item.SizeOfField = fd.F("SizeOfField").AsInteger();
    item.IsArrayElement = fd.F("IsArrayElement").AsBoolean();
    item.ComboTypeKey = fd.F("ComboTypeKey").AsInteger();
    item.DisplayWidth = static_cast<int16_t>(fd.F("DisplayWidth").AsInteger());
    item.TranslateId = fd.F("TranslateId").AsInteger();
  }
  if (hasSettings) {
    for (int i = 0; i < collection->Count(); ++i) {
      TTableFieldItem& item = collection->GetItems(i);
      FieldSetting s;
      if (!FindSetting(tableId, item.FieldName, fCompany, fUser, rangeValue, s)) continue;
      // An empty name in the setting keeps the dictionary's name; the values below are taken over
      // as they stand, false and 0 included.
      if (!s.DisplayName.empty()) item.DisplayName = s.DisplayName;
      item.InputRepeat = s.InputRepeat;
      item.InputJumpOver = s.InputJumpOver;
      item.InputSpecialFlag = s.InputSpecialFlag;
      item.InputMaxLength = s.InputMaxLength;
      item.Mandatory = s.Mandatory;
    }
  }
  TTableFieldCollection* result = collection.get();
  fColMap[key] = std::move(collection);
  return result;
}

TTableFieldCollection* TTableFieldManager::TableFieldList_(const std::string& fileName, int32_t rangeValue) {
  return GetTableFieldList(FileNameToIdTableCons(fileName), rangeValue);
}

// The index follows the map's key order: with keys 5, 7 and 1000005, index 2 is table 5 of range
// value 1. Loading another table can shift the indexes.
TTableFieldCollection* TTableFieldManager::GetTableList(int index) {
  if (index < 0 || index >= TableListCount())
    throw Exception("index " + std::to_string(index) + " out of range in TTableFieldManager.GetTableList");
  auto it = fColMap.begin();
  std::advance(it, index);
  return it->second.get();
}

std::string TTableFieldManager::DisplayName(int32_t tableId) {
  if (!fDatabase) return {};
  DictionaryFile& td = *fTableDef;
  OpenFor open(td, *fDatabase, true);
  td.ClearRecord();
  td.F("TableId").SetAsInteger(tableId);
  return td.Get(kGetEqual, 1) ? td.F("DisplayName").AsString() : std::string();
}

// Searches the collection of range value 0, loading it if needed. The item belongs to that cached
// collection and goes with it.
TTableFieldItem* TTableFieldManager::FieldProperties(int32_t tableId, const std::string& fieldName) {
  TTableFieldCollection* c = GetTableFieldList(tableId, 0);
  if (!c) return nullptr;
  for (int i = 0; i < c->Count(); ++i)
    if (StringMin(c->GetItems(i).FieldName, fieldName) == 0) return &c->GetItems(i);
  return nullptr;
}

std::string TTableFieldManager::FieldDisplayLabel(int32_t tableId, const std::string& fieldName) {
  TTableFieldItem* item = FieldProperties(tableId, fieldName);
  return item ? item->DisplayName : std::string();
}

bool TTableFieldManager::TableExists(const std::string& tableName) {
  if (!fDatabase) return false;
  DictionaryFile& td = *fTableDef;
  OpenFor open(td, *fDatabase, true);
  td.ClearRecord();
  td.F("TableName").SetAsString(tableName);
  return td.Get(kGetEqual, 2);
}

int32_t TTableFieldManager::FieldSetupProperties(int32_t tableId, int32_t rangeValue, const std::string& company,
                                                 const std::string& user, const std::string& fieldName) {
  if (!fDatabase) return 0;
  OpenFor open(*fFieldSet, *fDatabase, true);
  FieldSetting s;
  if (!FindSetting(tableId, fieldName, company, user, rangeValue, s)) return 0;
  // Special flag 0x0100 with repeat and mandatory gives 0x4101. With hidden as well it becomes
  // 0x4105, and the last step takes 0x4000 off again, leaving 0x0105.
  int32_t flags = s.InputSpecialFlag;
  if (s.InputRepeat) flags |= 0x0001;
  if (s.InputJumpOver) flags |= 0x0002;
  if (s.Hidden) flags |= 0x0004;
  if (s.Mandatory) flags |= 0x4000;
  // A hidden field is never mandatory.
  if (flags & 0x0004) flags &= ~0x4000;
  return flags;
}

namespace {

// Writes one field row of the dictionary's field file.
void InsertFieldDef(DictionaryFile& fd, int32_t tableId, const std::string& fieldName,
                    const std::string& displayName, int32_t typeOfField, int32_t offset, int32_t size,
                    int32_t comboTypeKey, int32_t translateId) {
  // Columns not set below stay zero from this clear, IsArrayElement and DisplayWidth among them.
  fd.ClearRecord();
  fd.F("TableId").SetAsInteger(tableId);
  fd.F("FieldName").SetAsString(fieldName);
  fd.F("DisplayName").SetAsString(displayName);
  fd.F("TypeOfField").SetAsInteger(typeOfField);
  fd.F("OffsetOfField").SetAsInteger(offset);
  fd.F("SizeOfField").SetAsInteger(size);
  fd.F("ComboTypeKey").SetAsInteger(comboTypeKey);
  fd.F("TranslateId").SetAsInteger(translateId);
  fd.Insert();
}

}  // namespace

// A row for exactly this company, user and range value is left as it is; there is no fallback to
// broader settings as in FindSetting.
void TTableFieldManager::CreateFieldSetupProperties(int32_t tableId, int32_t rangeValue, const std::string& company,
                                                    const std::string& user, const std::string& fieldName,
                                                    int32_t inputSpecialFlag, bool inputRepeat, bool inputJumpOver) {
  if (!fDatabase) return;
  DictionaryFile& fs = *fFieldSet;
  OpenFor open(fs, *fDatabase, false);
  auto setKey = [&] {
    fs.ClearRecord();
    fs.F("TableId").SetAsInteger(tableId);
    fs.F("FieldName").SetAsString(fieldName);
    fs.F("Company").SetAsString(company);
    fs.F("User").SetAsString(user);
    fs.F("RangeValue").SetAsInteger(rangeValue);
  };
  setKey();
  if (fs.Get(kGetEqual, 1)) return;
  // The key is set again because the get used the record buffer as its data buffer.
  setKey();
  fs.F("InputSpecialFlag").SetAsInteger(inputSpecialFlag);
  fs.F("InputRepeat").SetAsBoolean(inputRepeat);
  fs.F("InputJumpOver").SetAsBoolean(inputJumpOver);
  fs.Insert();
}

// Does nothing when the table already has the field, or has no field rows at all, since the new
// offset is derived from an existing row.
void TTableFieldManager::AppendFieldToTable(int32_t tableId, const std::string& fieldName,
                                            const std::string& displayName, int32_t typeOfField,
                                            int32_t sizeOfField, int32_t comboTypeKey, int32_t translateId) {
  if (!fDatabase) return;
  DictionaryFile& fd = *fFieldDef;
  OpenFor open(fd, *fDatabase, false);
  fd.ClearRecord();
  fd.F("TableId").SetAsInteger(tableId);
  fd.F("FieldName").SetAsString(fieldName);
  if (fd.Get(kGetEqual, 1)) return;
  // The new field goes after the table's last field by offset.
  bool any = false;
  int32_t nextOffset = 0;
  fd.ClearRecord();
  fd.F("TableId").SetAsInteger(tableId);
  fd.F("OffsetOfField").SetAsInteger(std::numeric_limits<int32_t>::min());
  for (bool found = fd.Get(kGetGreaterOrEqual, 2); found && fd.F("TableId").AsInteger() == tableId;
       found = fd.Next(2)) {
    any = true;
    // Rows come in offset order, so the value left after the loop is the end of the last one:
    // offset 40 and size 8 give 48.
    nextOffset = fd.F("OffsetOfField").AsInteger() + fd.F("SizeOfField").AsInteger();
  }
  if (!any) return;
  InsertFieldDef(fd, tableId, fieldName, displayName, typeOfField, nextOffset, sizeOfField, comboTypeKey,
                 translateId);
  // The cached collections lack the new field, so they are dropped, and pointers handed out
  // earlier end here.
  ClearMap();
}

void TTableFieldManager::CreateCalcFields(int32_t tableId, std::span<TzvField* const> calcFields) {
  if (!fDatabase) return;
  DictionaryFile& fd = *fFieldDef;
  OpenFor open(fd, *fDatabase, false);
  // Searches afresh after each delete, so it does not depend on a position at a deleted record.
  // Another table's row or no row ends the loop.
  for (;;) {
    fd.ClearRecord();
    fd.F("TableId").SetAsInteger(tableId);
    fd.F("OffsetOfField").SetAsInteger(10000);
    if (!fd.Get(kGetGreaterOrEqual, 2) || fd.F("TableId").AsInteger() != tableId) break;
    fd.Delete();
  }
  // Names stand between asterisks so that only whole names match: "*ADATE*" is found, "*DATE*" is
  // not.
  static const std::string kOwnFields =
      "*YEARYEAR*YEARMONTH*YEARWEEK*ADATE*TABLEIDFIELD*BOOKMARK*BALANCEYEAR*BALANCEMONTH*BAL_YEAR*BAL_MONTH*"
      "LINENEXTSEQNUMBER_*LINEFIXEDSEQNUMBER_*";
  for (size_t i = 0; i < calcFields.size(); ++i) {
    TzvField& f = *calcFields[i];
    std::string upper = f.FieldName();
    for (char& ch : upper)
      if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 32);
    if (kOwnFields.find("*" + upper + "*") != std::string::npos) continue;
    // The position counts skipped fields too: of three fields with the second skipped, the rows
    // get offsets 100001 and 100003.
    InsertFieldDef(fd, tableId, f.FieldName(), f.DisplayLabel(), MapFrameworkFieldToPerField(f.DataType()),
                   100001 + static_cast<int32_t>(i), f.DataSize(), f.ComboKey(), 0);
  }
}

// Settings are merged into the cached collections for one company and user, so those built for the
// previous pair must go.
void TTableFieldManager::LinkTo(const std::string& company, const std::string& user) {
  ClearMap();
  fCompany = company;
  fUser = user;
}

// Collects the ids first and lets the guard close the table file, because GetTableFieldList opens
// the same fTableDef object and would end a loop still running on it.
void TTableFieldManager::LoadAll() {
  if (!fDatabase) return;
  std::vector<int32_t> ids;
  {
    DictionaryFile& td = *fTableDef;
    OpenFor open(td, *fDatabase, true);
    td.ClearRecord();
    for (bool found = td.Get(kGetGreaterOrEqual, 0); found; found = td.Next(0))
      ids.push_back(td.F("TableId").AsInteger());
  }
  for (int32_t id : ids) GetTableFieldList(id, 0);
}

void InstallProcessTableFieldManager(TTableFieldManager* manager) {
  SetProcessTableFieldManager(manager, [](TTableFieldManager& m, const std::string& company, const std::string& user) {
    m.LinkTo(company, user);
  });
}

}  // namespace zv
