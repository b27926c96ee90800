// The lines of the bank reconciliation, each under its bank account (HeadId is the bank
// account's record id): the bank's statement lines (GLBTRANS), which can be posted to the
// customers they name, and the settlement lines of both sides (BASELINE), whose delete keeps the
// bank account's reconciliation totals.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/base/document_headers.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_GLBTRANS_FIELDS(F)                 \
  ZV_LINE_RECORD_HEADER(F)                    \
  F(BankAccount, idtZString, 21)              \
  F(TransactionCode, idtZString, 11)          \
  F(TransactionKey, idtZString, 11)           \
  F(TransactionDescription, idtZString, 51)   \
  F(Reference, idtZString, 21)                \
  F(SlipNumber, idtZString, 21)               \
  F(BankDate, idtDate, 4)                     \
  F(InterestDate, idtDate, 4)                 \
  F(Amount, idtDouble, 8)                     \
  F(BalanceAmount, idtDouble, 8)              \
  F(CurrencyCode, idtZString, 5)              \
  F(FromBank, idtZString, 21)                 \
  F(Group, idtZString, 11)                    \
  F(Description, idtZString, 51)              \
  F(IDString, idtZString, 41)                 \
  F(FromPostGiroAccount, idtZString, 21)      \
  F(FilmNumber, idtZString, 21)               \
  F(PostStatus, idtCombo, 1)                  \
  F(OldPostStatus, idtCombo, 1)               \
  F(IsBankSettled, idtBoolean, 1)             \
  F(BankSettleDate, idtDate, 4)               \
  F(ABSAmount, idtDouble, 8)                  \
  F(Customer, idtZString, 13)                 \
  F(JournalTransferStatus, idtCombo, 1)       \
  F(ConfirmedTransaction, idtBoolean, 1)      \
  F(ValueDate, idtDate, 4)                    \
  F(PossibleDuplicate, idtBoolean, 1)         \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_BASELINE_FIELDS(F)                 \
  ZV_LINE_RECORD_HEADER(F)                    \
  F(Origin, idtCombo, 1)                      \
  F(OriginRecordId, idtInteger, 4)            \
  F(CustomerLinkNumber, idtZString, 13)       \
  F(CustomerLinkName, idtZString, 51)         \
  F(JournalDate, idtDate, 4)                  \
  F(Text, idtZString, 51)                     \
  F(Reference, idtZString, 21)                \
  F(Amount, idtDouble, 8)                     \
  F(ABSAmount, idtDouble, 8)                  \
  F(IsMarkt, idtBoolean, 1)                   \
  F(BankLedgerCode, idtZString, 11)           \
  F(PostJournalDate, idtDate, 4)              \
  F(PostVoucher, idtZString, 21)              \
  F(PostJournalType, idtCombo, 1)             \
  F(PostSubAccount, idtZString, 21)           \
  F(PostText, idtZString, 51)                 \
  F(PostDim1, idtZString, 11)                 \
  F(PostDim2, idtZString, 11)                 \
  F(PostDim3, idtZString, 11)                 \
  F(BankSettleDate, idtDate, 4)               \
  F(Voucher, idtZString, 21)                  \
  F(TransactionKey, idtZString, 11)           \
  F(SlipNumber, idtZString, 21)               \
  F(CurrencyCode, idtZString, 5)              \
  F(Exchange, idtDouble, 8)                   \
  F(CurAmount, idtDouble, 8)                  \
  F(PostCustomerLedgerCode, idtZString, 11)   \
  F(DoNotUseEndField, idtByte, 1)

extern const TzvTableLayout kGlBankTransLayout;             // GLBTRANS, table id 8208
extern const TzvTableLayout kGLBankSettlementLineLayout;    // BASELINE, table id 8215

class GLBankTransObject : public TFieldsBaseObject {
public:
  GLBankTransObject() : TFieldsBaseObject(kGlBankTransLayout) {}
  ZV_RECORD_SLOTS(ZV_GLBTRANS_FIELDS)
};

class BankSettleLineObject : public TFieldsBaseObject {
public:
  BankSettleLineObject() : TFieldsBaseObject(kGLBankSettlementLineLayout) {}
  ZV_RECORD_SLOTS(ZV_BASELINE_FIELDS)
};

extern const TzvTableClassInfo k_TTableGlBankTransClass;
extern const TzvTableClassInfo k_TTableGLBankSettlementLineClass;

class _TTableARTrans;
class _TTableGLBankAccount;

// "GLBTRANS.DAT": the bank's statement lines. Index 0 is (HeadId, SequenceNumber); 1 (HeadId,
// BankDate); 8 (HeadId, PostStatus, BankDate), so the lines of one posting state lie together.
// Customer is right-justified.
class _TTableGlBankTrans : public TzvRecordTable<GLBankTransObject> {
public:
  static constexpr int kByHeadIdSequenceNumber = 0;
  static constexpr int kByHeadIdPostStatusBankDate = 8;

  explicit _TTableGlBankTrans(TzvDatabase* database = nullptr);
  ~_TTableGlBankTrans() override;

  // Refused (with its text) for a reconciled line.
  bool CanDelete(std::string& errorText) override;
  // Makes and opens the working tables that are missing or closed.
  void CreateTables();
  // Posts the confirmed lines of the bank account with PostStatus 3 to the customers they name,
  // as receivables transactions of origin 19, all or nothing. A line already posted
  // (JournalTransferStatus 1) is skipped, so the posting may run again; lines without a customer
  // whose reference begins "BIK " and reversals ("Bakfært ") are marked not to be posted (2).
  void PostBankTransToCustomer(int32_t bankAccountRecId);

  // Progress of the posting: the number of lines, then each line's customer, then the closing
  // text with done set.
  std::function<void(int)> OnProgressCount;
  std::function<void(const std::string&, bool done)> OnProgress;

protected:
  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;
  // A reference changed on a stored line names the line's customer anew (the identity number in
  // it, or none).
  void InternalPost() override;

private:
  void SetTransferStatus(int32_t bankAccountRecId, int32_t sequenceNumber, int32_t status);
  std::unique_ptr<_TTableARTrans> fTableARTrans;
  std::unique_ptr<_TTableGlBankTrans> fTableGlBankTransLookup;
  std::unique_ptr<_TTableGlBankTrans> fTableGlBankTransUpdate;
};

// "BASELINE.DAT": the settlement lines of the bank reconciliation. Index 0 is (HeadId,
// SequenceNumber), 1 (HeadId, Origin, OriginRecordId). Origin is a journal line type
// (TComboBox_JournalLineType): _cbJLineGeneralLedger a ledger entry, _cbJLineBankTransaction a
// bank transaction.
class _TTableGLBankSettlementLine : public TzvRecordTable<BankSettleLineObject> {
public:
  static constexpr int kByHeadIdSequenceNumber = 0;

  explicit _TTableGLBankSettlementLine(TzvDatabase* database = nullptr);
  ~_TTableGLBankSettlementLine() override;
  // The sub-account of the line's journal type and the dimensions in use must exist.
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
  // Takes the line's amount off its bank account's totals and deletes it, in one transaction.
  void InternalDelete() override;

private:
  std::unique_ptr<_TTableGLBankAccount> fTableGLBankAccount;
};

}  // namespace zv
