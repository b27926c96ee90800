// Lookups of association membership. Members are rows of the customer file, so each seeks
// through the facade's shared customer table and leaves it on the row found.
#pragma once

#include <string>

namespace zv {

class TzvDefaultDatabase;

// Whether the customer file holds that member number (index 1), whatever the record type. A miss
// raises 'Félagi "<number>" er ekki til.' when raiseIfNot is set.
bool ORMemberExists(TzvDefaultDatabase& db, const std::string& member, bool raiseIfNot);
// Whether the persons register holds the relative (person type 8, index 1), leaving the shared
// persons table on it. A miss raises 'Aðstandandi "<number>" er ekki til.' when raiseIfNot is set.
bool ORRelativeExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);
// The relative's FullName; '' when there is none.
std::string ORRelativeName(TzvDefaultDatabase& db, const std::string& number);

}  // namespace zv
