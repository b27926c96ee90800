// Production journals (INBOMJHE with lines INBOMJLI): runs of items produced ahead, each line
// naming a bill of materials and the quantity to make, with the final products it yields
// (INBOMJLF, by the line's LineId). The run's component rows live in the fabrication table and its
// stock transactions have origin 16.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "dataset/dataset.h"
#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/base/document_headers.h"
#include "tables/base/head_line_base.h"
#include "tables/in/production_plans.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_INBOMJOURNALHEAD_FIELDS(F) \
  ZV_HEAD_RECORD_HEADER(F)            \
  F(BOMJournalCode, idtZString, 21)   \
  F(Description, idtZString, 51)      \
  F(UserName, idtZString, 21)         \
  F(BOMJournalType, idtLongInt, 4)    \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_INBOMJOURNALLINE_FIELDS(F)   \
  ZV_LINE_RECORD_HEADER(F)              \
  F(LineId, idtLongInt, 4)              \
  F(BOMStatus, idtLongInt, 4)           \
  F(BOMNumber, idtZString, 21)          \
  F(Quantity, idtDouble, 8)             \
  F(CreatedDate, idtDate, 4)            \
  F(RequestedDeliverydate, idtDate, 4)  \
  F(SOBackOrderNumber, idtLongInt, 4)   \
  F(Text, idtZString, 51)               \
  F(BatchNumber, idtZString, 21)        \
  F(BatchExpiryDate, idtDate, 4)        \
  F(BOMProcessStatus, idtLongInt, 4)    \
  F(BOMProductionDate, idtDate, 4)      \
  F(BOMFinishDate, idtDate, 4)          \
  F(Warehouse, idtZString, 5)           \
  F(UnitQuantity, idtDouble, 8)         \
  F(UnitCode, idtZString, 11)           \
  F(Comment, idtZString, 81)            \
  F(FabricationNumber, idtLongInt, 4)   \
  F(FabricationBatch, idtZString, 21)   \
  F(Priority, idtZString, 7)            \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_INBOMJOURNALLINEFINALPRODUCT_FIELDS(F) \
  ZV_PLAN_SUBLINE_HEADER(F)                       \
  F(Id, idtLongInt, 4)                            \
  F(ItemCode, idtZString, 21)                     \
  F(QuantityInStock, idtDouble, 8)                \
  F(Quantity, idtDouble, 8)                       \
  F(ProducedQuantity, idtDouble, 8)               \
  F(FabricationBatch, idtZString, 21)             \
  F(Finished, idtBoolean, 1)                      \
  F(InProgress, idtBoolean, 1)                    \
  F(DoNotUseEndField, idtByte, 1)

extern const TzvTableLayout kInBOMJournalHeadLayout;                // INBOMJHE, table id 9265
extern const TzvTableLayout kInBOMJournalLineLayout;                // INBOMJLI, table id 9266
extern const TzvTableLayout kInBOMJournalLineFinalProductLayout;    // INBOMJLF, table id 9289

ZV_LAYOUT_OBJECT(InBOMJournalHeadObject, kInBOMJournalHeadLayout, ZV_INBOMJOURNALHEAD_FIELDS)
ZV_LAYOUT_OBJECT(InBOMJournalLineObject, kInBOMJournalLineLayout, ZV_INBOMJOURNALLINE_FIELDS)
ZV_LAYOUT_OBJECT(INBomJournalLineFinalProductObject, kInBOMJournalLineFinalProductLayout,
                 ZV_INBOMJOURNALLINEFINALPRODUCT_FIELDS)

extern const TzvTableClassInfo k_TTableInBOMJournalHeadClass;
extern const TzvTableClassInfo k_TTableInBOMJournalLineClass;
extern const TzvTableClassInfo k_TTableInBOMJournalLineFinalProductClass;

