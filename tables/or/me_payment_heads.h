// The member-payment journals received from employers (company folder): open and posted heads,
// lines and extra lines (the posted ones in files of their own with the open ones' fields), and the
// container of received payments. Plain stores: the journal work that reads them lies elsewhere.
#pragma once

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/base/posted_table.h"
#include "tables/record_table.h"

namespace zv {

// Written as a macro so that one spelling serves both the open and the posted head object below; a
// field added, resized or moved here changes both. The entries up to FixedFiller declare 4 + 4 + 1
// + 21 + 1 + 13 = 44 bytes, and the four creator and modifier fields another 58. Field names are
// also used as text in key lists and FieldByNameZv calls, so a rename must reach those too.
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

// A line opens with other fields than a head, but its filler of 15 brings the part up to
// FixedFiller to the same size: 4 + 4 + 1 + 5 * 4 + 15 = 44. A field put in before the creator and
// modifier fields has to be taken out of the filler to keep the two alike.
#define ZV_MEPAYMENTLINE_FIELDS(F)        \
  F(HeadId, idtLongInt, 4)                \
  F(SequenceNumber, idtLongInt, 4)        \
  F(LineType, idtByte, 1)                 \
  F(SumLineIdFrom, idtLongInt, 4)         \
  F(SumLineIdTo, idtLongInt, 4)           \
  F(LineFlag, idtLongInt, 4)              \
  F(MemoStatus, idtLongInt, 4)            \
  F(LineFixedSeqNumber, idtLongInt, 4)    \
  F(FixedFiller, idtMemo, 15, 0, true)    \
  F(RecordCreator, idtZString, 21)        \
  F(RecordCreated, idtTimeStamp, 8)       \
  F(RecordModifier, idtZString, 21)       \
  F(RecordModified, idtTimeStamp, 8)      \
  F(MemberNumber, idtZString, 13)         \
  F(MemberName, idtZString, 51)           \
  F(Checked, idtBoolean, 1)               \
  F(Filler, idtMemo, 20, 0, true)

// Holds one amount for one fund, so a line with three funds needs three of these. JournalHeadId
// and JournalFixedLineId tie them to the line; FundRecordId is a number and cannot take the
// textual FundId of the funds table.
#define ZV_MEPAYMENTEXTRALINE_FIELDS(F)   \
  ZV_SIMPLE_RECORD_HEADER(F)              \
  F(JournalHeadId, idtLongInt, 4)         \
  F(JournalFixedLineId, idtLongInt, 4)    \
  F(FundRecordId, idtLongInt, 4)          \
  F(GroupTypeRecordId, idtLongInt, 4)     \
  F(GroupNumber, idtZString, 13)          \
  F(Amount, idtDouble, 8)                 \
  F(FundType, idtLongInt, 4)              \
  F(Filler, idtMemo, 20, 0, true)

// The fields from Customer to ReceiverDescription repeat fields of the payment head with the same
// types and sizes, so a value that fits one fits the other. Widen them in both lists together. The
// head's month flags, workplaces and settled amount have no place here.
#define ZV_MEPAYMENTSCONTAINER_FIELDS(F)  \
  ZV_SIMPLE_RECORD_HEADER(F)              \
  F(Customer, idtZString, 13)             \
  F(Description, idtZString, 51)          \
  F(JournalFixedSeqNumber, idtLongInt, 4) \
  F(ReceiverId, idtZString, 13)           \
  F(JournalStatus, idtLongInt, 4)         \
  F(TotalAmount, idtDouble, 8)            \
  F(DateReceived, idtDate, 4)             \
  F(DebetCreditCode, idtLongInt, 4)       \
  F(TotalInputAmount, idtDouble, 8)       \
  F(JournalHeadType, idtLongInt, 4)       \
  F(FixedMonth, idtLongInt, 4)            \
  F(FixedYear, idtLongInt, 4)             \
  F(CompanyGroupId, idtZString, 21)       \
  F(JournalCreateType, idtLongInt, 4)     \
  F(ReceiverDescription, idtZString, 51)  \
  F(DoNotUseEndField, idtByte, 1)

// Declared extern so that the sources share one definition of each layout; a const object at
// namespace scope would otherwise be private to each source file.
extern const TzvTableLayout kMEPaymentHeadLayout;              // MEPHEAD, table id 10504
extern const TzvTableLayout kMEPaymentLineLayout;              // MEPLINE, table id 10505
extern const TzvTableLayout kMEPaymentExtraLineLayout;         // MEPLEXT, table id 10508
extern const TzvTableLayout kMEPostedPaymentHeadLayout;        // MEPPHEAD, table id 10509
extern const TzvTableLayout kMEPostedPaymentLineLayout;        // MEPPLINE, table id 10510
extern const TzvTableLayout kMEPostedPaymentExtraLineLayout;   // MEPPLEXT, table id 10511
extern const TzvTableLayout kMEPaymentsContainerLayout;        // MEPACONT, table id 10517

// Open and posted objects get the same field list but different layouts, which keeps the two files
// apart while their records stay alike field for field.
ZV_LAYOUT_OBJECT(MEPaymentHeadObject, kMEPaymentHeadLayout, ZV_MEPAYMENTHEAD_FIELDS)
ZV_LAYOUT_OBJECT(MEPostedPaymentHeadObject, kMEPostedPaymentHeadLayout, ZV_MEPAYMENTHEAD_FIELDS)
ZV_LAYOUT_OBJECT(MEPaymentLineObject, kMEPaymentLineLayout, ZV_MEPAYMENTLINE_FIELDS)
ZV_LAYOUT_OBJECT(MEPostedPaymentLineObject, kMEPostedPaymentLineLayout, ZV_MEPAYMENTLINE_FIELDS)
ZV_LAYOUT_OBJECT(MEPaymentExtraLineObject, kMEPaymentExtraLineLayout, ZV_MEPAYMENTEXTRALINE_FIELDS)
ZV_LAYOUT_OBJECT(MEPostedPaymentExtraLineObject, kMEPostedPaymentExtraLineLayout, ZV_MEPAYMENTEXTRALINE_FIELDS)
ZV_LAYOUT_OBJECT(MEPaymentsContainerObject, kMEPaymentsContainerLayout, ZV_MEPAYMENTSCONTAINER_FIELDS)

extern const TzvTableClassInfo k_TTableMEPaymentHeadClass;
// The names are made of k, the class name and Class, so renaming a table class renames its entry
// here too.
extern const TzvTableClassInfo k_TTableMEPaymentLineClass;
extern const TzvTableClassInfo k_TTableMEPaymentExtraLineClass;
extern const TzvTableClassInfo k_TTableMEPostedPaymentHeadClass;
extern const TzvTableClassInfo k_TTableMEPostedPaymentLineClass;
extern const TzvTableClassInfo k_TTableMEPostedPaymentExtraLineClass;
extern const TzvTableClassInfo k_TTableMEPaymentsContainerClass;

// "MEPHEAD.DAT". Index 0 is RecordId, 1 the journal's number JournalFixedSeqNumber, 2 (Customer,
// ThePeriodId); Customer and the workplace range are right-justified numbers.
class _TTableMEPaymentHead : public TzvRecordTable<MEPaymentHeadObject> {
public:
  // Index constants are positions in the layout's key list, counted from 0; moving a key there
  // without changing them would make callers search by another field.
  static constexpr int kByRecordId = 0;
  // The journal's number ("Skilagrein númer"); two heads may carry one number.
  static constexpr int kByJournalFixedSeqNumber = 1;

