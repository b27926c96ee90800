// Production plans (INBOMPPH with lines INBOMPPL): how much of each produced item to make in a
// period, beside its stock, sales and last plan, and what is still needed after what is in
// production, on back order or on order. Under a plan line hang the sales it was built from
// (INBOMPSL) and the final products it yields (INBOMPPF), both by the line's LineId.
#pragma once

#include <memory>
#include <vector>

#include "dataset/dataset.h"
#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/base/document_headers.h"
#include "tables/base/head_line_base.h"
#include "tables/record_table.h"

namespace zv {

// The header of rows that hang on a document line's LineId rather than on a head.
#define ZV_PLAN_SUBLINE_HEADER(F)          \
  F(LineId, idtLongInt, 4)                 \
  F(SequenceNumber, idtLongInt, 4)         \
  F(LineType, idtByte, 1)                  \
  F(SumLineIdFrom, idtLongInt, 4)          \
  F(SumLineIdTo, idtLongInt, 4)            \
  F(FixedFiller, idtMemo, 27, 0, true)     \
  F(RecordCreator, idtZString, 21)         \
  F(RecordCreated, idtTimeStamp, 8)        \
  F(RecordModifier, idtZString, 21)        \
  F(RecordModified, idtTimeStamp, 8)

#define ZV_INPRODUCTIONPLANHEAD_FIELDS(F) \
  ZV_HEAD_RECORD_HEADER(F)                \
  F(ProductionPlan, idtZString, 21)       \
  F(Description, idtZString, 51)          \
  F(LastProductionPlan, idtZString, 21)   \
  F(PeriodFrom, idtDate, 4)               \
  F(PeriodTo, idtDate, 4)                 \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_INPRODUCTIONPLANLINE_FIELDS(F) \
  ZV_LINE_RECORD_HEADER(F)                \
  F(LineId, idtLongInt, 4)                \
  F(ItemCode, idtZString, 21)             \
  F(QuantityInStock, idtDouble, 8)        \
  F(QuantitySold, idtDouble, 8)           \
  F(LastPlanQuantity, idtDouble, 8)       \
  F(PlanQuantity, idtDouble, 8)           \
  F(BOMNumber, idtZString, 21)            \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_INPRODUCTIONPLANSALESLINE_FIELDS(F) \
  ZV_PLAN_SUBLINE_HEADER(F)                    \
  F(Id, idtLongInt, 4)                         \
  F(ItemCode, idtZString, 21)                  \
  F(QuantityInStock, idtDouble, 8)             \
  F(QuantitySold, idtDouble, 8)                \
  F(Period, idtLongInt, 4)                     \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_INPRODUCTIONPLANFINALPRODUCT_FIELDS(F) \
  ZV_PLAN_SUBLINE_HEADER(F)                      \
  F(Id, idtLongInt, 4)                           \
  F(ItemCode, idtZString, 21)                    \
  F(QuantityInStock, idtDouble, 8)               \
  F(QuantitySold, idtDouble, 8)                  \
  F(LastPlanQuantity, idtDouble, 8)              \
  F(PlanQuantity, idtDouble, 8)                  \
  F(OriginalPlanQuantity, idtDouble, 8)          \
  F(DoNotUseEndField, idtByte, 1)

extern const TzvTableLayout kINProductionPlanHeadLayout;          // INBOMPPH, table id 9284
extern const TzvTableLayout kINProductionPlanLineLayout;          // INBOMPPL, table id 9285
extern const TzvTableLayout kINProductionPlanSalesLineLayout;     // INBOMPSL, table id 9286
extern const TzvTableLayout kINProductionPlanFinalProductLayout;  // INBOMPPF, table id 9288

ZV_LAYOUT_OBJECT(INProductionPlanHeadObject, kINProductionPlanHeadLayout, ZV_INPRODUCTIONPLANHEAD_FIELDS)
ZV_LAYOUT_OBJECT(INProductionPlanLineObject, kINProductionPlanLineLayout, ZV_INPRODUCTIONPLANLINE_FIELDS)
ZV_LAYOUT_OBJECT(INProductionPlanSalesLineObject, kINProductionPlanSalesLineLayout,
                 ZV_INPRODUCTIONPLANSALESLINE_FIELDS)
ZV_LAYOUT_OBJECT(INProductionPlanFinalProductObject, kINProductionPlanFinalProductLayout,
                 ZV_INPRODUCTIONPLANFINALPRODUCT_FIELDS)

extern const TzvTableClassInfo k_TTableINProductionPlanHeadClass;
extern const TzvTableClassInfo k_TTableINProductionPlanLineClass;
extern const TzvTableClassInfo k_TTableINProductionPlanSalesLineClass;
extern const TzvTableClassInfo k_TTableINProductionPlanFinalProductClass;

// A plan head: index 1 is ProductionPlan, one row each. Deleting a plan deletes its memos and,
// unless they are open as its detail, its lines, in one transaction. Validation raises
// EzvDatabaseError 10033 (or collects, with a validation display).
class _TTableINProductionPlanHead : public TzvRecordTable<INProductionPlanHeadObject, _BaseHeadTable> {
public:
  static constexpr int kByProductionPlan = 1;

