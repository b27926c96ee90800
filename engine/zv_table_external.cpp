// TzvTable: the hand-over of a table's writes to an outside database. No table class of the
// engine mirrors its records, so the base answers no link and passes nothing on.
#include "engine/external_database.h"
#include "engine/zv_table.h"

namespace zv {

TzvExternalDatabase::~TzvExternalDatabase() = default;

std::unique_ptr<TzvExternalDatabase> TzvTable::CreateExternalDatabase(
    std::unique_ptr<TzvExternalDatabase> current) {
  return current;
}

TzvExternalDatabase* TzvTable::GetExternalDatabase() {
  fExternalDatabase = CreateExternalDatabase(std::move(fExternalDatabase));
  return fExternalDatabase.get();
}

void TzvTable::DoExternalDatabaseInsertEditDelete(bool isDelete) {
  if (TzvExternalDatabase* link = GetExternalDatabase()) link->InsertEditDelete(*this, isDelete);
}

}  // namespace zv
