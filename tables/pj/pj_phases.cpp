/*
 * Defines the phase and task lists and the tables that link them to jobs. Phases and tasks share
 * one rate check, which walks a fixed list of item fields by name, and both hide fields when the
 * table is opened. The phase link does the most: it copies the phase's name into an empty
 * description and carries a long text, ExtraDesc, that is stored as a memo under the link's
 * RecordId. That text is loaded with the calculated fields, saved in InternalPost and removed in
 * InternalDelete, so these three have to agree on the memo's key.
 */
#include "tables/pj/pj_phases.h"

#include "engine/table_ids.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/project_lookups.h"
#include "tables/base/base_transaction.h"
#include "tables/ge/feature_switches.h"
#include "tables/ge/memo_services.h"
#include "tables/pj/pj_rate_items.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kPhasesFields[] = {ZV_PJPHASES_FIELDS(ZV_FIELD_DECL)};
// PhaseId has no kdDuplicates and so must be unique, while several phases may share a description.
// The task keys follow the same pattern.
constexpr TzvKeyDecl kPhasesKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("PhaseId")}},
    {kdDuplicates | kdModifiable, {AltCollate("Description")}},
};

constexpr TzvFieldDecl kTasksFields[] = {ZV_PJTASKS_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kTasksKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("TaskId")}},
    {kdDuplicates | kdModifiable, {AltCollate("Description")}},
};

constexpr TzvFieldDecl kPhaseLinkFields[] = {ZV_PJJOBPHASELINK_FIELDS(ZV_FIELD_DECL)};
// One phase may be linked to many jobs, so PhaseId alone allows duplicates. The pair of job and
// phase does not, so a job can hold a given phase once.
constexpr TzvKeyDecl kPhaseLinkKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {AltCollate("PhaseId")}},
    {kdModifiable, {AltCollate("JobNumber"), AltCollate("PhaseId")}},
};

constexpr TzvFieldDecl kTaskLinkFields[] = {ZV_PJJOBTASKLINK_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kTaskLinkKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {AltCollate("TaskId")}},
    {kdModifiable, {AltCollate("JobNumber"), AltCollate("TaskId")}},
};

// Part of the memo's key when ExtraDesc is read, written and deleted. With another value here,
// descriptions already stored would no longer be found by their links.
constexpr int32_t kExtraDescMiscId = 200;

// The seven rate items of phases and tasks, with the rate's name in messages and the numbers of
// the three texts (missing, inactive, stock item) for phases and for tasks.
struct RateField {
  const char* Field;
  const char* Name;
};
constexpr RateField kRateFields[] = {
    {"ItemCodeForDayTime", "dagvinnutaxta"},
    {"ItemCodeForOverTime", "yfirvinnutaxta"},
    {"ItemCodeForDriveKm", "aksturstaxta (km)"},
    {"ItemCodeForDriveTrip", "aksturstaxta (ferð)"},
    {"ItemCodeForSpecialKm", "aksturstaxta (km sérgjald)"},
    {"ItemCodeForOffRoadKm", "aksturstaxta (km torfærugjald)"},
    {"ItemCodeForDayPay", "dagpeningataxta"},
};

// The rate check: the first of missing, inactive and stock item that holds, for each rate field
// with a code. firstText is the number of the missing-item text (the other two follow it).
void CheckItemLinkedFields(TzvTable& table, int32_t firstText, std::string& messages, TField*& failed) {
  TzvDefaultDatabase& db = GetDefaultDatabase(table);
  for (const RateField& r : kRateFields) {
    // The lookup by name lets one function serve both tables, so every name in kRateFields has to
    // exist in the phase fields and in the task fields.
    TzvField* field = table.FieldByNameZv(r.Field);
    const std::string code = field->AsString();
    if (code.empty()) continue;
    const TPjRateItem item = PjRateItem(db, code);
    std::string text;
    // The numbers follow from firstText: phases pass 3037443, so a missing item gives 3037443, an
    // inactive one 3037444 and a stock item 3037445. Tasks pass 3037453 and get 3037453 to
    // 3037455. An item that is both inactive and a stock item gives the inactive text alone.
    if (!item.Exists)
      text = zvFormatString("Vörunúmer fyrir %s er ekki til.", {r.Name}, firstText);
    else if (item.Inactive)
      text = zvFormatString("Vörunúmer fyrir %s er óvirkt.", {r.Name}, firstText + 1);
    else if (item.StockItem)
      text = zvFormatString("Vörunúmer fyrir %s er lagervara, en slíkt er ekki leyfilegt.", {r.Name}, firstText + 2);
    if (text.empty()) continue;
    if (failed == nullptr) failed = field;
    table.ThrowOrAddValidateMessage(text, field, messages);
  }
}

}  // namespace

