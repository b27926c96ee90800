// The least of the variation registers: the values a variation can take (INVATEXT), the sets of
// allowed values with their lines (INVAHEAD, INVALINE) and the variation groups items carry
// (INVAGR). The stock lookups read and write them; their rules come with their own work.
#pragma once

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/base/document_headers.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_INVARIATIONTEXT_FIELDS(F) \
  ZV_HEAD_RECORD_HEADER(F)           \
  F(Code, idtZString, 11)            \
  F(Description, idtZString, 41)     \
  F(Filler, idtZString, 20)

#define ZV_INVARIATIONHEAD_FIELDS(F) \
  ZV_SIMPLE_RECORD_HEADER(F)         \
  F(Code, idtZString, 11)            \
  F(Description, idtZString, 41)     \
  F(ExcelKey, idtZString, 21)        \
  F(LinesFixed, idtBoolean, 1)

#define ZV_INVARIATIONLINE_FIELDS(F) \
  ZV_LINE_RECORD_HEADER(F)           \
  F(HeadCode, idtZString, 11)        \
  F(Description, idtZString, 41)     \
  F(InActive, idtBoolean, 1)         \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_INVARIATIONGROUP_FIELDS(F) \
  ZV_HEAD_RECORD_HEADER(F)            \
  F(Code, idtZString, 11)             \
  F(Description, idtZString, 41)      \
  F(SubGroup1, idtZString, 11)        \
  F(SubGroup2, idtZString, 11)        \
  F(SubGroup3, idtZString, 11)        \
  F(SubGroup4, idtZString, 11)        \
  F(BarcodeDisabled, idtBoolean, 1)   \
  F(Filler, idtZString, 20)

extern const TzvTableLayout kINVariationTextLayout;   // INVATEXT, table id 9252
extern const TzvTableLayout kINVariationHeadLayout;   // INVAHEAD, table id 9253
extern const TzvTableLayout kINVariationLineLayout;   // INVALINE, table id 9254
extern const TzvTableLayout kINVariationGroupLayout;  // INVAGR, table id 9255

ZV_LAYOUT_OBJECT(INVariationTextObject, kINVariationTextLayout, ZV_INVARIATIONTEXT_FIELDS)
ZV_LAYOUT_OBJECT(INVariationHeadObject, kINVariationHeadLayout, ZV_INVARIATIONHEAD_FIELDS)
ZV_LAYOUT_OBJECT(INVariationLineObject, kINVariationLineLayout, ZV_INVARIATIONLINE_FIELDS)
ZV_LAYOUT_OBJECT(INVariationGroupObject, kINVariationGroupLayout, ZV_INVARIATIONGROUP_FIELDS)

extern const TzvTableClassInfo k_TTableINVariationTextClass;
extern const TzvTableClassInfo k_TTableINVariationHeadClass;
extern const TzvTableClassInfo k_TTableINVariationLineClass;
extern const TzvTableClassInfo k_TTableINVariationGroupClass;

// Variation values: index 1 is Code, one row each.
class _TTableINVariationText : public TzvRecordTable<INVariationTextObject> {
public:
  explicit _TTableINVariationText(TzvDatabase* database = nullptr);
};

// Variation sets: index 1 is Code, one row each.
class _TTableINVariationHead : public TzvRecordTable<INVariationHeadObject> {
public:
  explicit _TTableINVariationHead(TzvDatabase* database = nullptr);
};

// The values of a set: index 0 is (HeadId, SequenceNumber), the line numbers kept on it; 1 is
// (HeadId, HeadCode), one row each.
class _TTableINVariationLine : public TzvRecordTable<INVariationLineObject> {
public:
  explicit _TTableINVariationLine(TzvDatabase* database = nullptr);
};

// Variation groups: index 1 is Code, one row each.
class _TTableINVariationGroup : public TzvRecordTable<INVariationGroupObject> {
public:
  explicit _TTableINVariationGroup(TzvDatabase* database = nullptr);
};

}  // namespace zv
