// The project module's switches, read from company control numbers through the core's cached
// settings. Every project table reads them when it builds its fields.
#pragma once

namespace zv {

class TzvDefaultDatabase;

// The company's project options, each read from a
// company control number (an unset number reads 0). Raise what reading the setting raises.
bool PjPhasesVisible(TzvDefaultDatabase& db);
bool PjTasksVisible(TzvDefaultDatabase& db);
bool PjForeignDescriptionVisible(TzvDefaultDatabase& db);
bool PjJobExtraInfoVisible(TzvDefaultDatabase& db);
bool PjServiceInfoVisible(TzvDefaultDatabase& db);
bool PjJobRequestInCompanyVisible(TzvDefaultDatabase& db);
bool PjGJournalInCompanyVisible(TzvDefaultDatabase& db);

}  // namespace zv
