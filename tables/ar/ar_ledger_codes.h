// Receivables posting groups ("bókunarflokkar skuldunauta"): the general-ledger accounts that a
// customer's receivables postings use, with their departments in the municipal ledger.
#pragma once

#include <string>
#include <vector>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/record_table.h"

namespace zv {

class TzvRuleList;

#define ZV_ARLEDGERCODES_FIELDS(F)           \
  ZV_SIMPLE_RECORD_HEADER(F)                 \
  F(CustLedgerCode, idtZString, 5)           \
  F(Description, idtZString, 31)             \
  F(LedgerAccount, idtZString, 11)           \
  F(LedgerDim1, idtZString, 13)              \
  F(InterestAccount, idtZString, 11)         \
  F(InterestTaxAccount, idtZString, 11)      \
  F(BankAccount, idtZString, 11)             \
  F(BankServiceAccount, idtZString, 11)      \
  F(DiscountAccount, idtZString, 11)         \
  F(FinanceChargeAccount, idtZString, 11)    \
  F(AfrAccount, idtZString, 11)              \
  F(CommissionAccount, idtZString, 11)       \
  F(InterestDim1, idtZString, 13)            \
  F(InterestTaxDim1, idtZString, 13)         \
  F(BankDim1, idtZString, 13)                \
  F(BankServiceDim1, idtZString, 13)         \
  F(DiscountDim1, idtZString, 13)            \
  F(FinanceChargeDim1, idtZString, 13)       \
  F(AfrDim1, idtZString, 13)                 \
  F(CommissionDim1, idtZString, 13)          \
  F(PaymentTerm, idtZString, 5)              \
  F(BSSCondition, idtLongInt, 4)             \
  F(BSSID, idtZString, 5)                    \
  F(Filler, idtByte, 77)

extern const TzvTableLayout kARLedgerCodesLayout;  // ARLCODES, table id 8450, 445 bytes

ZV_LAYOUT_OBJECT(ARLedgerCodesObject, kARLedgerCodesLayout, ZV_ARLEDGERCODES_FIELDS)

extern const TzvTableClassInfo k_TTableARLedgerCodesClass;

// "ARLCODES.DAT", index 1 CustLedgerCode; keeps default records. A group needs a code and a
// description, a known department where departments are used, and posting accounts that exist;
// in the municipal ledger each account also needs its department, the payment term must exist and
// the bank claim service's terms must agree with the identifier. Fields of features not in use
// are hidden at each open.
class TzvDefaultDatabase;

// The posting group of the customer: the customer found (shared customer table, index 1) and its
// LedgerCode an existing group, the shared posting-group table's record object standing on it;
// none otherwise. Raises nothing of its own; moves both shared tables.
ARLedgerCodesObject* ArCustomerLedgerCode(TzvDefaultDatabase& db, const std::string& customer);

class _TTableARLedgerCodes : public TzvRecordTable<ARLedgerCodesObject> {
public:
  static constexpr int kByRecordId = 0;
  static constexpr int kByCustLedgerCode = 1;

  explicit _TTableARLedgerCodes(TzvDatabase* database = nullptr);
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
  void InternalOpen() override;

private:
  // Each account that holds text must exist and take postings.
  void CheckAccounts(TzvRuleList& rules);
  // Municipal ledger: each account that holds text needs an existing department beside it.
  void CheckMunicipalDepartments(TzvRuleList& rules);
};

}  // namespace zv
