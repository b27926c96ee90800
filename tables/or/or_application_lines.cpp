#include "tables/or/or_application_lines.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "tables/or/or_applications.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kLineFields[] = {ZV_ORAPPLICATIONLINE_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kLineKeys[] = {
    {0, {"HeadId", "SequenceNumber"}},
    {kdModifiable, {AutoInc("LineId")}},
    {kdDuplicates | kdModifiable, {"Member", "PaymentDate"}},
};
constexpr TzvFieldDecl kSubLineFields[] = {ZV_ORAPPLICATIONSUBGROUPLINE_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kSubLineKeys[] = {
    {0, {"HeadId", "SequenceNumber"}},
    {kdModifiable, {AutoInc("LineId")}},
};
constexpr TzvFieldDecl kSubGroupFields[] = {ZV_ORAPPLICATIONSUBGROUPS_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kSubGroupKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("ApplSupgroup")}},
};
constexpr TzvFieldDecl kDenialFields[] = {ZV_ORGRANTDENIALCODE_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kDenialKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("DenialCode")}},
};

}  // namespace

ZV_TABLE_CLASS(_TTableORApplicationLine, kTzvTableClass);
ZV_TABLE_CLASS(_TTableORApplicationSubGroupLine, kTzvTableClass);
ZV_TABLE_CLASS(_TTableORApplicationSubGroups, kTzvTableClass);
ZV_TABLE_CLASS(_TTableOrGrantDenial, kTzvTableClass);

constinit const TzvTableLayout kORApplicationLineLayout{
    .PhysicalName = "ORAPLINE", .TableId = IDTABLEORAPPLICATIONLINE, .DisplayName = "Greiðslulínur styrkumsókna",
    .Fields = kLineFields, .Keys = kLineKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableORApplicationLineClass};
constinit const TzvTableLayout kORApplicationSubGroupLineLayout{
    .PhysicalName = "ORAPSUBL", .TableId = IDTABLEORAPPLICATIONSUBGROUPLINE,
    .DisplayName = "Sundurliðunarlínur styrkumsókna", .Fields = kSubLineFields, .Keys = kSubLineKeys,
    .Folder = TzvDataFolder::Company, .Class = &k_TTableORApplicationSubGroupLineClass};
constinit const TzvTableLayout kORApplicationSubGroupsLayout{
    .PhysicalName = "ORASUBGR", .TableId = IDTABLEORAPPLICATIONSUBGROUPS, .DisplayName = "Sundurliðun styrkumsókna",
    .Fields = kSubGroupFields, .Keys = kSubGroupKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableORApplicationSubGroupsClass};
constinit const TzvTableLayout kORGrantDenialCodeLayout{
    .PhysicalName = "ORGRANTD", .TableId = IDTABLEORGRANTDENIAL, .DisplayName = "Synjunarkódar",
    .Fields = kDenialFields, .Keys = kDenialKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableOrGrantDenialClass};

_TTableORApplicationLine::_TTableORApplicationLine(TzvDatabase* database)
    : TzvRecordTable(database, kORApplicationLineLayout) {}
_TTableORApplicationLine::~_TTableORApplicationLine() = default;

void _TTableORApplicationLine::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  fObj->Member->StringRJust = true;
  fObj->Member->Viewid = IDTABLEGRBENEFICIARY;
  fObj->FundCode->Viewid = IDTABLEDOFUNDS;
  fObj->Grant->Viewid = IDTABLEORGRANT;
}

_TTableORApplicationSubGroupLine::_TTableORApplicationSubGroupLine(TzvDatabase* database)
    : TzvRecordTable(database, kORApplicationSubGroupLineLayout) {}
_TTableORApplicationSubGroupLine::~_TTableORApplicationSubGroupLine() = default;

void _TTableORApplicationSubGroupLine::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  fObj->Member->StringRJust = true;
  fObj->Member->Viewid = IDTABLEGRBENEFICIARY;
  fObj->ApplSupgroup->Viewid = IDTABLEORAPPLICATIONSUBGROUPS;
}

_TTableORApplicationSubGroups::_TTableORApplicationSubGroups(TzvDatabase* database)
    : TzvRecordTable(database, kORApplicationSubGroupsLayout) {}

_TTableOrGrantDenial::_TTableOrGrantDenial(TzvDatabase* database) : TzvRecordTable(database, kORGrantDenialCodeLayout) {}

void _TTableOrGrantDenial::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  fObj->DenialCode->Viewid = IDTABLEORGRANTDENIAL;
  fObj->ReportNumber->Viewid = IDTABLEGEREPORTS;
}

}  // namespace zv
