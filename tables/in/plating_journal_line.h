// Out-processing journal lines: a quantity and weight of one item sent out of a warehouse to the
// journal's vendor, and what comes back, with the processing cost. While a line is open the goods
// out are off stock through one stock transaction of origin 42 and counted in the item-warehouse
// row's quantity out for processing. The open lines in the company's "INPLATLI.DAT"; posted lines
// in "INPPLATL.DAT", which has the same layout.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/base/document_headers.h"
#include "tables/base/head_line_base.h"
#include "tables/record_table.h"

namespace zv {

class _TTableInPlatingJournalHead;

#define ZV_INPLATLINE_FIELDS(F)                \
  ZV_LINE_RECORD_HEADER(F)                     \
  F(LineId, idtLongInt, 4)                     \
  F(DateOut, idtDate, 4)                       \
  F(ItemCodeOut, idtZString, 21)               \
  F(WarehouseOut, idtZString, 5)               \
  F(WeightOut, idtDouble, 8)                   \
  F(QuantityOut, idtDouble, 8)                 \
  F(UnitCodeOut, idtZString, 11)               \
  F(BaseQuantityOut, idtDouble, 8)             \
  F(NOT_USED_1, idtDouble, 8)                  \
  F(WOPCostWeight, idtDouble, 8)               \
  F(TotalCostOut, idtDouble, 8)                \
  F(DateIn, idtDate, 4)                        \
  F(ItemCodeIn, idtZString, 21)                \
  F(WarehouseIn, idtZString, 5)                \
  F(WeightIn, idtDouble, 8)                    \
  F(QuantityIn, idtDouble, 8)                  \
  F(UnitCodeIn, idtZString, 11)                \
  F(BaseQuantityIn, idtDouble, 8)              \
  F(NOT_USED_2, idtDouble, 8)                  \
  F(TotalCostIn, idtDouble, 8)                 \
  F(TotalWeightIn, idtDouble, 8)               \
  F(TotalQuantityIn, idtDouble, 8)             \
  F(TotalBaseQuantityIn, idtDouble, 8)         \
  F(WeightDiff, idtDouble, 8)                  \
  F(QuantityDiff, idtDouble, 8)                \
  F(Comment, idtZString, 51)                   \
  F(SettledType, idtInteger, 4)                \
  F(DiffPostType, idtInteger, 4)               \
  F(TotalWeightInPosted, idtDouble, 8)         \
  F(TotalQuantityInPosted, idtDouble, 8)       \
  F(TotalBaseQuantityInPosted, idtDouble, 8)   \
  F(CostPriceOut, idtDouble, 8)                \
  F(WasteAmount, idtDouble, 8)                 \
  F(TransferStatus, idtInteger, 4)             \
  F(CostPriceIn, idtDouble, 8)                 \
  F(CostBaseType, idtInteger, 4)               \
  F(WOPCost, idtDouble, 8)                     \
  F(WOPCostAmount, idtDouble, 8)               \
  F(INTransModel, idtInteger, 4)               \
  F(DoNotUseEndField, idtByte, 1)

extern const TzvTableLayout kInPlatingJournalLineLayout;        // INPLATLI, table id 9268
extern const TzvTableLayout kInPostedPlatingJournalLineLayout;  // INPPLATL, table id 9280

// An out-processing line. Index 0 (HeadId, SequenceNumber) numbers the lines, 1 LineId,
// 2 (ItemCodeOut, WarehouseOut), 3 (ItemCodeIn, WarehouseIn).
class INPlatingLineObject : public TFieldsBaseObject {
public:
  INPlatingLineObject() : TFieldsBaseObject(kInPlatingJournalLineLayout) {}
  ZV_RECORD_SLOTS(ZV_INPLATLINE_FIELDS)
};

extern const TzvTableClassInfo k_TTableInPlatingJournalLineClass;
extern const TzvTableClassInfo k_TTableInPostedPlatingJournalLineClass;

// "INPLATLI.DAT" in the company folder, table id 9268; its head is a _TTableInPlatingJournalHead.
// Typing the out item, weight, quantity or cost fills quantities, weights, cost prices and
// differences (unrounded). A new line gets a LineId of its own from a number series of the
// company; the line's stock row (origin, LineId, 0) keeps its out item, warehouse, date and
// quantity, and the item-warehouse quantity out for processing follows it: a change of item or
// warehouse takes the old pair's amount back before booking the new one, and a delete removes
// every row of the line (origin, LineId) whatever its sequence number. Post and delete each run
// in one transaction, rolled back and raised again on any error. The stock-transaction and item
// tables are owned by the line table. Used on the thread of its database.
class _TTableInPlatingJournalLine : public TzvRecordTable<INPlatingLineObject, _BaseLineTable> {
public:
  explicit _TTableInPlatingJournalLine(TzvDatabase* database = nullptr);
  ~_TTableInPlatingJournalLine() override;

  // The line's head: the linked one, else one made, opened and owned by this table (a posted head
  // for a posted line). Raises what the line base's GetMaster raises.
  _TTableInPlatingJournalHead* GetMasterTable();
  // For a line being inserted: the head's default warehouses and the company's stock-transaction
  // model (setting 25872).
  void RefreshLineFields(_BaseHeadTable& head) override;
  // Shows the stored cost in CostBaseTypeInput: per unit of weight (CostBaseType 0) or the bulk
  // amount (1).
  void AssignCostBaseTypeInput();
  // Writes, changes or deletes the line's stock row and the quantity out for processing (nothing
  // for the posted class). Called by post (false, false) and delete (true, false); the post-out
  // step, which is outside this system, would call it with fromPostOut set.
  void InternalUpdateInTrans(bool deleting, bool fromPostOut);
  // Open class, not while the head refreshes its lines: dates in account periods, out date given,
  // in date not before it; items and warehouses known and the item kept in the warehouse; no
  // more received than sent. Each failure through the engine's validation messages.
  void Validate(std::vector<std::string>* warningMessage) override;

  // The LineId series of the company.
  static constexpr const char* kLineIdSeries = "INWOPLINEID";

protected:
  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;
  void DoFieldChange(TzvField& field) override;
  void InternalPost() override;
  void InternalDelete() override;

private:
  // The origin of the line's stock rows: its attached head's, 42 without one.
  int32_t OriginType();
  void BaseQuantityOut();
  void BaseQuantityIn();
  void CostPriceOut();
  void OpenOwnedTables();

  std::unique_ptr<TzvTable> fStockTrans;
  std::unique_ptr<TzvTable> fItems;
};

// The posted lines: "INPPLATL.DAT", table id 9280, read with the definition of "INPLATLI"; their
// head is a posted journal head. They write no stock rows and have no reactions or rules of
// their own.
class _TTableInPostedPlatingJournalLine : public _TTableInPlatingJournalLine {
public:
  explicit _TTableInPostedPlatingJournalLine(TzvDatabase* database = nullptr);
};

}  // namespace zv
