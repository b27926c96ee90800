// The project module's switches. Every project table reads them when it builds its fields, so they
// go through the cached control-number read.
#include "facade/default_database.h"

namespace zv {

namespace {

constexpr int32_t kPjUsePhases = 19;                // "PJ-USEPHASES"
constexpr int32_t kPjUseTasks = 20;                 // "PJ-USETASKS"
constexpr int32_t kPjUseForeignDescription = 35;    // "PJ-USEFOREIGNDESCRIPTION"
constexpr int32_t kPjUseJobRequestInCompany = 148;  // "PJ-USEJOBREQUESTINCOMPANY"
constexpr int32_t kPjUseGlBooking = 149;            // "PJ-USEGLBOOKING"
constexpr int32_t kPjUseExtraInfo = 17504;          // "PJ-PJUSEEXTRAINFO"

}  // namespace

bool TzvDefaultDatabase::PjPhasesVisible() { return GetGeCtrlNumber(kPjUsePhases) != 0; }

bool TzvDefaultDatabase::PjTasksVisible() { return GetGeCtrlNumber(kPjUseTasks) != 0; }

bool TzvDefaultDatabase::PjForeignDescriptionVisible() {
  return GetGeCtrlNumber(kPjUseForeignDescription) != 0;
}

bool TzvDefaultDatabase::PjJobExtraInfoVisible() { return GetGeCtrlNumber(kPjUseExtraInfo) != 0; }

// Service information per month is part of every job.
bool TzvDefaultDatabase::PjServiceInfoVisible() { return true; }

bool TzvDefaultDatabase::PjJobRequestInCompanyVisible() {
  return GetGeCtrlNumber(kPjUseJobRequestInCompany) == 1;
}

bool TzvDefaultDatabase::PjGJournalInCompanyVisible() { return GetGeCtrlNumber(kPjUseGlBooking) == 1; }

}  // namespace zv
