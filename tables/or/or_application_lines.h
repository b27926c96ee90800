// The payment lines and subgroup lines of a grant application, the application subgroups the
// subgroup lines break its amount down over, and the denial codes given when one is denied.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/base/document_headers.h"
#include "tables/record_table.h"

namespace zv {

class TzvDefaultDatabase;
class TCRMPerson;
class _TTableORApplicationHead;
class _TTableORGrant;
class _TTableOrFund;

#define ZV_ORAPPLICATIONLINE_FIELDS(F)        \
  ZV_LINE_RECORD_HEADER(F)                    \
  F(LineId, idtLongInt, 4)                    \
  F(Member, idtZString, 13)                   \
  F(TypeOfPayment, idtLongInt, 4, 420)        \
  F(PaymentDate, idtDate, 4)                  \
  F(PaymentAmount, idtDouble, 8)              \
  F(PaymentApproved, idtBoolean, 1)           \
  F(PaymentPaid, idtBoolean, 1)               \
  F(ActualPaymentDate, idtDate, 4)            \
  F(PaymentDescription, idtZString, 61)       \
  F(FundCode, idtZString, 11)                 \
  F(Grant, idtZString, 11)                    \
  F(PaymentBooked, idtBoolean, 1)             \
  F(BookedDate, idtDate, 4)                   \
  F(PaymentCondition, idtLongInt, 4)          \
  F(Taxperiod, idtLongInt, 4)                 \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_ORAPPLICATIONSUBGROUPLINE_FIELDS(F) \
  ZV_LINE_RECORD_HEADER(F)                     \
  F(LineId, idtLongInt, 4)                     \
  F(Member, idtZString, 13)                    \
  F(ApplSupgroup, idtZString, 11)              \
  F(Description, idtZString, 51)               \
  F(Amount, idtDouble, 8)

#define ZV_ORAPPLICATIONSUBGROUPS_FIELDS(F) \
  ZV_SIMPLE_RECORD_HEADER(F)                \
  F(ApplSupgroup, idtZString, 11)           \
  F(Description, idtZString, 51)

#define ZV_ORGRANTDENIALCODE_FIELDS(F) \
  ZV_SIMPLE_RECORD_HEADER(F)           \
  F(DenialCode, idtZString, 5)         \
  F(Description, idtZString, 61)       \
  F(ReportNumber, idtZString, 11)      \
  F(DoNotUseEndField, idtByte, 1)

extern const TzvTableLayout kORApplicationLineLayout;          // ORAPLINE, table id 10589
extern const TzvTableLayout kORApplicationSubGroupLineLayout;  // ORAPSUBL, table id 10618
extern const TzvTableLayout kORApplicationSubGroupsLayout;     // ORASUBGR, table id 10619
extern const TzvTableLayout kORGrantDenialCodeLayout;          // ORGRANTD, table id 10592

ZV_LAYOUT_OBJECT(ORApplicationLineObject, kORApplicationLineLayout, ZV_ORAPPLICATIONLINE_FIELDS)
ZV_LAYOUT_OBJECT(ORApplicationSubGroupLineObject, kORApplicationSubGroupLineLayout, ZV_ORAPPLICATIONSUBGROUPLINE_FIELDS)
ZV_LAYOUT_OBJECT(ORApplicationSubGroupsObject, kORApplicationSubGroupsLayout, ZV_ORAPPLICATIONSUBGROUPS_FIELDS)
ZV_LAYOUT_OBJECT(ORGrantDenialCodeObject, kORGrantDenialCodeLayout, ZV_ORGRANTDENIALCODE_FIELDS)

extern const TzvTableClassInfo k_TTableORApplicationLineClass;
extern const TzvTableClassInfo k_TTableORApplicationSubGroupLineClass;
extern const TzvTableClassInfo k_TTableORApplicationSubGroupsClass;
extern const TzvTableClassInfo k_TTableOrGrantDenialClass;

// Payment lines of an application: index 0 (HeadId, SequenceNumber), 1 LineId (given on insert),
// 2 (Member, PaymentDate). Member is right-justified.
//
// Linked to a head (LinkMaster) the lines follow its record; a new line takes the head's member,
// fund and grant, and is approved when the head is. A general line's amount is kept in the head's
// TotalAmount on post and delete (not while DoNotUpdateHead). Marking lines paid or booked moves
// the head's status (4 partly paid, 5 fully paid, 1 none paid, 6 all booked) unless the head is
// in process, denied, expired, invalid or unfinished. A paid line cannot be deleted.
//
// Shows the member's person columns ("_" before each name), who paid the line (PaidByUser), and,
// once ActiveHeadFields is called, the fund's and grant's names and ten of the head's fields
// (HeadPurpose ... HeadNeedDocuments). MemberAge, Age and CareerAge are columns for the caller to
// fill.
class _TTableORApplicationLine : public TzvRecordTable<ORApplicationLineObject> {
public:
  static constexpr int kByHeadIdSequenceNumber = 0;
  static constexpr int kByLineId = 1;
  explicit _TTableORApplicationLine(TzvDatabase* database = nullptr);
  ~_TTableORApplicationLine() override;

