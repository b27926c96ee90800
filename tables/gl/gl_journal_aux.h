// The ledger's smaller tables around journals and VAT returns: rows handed to an outside ledger,
// pre-journal lines, the results of electronic VAT returns, standard journal texts and item
// sales-tax groups. Most are plain stores; the journal texts validate their rows, and a VAT result
// takes its links with it when deleted.
#pragma once

#include <string>
#include <vector>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/base/document_headers.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_GLEXPTRA_FIELDS(F)         \
  ZV_SIMPLE_RECORD_HEADER(F)          \
  F(HeadId, idtInteger, 4)            \
  F(SequenceNumber, idtDouble, 8)     \
  F(Account, idtZString, 21)          \
  F(SubAccount, idtZString, 21)       \
  F(Dim1, idtZString, 11)             \
  F(Dim2, idtZString, 11)             \
  F(Dim3, idtZString, 11)             \
  F(JournalDate, idtDate, 4)          \
  F(Voucher, idtZString, 21)          \
  F(JournalType, idtCombo, 1)         \
  F(Text, idtZString, 51)             \
  F(Reference, idtZString, 21)        \
  F(Amount, idtDouble, 8)             \
  F(InputAmount, idtDouble, 8)        \
  F(AccountSymbol, idtZString, 21)    \
  F(JournalRecordId, idtInteger, 4)   \
  F(RecordType, idtCombo, 1)

#define ZV_GLPREJOU_FIELDS(F)         \
  ZV_LINE_RECORD_HEADER(F)            \
  F(JournalDate, idtDate, 4)          \
  F(Voucher, idtZString, 21)          \
  F(JournalType, idtCombo, 1)         \
  F(SubAccount, idtZString, 21)       \
  F(Account, idtZString, 21)          \
  F(Text, idtZString, 51)             \
  F(Reference, idtZString, 21)        \
  F(DebCred, idtCombo, 1)             \
  F(Amount, idtDouble, 8)             \
  F(Dim1, idtZString, 11)             \
  F(Dim2, idtZString, 11)             \
  F(Dim3, idtZString, 11)             \
  F(CurrencyCode, idtZString, 5)      \
  F(Exchange, idtDouble, 8)           \
  F(CurAmount, idtDouble, 8)          \
  F(ExchAdjusted, idtBoolean, 1)      \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_GLVATRES_FIELDS(F)         \
  ZV_SIMPLE_RECORD_HEADER(F)          \
  F(VATNumber, idtZString, 21)        \
  F(PeriodFrom, idtDate, 4)           \
  F(PeriodTo, idtDate, 4)             \
  F(Revenue245, idtDouble, 8)         \
  F(Revenue14, idtDouble, 8)          \
  F(Revenue7, idtDouble, 8)           \
  F(Revenue0, idtDouble, 8)           \
  F(VATOut, idtDouble, 8)             \
  F(VATIn, idtDouble, 8)              \
  F(SendDate, idtDate, 4)             \
  F(Balance, idtDouble, 8)            \
  F(GbVatOutBox1, idtDouble, 8)       \
  F(GbVatOutBox2, idtDouble, 8)       \
  F(GbVatOutBox3, idtDouble, 8)       \
  F(GbVatInBox4, idtDouble, 8)        \
  F(GbVatNetBox5, idtDouble, 8)       \
  F(GbRevenueBox6, idtDouble, 8)      \
  F(GbPurchaseBox7, idtDouble, 8)     \
  F(GbECSaleBox8, idtDouble, 8)       \
  F(GbECPurchaseBox9, idtDouble, 8)   \
  F(PeriodKey, idtZString, 11)        \
  F(PaymentIndicator, idtZString, 11) \
  F(FormBundleNumber, idtZString, 21) \
  F(Reconciled, idtBoolean, 1)        \
  F(ReportStatus, idtCombo, 1)        \
  F(VATNumberEx, idtZString, 21)      \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_GLJTEXT_FIELDS(F)          \
  ZV_SIMPLE_RECORD_HEADER(F)          \
  F(Code, idtZString, 11)             \
  F(Text, idtZString, 51)             \
  F(Dim1, idtZString, 11)             \
  F(Account, idtZString, 21)          \
  F(StopOnEndOfText, idtBoolean, 1)   \
  F(Dim2, idtZString, 11)             \
  F(Dim3, idtZString, 11)             \
  F(Reference, idtZString, 21)        \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_GLISTHEA_FIELDS(F)         \
  ZV_SIMPLE_RECORD_HEADER(F)          \
  F(Code, idtZString, 11)             \
  F(Description, idtZString, 51)      \
  F(TaxCategory, idtZString, 11)      \
  F(NonTaxReason, idtZString, 81)     \
  F(DoNotUseEndField, idtByte, 1)

