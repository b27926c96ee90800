// The vendor ledger: one entry per booked vendor movement (invoices, credit notes, payments,
// journal lines, exchange differences, interest) in the company's "APTRANS.DAT", with the upkeep
// of the vendor balances and the dissolving of the settlements a change breaks.
#pragma once

#include <memory>
#include <string>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/ar/open_item_ledger.h"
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
  ZV_OPEN_ITEM_ENTRY_FIELDS(F)      \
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

class _TTableAPVendorBalance;
class _TTableAPSettled;
class _TTableAPInvoicePostedHead;
class _TTableAPInvoicePostedLine;

// "APTRANS.DAT" in the company folder, table id 8707. Index 1 is (Origin, HeadId,
// SequenceNumber), 2 (Vendor, JournalDate, Origin, HeadId, SequenceNumber), 13 (Vendor,
// InvoiceNumber, JournalDate), 16 the modification time; Vendor and Voucher are right-justified.
// The open-item rules (balances, memo, dissolve) are the ledger base's. Raises what the engine
// raises. Used on the thread of its database.
class _TTableAPTrans : public TzvRecordTable<APTransObject, TzvOpenItemLedgerTable> {
public:
  static constexpr int kByVendorInvoiceNumberJournalDate = 13;
  static constexpr int kByVendorSettledTypeJournalDate = 14;

  explicit _TTableAPTrans(TzvDatabase* database = nullptr);
  ~_TTableAPTrans() override;

  // Takes the current entry out of (negate) or puts it into the vendor balances; while editing,
  // the old values are taken out first, and nothing moves when vendor, amount, date and
  // dimensions are unchanged. An entry without a date belongs to no month and moves nothing.
  void InternalUpdateBalance(bool negate) { MoveBalance(State() == dsEdit && !negate, negate); }

  // The companion tables of this object, made and opened on its database on first need.
  _TTableAPVendorBalance& CreateAPCustomerBalance();
  void CreateInvoiceTables();
  _TTableAPSettled& CreateAPSettledTable();

protected:
  const TzvOpenItemRules& Rules() const override;
  uint32_t PartyDueDate(TzvDefaultDatabase& db, const std::string& vendor, uint32_t date) override;
  std::unique_ptr<TzvOpenItemBalanceTable> MakeBalanceTable() override;
  std::unique_ptr<_TTableBaseSettleTable> MakeSettledTable() override;
  std::unique_ptr<TzvOpenItemLedgerTable> MakeLedgerTable() override;

  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;

private:
  std::unique_ptr<_TTableAPInvoicePostedHead> fPostedHead;
  std::unique_ptr<_TTableAPInvoicePostedLine> fPostedLine;
};

}  // namespace zv
