#include "tool/record_damage.h"

#include "engine/db_error.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "tool/table_list.h"

namespace zv {

void ReadRecordOrReportDamage(TzvTable& table, const std::function<void()>& read) {
  try {
    read();
  } catch (const EzvDatabaseError& e) {
    auto* field = dynamic_cast<TzvField*>(e.Field());
    // A type the engine has no value form for fails on every record alike: that is no damage.
    if (e.ErrorNumber != dberr::FieldError || field == nullptr || field->DataSet() != &table ||
        !table.FieldInRecord(*field) || field->Traits().Json == TzvJsonForm::None)
      throw;
    table.RaiseDamagedRecord(table.ActiveRecordPosition(), field->FieldName());
  }
}

void ReadWholeRecordFile(TzvDatabase& database, const std::string& fileName) {
  TzvTable file(&database);
  SetUpTableByFileName(file, fileName);
  file.Open();
  file.SetAllFields(true);
  file.First();
  while (!file.Eof()) file.Next();
}

}  // namespace zv
