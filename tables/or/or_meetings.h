// Meetings that handle membership and job-title applications: the meeting (its number from company
// counter 83, agenda, other issues and invitation in its memos), its lines (the applications put
// before it) and its persons (those invited). The application groups' class is in
// or_registers.h; the applications are membership rows.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/zv_table.h"

namespace zv {

class TzvDefaultDatabase;
class _TTableORMeetingLine;

// Meetings: index 0 the record id, 1 MeetingNumber. Obsolete marks a meeting that is over; posting
// a change of it marks every line HeadObsolete. Only the newest meeting without lines can be
// deleted, and deleting it gives its number back. The memo columns HeadMemoText (agenda, memo
// 100), OtherIssuesMemo (101) and SendEmailToMemo (invitation, 102) are written with the meeting;
// BeenHandled is a meeting over whose Tala5 is set.
class _TTableORMeetingHead : public TzvTable {
public:
  static constexpr int kByRecordId = 0;
  static constexpr int32_t kMeetingCounter = 83;
  explicit _TTableORMeetingHead(TzvDatabase* database = nullptr);
  ~_TTableORMeetingHead() override;
  bool CanDelete(std::string& errorText) override;

protected:
  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  void DoOnNewRecord() override;
  void DoOnLookupfields() override;
  void InternalPost() override;
  void InternalDelete() override;

private:
  _TTableORMeetingLine& Lines();
  std::unique_ptr<_TTableORMeetingLine> fLines;
};

// Applications before a meeting: index 0 (HeadId, SequenceNumber), 3 (HeadId, ApplicationNumber),
// 4 ApplicationNumber. An application is on a meeting once, must exist and must not be handled
// (status 5). Shows the applicant (ApplicantName, ApplicantSSnumber), the application's type, date,
// job title and whether it is handled, read through its own view of the membership table (index
// 8), and, switched off until asked, the other open meetings it is on (ApplicationOpenInMeeting).
class _TTableORMeetingLine : public TzvTable {
public:
  static constexpr int kByHeadIdSequenceNumber = 0;
  static constexpr int kByHeadIdApplicationNumber = 3;
  static constexpr int kByApplicationNumber = 4;

  explicit _TTableORMeetingLine(TzvDatabase* database = nullptr);
  ~_TTableORMeetingLine() override;
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;
  void InternalPost() override;
  void InternalDelete() override;

private:
  // The validation's refusal of a new line whose application is on the meeting already, else
  // empty; asked again at the write, under a lock of the meeting's application.
  std::string OnTheMeetingRefusal();
  TzvTable& ApplicationTable();
  std::unique_ptr<TzvTable> fApplications;
};

// Persons invited to a meeting: index 0 (HeadId, SequenceNumber), 3 (HeadId, SSNumber). A person
// has an identity number of the person register (kind 20) and is on a meeting once; Name, Email
// and PhoneNumber come from the register. A new person belongs to the meeting the table is linked
// to (LinkMaster).
class _TTableORMeetingPerson : public TzvTable {
public:
  static constexpr int kByHeadIdSSNumber = 3;

  explicit _TTableORMeetingPerson(TzvDatabase* database = nullptr);
  void LinkMaster(_TTableORMeetingHead* head) { fHead = head; }
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateCalcFields() override;
  void DoOnNewRecord() override;
  void DoOnLookupfields() override;
  void InternalPost() override;

private:
  // The validation's refusal of a new person already on the meeting, else empty; asked again at
  // the write, under a lock of the person's number on the meeting.
  std::string OnTheMeetingRefusal();
  _TTableORMeetingHead* fHead = nullptr;
};

// The numbers of the meetings not over, other than exceptMeetingId, on which the application
// stands, separated by commas.
std::string ORApplicationIsOpenInMeeting(TzvDefaultDatabase& db, int32_t applicationNumber, int32_t exceptMeetingId);
// The Description of the application group, "" when it does not exist.
std::string GetORMemberShipApplicationTypeDescription(TzvDefaultDatabase& db, const std::string& applicationGroup);
// The group's letter for the status: its acceptance text for 3 and 5, its denial text for 4, else "".
std::string GetORMembershipApplicationMemoText(TzvDefaultDatabase& db, const std::string& applicationGroup,
                                               int32_t status);
// The answer to an applicant for the applications received (application number to group code).
std::string GetORMembershipApplicationResultString(TzvDefaultDatabase& db,
                                                   const std::map<int32_t, std::string>* appTypes,
                                                   const std::string& member);
// Sets the status of the grant application of the record id and posts it; nothing when it is unknown.
void ORApplicationChangeStatus(TzvDefaultDatabase& db, int32_t headId, int32_t applicationStatus);

}  // namespace zv
