// The least of the sales journals: the head's layout, keys and a bare class, as far as the open
// journals of a period are asked about. The journal's lines, batches and transfer come later.
#pragma once

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/base/document_headers.h"
#include "tables/record_table.h"

namespace zv {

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

extern const TzvTableLayout kSOJournalHeadLayout;  // SOJHEAD, table id 8964, 353 bytes

ZV_LAYOUT_OBJECT(SOJournalHeadObject, kSOJournalHeadLayout, ZV_SOJOURNALHEAD_FIELDS)

extern const TzvTableClassInfo k_TTableSOJournalHeadClass;

// "SOJHEAD.DAT" in the company folder: index 0 RecordId, 1 Code, 2 Description, 3 (UserName,
// Code), 4 (UserName, CreatedDate), 5 (Posted, UserName, CreatedDate). Voucher is right-justified.
class _TTableSOJournalHead : public TzvRecordTable<SOJournalHeadObject> {
public:
  explicit _TTableSOJournalHead(TzvDatabase* database = nullptr);

protected:
  void DoCreateFields() override;
};

}  // namespace zv
