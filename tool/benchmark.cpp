// Times a full read of company tables, to compare installations and record-manager set-ups.
#include <memory>
#include <string>
#include <vector>

#include "engine/table_registry.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/date_format.h"
#include "foundation/date_time.h"
#include "foundation/exception.h"
#include "foundation/format.h"
#include "foundation/user_texts.h"
#include "tool/actions.h"
#include "tool/param_manager.h"
#include "tool/table_list.h"

namespace zv {

namespace {

// The table to time, through its class or as the bare file, not yet open.
std::unique_ptr<TzvTable> TableToTime(TzvDefaultDatabase& database, const std::string& name, bool baseTable) {
  std::unique_ptr<TzvTable> table;
  if (baseTable) {
    table = std::make_unique<TzvTable>(&database);
    SetUpTableByFileName(*table, name);
  } else {
    TzvTableClass cls = ReturnzvTableClass(name);
    if (cls == nullptr || cls->Create == nullptr) throw Exception(zvFormatString("Enginn töfluklasi þjónar töflunni \"%s\"; hún verður ekki tímamæld.", {name}, 0));
    table = cls->Create();
    table->SetDatabase(&database);
  }
  return table;
}

// What the process pays once (the definitions read, the record manager and its first file set
// up) would otherwise be charged to the first table timed: one untimed open and first read.
void WarmUp(TzvDefaultDatabase& database, const std::string& name, bool baseTable) {
  std::unique_ptr<TzvTable> table = TableToTime(database, name, baseTable);
  table->Open();
  table->First();
}

}  // namespace

void RunTableBenchmark(TzvDefaultDatabase& database, const std::string& name, bool baseTable,
                       bool allFields, const TToolWriter& out) {
  const TDateTime start = LocalNow();
  std::string tableName = name;
  {
    std::unique_ptr<TzvTable> table = TableToTime(database, name, baseTable);
    table->Open();
    tableName = table->TableName();
    // Through the class its own calculated fields take part, as a reader of the table pays for
    // them (its looked-up fields are worked out when a reader reads one, which this walk does
    // not); with every field asked for, every field of the definition is made active.
    if (allFields) table->ActivateAllFields();
    table->First();
    out(Format("Table %s: Start %s reading records",
               {table->TableName(), std::to_string(table->RecordCount())}));
    while (!table->Eof()) table->Next();
  }
  out(Format("Table %s: Done reading in  %s ",
             {tableName, FormatDateTime("hh:nn:ss.zzz", LocalNow() - start)}));
}

void RunBenchmark(const TParamManager& params, TzvDefaultDatabase& database, const TToolWriter& out) {
  if (!params.ContainsKey("Benchmark")) return;
  const std::string list = params.ContainsKey("Table") ? params.GetValue("Table") : "SOPLINE,INTRANS";
  out(Format("[Company %s]", {database.Company()}));
  const bool baseTable = params.ContainsKey("basetable");
  const bool allFields = params.ContainsKey("allfields");
  if (baseTable && allFields) throw Exception("BaseTable and AllFields do not work togather!");
  const std::vector<std::string> entries = SplitTableList(list);
  if (!entries.empty()) WarmUp(database, entries.front(), baseTable);
  for (const std::string& entry : entries) RunTableBenchmark(database, entry, baseTable, allFields, out);
}

}  // namespace zv
