/*
 * Describes the open and posted vendor interest note files and deletes a note together with its
 * lines. The posted classes derive from the open ones and differ in the layout they pass up, so
 * field set-up and deletion are written once. Deletion depends on the table's id to tell which of
 * the two line files belongs to the head.
 */
#include "tables/ap/ap_interest_notes.h"

#include "engine/table_class.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "tables/base/base_transaction.h"

namespace zv {

namespace {

// The open and the posted layout both point at these arrays, as they do at the line arrays below,
// so a changed field or key changes both files and both record lengths must follow.
constexpr TzvFieldDecl kHeadFields[] = {ZV_APINTERESTHEAD_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kHeadKeys[] = {
    ZV_INTEREST_HEAD_KEYS(Vendor, V),
};
constexpr TzvFieldDecl kLineFields[] = {ZV_APINTERESTLINE_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kLineKeys[] = {
    ZV_INTEREST_LINE_KEYS(Vendor, APTransactionRecordId),
};

}  // namespace

constinit const TzvTableLayout kAPInterestHeadLayout{
    .PhysicalName = "APINHEAD", .TableId = IDTABLEAPINTERESTHEAD, .DisplayName = "Vaxtanótur lánardrottna",
    .Fields = kHeadFields, .RecordLength = 383, .Keys = kHeadKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableAPInterestHeadClass};
constinit const TzvTableLayout kAPInterestLineLayout{
    .PhysicalName = "APINLINE", .TableId = IDTABLEAPINTERESTLINE, .DisplayName = "Vaxtanótulínur lánardrottna",
    .Fields = kLineFields, .RecordLength = 227, .Keys = kLineKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableAPInterestLineClass};
constinit const TzvTableLayout kAPPostedInterestHeadLayout{
    .PhysicalName = "APPINHEA", .TableId = IDTABLEAPPOSTEDINTERESTHEAD,
    .DisplayName = "Bókaðar vaxtanótur lánardrottna", .Fields = kHeadFields, .RecordLength = 383, .Keys = kHeadKeys,
    .Folder = TzvDataFolder::Company, .Class = &k_TTableAPPostedInterestHeadClass};
constinit const TzvTableLayout kAPPostedInterestLineLayout{
    .PhysicalName = "APPINLIN", .TableId = IDTABLEAPPOSTEDINTERESTLINE,
    .DisplayName = "Bókaðar vaxtanótulínur lánardrottna", .Fields = kLineFields, .RecordLength = 227,
    .Keys = kLineKeys, .Folder = TzvDataFolder::Company, .Class = &k_TTableAPPostedInterestLineClass};

ZV_TABLE_CLASS(_TTableAPInterestHead, k_BaseHeadTableClass);
// The posted classes name the open ones as parents here, matching the C++ inheritance.
ZV_TABLE_CLASS(_TTableAPPostedInterestHead, k_TTableAPInterestHeadClass);
ZV_TABLE_CLASS(_TTableAPInterestLine, k_BaseLineTableClass);
ZV_TABLE_CLASS(_TTableAPPostedInterestLine, k_TTableAPInterestLineClass);

_TTableAPInterestHead::_TTableAPInterestHead(TzvDatabase* d) : TzvRecordTable(d, kAPInterestHeadLayout) {}
_TTableAPInterestHead::_TTableAPInterestHead(TzvDatabase* d, const TzvTableLayout& layout)
    : TzvRecordTable(d, layout) {}
_TTableAPInterestLine::_TTableAPInterestLine(TzvDatabase* d) : TzvRecordTable(d, kAPInterestLineLayout) {
  SetSeqNumberIndexNumer(0);
}
// The posted lines are built through this constructor, which does not pass through the one above,
// so the sequence index has to be set here as well.
_TTableAPInterestLine::_TTableAPInterestLine(TzvDatabase* d, const TzvTableLayout& layout)
    : TzvRecordTable(d, layout) {
  SetSeqNumberIndexNumer(0);
}
_TTableAPPostedInterestHead::_TTableAPPostedInterestHead(TzvDatabase* d)
    : _TTableAPInterestHead(d, kAPPostedInterestHeadLayout) {}
_TTableAPPostedInterestLine::_TTableAPPostedInterestLine(TzvDatabase* d)
    : _TTableAPInterestLine(d, kAPPostedInterestLineLayout) {
  IsPostedTable = true;
}

void _TTableAPInterestHead::ClearHeadForInsertLines(bool /*zeroTotals*/) {
  ClearFixedFieldsBeforeInsert(false);
  // The copy brings its source's counter along: if that stood at 8, the new note's first line
  // would be numbered 8 instead of 1.
  SetLineNextSeqNumber(1);
}

void _TTableAPInterestHead::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  // Vendor numbers are numbers kept as text: right-justified they sort as numbers.
  fObj->Vendor->StringRJust = true;
  fObj->Vendor->Viewid = IDTABLEAPVENDORS;
}

void _TTableAPInterestLine::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  fObj->Vendor->StringRJust = true;
  fObj->Vendor->Viewid = IDTABLEAPVENDORS;
}

void _TTableAPInterestHead::InternalDelete() {
  const int32_t recordId = Obj().RecordId->AsInteger();
  // Lines and head go in one transaction, so a failure part way leaves the note whole.
  RunInTransaction(Database(), [&] {
    // A head deleted without its line table attached must not leave its lines behind; with one,
    // the head base deletes them through it.
    if (!DetailActive()) {
      // The posted head inherits this method, so the line file is chosen by table id. Record ids
      // are counted per file: with the wrong choice, deleting posted note 40 would remove the
      // lines of open note 40.
      std::unique_ptr<_TTableAPInterestLine> lines;
      if (TableID() == IDTABLEAPPOSTEDINTERESTHEAD)
        lines = std::make_unique<_TTableAPPostedInterestLine>(Database());
      else
        lines = std::make_unique<_TTableAPInterestLine>(Database());
      lines->Open();
      // The range gives only HeadId, the first part of this index, and so takes in every sequence
      // number of the note.
      lines->SetIndexNumber(_TTableAPInterestLine::kByHeadIdSequenceNumber);
      // Each pass goes back to the first line left in the range, since the one before it has just
      // been deleted; a note without lines ends the loop at once.
      lines->SetRange({Variant(recordId)}, {Variant(recordId)});
      while (lines->First(), !lines->Eof()) lines->Delete();
      lines->CancelRange();
    }
    // The head goes last, after its lines; when a line table is attached, this call deletes the
    // lines too.
    _BaseHeadTable::InternalDelete();
  });
}

}  // namespace zv
