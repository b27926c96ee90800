#include "tables/or/or_tables.h"

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_ids.h"
#include "tables/base/document_headers.h"

namespace zv {

namespace {

#define ZV_ORJOURNALHEAD_FIELDS(F) \
  ZV_HEAD_RECORD_HEADER(F)         \
  F(BatchId, idtLongInt, 4)        \
  F(JournalDate, idtDate, 4)       \
  F(Description, idtZString, 51)

#define ZV_ORJOURNALLINE_FIELDS(F) \
  ZV_LINE_RECORD_HEADER(F)         \
  F(LineId, idtLongInt, 4)         \
  F(JournalDate, idtDate, 4)

constexpr TzvFieldDecl kJournalHeadFields[] = {ZV_ORJOURNALHEAD_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kJournalHeadKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"BatchId"}},
};

constexpr TzvFieldDecl kJournalLineFields[] = {ZV_ORJOURNALLINE_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kJournalLineKeys[] = {
    {kdModifiable, {"HeadId", "SequenceNumber"}},
};

}  // namespace

constinit const TzvTableLayout kORJournalHeadLayout{
    .PhysicalName = "ORJHEAD", .TableId = IDTABLEORJOURNALHEAD, .DisplayName = "Skilagreinar",
    .Fields = kJournalHeadFields, .Keys = kJournalHeadKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableORJournalHeadClass};
constinit const TzvTableLayout kORJournalLineLayout{
    .PhysicalName = "ORJLINE", .TableId = IDTABLEORJOURNALLINE, .DisplayName = "Skilagreinalínur",
    .Fields = kJournalLineFields, .Keys = kJournalLineKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableORJournalLineClass};

ZV_TABLE_CLASS(_TTableORJournalHead, kTzvTableClass);
ZV_TABLE_CLASS(_TTableORJournalLine, kTzvTableClass);

_TTableORJournalHead::_TTableORJournalHead(TzvDatabase* database) : TzvTable(database) {
  UseLayout(kORJournalHeadLayout);
}
_TTableORJournalLine::_TTableORJournalLine(TzvDatabase* database) : TzvTable(database) {
  UseLayout(kORJournalLineLayout);
}

}  // namespace zv
