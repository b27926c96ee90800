// Purchase proposals ("POPROHEA.DAT" heads, "POPROLIN.DAT" lines): a head with the selection a
// proposal was made from, and lines that each propose a quantity of one item from a vendor, shown
// beside the item's stock, quantities on order, in back orders and in goods receipts, its minimum
// and maximum and its sales. How lines are generated from the selection, and how a proposal turns
// into a purchase order, is not built here: the selection is stored as given.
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

class InItemObject;

#define ZV_POPROHEA_FIELDS(F)                      \
  ZV_HEAD_RECORD_HEADER(F)                         \
  F(Vendor, idtZString, 13)                        \
  F(VName, idtZString, 31)                         \
  F(ItemCodes, idtZString, 61)                     \
  F(ItemGroups, idtZString, 61)                    \
  F(SkipWhereMinIsZero, idtBoolean, 1)             \
  F(MinPropositionType, idtLongInt, 4)             \
  F(Value, idtDouble, 8)                           \
  F(Dim1, idtZString, 13)                          \
  F(Dim2, idtZString, 13)                          \
  F(Dim3, idtZString, 13)                          \
  F(SkipWhareOnStockMoreThanMin, idtBoolean, 1)    \
  F(Warehouse, idtZString, 7)                      \
  F(WarehouseInp, idtZString, 61)                  \
  F(Description, idtZString, 41)                   \
  F(FixedForVersion, idtBoolean, 1)                \
  F(QuantityPick, idtLongInt, 4)                   \
  F(SalesHistoryDateFrom1, idtDate, 4)             \
  F(SalesHistoryDateTo1, idtDate, 4)               \
  F(SalesHistoryDateFrom2, idtDate, 4)             \
  F(SalesHistoryDateTo2, idtDate, 4)               \
  F(SalesHistoryDateFrom3, idtDate, 4)             \
  F(SalesHistoryDateTo3, idtDate, 4)               \
  F(SalesHistoryIndex1, idtDouble, 8)              \
  F(SalesHistoryIndex2, idtDouble, 8)              \
  F(SalesHistoryIndex3, idtDouble, 8)              \
  F(UseSalesDurationTime, idtBoolean, 1)           \
  F(SalesDateFrom, idtDate, 4)                     \
  F(SalesDateTo, idtDate, 4)                       \
  F(AddQuantityBackOrder, idtBoolean, 1)           \
  F(AddQuantityPOInput, idtBoolean, 1)             \
  F(AddQuantityPOJournal, idtBoolean, 1)           \
  F(ItemsWithSaleHistory, idtBoolean, 1)           \
  F(ItemCodeSort, idtLongInt, 4)                   \
  F(OnlyLastPurchasedVendor, idtBoolean, 1)        \
  F(JustMainSupplier, idtBoolean, 1)               \
  F(MinStatus, idtLongInt, 4)                      \
  F(BOMasSale, idtBoolean, 1)                      \
  F(DoNotUseEndField, idtByte, 13)

#define ZV_POPROLIN_FIELDS(F)                      \
  ZV_LINE_RECORD_HEADER(F)                         \
  F(ItemCode, idtZString, 21)                      \
  F(Description, idtZString, 41)                   \
  F(Quantity, idtDouble, 8)                        \
  F(Warehouse, idtZString, 5)                      \
  F(SubGroup1, idtZString, 5)                      \
  F(SubGroup2, idtZString, 5)                      \
  F(SubGroup3, idtZString, 5)                      \
  F(SubGroup4, idtZString, 5)                      \
  F(Dim1, idtZString, 13)                          \
  F(Dim2, idtZString, 13)                          \
  F(Dim3, idtZString, 13)                          \
  F(ItemGroup, idtZString, 7)                      \
  F(OnStock, idtDouble, 8)                         \
  F(MinOnStock, idtDouble, 8)                      \
  F(MaxOnStock, idtDouble, 8)                      \
  F(Inorder, idtDouble, 8)                         \
  F(InBackOrder, idtDouble, 8)                     \
  F(PurchaseQuantity, idtDouble, 8)                \
  F(InPOJournal, idtDouble, 8)                     \
  F(SkipInPurchaseOrderSuggestions, idtBoolean, 1) \
  F(PUnitQuantity, idtDouble, 8)                   \
  F(Reference, idtZString, 13)                     \
  F(Origin, idtLongInt, 4)                         \
  F(UnitCode, idtZString, 7)                       \
  F(SaleQuantityInPeriod1, idtDouble, 8)           \
  F(SaleQuantityInPeriod2, idtDouble, 8)           \
  F(SaleQuantityInPeriod3, idtDouble, 8)           \
  F(ItemLifeTimeInDays, idtDouble, 8)              \
  F(Vendor, idtZString, 13)                        \
  F(DoNotUseEndField, idtByte, 148)

