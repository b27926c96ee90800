// Record layouts of the item-in-warehouse stock (INITMWH: one row per item, warehouse and
// variation, with its quantity on hand and expected quantities) and of the variation stock
// (INVAITWH: one row per variation of an item-in-warehouse row). The stock transactions keep their
// figures; the variation base reads them for the stock on hand of each variation. mkinstall writes
// their files from these layouts.
#pragma once

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"

namespace zv {

#define ZV_INITEMWAREHOUSE_FIELDS(F)      \
  ZV_SIMPLE_RECORD_HEADER(F)              \
  F(ItemCode, idtZString, 21)             \
  F(Warehouse, idtZString, 5)             \
  F(SubGroup1, idtZString, 11)            \
  F(SubGroup2, idtZString, 11)            \
  F(SubGroup3, idtZString, 11)            \
  F(SubGroup4, idtZString, 11)            \
  F(ItemLocationInWarehouse, idtZString, 21) \
  F(Quantity, idtDouble, 8)               \
  F(QuantityOnBackOrders, idtDouble, 8)   \
  F(QuantityPoOrders, idtDouble, 8)       \
  F(NumberOfPackages, idtDouble, 8)       \
  F(NetWeight, idtDouble, 8)              \
  F(QuantityInPoJournals, idtDouble, 8)   \
  F(MinInventOnHand, idtDouble, 8)        \
  F(MaxInventOnHand, idtDouble, 8)        \
  F(DefaultPurchaseQuantity, idtDouble, 8) \
  F(SkipInPurchaseOrderSuggestions, idtBoolean, 1) \
  F(QuantityWOP, idtDouble, 8)            \
  F(QuantityBookedInPoJournals, idtDouble, 8) \
  F(BomItemsInBackOrders, idtDouble, 8)   \
  F(QuantityWOPPending, idtDouble, 8)     \
  F(QuantityUndispatchedSalesOrder, idtDouble, 8)

#define ZV_INVARIATIONITEMWAREHOUSE_FIELDS(F) \
  ZV_SIMPLE_RECORD_HEADER(F)                  \
  F(ItemWareHouseRecordId, idtLongInt, 4)     \
  F(SubGroup1, idtZString, 11)                \
  F(SubGroup2, idtZString, 11)                \
  F(SubGroup3, idtZString, 11)                \
  F(SubGroup4, idtZString, 11)                \
  F(ItemLocationInWarehouse, idtZString, 21)  \
  F(Quantity, idtDouble, 8)                   \
  F(QuantityOnBackOrders, idtDouble, 8)       \
  F(NumberOfPackages, idtDouble, 8)           \
  F(NetWeight, idtDouble, 8)                  \
  F(QuantityInPoJournals, idtDouble, 8)

extern const TzvTableLayout kInItemWarehouseLayout;           // INITMWH, table id 9224
extern const TzvTableLayout kINVariationItemWareHouseLayout;  // INVAITWH, table id 9257

// An item in a warehouse. Index 1 is (ItemCode, Warehouse, SubGroup1 .. SubGroup4), one row each.
class InItemWarehouseObject : public TFieldsBaseObject {
public:
  InItemWarehouseObject() : TFieldsBaseObject(kInItemWarehouseLayout) {}
  ZV_RECORD_SLOTS(ZV_INITEMWAREHOUSE_FIELDS)
};

// The stock of one variation of an item-in-warehouse row. Index 1 is (ItemWareHouseRecordId,
// SubGroup1 .. SubGroup4), one row each.
class INVariationItemWareHouseObject : public TFieldsBaseObject {
public:
  INVariationItemWareHouseObject() : TFieldsBaseObject(kINVariationItemWareHouseLayout) {}
  ZV_RECORD_SLOTS(ZV_INVARIATIONITEMWAREHOUSE_FIELDS)
};

}  // namespace zv