extern const TzvTableLayout kGlExportTransLayout;              // GLEXPTRA, table id 8216
extern const TzvTableLayout kGLPreJournalLineLayout;           // GLPREJOU, table id 8230
extern const TzvTableLayout kGLElectronicVATResultsLayout;     // GLVATRES, table id 8231
extern const TzvTableLayout kGLJournalTextLayout;              // GLJTEXT, table id 8204
extern const TzvTableLayout kGLItemSalesTaxGroupHeadLayout;    // GLISTHEA, table id 8238

class GlExportTransObject : public TFieldsBaseObject {
public:
  GlExportTransObject() : TFieldsBaseObject(kGlExportTransLayout) {}
  ZV_RECORD_SLOTS(ZV_GLEXPTRA_FIELDS)
};

class GLPreJournalLineObject : public TFieldsBaseObject {
public:
  GLPreJournalLineObject() : TFieldsBaseObject(kGLPreJournalLineLayout) {}
  ZV_RECORD_SLOTS(ZV_GLPREJOU_FIELDS)
};

class GLElectronicVATResultsObject : public TFieldsBaseObject {
public:
  GLElectronicVATResultsObject() : TFieldsBaseObject(kGLElectronicVATResultsLayout) {}
  ZV_RECORD_SLOTS(ZV_GLVATRES_FIELDS)
};

class GLJournalTextObject : public TFieldsBaseObject {
public:
  GLJournalTextObject() : TFieldsBaseObject(kGLJournalTextLayout) {}
  ZV_RECORD_SLOTS(ZV_GLJTEXT_FIELDS)
};

class GLItemSalesTaxGroupHeadObject : public TFieldsBaseObject {
public:
  GLItemSalesTaxGroupHeadObject() : TFieldsBaseObject(kGLItemSalesTaxGroupHeadLayout) {}
  ZV_RECORD_SLOTS(ZV_GLISTHEA_FIELDS)
};


extern const TzvTableClassInfo k_TTableGlExportTransClass;
extern const TzvTableClassInfo k_TTableGLPreJournalLineClass;
extern const TzvTableClassInfo k_TTableGLElectronicVATResultsClass;
extern const TzvTableClassInfo k_TTableGLJournalTextClass;
extern const TzvTableClassInfo k_TTableGLItemSalesTaxGroupHeadClass;

// "GLEXPTRA.DAT": ledger rows as handed to an outside ledger. Index 1 is (HeadId, SequenceNumber),
// so the export rows of one posted line are found by both.
class _TTableGlExportTrans : public TzvRecordTable<GlExportTransObject> {
public:
  static constexpr int kByHeadIdSequenceNumber = 1;

  explicit _TTableGlExportTrans(TzvDatabase* database = nullptr);
};

// "GLPREJOU.DAT": lines prepared for a journal; index 0 is (HeadId, SequenceNumber).
class _TTableGLPreJournalLine : public TzvRecordTable<GLPreJournalLineObject> {
public:
  explicit _TTableGLPreJournalLine(TzvDatabase* database = nullptr);
};

// "GLVATRES.DAT": the results of electronic VAT returns; index 1 is (VATNumber, PeriodFrom). In
// Iceland the nine boxes of the other country's return are hidden, elsewhere the Icelandic sums.
// Deleting a result deletes its links to the ledger rows it covered, in one transaction.
class _TTableGLElectronicVATResults : public TzvRecordTable<GLElectronicVATResultsObject> {
public:
  explicit _TTableGLElectronicVATResults(TzvDatabase* database = nullptr);

protected:
  void DoCreateFields() override;
  void InternalDelete() override;
};

// "GLJTEXT.DAT": standard journal texts by code (index 1), with the account and dimensions a line
// of that text takes. The text keeps its trailing blanks.
class _TTableGLJournalText : public TzvRecordTable<GLJournalTextObject> {
public:
  static constexpr int kByCode = 1;

  explicit _TTableGLJournalText(TzvDatabase* database = nullptr);
  // A code and a text; an account that exists and takes postings; dimensions that exist.
  // Messages are collected and raised once, on the first field in error.
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
};

// "GLISTHEA.DAT": item sales-tax groups by code (index 1).
class _TTableGLItemSalesTaxGroupHead : public TzvRecordTable<GLItemSalesTaxGroupHeadObject> {
public:
  explicit _TTableGLItemSalesTaxGroupHead(TzvDatabase* database = nullptr);
};

}  // namespace zv
