// The table-field manager: the field dictionary held in the three dictionary tables of the SYSTEM
// folder (tables, their fields, field settings per company and user), read on demand into a cache
// of one field collection per table and range value.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>

#include "engine/table_def.h"

namespace zv {

class TzvDatabase;
class TzvField;
class DictionaryFile;

// Reads the dictionary through a private connection of its own ("TableDefDatabase") on the data
// directory; each dictionary file is opened read-only when used and closed again. The cache
// belongs to the thread that owns the manager (readings through a filer are serialised by the
// process-wide dictionary lock). Look-ups answer none or empty for what the dictionary does not
// hold (a collection stays the manager's); a failing record-manager call raises EzvDatabaseError
// with its status. Not copyable.
class TTableFieldManager {
public:
  // `dataPath` is the installation's data directory (the dictionary lies in its SYSTEM folder).
  // In designer mode TABLEDEF and FIELDDEF are "TableDef_" and "FieldDef_" followed by the user
  // name of the session and ".Dat".
  TTableFieldManager(const std::string& dataPath, bool designerMode);
  TTableFieldManager(const TTableFieldManager&) = delete;
  TTableFieldManager& operator=(const TTableFieldManager&) = delete;
  virtual ~TTableFieldManager();

  // Look-ups.
  TTableFieldCollection* GetTableFieldList(int32_t tableId, int32_t rangeValue);
  // The collection of the table whose file (any folder, any extension) this is.
  virtual TTableFieldCollection* TableFieldList_(const std::string& fileName, int32_t rangeValue);
  TTableFieldCollection* GetTableList(int index);
  int TableListCount() const { return static_cast<int>(fColMap.size()); }
  virtual std::string DisplayName(int32_t tableId);
  std::string FieldDisplayLabel(int32_t tableId, const std::string& fieldName);
  TTableFieldItem* FieldProperties(int32_t tableId, const std::string& fieldName);
  bool TableExists(const std::string& tableName);
  // The setting flags of a field: InputSpecialFlag with 0x0001 input repeat, 0x0002 jump over,
  // 0x0004 hidden and 0x4000 mandatory (never together with hidden); 0 without a setting.
  int32_t FieldSetupProperties(int32_t tableId, int32_t rangeValue, const std::string& company,
                               const std::string& user, const std::string& fieldName);

  // Changes.
  void CreateFieldSetupProperties(int32_t tableId, int32_t rangeValue, const std::string& company,
                                  const std::string& user, const std::string& fieldName,
                                  int32_t inputSpecialFlag, bool inputRepeat, bool inputJumpOver);
  void AppendFieldToTable(int32_t tableId, const std::string& fieldName, const std::string& displayName,
                          int32_t typeOfField, int32_t sizeOfField, int32_t comboTypeKey, int32_t translateId);

  // Rewrites the calculated fields of the table in the dictionary: its rows from offset 10000 up
  // are deleted, then every given field (the dataset's fields after its stored ones, in order) is
  // written at offset 100001 + its position, except the fields every table makes itself
  // (YearYear, Bookmark, LineNextSeqNumber_ ...).
  void CreateCalcFields(int32_t tableId, std::span<TzvField* const> calcFields);

  // Cache.
  void LinkTo(const std::string& company, const std::string& user);
  void LoadAll();
  void Reload() { ClearMap(); }
  void ClearMap() { fColMap.clear(); }

protected:
  // A manager without dictionary files, for doubles that answer from memory.
  TTableFieldManager();

private:
  struct FieldSetting;
  bool FindSetting(int32_t tableId, const std::string& fieldName, const std::string& company,
                   const std::string& user, int32_t rangeValue, FieldSetting& setting);

  std::unique_ptr<TzvDatabase> fDatabase;
  std::string fSystemFolder;
  std::unique_ptr<DictionaryFile> fTableDef, fFieldDef, fFieldSet;
  std::string fCompany, fUser;
  std::map<int64_t, std::unique_ptr<TTableFieldCollection>> fColMap;
};

// Makes `manager` (may be null) the process-wide table-field manager, with LinkTo as the way a
// connection tells it its company and user. The caller keeps the manager alive while it is set.
void InstallProcessTableFieldManager(TTableFieldManager* manager);

}  // namespace zv
