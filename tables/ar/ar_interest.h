// Customer interest notes, open and posted: a head per note with the customer's address as it was
// when the note was made, and a line per ledger entry that bears interest. The calculation that
// fills them belongs to the ledger's interest run; here are the files and the deletion of a note.
#pragma once

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/ar/interest_note_fields.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_ARINTERESTHEAD_FIELDS(F) ZV_INTEREST_HEAD_FIELDS(F, Customer, C)

#define ZV_ARINTERESTLINE_FIELDS(F) ZV_INTEREST_LINE_FIELDS(F, Customer, ARTransactionRecordId)

extern const TzvTableLayout kARInterestHeadLayout;        // ARIHEAD, table id 8470, 383 bytes
extern const TzvTableLayout kARInterestLineLayout;        // ARILINE, table id 8471, 227 bytes
extern const TzvTableLayout kARPostedInterestHeadLayout;  // ARPIHEAD, table id 8472
extern const TzvTableLayout kARPostedInterestLineLayout;  // ARPILINE, table id 8473

// One record object serves the open and the posted head (line): the files share their layout.
ZV_LAYOUT_OBJECT(ARInterestHeadObject, kARInterestHeadLayout, ZV_ARINTERESTHEAD_FIELDS)
ZV_LAYOUT_OBJECT(ARInterestLineObject, kARInterestLineLayout, ZV_ARINTERESTLINE_FIELDS)

extern const TzvTableClassInfo k_TTableARInterestHeadClass;
extern const TzvTableClassInfo k_TTableARInterestLineClass;
extern const TzvTableClassInfo k_TTableARPostedInterestHeadClass;
extern const TzvTableClassInfo k_TTableARPostedInterestLineClass;

// Open interest notes ("ARIHEAD.DAT"). Index 1 is (Customer, InterestNoteNumber), 3 the note
// number, 4 (Customer, InterestEndDate, CurrencyCode); Customer is right-justified. Deleting a
// note deletes its memos and its lines (of the open or the posted file, as the head is) with it,
// in one transaction; a line that refuses its delete rolls all of it back.
class _TTableARInterestHead : public TzvRecordTable<ARInterestHeadObject> {
public:
  explicit _TTableARInterestHead(TzvDatabase* database = nullptr);

protected:
  _TTableARInterestHead(TzvDatabase* database, const TzvTableLayout& layout);
  void DoCreateFields() override;
  void InternalDelete() override;
};

// Lines of the open notes ("ARILINE.DAT"): index 0 (HeadId, SequenceNumber), 1 (Customer,
// ARTransactionRecordId).
class _TTableARInterestLine : public TzvRecordTable<ARInterestLineObject> {
public:
  static constexpr int kByHeadIdSequenceNumber = 0;

  explicit _TTableARInterestLine(TzvDatabase* database = nullptr);

protected:
  _TTableARInterestLine(TzvDatabase* database, const TzvTableLayout& layout);
  void DoCreateFields() override;
};

// Posted notes ("ARPIHEAD.DAT") and their lines ("ARPILINE.DAT").
class _TTableARPostedInterestHead : public _TTableARInterestHead {
public:
  explicit _TTableARPostedInterestHead(TzvDatabase* database = nullptr);
};

class _TTableARPostedInterestLine : public _TTableARInterestLine {
public:
  explicit _TTableARPostedInterestLine(TzvDatabase* database = nullptr);
};

}  // namespace zv
