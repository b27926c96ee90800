// CRM samples: a named selection of parties (prospects, customers, members, workplaces ...), with
// a free selection text, optionally tied to a campaign; one line per selected party. What is done
// to a sample or a line is logged in the general action log (link type 3).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/ar/ar_ports.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_CRSAMPLEHEAD_FIELDS(F)                \
  ZV_SIMPLE_RECORD_HEADER(F)                     \
  F(Sample, idtZString, 21)                      \
  F(Description, idtZString, 61)                 \
  F(CampaignId, idtZString, 21)                  \
  F(InActive, idtBoolean, 1)                     \
  F(CategoriseSpouse, idtBoolean, 1)             \
  F(Count, idtLongInt, 4)

#define ZV_CRSAMPLELINE_FIELDS(F)                \
  ZV_SIMPLE_RECORD_HEADER(F)                     \
  F(SampleRecordId, idtLongInt, 4)               \
  F(LineId, idtDouble, 8)                        \
  F(MemberType, idtCombo, 4, 401)                \
  F(Member, idtZString, 21)                      \
  F(TurnOver, idtDouble, 8)                      \
  F(FamilyNumber, idtZString, 21)                \
  F(FromSample, idtZString, 21)                  \
  F(CalcAmount, idtDouble, 8)                    \
  F(Fund, idtZString, 11)                        \
  F(Grant, idtZString, 5)                        \
  F(GrantAmount, idtDouble, 8)                   \
  F(TaxAmount, idtDouble, 8)                     \
  F(PersonalAllowanceAmount, idtDouble, 8)       \
  F(PaymentAmount, idtDouble, 8)                 \
  F(ActualPaymentDate, idtDate, 4)               \
  F(ApplicationNumber, idtLongInt, 4)            \
  F(Customer, idtZString, 13)                    \
  F(UnusedPersonalAllowanceAmount, idtDouble, 8) \
  F(Comment, idtZString, 61)                     \
  F(DateFrom, idtDate, 4)                        \
  F(DateTo, idtDate, 4)                          \
  F(AdvancePaid, idtDouble, 8)                   \
  F(CommentIsEmail, idtBoolean, 1)               \
  F(MembershipFee, idtDouble, 8)                 \
  F(LinkType, idtLongInt, 4)                     \
  F(LinkNumber, idtZString, 21)

extern const TzvTableLayout kCRSampleHeadLayout;  // CRSAMPHE, table id 11268, 505 bytes
extern const TzvTableLayout kCRSampleLineLayout;  // CRSAMPLI, table id 11269, 389 bytes

ZV_LAYOUT_OBJECT(CRSampleHeadObject, kCRSampleHeadLayout, ZV_CRSAMPLEHEAD_FIELDS)
ZV_LAYOUT_OBJECT(CRSampleLineObject, kCRSampleLineLayout, ZV_CRSAMPLELINE_FIELDS)

extern const TzvTableClassInfo k_TTableCRSampleHeadClass;
extern const TzvTableClassInfo k_TTableCRSampleLineClass;

class TCRMPerson;
class _TTableCRSampleLine;

// "CRSAMPHE.DAT": index 1 Sample, 2 Description, 3 CampaignId. SelectionText shows the sample's
// selection text, kept as its memo (misc id 0, page 500) and written by the head's post. Deleting
// a sample deletes its lines with their action-log rows, its own action-log rows and the memo, in
// one transaction. Count follows the lines posted and deleted under a linked head.
class _TTableCRSampleHead : public TzvRecordTable<CRSampleHeadObject> {
public:
  static constexpr int kByRecordId = 0;
  static constexpr int kBySample = 1;

  explicit _TTableCRSampleHead(TzvDatabase* database = nullptr);
  ~_TTableCRSampleHead() override;

  // Head edit and post driven by a linked line table: they leave the head in the edit state it
  // had, and do nothing while the head itself is posting.
  void EditFromLine();
  void PostFromLine();
  void LinkLineDetail(_TTableCRSampleLine* detail) { fLineDetail = detail; }
  // True shows only the samples that are not inactive; false shows them all again. The table
  // must be open.
  void SetSkipInActive(bool value);

protected:
  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;
  void InternalPost() override;
  void InternalDelete() override;

private:
  _TTableCRSampleLine* fLineDetail = nullptr;
  bool fWasInEdit = false;
  bool fInLinePost = false;
};

// "CRSAMPLI.DAT": index 1 (SampleRecordId, LineId), LineId numbered by the table; 3
// (SampleRecordId, MemberType, Member); 4 (MemberType, Member, SampleRecordId). MemberShipNumber
// shows a customer's or member's number from the latest-ending membership period that has one.
// A line posted new
// under a linked head raises the head's Count, a deleted one lowers it; deleting a line deletes
// its action-log rows. Each post or delete is one transaction. Carries two sets of person
// columns: the member's (no prefix) and the customer's (prefix "Customer").
class _TTableCRSampleLine : public TzvRecordTable<CRSampleLineObject> {
public:
  static constexpr int kBySampleRecordIdLineId = 1;
  static constexpr int kBySampleRecordIdMemberTypeMember = 3;
  static constexpr int kByMemberTypeMemberSampleRecordId = 4;

  explicit _TTableCRSampleLine(TzvDatabase* database = nullptr);
  ~_TTableCRSampleLine() override;

  // Ties the table to a sample head: it then shows the head's lines. Null unties.
  void ActiveMaster(_TTableCRSampleHead* master);
  // Deletes the action-log rows of the current line.
  void DeleteActionLogg();
  TCRMPerson& CRMPerson() { return *fCRMPerson; }
  TCRMPerson& CRMCustomer() { return *fCRMCustomer; }

protected:
  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;
  void DoFieldChange(TzvField& field) override;
  void DoOnNewRecord() override;
  void InternalPost() override;
  void InternalDelete() override;

private:
  // The membership's records of the line's member, made on first need on this table's database.
  TMemberRecords& MemberRecords();
  // The membership number of the member's latest-ending period that has one.
  std::string MemberShipNumber();
  // "X" in AppNeedAttachment1-4 for each attachment the member's grant application still lacks.
  void FillNeededAttachments();

  _TTableCRSampleHead* fMaster = nullptr;
  std::unique_ptr<_TTableCRSampleHead> fOwnHead;
  std::unique_ptr<TMemberRecords> fMemberRecords;
  std::unique_ptr<TCRMPerson> fCRMPerson;
  std::unique_ptr<TCRMPerson> fCRMCustomer;
};

// Deletes the action-log rows of a sample (lineRecordId 0) or of one of its lines, through the
// table's database; no transaction of its own.
void DeleteCRSampleActionLogg(TzvTable& table, int32_t sampleRecordId, int32_t lineRecordId);

}  // namespace zv
