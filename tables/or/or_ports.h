// What the membership's tables need of the member register ranked above them: slots its start-up
// fills. An unfilled slot raises "not built yet" naming the operation.
#pragma once

#include <string>

#include "tables/base/higher_modules.h"

namespace zv {

class TzvDefaultDatabase;

// Operations of the member register, filled by its start-up: make the member a journal line
// names, and unblock a member through the member table (so that the change is logged).
extern THookSlot<void(TzvDefaultDatabase&, const std::string&)> gORCreateMemberFromJournal;
extern THookSlot<void(TzvDefaultDatabase&, const std::string&)> gORUnblockMember;

}  // namespace zv
