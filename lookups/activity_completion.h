// Whether an activity's status marks the work done: what an activity asks when its status is
// chosen, and the customer services ask of a customer's open activities.
#pragma once

#include <cstdint>

namespace zv {

class TzvDefaultDatabase;

// The Completed flag of the activity status of that RecordId (index 0). A status that does not
// exist raises its not-exists sentence ('Staða fyrir aðgerð "<id>" er ekki til.').
bool IsGeActivityStatusComplete(TzvDefaultDatabase& db, int32_t id);

}  // namespace zv
