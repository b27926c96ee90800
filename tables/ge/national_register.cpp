#include "tables/ge/national_register.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"

namespace zv {

namespace {

std::string Text(TzvTable& table, const char* name) {
  TzvField* f = table.FieldByNameZv(name);
  return f ? f->AsString() : std::string();
}

}  // namespace

TNationalRegisterRow FindInNationalRegister(TzvDefaultDatabase& db, const std::string& number) {
  TNationalRegisterRow row;
  if (number.find_first_not_of(' ') == std::string::npos) return row;
  TzvTable& t = db.SharedTable(IDTABLENATION);
  t.SetIndexNumber(1);
  if (!t.Findkey({number})) return row;
  row.Found = true;
  row.PersIdNumber = Text(t, "PersIdNumber");
  row.Name = Text(t, "Name");
  row.Address = Text(t, "Address");
  row.Zipcode = Text(t, "Zipcode");
  row.Gender = Text(t, "Gender");
  row.SpousePersIdNumber = Text(t, "SpousePersIdNumber");
  row.Citizenship = Text(t, "Citizenship");
  row.ISATNumber = Text(t, "ISATNumber");
  return row;
}

bool PublicListRowExists(TzvDefaultDatabase& db, int32_t tableId, const std::string& code) {
  TzvTable& t = db.SharedTable(tableId);
  t.SetIndexNumber(1);
  return t.Findkey({code});
}

}  // namespace zv
