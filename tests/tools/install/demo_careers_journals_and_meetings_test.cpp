// Careers, remittance journals and meetings on the demo installation, the way a union office meets
// them on 5 December 2024: an unblocked member is logged, an employment reported twice makes one
// career that ends before the member's later one, a reported membership closes the member's gap,
// an application put on a meeting goes with it when the meeting closes, and deleting the newest
// meeting gives its number back.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/date_time.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "lookups/member_lookups.h"
#include "tables/ge/number_series.h"
#include "tables/or/journal_services.h"
#include "tables/or/member_logs.h"
#include "tables/or/or_groups.h"
#include "tables/or/or_meetings.h"
#include "tables/or/or_member_tables.h"
#include "tables/ormember/or_member.h"
#include "tests/support/installation/installation_fixture.h"
#include "tools/install/demo/ar/terms_and_customers.h"
#include "tools/install/demo/or/careers_journals_and_meetings.h"
#include "tools/install/demo/or/members_and_groups.h"

namespace zv {
namespace {

int32_t D(int y, int m, int d) { return static_cast<int32_t>(PackDate(y, m, d)); }

class DemoCareersJournalsAndMeetings : public test::InstallationTest {
protected:
  DemoCareersJournalsAndMeetings()
      : InstallationTest(test::FullDemo()) {}
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }
  // The day is pinned once the installation stands: the shared demo is made on the real day.
  void SetUp() override {
    InstallationTest::SetUp();
    clock_.emplace(EncodeDate(2024, 12, 5));
  }
  void TearDown() override {
    clock_.reset();
    InstallationTest::TearDown();
  }

  // The member's careers as "employer workplace from-to", in start order.
  std::vector<std::string> Careers(const std::string& member) {
    _TTableORMemCareer t(db_.get());
    t.Open();
    t.SetIndexNumber(_TTableORMemCareer::kByMember);
    t.SetRange({Variant(member)}, {Variant(member)});
    std::vector<std::string> got;
    for (t.First(); !t.Eof(); t.Next())
      got.push_back(_BOff(t.Obj().Company->AsString()) + " " + _BOff(t.Obj().Workplace->AsString()) + " " +
                    std::to_string(t.Obj().DateFrom->AsInteger()) + "-" + std::to_string(t.Obj().DateTo->AsInteger()));
    return got;
  }
  int MeetingLines(int32_t headId, bool obsoleteOnly) {
    _TTableORMeetingLine lines(db_.get());
    lines.Open();
    int n = 0;
    for (lines.First(); !lines.Eof(); lines.Next())
      n += lines.FieldByNameZv("HeadId")->AsInteger() == headId &&
           (!obsoleteOnly || lines.FieldByNameZv("HeadObsolete")->AsBoolean());
    return n;
  }
  std::string Span(int32_t from, int32_t to) { return std::to_string(from) + "-" + std::to_string(to); }

