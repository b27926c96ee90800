// Fabrication at sale ("INBMFITM.DAT"): when an item produced at sale is sold, one row per
// component of its bill of materials records what the sale consumed, at which cost and for what
// share of the sale's price, and posts the stock transaction (origin 16) that takes the component
// out. The produced item is taken in by a stock transaction without a row. Back orders post no
// stock; they count the reserved components on the item-in-warehouse records instead.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/record_table.h"
#include "vocabulary/combo_types_0001_0099.h"
#include "vocabulary/combo_types_0100_0199.h"

namespace zv {

#define ZV_INBMFITM_FIELDS(F)                   \
  ZV_SIMPLE_RECORD_HEADER(F)                    \
  F(SequenceNumber, idtLongInt, 4)              \
  F(FabricationNumber, idtLongInt, 4)           \
  F(FabricationSequenceNumber, idtLongInt, 4)   \
  F(FabricationItemCode, idtZString, 21)        \
  F(ItemCode, idtZString, 21)                   \
  F(UsedQuantity, idtDouble, 8)                 \
  F(UnitPrice1, idtDouble, 8)                   \
  F(CostAmount, idtDouble, 8)                   \
  F(Amount, idtDouble, 8)                       \
  F(ValuePros, idtDouble, 8)                    \
  F(UnitPrice1WithTax, idtDouble, 8)            \
  F(AmountWithTax, idtDouble, 8)                \
  F(Warehouse, idtZString, 5)                   \
  F(SubGroup1, idtZString, 11)                  \
  F(SubGroup2, idtZString, 11)                  \
  F(SubGroup3, idtZString, 11)                  \
  F(SubGroup4, idtZString, 11)                  \
  F(SalesType, idtCombo, 4, 37)                 \
  F(OriginHeadId, idtLongInt, 4)                \
  F(OriginSequenceNumber, idtLongInt, 4)        \
  F(OriginSalesDate, idtDate, 4)                \
  F(UseCostPriceFromLine, idtBoolean, 1)        \
  F(FabricationBatch, idtZString, 21)           \
  F(Text1, idtZString, 51)                      \
  F(UnitCode, idtZString, 11)                   \
  F(Reference, idtZString, 21)                  \
  F(BOMQuantity, idtDouble, 8)                  \
  F(DoNotUseEndField, idtByte, 1)

extern const TzvTableLayout kInBOMFabricateItemsLayout;  // INBMFITM, table id 9238

ZV_LAYOUT_OBJECT(InBOMFabricateItemsObject, kInBOMFabricateItemsLayout, ZV_INBMFITM_FIELDS)

extern const TzvTableClassInfo k_TTableInBOMFabricateItemsClass;

class _TTableINItems;
class _TTableINTrans;
class _TTableInItemWarehouse;
class InItemObject;

// The stock-transaction origin of fabrication rows (the sales lines' name for _cbINBOMFabricate).
constexpr int32_t kInTransOriginFabrication = _cbINBOMFabricate;
// Sequence offsets of a row's stock transactions: batch part k at FabricationSequenceNumber +
// k x 1000, its extra-fee transaction 1000000 above that.
constexpr int32_t kFabricationPartStep = 1000;
constexpr int32_t kFabricationExtraFeeOffset = 1000000;

// The fabrication rows. Index 1 is (FabricationNumber, SequenceNumber), 2 (FabricationNumber,
// FabricationSequenceNumber), 3 (OriginHeadId, OriginSequenceNumber). Failures raise the engine's
// validation error 10033 or the tables' errors; every write runs in a transaction of the table's
// database and rolls back on error. Used on the thread of its database.
class _TTableInBOMFabricateItems : public TzvRecordTable<InBOMFabricateItemsObject> {
public:
  static constexpr int kByFabricationNumberSequenceNumber = 1;
  static constexpr int kByFabricationNumberFabricationSequenceNumber = 2;

  explicit _TTableInBOMFabricateItems(TzvDatabase* database = nullptr);
  ~_TTableInBOMFabricateItems() override;