// A production journal: index 1 is BOMJournalCode. A journal with lines may not be deleted
// (CanDelete); deleting one deletes, unless they are open as its detail, its lines in one
// transaction. Validation raises EzvDatabaseError 10033 (or collects, with a validation display).
class _TTableInBOMJournalHead : public TzvRecordTable<InBOMJournalHeadObject, _BaseHeadTable> {
public:
  explicit _TTableInBOMJournalHead(TzvDatabase* database = nullptr);
  void Validate(std::vector<std::string>* warningMessage) override;
  bool CanDelete(std::string& errorText) override;
  bool DetailNeedRefresh() override { return false; }

protected:
  void InternalDelete() override;
};

// A production journal line: index 0 is (HeadId, SequenceNumber), 1 LineId, 2 BOMNumber. A new line
// is dated today, with UnitQuantity 1. Deleting it deletes, in one transaction, its run's
// fabrication rows that have no stock transaction yet (with IsDeletingAfterPosting, not those with
// nothing used either), its final products and its memos.
class _TTableInBOMJournalLine : public TzvRecordTable<InBOMJournalLineObject, _BaseLineTable> {
public:
  static constexpr int kByBOMNumber = 2;
  static constexpr int kByLineId = 1;

  explicit _TTableInBOMJournalLine(TzvDatabase* database = nullptr);

  // The memo sub-key of option i's value (i + 2000) or comment (i + 1000).
  static int32_t OptionTextMemo_Miscid(int i, bool comment) { return comment ? i + 1000 : i + 2000; }
  // Option i's value and comment of the line (from its memos), or of its bill when fromBOMHead.
  std::string OptionValue(int i, bool comment, bool fromBOMHead);
  // For each option 1 .. 6: the option setting's text (of the line's own database),
  // ":", a tab, the value, a tab, the comment and a line feed.
  std::string OptionTextMemoStoredFormat(bool fromBOMHead);
  // The first option's value read as a number; 1 when it is 0 or no number.
  double Edlismassi();
  void RefreshLineFields(_BaseHeadTable& head) override;
  // Validation raises EzvDatabaseError 10033 (or collects, with a validation display).
  void Validate(std::vector<std::string>* warningMessage) override;
  bool IsDeletingAfterPosting = false;

protected:
  void DoCreateCalcFields() override;
  void DoCreateFields() override;
  void DoFieldChange(TzvField& field) override;
  void DoOnLookupfields() override;
  void DoOnNewRecord() override;
  void InternalPost() override;
  void InternalDelete() override;

private:
  void DeleteUnpostedFabricationRows(int32_t fabrication);
  // The private bill table on the line's bill (index 1); false when there is none.
  bool FindBill(const std::string& number);
  std::unique_ptr<TzvTable> fBills;
  std::unique_ptr<TzvTable> fFinals;
  std::unique_ptr<TzvTable> fTrans;
  std::unique_ptr<TzvTable> fItems;
  bool fInFieldChange = false;
  // The bill number before the latest change: the same number typed again keeps what was typed.
  std::string fLastBOMNumber;
};

// The final products of a journal line: index 0 is (LineId, SequenceNumber), 1 Id, 2 ItemCode. It
// shows its item's texts and litres (an item without a volume counts as 1 litre a piece); the litre
// columns of the quantities start switched off.
// Linked to a journal line table, it follows that table's current line; unlinking gives the line
// table back its own after-scroll handler.
class _TTableInBOMJournalLineFinalProduct : public TzvRecordTable<INBomJournalLineFinalProductObject> {
public:
  static constexpr int kByLineIdSequenceNumber = 0;
  static constexpr int kByItemCode = 2;

  explicit _TTableInBOMJournalLineFinalProduct(TzvDatabase* database = nullptr);
  ~_TTableInBOMJournalLineFinalProduct() override;
  void LinkMaster(_TTableInBOMJournalLine* tableHead);
  void AfterMasterScroll(TDataSet& dataSet);

protected:
  void DoCreateCalcFields() override;
  void DoCreateFields() override;
  void DoOnLookupfields() override;
  void DoOnNewRecord() override;

private:
  std::unique_ptr<TzvTable> fItems;
  _TTableInBOMJournalLine* fMaster = nullptr;
  TDataSet::TDataSetNotifyEvent fSavedAfterScroll;
};

}  // namespace zv
