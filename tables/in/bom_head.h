// The heads of the bills of materials ("INBMHEAD.DAT"): which item a bill produces, how much, and
// whether it is produced ahead or at sale. The unit conversions and the item queries read it; its
// lines, totals and production come with the production work.
#pragma once

#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/base/document_headers.h"
#include "tables/base/head_line_base.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_INBMHEAD_FIELDS(F)                   \
  ZV_HEAD_RECORD_HEADER(F)                      \
  F(Number, idtZString, 21)                     \
  F(Description, idtZString, 51)                \
  F(ItemCode, idtZString, 21)                   \
  F(BOMType, idtLongInt, 4)                     \
  F(InTransType, idtLongInt, 4)                 \
  F(PrintItemsOnInvoice, idtBoolean, 1)         \
  F(IsEnabled, idtBoolean, 1)                   \
  F(LinkedToItemCode, idtZString, 21)           \
  F(AmountProduced, idtDouble, 8)               \
  F(Warehouse, idtZString, 5)                   \
  F(NOTUSERegistrationDuration, idtDouble, 8)   \
  F(CostPrice, idtDouble, 8)                    \
  F(SaleAmount, idtDouble, 8)                   \
  F(OptimalProducedQuantity, idtDouble, 8)      \
  F(CloseIfLackOfcomponents, idtBoolean, 1)     \
  F(LastJobTransfer, idtDateTime, 8)            \
  F(LastJobRequestId, idtLongInt, 4)            \
  F(LastJobLotQty, idtDouble, 8)                \
  F(BomGroup, idtZString, 7)                    \
  F(OptionText1, idtZString, 51)                \
  F(OptionText2, idtZString, 51)                \
  F(OptionText3, idtZString, 51)                \
  F(OptionText4, idtZString, 51)                \
  F(OptionText5, idtZString, 51)                \
  F(OptionText6, idtZString, 51)                \
  F(DoNotUseEndField, idtByte, 1)

extern const TzvTableLayout kInBOMHeadLayout;  // INBMHEAD, table id 9234

ZV_LAYOUT_OBJECT(InBOMHeadObject, kInBOMHeadLayout, ZV_INBMHEAD_FIELDS)

extern const TzvTableClassInfo k_TTableInBOMHeadClass;

// Index 1 is Number, 2 ItemCode. BOMType 0 is a production item, 1 an item produced at sale.
class _TTableInBOMHead : public TzvRecordTable<InBOMHeadObject, _BaseHeadTable> {
public:
  explicit _TTableInBOMHead(TzvDatabase* database = nullptr);
};

}  // namespace zv
