// The least of the customer posting groups: each names the ledger accounts receivables postings
// of its customers use, and in municipal mode the bank claim service's identifier it collects
// under. Declared here with its keys; its rules come with the receivables work.
#pragma once

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_ARLCODES_FIELDS(F) \
  ZV_SIMPLE_RECORD_HEADER(F) \
  F(CustLedgerCode, idtZString, 5) \
  F(Description, idtZString, 31) \
  F(LedgerAccount, idtZString, 11) \
  F(LedgerDim1, idtZString, 13) \
  F(InterestAccount, idtZString, 11) \
  F(InterestTaxAccount, idtZString, 11) \
  F(BankAccount, idtZString, 11) \
  F(BankServiceAccount, idtZString, 11) \
  F(DiscountAccount, idtZString, 11) \
  F(FinanceChargeAccount, idtZString, 11) \
  F(AfrAccount, idtZString, 11) \
  F(CommissionAccount, idtZString, 11) \
  F(InterestDim1, idtZString, 13) \
  F(InterestTaxDim1, idtZString, 13) \
  F(BankDim1, idtZString, 13) \
  F(BankServiceDim1, idtZString, 13) \
  F(DiscountDim1, idtZString, 13) \
  F(FinanceChargeDim1, idtZString, 13) \
  F(AfrDim1, idtZString, 13) \
  F(CommissionDim1, idtZString, 13) \
  F(PaymentTerm, idtZString, 5) \
  F(BSSCondition, idtInteger, 4) \
  F(BSSID, idtZString, 5) \
  F(Filler, idtMemo, 77, 0, true)

extern const TzvTableLayout kARLedgerCodesLayout;  // ARLCODES, table id 8450

ZV_LAYOUT_OBJECT(ARLedgerCodesObject, kARLedgerCodesLayout, ZV_ARLCODES_FIELDS)

extern const TzvTableClassInfo k_TTableARLedgerCodesClass;

// "ARLCODES.DAT": index 1 is CustLedgerCode, 2 Description.
class _TTableARLedgerCodes : public TzvRecordTable<ARLedgerCodesObject> {
public:
  explicit _TTableARLedgerCodes(TzvDatabase* database = nullptr);

protected:
  void DoCreateFields() override;
};

}  // namespace zv