  explicit _TTableMEPaymentHead(TzvDatabase* database = nullptr);
  // Takes the layout from outside, so the class can also serve a file that has the same fields
  // under another name.
  _TTableMEPaymentHead(TzvDatabase* database, const TzvTableLayout& layout);

protected:
  // Right justification is set here because the fields first exist once the base version has run.
  void DoCreateFields() override;
};

// "MEPLINE.DAT": index 0 (HeadId, SequenceNumber); MemberNumber right-justified.
class _TTableMEPaymentLine : public TzvRecordTable<MEPaymentLineObject> {
public:
  // A head's lines lie side by side in this index, in their order: head 7 gives (7, 1), (7, 2),
  // (7, 3) before head 8 begins.
  static constexpr int kByHeadIdSequenceNumber = 0;

  explicit _TTableMEPaymentLine(TzvDatabase* database = nullptr);
  _TTableMEPaymentLine(TzvDatabase* database, const TzvTableLayout& layout);

protected:
  void DoCreateFields() override;
};

// "MEPLEXT.DAT": the fund amounts of a line, index 1 (JournalHeadId, JournalFixedLineId).
class _TTableMEPaymentExtraLine : public TzvRecordTable<MEPaymentExtraLineObject> {
public:
  // Gathers the amounts of one line; the journal comes first, so the amounts of a whole journal
  // also form one range.
  static constexpr int kByJournalHeadIdJournalFixedLineId = 1;

  explicit _TTableMEPaymentExtraLine(TzvDatabase* database = nullptr);
  _TTableMEPaymentExtraLine(TzvDatabase* database, const TzvTableLayout& layout);
};

// "MEPPHEAD.DAT" in the company folder. Index 0 is RecordId; JournalStatus 3 marks a journal
// whose bank transfer is fully paid.
class _TTableMEPostedPaymentHead : public TzvPostedTable<_TTableMEPaymentHead, MEPostedPaymentHeadObject> {
public:
  explicit _TTableMEPostedPaymentHead(TzvDatabase* database = nullptr);
};

// "MEPPLINE.DAT", the open lines' fields.
class _TTableMEPostedPaymentLine : public TzvPostedTable<_TTableMEPaymentLine, MEPostedPaymentLineObject> {
public:
  explicit _TTableMEPostedPaymentLine(TzvDatabase* database = nullptr);
};

// "MEPPLEXT.DAT", the open extra lines' fields.
class _TTableMEPostedPaymentExtraLine
    : public TzvPostedTable<_TTableMEPaymentExtraLine, MEPostedPaymentExtraLineObject> {
public:
  explicit _TTableMEPostedPaymentExtraLine(TzvDatabase* database = nullptr);
};

// Received payments: index 1 JournalFixedSeqNumber.
class _TTableMEPaymentsContainer : public TzvRecordTable<MEPaymentsContainerObject> {
public:
  // No constant is declared for index 1, so a search by journal number names it by its position.
  explicit _TTableMEPaymentsContainer(TzvDatabase* database = nullptr);
};

}  // namespace zv
