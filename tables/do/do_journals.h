// The donations' journals: donor journals (head and lines) and their posted copies in files of
// their own, and the tax-rebate claims (head and lines, the lines showing the supporter's and the
// fund's names). Plain stores: the journal work that fills and posts them lies elsewhere.
#pragma once

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/base/document_headers.h"
#include "tables/base/posted_table.h"
#include "tables/record_table.h"

namespace zv {

// The donor journal head and the tax-rebate head both begin with this list, so a change here
// alters those two records and the posted head together. F is called for each field with its name,
// storage type and size in bytes; the sizes add up to 102. FixedFiller passes two arguments more
// than the others, so a macro handed in as F has to accept both forms.
#define ZV_DO_HEAD_RECORD_HEADER(F)      \
  F(RecordId, idtLongInt, 4)             \
  F(LineCounter, idtLongInt, 4)          \
  F(InUse, idtBoolean, 1)                \
  F(InUseBy, idtZString, 21)             \
  F(HeadType, idtByte, 1)                \
  F(FixedFiller, idtMemo, 13, 0, true)   \
  F(RecordCreator, idtZString, 21)       \
  F(RecordCreated, idtTimeStamp, 8)      \
  F(RecordModifier, idtZString, 21)      \
  F(RecordModified, idtTimeStamp, 8)

// One list serves the live and the posted head, so a field added here appears in both records and
// the two keep matching. The size of a zero-terminated string counts the terminator: Supporter
// with 13 bytes holds twelve characters, the limit that the supporter's Validate sets for a
// number. Fund, Appeal and GiftType have the 11 bytes that do_registers.h gives FundCode,
// AppealCode and GiftType, and must be widened together with them.
#define ZV_DOJHEAD_FIELDS(F)                    \
  ZV_DO_HEAD_RECORD_HEADER(F)                   \
  F(BatchId, idtLongInt, 4)                     \
  F(Description, idtZString, 51)                \
  F(JournalType, idtLongInt, 4)                 \
  F(Status, idtLongInt, 4)                      \
  F(AccountPeriod, idtZString, 7)               \
  F(ReceivingDate, idtDate, 4)                  \
  F(Supporter, idtZString, 13)                  \
  F(Fund, idtZString, 11)                       \
  F(Appeal, idtZString, 11)                     \
  F(Event, idtZString, 11)                      \
  F(PaymentMode, idtLongInt, 4)                 \
  F(GiftType, idtZString, 11)                   \
  F(LineAmount, idtDouble, 8)                   \
  F(Amount, idtDouble, 8)                       \
  F(BalanceAmount, idtDouble, 8)                \
  F(PayInSLipReference, idtZString, 21)         \
  F(Checked, idtBoolean, 1)                     \
  F(Comment, idtZString, 51)                    \
  F(BatchVerified, idtBoolean, 1)               \
  F(BatchVerifiedBy, idtZString, 21)            \
  F(BatchVerifiedDate, idtDate, 4)              \
  F(ImportedFromOtherSystem, idtBoolean, 1)     \
  F(Voucher, idtZString, 11)

// Shared by the live and the posted lines. The fields that also occur in the head, such as
// Supporter, Fund, Appeal and GiftType, have the same type and size there, so a value fits in
// either record. Amount and CurAmount are both stored, with CurrencyCode and Exchange beside them.
#define ZV_DOJLINE_FIELDS(F)              \
  ZV_LINE_RECORD_HEADER(F)                \
  F(ReceivingDate, idtDate, 4)            \
  F(Supporter, idtZString, 13)            \
  F(Fund, idtZString, 11)                 \
  F(Appeal, idtZString, 11)               \
  F(Event, idtZString, 11)                \
  F(Amount, idtDouble, 8)                 \
  F(PaymentMode, idtLongInt, 4)           \
  F(GiftType, idtZString, 11)             \
  F(Letter, idtBoolean, 1)                \
  F(CurrencyCode, idtZString, 5)          \
  F(Exchange, idtDouble, 8)               \
  F(CurAmount, idtDouble, 8)              \
  F(ImportReference, idtZString, 31)

// The totals and the counts of transactions and supporters are stored fields, not worked out when
// the head is read, so code that changes a claim's lines has to bring them up to date itself.
#define ZV_DOTRHEAD_FIELDS(F)                   \
  ZV_DO_HEAD_RECORD_HEADER(F)                   \
  F(Description, idtZString, 51)                \
  F(ToDate, idtDate, 4)                         \
  F(DeclarationType, idtLongInt, 4)             \
  F(ExecutionDate, idtDate, 4)                  \
  F(ExecutedBy, idtZString, 21)                 \
  F(TotalTaxRebateAmount, idtDouble, 8)         \
  F(TotalTransactionAmount, idtDouble, 8)       \
  F(NumberOfTransactions, idtLongInt, 4)        \
  F(FirstClaimNumber, idtLongInt, 4)            \
  F(NumberOfSupporters, idtLongInt, 4)          \
  F(CurrencyCode, idtZString, 5)                \
  F(Exchange, idtDouble, 8)                     \
  F(CurTaxRebateAmount, idtDouble, 8)           \
  F(CurTransactionAmount, idtDouble, 8)         \
  F(GATRPrintedDate, idtDate, 4)                \
  F(GATRPrintedBy, idtZString, 21)              \
  F(DoNotUseEndField, idtByte, 1)

// The supporter's number is named SupporterId here but Supporter in the journals, with the same 13
// bytes, so code that copies by field name must map it. The record holds only the codes of
// supporter and fund; their names are not stored.
#define ZV_DOTRLINE_FIELDS(F)                   \
  ZV_LINE_RECORD_HEADER(F)                      \
  F(TransactionRecordId, idtLongInt, 4)         \
  F(TransactionTaxYear, idtLongInt, 4)          \
  F(TransactionAmount, idtDouble, 8)            \
  F(TransactionFund, idtZString, 11)            \
  F(OldGADDeclarationNumber, idtZString, 21)    \
  F(SupporterId, idtZString, 13)                \
  F(TaxRebateAmount, idtDouble, 8)              \
  F(TaxPercentage, idtDouble, 8)                \
  F(CurrencyCode, idtZString, 5)                \
  F(Exchange, idtDouble, 8)                     \
  F(CurTransactionAmount, idtDouble, 8)         \
  F(CurTaxRebateAmount, idtDouble, 8)           \
  F(GADDeclarationString, idtZString, 101)      \
  F(ReceivingDate, idtDate, 4)

// Each of these six layouts also stands in kLayouts in do_module.cpp, and a layout added here
// needs its line there. The posted files have layouts of their own although their field lists
// equal the live ones.
extern const TzvTableLayout kDoDonorJournalHeadLayout;         // DOJHEAD, table id 11010
extern const TzvTableLayout kDoDonorJournalLineLayout;         // DOJLINE, table id 11011
extern const TzvTableLayout kDoPostedDonorJournalHeadLayout;   // DOPJHEAD, table id 11017
extern const TzvTableLayout kDoPostedDonorJournalLineLayout;   // DOPJLINE, table id 11018
extern const TzvTableLayout kDoTaxRebateHeadLayout;            // DOTRHEAD, table id 11020
extern const TzvTableLayout kDoTaxRebateLineLayout;            // DOTRLINE, table id 11021

// Each line binds an object type to one layout and one field list. The posted objects reuse the
// live field lists but are types of their own, bound to the posted layouts.
ZV_LAYOUT_OBJECT(DonorJournalHeadObject, kDoDonorJournalHeadLayout, ZV_DOJHEAD_FIELDS)
ZV_LAYOUT_OBJECT(PostedDonorJournalHeadObject, kDoPostedDonorJournalHeadLayout, ZV_DOJHEAD_FIELDS)
ZV_LAYOUT_OBJECT(DonorJournalLineObject, kDoDonorJournalLineLayout, ZV_DOJLINE_FIELDS)
ZV_LAYOUT_OBJECT(PostedDonorJournalLineObject, kDoPostedDonorJournalLineLayout, ZV_DOJLINE_FIELDS)
ZV_LAYOUT_OBJECT(DoTaxRebateHeadObject, kDoTaxRebateHeadLayout, ZV_DOTRHEAD_FIELDS)
ZV_LAYOUT_OBJECT(DoTaxRebateLineObject, kDoTaxRebateLineLayout, ZV_DOTRLINE_FIELDS)

extern const TzvTableClassInfo k_TTableDoDonorJournalHeadClass;
extern const TzvTableClassInfo k_TTableDoDonorJournalLineClass;
extern const TzvTableClassInfo k_TTableDoPostedDonorJournalHeadClass;
extern const TzvTableClassInfo k_TTableDoPostedDonorJournalLineClass;
extern const TzvTableClassInfo k_TTableDoTaxRebateHeadClass;
extern const TzvTableClassInfo k_TTableDoTaxRebateLineClass;

// Donor journals: index 0 RecordId, 1 BatchId.
class _TTableDoDonorJournalHead : public TzvRecordTable<DonorJournalHeadObject> {
public:
  explicit _TTableDoDonorJournalHead(TzvDatabase* database = nullptr);
  // Takes the layout as an argument, so the same table code can stand on another file with the
  // same fields. The two journal tables have this constructor and a posted counterpart; the
  // tax-rebate tables have neither.
  _TTableDoDonorJournalHead(TzvDatabase* database, const TzvTableLayout& layout);
};

// Donor journal lines: index 0 (HeadId, SequenceNumber), 1 (Supporter, ReceivingDate).
class _TTableDoDonorJournalLine : public TzvRecordTable<DonorJournalLineObject> {
public:
  explicit _TTableDoDonorJournalLine(TzvDatabase* database = nullptr);
  // The same choice of layout as in the head's table, for the lines.
  _TTableDoDonorJournalLine(TzvDatabase* database, const TzvTableLayout& layout);
};

// Built from the live head's table class and the posted record object, so the posted table need
// not repeat what the live class defines.
class _TTableDoPostedDonorJournalHead
    : public TzvPostedTable<_TTableDoDonorJournalHead, PostedDonorJournalHeadObject> {
public:
  // Offers no layout argument, unlike the live class: the posted class is meant for its one file.
  explicit _TTableDoPostedDonorJournalHead(TzvDatabase* database = nullptr);
};

class _TTableDoPostedDonorJournalLine
    : public TzvPostedTable<_TTableDoDonorJournalLine, PostedDonorJournalLineObject> {
public:
  explicit _TTableDoPostedDonorJournalLine(TzvDatabase* database = nullptr);
};

// Tax-rebate claims: index 0 RecordId, 1 ToDate.
class _TTableDoTaxRebateHead : public TzvRecordTable<DoTaxRebateHeadObject> {
public:
  explicit _TTableDoTaxRebateHead(TzvDatabase* database = nullptr);
};

// The claimed transactions: index 0 (HeadId, SequenceNumber), 1 TransactionRecordId, 2
// SupporterId. SupporterName and FundName are shown while active.
class _TTableDoTaxRebateLine : public TzvRecordTable<DoTaxRebateLineObject> {
public:
  explicit _TTableDoTaxRebateLine(TzvDatabase* database = nullptr);

protected:
  void DoCreateFields() override;
  // The two shown names are no part of ZV_DOTRLINE_FIELDS, so they have to be added as fields here
  // before DoOnLookupfields can fill them.
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;
};

}  // namespace zv
