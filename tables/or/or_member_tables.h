// The least of a member's registers that hang on the customer file: careers, membership periods,
// education and member fees. The customer file's delete removes a number's rows from each; their
// own rules come with the membership work. The groups are in or_groups.h, the fees in
// or_member_fees.h.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dataset/variant.h"
#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/base/document_headers.h"
#include "tables/base/higher_modules.h"
#include "tables/base/lock_until_commit.h"
#include "tables/or/or_groups.h"
#include "tables/or/or_member_fees.h"
#include "tables/record_table.h"

namespace zv {

// Member numbers are kept right-justified in this width.
constexpr int kORMemberNumberWidth = 12;

#define ZV_ORMEMCAREER_FIELDS(F)             \
  ZV_SIMPLE_RECORD_HEADER(F)                 \
  F(Member, idtZString, 13)                  \
  F(Company, idtZString, 13)                 \
  F(JobTitleCode, idtZString, 7)             \
  F(DateFrom, idtDate, 4)                    \
  F(DateTo, idtDate, 4)                      \
  F(WorkPercentage, idtDouble, 8)            \
  F(Description, idtZString, 51)             \
  F(SalaryTable, idtZString, 11)             \
  F(SalaryGroup, idtZString, 11)             \
  F(SalaryBracket, idtZString, 11)           \
  F(SalaryLevel, idtLongInt, 4)              \
  F(SalaryRate, idtDouble, 8)                \
  F(SalaryAmount, idtDouble, 8)              \
  F(Workplace, idtZString, 13)               \
  F(WorkplaceDivision, idtZString, 13)       \
  F(HourlyJob, idtBoolean, 1)                \
  F(MembershipCompany, idtZString, 21)

#define ZV_ORMEMBERSHIP_FIELDS(F)            \
  ZV_SIMPLE_RECORD_HEADER(F)                 \
  F(Member, idtZString, 13)                  \
  F(DateFrom, idtDate, 4)                    \
  F(DateTo, idtDate, 4)                      \
  F(Description, idtZString, 51)             \
  F(MembershipNumber, idtZString, 13)        \
  F(MembershipType, idtLongInt, 4)           \
  F(MembershipCompany, idtZString, 21)       \
  F(MembershipStatus, idtLongInt, 4)         \
  F(JobTitleApplication, idtBoolean, 1)      \
  F(ApplicationNumber, idtLongInt, 4)        \
  F(ApplicationType, idtZString, 11)         \
  F(ManagedBy, idtLongInt, 4)                \
  F(MeetingNumber, idtLongInt, 4)            \
  F(DateOfMeeting, idtDate, 4)               \
  F(JobTitleApplicationNumber, idtLongInt, 4) \
  F(Reference, idtZString, 31)

#define ZV_ORMEMEDUCATION_FIELDS(F)          \
  ZV_SIMPLE_RECORD_HEADER(F)                 \
  F(Member, idtZString, 13)                  \
  F(Institution, idtZString, 11)             \
  F(DateFrom, idtDate, 4)                    \
  F(DateTo, idtDate, 4)                      \
  F(Course, idtZString, 11)                  \
  F(Graduation, idtZString, 11)              \
  F(Description, idtZString, 51)             \
  F(Reference, idtZString, 31)               \
  F(ZipCode, idtZString, 11)                 \
  F(CountryCode, idtZString, 3)              \
  F(MasterSSNumber, idtZString, 13)          \
  F(MasterName, idtZString, 51)              \
  F(CompanySSNumber, idtZString, 13)         \
  F(CompanyName, idtZString, 51)             \
  F(Date1, idtDate, 4)                       \
  F(Date2, idtDate, 4)                       \
  F(Date3, idtDate, 4)                       \
  F(Date4, idtDate, 4)                       \
  F(Date5, idtDate, 4)                       \
  F(Bool1, idtBoolean, 1)                    \
  F(Bool2, idtBoolean, 1)                    \
  F(Bool3, idtBoolean, 1)                    \
  F(Grade1, idtDouble, 8)                    \
  F(Grade2, idtDouble, 8)                    \
  F(Grade3, idtDouble, 8)                    \
  F(Grade4, idtDouble, 8)                    \
  F(Grade5, idtDouble, 8)                    \
  F(Grade6, idtDouble, 8)                    \
  F(Grade7, idtDouble, 8)                    \
  F(Grade8, idtDouble, 8)                    \
  F(Grade9, idtDouble, 8)                    \
  F(Grade10, idtDouble, 8)

extern const TzvTableLayout kORMemCareerLayout;     // ORMEMCAH, table id 10580
extern const TzvTableLayout kORMemberShipLayout;    // ORMEMSHP, table id 10581
extern const TzvTableLayout kORMemEducationLayout;  // ORMEMEDU, table id 10582

ZV_LAYOUT_OBJECT(ORMemberCareerHistoryObject, kORMemCareerLayout, ZV_ORMEMCAREER_FIELDS)
ZV_LAYOUT_OBJECT(ORMembershipPeriodObject, kORMemberShipLayout, ZV_ORMEMBERSHIP_FIELDS)
ZV_LAYOUT_OBJECT(ORMemberEducationHistoryObject, kORMemEducationLayout, ZV_ORMEMEDUCATION_FIELDS)

extern const TzvTableClassInfo k_TTableORMemCareerClass;
extern const TzvTableClassInfo k_TTableORMemberShipClass;
extern const TzvTableClassInfo k_TTableORMemEducationClass;

// The one employer whose missing workplaces a posted career makes (its identity number), so that
// its employees' careers can name workplaces it has not registered yet.
inline constexpr const char* kORWorkplaceMakingEmployer = "6912999999";
// The name such a workplace gets.
inline constexpr const char* kORUnknownWorkplaceName = "[Heiti ekki til]";

// A member's careers: index 1 (Member, DateFrom), 2 (Company, Member, DateFrom), 3 (Member,
// DateTo), 6 (DateTo, Member) finds the open ones, 8 (Workplace, Company, Member, DateFrom), 9
// (Workplace, Company, Member, DateTo). A new career works 100%. The rules: the member exists
// (else nothing more is checked), no negative percentage or salary values, the employer, its
// workplace and the workplace's division exist when given, and no second career of the member at
// that employer and workplace starts the same day. Shows the division's name (WorkplaceDivisionName),
// and, each off until switched on, the member's person columns ("MEM_"), his workplace columns of
// the career's employer and workplace (the last closed career when none is open), and LastORDateTo.
class TCRMPerson;
class TMemberWorkplace;
class _TTableORMemCareer : public TzvRecordTable<ORMemberCareerHistoryObject> {
public:
  static constexpr int kByRecordId = 0;
  static constexpr int kByMember = 1, kByCompany = 2, kByMemberEnd = 3, kByEndMember = 6,
                       kByWorkplace = 8, kByWorkplaceEnd = 9;

