// Inventory journal lines: one item moved, transferred or counted under a journal head. Open
// lines in the company's "INJLINE.DAT"; posted lines keep the same layout in "INPJLINE.DAT". The
// posting run that turns an open journal into a posted one is not part of this system: it copies
// the lines and writes each posted line's stock rows (origin 5) with AssignTo.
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
class InTransObject;
class _TTableINItems;
class _TTableINTrans;
class _TTableInItemWarehouse;
class _TTableInJournalHead;
class InJournalHeadObject;

#define ZV_INJLINE_FIELDS(F)                \
  ZV_LINE_RECORD_HEADER(F)                  \
  F(ItemCode, idtZString, 21)               \
  F(Warehouse, idtZString, 5)               \
  F(ToWarehouse, idtZString, 5)             \
  F(SubGroup1, idtZString, 11)              \
  F(SubGroup2, idtZString, 11)              \
  F(SubGroup3, idtZString, 11)              \
  F(SubGroup4, idtZString, 11)              \
  F(JournalDate, idtDate, 4)                \
  F(Vendor, idtZString, 13)                 \
  F(Qantity, idtDouble, 8)                  \
  F(PurchasePrice, idtDouble, 8)            \
  F(CurrencyCode, idtZString, 5)            \
  F(Exchange, idtDouble, 8)                 \
  F(CostPrice, idtDouble, 8)                \
  F(Price1, idtDouble, 8)                   \
  F(Price2, idtDouble, 8)                   \
  F(Price3, idtDouble, 8)                   \
  F(InventOnHand, idtDouble, 8)             \
  F(Counted, idtBoolean, 1)                 \
  F(BOMLine, idtBoolean, 1)                 \
  F(Text, idtZString, 51)                   \
  F(Reference, idtZString, 21)              \
  F(Deleted, idtBoolean, 1)                 \
  F(ErrorInLine, idtBoolean, 1)             \
  F(Dim1, idtZString, 11)                   \
  F(Dim2, idtZString, 11)                   \
  F(Dim3, idtZString, 11)                   \
  F(NetWeight, idtDouble, 8)                \
  F(UnitVolume, idtDouble, 8)               \
  F(NumberOfPackages, idtDouble, 8)         \
  F(CountedQuantity, idtDouble, 8)          \
  F(ProfitRatio1, idtDouble, 8)             \
  F(ProfitRatio2, idtDouble, 8)             \
  F(ProfitRatio3, idtDouble, 8)             \
  F(VendorPrice, idtDouble, 8)              \
  F(VendorDiscount, idtDouble, 8)           \
  F(TotalCostPrice, idtDouble, 8)           \
  F(BatchNumber, idtZString, 21)            \
  F(BatchExpiryDate, idtDate, 4)            \
  F(TypeOfInTransaction, idtCombo, 1)       \
  F(TransferStatus, idtCombo, 1, 1002)      \
  F(NotePrintStatus, idtCombo, 1)           \
  F(UnitCode, idtZString, 11)               \
  F(CountedPackages, idtDouble, 8)          \
  F(InventOnHandPackages, idtDouble, 8)     \
  F(Area, idtZString, 11)                   \
  F(BarCode, idtZString, 31)                \
  F(DoNotUseEndField, idtByte, 1)

extern const TzvTableLayout kInJournalLineLayout;        // INJLINE, table id 9223
extern const TzvTableLayout kInPostedJournalLineLayout;  // INPJLINE, table id 9229, same layout

ZV_LAYOUT_OBJECT(InJournalLineObject, kInJournalLineLayout, ZV_INJLINE_FIELDS)

extern const TzvTableClassInfo k_TTableInJournalLineClass;
extern const TzvTableClassInfo k_TTableInPostedJournalLineClass;

// "INJLINE.DAT" in the company folder, table id 9223; index 0 (HeadId, SequenceNumber) numbers the
// lines of a head. A typed field brings what follows from it (item defaults, stock on hand of a
// count, cost by the item's method, packages, weight, vendor prices, profit ratios); Validate
// checks the line before a caller posts it. Open lines move no stock. Deleting a line takes its
// head's lock, then removes its stock rows, in the same transaction, which reverses their stock.
// The item, item-warehouse and stock-transaction tables it needs are its own, made on its
// database. Failures raise zv::Exception or the engine's errors; posts and deletes roll back
// whole. Used on the thread of its database.
class _TTableInJournalLine : public TzvRecordTable<InJournalLineObject, _BaseLineTable> {
public:
  explicit _TTableInJournalLine(TzvDatabase* database = nullptr);
  ~_TTableInJournalLine() override;

