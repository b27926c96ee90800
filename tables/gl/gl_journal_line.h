// General-ledger journal lines: one posting row of a journal that books an amount to a GL account,
// directly or through a sub-ledger record (customer, vendor, job, fixed asset, supporter), with
// VAT code, dimensions, currency and an optional offset account. Storing a line splits its VAT
// off into a VAT line at the next sequence number and writes its offset line after that, in one
// transaction; deleting it takes them along. The open lines in the company's "GLJLINE.DAT"; posted
// lines in "GLPJLINE.DAT", which has the same layout.
//
// The class's members live in gl_journal_line.cpp (record, defaults, field rules, display
// lookups), gl_journal_line_post.cpp (post and delete), gl_journal_line_validate.cpp (validation)
// and gl_journal_line_assign.cpp (copies into ledger and sub-ledger rows).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/base/document_headers.h"
#include "tables/base/head_line_base.h"
#include "tables/record_table.h"

namespace zv {

class _TTableGLJournalHead;
class GLAccountObject;
class GLTransObject;
class ARTransObject;
class APTransObject;
class PJTransObject;
struct TTaxLineRec;

#define ZV_GLJLINE_FIELDS(F)                 \
  ZV_LINE_RECORD_HEADER(F)                   \
  F(JournalDate, idtDate, 4)                 \
  F(Voucher, idtZString, 21)                 \
  F(JournalType, idtCombo, 1, 23)            \
  F(Code, idtCombo, 1)                       \
  F(SubAccount, idtZString, 21)              \
  F(Account, idtZString, 21)                 \
  F(Text, idtZString, 51)                    \
  F(Reference, idtZString, 21)               \
  F(InvoiceNumber, idtZString, 21)           \
  F(DueDate, idtDate, 4)                     \
  F(TaxCode, idtZString, 5)                  \
  F(TaxGroup, idtCombo, 1)                   \
  F(TaxPercent, idtDouble, 8)                \
  F(DebCred, idtCombo, 1)                    \
  F(Amount, idtDouble, 8)                    \
  F(InputAmount, idtDouble, 8)               \
  F(Dim1, idtZString, 11)                    \
  F(Dim2, idtZString, 11)                    \
  F(Dim3, idtZString, 11)                    \
  F(AllocateLevel, idtZString, 11)           \
  F(CurrencyCode, idtZString, 5)             \
  F(Exchange, idtDouble, 8)                  \
  F(CurAmount, idtDouble, 8)                 \
  F(ExchAdjusted, idtBoolean, 1)             \
  F(RevJournalType, idtCombo, 1)             \
  F(RevAccount, idtZString, 21)              \
  F(RevDim1, idtZString, 11)                 \
  F(Deleted, idtBoolean, 1)                  \
  F(ErrorInLine, idtBoolean, 1)              \
  F(Krofunumer, idtZString, 21)              \
  F(MixedBuisnessRatio, idtDouble, 8)        \
  F(Quantity, idtDouble, 8)                  \
  F(NumberOfQuantity, idtDouble, 8)          \
  F(QuantityUnitCode, idtZString, 11)        \
  F(OCRBank, idtZString, 5)                  \
  F(OCRBankAccount, idtZString, 11)          \
  F(OCRBankAccType, idtZString, 3)           \
  F(OCRPaymentReference, idtZString, 13)     \
  F(OCRSlipNumber, idtZString, 9)            \
  F(OCRDate, idtDate, 4)                     \
  F(UseOCR, idtBoolean, 1)                   \
  F(TypeOfPaymentSlip, idtLongInt, 4)        \
  F(FixedAssetPersIdNumber, idtZString, 11)  \
  F(FixedAssetPostpGainLoss, idtBoolean, 1)  \
  F(FixedAssetPostpGroup, idtZString, 11)    \
  F(ContractBuisnessRatio, idtDouble, 8)     \
  F(PjEmployer, idtZString, 13)              \
  F(PjItemCode, idtZString, 21)              \
  F(PjAmount, idtDouble, 8)                  \
  F(PjPhaseId, idtZString, 11)               \
  F(PjTaskId, idtZString, 11)                \
  F(PercentageOfVATUsed, idtDouble, 8)       \
  F(ValidExtSeq, idtBoolean, 1)              \
  F(ExtSeqNumber, idtLongInt, 4)             \
  F(GlExportDate, idtDate, 4)                \
  F(PjProjectNumber, idtZString, 13)         \
  F(PostOriginCode, idtLongInt, 4)           \
  F(BatchId, idtLongInt, 4)                  \
  F(SumGLTransSeqNumber, idtDouble, 8)       \
  F(MiscTransRecordId, idtLongInt, 4)        \
  F(JobRequestId, idtZString, 21)            \
  F(CustLedgerCode, idtZString, 5)           \
  F(DoNotUseEndField, idtByte, 1)

extern const TzvTableLayout kGLJournalLineLayout;        // GLJLINE, table id 8194
extern const TzvTableLayout kGLPostedJournalLineLayout;  // GLPJLINE, table id 8198, same layout

ZV_LAYOUT_OBJECT(GLJournalLineObject, kGLJournalLineLayout, ZV_GLJLINE_FIELDS)

extern const TzvTableClassInfo k_TTableGLJournalLineClass;
extern const TzvTableClassInfo k_TTableGLPostedJournalLineClass;

// "GLJLINE.DAT" in the company folder, table id 8194. Index 0 is (HeadId, SequenceNumber) and numbers
// new lines with wide gaps, so that n + 1 to n + 3 stay free for a line's VAT line, its offset line
// and the offset line's VAT line; index 4 is (Account, JournalDate). Its head is a
// _TTableGLJournalHead. Failures raise zv::Exception or the engine's errors; every post and delete
// of a line is all or nothing. Used on the thread of its database.
class _TTableGLJournalLine : public TzvRecordTable<GLJournalLineObject, _BaseLineTable> {
public:
  static constexpr int kByAccountJournalDate = 4;
  // The memo of a line: the head's memo row of the line's fixed sequence number on this page.
  static constexpr int32_t kMemoPageId = 100;

