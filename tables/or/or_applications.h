// Members' applications for the grants of a fund: the application head with its status, amounts,
// attachments and purpose. Its payment and subgroup lines are in or_application_lines.h.
#pragma once

#include <memory>
#include <string>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/record_table.h"

namespace zv {

class TzvDefaultDatabase;
class _TTableORApplicationLine;
class _TTableORApplicationSubGroupLine;

#define ZV_ORAPPLICATIONHEAD_FIELDS(F)        \
  F(RecordId, idtLongInt, 4)                  \
  F(LineCounter, idtLongInt, 4)               \
  F(InUse, idtBoolean, 1)                     \
  F(InUseBy, idtZString, 21)                  \
  F(HeadType, idtLongInt, 4)                  \
  F(FixedFiller, idtMemo, 14, 0, true)        \
  F(RecordCreator, idtZString, 21)            \
  F(RecordCreated, idtTimeStamp, 8)           \
  F(RecordModifier, idtZString, 21)           \
  F(RecordModified, idtTimeStamp, 8)          \
  F(Member, idtZString, 13)                   \
  F(FundCode, idtZString, 11)                 \
  F(Grant, idtZString, 11)                    \
  F(Purpose, idtZString, 51)                  \
  F(Description, idtZString, 61)              \
  F(ApplicationNumber, idtLongInt, 4)         \
  F(Status, idtLongInt, 4, 421)               \
  F(ManagedBy, idtLongInt, 4, 422)            \
  F(ApplicationDate, idtDate, 4)              \
  F(DateOfMeeting, idtDate, 4)                \
  F(DenialCode, idtZString, 5)                \
  F(Group, idtZString, 11)                    \
  F(SubGroup, idtZString, 11)                 \
  F(AttachmentText1, idtZString, 51)          \
  F(AttachmentText2, idtZString, 51)          \
  F(AttachmentText3, idtZString, 51)          \
  F(AttachmentText4, idtZString, 51)          \
  F(AttachmentData1, idtBoolean, 1)           \
  F(AttachmentData2, idtBoolean, 1)           \
  F(AttachmentData3, idtBoolean, 1)           \
  F(AttachmentData4, idtBoolean, 1)           \
  F(TotalAmount, idtDouble, 8)                \
  F(RuleOK, idtBoolean, 1)                    \
  F(FromOtherSystem, idtBoolean, 1)           \
  F(PeriodFrom, idtDate, 4)                   \
  F(PeriodTo, idtDate, 4)                     \
  F(Origin, idtZString, 21)                   \
  F(Comment, idtZString, 256)                 \
  F(ApplicationAmount, idtDouble, 8)          \
  F(PostedDate, idtDate, 4)                   \
  F(PeriodDescription, idtZString, 51)        \
  F(UnitCount, idtDouble, 8)                  \
  F(VoucherTag, idtZString, 21)               \
  F(MembershipOK, idtBoolean, 1)              \
  F(Reference, idtZString, 31)                \
  F(AlertMessage, idtZString, 101)            \
  F(AmountTraveled, idtDouble, 8)             \
  F(TravelCost, idtDouble, 8)                 \
  F(Contact, idtZString, 51)                  \
  F(DoNotUseEndField, idtByte, 1)

extern const TzvTableLayout kORApplicationHeadLayout;  // ORAPHEAD, table id 10588

ZV_LAYOUT_OBJECT(ORApplicationHeadObject, kORApplicationHeadLayout, ZV_ORAPPLICATIONHEAD_FIELDS)

extern const TzvTableClassInfo k_TTableORApplicationHeadClass;

// Grant applications: index 0 RecordId, 1 ApplicationNumber, 2 (Member, ApplicationDate), 5
// (FundCode, Grant), 8 (Member, FundCode, Grant), 11 (Status, Member, FundCode). Member is
// right-justified.
class _TTableORApplicationHead : public TzvRecordTable<ORApplicationHeadObject> {
public:
  static constexpr int kByNumber = 1, kByMemberDate = 2, kByFundGrant = 5, kByMemberFundGrant = 8,
                       kByStatusMemberFund = 11;
  explicit _TTableORApplicationHead(TzvDatabase* database = nullptr);
  ~_TTableORApplicationHead() override;

protected:
  void DoCreateFields() override;
};

}  // namespace zv
