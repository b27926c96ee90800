// Tables beside the item card that say who pays and who may buy: payer shares ("INPAYERS.DAT"),
// the items a restricted customer may buy ("INARCITM.DAT") and links from one item to another
// ("INITMLNK.DAT").
#pragma once

#include <string>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_INPAYERS_FIELDS(F)                   \
  ZV_SIMPLE_RECORD_HEADER(F)                    \
  F(Customer, idtZString, 13)                   \
  F(CustomerPayerGroup, idtZString, 11)         \
  F(CustomerPriceType, idtLongInt, 4)           \
  F(Item, idtZString, 21)                       \
  F(ItemGroup, idtZString, 11)                  \
  F(ItemPriceType, idtLongInt, 4)               \
  F(PayerSharePercent, idtDouble, 8)            \
  F(ToDate, idtDate, 4)                         \
  F(DiscountGroupId, idtZString, 11)            \
  F(PayerShareAmount, idtDouble, 8)             \
  F(CustomerShareDiscount, idtDouble, 8)        \
  F(CustomerShareDiscountItemCode, idtZString, 21) \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_INARCITM_FIELDS(F)                   \
  ZV_SIMPLE_RECORD_HEADER(F)                    \
  F(Customer, idtZString, 13)                   \
  F(CustomerGroup, idtZString, 7, 0, false, "Skuldunautaflokkur")      \
  F(CustomerPriceType, idtLongInt, 4)           \
  F(Item, idtZString, 21)                       \
  F(ItemGroup, idtZString, 11)                  \
  F(ItemPriceType, idtLongInt, 4)               \
  F(ToDate, idtDate, 4)                         \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_INITMLNK_FIELDS(F)                   \
  ZV_SIMPLE_RECORD_HEADER(F)                    \
  F(ItemCode1, idtZString, 21)                  \
  F(ItemCode2, idtZString, 21)                  \
  F(DoNotUseEndField, idtByte, 1)

extern const TzvTableLayout kInPayerShareLayout;       // INPAYERS, table id 9249
extern const TzvTableLayout kINARCustomerItemsLayout;  // INARCITM, table id 9250
extern const TzvTableLayout kInItemCodesLinkLayout;    // INITMLNK, table id 9271

ZV_LAYOUT_OBJECT(INPayerShareObject, kInPayerShareLayout, ZV_INPAYERS_FIELDS)
ZV_LAYOUT_OBJECT(INARCustomerItemsObject, kINARCustomerItemsLayout, ZV_INARCITM_FIELDS)
ZV_LAYOUT_OBJECT(InItemCodeLinkObject, kInItemCodesLinkLayout, ZV_INITMLNK_FIELDS)

extern const TzvTableClassInfo k_TTableInPayerShareClass;
extern const TzvTableClassInfo k_TTableINARCustomerItemsClass;
extern const TzvTableClassInfo k_TTableInItemCodesLinkClass;

// Payer shares: the share of an item's (item group's, discount group's) price that a payer or payer
// group bears, as a percent or an amount, until a date. Index 1 is (Customer, Item, ToDate), 2
// (CustomerPayerGroup, Item, ToDate), 3 (Customer, ItemGroup, ToDate), 4 (CustomerPayerGroup,
// ItemGroup, ToDate). Validation asks the table's own database.
class _TTableInPayerShare : public TzvRecordTable<INPayerShareObject> {
public:
  static constexpr int kByCustomerItem = 1, kByPayerGroupItem = 2, kByCustomerItemGroup = 3,
                       kByPayerGroupItemGroup = 4;

  explicit _TTableInPayerShare(TzvDatabase* database = nullptr);
  void Validate(std::vector<std::string>* warningMessage) override;
};

// The items or item groups a customer or customer group may buy, until a date. Index 1 is
// (Customer, Item, ToDate), 2 (CustomerGroup, Item, ToDate), 3 (Customer, ItemGroup, ToDate), 4
// (CustomerGroup, ItemGroup, ToDate); Customer is right-justified.
class _TTableINARCustomerItems : public TzvRecordTable<INARCustomerItemsObject> {
public:
  explicit _TTableINARCustomerItems(TzvDatabase* database = nullptr);

protected:
  void DoCreateFields() override;
};

// Links from one item to another; index 1 is (ItemCode1, ItemCode2). Each row shows the linked
// item's description; the stock columns (overall and in the warehouse ShowQuantityInWarehouse)
// are filled by the stock-on-hand queries.
class _TTableInItemCodesLink : public TzvRecordTable<InItemCodeLinkObject> {
public:
  explicit _TTableInItemCodesLink(TzvDatabase* database = nullptr);
  void Validate(std::vector<std::string>* warningMessage) override;
  // A warehouse code shows that warehouse's stock column (captioned "Magn <code>"); '' hides it.
  void SetShowQuantityInWarehouse(const std::string& warehouse);
  const std::string& ShowQuantityInWarehouse() const { return fShowQuantityInWarehouse; }

protected:
  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;

private:
  void ApplyShowQuantityInWarehouse();
  std::string fShowQuantityInWarehouse;
};

}  // namespace zv
