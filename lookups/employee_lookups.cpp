// The general module's company registers read by table id and field names, so every module may
// call these lookups without knowing the general module's table classes.
#include "lookups/employee_lookups.h"

#include <vector>

#include "dataset/variant.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "facade/settings_rows.h"
#include "foundation/exception.h"
#include "foundation/user_texts.h"

namespace zv {

namespace {

using settings_rows::FieldOf;

bool Blank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

bool Seek(TzvTable& table, const std::vector<Variant>& key, const std::string& shown,
          bool raiseIfNot, const std::string& caption) {
  table.SetIndexNumber(1);
  if (table.Findkey(key)) return true;
  if (raiseIfNot) throw Exception(notexistsText(caption, shown));
  return false;
}

}  // namespace

bool GeEmployeeExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot,
                      std::string* name) {
  if (Blank(number)) {
    if (raiseIfNot) throw Exception(notexistsText(zvFormatString("Starfsmaður", {}, 3019348), number));
    return false;
  }
  TzvTable& t = db.SharedTable(IDTABLEGEEMPLOYEES);
  if (!Seek(t, {number}, number, raiseIfNot, zvFormatString("Starfsmaður", {}, 3019348))) return false;
  if (name) *name = FieldOf(t, "Name").AsString();
  return true;
}

std::string EmployeeName(TzvDefaultDatabase& db, const std::string& number) {
  std::string name;
  return GeEmployeeExists(db, number, false, &name) ? name : std::string();
}

bool GeEmployeeContactExists(TzvDefaultDatabase& db, const std::string& employee,
                             const std::string& number, bool raiseIfNot) {
  return Seek(db.SharedTable(IDTABLEGEEMPLOYEESCONTACTS), {employee, number}, number, raiseIfNot,
              zvFormatString("Tengiliður starfsmanns [%s]", {employee}, 3047634));
}

bool GeJobTitleExists(TzvDefaultDatabase& db, const std::string& code, bool raiseIfNot) {
  return Seek(db.SharedTable(IDTABLEGEJOBTITLES), {code}, code, raiseIfNot,
              zvFormatString("Starfstitill", {}, 3042540));
}

bool ReferenceExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  return Seek(db.SharedTable(IDTABLEGEREFERENCE), {number}, number, raiseIfNot,
              zvFormatString("Tilvísun", {}, 3022718));
}

bool AccountPeriodExists(TzvDefaultDatabase& db, const std::string& periodId, bool raiseIfNot) {
  return Seek(db.SharedTable(IDTABLEGEACCOUNTPERIODS), {periodId}, periodId, raiseIfNot,
              zvFormatString("Bókhaldstímabil", {}, 3022715));
}

bool GeDim1RatioWithSamePeriodIdExists(TzvDefaultDatabase& db, const std::string& dim1,
                                       const std::string& period, int32_t recordId) {
  TzvTable& t = db.SharedTable(IDTABLEGEDIMENSION1RATIO);
  t.SetIndexNumber(1);
  return t.Findkey({dim1, period}) && FieldOf(t, "RecordId").AsInteger() != recordId;
}

}  // namespace zv