extern const TzvTableLayout kPoPropositionHeadLayout;  // POPROHEA, 9489, 520 bytes
extern const TzvTableLayout kPoPropositionLineLayout;  // POPROLIN, 9490, 525 bytes

ZV_LAYOUT_OBJECT(PropositionHeadObject, kPoPropositionHeadLayout, ZV_POPROHEA_FIELDS)
ZV_LAYOUT_OBJECT(PropositionLineObject, kPoPropositionLineLayout, ZV_POPROLIN_FIELDS)

extern const TzvTableClassInfo k_TTablePoPropositionHeadClass;
extern const TzvTableClassInfo k_TTablePoPropositionLineClass;

// Indexes: 0 RecordId, 1 Vendor. A head's Vendor "*" lets each line name its own vendor.
class _TTablePoPropositionHead : public TzvRecordTable<PropositionHeadObject, _BaseHeadTable> {
public:
  static constexpr const char* kAnyVendor = "*";
  explicit _TTablePoPropositionHead(TzvDatabase* database = nullptr);
  // Editing a head never touches its lines.
  bool DetailNeedRefresh() override { return false; }

protected:
  void DoOnNewRecord() override;
  // Takes the head's lines with it, linked or not.
  void InternalDelete() override;
};

// Indexes: 0 (HeadId, SequenceNumber), 1 ItemCode, 2 (ItemCode, HeadId), 3 (ItemCode, Reference),
// 4 (Reference, ItemCode), 5 Vendor, 6 (Vendor, HeadId). A new item brings its description, group,
// stock figures and purchase unit; Quantity (stock units) and PUnitQuantity (the line's unit)
// follow each other through the unit's size. The Unit* lookup fields show the stock figures per
// unit of the line's unit.
class _TTablePoPropositionLine : public TzvRecordTable<PropositionLineObject, _BaseLineTable> {
public:
  explicit _TTablePoPropositionLine(TzvDatabase* database = nullptr);
  ~_TTablePoPropositionLine() override;

  _TTablePoPropositionHead* GetMasterTable();
  // The head's vendor, or with a head of any vendor ("*") the line's own.
  std::string GetVendor();
  // The line's item; an empty record when there is none. Raises "Error
  // _TTablePoPropositionLine.GetInitemsobj" on a table never opened.
  InItemObject& GetInitemsobj();
  // Stock on hand, on order, in back orders and in receipts of the line's item and warehouse,
  // with its minimum, maximum, purchase quantity and skip flag (the warehouse row's, where
  // warehouses are in use and it has one).
  void DoFieldsLoadInVentOnHand();
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  void DoFieldChange(TzvField& field) override;
  void DoOnLookupfields() override;
  void InternalOpen() override;
  void DoOnNewRecord() override;
  void InternalEdit() override;

private:
  // Stock units in one unit of the line's unit; 1 for a size that rounds to zero.
  double UnitFactor(InItemObject& item);
  bool HasItem(InItemObject& item);

  std::unique_ptr<TzvTable> fItems;
  std::unique_ptr<TzvTable> fItemWarehouses;
};

}  // namespace zv
