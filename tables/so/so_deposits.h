// Customer deposits: money a customer pays ahead, at a register or otherwise, for an item or on
// account, before there is an invoice. One row per deposit with who paid, by which payment mode,
// in which currency, for which item, and the dimensions of its booking.
#pragma once

#include <string>
#include <vector>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/record_table.h"

namespace zv {

// The record's own fields follow the common 102-byte header; the tail keeps it at 534 bytes.
#define ZV_SODEPOSITS_FIELDS(F)                  \
  ZV_SIMPLE_RECORD_HEADER(F)                     \
  F(OwnerType, idtLongInt, 4)                    \
  F(OwnerRecID, idtLongInt, 4)                   \
  F(OriginType, idtLongInt, 4)                   \
  F(OriginRecID, idtLongInt, 4)                  \
  F(Customer, idtZString, 13)                    \
  F(SalesPerson, idtZString, 13)                 \
  F(RegisterID, idtZString, 11)                  \
  F(Amount, idtDouble, 8)                        \
  F(CurrencyCode, idtZString, 5)                 \
  F(Exchange, idtDouble, 8)                      \
  F(CurAmount, idtDouble, 8)                     \
  F(DepositedItemCode, idtZString, 21)           \
  F(Description, idtZString, 61)                 \
  F(PaymentTypeId, idtLongInt, 4)                \
  F(PaymentType, idtCombo, 4, 58)                \
  F(CardIssuerType, idtLongInt, 4)               \
  F(PaymentsClaimsRecordId, idtLongInt, 4)       \
  F(DepositDate, idtDate, 4)                     \
  F(Reference, idtZString, 13)                   \
  F(Dim1, idtZString, 13)                        \
  F(Dim2, idtZString, 13)                        \
  F(Dim3, idtZString, 13)                        \
  F(DoNotUseEndField, idtByte, 196)

extern const TzvTableLayout kSODepositsLayout;  // SODEPOS, table id 8999, 534 bytes

ZV_LAYOUT_OBJECT(SODepositsObject, kSODepositsLayout, ZV_SODEPOSITS_FIELDS)

extern const TzvTableClassInfo k_TTableSODepositsClass;

// "SODEPOS.DAT" in the company folder: index 1 RecordModified, 2 (OwnerType, OwnerRecID), 3
// (OriginType, OriginRecID), 4 to 6 customer, salesperson and register each with RecordId, 7
// (DepositDate, Customer), 8 Description. A new deposit is dated today; its payment mode gives
// its payment kind and card issuer; its currency is kept in capitals with the buying rate of its
// date (the local currency, at rate 1, when none is given or currencies are not in use).
class _TTableSODeposits : public TzvRecordTable<SODepositsObject> {
public:
  static constexpr int kByOwner = 2;
  static constexpr int kByCustomer = 4;
  explicit _TTableSODeposits(TzvDatabase* database = nullptr);
  // Register, customer, salesperson, payment mode, item and currency must exist, the customer,
  // salesperson, payment mode and description be given, and the dimensions be open for posting
  // (a department required while departments are in use).
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  void DoOnNewRecord() override;
  void DoFieldChange(TzvField& field) override;
  void DoOnLookupfields() override;
};

}  // namespace zv
