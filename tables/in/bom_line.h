// The lines of the bills of materials ("INBMLINE.DAT"): the components, in which quantity and from
// which warehouse, that make the head's AmountProduced of its item. The head's cost roll-up fills
// their prices, cost and stock; a line's text is kept as a memo of the line table.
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

#define ZV_INBMLINE_FIELDS(F)             \
  ZV_LINE_RECORD_HEADER(F)                \
  F(LineEntryType, idtLongInt, 4)         \
  F(ItemCode, idtZString, 21)             \
  F(Warehouse, idtZString, 5)             \
  F(Quantity, idtDouble, 8)               \
  F(Text, idtZString, 51)                 \
  F(RegistrationDay, idtDate, 4)          \
  F(UnitPrice1, idtDouble, 8)             \
  F(Amount, idtDouble, 8)                 \
  F(ValuePros, idtDouble, 8)              \
  F(QuantityOnHand, idtDouble, 8)         \
  F(CostAmount, idtDouble, 8)             \
  F(SubGroup1, idtZString, 11)            \
  F(SubGroup2, idtZString, 11)            \
  F(SubGroup3, idtZString, 11)            \
  F(SubGroup4, idtZString, 11)            \
  F(CostPrice, idtDouble, 8)              \
  F(UnitCode, idtZString, 11)             \
  F(UseCostPriceFromLine, idtBoolean, 1)  \
  F(DoNotUseEndField, idtByte, 1)

extern const TzvTableLayout kInBOMLineLayout;  // INBMLINE, table id 9235

ZV_LAYOUT_OBJECT(InBOMLineObject, kInBOMLineLayout, ZV_INBMLINE_FIELDS)

extern const TzvTableClassInfo k_TTableInBOMLineClass;

class TItemsLookupClass;

// The memo page of a line's text: (line table id, the line's HeadId, MiscId = its SequenceNumber).
constexpr int32_t kInBOMLineMemoPageId = 100;

// A component line. Index 0 is (HeadId, SequenceNumber), 1 ItemCode (the bills an item is used in).
// Validation reports through the engine's validation messages (error 10033, or collected with a
// validation display). Used on the thread of its database.
class _TTableInBOMLine : public TzvRecordTable<InBOMLineObject, _BaseLineTable> {
public:
  explicit _TTableInBOMLine(TzvDatabase* database = nullptr);
  ~_TTableInBOMLine() override;

  void RefreshLineFields(_BaseHeadTable& head) override;
  void Validate(std::vector<std::string>* warningMessage) override;

  TItemsLookupClass& ItemsLookup() { return *fItemsLookup; }

  // Multiplier of the calculated ProduceQuantity (Quantity x this).
  double DoProduceQuantity = 0;

protected:
  void DoCreateCalcFields() override;
  void DoCreateFields() override;
  void DoOnLookupfields() override;
  void DoOnNewRecord() override;
  void InternalPost() override;

private:
  std::unique_ptr<TItemsLookupClass> fItemsLookup;
};

}  // namespace zv
