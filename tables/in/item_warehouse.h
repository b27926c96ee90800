// The item-in-warehouse table: one row per item, warehouse and variation with the quantity on hand
// and the expected quantities that the stock transactions keep, its rules, the default warehouse
// of an item, and the stock message file that an outside pharmacy system reads after each post.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tables/in/warehouse_stock_layouts.h"
#include "tables/record_table.h"

namespace zv {

class InItemObject;
class _TTableINItems;
class _TTableInWarehouse;
class _TTableGeSalesPerson;
class TzvDefaultDatabase;

extern const TzvTableClassInfo k_TTableInItemWarehouseClass;

// "INITMWH.DAT" in the company folder, table id 9224. Index 1 is (ItemCode, Warehouse, SubGroup1
// .. SubGroup4), one row each. A plain table has its own item table and the calculated display
// fields (filled while ActivateLookupFields is set); a table linked to the item card reads the
// card's current record and has no calculated fields. A user locked to a salesperson with a
// warehouse sees only that warehouse's rows. Validation raises EzvDatabaseError 10033 (or collects,
// with a validation display). Used on the thread of its database, which must be the facade.
class _TTableInItemWarehouse : public TzvRecordTable<InItemWarehouseObject> {
public:
  // ItemCode, Warehouse, SubGroup1, SubGroup2, SubGroup3, SubGroup4
  static constexpr int kByItemCodeWarehouseSubGroup1 = 1;

  explicit _TTableInItemWarehouse(TzvDatabase* database = nullptr);
  // A table tied to the item card `items` (not owned), which stays on the item being edited.
  static std::unique_ptr<_TTableInItemWarehouse> CreateLinkedTable(_TTableINItems& items);
  ~_TTableInItemWarehouse() override;

  // The default warehouse of the item: its only warehouse when it has rows in exactly one, else
  // the database's default, which the database's default-warehouse event may replace.
  std::string Default(const std::string& itemCode);
  // The item of the row (own table: sought when it differs; linked: the card's current record).
  InItemObject& GetItemsObject();

  bool ActivateLookupFields = false;

  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void InternalOpen() override;
  void DoAfterOpen() override;
  void DoAfterPost() override;
  void DoOnLookupfields() override;
  void ClearFixedFieldsBeforeInsert(bool clearHeadId) override;

private:
  void WritePharmacyStockFile();
  _TTableINItems& Items();
  _TTableINItems* fItems = nullptr;
  std::unique_ptr<_TTableINItems> fOwnItems;
  std::unique_ptr<_TTableInWarehouse> fWarehouses;
  std::unique_ptr<_TTableGeSalesPerson> fSalesPersons;
  bool fLinked = false;
};

// The single line of a pharmacy stock message: on hand, then (with prices) the purchase price, then
// the price with VAT, each with one decimal, "|" between.
std::string PharmacyStockLine(double onHand, double purchasePrice, double priceWithTax, bool withPurchasePrice);

// Whether a warehouse or item code can name a folder or file of the pharmacy messages: not blank,
// and no "/", "\" or "..", so the file stays inside the messages folder.
bool PharmacyFileCodeSafe(const std::string& code);

}  // namespace zv
