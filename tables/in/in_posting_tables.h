// The items' posting groups: to which ledger accounts an item's sales ("INSLCODE.DAT", per customer
// posting group, and "INSLCOWH.DAT", per warehouse besides), purchases ("INPLCODE.DAT", per vendor
// posting group) and project work in progress ("INJLCODE.DAT") are booked.
#pragma once

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_INSLCODE_FIELDS(F)                  \
  ZV_SIMPLE_RECORD_HEADER(F)                   \
  F(SalesLedgerCode, idtZString, 11)           \
  F(Description, idtZString, 51)               \
  F(CustomerLedgerCode, idtZString, 5)         \
  F(SalesAccountVSK, idtZString, 21)           \
  F(SalesAccountNoVSK, idtZString, 21)         \
  F(SalesDim1, idtZString, 11)                 \
  F(ConsumptionAccount, idtZString, 21)        \
  F(InventoryAccount, idtZString, 21)          \
  F(UseExtraTrans, idtBoolean, 1)              \
  F(ExtraTransAccount, idtZString, 21)         \
  F(ExtraTransJustBookTotalSum, idtBoolean, 1) \
  F(SpecialSalesGLAccount, idtZString, 21)     \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_INPLCODE_FIELDS(F)                  \
  ZV_SIMPLE_RECORD_HEADER(F)                   \
  F(PurchaseLedgerCode, idtZString, 11)        \
  F(Description, idtZString, 51)               \
  F(VendorLedgerCode, idtZString, 5)           \
  F(PurchaseAccountVSK, idtZString, 21)        \
  F(PurchaseAccountNoVSK, idtZString, 21)      \
  F(PurchaseDim1, idtZString, 11)              \
  F(ConsumptionAccount, idtZString, 21)        \
  F(InventoryAccount, idtZString, 21)          \
  F(ReturnFeeAccount, idtZString, 21)          \
  F(HandleFeeAccount, idtZString, 21)          \
  F(TransportFeeAccount, idtZString, 21)       \
  F(POTypeWOP, idtZString, 11)                 \
  F(POTypeWOPPending, idtZString, 11)          \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_INSLCOWH_FIELDS(F)                  \
  ZV_SIMPLE_RECORD_HEADER(F)                   \
  F(SalesLedgerCode, idtZString, 11)           \
  F(Description, idtZString, 51)               \
  F(CustomerLedgerCode, idtZString, 5)         \
  F(Warehouse, idtZString, 5)                  \
  F(SalesAccountVSK, idtZString, 21)           \
  F(SalesAccountNoVSK, idtZString, 21)         \
  F(SalesDim1, idtZString, 11)                 \
  F(ConsumptionAccount, idtZString, 21)        \
  F(InventoryAccount, idtZString, 21)          \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_INJLCODE_FIELDS(F)                  \
  ZV_SIMPLE_RECORD_HEADER(F)                   \
  F(JobAccountingLedgerCode, idtZString, 11)   \
  F(Description, idtZString, 51)               \
  F(JobLedgerCode, idtZString, 11)             \
  F(ExpectedSalesAccount, idtZString, 21)      \
  F(ExpectedSalesDim1Source, idtLongInt, 4)    \
  F(ExpectedSalesDim2Source, idtLongInt, 4)    \
  F(ExpectedSalesDim3Source, idtLongInt, 4)    \
  F(WorkInProgressAccount, idtZString, 21)     \
  F(WorkInProgressDim1Source, idtLongInt, 4)   \
  F(WorkInProgressDim2Source, idtLongInt, 4)   \
  F(WorkInProgressDim3Source, idtLongInt, 4)   \
  F(CostPriceDebitAccount, idtZString, 21)     \
  F(CostPriceDebitDim1Source, idtLongInt, 4)   \
  F(CostPriceDebitDim2Source, idtLongInt, 4)   \
  F(CostPriceDebitDim3Source, idtLongInt, 4)   \
  F(CostPriceCreditAccount, idtZString, 21)    \
  F(CostPriceCreditDim1Source, idtLongInt, 4)  \
  F(CostPriceCreditDim2Source, idtLongInt, 4)  \
  F(CostPriceCreditDim3Source, idtLongInt, 4)  \
  F(DoNotUseEndField, idtByte, 1)

