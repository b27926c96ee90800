// The customer ledger: one entry per receivable movement of a customer (invoices, credit notes,
// returns, journal entries, payments, interest, exchange differences, claims) in the company's
// "ARTRANS.DAT", with the upkeep of the customer balances, the dissolving of broken settlements and
// the booking of posted sales invoices.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/ar/ar_ports.h"
#include "tables/ar/open_item_ledger.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_ARTRANS_FIELDS(F)            \
  ZV_SIMPLE_RECORD_HEADER(F)            \
  F(Origin, idtCombo, 4, 29)            \
  F(HeadId, idtLongInt, 4)              \
  F(SequenceNumber, idtLongInt, 4)      \
  F(Customer, idtZString, 13)           \
  F(JournalDate, idtDate, 4)            \
  F(Voucher, idtZString, 11)            \
  F(JournalType, idtCombo, 4, 217)      \
  ZV_OPEN_ITEM_ENTRY_FIELDS(F)          \
  F(ToApprovement, idtLongInt, 4)       \
  F(FromApprovement, idtLongInt, 4)     \
  F(InterestAmount, idtDouble, 8)       \
  F(InterestId, idtLongInt, 4)          \
  F(LedgerAccount, idtZString, 11)      \
  F(ARRecordType, idtCombo, 4, 27)      \
  F(ClaimStatus, idtLongInt, 4)         \
  F(StatementNumber, idtLongInt, 4)     \
  F(Request, idtZString, 21)            \
  F(ARTransactionStatus, idtCombo, 4, 314) \
  F(CampaignId, idtZString, 21)         \
  F(BatchId, idtLongInt, 4)             \
  F(PaymentMode, idtZString, 5)         \
  F(IsPrescription, idtBoolean, 1)      \
  F(CustLedgerCode, idtZString, 5)

extern const TzvTableLayout kARTransLayout;  // ARTRANS, table id 8458, 546 bytes

class ARTransObject : public TFieldsBaseObject {
public:
  ARTransObject() : TFieldsBaseObject(kARTransLayout) {}
  ZV_RECORD_SLOTS(ZV_ARTRANS_FIELDS)
};

extern const TzvTableClassInfo k_TTableARTransClass;

class _TTableARSettled;
class _TTableARCustomerBalance;
class SOHeadObject;

// The kind of entry AddSoHeadTransaction books from a sales invoice.
enum class ptStatus { _ptsMainTransaction, _ptsPayerShare, _ptsPayerTransAction, _ptsIndoorsBusiness, _ptsPrescription };

// "ARTRANS.DAT" in the company folder, table id 8458. Index 1 is (Origin, HeadId,
// SequenceNumber), 2 (Customer, JournalDate, Origin, HeadId, SequenceNumber), 13 (Customer,
// InvoiceNumber, JournalDate), 14 (Customer, SettledType, JournalDate), 16 the modification time,
// 17 (Reference, Customer); Customer and Voucher are right-justified. The open-item rules (balances,
// memo, dissolve) are the ledger base's; a post of a fully settled card invoice also cancels its
// payment plan, and a delete takes the entry's memo rows with it.
class _TTableARTrans : public TzvRecordTable<ARTransObject, TzvOpenItemLedgerTable> {
public:
  static constexpr int kByJournalDateCustomerOrigin = 4;  // JournalDate, Customer, Origin, HeadId, SequenceNumber
  static constexpr int kByCustomerInvoiceNumberJournalDate = 13;
  static constexpr int kByCustomerSettledTypeJournalDate = 14;
  static constexpr int kByReferenceCustomer = 17;

  explicit _TTableARTrans(TzvDatabase* database = nullptr);
  ~_TTableARTrans() override;

  // Inserts and posts the entry of a posted sales head (recordId becomes its RecordId): the
  // invoice, the customer's own share, the payer's share or the reversing internal-trade entry,
  // as kind says. Raises the posting-group messages when the customer (payer) has none, and
  // "Hætt að nota _ptsPayerShare" for that kind; the insert is cancelled on any error.
  void AddSoHeadTransaction(SOHeadObject& head, ptStatus kind, int32_t recordId, const std::string& voucher);

  // Adds the current entry to the customer balances as if it were new (the balance rebuild).
  void UpdateBalance();
  // Posts the current edit without touching the balances (the rebuild's rewrite of an entry whose
  // customer number was stored unjustified; the rebuild adds it afterwards).
  void PostWithoutBalance();
  // Takes the current entry out of (isDelete) or puts it into the balances; while editing, the
  // old values are taken out first, and nothing moves when customer, amount, date and dimensions
  // are unchanged.
  void InternalUpdateBalance(bool editState, bool isDelete) { MoveBalance(editState, isDelete); }

  // Days the invoice (customer, invoice number) is past its due date (its journal date when it
  // has none) today, or, when it is fully settled, was past it on the latest date of the entries
  // that settled it (fullySettled then true). 0 for an invoice not found.
  int32_t DaysFromDeadLine(const std::string& customer, int32_t invoiceNumber, bool& fullySettled);

  // The auxiliary tables of this object, made and opened on first need on its database.
  _TTableARTrans& CreateArTransTable();
  _TTableARSettled& CreateArSettledTable();
  _TTableARCustomerBalance& CreateARCustomerBalance();

protected:
  const TzvOpenItemRules& Rules() const override;
  uint32_t PartyDueDate(TzvDefaultDatabase& db, const std::string& customer, uint32_t date) override;
  std::unique_ptr<TzvOpenItemBalanceTable> MakeBalanceTable() override;
  std::unique_ptr<_TTableBaseSettleTable> MakeSettledTable() override;
  std::unique_ptr<TzvOpenItemLedgerTable> MakeLedgerTable() override;
  void AfterPostWrite() override;

  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;

private:
  void LookupSalesDocument();
  // The sales' payment plans, made on first need on this object's database.
  TSalesPaymentPlans& PaymentPlans();

  std::unique_ptr<TSalesPaymentPlans> fPaymentPlans;
  std::unique_ptr<TzvTable> fPostedHead;
  std::unique_ptr<TzvTable> fPostedLine;
};

}  // namespace zv