  explicit _TTableORMemCareer(TzvDatabase* database = nullptr);
  ~_TTableORMemCareer() override;
  void Validate(std::vector<std::string>* warningMessage) override;
  TCRMPerson& CRMPerson() { return *fCRMPerson; }
  TMemberWorkplace& MemberWorkplace() { return *fMemberWorkplace; }

protected:
  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;
  void DoOnNewRecord() override;
  // Makes the workplace-making employer's missing workplace with the career, in one transaction,
  // under the member's lock when the register holds him (see TNamedRecordHold): a member another
  // user deletes meanwhile takes the career with him, or the career is refused.
  // Both forget the member's cached columns and his workplace columns of this employer and
  // workplace.
  void InternalPost() override;
  void InternalDelete() override;

private:
  // The words of the rule two users could both pass at once (a second career of the member, the
  // employer and the workplace on one start date); empty when the row passes.
  std::string SameStartRefusal();

  std::unique_ptr<TCRMPerson> fCRMPerson;
  std::unique_ptr<TMemberWorkplace> fMemberWorkplace;
  TNamedRecordHold fMemberHold;
  bool fRulesValidated = false;  // set by Validate, taken by the next post
};

class TzvDefaultDatabase;

// The order of two end dates (-1, 0 or 1), an empty (0 or null) date after all others: the comparator
// the career, membership and member-movement tables hand, as their DateTo's OnSort, to a view that
// sorts their rows by end date, so that open periods show last there. The data layer itself never
// sorts by it: its rows come in key order.
int SortEmptyDate(const Variant& a, const Variant& b);

// Puts `careers` (open) on the member's career with the latest end, where an open one (no end)
// is the latest, as the member's rows are shown; false when he has no career. Selects the index
// by member and end (kByMemberEnd) and leaves no range behind.
bool ORMemberLatestCareer(_TTableORMemCareer& careers, const std::string& member);

// The employer (display text, no leading blanks) of the member's open career; without one, of
// his career with the latest end; "" when he has no career.
std::string ORMemberLastEmployer(TzvDefaultDatabase& db, const std::string& member);
// The membership number after the highest one given (its numeric tail advanced, at most 12
// characters); "1" when no membership is stored.
std::string OrMembershipNextMemberShipNumber(TzvDefaultDatabase& db);
// The member's union as the group set-up shows it: his subgroup in the head group of setting
// 24728, read as the number of a member company (that company's Number), else the subgroup code;
// "" without the head group or his link.
std::string OrMembershipFromMembershipCompanyGroupHeadSetup(TzvDefaultDatabase& db, const std::string& member);
// The member's subgroup in the head group of group type 11 (the code given, else setting 24728):
// its code, or with returnName "[code] description"; '' without one.
std::string OrMembershipSubGroupFromSetup(TzvDefaultDatabase& db, const std::string& member,
                                          const std::string& headGroup, bool returnName);
// Whether careers come only from member-fee lines of the remittance journals (setting 24880).
bool OROnlyCreateCareerFromFelagsgjald(TzvDefaultDatabase& db);

// A member's membership periods: index 1 (Member, DateFrom), 6 MembershipNumber, 8
// ApplicationNumber. The rules: the member exists (else nothing more is checked), a start, an end
// not before it, one period of the member per start, and a membership number no other member holds.
class _TTableORMemberShip : public TzvRecordTable<ORMembershipPeriodObject> {
public:
  static constexpr int kByRecordId = 0;
  static constexpr int kByMember = 1, kByMemberDateTo = 2, kByNumber = 6, kByApplicationNumber = 8;
  // MembershipType: an information period, which the period keeping leaves alone.
  static constexpr int32_t kInformation = 3;

