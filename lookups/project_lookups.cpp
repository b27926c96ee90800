/*
 * Answers whether records of the project module exist and fetches their names, by seeking in
 * tables that the facade shares by id. The existence functions pass table, index, key and caption
 * to LookupExists. The name functions call them without raising, then read a field from the row
 * the seek left the shared table on. Both steps must therefore use the same table id, and a lookup
 * moves the position for whoever else uses that shared table. Job requests go through the general
 * request lookups instead, and a list by table id offers some of the names to view ids.
 */
#include "lookups/project_lookups.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/general_record_lookups.h"
#include "lookups/lookup_family.h"
#include "lookups/view_id_registry.h"
#include "vocabulary/combo_types_0001_0099.h"
#include "vocabulary/combo_types_0500_0579.h"
#include "vocabulary/combo_values.h"

namespace zv {

namespace {

constexpr TzvLookupCaption kJob{"Verk", 3019347};
constexpr TzvLookupCaption kPhase{"Verkþáttur", 3019349};
constexpr TzvLookupCaption kProjectLookupsTask{"Verkliður", 3022733};
// The pair captions name both parts in the same order as the "job/id" key that PairExists puts in
// the message.
constexpr TzvLookupCaption kJobPhase{"Verk / Verkþáttur", 3040212};
constexpr TzvLookupCaption kJobTask{"Verk / Verkliður", 3042541};
constexpr TzvLookupCaption kProjectLookupsLedgerCode{"Bókunarflokkur verka", 3041524};
constexpr TzvLookupCaption kProjectLookupsGroup{"Verkflokkur", 3036614};
constexpr TzvLookupCaption kJournal{"Verk dagbók", 3021406};
constexpr TzvLookupCaption kProjectLookupsJournalLine{"Verkdagbókarlína", 3045577};
constexpr TzvLookupCaption kPostedJournal{"Uppfærð verkdagbók", 3045578};
constexpr TzvLookupCaption kPostedJournalLine{"Uppfærð verkdagbókarlína", 3045579};
// Job requests are the general requests of type 1.
constexpr int32_t kPjEnterOvertimeInJournal = 15;  // "PJ-ENTEROVERTIMEINJOURNAL"

bool LineExists(TzvDefaultDatabase& db, int32_t tableId, int32_t headId, int32_t seqNo, bool raiseIfNot,
                const TzvLookupCaption& caption) {
  return LookupExists(db.SharedTable(tableId), 0, {Variant(headId), Variant(seqNo)}, raiseIfNot, caption,
                      "HeadId:" + std::to_string(headId) + " SeqNo:" + std::to_string(seqNo));
}

// The existence check seeks the general request table, so the field must be read from that same
// shared table. Both arguments are evaluated before LookupText runs, so the seek is done by the
// time the field is read.
std::string RequestField(TzvDefaultDatabase& db, const std::string& reqNumber, std::string_view field) {
  return LookupText(PjJobRequestExists(db, reqNumber, false), db.SharedTable(IDTABLEGEREQUEST), field);
}

// Seeks a link row by the full key of index 2, job first and then phase or task. Job "12" with id
// "A" is quoted as "12/A" in the message.
bool PairExists(TzvDefaultDatabase& db, int32_t tableId, const std::string& jobNo, const std::string& id,
                bool raiseIfNot, const TzvLookupCaption& caption) {
  return LookupExists(db.SharedTable(tableId), 2, {Variant(jobNo), Variant(id)}, raiseIfNot, caption,
                      BOff(jobNo + "/" + id));
}

std::string DescribePhase(const TzvViewIdRequest& r) { return PjPhaseName(r.Db, r.Value); }
std::string DescribeJob(const TzvViewIdRequest& r) { return JobName(r.Db, r.Value); }
std::string DescribeTask(const TzvViewIdRequest& r) { return PjTaskName(r.Db, r.Value); }
// A job's phase is named by the job on the same record.
std::string DescribeJobPhase(const TzvViewIdRequest& r) {
  // Both the record and its JobNumber field may be absent, so each is tested before use.
  TzvField* job = r.Table != nullptr ? r.Table->FieldByNameZv("JobNumber") : nullptr;
  // Without a job the phase's own description is shown. With one, the description comes from the
  // link row, and a job that does not use the phase gives '' rather than falling back to the phase
  // register.
  return job == nullptr ? PjPhaseName(r.Db, r.Value) : PjJobPhaseLinkName(r.Db, job->AsString(), r.Value);
}

// Each row ties a table id to the function that describes a value of that table. The functions
// must share one signature, which is why the plain name lookups are wrapped above.
constexpr TzvViewIdLookup kProjectLookupsRows[] = {
    {IDTABLEPJJOB, DescribeJob},
    {IDTABLEPJPHASES, DescribePhase},
    {IDTABLEPJTASKS, DescribeTask},
    {IDTABLEPJJOBPHASELINKS, DescribeJobPhase},
};

}  // namespace

// A const object at namespace scope is local to its source file by default; extern makes this list
// reachable from others.
extern const TzvViewIdLookupList kProjectViewIdLookups{"PJ", kProjectLookupsRows};

bool PjJobExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEPJJOB), 1, number, raiseIfNot, kJob);
}

bool PjLedgerCodeExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEPJLEDGERCODES), 1, number, raiseIfNot, kProjectLookupsLedgerCode);
}

std::string JobName(TzvDefaultDatabase& db, const std::string& number) {
  // The check is called with false, so an unknown number yields '' instead of raising. The same
  // pattern serves the phase, task and link names below.
  return LookupText(PjJobExists(db, number, false), db.SharedTable(IDTABLEPJJOB), "Name");
}

