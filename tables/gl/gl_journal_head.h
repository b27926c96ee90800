// The head of a general-ledger journal: its code and description, type and state, account period
// and the running debit and credit totals of its lines. The open journals in the company's
// "GLJHEAD.DAT"; journals moved to history in "GLPJHEAD.DAT", which has the same layout.
#pragma once

#include <memory>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/base/head_line_base.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_GLJHEAD_FIELDS(F)                \
  F(RecordId, idtLongInt, 4)                \
  F(LineCounter, idtLongInt, 4)             \
  F(InUse, idtBoolean, 1)                   \
  F(InUseBy, idtZString, 21)                \
  F(HeadType, idtByte, 1)                   \
  F(FixedFiller, idtMemo, 14, 0, true)      \
  F(RecordCreator, idtZString, 21)          \
  F(RecordCreated, idtTimeStamp, 8)         \
  F(RecordModifier, idtZString, 21)         \
  F(RecordModified, idtTimeStamp, 8)        \
  F(Code, idtZString, 11)                   \
  F(Description, idtZString, 51)            \
  F(JournalType, idtCombo, 1)               \
  F(Status, idtCombo, 1)                    \
  F(CreatedDate, idtTimeStamp, 8)           \
  F(Checked, idtBoolean, 1)                 \
  F(Printed, idtBoolean, 1)                 \
  F(Posted, idtBoolean, 1)                  \
  F(PostedDate, idtDate, 4)                 \
  F(AutoPosting, idtBoolean, 1)             \
  F(TotalDebet, idtDouble, 8)               \
  F(TotalKredit, idtDouble, 8)              \
  F(UserName, idtZString, 21)               \
  F(AccountPeriod, idtZString, 7)           \
  F(CompanyId, idtZString, 9)               \
  F(JournalOpenStatus, idtCombo, 1)         \
  F(JournalMiscType, idtCombo, 1)           \
  F(ExtRecordId, idtInteger, 4)             \
  F(BankAccount, idtInteger, 4)             \
  F(Text, idtZString, 51)                   \
  F(Voucher, idtZString, 21)                \
  F(ReverseBoookingType, idtCombo, 1)       \
  F(BankAccountAmount, idtDouble, 8)        \
  F(AutoIncVoucher, idtBoolean, 1)          \
  F(SumSubAccountAmounts, idtBoolean, 1)    \
  F(Dim1, idtZString, 11)                   \
  F(Dim2, idtZString, 11)                   \
  F(Dim3, idtZString, 11)                   \
  F(DoNotUseEndField, idtByte, 1)

extern const TzvTableLayout kGLJournalHeadLayout;        // GLJHEAD, table id 8193
extern const TzvTableLayout kGLPostedJournalHeadLayout;  // GLPJHEAD, table id 8197, same layout

class GLJournalHeadObject : public TFieldsBaseObject {
public:
  GLJournalHeadObject() : TFieldsBaseObject(kGLJournalHeadLayout) {}
  ZV_RECORD_SLOTS(ZV_GLJHEAD_FIELDS)
};

extern const TzvTableClassInfo k_TTableGLJournalHeadClass;
extern const TzvTableClassInfo k_TTableGLPostedJournalHeadClass;

// "GLJHEAD.DAT" in the company folder, table id 8193. Index 1 is (Code, RecordId), 2 AccountPeriod.
// A document head whose lines are GL journal lines: every post or delete of a line moves its
// TotalDebet or TotalKredit and makes the journal unchecked and unprinted again. A head is deleted
// with its lines, memos and file links in one transaction. Calculated fields: TotalDifference
// (debit less credit) and VoucherBankTransfer (kept as a memo of the head). Used on the thread of
// its database.
class _TTableGLJournalHead : public TzvRecordTable<GLJournalHeadObject, _BaseHeadTable> {
public:
  static constexpr int kByCodeRecordId = 1;

  explicit _TTableGLJournalHead(TzvDatabase* database = nullptr);
  ~_TTableGLJournalHead() override;

  // Editing the head never reloads its lines: they carry nothing of it that changes.
  bool DetailNeedRefresh() override { return false; }
  // The base step (line counter, next number), then the line's Amount in or out of the totals:
  // an edited line's stored amount first taken out, the current one added (post) or taken out
  // (delete); negative amounts count to TotalKredit by their magnitude.
  void RefresHeadFields(_BaseLineTable& line, bool deleting) override;
  // Description required; AccountPeriod, unless "0000", required, existing and open. Messages go
  // through the engine's throw-or-gather step.
  void Validate(std::vector<std::string>* warningMessage) override;
  void ZeroTotals();
  // Copies every field of another head's record (the record header included), then, when asked,
  // zeroes the totals.
  void AssignObjValues(GLJournalHeadObject& fromObj, bool doZeroTotals);
  // A copied head is a new, unchecked, unposted journal.
  void ClearFixedFieldsBeforeInsert(bool clearHeadId) override;
  bool CanDelete(std::string& errorText) override;

protected:
  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  void DoFieldChange(TzvField& field) override;
  void DoOnLookupfields() override;
  void DoOnNewRecord() override;
  void InternalDelete() override;
  void InternalPost() override;

private:
  std::unique_ptr<TzvTable> fJournalTextTable;
};

// The posted journals: "GLPJHEAD.DAT", table id 8197, read with the definition of "GLJHEAD". A new
// posted head takes only the document head's defaults.
class _TTableGLPostedJournalHead : public _TTableGLJournalHead {
public:
  explicit _TTableGLPostedJournalHead(TzvDatabase* database = nullptr);
};

}  // namespace zv
