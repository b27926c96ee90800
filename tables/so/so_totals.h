// The sales totals per period (SOTOTALS): for each month and combination of item, customer,
// salesperson and warehouse, the sums of the posted sales lines and the last sale.
#pragma once

#include <cstdint>
#include <string>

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
// figures; written by the posted sales lines through UpdateBalance.
class _TTableSOTotals : public TzvRecordTable<SOTotalsObject> {
public:
  static constexpr int kByPeriodCombination = 1;
  static constexpr int kByItemPeriod = 4;

  explicit _TTableSOTotals(TzvDatabase* database = nullptr);

  // The kinds of period key: the month itself, or the month moved up by 10,000,000.
  enum TPeriodKind : uint8_t { kPeriodMonth = 0, kPeriodMonthOffset = 1 };

  // The period of a packed date: year * 100 + month; kPeriodMonthOffset adds 10,000,000.
  static int32_t AJustPeriod(uint32_t date, uint8_t type);
  // The period count months later (none for 0 or less).
  static int32_t IncPeriod(int32_t period, int32_t count);
  // The period |count| months earlier.
  static int32_t DecPeriod(int32_t period, int32_t count);

  // Adds one sale to its row of the month (index 1), made on the first sale of the combination;
  // the caller gives the sign of the amounts. The row is read under its lock, held until the
  // transaction ends (unless LockRows is off), so that the sums moved are those stored; a row not
  // there yet is made by this user alone when the caller holds the item's row (HoldItemRows), as
  // the sales lines do. A delete (deleting) of a combination without a row
  // writes nothing. The last-sale fields move only to a later date. Runs in the caller's
  // transaction; record-manager errors reach the caller; the index is given back.
  // Off for a file nobody else writes (the rebuild's work file): rows are read without locks.
  bool LockRows = true;

  void UpdateBalance(uint32_t date, const std::string& itemCode, const std::string& warehouse,
                     const std::string& customer, const std::string& salesPerson, double netAmount,
                     double netAmountWithTax, double discount, double quantity, double costPrice, double unitPrice,
                     double discountPercent, bool deleting);
};

// Whether a posted sales line of the sales type and delivery status is a sale the totals count:
// an invoice (0) or a till invoice (5) not delivered (status 1). The line's post and delete and the
// rebuild ask the same rule.
bool SaleCountsInSalesTotals(int64_t salesType, int64_t deliveryStatus);

extern const TzvTableLayout kSOBalanceLayout;  // SOBAL, table id 8974, 1620 bytes
extern const TzvTableClassInfo k_TTableSOBalanceClass;

// "SOBAL.DAT" in the company folder: twelve monthly buckets of revenue, tax, cost, discount and
// margin per key id, record type and account period (index 1). Its fields are bound by position.
// Nothing in this system writes it but UpdateBalacne.
class _TTableSOBalance : public TzvTable {
public:
  static constexpr int kByKey = 1;

  explicit _TTableSOBalance(TzvDatabase* database = nullptr);

  // The month's field; a month outside 1..12 raises 10013 naming the month-1 field and the table.
  double getSaleRevenue(int month);
  double getTaxAmount(int month);
  double getSaleRevenueWithTax(int month);
  double getCostAmount(int month);
  double getDiscount(int month);
  double getMarginRatio(int month);

  // Adds the amounts to one month of the row (made when missing) and posts; a month outside 1..12
  // raises 10013 before anything is written.
  void UpdateBalacne(const std::string& keyId, int32_t recordType, const std::string& accountPeriod, int month,
                     double saleRevenue, double taxAmount, double saleRevenueWithTax, double costAmount,
                     double discount, double marginRatio);

private:
  // The field at the position of the month's amount (0 revenue .. 5 margin), month checked.
  TzvField& MonthField(int month, int amount);
};

}  // namespace zv
