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
  F(Origin, idtCombo, 4, 29)        \
  F(HeadId, idtLongInt, 4)          \
  F(SequenceNumber, idtLongInt, 4)  \
  F(Vendor, idtZString, 13)         \
  F(JournalDate, idtDate, 4)        \
  F(Voucher, idtZString, 11)        \
  F(JournalType, idtLongInt, 4)     \
  F(Code, idtLongInt, 4)            \
  F(Text, idtZString, 41)           \
  F(Reference, idtZString, 13)      \
  F(InvoiceNumber, idtZString, 13)  \
  F(DueDate, idtDate, 4)            \
  F(JournalHCode, idtZString, 5)    \
  F(JournalHType, idtLongInt, 4)    \
  F(DebCred, idtCombo, 4, 25)       \
  F(Amount, idtDouble, 8)           \
  F(InputAmount, idtDouble, 8)      \
  F(ABSAmount, idtDouble, 8)        \
  F(Dim1, idtZString, 13)           \
  F(Dim2, idtZString, 13)           \
  F(Dim3, idtZString, 13)           \
  F(CurrencyCode, idtZString, 5)    \
  F(Exchange, idtDouble, 8)         \
  F(CurAmount, idtDouble, 8)        \
  F(ExchAdjusted, idtBoolean, 1)    \
  F(LastExchAdj, idtLongInt, 4)     \
  F(ExchStatus, idtLongInt, 4)      \
  F(SettleAmount, idtDouble, 8)     \
  F(SettleCurAmount, idtDouble, 8)  \
  F(SettledType, idtCombo, 4, 26)   \
  F(SettledId, idtLongInt, 4)       \
  F(Approved, idtBoolean, 1)        \
  F(ApprovedBy, idtZString, 13)     \
  F(ToApprovement, idtDate, 4)      \
  F(FromApprovement, idtDate, 4)    \
  F(OCRBank, idtZString, 5)         \
  F(OCRBankAccount, idtZString, 11) \
  F(OCRBankAccType, idtZString, 3)  \
  F(OCRPaymentReference, idtZString, 13) \
  F(OCRSlipNumber, idtZString, 9)   \
  F(LedgerAccount, idtZString, 11)  \
  F(APRecordType, idtCombo, 4, 28)  \
  F(OCRDate, idtDate, 4)            \
  F(UseOCR, idtBoolean, 1)          \
  F(TypeOfPaymentSlip, idtLongInt, 4) \
  F(APPaymentStatus, idtCombo, 4, 227) \
  F(OCRReference, idtZString, 31)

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
