// The ledger's balance file and the department-to-account links. The balance rows are moved by the
// ledger transaction table (gl_trans) inside the transaction that writes the ledger row.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_GLABAL_BUCKETS(F, P) \
  F(P##00, idtDouble, 8) F(P##01, idtDouble, 8) F(P##02, idtDouble, 8) F(P##03, idtDouble, 8) \
  F(P##04, idtDouble, 8) F(P##05, idtDouble, 8) F(P##06, idtDouble, 8) F(P##07, idtDouble, 8) \
  F(P##08, idtDouble, 8) F(P##09, idtDouble, 8) F(P##10, idtDouble, 8) F(P##11, idtDouble, 8) \
  F(P##12, idtDouble, 8)

#define ZV_GLABAL_FIELDS(F)           \
  ZV_SIMPLE_RECORD_HEADER(F)          \
  F(AccountNumber, idtZString, 21)    \
  F(AccountPeriod, idtZString, 11)    \
  F(RecordType, idtCombo, 1)          \
  F(Dim, idtZString, 11)              \
  ZV_GLABAL_BUCKETS(F, Debet)         \
  ZV_GLABAL_BUCKETS(F, Credit)        \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_GLDIMACC_FIELDS(F)         \
  ZV_SIMPLE_RECORD_HEADER(F)          \
  F(Dim, idtZString, 11)              \
  F(AccountNumber, idtZString, 21)    \
  F(DoNotUseEndField, idtByte, 1)

extern const TzvTableLayout kGLAccBalanceLayout;  // GLABAL, table id 8195
extern const TzvTableLayout kGLDimAccountLayout;  // GLDIMACC, table id 8203

class GLAccBalanceObject : public TFieldsBaseObject {
public:
  GLAccBalanceObject() : TFieldsBaseObject(kGLAccBalanceLayout) {}
  ZV_RECORD_SLOTS(ZV_GLABAL_FIELDS)
};

class GLDimAccountObject : public TFieldsBaseObject {
public:
  GLDimAccountObject() : TFieldsBaseObject(kGLDimAccountLayout) {}
  ZV_RECORD_SLOTS(ZV_GLDIMACC_FIELDS)
};

extern const TzvTableClassInfo k_TTableGLAccBalanceClass;
extern const TzvTableClassInfo k_TTableGLDimAccountClass;

// "GLABAL.DAT": per period, account and dimension, the debit and credit sums of the opening
// (bucket 00) and of each calendar month. Index 1 is (RecordType, Dim, AccountPeriod,
// AccountNumber), so the rows of one department or project are found by their dimension type
// and code; index 3 is (AccountPeriod, AccountNumber, RecordType, Dim).
class _TTableGLAccBalance : public TzvRecordTable<GLAccBalanceObject> {
public:
  static constexpr int kByRecordTypeDim = 1;  // RecordType, Dim, AccountPeriod, AccountNumber
  static constexpr int kByAccountPeriodAccountNumberRecordType = 3;  // AccountPeriod, AccountNumber, RecordType, Dim

  explicit _TTableGLAccBalance(TzvDatabase* database = nullptr);
  // Adds one signed amount to one bucket of the row (period, account, record type, dimension),
  // inserting the row with every bucket 0 when it is missing: bucket 00 for an opening line
  // (lineCode 3), else the month (1 to 12). A debit (debCred 0) adds the amount to the debit
  // bucket; a credit subtracts its negative amount from the credit bucket, so credit sums stay
  // positive. An amount below 0.0001 in magnitude changes nothing. Engine errors propagate; the
  // caller holds the transaction.
  void UpdateBalance(const std::string& period, const std::string& account, int32_t recordType,
                     const std::string& dim, int month, double amount, int32_t debCred,
                     int32_t lineCode);
  // Holds until the transaction ends the rows a post adds to for each (account period, account) of
  // `periodAccounts`: the account's total row of the period (record type 0), in the order of their
  // keys, and, when one of them is not there yet, first the rows of those account periods
  // (HoldAccountPeriodRows). Every post adds to its account's total row, so the rows of an account
  // in a period are then made and added to by one user at a time: a user who finds none makes them
  // while holding the period, and another user who wanted to make them too adds to them once they
  // are committed (before, the second commit failed on their key); two users moving amounts
  // between the same accounts in opposite directions wait for each other in turn.
  void HoldRows(std::vector<std::pair<std::string, std::string>> periodAccounts);
  // The debit (credit) bucket field of index 0 to 12; another index raises the engine's range
  // error.
  TzvField* GetDebet(int index);
  TzvField* GetCredit(int index);
};

// "GLDIMACC.DAT": which accounts a department may post to. Index 1 is (Dim, AccountNumber), 2 is
// AccountNumber. An account with exactly one row belongs to that department. The calculated
// DimName and AccountName show the department's and the account's names while active.
class _TTableGLDimAccount : public TzvRecordTable<GLDimAccountObject> {
public:
  static constexpr int kByAccountNumber = 2;

  explicit _TTableGLDimAccount(TzvDatabase* database = nullptr);

protected:
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;
};

}  // namespace zv
