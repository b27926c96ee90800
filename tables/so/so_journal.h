// Sales journals: a journal head names a period's posted invoices for transfer to the general
// ledger, its lines name the invoices (one per invoice number) and its batch rows hold the ledger
// postings it adds up to. Posted journals keep their heads and lines in a second pair of files. A
// posted invoice carries the state of the transfer (PostedToGeneralLedger, GLPostedJournalId,
// LedgerVoucher); deleting a journal line puts its invoices back. How batches and totals are built
// and transferred is not done here: journals are stored, linked to invoices and deleted.
#pragma once

#include <memory>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/base/document_headers.h"
#include "tables/base/head_line_base.h"
#include "tables/record_table.h"

namespace zv {

class _TTableSoPostedHead;

#define ZV_SOJOURNALHEAD_FIELDS(F)     \
  ZV_HEAD_RECORD_HEADER(F)             \
  F(Code, idtZString, 5)               \
  F(Description, idtZString, 31)       \
  F(JournalType, idtLongInt, 4)        \
  F(Status, idtLongInt, 4)             \
  F(CreatedDate, idtTimeStamp, 8)      \
  F(Checked, idtBoolean, 1)            \
  F(Printed, idtBoolean, 1)            \
  F(Posted, idtBoolean, 1)             \
  F(PostedDate, idtTimeStamp, 8)       \
  F(AutoPosting, idtBoolean, 1)        \
  F(TotalDebet, idtDouble, 8)          \
  F(TotalKredit, idtDouble, 8)         \
  F(UserName, idtZString, 21)          \
  F(AccountPeriod, idtZString, 5)      \
  F(PeriodFrom, idtDate, 4)            \
  F(PeriodTo, idtDate, 4)              \
  F(Voucher, idtZString, 11)           \
  F(GLPostedJournalId, idtLongInt, 4)  \
  F(Filler, idtByte, 122)

#define ZV_SOJOURNALLINE_FIELDS(F)     \
  ZV_LINE_RECORD_HEADER(F)             \
  F(InvoiceNumber, idtLongInt, 4)      \
  F(Customer, idtZString, 13)          \
  F(DoNotUseEndField, idtByte, 121)

#define ZV_SOBATCH_FIELDS(F)              \
  ZV_SIMPLE_RECORD_HEADER(F)              \
  F(HeadId, idtLongInt, 4)                \
  F(LedgerCodeType, idtLongInt, 4)        \
  F(LedgerCode, idtZString, 5)            \
  F(Description, idtZString, 31)          \
  F(GLAccountNumber, idtZString, 11)      \
  F(Dim1, idtZString, 13)                 \
  F(Dim2, idtZString, 13)                 \
  F(Dim3, idtZString, 13)                 \
  F(Reference, idtZString, 13)            \
  F(AmountWithoutTax, idtDouble, 8)       \
  F(TaxAmount, idtDouble, 8)              \
  F(AmountWithTax, idtDouble, 8)          \
  F(DoNotUseEndField, idtByte, 100)

extern const TzvTableLayout kSOJournalHeadLayout;        // SOJHEAD, table id 8964, 353 bytes
extern const TzvTableLayout kSOPostedJournalHeadLayout;  // SOPJHEAD, table id 8967
extern const TzvTableLayout kSOJournalLineLayout;        // SOJLINE, table id 8965, 240 bytes
extern const TzvTableLayout kSOPostedJournalLineLayout;  // SOPJLINE, table id 8968
extern const TzvTableLayout kSOBatchLayout;              // SOBATCH, table id 8966, 333 bytes

ZV_LAYOUT_OBJECT(SOJournalHeadObject, kSOJournalHeadLayout, ZV_SOJOURNALHEAD_FIELDS)
ZV_LAYOUT_OBJECT(SOJournalLineObject, kSOJournalLineLayout, ZV_SOJOURNALLINE_FIELDS)
ZV_LAYOUT_OBJECT(SOBatchObject, kSOBatchLayout, ZV_SOBATCH_FIELDS)

extern const TzvTableClassInfo k_TTableSOJournalHeadClass;
extern const TzvTableClassInfo k_TTableSOPostedJournalHeadClass;
extern const TzvTableClassInfo k_TTableSOJournalLineClass;
extern const TzvTableClassInfo k_TTableSOPostedJournalLineClass;
extern const TzvTableClassInfo k_TTableSOBatchClass;

// "SOJHEAD.DAT" in the company folder: index 0 RecordId, 1 Code, 2 Description, 3 (UserName,
// Code), 4 (UserName, CreatedDate), 5 (Posted, UserName, CreatedDate). Voucher is right-justified.
// A head never passes the generic delete check; deleting it directly takes its lines (each with
// its own delete) and, for an open journal, its batch rows, in one transaction.
class _TTableSOJournalHead : public TzvRecordTable<SOJournalHeadObject, _BaseHeadTable> {
public:
  explicit _TTableSOJournalHead(TzvDatabase* database = nullptr);

