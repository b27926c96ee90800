// The vendor ledger: one entry per booked vendor movement (invoices, credit notes, payments,
// journal lines, exchange differences, interest) in the company's "APTRANS.DAT". Declared here
// with its keys; the balance upkeep and settlements of posting live with the payables posting
// code.
#pragma once

#include <string>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_APTRANS_FIELDS(F)        \
  ZV_SIMPLE_RECORD_HEADER(F)        \
  F(Origin, 1029, 4, 29)            \
  F(HeadId, 1004, 4)                \
  F(SequenceNumber, 1004, 4)        \
  F(Vendor, 1018, 13)               \
  F(JournalDate, 1022, 4)           \
  F(Voucher, 1018, 11)              \
  F(JournalType, 1004, 4)           \
  F(Code, 1004, 4)                  \
  F(Text, 1018, 41)                 \
  F(Reference, 1018, 13)            \
  F(InvoiceNumber, 1018, 13)        \
  F(DueDate, 1022, 4)               \
  F(JournalHCode, 1018, 5)          \
  F(JournalHType, 1004, 4)          \
  F(DebCred, 1029, 4, 25)           \
  F(Amount, 1011, 8)                \
  F(InputAmount, 1011, 8)           \
  F(ABSAmount, 1011, 8)             \
  F(Dim1, 1018, 13)                 \
  F(Dim2, 1018, 13)                 \
  F(Dim3, 1018, 13)                 \
  F(CurrencyCode, 1018, 5)          \
  F(Exchange, 1011, 8)              \
  F(CurAmount, 1011, 8)             \
  F(ExchAdjusted, 1023, 1)          \
  F(LastExchAdj, 1004, 4)           \
  F(ExchStatus, 1004, 4)            \
  F(SettleAmount, 1011, 8)          \
  F(SettleCurAmount, 1011, 8)       \
  F(SettledType, 1029, 4, 26)       \
  F(SettledId, 1004, 4)             \
  F(Approved, 1023, 1)              \
  F(ApprovedBy, 1018, 13)           \
  F(ToApprovement, 1022, 4)         \
  F(FromApprovement, 1022, 4)       \
  F(OCRBank, 1018, 5)               \
  F(OCRBankAccount, 1018, 11)       \
  F(OCRBankAccType, 1018, 3)        \
  F(OCRPaymentReference, 1018, 13)  \
  F(OCRSlipNumber, 1018, 9)         \
  F(LedgerAccount, 1018, 11)        \
  F(APRecordType, 1029, 4, 28)      \
  F(OCRDate, 1022, 4)               \
  F(UseOCR, 1023, 1)                \
  F(TypeOfPaymentSlip, 1004, 4)     \
  F(APPaymentStatus, 1029, 4, 227)  \
  F(OCRReference, 1018, 31)

extern const TzvTableLayout kAPTransLayout;  // APTRANS, table id 8707, 579 bytes

class APTransObject : public TFieldsBaseObject {
public:
  APTransObject() : TFieldsBaseObject(kAPTransLayout) {}
  ZV_RECORD_SLOTS(ZV_APTRANS_FIELDS)
};

extern const TzvTableClassInfo k_TTableAPTransClass;

// "APTRANS.DAT" in the company folder, table id 8707. Index 1 is (Origin, HeadId,
// SequenceNumber), 2 (Vendor, JournalDate, Origin, HeadId, SequenceNumber), 13 (Vendor,
// InvoiceNumber, JournalDate), 16 the modification time; Vendor and Voucher are right-justified.
// Raises what the engine raises. Used on the thread of its database.
class _TTableAPTrans : public TzvRecordTable<APTransObject> {
public:
  explicit _TTableAPTrans(TzvDatabase* database = nullptr);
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