constinit const TzvTableLayout kPjPhasesLayout{
    .PhysicalName = "PJPHASES", .TableId = IDTABLEPJPHASES, .DisplayName = "Verkþættir",
    .Fields = kPhasesFields, .Keys = kPhasesKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTablePjPhasesClass};
constinit const TzvTableLayout kPjTasksLayout{
    .PhysicalName = "PJTASKS", .TableId = IDTABLEPJTASKS, .DisplayName = "Verkliðir",
    .Fields = kTasksFields, .Keys = kTasksKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTablePjTasksClass};
constinit const TzvTableLayout kPjJobPhaseLinkLayout{
    .PhysicalName = "PJJOBPHA", .TableId = IDTABLEPJJOBPHASELINKS, .DisplayName = "Verkþættir verka",
    .Fields = kPhaseLinkFields, .Keys = kPhaseLinkKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTablePjJobPhaseLinkClass};
constinit const TzvTableLayout kPjJobTasksLinkLayout{
    .PhysicalName = "PJJOBTAS", .TableId = IDTABLEPJJOBTASKLINKS, .DisplayName = "Verkliðir verka",
    .Fields = kTaskLinkFields, .Keys = kTaskLinkKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTablePjJobTasksLinkClass};

ZV_TABLE_CLASS(_TTablePjPhases, kTzvTableClass);
ZV_TABLE_CLASS(_TTablePjTasks, kTzvTableClass);
ZV_TABLE_CLASS(_TTablePjJobPhaseLink, kTzvTableClass);
ZV_TABLE_CLASS(_TTablePjJobTasksLink, kTzvTableClass);

_TTablePjPhases::_TTablePjPhases(TzvDatabase* database) : TzvRecordTable(database, kPjPhasesLayout) {
  ChangeLogEntryIDField = "PhaseId";
}

void _TTablePjPhases::InternalOpen() {
  TzvRecordTable::InternalOpen();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  PjPhasesObject& o = *fObj;
  // The switches are read at each open, after the base class has opened the table, and each one
  // hides its own field independently of the others.
  if (!PjForeignDescriptionVisible(db)) HideField(o.ForeignDescription);
  if (!Dim1Visible(db)) HideField(o.Dim1Required);
  if (!Dim2Visible(db)) HideField(o.Dim2Required);
  if (!Dim3Visible(db)) HideField(o.Dim3Required);
}

void _TTablePjPhases::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  std::string messages;
  TField* failed = nullptr;
  if (BOff(fObj->PhaseId->AsString()).empty()) {
    failed = fObj->PhaseId;
    ThrowOrAddValidateMessage(zvFormatString("Slá verður inn verkþátt.", {}, 3011316), fObj->PhaseId, messages);
  }
  // The blank id is tested first and failed is passed on, so PhaseId stays the reported field even
  // when a rate is wrong too.
  CheckItemLinkedFields(*this, 3037443, messages, failed);
  ThrowValidateMessageIfNeeded(messages, failed);
}

_TTablePjTasks::_TTablePjTasks(TzvDatabase* database) : TzvRecordTable(database, kPjTasksLayout) {
  ChangeLogEntryIDField = "TaskId";
}

void _TTablePjTasks::InternalOpen() {
  TzvRecordTable::InternalOpen();
  PjTasksObject& o = *fObj;
  if (!PjForeignDescriptionVisible(GetDefaultDatabase(*this))) HideField(o.ForeignDescription);
  // Both add-on percentages are hidden whatever the switches say, though they remain fields of the
  // record.
  HideField(o.CostPriceAddOnPercent);
  HideField(o.SalesPriceAddOnPercent);
}

void _TTablePjTasks::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  std::string messages;
  TField* failed = nullptr;
  CheckItemLinkedFields(*this, 3037453, messages, failed);
  ThrowValidateMessageIfNeeded(messages, failed);
}

_TTablePjJobPhaseLink::_TTablePjJobPhaseLink(TzvDatabase* database)
    : TzvRecordTable(database, kPjJobPhaseLinkLayout) {}

void _TTablePjJobPhaseLink::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  fObj->PhaseId->Viewid = IDTABLEPJPHASES;
  // ExtraDesc is not part of the stored record, so a change to it has to mark the record as
  // modified; the memo is written in InternalPost, and an edit to this text alone must lead there.
  // The test covers a table that has no such field.
  if (TzvField* f = FieldByNameZv("ExtraDesc")) f->RecordModifiedOnChange = true;
}