  bool CanDelete(std::string& errorText) override { (void)errorText; return false; }
  bool DetailNeedRefresh() override { return false; }
  // The posted line class for a posted head, else the journal line class.
  TzvTableClass DetailTableClass() const;
  // A line posted or deleted makes an open journal unchecked and unprinted again.
  void RefresHeadFields(_BaseLineTable& line, bool deleting) override;
  // Clears the header of a head being inserted; its lines start at 1.
  void ClearHeadForInsertLines(bool zeroTotals);

protected:
  void DoCreateFields() override;
  void InternalDelete() override;
};

// "SOPJHEAD.DAT": the posted journals.
class _TTableSOPostedJournalHead : public _TTableSOJournalHead {
public:
  explicit _TTableSOPostedJournalHead(TzvDatabase* database = nullptr);
};

// "SOJLINE.DAT": index 0 (HeadId, SequenceNumber), 1 InvoiceNumber. SoHeadId shows the RecordId of
// the line's posted invoice; with DoActivateSoHeadFields every field of that head after the record
// header is shown as "SoHead_<name>".
class _TTableSOJournalLine : public TzvRecordTable<SOJournalLineObject, _BaseLineTable> {
public:
  explicit _TTableSOJournalLine(TzvDatabase* database = nullptr);
  ~_TTableSOJournalLine() override;

  bool DoActivateSoHeadFields() const { return fDoActivateSoHeadFields; }
  // Only while the table is closed; raises "Error _TTableSOJournalLine.ActivateSoHeadFields".
  void SetActivateSoHeadFields(bool value);
  // Set while a posting run deletes lines: their invoices are left as they are.
  bool InSoJournalPosting = false;
  _TTableSoPostedHead& CreateTableSoPostedHead();

protected:
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;
  // Puts the line's invoices back (not transferred); for a posted journal also deletes the ledger
  // journal the transfer made. Only invoices of this journal's transfer are touched (see .cpp).
  void InternalDelete() override;

private:
  bool fDoActivateSoHeadFields = false;
  std::unique_ptr<_TTableSoPostedHead> fPostedHead;
};

// "SOPJLINE.DAT": the lines of the posted journals.
class _TTableSOPostedJournalLine : public _TTableSOJournalLine {
public:
  explicit _TTableSOPostedJournalLine(TzvDatabase* database = nullptr);
};

// "SOBATCH.DAT": index 0 RecordId, 1 (HeadId, LedgerCodeType, LedgerCode, GLAccountNumber, Dim1,
// Dim2, Dim3, Reference).
class _TTableSOBatch : public TzvRecordTable<SOBatchObject> {
public:
  static constexpr int kByHeadLedgerCode = 1;  // HeadId, LedgerCodeType, LedgerCode, ...

  explicit _TTableSOBatch(TzvDatabase* database = nullptr);
};

}  // namespace zv
