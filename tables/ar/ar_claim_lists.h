// The bank claim service's registers that customers and posting groups point to: the service
// identifiers a company collects under, and the batches claims are sent to the bank in.
#pragma once

#include <string>
#include <vector>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_ARBANKSERVICEID_FIELDS(F)         \
  ZV_SIMPLE_RECORD_HEADER(F)                 \
  F(ID, idtZString, 5)                       \
  F(Description, idtZString, 61)             \
  F(BankAccount, idtZString, 11)             \
  F(CalculateInterests, idtBoolean, 1)       \
  F(CalculateFinanceCharge, idtBoolean, 1)   \
  F(AllowDeposit, idtBoolean, 1)             \
  F(RevenueDim1, idtZString, 13)             \
  F(BankNumber, idtZString, 5)               \
  F(Filler, idtByte, 168)

#define ZV_ARCLAIMBATCH_FIELDS(F)            \
  ZV_SIMPLE_RECORD_HEADER(F)                 \
  F(BatchNumberOld, idtZString, 21)          \
  F(ClaimCount, idtLongInt, 4)               \
  F(TotalAmount, idtDouble, 8)               \
  F(BatchStatus, idtLongInt, 4)              \
  F(Description, idtZString, 41)             \
  F(BankCode, idtZString, 9)                 \
  F(BatchNumber, idtZString, 41)             \
  F(BatchType, idtLongInt, 4)                \
  F(Filler, idtByte, 155)

extern const TzvTableLayout kARBankServiceIDLayout;  // ARBSID, table id 8484, 368 bytes
extern const TzvTableLayout kARClaimBatchLayout;     // ARCLABAT, table id 8508, 389 bytes

ZV_LAYOUT_OBJECT(ARBankServiceIDObject, kARBankServiceIDLayout, ZV_ARBANKSERVICEID_FIELDS)
ZV_LAYOUT_OBJECT(ARClaimBatchObject, kARClaimBatchLayout, ZV_ARCLAIMBATCH_FIELDS)

extern const TzvTableClassInfo k_TTableARBankServiceIDClass;
extern const TzvTableClassInfo k_TTableARClaimBatchClass;

// Bank service identifiers ("ARBSID.DAT"), index 1 ID, 2 Description, 3 BankAccount (the record
// id of a ledger bank account, as text). An identifier needs an id of its own; the bank account,
// bank and revenue department it names must exist. BankAccountDisplayText shows the account.
class _TTableARBankServiceID : public TzvRecordTable<ARBankServiceIDObject> {
public:
  explicit _TTableARBankServiceID(TzvDatabase* database = nullptr);
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;
};

// Claim batches ("ARCLABAT.DAT"), index 1 BatchNumberOld, 4 BatchNumber.
class _TTableARClaimBatch : public TzvRecordTable<ARClaimBatchObject> {
public:
  static constexpr int kByRecordId = 0;

  explicit _TTableARClaimBatch(TzvDatabase* database = nullptr);
};

}  // namespace zv
