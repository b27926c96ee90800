// Members' applications for the grants of a fund: the application head with its status, amounts,
// attachments and purpose. Its payment and subgroup lines are in or_application_lines.h.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/record_table.h"

namespace zv {

class TzvDefaultDatabase;
class TCRMPerson;
class _TTableGeFileLink;
class _TTableORApplicationLine;
class _TTableORApplicationSubGroupLine;
class _TTableORGrantPostedPaymentLine;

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
//
// A new application is numbered (GetNextApplicationNumber; per fund with setting 24768, a change
// of fund then draws a new number) unless numbers are given at post, dated today, its rules and
// membership taken as met. The grant's attachments and purposes are loaded while the status is
// below 4 (or 9, 10): a purpose no longer offered is cleared, as is a received mark without an
// attachment text. Its lines follow a change of member, fund or grant. The post writes the web
// message (memo 202) and the web marker; the delete takes memos, file links and lines with it,
// and is refused for a completed application, one of a grant that bans deletes, and one whose
// lines have been paid out.
//
// Shows the member's person columns ("_" before each name), the grant's and fund's names, what
// is missing of the attachments, the member's union (MemberShip), the cost lines (CostAmount,
// TotalAmountWithCost, FirstPaymentDate), what the posted grant payments of its number paid
// (PaymentAmount, TaxAmount, PersonalAllowanceAmount, MembershipFee, DiffAmount) and the message
// to the web (MemoForCommunication); each group is read only while one of its columns is active.
class _TTableORApplicationHead : public TzvRecordTable<ORApplicationHeadObject> {
public:
  static constexpr int kByRecordId = 0;
  static constexpr int kByNumber = 1, kByMemberDate = 2, kByFundGrant = 5, kByMemberFundGrant = 8,
                       kByStatusMemberFund = 11;
  explicit _TTableORApplicationHead(TzvDatabase* database = nullptr);
  ~_TTableORApplicationHead() override;

  // Numbers are given at post instead of on the new record.
  bool AssignApplicationNumberOnPost = false;
  // The grant's purposes as one text: "-;" then each purpose closed by ";" ('' without a grant).
  const std::string& Purposes() const { return fPurposes; }

  void LinkLineDetail(_TTableORApplicationLine* lines) { fLines = lines; }
  void LinkSubLDetail(_TTableORApplicationSubGroupLine* lines) { fSubLines = lines; }
  // A line about to change the head puts it in edit state (remembering one already editing);
  // PostFromLine posts it and, when it had been editing, puts it back. Both do nothing while the
  // head itself is posting.
  void EditFromLine();
  void PostFromLine();
  // Gives every payment and subgroup line the head's member (payment lines also fund and grant).
  void UpdateLines();
  void LoadGrantsFields();
  // Whether an attachment the grant asks for has not been received (NeedDocuments).
  bool NeedsDocuments();
  // Reopens the table with the column _HasLinkFiles ("TS?"): 1 when the application has a file
  // link, read on a file-link table of the head's own.
  void OpenWithLinkFieldsField();
  // Opens the head's own table of posted grant payments (nothing when it is open).
  void CreateTableORGrantPostedPaymentLine();
  TCRMPerson& CRMPerson() { return *fCRMPerson; }
  bool CanDelete(std::string& errorText) override;
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  void DoOnNewRecord() override;
  void DoFieldChange(TzvField& field) override;
  void DoAfterScroll() override;
  void DoOnLookupfields() override;
  void InternalPost() override;
  void InternalDelete() override;

private:
  std::string fPurposes, fLastFundCode;
  bool fUsePeriod = false, fMasterInEditMode = false, fInLinePost = false, fPosting = false;
  // Set by a validation that held the rules, taken by the post that follows it.
  bool fRulesValidated = false;
  // The validation's words when the member has another unfinished application in the fund now,
  // else empty.
  std::string UnfinishedRefusal();
  // The linked line table, or one of the head's own opened in own.
  _TTableORApplicationLine* LinesOfHead(std::unique_ptr<_TTableORApplicationLine>& own);
  _TTableORApplicationLine* fLines = nullptr;
  _TTableORApplicationSubGroupLine* fSubLines = nullptr;
  std::unique_ptr<TCRMPerson> fCRMPerson;
  // Read by the lookups, each opened on first use without lookups of its own.
  std::unique_ptr<_TTableORApplicationLine> fLineLookup;
  std::unique_ptr<_TTableORGrantPostedPaymentLine> fPostedPayments;
  std::unique_ptr<_TTableGeFileLink> fFileLinks;
};

// The applied amount of the application of the number, 0 when there is none.
double GetORApplicationAmount(TzvDefaultDatabase& db, int32_t applicationNumber);
// Whether the application may go: not when completed (status 6) or when its grant bans deletes
// (that grant's message then), nor while one of its lines has a grant payment.
bool ORApplicationHead_CanDelete(TzvDefaultDatabase& db, int32_t applicationHeadId, std::string& errorText);

}  // namespace zv
