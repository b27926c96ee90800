// The company's bank accounts: each names an account at a bank, the ledger account that mirrors
// it, the bank's details and the running totals of the bank reconciliation. The account's pin
// code is a secret: displays and exports mask it and the change log never holds it.
#pragma once

#include <string>
#include <vector>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_GLBNKACC_FIELDS(F)                  \
  ZV_SIMPLE_RECORD_HEADER(F)                   \
  F(BankAccount, idtZString, 21)               \
  F(BankAccountName, idtZString, 51)           \
  F(AccountNumber, idtZString, 21)             \
  F(Phone, idtZString, 21)                     \
  F(Fax, idtZString, 21)                       \
  F(Email, idtZString, 81)                     \
  F(URL, idtZString, 81)                       \
  F(Contact, idtZString, 51)                   \
  F(PhoneContact, idtZString, 21)              \
  F(NOTUSED1, idtZString, 21)                  \
  F(BankName, idtZString, 51)                  \
  F(BankOffice, idtZString, 51)                \
  F(BankAccType, idtZString, 3)                \
  F(BankAccGroup, idtZString, 3)               \
  F(BankLastSettleDate, idtDate, 4)            \
  F(BankSettleAmount, idtDouble, 8)            \
  F(BankSettleCurAmount, idtDouble, 8)         \
  F(PinCode, idtZString, 21)                   \
  F(SSNumber, idtZString, 11)                  \
  F(BankCode, idtZString, 5)                   \
  F(IBANNumber, idtZString, 41)                \
  F(SWIFTCode, idtZString, 21)                 \
  F(TotalLedger, idtDouble, 8)                 \
  F(TotalBank, idtDouble, 8)                   \
  F(TotalLedgerSettled, idtDouble, 8)          \
  F(TotalBankSettled, idtDouble, 8)            \
  F(BeginningDate, idtDate, 4)                 \
  F(BeginningBalanceAmount, idtDouble, 8)      \
  F(SettlementWithoutBankTrans, idtBoolean, 1) \
  F(DateWhenStartUsingIOBS, idtDate, 4)        \
  F(UKBankType, idtInteger, 4)                 \
  F(IsMainAccount, idtBoolean, 1)              \
  F(DoNotUseEndField, idtByte, 1)

extern const TzvTableLayout kGLBankAccountLayout;  // GLBNKACC, table id 8201

class GLBankAccountObject : public TFieldsBaseObject {
public:
  GLBankAccountObject() : TFieldsBaseObject(kGLBankAccountLayout) {}
  ZV_RECORD_SLOTS(ZV_GLBNKACC_FIELDS)
};

extern const TzvTableClassInfo k_TTableGLBankAccountClass;

// "GLBNKACC.DAT" in the company folder, table id 8201. Index 1 is BankAccount, 2 AccountNumber,
// 3 BankAccountName, 4 (BankCode, BankAccGroup, BankAccount).
class _TTableGLBankAccount : public TzvRecordTable<GLBankAccountObject> {
public:
  static constexpr int kByRecordId = 0;

  explicit _TTableGLBankAccount(TzvDatabase* database = nullptr);
  // The account's rules, every broken one reported: a number is required and may not change
  // once the account has lines; a bank code (in Iceland) and a ledger account must exist.
  void Validate(std::vector<std::string>* warningMessage) override;
  // Refused (with its text) for an account with statement or settlement lines.
  bool CanDelete(std::string& errorText) override;

protected:
  void DoCreateFields() override;
  void InternalOpen() override;
  // A known bank code fills the bank's name and office.
  void DoFieldChange(TzvField& field) override;
  // Takes the account's statement balances with it, in one transaction.
  void InternalDelete() override;
};

}  // namespace zv