  std::optional<ScopedClock> clock_;
};

TEST_F(DemoCareersJournalsAndMeetings, TheDemoHoldsCareersJournalsAndAMeeting) {
  EXPECT_EQ(db_->GetGeCtrlString(24725), kDemoNewMembersGroup);
  for (int32_t setting : {24725, 24728, 24734})
    EXPECT_NE(ORGetGroup(*db_, ORGroupType::kMembers, db_->GetGeCtrlString(setting)), 0) << setting;
  const std::string a = kDemoEmployerA, b = kDemoEmployerB;
  EXPECT_EQ(Careers(kDemoMember), (std::vector<std::string>{a + " 1 " + Span(D(2022, 1, 1), D(2023, 6, 30)),
                                                            b + " 1 " + Span(D(2023, 7, 1), 0)}));
  std::optional<ORJournalHeadValues> journal = ORLastJournalForMember(*db_, kDemoMember);
  ASSERT_TRUE(journal);
  EXPECT_TRUE(journal->Posted);
  EXPECT_EQ(_BOff(journal->Customer), kDemoEmployerB);
  EXPECT_EQ(journal->DateTo, D(2024, 10, 31));
  EXPECT_EQ(GetORMemberShipApplicationTypeDescription(*db_, kDemoJobTitleGroup), "Umsókn um starfsheiti rafvirkja");
  _TTableORMeetingHead meetings(db_.get());
  meetings.Open();
  meetings.Last();
  EXPECT_EQ(meetings.FieldByNameZv("MeetingNumber")->AsInteger(), GetGeNumbers(*db_, _TTableORMeetingHead::kMeetingCounter));
  EXPECT_EQ(MeetingLines(meetings.FieldByNameZv("RecordId")->AsInteger(), false), 2);
  _TTableORMeetingPerson persons(db_.get());
  persons.Open();
  persons.First();
  EXPECT_EQ(persons.FieldByNameZv("Name")->AsString(), "Jóna Björk Hauksdóttir");
}

TEST_F(DemoCareersJournalsAndMeetings, AUnionOfficesDay) {
  // A blocked member becomes active: linked in today's subgroup of the active/inactive log.
  {
    _TTableORMember m(db_.get());
    m.Open();
    m.SetIndexNumber(1);
    ASSERT_TRUE(m.Findkey({Variant("9505")}));
    m.Edit();
    m.Obj().Blocked->SetAsBoolean(false);
    m.Post();
  }
  EXPECT_TRUE(ORMemberInGroup(*db_, ORGroupType::kMembers, "9505", kDemoActiveUnactiveGroup, "+ 2024-Desember-5"));

  // An employment reported twice: one career, ending the day before the member's later one there.
  EXPECT_GE(ORLoggMemberCareer(*db_, kDemoMember, kDemoEmployerA, "2", "", D(2020, 1, 1), 0, 100, "", ""), 1);
  EXPECT_EQ(ORLoggMemberCareer(*db_, kDemoMember, kDemoEmployerA, "2", "", D(2020, 1, 1), 0, 100, "", ""), 0);
  const std::string a = kDemoEmployerA, b = kDemoEmployerB;
  EXPECT_EQ(Careers(kDemoMember), (std::vector<std::string>{a + " 2 " + Span(D(2020, 1, 1), D(2021, 12, 31)),
                                                            a + " 1 " + Span(D(2022, 1, 1), D(2023, 6, 30)),
                                                            b + " 1 " + Span(D(2023, 7, 1), 0)}));

  // A membership reported for the lapsed year closes the gap; the one period left is open.
  ORLoggMemberMemberShip(*db_, kDemoMember, D(2021, 1, 1), 0, "VR");
  {
    _TTableORMemberShip t(db_.get());
    t.Open();
    t.SetIndexNumber(_TTableORMemberShip::kByMember);
    t.SetRange({Variant(kDemoMember)}, {Variant(kDemoMember)});
    std::vector<std::string> periods;
    for (t.First(); !t.Eof(); t.Next())
      if (t.Obj().MembershipType->AsInteger() == 0)
        periods.push_back(Span(t.Obj().DateFrom->AsInteger(), t.Obj().DateTo->AsInteger()));
    EXPECT_EQ(periods, (std::vector<std::string>{Span(D(2019, 1, 1), 0)}));
  }

  // An application goes on the meeting; closing the meeting marks its lines.
  _TTableORMeetingHead meetings(db_.get());
  meetings.Open();
  meetings.Last();
  const int32_t meetingId = meetings.FieldByNameZv("RecordId")->AsInteger();
  {
    _TTableORMemberShip t(db_.get());
    t.Open();
    t.Insert();
    t.Obj().Member->SetAsString("9506");
    t.Obj().DateFrom->SetAsInteger(D(2024, 12, 5));
    t.Obj().MembershipType->SetAsInteger(5);
    t.Obj().MembershipStatus->SetAsInteger(1);
    t.Obj().ApplicationNumber->SetAsInteger(3);
    t.Obj().ApplicationType->SetAsString(kDemoApplicationGroup);
    t.Post();
    _TTableORMeetingLine lines(db_.get());
    lines.Open();
    lines.Insert();
    lines.FieldByNameZv("HeadId")->SetAsInteger(meetingId);
    lines.FieldByNameZv("ApplicationNumber")->SetAsInteger(3);
    lines.Validate(nullptr);
    lines.Post();
  }
  meetings.Edit();
  meetings.FieldByNameZv("Obsolete")->SetAsBoolean(true);
  meetings.Post();
  EXPECT_EQ(MeetingLines(meetingId, true), 3);

  // The newest meeting, deleted, gives its number back.
  const int32_t counter = GetGeNumbers(*db_, _TTableORMeetingHead::kMeetingCounter);
  meetings.Insert();
  meetings.Post();
  EXPECT_EQ(GetGeNumbers(*db_, _TTableORMeetingHead::kMeetingCounter), counter + 1);
  std::string why;
  ASSERT_TRUE(meetings.CanDelete(why)) << why;
  meetings.Delete();
  EXPECT_EQ(GetGeNumbers(*db_, _TTableORMeetingHead::kMeetingCounter), counter);
}

}  // namespace
}  // namespace zv