void _TTablePjJobPhaseLink::DoCreateCalcFields() {
  TzvRecordTable::DoCreateCalcFields();
  AddLookupField("ExtraDesc", zvFormatString("Lýsing", {}, 3049246), ftString, 2001, nullptr, false, 0, 0);
}

void _TTablePjJobPhaseLink::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  TzvField* f = FieldByNameZv("ExtraDesc");
  // When the field is absent or inactive the memo is not read at all.
  if (f == nullptr || !f->Active()) return;
  f->SetAsString(GetGeMemo(GetDefaultDatabase(*this), IDTABLEPJJOBPHASELINKS, fObj->RecordId->AsInteger(),
                           kExtraDescMiscId, 0));
  // Filling the field from the memo is not an edit. InternalPost saves the text when the field is
  // marked as modified, so a mark left here would rewrite an unchanged memo at each post.
  f->SetModified(false);
}

void _TTablePjJobPhaseLink::DoFieldChange(TzvField& field) {
  TzvRecordTable::DoFieldChange(field);
  PJJobPhaseLinkObject& o = *fObj;
  if (&field != o.PhaseId) return;
  const std::string phase = o.PhaseId->AsString();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // The name is filled in when the description is empty, so typed text is kept. If phase 10 is
  // named Design, choosing it gives Design; changing to phase 20 afterwards leaves Design in
  // place, because the description is no longer empty. An unknown phase copies nothing and is left
  // for Validate to report.
  if (!phase.empty() && o.Description->AsString().empty() && PjPhaseExists(db, phase, false))
    o.Description->SetAsString(PjPhaseName(db, phase));
}

// The link and its description memo are written together or not at all.
void _TTablePjJobPhaseLink::InternalPost() {
  // The mark and the text are taken before the base post, so nothing that posting does to the
  // field can change what is saved.
  TzvField* extra = FieldByNameZv("ExtraDesc");
  const bool changed = extra != nullptr && extra->Active() && extra->Modified();
  const std::string text = changed ? extra->AsString() : std::string();
  RunInTransaction(Database(), [&] {
    // The record goes first because RecordId is an AutoInc key: a new link gets its number by
    // being posted, and the memo is stored under that number. A text that was cleared is still a
    // change and is written as an empty one.
    TzvRecordTable::InternalPost();
    if (changed)
      InsertUpdateGeMemo(GetDefaultDatabase(*this), IDTABLEPJJOBPHASELINKS, fObj->RecordId->AsInteger(),
                         kExtraDescMiscId, 0, text, 0, Database());
  });
}

// The description lives and goes with its link: left behind, it is a row that nothing reaches.
void _TTablePjJobPhaseLink::InternalDelete() {
  // Read while the link is still the current record; after the delete the field could no longer be
  // relied on to give this link's number.
  const int32_t recordId = fObj->RecordId->AsInteger();
  RunInTransaction(Database(), [&] {
    DeleteGeMemo(GetDefaultDatabase(*this), IDTABLEPJJOBPHASELINKS, recordId, Database(), kExtraDescMiscId);
    TzvRecordTable::InternalDelete();
  });
}

// A blank job number gives both job messages.
void _TTablePjJobPhaseLink::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  PJJobPhaseLinkObject& o = *fObj;
  std::string messages;
  TField* failed = nullptr;
  auto fail = [&](const std::string& text, TzvField* field) {
    if (failed == nullptr) failed = field;
    ThrowOrAddValidateMessage(text, field, messages);
  };
  const std::string job = o.JobNumber->AsString(), phase = o.PhaseId->AsString();
  if (BOff(job).empty()) fail(zvFormatString("Slá verður inn verknúmer.", {}, 3040797), o.JobNumber);
  if (!PjJobExists(db, job, false)) fail(zvFormatString("Verk %s er ekki til", {job}, 3040798), o.JobNumber);
  // Unlike the job number, a blank phase gives one message, since the existence test is in the
  // else branch.
  if (BOff(phase).empty()) fail(zvFormatString("Slá verður inn verkþátt.", {}, 3040799), o.PhaseId);
  else if (!PjPhaseExists(db, phase, false))
    fail(zvFormatString("Verkþáttur %s er ekki til í verkþáttaskrá", {phase}, 3040800), o.PhaseId);
  ThrowValidateMessageIfNeeded(messages, failed);
}

_TTablePjJobTasksLink::_TTablePjJobTasksLink(TzvDatabase* database)
    : TzvRecordTable(database, kPjJobTasksLinkLayout) {}

}  // namespace zv
