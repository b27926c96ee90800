// The variation transactions (INVATRAN: one row per variation of a document line) and the
// variation stock (INVAITWH: one row per variation of an item-in-warehouse row) they keep in step.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/date_time.h"
#include "tables/base/higher_modules.h"
#include "tables/in/in_ports.h"
#include "tables/in/variation_layouts.h"
#include "tables/in/warehouse_stock_layouts.h"
#include "tables/record_table.h"
#include "vocabulary/combo_types_0200_0299.h"

namespace zv {

class _TTableInItemWarehouse;

// A variation move's Lookup* columns show TComboBox_InVariatinTransType and TComboBox_Origin. A
// posted sales document is _invTransTypeSoOrder, an open one its sales type + 1; the journal kinds
// follow _invTransTypeInventory in the order of TComboBox_InventoryCode.
inline constexpr int32_t kVariationTransTypeSale = _invTransTypeSoOrder;

// Positions lines on the line of the head (found by its record id on the head's record-id key)
// whose fixed sequence number is lineId, opening either table of the given id when it is closed;
// false when the head or the line is missing.
bool ReadVariationDocumentLine(TzvDatabase* database, std::unique_ptr<TzvTable>& heads, int32_t headTable,
                               std::unique_ptr<TzvTable>& lines, int32_t lineTable, int32_t headRecordId,
                               int32_t lineId);

extern const TzvTableClassInfo k_TTableINVariationTransClass;
extern const TzvTableClassInfo k_TTableINVariationItemWareHouseClass;

// "INVAITWH.DAT", table id 9257. Index 1 is (ItemWareHouseRecordId, SubGroup1 .. SubGroup4), one
// row per variation of an item-in-warehouse row.
class _TTableINVariationItemWareHouse : public TzvRecordTable<INVariationItemWareHouseObject> {
public:
  // ItemWareHouseRecordId, SubGroup1, SubGroup2, SubGroup3, SubGroup4
  static constexpr int kByItemWareHouseRecordIdSubGroup1SubGroup2 = 1;

  explicit _TTableINVariationItemWareHouse(TzvDatabase* database = nullptr);
};

// "INVATRAN.DAT", table id 9256. Post and delete change the variation stock by TransType inside
// one transaction: back orders (2), goods-receipt journals (12), stock on hand, packages and
// weight (13); other kinds change nothing. A row of a posted document (PostedTableinvolved)
// changes nothing; in fix mode (a rebuild) a delete changes nothing and every post adds the full
// amounts. An edit may not change TransType unless EditInFixMode (EzvDatabaseError 10030). A
// variation whose item has no row in its warehouse fails with zv::Exception. With UseCalcFields
// the Lookup* columns show the document line a row belongs to: stock transactions here, the
// documents of the modules above through their readers (TVariationMoveSourceReader). One thread.
class _TTableINVariationTrans : public TzvRecordTable<INVariationTransObject> {
public:
  static constexpr int kByMasterTableIdMasterTableRecIdMasterTableLineId = 1;
  static constexpr int kBySubGroup1 = 4;
  static constexpr int kBySubGroup2 = 5;

  explicit _TTableINVariationTrans(TzvDatabase* database = nullptr);
  ~_TTableINVariationTrans() override;

  bool PostedTableinvolved = false;
  bool InFixMode = false;
  bool EditInFixMode = false;

  bool FilterZeroOut() const { return fFilterZeroOut; }
  // On, the table shows only rows whose Quantity is not zero; off shows every row again.
  void SetFilterZeroOut(bool value);

  bool UseCalcFields() const { return fUseCalcFields; }
  // Switches the Lookup* columns on or off; all but LookupOrigin are then in use or not.
  void SetUseCalcFields(bool value);
  // The document columns: LookupDate, LookupItemCode, LookupDescription, LookupWarehouse,
  // LookupTransType, LookupOrigin, LookupPurchasePrice, LookupCostPrice, LookupCostAmount,
  // LookupSalesAmount, LookupInventOnHand (null before the table is opened).
  TzvField* Lookup(const char* name) const { return FieldByNameZv(name); }

protected:
  void InternalPost() override;
  void InternalDelete() override;
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;

private:
  // The stock figures of one variation row as the stock effect reads them.
  struct Effect {
    int32_t TransType = 0;
    double Quantity = 0, NumberOfPackages = 0, NetWeight = 0;
    std::string ItemCode, Warehouse, SubGroups[4];
  };
  Effect CurrentEffect();
  // Adds the effect, multiplied by `sign`, to its variation stock row.
  void Apply(const Effect& e, double sign);
  void UpdateWarehouse(const Effect& e, double quantity, double backOrders, double packages, double weight,
                       bool poJournal);
  void OpenStockTables();
  // The RecordId of the item's first row in the warehouse; raises zv::Exception naming both when
  // there is none. With hold the row is locked until the transaction ends, waiting while another
  // user holds it.
  int32_t ItemWarehouseRowId(const std::string& itemCode, const std::string& warehouse, bool hold = false);
  void FillFromStockTransaction();
  // Fills the Lookup* columns from the reader that knows the row's master table, if any.
  void FillFromDocument();

  bool fFilterZeroOut = false;
  bool fUseCalcFields = false;
  std::unique_ptr<TzvTable> fLookupStock;
  // The higher modules' readers, made at the first row that shows its document.
  std::vector<std::unique_ptr<TVariationMoveSourceReader>> fSources;
  std::unique_ptr<_TTableInItemWarehouse> fItemWarehouse;
  std::unique_ptr<_TTableINVariationItemWareHouse> fVariationStock;
};

}  // namespace zv
