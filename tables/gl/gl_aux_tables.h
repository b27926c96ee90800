// Small company tables of the ledger that other tables name: the mapping of the company's accounts
// to another chart, the bank statements' month-end balances, and the bank transaction keys with
// their set-up. Declared here with their keys; the work on them lives with the bank settlement.
#pragma once

#include <string>
#include <vector>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_GLACCMAP_FIELDS(F)              \
  ZV_SIMPLE_RECORD_HEADER(F)               \
  F(ZVAccountNumber, idtZString, 21)       \
  F(ForeignAccountNumber, idtZString, 21)  \
  F(Filler, idtByte, 1)

#define ZV_GLBSMEB_MONTHS(F)                                                                   \
  F(EndOfMonthBalance01, idtDouble, 8) F(EndOfMonthBalance02, idtDouble, 8)                    \
  F(EndOfMonthBalance03, idtDouble, 8) F(EndOfMonthBalance04, idtDouble, 8)                    \
  F(EndOfMonthBalance05, idtDouble, 8) F(EndOfMonthBalance06, idtDouble, 8)                    \
  F(EndOfMonthBalance07, idtDouble, 8) F(EndOfMonthBalance08, idtDouble, 8)                    \
  F(EndOfMonthBalance09, idtDouble, 8) F(EndOfMonthBalance10, idtDouble, 8)                    \
  F(EndOfMonthBalance11, idtDouble, 8) F(EndOfMonthBalance12, idtDouble, 8)

#define ZV_GLBSMEB_FIELDS(F)             \
  ZV_SIMPLE_RECORD_HEADER(F)             \
  F(BankAccount, idtZString, 11)         \
  F(AccountPeriod, idtZString, 7)        \
  ZV_GLBSMEB_MONTHS(F)                   \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_GLBAKEY_FIELDS(F)             \
  ZV_SIMPLE_RECORD_HEADER(F)             \
  F(TransactionKey, idtZString, 11)      \
  F(Description, idtZString, 51)         \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_GLBATRAK_FIELDS(F)            \
  ZV_SIMPLE_RECORD_HEADER(F)             \
  F(TransactionKey, idtZString, 11)      \
  F(ContraAccount, idtZString, 21)       \
  F(ContraDim1, idtZString, 11)          \
  F(ContraDim2, idtZString, 11)          \
  F(ContraDim3, idtZString, 11)          \
  F(Dim1, idtZString, 11)                \
  F(Dim2, idtZString, 11)                \
  F(Dim3, idtZString, 11)                \
  F(Filler, idtByte, 1)

extern const TzvTableLayout kGLAccountMappingLayout;            // GLACCMAP, table id 8200
extern const TzvTableLayout kGLBankStatementBalanceLayout;      // GLBSMEB, table id 8232
extern const TzvTableLayout kGLBankTransactionKeyLayout;        // GLBAKEY, table id 8255
extern const TzvTableLayout kGLBankTransactionKeySetupLayout;   // GLBATRAK, table id 8229

ZV_LAYOUT_OBJECT(GLAccountMappingObject, kGLAccountMappingLayout, ZV_GLACCMAP_FIELDS)
ZV_LAYOUT_OBJECT(GLBankStatementBalanceObject, kGLBankStatementBalanceLayout, ZV_GLBSMEB_FIELDS)
ZV_LAYOUT_OBJECT(GLBankTransactionKeyObject, kGLBankTransactionKeyLayout, ZV_GLBAKEY_FIELDS)
ZV_LAYOUT_OBJECT(GLBankTransactionKeySetupObject, kGLBankTransactionKeySetupLayout, ZV_GLBATRAK_FIELDS)

extern const TzvTableClassInfo k_TTableGLAccountMappingClass;
extern const TzvTableClassInfo k_TTableGLBankStatementBalanceClass;
extern const TzvTableClassInfo k_TTableGLBankTransactionKeyClass;
extern const TzvTableClassInfo k_TTableGLBankTransactionKeySetupClass;

// "GLACCMAP.DAT": the company's account (index 1) and the account of the other chart it maps to.
class _TTableGLAccountMapping : public TzvRecordTable<GLAccountMappingObject> {
public:
  static constexpr int kByZVAccountNumber = 1;

  explicit _TTableGLAccountMapping(TzvDatabase* database = nullptr);
};

// "GLBSMEB.DAT": a bank account's (by its RecordId) month-end balances of a period; index 1 is
// (BankAccount, AccountPeriod).
class _TTableGLBankStatementBalance : public TzvRecordTable<GLBankStatementBalanceObject> {
public:
  static constexpr int kByBankAccountAccountPeriod = 1;

  explicit _TTableGLBankStatementBalance(TzvDatabase* database = nullptr);
  // An account period that exists, and one row per bank account and period; every message on
  // AccountPeriod.
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
};

// "GLBAKEY.DAT": the company's bank transaction keys; index 1 is TransactionKey.
class _TTableGLBankTransactionKey : public TzvRecordTable<GLBankTransactionKeyObject> {
public:
  explicit _TTableGLBankTransactionKey(TzvDatabase* database = nullptr);
};

// "GLBATRAK.DAT": the contra account and dimensions of a bank transaction key; index 1 is
// TransactionKey.
class _TTableGLBankTransactionKeySetup : public TzvRecordTable<GLBankTransactionKeySetupObject> {
public:
  explicit _TTableGLBankTransactionKeySetup(TzvDatabase* database = nullptr);
  // A known bank text key set up once, an offset account that exists, and offset dimensions the
  // company uses that exist (a department required when departments are used).
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  // Dim1 .. Dim3 never show; ContraDim n only where dimension n is used.
  void DoCreateFields() override;
  void InternalOpen() override;
};

}  // namespace zv
