// The project module's switches. Every project table reads them when it builds its fields, so they
// go through the cached control-number read.
#include "tables/pj/pj_settings.h"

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

bool PjPhasesVisible(TzvDefaultDatabase& db) { return db.GetGeCtrlNumber(kPjUsePhases) != 0; }

bool PjTasksVisible(TzvDefaultDatabase& db) { return db.GetGeCtrlNumber(kPjUseTasks) != 0; }

bool PjForeignDescriptionVisible(TzvDefaultDatabase& db) {
  return db.GetGeCtrlNumber(kPjUseForeignDescription) != 0;
}

bool PjJobExtraInfoVisible(TzvDefaultDatabase& db) {
  return db.GetGeCtrlNumber(kPjUseExtraInfo) != 0;
}

// Service information per month is part of every job.
bool PjServiceInfoVisible(TzvDefaultDatabase&) { return true; }

bool PjJobRequestInCompanyVisible(TzvDefaultDatabase& db) {
  return db.GetGeCtrlNumber(kPjUseJobRequestInCompany) == 1;
}

bool PjGJournalInCompanyVisible(TzvDefaultDatabase& db) {
  return db.GetGeCtrlNumber(kPjUseGlBooking) == 1;
}

}  // namespace zv
