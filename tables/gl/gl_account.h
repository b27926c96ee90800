// The chart of accounts: one record per ledger account with its kind, VAT and tax-form codes,
// currency rules, dimension and reference rules and its lines in the annual-accounts layouts.
// Every module that posts to the ledger reads it, so it is read far more than it is written.
#pragma once

#include <string>
#include <vector>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/record_table.h"

namespace zv {

class TzvDefaultDatabase;

#define ZV_GLACCOUNT_LAYOUT_FIELDS(F, S, ON) \
  F(ON, idtBoolean, 1)                     \
  F(NewPageOn##S, idtBoolean, 1)           \
  F(BoldTxtOn##S, idtBoolean, 1)           \
  F(ItalicTxtOn##S, idtBoolean, 1)         \
  F(UnderlineTxtON##S, idtBoolean, 1)      \
  F(UnderlineNumberOn##S, idtBoolean, 1)   \
  F(LineSpaceOn##S, idtInteger, 4)         \
  F(LeftMarginOn##S, idtInteger, 4)        \
  F(S##RefNumber, idtZString, 11)          \
  F(Txt##S##Name, idtZString, 51)          \
  F(S##SumType, idtCombo, 1)

#define ZV_GLACCOUNT_FIELDS(F)                 \
  ZV_SIMPLE_RECORD_HEADER(F)                   \
  F(Number, idtZString, 21)                    \
  F(Name, idtZString, 51)                      \
  F(SubName, idtZString, 51)                   \
  F(Group, idtCombo, 1)                        \
  F(AccountType, idtCombo, 1)                  \
  F(TaxCode, idtZString, 5)                    \
  F(RSKCode, idtZString, 11)                   \
  F(ReverseAccount, idtZString, 21)            \
  F(LedgerClosed, idtBoolean, 1)               \
  F(DirectPosting, idtBoolean, 1)              \
  F(OpeningAccount, idtZString, 21)            \
  F(DebCredProposal, idtCombo, 1)              \
  F(AutoAllocate, idtBoolean, 1)               \
  F(UseCurrency, idtBoolean, 1)                \
  F(CurrencyFixed, idtBoolean, 1)              \
  F(CurrencyCode, idtZString, 5)               \
  F(CurrencyAdjusted, idtBoolean, 1)           \
  F(Dim1, idtZString, 11)                      \
  F(Dim1AllowPosting, idtCombo, 1)             \
  F(Dim2, idtZString, 11)                      \
  F(Dim2AllowPosting, idtCombo, 1)             \
  F(Dim3, idtZString, 11)                      \
  F(Dim3AllowPosting, idtCombo, 1)             \
  F(Reference, idtZString, 21)                 \
  F(RefAllowPosting, idtCombo, 1)              \
  F(SubGroup, idtCombo, 1)                     \
  F(SumReference, idtZString, 21)              \
  ZV_GLACCOUNT_LAYOUT_FIELDS(F, BS, OnBalanceSheet) \
  ZV_GLACCOUNT_LAYOUT_FIELDS(F, BD, OnBalanceDetail) \
  F(TxtBSSubName, idtZString, 51)              \
  F(TxtBDSubName, idtZString, 51)              \
  F(InputQuantity, idtBoolean, 1)              \
  F(InputNumberOfQuantity, idtBoolean, 1)      \
  F(QuantityUnitCode, idtZString, 11)          \
  F(RSK408Code, idtZString, 11)                \
  F(GLJournalVATChanges, idtBoolean, 1)        \
  F(AccountSymbol, idtZString, 11)             \
  F(PjProjectConnected, idtBoolean, 1)         \
  F(PjItemCode, idtZString, 21)                \
  F(PjPhaseId, idtZString, 11)                 \
  F(PjTaskId, idtZString, 11)                  \
  F(KeepBalanceDetailOnSamePage, idtBoolean, 1) \
  F(NOTUSED_FundCode, idtZString, 11)          \
  F(NOTUSED_FundAllowPosting, idtCombo, 1)     \
  F(GLSveitGFSCode, idtZString, 11)            \
  F(DoNotUseEndField, idtByte, 1)

extern const TzvTableLayout kGLAccountLayout;  // GLACCNTS, table id 8192

class GLAccountObject : public TFieldsBaseObject {
public:
  GLAccountObject() : TFieldsBaseObject(kGLAccountLayout) {}
  ZV_RECORD_SLOTS(ZV_GLACCOUNT_FIELDS)
};

extern const TzvTableClassInfo k_TTableGLAccountClass;

// "GLACCNTS.DAT" in the company folder, table id 8192; index 1 is Number, 2 Name. Fields the
// company does not use are hidden when the table opens.
class _TTableGLAccount : public TzvRecordTable<GLAccountObject> {
public:
  static constexpr int kByNumber = 1;

  explicit _TTableGLAccount(TzvDatabase* database = nullptr);
  // The account's rules, every failing one reported; the field named is the first that failed.
  void Validate(std::vector<std::string>* warningMessage) override;
  // Refused (with its text) for an account with posted transactions or budget rows.
  bool CanDelete(std::string& errorText) override;

protected:
  // Charts made before the two report flags had their names carry them as OnBalanceBS and
  // OnBalanceBD: the flags are read under their names all the same.
  void AfterCreateTableDefFile(TTableTabFiler& reader) override;
  void DoCreateFields() override;
  void DoOnNewRecord() override;
  void InternalOpen() override;
  // Takes the account's budget rows, account mappings and department links with it, all in one
  // transaction; a dependant's refusal rolls the whole delete back.
  void InternalDelete() override;
};

// Whether any posted transaction names the account, in any period, a deleted one or period "0"
// included (the transactions' index 3 leads with the account). An empty account has none.
bool GLAccountHasTransactions(TzvDefaultDatabase& db, const std::string& account);
// The AccountType of the account the shared account table stands on after a lookup found it.
int32_t AccountTypeOfFoundAccount(TzvDefaultDatabase& db);

}  // namespace zv