  explicit _TTableGLJournalLine(TzvDatabase* database = nullptr);
  ~_TTableGLJournalLine() override;

  // The line's head: the linked one, else one made, opened and owned by this table (a posted head
  // for a posted line). Raises what the line base's GetMaster raises.
  _TTableGLJournalHead* GetMasterTable();

  // A post splits the VAT off into its own line (off in the posted table).
  bool CreateVSKRecord = true;
  // Field rules off.
  bool NoFieldChangeEvent = false;
  // Validation skips the check that the voucher was posted already.
  bool AllowPostedVoucher = false;
  bool DeletingFromHead = false;
  // What the first post or VAT clean-up did: wrote or edited a VAT line, removed one.
  bool VSKRecordWasAdded() const { return fVSKRecordWasAdded; }
  bool VSKRecordWasDeleted() const { return fVSKRecordWasDeleted; }
  // Whether the first standard text asked the entry to stop at the end of the text.
  bool StopInText() const { return fStopInText; }

  // With the field rules off, copies every data field after the record header, and LineType, from
  // the object; takes nothing from the head.
  void AssignObjValues(GLJournalLineObject& fromObj);
  // The view ids of SubAccount, SubaccountInput and InvoiceNumber by the journal type.
  void SetAccountProperties();
  // The account table moved to the line's Account (index 1) and its record object; a missing
  // account leaves an empty record. Raises zv::Exception when the account table is not open.
  GLAccountObject& GetGLAccountObj();
  // Whether the line's account, customer or vendor keeps its amounts in a currency.
  bool CurrencyInUse();
  // Reads the line's memo into the Memo field, left unmodified.
  void RefreshMemoText();

  // Validation: date and account period, the account and the offset account with their VAT code,
  // currency, dimensions and reference, the sub-ledger record, and the payment slip. Errors go
  // through the engine's throw-or-gather step (the first error's field named); warnings are added
  // to `warningMessage` when one is given.
  void Validate(std::vector<std::string>* warningMessage) override;

