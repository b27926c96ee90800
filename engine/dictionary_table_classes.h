// The table classes of the three dictionary tables (SYSTEM folder): TABLEDEF, FIELDDEF and
// FIELDSET. They open with the fields of their declared layouts (no definition files), and the
// engine registers them itself so the maintenance tool can open them by id like any other table.
#pragma once

#include <string>
#include <vector>

#include "engine/zv_table.h"

namespace zv {
struct TzvTableLayout;
}

namespace zv {

extern const TzvTableClassInfo k_TTableTableDefClass;
extern const TzvTableClassInfo k_TTableFieldDefClass;
extern const TzvTableClassInfo k_TTableFieldSetClass;

// Common base: fixes file, folder and id of the dictionary table and opens with the fields of its
// declared layout.
class _TDictionaryTable : public TzvTable {
public:
  _TDictionaryTable(TzvDatabase* database, const TzvTableLayout& layout);

protected:
  void AfterCreateTableDefFile(TTableTabFiler& reader) override;

private:
  const TzvTableLayout& fLayout;
};

// "TABLEDEF.DAT", table id 12128: the tables. Index 1 TableId, index 2 TableName.
class _TTableTableDef : public _TDictionaryTable {
public:
  static constexpr int kByTableId = 1;

  explicit _TTableTableDef(TzvDatabase* database = nullptr);
};

// "FIELDDEF.DAT", table id 12129: the fields of each table. Index 1 (TableId, FieldName), index 2
// (TableId, OffsetOfField). The calculated TableFilename shows the row's table file ("X.DAT").
class _TTableFieldDef : public _TDictionaryTable {
public:
  explicit _TTableFieldDef(TzvDatabase* database = nullptr);

protected:
  void DoCreateFields() override;
  void DoOnLookupfields() override;
};

// "FIELDSET.DAT", table id 12130: field settings per company and user. A new row takes the
// database's company and user; a row needs its FieldName (validation messages, 10033).
class _TTableFieldSet : public _TDictionaryTable {
public:
  explicit _TTableFieldSet(TzvDatabase* database = nullptr);
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
  void DoOnNewRecord() override;
};

// Puts the three classes into the table registry's rows. Idempotent, thread-safe; every
// connection calls it through the registry hooks.
void RegisterDictionaryTableClasses();

}  // namespace zv
