// Lookups of the project module's registers: jobs, phases, tasks and the phases and tasks a job
// uses. Each seeks through the facade's shared table object (found by table id), reads fields by
// name and leaves the object on the row found.
#pragma once

#include <cstdint>
#include <string>

#include "vocabulary/combo_types_0001_0099.h"  // TComboBox_PjJournalLineType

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

// Whether the job allows any task. The range stays set on the shared link table.
bool PjJob_HasTasksLinked(TzvDefaultDatabase& db, const std::string& jobNo);
// Whether the project group exists (index 1); caption "Verkflokkur".
bool PjGroupExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);
// Whether the job request (a request of type 1) exists; raises what GeRequestExists raises.
bool PjJobRequestExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);
// Open and posted journal heads by record id, their lines by head id and sequence number; the
// line's message key is "HeadId:<head> SeqNo:<seq>".
bool PjJournalExists(TzvDefaultDatabase& db, int32_t id, bool raiseIfNot);
bool PjJournalLineExists(TzvDefaultDatabase& db, int32_t headId, int32_t seqNo, bool raiseIfNot);
bool PjPostedJournalExists(TzvDefaultDatabase& db, int32_t id, bool raiseIfNot);
bool PjPostedJournalLineExists(TzvDefaultDatabase& db, int32_t headId, int32_t seqNo, bool raiseIfNot);
// The Description of the job's phase; '' when the job does not use the phase.
std::string PjJobPhaseLinkName(TzvDefaultDatabase& db, const std::string& jobNo, const std::string& phaseId);
// The job request's Description, JobNumber, PhaseId and TaskId; '' when there is no such request.
std::string PjJobRequestName(TzvDefaultDatabase& db, const std::string& number);
std::string PjJobNumberOfJobRequest(TzvDefaultDatabase& db, const std::string& reqNumber);
std::string PjPhaseIdOfJobRequest(TzvDefaultDatabase& db, const std::string& reqNumber);
std::string PjTaskIdOfJobRequest(TzvDefaultDatabase& db, const std::string& reqNumber);

// The text of a journal line type: "Vinna" for day time while the company does not enter
// overtime apart (setting 15 is 0), else the enumeration's text (short or long).
std::string PjJobTypeDescription(TzvDefaultDatabase& db, int32_t jobTypeInt, bool useShortName);
std::string PjJobTypeDescription(TzvDefaultDatabase& db, TComboBox_PjJournalLineType jobType, bool useShortName);

}  // namespace zv
