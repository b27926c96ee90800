/*
 * Looks rows up in tables the facade shares and hands the result back as plain strings or a yes or
 * no, so callers need not touch the table's fields. Both lookups choose the index before
 * searching, because another user of the shared object may have left it on a different one.
 */
#include "tables/ge/national_register.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "tables/system/public_lists.h"

namespace zv {

namespace {

// A name the table has no field for gives empty text instead of an error.
std::string NationalRegisterText(TzvTable& table, const char* name) {
  TzvField* f = table.FieldByNameZv(name);
  return f ? f->AsString() : std::string();
}

}  // namespace

TNationalRegisterRow FindInNationalRegister(TzvDefaultDatabase& db, const std::string& number) {
  TNationalRegisterRow row;
  // Empty text and text of spaces only both end here, before the shared object's index or position
  // is changed.
  if (number.find_first_not_of(' ') == std::string::npos) return row;
  TzvTable& t = db.SharedTable(IDTABLENATION);
  t.SetIndexNumber(_TTableNation::kByPersIdNumber);
  if (!t.Findkey({number})) return row;
  row.Found = true;
  row.PersIdNumber = NationalRegisterText(t, "PersIdNumber");
  row.Name = NationalRegisterText(t, "Name");
  row.Address = NationalRegisterText(t, "Address");
  row.Zipcode = NationalRegisterText(t, "Zipcode");
  row.Gender = NationalRegisterText(t, "Gender");
  row.SpousePersIdNumber = NationalRegisterText(t, "SpousePersIdNumber");
  row.Citizenship = NationalRegisterText(t, "Citizenship");
  row.ISATNumber = NationalRegisterText(t, "ISATNumber");
  return row;
}

bool PublicListRowExists(TzvDefaultDatabase& db, int32_t tableId, const std::string& code) {
  TzvTable& t = db.SharedTable(tableId);
  // The same index number serves whichever table id comes in, so the id must belong to a list
  // keyed by code there.
  t.SetIndexNumber(TzvKeyNameListKeys::kByCode);
  return t.Findkey({code});
}

}  // namespace zv
