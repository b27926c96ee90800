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
  F(Origin, 1029, 4, 29)                \
  F(HeadId, 1004, 4)                    \
  F(SequenceNumber, 1004, 4)            \
  F(Customer, 1018, 13)                 \
  F(JournalDate, 1022, 4)               \
  F(Voucher, 1018, 11)                  \
  F(JournalType, 1029, 4, 217)          \
  F(Code, 1004, 4)                      \
  F(Text, 1018, 41)                     \
  F(Reference, 1018, 13)                \
  F(InvoiceNumber, 1018, 13)            \
  F(DueDate, 1022, 4)                   \
  F(JournalHCode, 1018, 5)              \
  F(JournalHType, 1004, 4)              \
  F(DebCred, 1029, 4, 25)               \
  F(Amount, 1011, 8)                    \
  F(InputAmount, 1011, 8)               \
  F(ABSAmount, 1011, 8)                 \
  F(Dim1, 1018, 13)                     \
  F(Dim2, 1018, 13)                     \
  F(Dim3, 1018, 13)                     \
  F(CurrencyCode, 1018, 5)              \
  F(Exchange, 1011, 8)                  \
  F(CurAmount, 1011, 8)                 \
  F(ExchAdjusted, 1023, 1)              \
  F(LastExchAdj, 1004, 4)               \
  F(ExchStatus, 1004, 4)                \
  F(SettleAmount, 1011, 8)              \
  F(SettleCurAmount, 1011, 8)           \
  F(SettledType, 1029, 4, 26)           \
  F(SettledId, 1004, 4)                 \
  F(Approved, 1023, 1)                  \
  F(ApprovedBy, 1018, 13)               \
  F(ToApprovement, 1004, 4)             \
  F(FromApprovement, 1004, 4)           \
  F(InterestAmount, 1011, 8)            \
  F(InterestId, 1004, 4)                \
  F(LedgerAccount, 1018, 11)            \
  F(ARRecordType, 1029, 4, 27)          \
  F(ClaimStatus, 1004, 4)               \
  F(StatementNumber, 1004, 4)           \
  F(Request, 1018, 21)                  \
  F(ARTransactionStatus, 1029, 4, 314)  \
  F(CampaignId, 1018, 21)               \
  F(BatchId, 1004, 4)                   \
  F(PaymentMode, 1018, 5)               \
  F(IsPrescription, 1023, 1)            \
  F(CustLedgerCode, 1018, 5)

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
