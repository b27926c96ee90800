// The extended rows of GL journal lines: the donation details (appeal, event, gift type, letter,
// payment mode) of a supporter line, one row per line, keyed by the line's fixed number. The open
// journals' rows in "GLJLINEX.DAT", the posted journals' in "GLPJLINX.DAT" (same layout).
#pragma once

#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/base/document_headers.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_GLJLINEX_FIELDS(F)     \
  ZV_LINE_RECORD_HEADER(F)        \
  F(Appeal, idtZString, 21)       \
  F(Event, idtZString, 21)        \
  F(GiftType, idtZString, 21)     \
  F(Letter, idtBoolean, 1)        \
  F(PaymentMode, idtZString, 5)   \
  F(DoNotUseEndField, idtByte, 1)

extern const TzvTableLayout kGLJournalLineExLayout;        // GLJLINEX, table id 8240
extern const TzvTableLayout kGLPostedJournalLineExLayout;  // GLPJLINX, table id 8241, same layout

ZV_LAYOUT_OBJECT(GLJExtendedLineObject, kGLJournalLineExLayout, ZV_GLJLINEX_FIELDS)

extern const TzvTableClassInfo k_TTableGLJournalLineExClass;
extern const TzvTableClassInfo k_TTableGLPostedJournalLineExClass;

// "GLJLINEX.DAT" in the company folder, table id 8240. Index 0 is (HeadId, SequenceNumber), where
// SequenceNumber holds the journal line's LineFixedSeqNumber. Used on the thread of its database.
class _TTableGLJournalLineEx : public TzvRecordTable<GLJExtendedLineObject> {
public:
  static constexpr int kByHeadIdSequenceNumber = 0;

  explicit _TTableGLJournalLineEx(TzvDatabase* database = nullptr);
};

// The posted twin: "GLPJLINX.DAT", table id 8241.
class _TTableGLPostedJournalLineEx : public _TTableGLJournalLineEx {
public:
  explicit _TTableGLPostedJournalLineEx(TzvDatabase* database = nullptr);
};

}  // namespace zv
