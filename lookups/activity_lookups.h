// Lookups of customer relations' activities: an activity, its type and status by RecordId, and
// whether an activity has links. Each seeks through the facade's shared table of its register and
// leaves it on the row found.
#pragma once

#include <cstdint>
#include <string>

namespace zv {

class TzvDefaultDatabase;

// Whether the activity of that RecordId exists (index 0); a miss raises 'Aðgerð "<id>" er ekki
// til.' when raiseIfNot is set.
bool GeActivityExists(TzvDefaultDatabase& db, int32_t id, bool raiseIfNot);
// Whether the activity type of that RecordId exists ('Tegund fyrir aðgerð "<id>" er ekki til.').
bool GeActivityTypeExists(TzvDefaultDatabase& db, int32_t id, bool raiseIfNot);
// The type's Name; '' when there is none.
std::string GeActivityTypeName(TzvDefaultDatabase& db, int32_t id);
// Whether the activity status of that RecordId exists ('Staða fyrir aðgerð "<id>" er ekki til.').
bool GeActivityStatusExists(TzvDefaultDatabase& db, int32_t id, bool raiseIfNot);
// The status's Name; '' when there is none.
std::string GeActivityStatusName(TzvDefaultDatabase& db, int32_t id);
// Whether any link names the activity (link index 1); 'Linkur fyrir aðgerð "<id>" er ekki til.'
// on a miss when raiseIfNot is set. Leaves no range behind.
bool GeActivityLinksExists(TzvDefaultDatabase& db, int32_t id, bool raiseIfNot);

}  // namespace zv
