// The settlement engine: pairs the open transactions of one customer (or vendor) against each
// other, an invoice against a payment, a credit note against an invoice, and writes the result:
// on each transaction its settled currency amount, state and settlement id, and for each pair a
// settlement row linking the two with the amount settled. The pairing follows the balance mode:
// to the invoice (same invoice number, batch, claim number, or reference with cancelling
// amounts), to the oldest debt (any opposite transaction in list order), or left to the user.
// Failures do not raise: DoSettle answers false with the message in fExceptionMessage. It runs
// inside the caller's transaction and starts none. One thread; the tables are its own objects.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include "vocabulary/combo_types_0001_0099.h"  // TComboBox_BalMode, TComboBox_Settled

namespace zv {

class TzvDefaultDatabase;
class TzvTable;
class ARTransObject;
class _TTableARTrans;
class _TTableARSettled;


// A transaction this one settles against, with the amount settled (signed as the owner).
struct TzvLinkedToRec {
  int32_t RecordId = 0;
  double CurAmountSettled = 0;
  int32_t JournalDate = 0;
};

// One transaction of the list.
struct TzvRecordsToSettleRec {
  int32_t RecordId = 0;
  int32_t JournalDate = 0;
  double CurAmountUnSettled = 0;
  double CurAmountSettledNow = 0;
  std::string InvoiceNumber;
  std::string CurrencyCode;
  std::string Dim1;
  bool IsExchangeRateDifference = false;
  bool IsZeroTransaction = false;
  std::vector<TzvLinkedToRec> LinkedRecords;
  int32_t APARSettleBatch = 0;
  int32_t ClaimNumber = 0;
  int32_t BatchId = 0;
  std::string Number;
  std::string Reference;
  // An exchange-rate difference or a zero transaction is settled to itself, never paired.
  bool SettlesToItself() const { return IsExchangeRateDifference || IsZeroTransaction; }
};

// The engine's base: type 0 settles nothing. Receivables engines are types 2 and 4, payables 3.
// What a settlement engine settles: nothing (the base), receivables (2, and 4, which is taken as
// receivables too) or payables (3).
enum TSettlementType : int32_t {
  kSettlesNothing = 0,
  kSettlesReceivables = 2,
  kSettlesPayables = 3,
  kSettlesReceivablesToo = 4,
};

class TzvSettlement {
public:
  // null: the default database.
  explicit TzvSettlement(TzvDefaultDatabase* database);
  virtual ~TzvSettlement();
  TzvSettlement(const TzvSettlement&) = delete;
  TzvSettlement& operator=(const TzvSettlement&) = delete;

  virtual int32_t SettlementType() const { return kSettlesNothing; }
  // The next DoSettle takes the customer's (vendor's) balance mode.
  void SetBalMode(bool enable) { UseBalModeSettings = enable; }
  // Pairs and writes; true on success or with nothing to do. The company is passed through.
  bool DoSettle(int32_t aparSettleNumber, const std::string& companyForOldDatabase);
  void ClearSettlementList() { TheSettlementList.clear(); }
  int GetCount() const { return static_cast<int>(TheSettlementList.size()); }
  // Number of the first record; '' for an empty list.
  std::string GetCurrentNumber() const;
  void DateSortTheTransactionList();
  const std::vector<TzvRecordsToSettleRec>& Records() const { return TheSettlementList; }

  bool UseBalModeSettings = false;
  std::string fRecordsOwner;
  std::string fExceptionMessage;
  bool UseFixedBalMode = false;
  TComboBox_BalMode TheFixedBalMode = _cbBalanceToInvoice;

protected:
  void Pair(bool invoicePass);
  bool Write(int32_t aparSettleNumber);

  std::vector<TzvRecordsToSettleRec> TheSettlementList;
  TzvDefaultDatabase* fDatabase = nullptr;
  TzvTable* fTransactionTable = nullptr;
  TzvTable* fSettledTable = nullptr;
};

// The receivables engine (type 2) on its own transaction, settlement-row and payment-head tables.
class TzvARSettlement : public TzvSettlement {
public:
  explicit TzvARSettlement(TzvDefaultDatabase* database);
  ~TzvARSettlement() override;
  int32_t SettlementType() const override { return kSettlesReceivables; }

  // Adds the transaction when it has something open, or settles to itself.
  void AddARTransaction(ARTransObject& obj, int32_t claimNumber);
  // Adds the transaction with the given amount to settle; nothing for a zero amount.
  void AddARTransactionWithSettleAmount(ARTransObject& obj, double amountToSettle, int32_t claimNumber);
  bool DoARJournalSettle(const std::string& companyForOldDatabase) { return DoSettle(0, companyForOldDatabase); }
  // Settles one transaction against the open transactions of its invoice, to the invoice from
  // then on for this engine.
  bool DoSettleSingleARTransactionToInvoice(int32_t arTransRecordId, int32_t aparSettleNumber,
                                            const std::string& companyForOldDatabase);

private:
  TzvRecordsToSettleRec MakeRecord(ARTransObject& obj, int32_t claimNumber);
  std::unique_ptr<_TTableARTrans> fARTransactionsTable;
  std::unique_ptr<_TTableARSettled> fARSettledTable;
  std::unique_ptr<TzvTable> fPaymentHeadTable;  // the membership's posted payment heads, by table id
};

}  // namespace zv
