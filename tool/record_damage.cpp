#include "tool/record_damage.h"

#include <string>

#include "engine/db_error.h"
#include "engine/record_file_status.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "foundation/format.h"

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
    throw EzvDatabaseError(Format("Record at position %d of %s is damaged: its field %s holds no valid value",
                                  {table.ActiveRecordPosition(), table.TableName(), field->FieldName()}),
                           rmstatus::IoError);
  }
}

}  // namespace zv