  // Makes one component row (SequenceNumber not 0) or posts the produced item's stock
  // transaction without a row (SequenceNumber 0); returns the row's cost amount in costAmount.
  void MakeFabricateItems(TComboBox_SalesType salesType, const std::string& fabricationItemCode,
                          const std::string& itemCode, int32_t headId, int32_t sequenceNumber,
                          int32_t originHeadId, int32_t originSequenceNumber, uint32_t originSalesDate,
                          const std::string& warehouse, const std::string& reference, double quantity,
                          double& costAmount, double lineCostAmount, bool useCostPriceFromLine,
                          double bomQuantity);
  // Checks one component before it is consumed; raises error 10033 on failure.
  void ValidateLine(TComboBox_SalesType salesType, TComboBox_InBillOfMaterialType billType,
                    const std::string& itemCode, const std::string& warehouse, const std::string& number,
                    double quantity);
  // Shares the sale's amounts over the fabrication's rows; returns its cost total.
  double UpdateAmounts(int32_t fabricationNumber, double totalCostAmount, double totalAmount,
                       double totalAmountWithTax, double fixQuantityOnIntrans);
  void GetAmounts(int32_t fabricationNumber, double& aCostAmount, double& aAmount, double& aAmountWithTax,
                  double& totalItemsAmount, double& totalItemsAmountWithTax);
  // The batch the next postings use; cleared with an empty number and 0.
  void SetBatchNumberInfo(const std::string& batchNumber, uint32_t batchExpiryDate);
  // Writes the current row's stock transactions.
  void PostToInTrans(const std::string& reference);
  // Deletes the fabrication's stock transaction of origin 16 at sequence `seq`, when there is one.
  void DeleteSeqFromInTrans(int32_t seq);
  // RecordId of the row's own stock transaction, 0 when none.
  int32_t IntransRecordId();
  // The component's item record (private items table positioned on the row's item).
  InItemObject& Initemsobj();

  void Validate(std::vector<std::string>* warningMessage) override;

  uint32_t TransActionDate = 0;
  bool AllowNegativeInventory = false;
  bool DoNotPostToIntrans = false;
  std::string FabricationBatch;
  std::string FabricationmemoText;
  std::string FabricationBomMemoText;
  int32_t AssignSequenceNumber = 0;

protected:
  void DoCreateCalcFields() override;
  void DoCreateFields() override;
  void DoFieldChange(TzvField& field) override;
  void DoOnLookupfields() override;
  void DoOnNewRecord() override;
  void InternalOpen() override;
  void InternalPost() override;
  void InternalDelete() override;

private:
  _TTableINTrans& InTrans();
  _TTableInItemWarehouse& ItemWarehouse();
  // The company's decimals of amounts, percents, cost prices and quantities on the row's figures.
  void SetRowDecimals();
  void CostStep();
  // What a row counts on back order: its item in its warehouse, for its sales type.
  struct BackOrderSide {
    std::string ItemCode;
    std::string Warehouse;
    int32_t SalesType = 0;
    double Quantity = 0;
    bool EmptyTakesDefault = false;  // an empty warehouse counts in the default one
  };
  BackOrderSide CurrentSide();
  // Moves `delta` onto the back-order counters of the side's item in its warehouse.
  void UpdateWarehouseTable(const BackOrderSide& side, double delta);
  // Deletes parts `fromPart` and above of the row's stock transactions with their extra-fee rows.
  void DeleteParts(int32_t fromPart);
  // Deletes the fabrication's stock transaction at `seq`; whether there was one.
  bool DeleteTrans(int32_t seq);

  std::unique_ptr<_TTableINItems> fItems;
  std::unique_ptr<_TTableINTrans> fInTrans;
  std::unique_ptr<_TTableInItemWarehouse> fItemWarehouse;
  std::string fBatchNumber;
  uint32_t fBatchExpiryDate = 0;
  std::string fPostReference;
  std::string fOldWarehouse;
};

}  // namespace zv
