#include "tables/or/or_tables.h"

#include "engine/table_class.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kJournalHeadFields[] = {ZV_ORJOURNALHEAD_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kJournalHeadKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"BatchId"}},
    {kdDuplicates | kdModifiable, {"JournalDate", "BatchId"}},
    {kdDuplicates | kdModifiable, {"Customer", "DateFrom"}},
    {kdDuplicates | kdModifiable, {"DateFrom", "Customer"}},
    {kdDuplicates | kdModifiable, {"Status", "BatchId"}},
    {kdDuplicates | kdModifiable, {AltCollate("Reference")}},
    {kdDuplicates | kdModifiable, {"OriginRecordID"}},
    {kdDuplicates | kdModifiable, {AltCollate("MembershipCompany"), "DateFrom"}},
    {kdDuplicates | kdModifiable, {"BookingDate", "BatchId"}},
    {kdDuplicates | kdModifiable, {"LinkBatchId"}},
    {kdDuplicates | kdModifiable, {"DovuzuId"}},
    {kdDuplicates | kdModifiable, {"DateTo", "Customer", "WorkplaceId", "MembershipCompany"}},
    {kdDuplicates | kdModifiable, {"Customer", "WorkplaceId", "MembershipCompany", "DateFrom"}},
    {kdDuplicates | kdModifiable, {"ExportDate", "BatchId"}},
    {kdDuplicates | kdModifiable, {"JournalCreateType", "BatchId"}},
    {kdDuplicates | kdModifiable, {"BookingStatus", "BatchId"}},
    {kdDuplicates | kdModifiable, {AltCollate("CustomerName")}},
    {kdDuplicates | kdModifiable, {"StarfsmenntSendingStatus", "BatchId"}},
    {kdDuplicates | kdModifiable, {"Customer", "JournalDate"}},
};

constexpr TzvFieldDecl kJournalLineFields[] = {ZV_ORJOURNALLINE_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kJournalLineKeys[] = {
    {kdModifiable, {"HeadId", "SequenceNumber"}},
    {kdDuplicates | kdModifiable, {"LineId"}},
    {kdDuplicates | kdModifiable, {"HeadId", "Supporter"}},
    {kdDuplicates | kdModifiable, {"Supporter", "HeadId"}},
    {kdDuplicates | kdModifiable, {AltCollate("DovuzuMembershipCompany"), "HeadId"}},
    {kdDuplicates | kdModifiable, {"HeadId", "SubGroup1"}},
    {kdDuplicates | kdModifiable, {"HeadId", "SubGroup2"}},
    {kdDuplicates | kdModifiable, {"Supporter", "DateFrom"}},
};

}  // namespace

#define ZV_OR_JOURNAL_LAYOUT(layout, stem, id, name, fields, keys, cls)                                   \
  constinit const TzvTableLayout layout{.PhysicalName = stem, .TableId = id, .DisplayName = name,       \
                                        .Fields = fields, .Keys = keys, .Folder = TzvDataFolder::Company, \
                                        .Class = &k##cls##Class};                                          \
  ZV_TABLE_CLASS(cls, kTzvTableClass);

ZV_OR_JOURNAL_LAYOUT(kORJournalHeadLayout, "ORJHEAD", IDTABLEORJOURNALHEAD, "Skilagreinar", kJournalHeadFields,
                     kJournalHeadKeys, _TTableORJournalHead)
ZV_OR_JOURNAL_LAYOUT(kORJournalLineLayout, "ORJLINE", IDTABLEORJOURNALLINE, "Skilagreinalínur", kJournalLineFields,
                     kJournalLineKeys, _TTableORJournalLine)
ZV_OR_JOURNAL_LAYOUT(kORPostedJournalHeadLayout, "ORPJHEAD", IDTABLEORPOSTEDJOURNALHEAD, "Bókaðar skilagreinar",
                     kJournalHeadFields, kJournalHeadKeys, _TTableORPostedJournalHead)
ZV_OR_JOURNAL_LAYOUT(kORPostedJournalLineLayout, "ORPJLINE", IDTABLEORPOSTEDJOURNALLINE,
                     "Bókaðar skilagreinalínur", kJournalLineFields, kJournalLineKeys, _TTableORPostedJournalLine)

#undef ZV_OR_JOURNAL_LAYOUT

_TTableORJournalHead::_TTableORJournalHead(TzvDatabase* database)
    : TzvRecordTable(database, kORJournalHeadLayout) {}
_TTableORJournalHead::_TTableORJournalHead(TzvDatabase* database, const TzvTableLayout& layout)
    : TzvRecordTable(database, layout) {}

void _TTableORJournalHead::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  fObj->Customer->StringRJust = true;
  fObj->Customer->Viewid = IDTABLEARCUSTOMERS;
  fObj->WorkplaceId->StringRJust = true;
  fObj->WorkplaceId->Viewid = IDTABLEARWORKPLACE;
  fObj->DoNotCheckFundRate->SetVisible(false);
}

_TTableORJournalLine::_TTableORJournalLine(TzvDatabase* database)
    : _TTableORJournalLine(database, kORJournalLineLayout) {}
_TTableORJournalLine::_TTableORJournalLine(TzvDatabase* database, const TzvTableLayout& layout)
    : TzvRecordTable(database, layout) {
  SetSeqNumberIndexNumer(0);
}

void _TTableORJournalLine::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  fObj->Supporter->StringRJust = true;
  fObj->Supporter->Viewid = IDTABLEORMEMBER;
}

_TTableORPostedJournalHead::_TTableORPostedJournalHead(TzvDatabase* database)
    : TzvPostedTable(database, kORPostedJournalHeadLayout) {
  IsPostedTable = true;
}
_TTableORPostedJournalLine::_TTableORPostedJournalLine(TzvDatabase* database)
    : TzvPostedTable(database, kORPostedJournalLineLayout) {
  IsPostedTable = true;
}

}  // namespace zv