extern const TzvTableLayout kInSalesLedgerCodesLayout;      // INSLCODE, table id 9217
extern const TzvTableLayout kINPurchaseLedgerCodesLayout;   // INPLCODE, table id 9218
extern const TzvTableLayout kInSalesLedgerCodesWHLayout;    // INSLCOWH, table id 9274
extern const TzvTableLayout kInJobLedgerCodesLayout;        // INJLCODE, table id 9283

ZV_LAYOUT_OBJECT(InSalesLedgerCodesObject, kInSalesLedgerCodesLayout, ZV_INSLCODE_FIELDS)
ZV_LAYOUT_OBJECT(INPurchaseLedgerCodesObject, kINPurchaseLedgerCodesLayout, ZV_INPLCODE_FIELDS)
ZV_LAYOUT_OBJECT(InSalesLedgerCodesWHObject, kInSalesLedgerCodesWHLayout, ZV_INSLCOWH_FIELDS)
ZV_LAYOUT_OBJECT(InJobLedgerCodesObject, kInJobLedgerCodesLayout, ZV_INJLCODE_FIELDS)

extern const TzvTableClassInfo k_TTableInSalesLedgerCodesClass;
extern const TzvTableClassInfo k_TTableINPurchaseLedgerCodesClass;
extern const TzvTableClassInfo k_TTableInSalesLedgerCodesWHClass;
extern const TzvTableClassInfo k_TTableInJobAccountingLedgerCodesClass;

// "INSLCODE.DAT": the sales posting groups per customer posting group; index 1 is
// (SalesLedgerCode, CustomerLedgerCode). Every account must be a posting account whose VAT code
// fits its use (output VAT with a percent for sales with VAT; none, or output VAT of 0% without).
class _TTableInSalesLedgerCodes : public TzvRecordTable<InSalesLedgerCodesObject> {
public:
  static constexpr int kBySalesLedgerCodeCustomerLedgerCode = 1;

  explicit _TTableInSalesLedgerCodes(TzvDatabase* database = nullptr);
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
};

// "INPLCODE.DAT": the purchase posting groups per vendor posting group; index 1 is
// (PurchaseLedgerCode, VendorLedgerCode). The purchase accounts must be posting accounts with an
// input VAT code (with a percent for purchases with VAT; none, or one of 0% without).
class _TTableINPurchaseLedgerCodes : public TzvRecordTable<INPurchaseLedgerCodesObject> {
public:
  static constexpr int kByPurchaseLedgerCodeVendorLedgerCode = 1;

  explicit _TTableINPurchaseLedgerCodes(TzvDatabase* database = nullptr);
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
};

// "INSLCOWH.DAT": the sales posting groups per customer posting group and warehouse; index 1 is
// (SalesLedgerCode, CustomerLedgerCode, Warehouse). No rules of its own.
class _TTableInSalesLedgerCodesWH : public TzvRecordTable<InSalesLedgerCodesWHObject> {
public:
  explicit _TTableInSalesLedgerCodesWH(TzvDatabase* database = nullptr);
};

// "INJLCODE.DAT": the project posting groups' accounts of work in progress; index 1 is
// (JobAccountingLedgerCode, JobLedgerCode). The revenue pair and the cost pair are each filled
// whole or not at all.
class _TTableInJobAccountingLedgerCodes : public TzvRecordTable<InJobLedgerCodesObject> {
public:
  explicit _TTableInJobAccountingLedgerCodes(TzvDatabase* database = nullptr);
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
};

}  // namespace zv
