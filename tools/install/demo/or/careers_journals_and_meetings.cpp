// Writes through the tables, so that counters, links and memos agree.
#include "tools/install/demo/or/careers_journals_and_meetings.h"

#include <string>

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/date_calendar.h"
#include "foundation/packed_dates.h"
#include "lookups/member_lookups.h"
#include "tables/ar/ar_contacts.h"
#include "tables/base/base_transaction.h"
#include "tables/ge/ge_person.h"
#include "tables/or/or_groups.h"
#include "tables/or/or_meetings.h"
#include "tables/or/or_member_tables.h"
#include "tables/or/or_registers.h"
#include "tables/or/or_tables.h"
#include "tools/install/demo/ar/terms_and_customers.h"
#include "tools/install/demo/or/members_and_groups.h"
#include "tools/install/demo_steps.h"
#include "tools/install/installation_maker.h"

namespace zv {

namespace {

constexpr int32_t kInvitedPersonKind = 20;

// Unlike a typed fill, the callback gets the table itself and sets fields by name. The result is
// the posted record's id, or 0 for a table that has no RecordId field.
template <class T, class Fill>
int32_t Write(TzvDefaultDatabase& db, Fill fill) {
  T t(&db);
  t.Open();
  t.Insert();
  fill(t);
  t.Post();
  TzvField* id = t.FieldByNameZv("RecordId");
  return id != nullptr ? id->AsInteger() : 0;
}

// The field must exist in the table under exactly this name, as the result of the lookup is used
// directly. The same holds for SetInt.
void Set(TzvTable& t, const char* field, const std::string& value) { t.FieldByNameZv(field)->SetAsString(value); }
void SetInt(TzvTable& t, const char* field, int32_t value) { t.FieldByNameZv(field)->SetAsInteger(value); }
// Packs a date and casts it to the signed type that SetInt takes, since the date fields here are
// written as integers.
int32_t D(int y, int m, int d) { return static_cast<int32_t>(PackDate(y, m, d)); }

// Adds the group only when the lookup finds none, so one the company already has keeps its
// description.
void LogHeadGroup(TzvDefaultDatabase& db, const std::string& group, const char* description) {
  if (ORGetGroup(db, ORGroupType::kMembers, group) != 0) return;
  Write<_TTableORGrouphead>(db, [&](TzvTable& t) {
    SetInt(t, "GroupType", ORGroupType::kMembers);
    Set(t, "Group", group);
    Set(t, "Description", description);
  });
}

// An end date of 0 leaves the job open. The workplace is fixed to "1", so the employer needs a
// workplace of that number.
void Career(TzvDefaultDatabase& db, const char* member, const char* employer, int32_t from, int32_t to,
            const char* description) {
  Write<_TTableORMemCareer>(db, [&](TzvTable& t) {
    Set(t, "Member", member);
    Set(t, "Company", employer);
    Set(t, "Workplace", "1");
    SetInt(t, "DateFrom", from);
    SetInt(t, "DateTo", to);
    Set(t, "Description", description);
  });
}

// A posted journal of the employer for one month, one line per member.
void PostedJournal(TzvDefaultDatabase& db, const char* employer, int month, std::initializer_list<const char*> members) {
  // The period is the whole month in 2024 and the journal is dated the 10th of the next one: month
  // 9 covers 1 to 30 September and is dated 10 October. The month must therefore be 1 to 11, as 12
  // would ask for a thirteenth.
  const int32_t from = D(2024, month, 1), to = static_cast<int32_t>(LastDayOfMonth(PackDate(2024, month, 1)));
  const int32_t headId = Write<_TTableORPostedJournalHead>(db, [&](TzvTable& t) {
    SetInt(t, "JournalDate", D(2024, month + 1, 10));
    SetInt(t, "DateFrom", from);
    SetInt(t, "DateTo", to);
    Set(t, "Customer", employer);
    Set(t, "WorkplaceId", "1");
    Set(t, "CustomerName", "Gunnar Árnason");
    // The total has to equal the sum of the lines below, which carry 9800 for each member.
    t.FieldByNameZv("TotalAmount")->SetAsFloat(9800.0 * static_cast<double>(members.size()));
  });
  for (const char* member : members)
    Write<_TTableORPostedJournalLine>(db, [&](TzvTable& t) {
      // Ties the line to its journal by hand, which is why the head is written first and its id
      // kept.
      SetInt(t, "HeadId", headId);
      Set(t, "Supporter", member);
      SetInt(t, "DateFrom", from);
      SetInt(t, "DateTo", to);
      t.FieldByNameZv("Fund1Amount")->SetAsFloat(9800);
      t.FieldByNameZv("JobRatio")->SetAsFloat(100);
    });
}

}  // namespace

void FillCareersJournalsAndMeetingsCompany(TzvDemoContext& context) {
  // Only the company VH gets these records; for others the step ends without touching the
  // database.
  if (context.Company.CompanyId != "VH") return;
  TzvDefaultDatabase& db = context.Database;
  RunInTransaction(&db, [&] {
    // The setting is pointed at the group that the next line makes sure exists. The two groups
    // after it work the other way round: their codes are read from settings the company already
    // has.
    db.SetGeCtrlString(24725, kDemoNewMembersGroup);
    LogHeadGroup(db, kDemoNewMembersGroup, "Nýjir félagar");
    LogHeadGroup(db, db.GetGeCtrlString(24728), "Aðildarfélög");
    LogHeadGroup(db, db.GetGeCtrlString(24734), "Virkir/óvirkir félagar");

    // The employers are demo customers who run workshops.
    for (auto [number, name] : {std::pair{kDemoEmployerA, "Vélaverkstæði"}, std::pair{kDemoEmployerB, "Rafverkstæði"}})
      for (auto [place, where] : {std::pair{"1", " - aðalstöð"}, std::pair{"2", " - útibú"}})
        Write<_TTableARWorkPlace>(db, [&](TzvTable& t) {
          Set(t, "Customer", number);
          Set(t, "Number", place);
          Set(t, "Name", std::string(name) + where);
        });
    // One member changed employer; the other works at the first.
    Career(db, kDemoMember, kDemoEmployerA, D(2022, 1, 1), D(2023, 6, 30), "Vélvirki");
    // Starts the day after the first job ends, so the two do not overlap, and has no end date.
    Career(db, kDemoMember, kDemoEmployerB, D(2023, 7, 1), 0, "Rafvirki");
    Career(db, kDemoPayingMember, kDemoEmployerA, D(2021, 3, 1), 0, "Verkstjóri");
    // A membership that lapsed for a year.
    for (auto [from, to] : {std::pair{D(2019, 1, 1), D(2020, 12, 31)}, std::pair{D(2022, 1, 1), D(2022, 12, 31)}})
      Write<_TTableORMemberShip>(db, [&](TzvTable& t) {
        // Both periods carry the same membership number and leave 2021 uncovered between them.
        Set(t, "Member", kDemoMember);
        SetInt(t, "DateFrom", from);
        SetInt(t, "DateTo", to);
        Set(t, "MembershipNumber", "F2009");
      });
    // Both journals fall within the member's open job at this employer, which began in July 2023.
    PostedJournal(db, kDemoEmployerB, 9, {kDemoMember});
    PostedJournal(db, kDemoEmployerB, 10, {kDemoMember});

    // The two application types are written before the applications further down, which name them
    // by code.
    Write<_TTableORMemberApplicationGroup>(db, [&](TzvTable& t) {
      Set(t, "ApplicationType", kDemoApplicationGroup);
      Set(t, "Description", "Aðildarumsókn");
      Set(t, "GroupId", "A");
      Set(t, "Group", "VR");
    });
    Write<_TTableORMemberApplicationGroup>(db, [&](TzvTable& t) {
      Set(t, "ApplicationType", kDemoJobTitleGroup);
      Set(t, "Description", "Umsókn um starfsheiti rafvirkja");
      Set(t, "JobTitle", "RAFV");
      t.FieldByNameZv("IsJobTitleApplication")->SetAsBoolean(true);
    });
    // Numbers the applications from 1 in the order of the list: the paid-for member gets 1 and the
    // paying member 2. The meeting lines rely on exactly this order.
    int32_t application = 0;
    for (auto [member, group] : {std::pair{kDemoPaidForMember, kDemoApplicationGroup}, std::pair{kDemoPayingMember, kDemoJobTitleGroup}})
      Write<_TTableORMemberShip>(db, [&](TzvTable& t) {
        Set(t, "Member", member);
        SetInt(t, "DateFrom", D(2024, 11, 4));
        // Applications are kept in the same table as the memberships above; what these records
        // have in addition is a type, a status, an application number and an application type.
        SetInt(t, "MembershipType", 5);
        SetInt(t, "MembershipStatus", 1);
        SetInt(t, "ApplicationNumber", ++application);
        Set(t, "ApplicationType", group);
      });
    for (auto [number, name] : {std::pair{"1203705589", "Jóna Björk Hauksdóttir"}, std::pair{"2405683309", "Haukur Már Jónsson"}})
      Write<_TTableGePerson>(db, [&](TzvTable& t) {
        SetInt(t, "PersonType", kInvitedPersonKind);
        // The same number is stored twice, as the person's number and as SSNumber; the meeting's
        // attendees are entered by the latter.
        Set(t, "Number", number);
        Set(t, "FullName", name);
        Set(t, "SSNumber", number);
      });
    _TTableORMeetingHead meetings(&db);
    meetings.Open();
    meetings.Insert();
    Set(meetings, "Description", "Stjórnarfundur");
    SetInt(meetings, "ReleaseDate", D(2024, 11, 20));
    Set(meetings, "Moderator", kDemoPayingMember);
    meetings.Post();
    // Read after the post for the lines, which are written through tables of their own and need
    // the meeting's id set by hand.
    const int32_t meetingId = meetings.FieldByNameZv("RecordId")->AsInteger();
    for (int32_t number : {1, 2})
      Write<_TTableORMeetingLine>(db, [&](TzvTable& t) {
        SetInt(t, "HeadId", meetingId);
        SetInt(t, "ApplicationNumber", number);
        // Repeats the pairing of number and member made when the applications were written; if
        // that list changes, this must follow.
        Set(t, "Member", number == 1 ? kDemoPaidForMember : kDemoPayingMember);
        SetInt(t, "StatusBefore", 1);
      });
    _TTableORMeetingPerson persons(&db);
    // The attendees get their meeting through this link and set no head id, so the meetings table
    // must still stand on the meeting just posted.
    persons.LinkMaster(&meetings);
    persons.Open();
    for (auto [number, role] : {std::pair{"1203705589", "Formaður"}, std::pair{"2405683309", "Ritari"}}) {
      persons.Insert();
      Set(persons, "SSNumber", number);
      Set(persons, "Role", role);
      persons.FieldByNameZv("Attended")->SetAsBoolean(true);
      persons.Post();
    }
  });
}

}  // namespace zv