  // Removes the line's VAT line (n + 1 of LineType 1 or 6): from the line's delete (`fromDelete`)
  // when the line's Code is 1, from a post when the stored Code was 1.
  void DeleteTaxLine(bool fromDelete);
  // Removes the line's offset line (n + 2 of LineType 5) with its own VAT line.
  void DeleteOffsetLine();
  // Deletes the down-payment links of the line's key; gives the links made while the line was
  // inserted (under sequence number 0) the line's key.
  void DeleteDownPaymentLink();
  void UpdateDownPaymentLink();

  // Fill a ledger or sub-ledger row from the current line and its head (which must be linked);
  // the caller holds the target in insert or edit state and posts it. Lookups never raise; a
  // missing job, customer, item or origin row leaves the fields that depend on it as they were.
  void AssignTo(GLTransObject& target);
  void AssignTo(ARTransObject& target);
  void AssignTo(APTransObject& target);
  void AssignTo(PJTransObject& target);

protected:
  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  void InternalOpen() override;
  void DoOnNewRecord() override;
  void DoAfterScroll() override;
  void DoAfterEdit() override;
  void InternalCancel() override;
  void DoFieldChange(TzvField& field) override;
  void DoOnLookupfields() override;
  void InternalPost() override;
  void InternalDelete() override;

private:
  // Field rules.
  void FieldRules(TzvField& field);
  void SetExchange();
  void HandleDimensions(int dimension, bool customerGroupFound, bool vendorGroupFound);
  void ApplyStandardText();
  // Post steps.
  void EditExtendedLine();
  void AssignTaxRec(TTaxLineRec& rec);
  void PostIt(double inputAmount);
  void AddEditTaxLine(const TTaxLineRec& tax);
  void AddEditOffsetLine();
  // The helper line table linked to this line's head (and this table unlinked) for `work`; the
  // links are set back and the helper's VAT creation switched on again however it ends.
  template <class F>
  void WithHelper(bool createVSK, F&& work);
  // Validation steps.
  void CheckAccount(const std::string& account, TzvField* accountField, TzvField* dim1Field, TzvField* dim2Field,
                    TzvField* dim3Field, const std::string& taxCode, const std::string& prefix,
                    std::vector<std::string>* warnings, std::string& messages, TField*& first);
  void CheckAccountType(std::vector<std::string>* warnings, std::string& messages, TField*& first);
  // A supporter line's gift type, event and appeal (the appeal linked to the line's fund).
  void CheckDonation(std::string& messages, TField*& first);
  void CheckJob(const std::string& job, TField* jobField, std::vector<std::string>* warnings, std::string& messages,
                TField*& first);
  void CheckProjectPosting(std::string& messages, TField*& first);
  void CheckPaymentSlip(std::string& messages, TField*& first);

  _TTableGLJournalLine& CreateJournalLineTable();
  TzvTable& CreateGeLinksTable();
  TzvTable& CreateTableARTrans();
  TzvTable& ExtendedLineTable();

  std::unique_ptr<_TTableGLJournalLine> fJournalLineTable;
  std::unique_ptr<TzvTable> fAccountTable;
  std::unique_ptr<TzvTable> fTableGLJournalLineEx;
  std::unique_ptr<TzvTable> fTableGLJournalText;
  std::unique_ptr<TzvTable> fTableGeLinks;
  std::unique_ptr<TzvTable> fTableARTrans;
  bool fVSKRecordWasAdded = false;
  bool fVSKRecordWasDeleted = false;
  bool fStopInText = false;
};

// The posted lines: "GLPJLINE.DAT", table id 8198, read with the definition of "GLJLINE"; their head
// is a posted journal head and a post writes no VAT line.
class _TTableGLPostedJournalLine : public _TTableGLJournalLine {
public:
  explicit _TTableGLPostedJournalLine(TzvDatabase* database = nullptr);
};

}  // namespace zv
