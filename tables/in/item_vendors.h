// The vendors of items ("INITMVND.DAT"): the vendor's own number, prices and discounts for an item,
// its last purchase, and which vendor is the item's main supplier.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_INITMVND_FIELDS(F)                   \
  ZV_SIMPLE_RECORD_HEADER(F)                    \
  F(ItemCode, idtZString, 21)                   \
  F(Vendor, idtZString, 13)                     \
  F(VendorItemCode, idtZString, 21)             \
  F(VendorItemDescription, idtZString, 51)      \
  F(LastPurchasePrice, idtDouble, 8)            \
  F(LastPurchaseQuantity, idtDouble, 8)         \
  F(LastPurchaseDate, idtDate, 4)               \
  F(MainSupplier, idtBoolean, 1)                \
  F(NOT_USED_CurrencyCode, idtZString, 5)       \
  F(NOT_USED_Exchange, idtDouble, 8)            \
  F(DeliveryTime, idtLongInt, 4)                \
  F(VendorItemPrice, idtDouble, 8)              \
  F(VendorItemDiscount, idtDouble, 8)           \
  F(LastPurchaseDiscount, idtDouble, 8)         \
  F(VendorItemCodeOld1, idtZString, 21)         \
  F(VendorItemCodeOld2, idtZString, 21)         \
  F(VendorItemCodeOld3, idtZString, 21)         \
  F(DoNotUseEndField, idtByte, 1)

extern const TzvTableLayout kInItemVendorLayout;  // INITMVND, table id 9226

ZV_LAYOUT_OBJECT(InItemVendorObject, kInItemVendorLayout, ZV_INITMVND_FIELDS)

extern const TzvTableClassInfo k_TTableInItemVendorClass;

// Index 1 is (ItemCode, Vendor), 2 (Vendor, ItemCode), 4 (Vendor, VendorItemCode, ItemCode),
// 7 (Vendor, VendorItemCode); Vendor is right-justified. An item has one row per vendor and at
// most one main supplier, asked again at a validated row's write under a lock on the item. Each
// row shows the vendor's name and currency.
class _TTableInItemVendor : public TzvRecordTable<InItemVendorObject> {
public:
  static constexpr int kByItemCodeVendor = 1;
  static constexpr int kByVendorItemCode = 2;
  static constexpr int kByItemCodeMainSupplier = 3;
  static constexpr int kByVendorVendorItemCodeItemCode = 4;

  explicit _TTableInItemVendor(TzvDatabase* database = nullptr);
  void Validate(std::vector<std::string>* warningMessage) override;
  // The vendor's Name and CurrencyCode from the vendor register; '' when it has no such vendor.
  std::string GetVendorName();
  std::string GetVendorCurrency();

protected:
  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;
  void ClearFixedFieldsBeforeInsert(bool clearHeadId) override;
  void InternalPost() override;

private:
  // The validation's words, with their fields, when another row has this row's item and vendor
  // now, or, for a main supplier, when another vendor is the item's main supplier now.
  std::vector<std::pair<std::string, TField*>> TakenRefusals();
};

}  // namespace zv
