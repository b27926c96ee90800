// The customer ledger: one entry per receivable movement of a customer (invoices, credit notes,
// returns, journal entries, payments, interest, exchange differences, claims) in the company's
// "ARTRANS.DAT". Declared here with its keys; the balance upkeep, settlements and sales booking of
// posting live with the receivables posting code.
#pragma once

#include <string>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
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
  F(Code, idtLongInt, 4)                \
  F(Text, idtZString, 41)               \
  F(Reference, idtZString, 13)          \
  F(InvoiceNumber, idtZString, 13)      \
  F(DueDate, idtDate, 4)                \
  F(JournalHCode, idtZString, 5)        \
  F(JournalHType, idtLongInt, 4)        \
  F(DebCred, idtCombo, 4, 25)           \
  F(Amount, idtDouble, 8)               \
  F(InputAmount, idtDouble, 8)          \
  F(ABSAmount, idtDouble, 8)            \
  F(Dim1, idtZString, 13)               \
  F(Dim2, idtZString, 13)               \
  F(Dim3, idtZString, 13)               \
  F(CurrencyCode, idtZString, 5)        \
  F(Exchange, idtDouble, 8)             \
  F(CurAmount, idtDouble, 8)            \
  F(ExchAdjusted, idtBoolean, 1)        \
  F(LastExchAdj, idtLongInt, 4)         \
  F(ExchStatus, idtLongInt, 4)          \
  F(SettleAmount, idtDouble, 8)         \
  F(SettleCurAmount, idtDouble, 8)      \
  F(SettledType, idtCombo, 4, 26)       \
  F(SettledId, idtLongInt, 4)           \
  F(Approved, idtBoolean, 1)            \
  F(ApprovedBy, idtZString, 13)         \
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

// "ARTRANS.DAT" in the company folder, table id 8458. Index 1 is (Origin, HeadId,
// SequenceNumber), 2 (Customer, JournalDate, Origin, HeadId, SequenceNumber), 13 (Customer,
// InvoiceNumber, JournalDate), 16 the modification time; Customer and Voucher are right-justified.
// Raises what the engine raises. Used on the thread of its database.
class _TTableARTrans : public TzvRecordTable<ARTransObject> {
public:
  explicit _TTableARTrans(TzvDatabase* database = nullptr);
  // Shows only the entries not fully settled and, when a currency is given, only those in it;
  // on an open table the two fields the condition reads are switched on. The condition stays
  // until the table is freed.
  void ActivateViewFilter(const std::string& currencyCode);


protected:
  void DoCreateFields() override;

private:
  std::string fViewFilterCurrencyCode;
};

}  // namespace zv
