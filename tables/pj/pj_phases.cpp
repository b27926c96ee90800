#include "tables/pj/pj_phases.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kPhasesFields[] = {ZV_PJPHASES_FIELDS(ZV_FIELD_DECL)};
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
    .Fields = kTaskLinkFields, .Keys = kTaskLinkKeys, .Folder = TzvDataFolder::Company};

ZV_TABLE_CLASS(_TTablePjPhases, kTzvTableClass);
ZV_TABLE_CLASS(_TTablePjTasks, kTzvTableClass);
ZV_TABLE_CLASS(_TTablePjJobPhaseLink, kTzvTableClass);

_TTablePjPhases::_TTablePjPhases(TzvDatabase* database) : TzvRecordTable(database, kPjPhasesLayout) {}

_TTablePjTasks::_TTablePjTasks(TzvDatabase* database) : TzvRecordTable(database, kPjTasksLayout) {}

_TTablePjJobPhaseLink::_TTablePjJobPhaseLink(TzvDatabase* database)
    : TzvRecordTable(database, kPjJobPhaseLinkLayout) {}

_TTablePjJobTasksLink::_TTablePjJobTasksLink(TzvDatabase* database)
    : TzvRecordTable(database, kPjJobTasksLinkLayout) {}

}  // namespace zv
