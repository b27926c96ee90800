// The sales totals per period (SOTOTALS): for each month and combination of item, customer,
// salesperson and warehouse, the sums of the posted sales lines and the last sale.
#pragma once

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_SOTOTALS_FIELDS(F)     \
  ZV_SIMPLE_RECORD_HEADER(F)      \
  F(Period, idtLongInt, 4)        \
  F(LastDate, idtDate, 4)         \
  F(ItemCode, idtZString, 21)     \
  F(Warehouse, idtZString, 5)     \
  F(Customer, idtZString, 13)     \
  F(SalesPerson, idtZString, 13)  \
  F(NetAmount, idtDouble, 8)      \
  F(NetAmountWithTax, idtDouble, 8) \
  F(Discount, idtDouble, 8)       \
  F(Quantity, idtDouble, 8)       \
  F(CostAmount, idtDouble, 8)     \
  F(LastPrice, idtDouble, 8)      \
  F(LastDiscount, idtDouble, 8)   \
  F(LastQuantity, idtDouble, 8)   \
  F(DoNotUseEndField, idtByte, 26)

extern const TzvTableLayout kSOTotalsLayout;  // SOTOTALS, table id 8997, 252 bytes

ZV_LAYOUT_OBJECT(SOTotalsObject, kSOTotalsLayout, ZV_SOTOTALS_FIELDS)

extern const TzvTableClassInfo k_TTableSOTotalsClass;

// "SOTOTALS.DAT" in the company folder. Index 1 is (Period, ItemCode, Customer, SalesPerson,
// Warehouse), one row each; 2 (Customer, ItemCode, Period); 3 (ItemCode, Customer, Period); 4
// (ItemCode, Period, Customer); 5 (Customer, Period, ItemCode); 6 (SalesPerson, ItemCode, Period);
// 7 (SalesPerson, Customer, ItemCode, Period); 8 (Warehouse, Period, ItemCode, Customer,
// SalesPerson). Periods are yyyymm; Customer is right-justified. Read by the item's sales
// figures; nothing here writes it yet.
class _TTableSOTotals : public TzvRecordTable<SOTotalsObject> {
public:
  explicit _TTableSOTotals(TzvDatabase* database = nullptr);
};

}  // namespace zv