bool PjPhaseExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEPJPHASES), 1, number, raiseIfNot, kPhase);
}

std::string PjPhaseName(TzvDefaultDatabase& db, const std::string& number) {
  return LookupText(PjPhaseExists(db, number, false), db.SharedTable(IDTABLEPJPHASES), "Description");
}

bool PjTaskExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEPJTASKS), 1, number, raiseIfNot, kProjectLookupsTask);
}

std::string PjTaskName(TzvDefaultDatabase& db, const std::string& number) {
  return LookupText(PjTaskExists(db, number, false), db.SharedTable(IDTABLEPJTASKS), "Description");
}

bool PjJobPhaseLinkExists(TzvDefaultDatabase& db, const std::string& jobNo, const std::string& phaseId,
                          bool raiseIfNot) {
  return PairExists(db, IDTABLEPJJOBPHASELINKS, jobNo, phaseId, raiseIfNot, kJobPhase);
}

bool PjJob_HasPhasesLinked(TzvDefaultDatabase& db, const std::string& jobNo) {
  // Only the job, the first column of index 2, is given, as both the lower and the upper bound, so
  // links to whatever phase fall inside the range.
  return LookupRangeExists(db.SharedTable(IDTABLEPJJOBPHASELINKS), 2, {Variant(jobNo)}, {Variant(jobNo)}, true);
}

bool PjJobTaskLinkExists(TzvDefaultDatabase& db, const std::string& jobNo, const std::string& taskId,
                         bool raiseIfNot) {
  return PairExists(db, IDTABLEPJJOBTASKLINKS, jobNo, taskId, raiseIfNot, kJobTask);
}

bool PjJob_HasTasksLinked(TzvDefaultDatabase& db, const std::string& jobNo) {
  // Same one-column range as for phases, but on the task link table, so the two checks do not
  // disturb each other's range.
  return LookupRangeExists(db.SharedTable(IDTABLEPJJOBTASKLINKS), 2, {Variant(jobNo)}, {Variant(jobNo)}, true);
}

bool PjGroupExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEPJGROUPS), 1, number, raiseIfNot, kProjectLookupsGroup);
}

bool PjJobRequestExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  // The request type is part of what is looked up, so a number used only by a request of another
  // type does not count as a job request.
  return GeRequestExists(db, _cbRequestTypeJob, number, raiseIfNot);
}

bool PjJournalExists(TzvDefaultDatabase& db, int32_t id, bool raiseIfNot) {
  // Journal heads are sought by integer record id on index 0, unlike the registers above, which
  // are sought by their text number on index 1.
  return LookupExists(db.SharedTable(IDTABLEPJJOURNALHEAD), 0, id, raiseIfNot, kJournal);
}

bool PjJournalLineExists(TzvDefaultDatabase& db, int32_t headId, int32_t seqNo, bool raiseIfNot) {
  return LineExists(db, IDTABLEPJJOURNALLINE, headId, seqNo, raiseIfNot, kProjectLookupsJournalLine);
}

bool PjPostedJournalExists(TzvDefaultDatabase& db, int32_t id, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEPJPOSTEDJOURNALHEAD), 0, id, raiseIfNot, kPostedJournal);
}

bool PjPostedJournalLineExists(TzvDefaultDatabase& db, int32_t headId, int32_t seqNo, bool raiseIfNot) {
  return LineExists(db, IDTABLEPJPOSTEDJOURNALLINE, headId, seqNo, raiseIfNot, kPostedJournalLine);
}

std::string PjJobPhaseLinkName(TzvDefaultDatabase& db, const std::string& jobNo, const std::string& phaseId) {
  // The text is the link row's own Description, so it can differ from the one PjPhaseName reads in
  // the phase register.
  return LookupText(PjJobPhaseLinkExists(db, jobNo, phaseId, false), db.SharedTable(IDTABLEPJJOBPHASELINKS),
                    "Description");
}

std::string PjJobRequestName(TzvDefaultDatabase& db, const std::string& number) {
  return GeRequestName(db, _cbRequestTypeJob, number);
}

std::string PjJobNumberOfJobRequest(TzvDefaultDatabase& db, const std::string& reqNumber) {
  return RequestField(db, reqNumber, "JobNumber");
}

std::string PjPhaseIdOfJobRequest(TzvDefaultDatabase& db, const std::string& reqNumber) {
  return RequestField(db, reqNumber, "PhaseId");
}

std::string PjTaskIdOfJobRequest(TzvDefaultDatabase& db, const std::string& reqNumber) {
  return RequestField(db, reqNumber, "TaskId");
}

std::string PjJobTypeDescription(TzvDefaultDatabase& db, int32_t jobTypeInt, bool useShortName) {
  // The setting is read only for day time, since the first test fails for other types. With
  // setting 0, day time gives "Vinna" whether or not the short name is asked for; with setting 1
  // it takes the enumeration's text like the rest.
  if (jobTypeInt == _cbDayTime && db.GetGeCtrlNumber(kPjEnterOvertimeInJournal) == 0)
    return zvFormatString("Vinna", {}, 3041079);
  return GetComboValuesByKey(kComboKeyPjJournalLineType, jobTypeInt, useShortName);
}

std::string PjJobTypeDescription(TzvDefaultDatabase& db, TComboBox_PjJournalLineType jobType, bool useShortName) {
  // The cast selects the integer overload, which keeps the day time rule in one place.
  return PjJobTypeDescription(db, static_cast<int32_t>(jobType), useShortName);
}

}  // namespace zv
