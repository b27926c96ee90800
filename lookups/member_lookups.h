// Lookups of the membership module's registers. Members are rows of the customer file; these
// lookups apply no record-kind test. Each leaves the shared table on the record found.
#pragma once

#include <string>

namespace zv {

class TzvDefaultDatabase;

// Whether the customer file holds that number (index 1). A miss raises
// 'Félagi "<number>" er ekki til.' when raiseIfNot is set.
bool ORMemberExists(TzvDefaultDatabase& db, const std::string& member, bool raiseIfNot);
// The member's Name; '' when there is none.
std::string ORMemberName(TzvDefaultDatabase& db, const std::string& number);

}  // namespace zv