  explicit _TTableINProductionPlanHead(TzvDatabase* database = nullptr);
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void InternalDelete() override;
};

// A plan line: index 0 is (HeadId, SequenceNumber), 1 LineId, 2 (ItemCode, HeadId). Its calculated
// columns are the item's texts, the bill's AmountProduced, UnitRatio and Need (never below 0).
// Choosing an item takes its stock at the plan's end; deleting a line deletes its sales lines and
// final products in one transaction.
class _TTableINProductionPlanLine : public TzvRecordTable<INProductionPlanLineObject, _BaseLineTable> {
public:
  static constexpr int kByItemCodeHeadId = 2;

  explicit _TTableINProductionPlanLine(TzvDatabase* database = nullptr);
  ~_TTableINProductionPlanLine() override;
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateCalcFields() override;
  void DoCreateFields() override;
  void DoFieldChange(TzvField& field) override;
  void DoOnLookupfields() override;
  void InternalDelete() override;

private:
  std::unique_ptr<TzvTable> fItems;
  std::unique_ptr<TzvTable> fBOMHead;
};

// The sales a plan line was built from: index 0 is (LineId, SequenceNumber), 1 Id, 2 ItemCode.
class _TTableINProductionPlanSalesLine : public TzvRecordTable<INProductionPlanSalesLineObject> {
public:
  static constexpr int kByLineIdSequenceNumber = 0;

  explicit _TTableINProductionPlanSalesLine(TzvDatabase* database = nullptr);
  ~_TTableINProductionPlanSalesLine() override;
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateCalcFields() override;
  void DoCreateFields() override;
  void DoOnLookupfields() override;

private:
  std::unique_ptr<TzvTable> fItems;
};

// The final products of a plan line: index 0 is (LineId, SequenceNumber), 1 Id, 2 ItemCode. Linked
// to a plan line table (LinkMaster), it follows that table's current line; the link is one
// table's at a time.
class _TTableINProductionPlanFinalProduct : public TzvRecordTable<INProductionPlanFinalProductObject> {
public:
  static constexpr int kByLineIdSequenceNumber = 0;

  explicit _TTableINProductionPlanFinalProduct(TzvDatabase* database = nullptr);
  ~_TTableINProductionPlanFinalProduct() override;

  // Follows the plan line table's scrolling: its after-scroll handler ranges these rows on the
  // line's LineId and then calls the handler it had before. nullptr unlinks and gives the line
  // table back the handler it had before the link. The line table must outlive the link.
  void LinkMaster(_TTableINProductionPlanLine* tableHead);
  _TTableINProductionPlanLine* Master() const { return fMaster; }
  // Ranges the rows on the linked line's LineId (index 0) and goes to the first.
  void AfterMasterScroll(TDataSet& dataSet);
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateCalcFields() override;
  void DoCreateFields() override;
  void DoFieldChange(TzvField& field) override;
  void DoOnLookupfields() override;
  void DoOnNewRecord() override;
  void InternalPost() override;

private:
  std::unique_ptr<TzvTable> fItems;
  _TTableINProductionPlanLine* fMaster = nullptr;
  TDataSet::TDataSetNotifyEvent fSavedAfterScroll;
};

}  // namespace zv
