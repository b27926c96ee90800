// The membership module's registers: member movements and report samples, the education registers
// (courses, graduations, institutions), and the least of those the member lookups read: the
// meal-subscription data (group types, groups, days without service, allergies), application
// groups, meetings with their lines and persons: their records and keys, each register's own
// rules coming with the work that builds it. The elections are in or_elections.h, the fee types,
// heads and set-ups in or_subscriptions.h.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/table_layout.h"
#include "engine/zv_table.h"

namespace zv {

class TzvField;
class TCRMPerson;

extern const TzvTableLayout kORMemberMovementsLayout;        // ORMEMMOV, table id 10627
extern const TzvTableLayout kORReportSampleLayout;           // ORREPSAM, table id 10628
extern const TzvTableLayout kORCourseLayout;                 // ORCOURSE, table id 10608
extern const TzvTableLayout kORGraduationLayout;             // ORGRADUA, table id 10609
extern const TzvTableLayout kORInstitutionLayout;            // ORINSTIT, table id 10610
extern const TzvTableLayout kMEGroupTypeLayout;              // MEGTYPES, table id 10497
extern const TzvTableLayout kMEGroupDataHeadLayout;          // MEGDHEAD, table id 10498
extern const TzvTableLayout kMeNoDateLayout;                 // MENODATE, table id 10521
extern const TzvTableLayout kMeAllergiesLayout;              // MEALLERG, table id 10528
extern const TzvTableLayout kORMemberApplicationGroupLayout;  // ORMEAPGR, table id 10640
extern const TzvTableLayout kORMeetingHeadLayout;            // ORMEETHE, table id 10641
extern const TzvTableLayout kORMeetingLineLayout;            // ORMEETLI, table id 10642
extern const TzvTableLayout kORMeetingPersonLayout;          // ORMEETPE, table id 10643

extern const TzvTableClassInfo k_TTableORMemberMovementsClass;
extern const TzvTableClassInfo k_TTableORReportSampleClass;
extern const TzvTableClassInfo k_TTableORCourseClass;
extern const TzvTableClassInfo k_TTableORGraduationClass;
extern const TzvTableClassInfo k_TTableORInstitutionClass;
extern const TzvTableClassInfo k_TTableMEGroupTypeClass;
extern const TzvTableClassInfo k_TTableMEGroupDataHeadClass;
extern const TzvTableClassInfo k_TTableMeNoDateClass;
extern const TzvTableClassInfo k_TTableMeAllergiesClass;
extern const TzvTableClassInfo k_TTableORMemberApplicationGroupClass;
extern const TzvTableClassInfo k_TTableORMeetingHeadClass;
extern const TzvTableClassInfo k_TTableORMeetingLineClass;
extern const TzvTableClassInfo k_TTableORMeetingPersonClass;

// A member's movements (dated events of a kind and group): index 1 (Member, DateFrom). Each has
// the member's person columns and the names of its kind (group type 14) and group (type 15). A
// member has one movement a start date. With UseCustomers set before the table opens, Member
// names a customer.
class _TTableORMemberMovements : public TzvTable {
public:
  explicit _TTableORMemberMovements(TzvDatabase* database = nullptr);
  ~_TTableORMemberMovements() override;
  bool UseCustomers = false;
  TCRMPerson& CRMPerson() { return *fCRMPerson; }
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;
  // Writes the movement under the member's lock, his other movement of the start date looked for
  // again in the write's transaction: two users storing one start date at once, both past the
  // validation, store one movement and the other is refused with the validation's message.
  void InternalPost() override;

private:
  // The validation's refusal of another movement of the member with this one's start date, or
  // empty.
  std::string SameStartRefusal();
  // The validation ran for the coming post: its rule is checked again at the write.
  bool fRulesValidated = false;
  std::unique_ptr<TCRMPerson> fCRMPerson;
};

// Prints of a report for a customer or member: index 1 (Number, PrintDate). The customer's person
// columns.
class _TTableORReportSample : public TzvTable {
public:
  explicit _TTableORReportSample(TzvDatabase* database = nullptr);
  ~_TTableORReportSample() override;
  TCRMPerson& CRMPerson() { return *fCRMPerson; }

protected:
  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;

private:
  std::unique_ptr<TCRMPerson> fCRMPerson;
};

// Courses or study lines: index 1 Course. A report number names a company report of the education
// histories' form type. The delete takes the course's free values and the course in one
// transaction.
class _TTableORCourse : public TzvTable {
public:
  explicit _TTableORCourse(TzvDatabase* database = nullptr);
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
  void InternalDelete() override;
};

// Graduations: index 1 Graduation; Alias names another graduation.
class _TTableORGraduation : public TzvTable {
public:
  explicit _TTableORGraduation(TzvDatabase* database = nullptr);

protected:
  void DoCreateFields() override;
};

// Schools and institutions: index 1 Number. City is the place name of ZipCode; the comment and
// the activity are memo texts of the record (misc ids 300 and 500) shown as CommentText and
// InfoText, written with the record in one transaction when changed (a changed text alone posts
// the record). The delete takes the memos and the record in one transaction.
class _TTableORInstitution : public TzvTable {
public:
  explicit _TTableORInstitution(TzvDatabase* database = nullptr);

protected:
  void DoCreateFields() override;
  void DoOnLookupfields() override;
  void InternalPost() override;
  void InternalDelete() override;
};

// Meal-subscription group types: index 0 the record id, 1 TheId.
class _TTableMEGroupType : public TzvTable {
public:
  explicit _TTableMEGroupType(TzvDatabase* database = nullptr);
};

// Meal-subscription groups: index 0 the record id, 1 (GroupTypeRecordId, Number).
class _TTableMEGroupDataHead : public TzvTable {
public:
  explicit _TTableMEGroupDataHead(TzvDatabase* database = nullptr);
};

// Days without service: index 1 (NoDate, GroupTypeRecordId, GroupRecordId), with the names of
// their group type and group.
class _TTableMeNoDate : public TzvTable {
public:
  explicit _TTableMeNoDate(TzvDatabase* database = nullptr);

protected:
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;
};

// Members' allergy rows: index 1 (MemberNumber, AllergyId).
class _TTableMeAllergies : public TzvTable {
public:
  explicit _TTableMeAllergies(TzvDatabase* database = nullptr);
};

// Kinds of application: index 1 ApplicationType, 3 (JobTitle, IsJobTitleApplication). The letters
// of acceptance and denial and the memo addition are the group's memo texts (misc ids 101, 102,
// 103), read into the hidden calculated fields AcceptText, DenialText and AddToMemoText only while
// they are active (SetTextsActive, or each field's own switch): they cost a memo seek per field and
// row, so they start switched off.
class _TTableORMemberApplicationGroup : public TzvTable {
public:
  static constexpr int kByApplicationType = 1;
  static constexpr int kByJobTitle = 3;  // JobTitle, IsJobTitleApplication

  explicit _TTableORMemberApplicationGroup(TzvDatabase* database = nullptr);
  void SetTextsActive(bool active);
  // A code, new and unique; a customer group and an existing union unless it is a job-title
  // application; one job-title group per job title (or_meetings.cpp).
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
  void DoOnLookupfields() override;
};

}  // namespace zv
