// Vendor interest notes, open and posted: documents with a head per vendor and note, holding the
// vendor's address as it was when the note was made, and a line per ledger entry charged. The
// calculation that fills them belongs to the interest run; here are the files, the head's
// preparation for new lines and the deletion of a note.
#pragma once

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/ar/interest_note_fields.h"
#include "tables/base/head_line_base.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_APINTERESTHEAD_FIELDS(F) ZV_INTEREST_HEAD_FIELDS(F, Vendor, V)

#define ZV_APINTERESTLINE_FIELDS(F) ZV_INTEREST_LINE_FIELDS(F, Vendor, APTransactionRecordId)

extern const TzvTableLayout kAPInterestHeadLayout;        // APINHEAD, table id 8726, 383 bytes
extern const TzvTableLayout kAPInterestLineLayout;        // APINLINE, table id 8727, 227 bytes
extern const TzvTableLayout kAPPostedInterestHeadLayout;  // APPINHEA, table id 8728
extern const TzvTableLayout kAPPostedInterestLineLayout;  // APPINLIN, table id 8729

// One record object serves the open and the posted head (line): the files share their layout.
ZV_LAYOUT_OBJECT(APInterestHeadObject, kAPInterestHeadLayout, ZV_APINTERESTHEAD_FIELDS)
ZV_LAYOUT_OBJECT(APInterestLineObject, kAPInterestLineLayout, ZV_APINTERESTLINE_FIELDS)

extern const TzvTableClassInfo k_TTableAPInterestHeadClass;
extern const TzvTableClassInfo k_TTableAPPostedInterestHeadClass;
extern const TzvTableClassInfo k_TTableAPInterestLineClass;
extern const TzvTableClassInfo k_TTableAPPostedInterestLineClass;

// Open interest notes ("APINHEAD.DAT"). Index 1 is (Vendor, InterestNoteNumber), 3 the note
// number, 4 (Vendor, InterestEndDate, CurrencyCode); Vendor is right-justified. Lines are written
// through a line table linked to the head, which counts them and hands out their line numbers.
// Deleting a note deletes its lines (of the open or the posted file, as the head is) with it, in
// one transaction, also when no line table is attached; a line that refuses its delete rolls all
// of it back.
class _TTableAPInterestHead : public TzvRecordTable<APInterestHeadObject, _BaseHeadTable> {
public:
  explicit _TTableAPInterestHead(TzvDatabase* database = nullptr);

  // Before a copied head is inserted: its header fields cleared and its next line number 1. The
  // flag is the document heads' common argument; a note keeps its interest totals.
  void ClearHeadForInsertLines(bool zeroTotals);
  // A note's lines copy nothing from their head.
  bool DetailNeedRefresh() override { return false; }

protected:
  _TTableAPInterestHead(TzvDatabase* database, const TzvTableLayout& layout);
  void DoCreateFields() override;
  void InternalDelete() override;
};

// Lines of the open notes ("APINLINE.DAT"): index 0 (HeadId, SequenceNumber), on which new lines
// take their sequence numbers, 1 (Vendor, APTransactionRecordId). The file registry names no
// class for the line files: they are opened through this class directly.
class _TTableAPInterestLine : public TzvRecordTable<APInterestLineObject, _BaseLineTable> {
public:
  explicit _TTableAPInterestLine(TzvDatabase* database = nullptr);

protected:
  _TTableAPInterestLine(TzvDatabase* database, const TzvTableLayout& layout);
  void DoCreateFields() override;
};

// Posted notes ("APPINHEA.DAT") and their lines ("APPINLIN.DAT").
class _TTableAPPostedInterestHead : public _TTableAPInterestHead {
public:
  explicit _TTableAPPostedInterestHead(TzvDatabase* database = nullptr);
};

class _TTableAPPostedInterestLine : public _TTableAPInterestLine {
public:
  explicit _TTableAPPostedInterestLine(TzvDatabase* database = nullptr);
};

}  // namespace zv
