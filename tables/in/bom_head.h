// The heads of the bills of materials ("INBMHEAD.DAT"): which item a bill produces, how much, and
// whether it is produced ahead or at sale; its cost and sales amounts rolled up from its lines
// (bom_line.h), and six optional texts kept as memos.
#pragma once

#include <memory>
#include <string>
#include <vector>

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

class TItemsLookupClass;
class _TTableInBOMLine;
class _TTableINItems;
class TzvField;

// Index 1 is Number, 2 ItemCode. BOMType 0 is a production item, 1 an item produced at sale. Each
// head shows the produced item's columns ("__IN", see TItemsLookupClass) and its option memos
// "OptionText<i>Memo". An item has one bill, asked again at a validated head's write under a lock
// on the item. Deleting a head deletes its lines with their memos. Validation reports
// through the engine's validation messages (error 10033, or collected with a validation display).
class _TTableInBOMHead : public TzvRecordTable<InBOMHeadObject, _BaseHeadTable> {
public:
  static constexpr int kByNumber = 1;
  static constexpr int kByItemCode = 2;

  explicit _TTableInBOMHead(TzvDatabase* database = nullptr);
  ~_TTableInBOMHead() override;

  // The produced item's columns of the current head (bound while the table is open).
  TItemsLookupClass& ItemsLookup() { return *fItemsLookup; }

  // Recomputes the lines of bill `number` (prices, cost, stock, shares of the sales amount) and
  // stores the head's CostPrice and SaleAmount. Raises error 10033 for a missing bill or component;
  // the table's index and controls are restored however it ends.
  void UpdateTotals(const std::string& number);
  // "OptionText<i>", or with memoField its memo field "OptionText<i>Memo".
  TzvField* OptionTextMemo_Field(int i, bool memoField);
  static int32_t OptionTextMemo_Miscid(int i) { return i * 1000; }

  void Validate(std::vector<std::string>* warningMessage) override;
  bool DetailNeedRefresh() override { return false; }

  bool isUpdating = false;

protected:
  void DoCreateCalcFields() override;
  void DoCreateFields() override;
  void DoOnLookupfields() override;
  void InternalOpen() override;
  void InternalPost() override;
  void InternalDelete() override;

private:
  // The validation's words when another bill is made of this head's item now, else empty.
  std::string OtherBillRefusal();

  std::unique_ptr<TItemsLookupClass> fItemsLookup;
  std::unique_ptr<_TTableInBOMLine> fLines;
  std::unique_ptr<_TTableINItems> fItems;
};

}  // namespace zv
