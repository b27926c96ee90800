// The posted member-payment journal heads of the membership module's payment journals received
// from employers (company folder). Only what the bank transfer of member payments needs of them
// so far: the record, its keys and a bare class.
#pragma once

#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_MEPAYMENTHEAD_FIELDS(F)        \
  F(RecordId, idtLongInt, 4)              \
  F(LineCounter, idtLongInt, 4)           \
  F(InUse, idtBoolean, 1)                 \
  F(InUseBy, idtZString, 21)              \
  F(HeadType, idtByte, 1)                 \
  F(FixedFiller, idtMemo, 13, 0, true)    \
  F(RecordCreator, idtZString, 21)        \
  F(RecordCreated, idtTimeStamp, 8)       \
  F(RecordModifier, idtZString, 21)       \
  F(RecordModified, idtTimeStamp, 8)      \
  F(Customer, idtZString, 13)             \
  F(Description, idtZString, 51)          \
  F(WorkplaceIdFrom, idtZString, 13)      \
  F(WorkplaceIdTo, idtZString, 13)        \
  F(ThePeriodId, idtZString, 7)           \
  F(JournalType, idtLongInt, 4)           \
  F(TheSortIndex, idtLongInt, 4)          \
  F(StateBudgetNumber, idtZString, 11)    \
  F(JanuaryPayed, idtBoolean, 1)          \
  F(FebuaryPayed, idtBoolean, 1)          \
  F(MarchPayed, idtBoolean, 1)            \
  F(AprilPayed, idtBoolean, 1)            \
  F(MayPayed, idtBoolean, 1)              \
  F(JunePayed, idtBoolean, 1)             \
  F(JulyPayed, idtBoolean, 1)             \
  F(AugustPayed, idtBoolean, 1)           \
  F(SeptemberPayed, idtBoolean, 1)        \
  F(OctoberPayed, idtBoolean, 1)          \
  F(NovemberPayed, idtBoolean, 1)         \
  F(DesemberPayed, idtBoolean, 1)         \
  F(JournalFixedSeqNumber, idtLongInt, 4) \
  F(ReceiverId, idtZString, 13)           \
  F(JournalStatus, idtLongInt, 4)         \
  F(TotalAmount, idtDouble, 8)            \
  F(DateReceived, idtDate, 4)             \
  F(DateFrom, idtDate, 4)                 \
  F(DateTo, idtDate, 4)                   \
  F(DebetCreditCode, idtLongInt, 4)       \
  F(TotalInputAmount, idtDouble, 8)       \
  F(JournalHeadType, idtLongInt, 4)       \
  F(FixedWorkplaceId, idtZString, 13)     \
  F(FixedMonth, idtLongInt, 4)            \
  F(FixedYear, idtLongInt, 4)             \
  F(CompanyGroupId, idtZString, 21)       \
  F(JournalCreateType, idtLongInt, 4)     \
  F(ReceiverDescription, idtZString, 51)  \
  F(SettledAmount, idtDouble, 8)          \
  F(HasBeenUpdated, idtBoolean, 1)        \
  F(FixedVoucher, idtZString, 11)         \
  F(IsReversePayment, idtBoolean, 1)

extern const TzvTableLayout kMEPostedPaymentHeadLayout;  // MEPPHEAD, table id 10509

class MEPostedPaymentHeadObject : public TFieldsBaseObject {
public:
  MEPostedPaymentHeadObject() : TFieldsBaseObject(kMEPostedPaymentHeadLayout) {}
  ZV_RECORD_SLOTS(ZV_MEPAYMENTHEAD_FIELDS)
};

extern const TzvTableClassInfo k_TTableMEPostedPaymentHeadClass;

// "MEPPHEAD.DAT" in the company folder. Index 0 is RecordId; JournalStatus 3 marks a journal
// whose bank transfer is fully paid.
class _TTableMEPostedPaymentHead : public TzvRecordTable<MEPostedPaymentHeadObject> {
public:
  explicit _TTableMEPostedPaymentHead(TzvDatabase* database = nullptr);
};

}  // namespace zv
