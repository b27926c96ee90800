// Operations of modules ranked above the ledger that the ledger's tables call: slots those
// modules' start-ups fill.
#pragma once

#include <string>

#include "tables/base/higher_modules.h"

namespace zv {

class TzvDefaultDatabase;

// Whether the appeal collects for the fund (db, appeal, fund). Filled by the donations module.
extern THookSlot<bool(TzvDefaultDatabase&, const std::string&, const std::string&)> gDoAppealFundLinkExists;

}  // namespace zv
