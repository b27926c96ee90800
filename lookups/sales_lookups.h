// Lookups of the sales registers' lists.
#pragma once

#include <cstdint>

namespace zv {

class TzvDefaultDatabase;

// Whether a register payment mode has that id (index 1); raises 'Greiðslutegund "<id>" er ekki
// til.' on a miss when raiseIfNot is set. The mode stays current in the shared table.
bool SORUPaymentModeExists(TzvDefaultDatabase& db, int32_t paymentTypeId, bool raiseIfNot);

}  // namespace zv
