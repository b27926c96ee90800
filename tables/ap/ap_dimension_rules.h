// The dimension rules a purchase invoice's booking meets on a general-ledger account: the
// department the account fixes or the department-to-account links allow, and projects and tasks
// by the account's posting rule (0 optional, 1 required, 2 required and the account's, 3
// forbidden). Used by the validation of invoice heads and lines on the thread of the database.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace zv {

class TzvDefaultDatabase;
class TzvTable;

// The dimensions and posting rules of the account the chart table stands on, read before other
// lookups move the shared chart.
struct TApAccountDims {
  std::string Dim[3];
  int32_t Allow[3] = {};
};
TApAccountDims ReadApAccountDims(TzvTable& accounts);

// Reports each failing validation code of the department rule for a booking on account with
// department dim: 77 missing; with department-to-account links 91 for a pair not linked (a VAT
// line is held only to the account's fixed department, 79); without links 79 when the account
// fixes another department; 78 unknown; 88 closed.
void CheckApDepartment(TzvDefaultDatabase& db, const std::string& dim, const std::string& account,
                       const TApAccountDims& a, bool vatLine, const std::function<void(int32_t)>& report);
// Reports each failing code of the project (which 2) or task (which 3) rule for value: 80/84
// required, 82/86 not the account's, 83/87 forbidden, 81/85 unknown, 89/90 closed.
void CheckApProjectOrTask(TzvDefaultDatabase& db, int which, const std::string& value, const TApAccountDims& a,
                          const std::function<void(int32_t)>& report);

}  // namespace zv
