// The costs of a goods receipt invoiced by other vendors than the goods' vendor ("POJLAPI.DAT",
// posted "POPJLAPL.DAT"): one line per invoice with its vendor, number, dates and amount in the
// invoice currency and in the company's. A line is booked when payables recorded an invoice for
// it: a general link of kind 6 from the line's UniqId to the invoice head's record id. Also the
// cost-type queries the receipt side asks.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/base/document_headers.h"
#include "tables/record_table.h"

namespace zv {

class APVendorObject;
class POjTypeObject;
class TzvDefaultDatabase;
class _TTableAPVendor;
class _TTableGeLinks;
class _TTablePOjTypes;

// The link kind of a cost line to the invoice booked for it (KeyFrom the line's UniqId, KeyTo the
// invoice head's record id).
inline constexpr int32_t kLinkPojLineToInvoice = 6;

#define ZV_POJLAPI_FIELDS(F)               \
  ZV_LINE_RECORD_HEADER(F)                 \
  F(UniqId, idtLongInt, 4)                 \
  F(POJournalFixedNumber, idtLongInt, 4)   \
  F(POType, idtZString, 21)                \
  F(Vendor, idtZString, 13)                \
  F(InvoiceNumber, idtZString, 13)         \
  F(InvoiceDate, idtDate, 4)               \
  F(DueDate, idtDate, 4)                   \
  F(Reference, idtZString, 13)             \
  F(Amount, idtDouble, 8)                  \
  F(CurAmount, idtDouble, 8)               \
  F(CurrencyCode, idtZString, 5)           \
  F(Exchange, idtDouble, 8)                \
  F(IncludeInPriceCalc, idtBoolean, 1)     \
  F(DoNotUseEndField, idtByte, 40)

extern const TzvTableLayout kPOJLineApInvoiceLayout;        // POJLAPI, table id 9499
extern const TzvTableLayout kPOJPostedLineApInvoiceLayout;  // POPJLAPL, table id 9500

ZV_LAYOUT_OBJECT(POrderJournalLineApInvoiceObject, kPOJLineApInvoiceLayout, ZV_POJLAPI_FIELDS)

extern const TzvTableClassInfo k_TTablePOrderJournalLineApInvoiceClass;
extern const TzvTableClassInfo k_TTablePOrderPostedJournalLineApInvoiceClass;

// "POJLAPI.DAT" in the company folder, table id 9499. Index 0 is (HeadId, SequenceNumber), where
// new lines take their sequence numbers. A new open line takes its UniqId from number series 80.
// Deleting a line deletes its links in the same transaction, unless DoNotDeleteLink was set for
// that one delete. The vendor, cost-type and link companions belong to the table.
class _TTablePOrderJournalLineApInvoice : public TzvRecordTable<POrderJournalLineApInvoiceObject> {
public:
  static constexpr int kByHeadSequence = 0;

  explicit _TTablePOrderJournalLineApInvoice(TzvDatabase* database = nullptr);
  ~_TTablePOrderJournalLineApInvoice() override;

  // The receipt new lines belong to.
  int32_t AssignHeadId = 0;
  // Keeps the links of the next delete only.
  bool DoNotDeleteLink = false;

  // Copies the data fields of another cost line, then the head's RecordId and receipt number.
  void AssignObjValues(POrderJournalLineApInvoiceObject& fromObj, int32_t headId, int32_t journalFixedNumber);
  // The companions' records for the line's Vendor and POType (empty when none). Raise
  // "Error _TTablePOrderJournalLineApInvoice.GetAPVendorObj" (GetPOjTypeObj) on a table never opened.
  APVendorObject& GetAPVendorObj();
  POjTypeObject& GetPOjTypeObj();

  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  void DoOnNewRecord() override;
  void DoAfterInsert() override;
  void DoOnLookupfields() override;
  void DoFieldChange(TzvField& field) override;
  void InternalOpen() override;
  void InternalDelete() override;

private:
  std::unique_ptr<_TTableAPVendor> fVendors;
  std::unique_ptr<_TTablePOjTypes> fTypes;
  std::unique_ptr<_TTableGeLinks> fLinks;
};

// "POPJLAPL.DAT", table id 9500: the cost lines of posted receipts; a new line draws no UniqId.
class _TTablePOrderPostedJournalLineApInvoice : public _TTablePOrderJournalLineApInvoice {
public:
  explicit _TTablePOrderPostedJournalLineApInvoice(TzvDatabase* database = nullptr);
};

// The cost type's ledger account ('' for an unknown type) and its price-calculation switch.
std::string PojTypesGLAccount(TzvDefaultDatabase& db, const std::string& type);
bool PojTypesInPriceCalc(TzvDefaultDatabase& db, const std::string& type);
// The VAT percent of costs of the type on the date: 0 for an unknown type; in Iceland the
// account's; elsewhere 0 for an unknown account, the type's purchase VAT code where the account
// lets entries choose their code (0 for a blank or unknown code), else the account's.
double PojTypesTaxPercent(TzvDefaultDatabase& db, const std::string& type, uint32_t date);

}  // namespace zv