  // Posts do not touch the head's total (the head's own UpdateLines).
  bool DoNotUpdateHead = false;
  // Field changes do not touch the head's status.
  bool InFixMode = false;

  // Links the head table whose rows these lines belong to (none unlinks).
  void LinkMaster(_TTableORApplicationHead* head);
  // Ranges the lines to the linked head's record.
  void AfterMasterScroll();
  // The linked head, else a private head table moved to the line's HeadId.
  _TTableORApplicationHead& GetMasterTable();
  // Switches on the fund's and grant's names and the head's fields, read on tables of the line's
  // own (their captions taken from those tables when first opened).
  void ActiveHeadFields();
  // The line's own tables, each opened on first use on the line's database without lookups:
  // applications, application lines (the other lines of a head), grants and funds.
  _TTableORApplicationHead& CreateORApplicationHeadTable();
  _TTableORApplicationLine& CreateORApplicationLineLookupTable();
  _TTableORGrant& CreateORGrantTable();
  _TTableOrFund& CreateOrFund();
  TCRMPerson& CRMPerson() { return *fCRMPerson; }
  bool CanDelete(std::string& errorText) override;
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;
  void DoOnNewRecord() override;
  void DoFieldChange(TzvField& field) override;
  void InternalPost() override;
  void InternalDelete() override;

private:
  _TTableORApplicationHead* fHead = nullptr;
  TzvTableEvent fHeadAfterScroll;
  std::unique_ptr<_TTableORApplicationHead> fMyHead;
  std::unique_ptr<TCRMPerson> fCRMPerson;
  std::unique_ptr<_TTableORApplicationHead> fHeadLookup;
  std::unique_ptr<_TTableORApplicationLine> fLineLookup;
  std::unique_ptr<_TTableORGrant> fGrants;
  std::unique_ptr<_TTableOrFund> fFunds;
  bool fHeadFields = false;
  void StatusFromLines(bool bookedChanged);
};

// Subgroup lines of an application: index 0 (HeadId, SequenceNumber), 1 LineId. A new line
// linked to a head takes its record and member; the group's name is the default description.
class _TTableORApplicationSubGroupLine : public TzvRecordTable<ORApplicationSubGroupLineObject> {
public:
  static constexpr int kByHeadIdSequenceNumber = 0;

  explicit _TTableORApplicationSubGroupLine(TzvDatabase* database = nullptr);
  ~_TTableORApplicationSubGroupLine() override;
  void LinkMaster(_TTableORApplicationHead* head);
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
  void DoOnNewRecord() override;
  void DoFieldChange(TzvField& field) override;

private:
  _TTableORApplicationHead* fHead = nullptr;
  TzvTableEvent fHeadAfterScroll;
};

// Application subgroups: index 1 ApplSupgroup.
class _TTableORApplicationSubGroups : public TzvRecordTable<ORApplicationSubGroupsObject> {
public:
  static constexpr int kByCode = 1;
  explicit _TTableORApplicationSubGroups(TzvDatabase* database = nullptr);
  void Validate(std::vector<std::string>* warningMessage) override;
};

// Denial codes: index 1 DenialCode.
class _TTableOrGrantDenial : public TzvRecordTable<ORGrantDenialCodeObject> {
public:
  static constexpr int kByCode = 1;
  explicit _TTableOrGrantDenial(TzvDatabase* database = nullptr);
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
  // A new code is written under its lock, looked for again when validated for this post
  // (WriteOnceUnderCodeLock).
  void InternalPost() override;

private:
  std::string TakenCodeRefusal();
  bool fRulesValidated = false;  // set by Validate, taken by the next post
};

// Whether the application line may go: not once a grant payment (open or posted) was made of it.
bool ORApplicationLine_CanDelete(TzvDefaultDatabase& db, int32_t applicationLineId, std::string& errorText);
// Whether the payment batch may go as far as its lines go: not while one of them is paid.
bool OrGrantPaymentHead_CanDelete(TzvDefaultDatabase& db, int32_t paymentRecordId, std::string& errorText);
// Whether the member has an application of the status in the fund other than recId (index 11).
bool ORApplication_MemberHasUnfinishedApplicationForFund(TzvDefaultDatabase& db, const std::string& member,
                                                        int32_t status, const std::string& fund, int32_t recId);

}  // namespace zv
