// Shared table objects: one per class through SharedTable, the per-class map of ReturnTable,
// fresh instances and record counts.
#include "engine/table_registry.h"
#include "engine/table_state.h"
#include "engine/table_utils.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/exception.h"

namespace zv {

namespace {

// A new object of a registered class, attached to the database (not opened).
std::unique_ptr<TzvTable> MakeTable(TzvTableClass tableClass, TzvDatabase& database) {
  if (tableClass == nullptr || tableClass->Create == nullptr)
    throw Exception("Table class " +
                    (tableClass ? std::string(tableClass->ClassName) : std::string("(none)")) +
                    " cannot be created");
  std::unique_ptr<TzvTable> table = tableClass->Create();
  table->SetDatabase(&database);
  return table;
}

}  // namespace

TzvTable& TzvDefaultDatabase::SharedTable(TzvTableClass tableClass) {
  auto found = fSharedTables.find(tableClass);
  if (found == fSharedTables.end())
    found = fSharedTables.emplace(tableClass, MakeTable(tableClass, *this)).first;
  // The object stays in its slot when the open fails, for the next call to open again.
  TzvTable& table = *found->second;
  if (!table.Active()) table.Open();
  return table;
}

TzvTable& TzvDefaultDatabase::SharedTable(int32_t tableId) {
  TzvTableClass tableClass = GetzvTableClassFromId(tableId);
  if (tableClass == nullptr)
    throw Exception("Enginn töfluklasi þjónar skránni " + RegisterNameOfTableId(tableId) + ".");
  return SharedTable(tableClass);
}

TzvTable* TzvDefaultDatabase::ReturnTable(TzvTableClass tableClass) {
  std::unique_ptr<TzvTable>& slot = fTablesClassMap[tableClass];
  if (!slot) {
    TzvTableState undo;
    undo.OnExit([&] { fTablesClassMap.erase(tableClass); });
    slot = MakeTable(tableClass, *this);
    undo.KeepChanges();
  }
  if (!slot->Active()) slot->Open();
  return slot.get();
}

TzvTable* TzvDefaultDatabase::ReturnInstance(TzvTableClass tableClass) {
  std::unique_ptr<TzvTable> table = MakeTable(tableClass, *this);
  table->Open();
  fInstances.push_back(std::move(table));
  return fInstances.back().get();
}

int TzvDefaultDatabase::RecordCount(TzvTableClass tableClass) {
  std::unique_ptr<TzvTable> table = MakeTable(tableClass, *this);
  table->Open();
  return table->RecordCount();
}

int TzvDefaultDatabase::RecordCount(TzvTableClass tableClass, int indexNumber,
                                    const std::vector<Variant>& rangeFrom,
                                    const std::vector<Variant>& rangeTo) {
  std::unique_ptr<TzvTable> table = MakeTable(tableClass, *this);
  table->SetIndexNumber(indexNumber);
  table->Open();
  table->SetRange(rangeFrom, rangeTo);
  return table->RecordCount();
}

}  // namespace zv
