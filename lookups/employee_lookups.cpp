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
#include "lookups/lookup_family.h"

namespace zv {

namespace {

using settings_rows::FieldOf;

constexpr TzvLookupCaption kEmployee{"Starfsmaður", 3019348};
constexpr TzvLookupCaption kJobTitle{"Starfstitill", 3042540};
constexpr TzvLookupCaption kReference{"Tilvísun", 3022718};
constexpr TzvLookupCaption kAccountPeriod{"Bókhaldstímabil", 3022715};

bool Blank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

}  // namespace

bool GeEmployeeExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot,
                      std::string* name) {
  if (Blank(number)) return MissingKey(kEmployee, number, raiseIfNot);
  TzvTable& t = db.SharedTable(IDTABLEGEEMPLOYEES);
  if (!LookupExists(t, 1, number, raiseIfNot, kEmployee)) return false;
  if (name) *name = LookupText(true, t, "Name");
  return true;
}

std::string EmployeeName(TzvDefaultDatabase& db, const std::string& number) {
  std::string name;
  return GeEmployeeExists(db, number, false, &name) ? name : std::string();
}

bool GeEmployeeContactExists(TzvDefaultDatabase& db, const std::string& employee,
                             const std::string& number, bool raiseIfNot) {
  // The caption names the employee; it is formatted whole under its own number.
  const std::string caption = zvFormatString("Tengiliður starfsmanns [%s]", {employee}, 3047634);
  TzvTable& t = db.SharedTable(IDTABLEGEEMPLOYEESCONTACTS);
  t.SetIndexNumber(1);
  if (t.Findkey({employee, number})) return true;
  if (raiseIfNot) throw Exception(notexistsText(caption, number));
  return false;
}

bool GeJobTitleExists(TzvDefaultDatabase& db, const std::string& code, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEGEJOBTITLES), 1, code, raiseIfNot, kJobTitle);
}

bool ReferenceExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEGEREFERENCE), 1, number, raiseIfNot, kReference);
}

bool AccountPeriodExists(TzvDefaultDatabase& db, const std::string& periodId, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEGEACCOUNTPERIODS), 1, periodId, raiseIfNot, kAccountPeriod);
}

bool GeDim1RatioWithSamePeriodIdExists(TzvDefaultDatabase& db, const std::string& dim1,
                                       const std::string& period, int32_t recordId) {
  TzvTable& t = db.SharedTable(IDTABLEGEDIMENSION1RATIO);
  t.SetIndexNumber(1);
  return t.Findkey({dim1, period}) && FieldOf(t, "RecordId").AsInteger() != recordId;
}

}  // namespace zv
