/*
 * Checks a booking's department, project and task against its ledger account and reports failures
 * as numeric codes through a callback. ReadApAccountDims must run first, while the chart still
 * stands on the account; its copy then feeds both checks. One check can report more than one code,
 * so a caller must not expect a single answer.
 */
#include "tables/ap/ap_dimension_rules.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/text_helpers.h"
#include "lookups/general_lookups.h"
#include "lookups/ledger_lookups.h"
#include "tables/gl/gl_balances.h"
#include "tables/gl/gl_ports.h"

namespace zv {

namespace {

bool APDimensionRulesEmpty(const std::string& s) { return BOff(s).empty(); }
// Reads the row the shared table stands on, so the matching existence lookup must come immediately
// before.
bool Closed(TzvDefaultDatabase& db, int32_t tableId) {
  TzvField* f = db.SharedTable(tableId).FieldByNameZv("Closed");
  return f != nullptr && f->AsBoolean();
}

}  // namespace

TApAccountDims ReadApAccountDims(TzvTable& accounts) {
  TApAccountDims a;
  const char* dims[] = {"Dim1", "Dim2", "Dim3"};
  const char* rules[] = {"Dim1AllowPosting", "Dim2AllowPosting", "Dim3AllowPosting"};
  for (int i = 0; i < 3; ++i) {
    a.Dim[i] = accounts.FieldByNameZv(dims[i])->AsString();
    a.Allow[i] = accounts.FieldByNameZv(rules[i])->AsInteger();
  }
  return a;
}

void CheckApDepartment(TzvDefaultDatabase& db, const std::string& dim, const std::string& account,
                       const TApAccountDims& a, bool vatLine, const std::function<void(int32_t)>& report) {
  if (APDimensionRulesEmpty(dim)) {
    report(77);
    return;
  }
  // Department rule 1 means the account's own department is binding, whereas for projects and
  // tasks that is rule 2.
  const bool fixedElsewhere = a.Allow[0] == 1 && StringMin(a.Dim[0], dim) != 0;
  if (db.RecordCount(&k_TTableGLDimAccountClass) == 0) {
    if (fixedElsewhere) report(79);
  } else if (!GLDimAccountExists(db, dim, account, false)) {
    // A VAT line follows its expense line: only a department the account fixes binds it.
    if (!vatLine)
      report(91);
    else if (fixedElsewhere)
      report(79);
  }
  // Runs whatever the account check found: an unlinked department that is also unknown gives both
  // 91 and 78.
  if (!Dim1Exists(db, dim, false))
    report(78);
  else if (Closed(db, IDTABLEGEDIMENSION1))
    report(88);
}

void CheckApProjectOrTask(TzvDefaultDatabase& db, int which, const std::string& value, const TApAccountDims& a,
                          const std::function<void(int32_t)>& report) {
  const bool project = which == 2;
  const int32_t rule = a.Allow[which - 1];
  if (rule == 3) {
    if (!APDimensionRulesEmpty(value)) report(project ? 83 : 87);
    return;
  }
  if (rule == 1 || rule == 2) {
    if (APDimensionRulesEmpty(value)) {
      report(project ? 80 : 84);
      return;
    }
    // A mismatch does not stop the check: a project that is neither the account's nor known gives
    // 82 and then 81.
    if (rule == 2 && StringMin(value, a.Dim[which - 1]) != 0) report(project ? 82 : 86);
  }
  // Rules above 3 get no check at all, and an optional value left empty ends here.
  if (rule > 3 || APDimensionRulesEmpty(value)) return;
  const bool exists = project ? Dim2Exists(db, value, false) : Dim3Exists(db, value, false);
  if (!exists)
    report(project ? 81 : 85);
  else if (project ? Closed(db, IDTABLEGEDIMENSION2) : GlFundClosed(db, value))
    report(project ? 89 : 90);
}

}  // namespace zv
