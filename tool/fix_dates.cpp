// Record repairs of values older versions left behind: ledger transactions whose due date holds a
// day but no month or year (-DueDate), and records whose modification stamp was never set
// (-Modified). The first action run on each company.
#include <memory>
#include <string>
#include <vector>

#include "engine/db_error.h"
#include "engine/table_ids.h"
#include "engine/table_registry.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/date_time.h"
#include "foundation/format.h"
#include "foundation/text_helpers.h"
#include "tables/gl/gl_trans.h"
#include "tool/actions.h"
#include "tool/param_manager.h"
#include "tool/record_damage.h"
#include "tool/table_list.h"

namespace zv {

namespace {

const char* const kDefaultModifiedTables =
    "ARCUST,ARTRANS,APTRANS,APVEND,GLTRANS,INITEMS,PJJOB,PJJHEAD,PJPJHEAD,PJJLINE,PJPJLINE,SOHEAD,"
    "SOPHEAD,SOLINE,SOPLINE";

}  // namespace

void PerformDueDateCorrection(TzvDefaultDatabase& database, const TToolWriter& out) {
  const std::string company = database.Company();
  out(company + " - GLTrans DueDate Check......");
  auto table = std::make_unique<_TTableGlTGrans>(&database);
  table->Open();
  // The repair must not look like a user's change of the transactions.
  table->TakeStampRecordsOff();
  GLTransObject& rec = table->Obj();
  for (table->First(); !table->Eof(); table->Next()) {
    // A packed date below 254 has neither month nor year: only a day was ever stored.
    int32_t due = rec.DueDate->AsInteger();
    if (due < 1 || due > 253) continue;
    out(company + " - Fixed GLTrans DueDate : RID:" + std::to_string(rec.RecordId->AsInteger()));
    table->Edit();
    rec.DueDate->SetAsInteger(0);
    table->Post();
  }
}

// The key on RecordModified, added when the table has none. Another process repairing the same
// table may add it between this one's open and its own attempt; that key serves just as well, so
// a refused add is answered by looking at the file's keys again.
int RecordModifiedIndex(TzvTable& table) {
  int index = table.IndexForFields("RecordModified", false);
  if (index >= 0) return index;
  try {
    return table.CreateIndex({"RecordModified"}, false, -1, true, true, false, false);
  } catch (const EzvDatabaseError&) {
    const bool allFields = table.AllFields();
    table.Close();
    table.Open();
    table.SetAllFields(allFields);
    index = table.IndexForFields("RecordModified", false);
    if (index < 0) throw;
    return index;
  }
}

int fixModified(TzvTable& table, const TToolWriter& out) {
  const int index = RecordModifiedIndex(table);
  table.SetIndexNumber(index);
  table.TakeStampRecordsOff();
  TzvField* created = table.FieldByNameZv("RecordCreated");
  TzvField* creator = table.FieldByNameZv("RecordCreator");
  TzvField* modified = table.FieldByNameZv("RecordModified");
  TzvField* modifier = table.FieldByNameZv("RecordModifier");
  const TDateTime baseTime = EncodeDate(1998, 11, 26);
  int seconds = 1;
  int changed = 0;
  bool haveLast = false;
  int32_t lastFixed = 0;
  table.First();
  while (!table.Eof()) {
    double createdAt = 0, modifiedAt = 0;
    std::string createdBy;
    ReadRecordOrReportDamage(table, [&] {
      createdAt = created->AsDateTime();
      createdBy = creator->AsString();
      modifiedAt = modified->AsDateTime();
    });
    if (!IsZero(modifiedAt)) break;
    // A record whose new stamp left it at the front would be found again for ever.
    int32_t position = table.ActiveRecordPosition();
    if (haveLast && position == lastFixed) break;
    ++changed;
    if (IsZero(createdAt)) {
      createdAt = baseTime + seconds / 86400.0;
      createdBy = "Admin";
      ++seconds;
    }
    table.Edit();
    modified->SetAsDateTime(createdAt);
    modifier->SetAsString(createdBy);
    table.Post();
    haveLast = true;
    lastFixed = position;
    table.First();
  }
  if (changed > 0)
    out(Format("Table %s: %s changed records", {table.TableName(), std::to_string(changed)}));
  return changed;
}

int PerformModifiedCorrection(TzvDefaultDatabase& database, const std::string& name,
                              const TToolWriter& out) {
  std::unique_ptr<TzvTable> table = std::make_unique<TzvTable>(&database);
  SetUpTableByFileName(*table, name);
  // Ledger rows are stored through their own table, which keeps their currency fields and the
  // balance file in order; a stamp moves no balance.
  if (table->TableID() == IDTABLEGLTRANSACTIONS) table = std::make_unique<_TTableGlTGrans>(&database);
  table->Open();
  table->SetAllFields(true);
  // The repair reads only the records at the front of the stamp's key; the others are read
  // through first, so that a damaged one fails the company instead of passing unseen.
  ReadWholeRecordFile(database, table->TableName());
  return fixModified(*table, out);
}

void PerformCorrections(const TParamManager& params, TzvDefaultDatabase& database,
                        const TToolWriter& out) {
  const std::string list =
      params.ContainsKey("Table") ? params.GetValue("Table") : std::string(kDefaultModifiedTables);
  if (params.ContainsKey("DueDate") || params.ContainsKey("ALL")) PerformDueDateCorrection(database, out);
  if (params.ContainsKey("Modified") || params.ContainsKey("ALL")) {
    int changed = 0, tables = 0;
    for (const std::string& entry : SplitTableList(list)) {
      changed += PerformModifiedCorrection(database, entry, out);
      ++tables;
    }
    out(Format("%s - Modification stamps set : %s records in %s tables",
               {database.Company(), std::to_string(changed), std::to_string(tables)}));
  }
}

}  // namespace zv