  // The journal kind the table is prepared for, set before it is opened (0 when not set): it
  // decides which fields show.
  int32_t InventoryCode = 0;

  // The line's head: the linked one, else one this table makes, opens and owns (a posted head for
  // a posted line). Raises what the line base's GetMaster raises.
  _TTableInJournalHead* GetMasterTable();
  // The item card of the line's ItemCode (empty when there is none). While the line is edited a
  // barcode or search number typed as the item code is replaced by the item's code. Raises
  // "Error _TTableSoLine.GetInitemsobj" before the table was opened.
  InItemObject& Initemsobj();

  // A new line takes the head's warehouses.
  void RefreshLineFields(_BaseHeadTable& head) override;
  bool CanDelete(std::string& errorText) override;

  // The line's rules before a post (dates and periods, item, batch, warehouses, transfer rules and
  // stock, vendor, dimensions). Errors are gathered when a validation display is attached, else
  // the first raises 10033; the transfer stock warning goes to warningMessage when one is given.
  void Validate(std::vector<std::string>* warningMessage) override;

  // Fills a stock-transaction record (origin 5) from the current line and its head; the journal's
  // posting run writes it. Raises 10033 (text 3040605) for a head kind outside 0-3.
  void AssignTo(InTransObject& intObj);
  // The same into the stock table's current record; a stock movement line also hands the table its
  // serial numbers and a copy of its variations (signs turned over for a head of another type).
  void AssignTo(_TTableINTrans& trans);
  // A copy of a line for a journal copy: every field after the record header and the line type,
  // under `currentHeadObj`. An item with variations: a count line loads the stock per variation
  // and counts it; another line takes the serial numbers and variations of `source` (when given)
  // and their quantity. A count line without variations recounts from its counted packages.
  void AssignObjValues(InJournalLineObject& fromObj, InJournalHeadObject& currentHeadObj,
                       _TTableInJournalLine* source = nullptr);

  bool TableIsBasedOnVariations() override { return true; }
  bool IsCountingTable() override;
  bool CheckQuantityOnSerials() override;

  // The calculated input quantity: the packages with item unit codes visible, else the quantity.
  TzvField* InputQuantity() const { return fInputQuantity; }
  TzvField* LinkedQuantityField() const { return fQuantityLink; }

protected:
  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;
  void DoFieldChange(TzvField& field) override;
  void InternalOpen() override;
  void InternalPost() override;
  void InternalDelete() override;

private:
  // The head's journal kind: the linked or own head's InventoryCode.
  int32_t HeadKind();
  _TTableINTrans& StockRows();
  // Links InputQuantity to the packages or the quantity field.
  void SetInputAndDisplayFields(TzvField* quantityField);

  // Field reactions (line entry).
  void ItemDefaults();
  void ExchangeRate();
  void DefaultCostPrice();
  void CostPrice();
  void StockOnHand();
  void StockOnHandInPackages();
  void CountedQuantityFromPackages();
  void Packages();
  void NetWeight();
  void PurchasePriceFromVendorPrice();
  void PurchasePriceFromVendorDiscount();
  void VendorDiscountFromPurchasePrice();
  void ProfitRatios();
  bool VendorInfoActive();

  std::unique_ptr<_TTableINItems> fItems;
  std::unique_ptr<_TTableInItemWarehouse> fItemWarehouse;
  std::unique_ptr<_TTableINTrans> fStockRows;
  TzvField* fInputQuantity = nullptr;
  TzvField* fQuantityLink = nullptr;
  // Company settings read at open.
  bool fVendorInfo = false;
  bool fBatchOnlyInPurchase = false;
  bool fEditPriceOnInput = false;
  bool fPrice2Visible = false;
  bool fPrice3Visible = false;
  int32_t fBatchInputType = 0;
  bool fWarehouseVisible = false;
  bool fUnitCodesVisible = false;
};

// The posted lines: "INPJLINE.DAT", table id 9229, read with the definition of "INJLINE"; their
// head is a posted head.
class _TTableInPostedJournalLine : public _TTableInJournalLine {
public:
  explicit _TTableInPostedJournalLine(TzvDatabase* database = nullptr);
};

}  // namespace zv
