/*
 * Describes the four files of customer interest notes and deletes a note together with what hangs
 * on it. The open and the posted file share one field list and one key list for heads, and
 * likewise for lines, so their layouts differ in names, table id and class. The posted classes
 * derive from the open ones and hand their own layout up through a protected constructor. Field
 * set-up and deletion are therefore written once, and the deletion asks TableID() which line file
 * belongs to the head.
 */
#include "tables/ar/ar_interest.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "tables/base/base_transaction.h"
#include "tables/base/record_cascades.h"
#include "tables/ge/memo_services.h"

namespace zv {

namespace {

// Both head layouts below point at this array, so a field added or resized here changes the open
// and the posted file alike, and RecordLength has to follow in both.
constexpr TzvFieldDecl kARInterestHeadFields[] = {ZV_ARINTERESTHEAD_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kARInterestHeadKeys[] = {
    ZV_INTEREST_HEAD_KEYS(Customer, C),
};
constexpr TzvFieldDecl kARInterestLineFields[] = {ZV_ARINTERESTLINE_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kARInterestLineKeys[] = {
    ZV_INTEREST_LINE_KEYS(Customer, ARTransactionRecordId),
};

}  // namespace

constinit const TzvTableLayout kARInterestHeadLayout{
    .PhysicalName = "ARIHEAD", .TableId = IDTABLEARINTERESTHEAD, .DisplayName = "Vaxtanótur",
    .Fields = kARInterestHeadFields, .RecordLength = 383, .Keys = kARInterestHeadKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableARInterestHeadClass};
constinit const TzvTableLayout kARInterestLineLayout{
    .PhysicalName = "ARILINE", .TableId = IDTABLEARINTERESTLINE, .DisplayName = "Vaxtanótulínur",
    .Fields = kARInterestLineFields, .RecordLength = 227, .Keys = kARInterestLineKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableARInterestLineClass};
constinit const TzvTableLayout kARPostedInterestHeadLayout{
    .PhysicalName = "ARPIHEAD", .TableId = IDTABLEARPOSTEDINTERESTHEAD, .DisplayName = "Bókaðar vaxtanótur",
    .Fields = kARInterestHeadFields, .RecordLength = 383, .Keys = kARInterestHeadKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableARPostedInterestHeadClass};
constinit const TzvTableLayout kARPostedInterestLineLayout{
    .PhysicalName = "ARPILINE", .TableId = IDTABLEARPOSTEDINTERESTLINE, .DisplayName = "Bókaðar vaxtanótulínur",
    .Fields = kARInterestLineFields, .RecordLength = 227, .Keys = kARInterestLineKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableARPostedInterestLineClass};

ZV_TABLE_CLASS(_TTableARInterestHead, kTzvTableClass);
ZV_TABLE_CLASS(_TTableARInterestLine, kTzvTableClass);
ZV_TABLE_CLASS(_TTableARPostedInterestHead, k_TTableARInterestHeadClass);
ZV_TABLE_CLASS(_TTableARPostedInterestLine, k_TTableARInterestLineClass);

_TTableARInterestHead::_TTableARInterestHead(TzvDatabase* d) : TzvRecordTable(d, kARInterestHeadLayout) {}
_TTableARInterestHead::_TTableARInterestHead(TzvDatabase* d, const TzvTableLayout& layout)
    : TzvRecordTable(d, layout) {}
_TTableARInterestLine::_TTableARInterestLine(TzvDatabase* d) : TzvRecordTable(d, kARInterestLineLayout) {}
_TTableARInterestLine::_TTableARInterestLine(TzvDatabase* d, const TzvTableLayout& layout)
    : TzvRecordTable(d, layout) {}
_TTableARPostedInterestHead::_TTableARPostedInterestHead(TzvDatabase* d)
    : _TTableARInterestHead(d, kARPostedInterestHeadLayout) {}
_TTableARPostedInterestLine::_TTableARPostedInterestLine(TzvDatabase* d)
    : _TTableARInterestLine(d, kARPostedInterestLineLayout) {}

void _TTableARInterestHead::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  // Customer numbers are numbers kept as text: right-justified they sort as numbers.
  fObj->Customer->StringRJust = true;
  fObj->Customer->Viewid = IDTABLEARCUSTOMERS;
}

void _TTableARInterestLine::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  fObj->Customer->StringRJust = true;
  fObj->Customer->Viewid = IDTABLEARCUSTOMERS;
}

// Memos and lines go first and the head last, all in one transaction, so a failure part-way leaves
// no lines without their head.
void _TTableARInterestHead::InternalDelete() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // Read before anything is deleted, because the memos and the lines are both found by this id.
  const int32_t recordId = Obj().RecordId->AsInteger();
  // The posted head inherits this method, so the line file follows the table at hand: head table
  // 8470 takes lines from 8471, head table 8472 from 8473.
  TzvTableClass lines =
      TableID() == IDTABLEARINTERESTHEAD ? &k_TTableARInterestLineClass : &k_TTableARPostedInterestLineClass;
  RunInTransaction(Database(), [&] {
    DeleteGeMemo(db, TableID(), recordId, Database());
    // Only the first part of the key (HeadId, SequenceNumber) is given, so head 12 takes lines
    // (12, 1), (12, 2) and so on.
    TableDeleteTransactions(db, lines, _TTableARInterestLine::kByHeadIdSequenceNumber, {Variant(recordId)});
    TzvRecordTable::InternalDelete();
  });
}

}  // namespace zv
