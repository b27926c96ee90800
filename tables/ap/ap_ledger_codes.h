// Payables posting groups ("bókunarflokkar lánardrottna"): the general-ledger accounts that a
// vendor's entries go to. The vendor's group and the question whether an account is a collective
// account are lookups (ApLedgerCode, IsAPVendorAccount in lookups/payables_lookups.h), so that the
// ledger can ask them without reaching into this module.
#pragma once

#include <string>
#include <vector>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_APLEDGERCODES_FIELDS(F)           \
  ZV_SIMPLE_RECORD_HEADER(F)                 \
  F(VendorLedgerCode, idtZString, 5)         \
  F(Description, idtZString, 31)             \
  F(LedgerAccount, idtZString, 11)           \
  F(LedgerDim1, idtZString, 13)              \
  F(InterestAccount, idtZString, 11)         \
  F(BankAccount, idtZString, 11)             \
  F(ExchServiceAccount, idtZString, 11)      \
  F(DiscountAccount, idtZString, 11)         \
  F(AfrAccount, idtZString, 11)              \
  F(CheckAccount, idtZString, 11)            \
  F(DebetCardAccount, idtZString, 11)        \
  F(CreditCardAccount, idtZString, 11)       \
  F(CommitmentAccount, idtZString, 11)       \
  F(Filler, idtByte, 56)

extern const TzvTableLayout kAPLedgerCodesLayout;  // APLCODES, table id 8706, 317 bytes

ZV_LAYOUT_OBJECT(APLedgerCodesObject, kAPLedgerCodesLayout, ZV_APLEDGERCODES_FIELDS)

extern const TzvTableClassInfo k_TTableAPLedgerCodesClass;

// "APLCODES.DAT", index 1 VendorLedgerCode; keeps default records. A group needs a code, a
// department where departments are used, and accounts (but the commitments account) that exist
// and take postings. Used on the thread of its database.
class _TTableAPLedgerCodes : public TzvRecordTable<APLedgerCodesObject> {
public:
  explicit _TTableAPLedgerCodes(TzvDatabase* database = nullptr);
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
  void InternalOpen() override;
};

}  // namespace zv
