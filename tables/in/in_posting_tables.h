// The least of the items' sales and purchase posting groups: declared here with their keys so
// that the ledger's dimension rules can read the department a combination of posting groups gives
// a document line. Their rules come with the items work.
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

extern const TzvTableLayout kInSalesLedgerCodesLayout;      // INSLCODE, table id 9217
extern const TzvTableLayout kINPurchaseLedgerCodesLayout;   // INPLCODE, table id 9218

ZV_LAYOUT_OBJECT(InSalesLedgerCodesObject, kInSalesLedgerCodesLayout, ZV_INSLCODE_FIELDS)
ZV_LAYOUT_OBJECT(INPurchaseLedgerCodesObject, kINPurchaseLedgerCodesLayout, ZV_INPLCODE_FIELDS)

extern const TzvTableClassInfo k_TTableInSalesLedgerCodesClass;
extern const TzvTableClassInfo k_TTableINPurchaseLedgerCodesClass;

// "INSLCODE.DAT": the sales posting groups per customer posting group; index 1 is
// (SalesLedgerCode, CustomerLedgerCode).
class _TTableInSalesLedgerCodes : public TzvRecordTable<InSalesLedgerCodesObject> {
public:
  explicit _TTableInSalesLedgerCodes(TzvDatabase* database = nullptr);
};

// "INPLCODE.DAT": the purchase posting groups per vendor posting group; index 1 is
// (PurchaseLedgerCode, VendorLedgerCode).
class _TTableINPurchaseLedgerCodes : public TzvRecordTable<INPurchaseLedgerCodesObject> {
public:
  explicit _TTableINPurchaseLedgerCodes(TzvDatabase* database = nullptr);
};

}  // namespace zv
