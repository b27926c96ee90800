// Lookups of the project module's registers: jobs, phases, tasks and the phases and tasks a job
// uses. Each seeks through the facade's shared table object (found by table id), reads fields by
// name and leaves the object on the row found.
#pragma once

#include <string>

namespace zv {

class TzvDefaultDatabase;

// Whether the job exists (index 1). A miss raises 'Verk "<number>" er ekki til.' when raiseIfNot
// is set.
bool PjJobExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);
// Whether the project posting group exists (index 1); caption "Bókunarflokkur verka".
bool PjLedgerCodeExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);
// The job's Name; '' when there is none.
std::string JobName(TzvDefaultDatabase& db, const std::string& number);
// Whether the phase exists (index 1); caption "Verkþáttur".
bool PjPhaseExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);
// The phase's Description; '' when there is none.
std::string PjPhaseName(TzvDefaultDatabase& db, const std::string& number);
// Whether the task exists (index 1); caption "Verkliður".
bool PjTaskExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);
// The task's Description; '' when there is none.
std::string PjTaskName(TzvDefaultDatabase& db, const std::string& number);
// Whether the job uses the phase (index 2); the message key is job, "/" and phase without blanks.
bool PjJobPhaseLinkExists(TzvDefaultDatabase& db, const std::string& jobNo, const std::string& phaseId,
                          bool raiseIfNot);
// Whether the job has any phase linked. The range stays set on the shared link table.
bool PjJob_HasPhasesLinked(TzvDefaultDatabase& db, const std::string& jobNo);
// Whether the job allows the task (index 2); the message key as for phases.
bool PjJobTaskLinkExists(TzvDefaultDatabase& db, const std::string& jobNo, const std::string& taskId,
                         bool raiseIfNot);

}  // namespace zv