  explicit _TTableORMemberShip(TzvDatabase* database = nullptr);
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
  // CareerDateFrom (hidden), the start of the member's first career; off until asked for, the
  // application group's TitleApplication and ApplicationTypeDescription.
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;
  // The period is written under the member's lock when the register holds him, as a career is.
  // A changed application status goes to the action log; turning to rejected adds an information
  // period of today when the application group asks for one. Both forget the member's cached
  // columns, the post also when it fails.
  void InternalPost() override;
  void InternalDelete() override;

private:
  // The words of the rules two users could both pass at once (a second period of the member on
  // one start date, a membership number another member holds); empty when the row passes.
  std::string SameStartRefusal();
  std::string TakenNumberRefusal();

  TNamedRecordHold fMemberHold;
  bool fRulesValidated = false;  // set by Validate, taken by the next post
};

// A member's education: index 1 (Member, DateFrom). Shows the names of its course, graduation and
// institution, the member's person columns ("MEM_"), and LastORDateTo, which starts switched off
// (it costs a journal seek per row). Codes of courses, graduations and institutions are not
// checked. The delete takes the row's free values (the misc rows of its table id and record id)
// and the row in one transaction.
class _TTableORMemEducation : public TzvRecordTable<ORMemberEducationHistoryObject> {
public:
  static constexpr int kByMemberDateFrom = 1;

  explicit _TTableORMemEducation(TzvDatabase* database = nullptr);
  ~_TTableORMemEducation() override;
  TCRMPerson& CRMPerson() { return *fCRMPerson; }
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  void DoFieldChange(TzvField& field) override;
  void DoOnLookupfields() override;
  // The education is written under the member's lock when the register holds him, as a career
  // is. Both forget the member's cached columns.
  void InternalPost() override;
  void InternalDelete() override;

private:
  std::unique_ptr<TCRMPerson> fCRMPerson;
  TNamedRecordHold fMemberHold;
};

// Deletes the free values (misc rows) of a record of the table, on the database, inside the
// caller's transaction.
void DeleteORFreeValues(TzvDatabase* database, int32_t tableId, int32_t recordId);

}  // namespace zv
