// The least of the extended sales lines: values of a sales line that most lines lack (the
// customer's item code, the unit of the entered price, EDI and pharmacy order numbers, the
// prescribing doctor), one row per line that has any, keyed by the line's head and fixed line
// number. Open, posted and posted back-order lines each have their own file. Layout, key and bare
// classes; the line writes and reads its row with the line's posting.
#pragma once

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/base/document_headers.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_SOLINEX_FIELDS(F)             \
  ZV_LINE_RECORD_HEADER(F)               \
  F(CustItemCode, idtZString, 21)        \
  F(InputPriceUnitCode, idtZString, 7)   \
  F(EDIOrderNumber, idtZString, 21)      \
  F(UNDOrderNumber, idtLongInt, 4)       \
  F(TheriakDoctor, idtZString, 6)        \
  F(DoNotUseEndField, idtByte, 112)

extern const TzvTableLayout kSOLineExtendedLayout;        // SOLINEX, table id 8985, 273 bytes
extern const TzvTableLayout kSOPostedLineExtendedLayout;  // SOPLINEX, table id 8992
extern const TzvTableLayout kSOPostedLineBQExLayout;      // SOPLBQEX, table id 9003

ZV_LAYOUT_OBJECT(SOExtendedLineObject, kSOLineExtendedLayout, ZV_SOLINEX_FIELDS)

extern const TzvTableClassInfo k_TTableSoLineExtendedClass;
extern const TzvTableClassInfo k_TTableSoPostedLineExtendedClass;
extern const TzvTableClassInfo k_TTableSOPostedLineBQExClass;

// "SOLINEX.DAT" in the company folder: index 0 (HeadId, SequenceNumber), SequenceNumber being the
// owning line's fixed line number.
class _TTableSoLineExtended : public TzvRecordTable<SOExtendedLineObject> {
public:
  static constexpr int kByLine = 0;
  explicit _TTableSoLineExtended(TzvDatabase* database = nullptr);
};

// The posted lines' rows ("SOPLINEX.DAT").
class _TTableSoPostedLineExtended : public _TTableSoLineExtended {
public:
  explicit _TTableSoPostedLineExtended(TzvDatabase* database = nullptr);
};

// The posted back-order lines' rows ("SOPLBQEX.DAT").
class _TTableSOPostedLineBQEx : public _TTableSoLineExtended {
public:
  explicit _TTableSOPostedLineBQEx(TzvDatabase* database = nullptr);
};

}  // namespace zv
