// The head of a general-ledger journal: its code and description, type and state, account period
// and running totals. Declared here with its keys so that installations carry the file and the
// ledger's checks can tell the system's own balance journals; the journal's head rules (totals,
// defaults, the posted copies) come with the journal lines.
#pragma once

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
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

extern const TzvTableLayout kGLJournalHeadLayout;  // GLJHEAD, table id 8193

class GLJournalHeadObject : public TFieldsBaseObject {
public:
  GLJournalHeadObject() : TFieldsBaseObject(kGLJournalHeadLayout) {}
  ZV_RECORD_SLOTS(ZV_GLJHEAD_FIELDS)
};

extern const TzvTableClassInfo k_TTableGLJournalHeadClass;

// "GLJHEAD.DAT" in the company folder, table id 8193. Index 1 is (Code, RecordId), 2 AccountPeriod.
class _TTableGLJournalHead : public TzvRecordTable<GLJournalHeadObject> {
public:
  explicit _TTableGLJournalHead(TzvDatabase* database = nullptr);
};

}  // namespace zv
