// What an application form shows of its member: his current career and workplace, his workplace
// on a date, and the moderator of the latest meeting.
#include <gtest/gtest.h>

#include <string>

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "tables/ar/ar_contacts.h"
#include "tables/ar/ar_customer.h"
#include "tables/or/or_meetings.h"
#include "tables/or/or_member_facts.h"
#include "tables/or/or_member_tables.h"
#include "tests/support/installation/installation_fixture.h"

namespace zv::testing {
namespace {

int32_t D(int y, int m, int d) { return static_cast<int32_t>(PackDate(y, m, d)); }

constexpr const char* kEmployer = "6912345678";
constexpr const char* kMember = "0101701234";
constexpr const char* kLaterMember = "0202802345";

class ORMemberFacts : public test::InstallationTest {
protected:
  void SetUp() override {
    InstallationTest::SetUp();
    _TTableARCustomer customers(db_.get());
    customers.Open();
    customers.Insert();
    customers.Obj().Number->SetAsString(kEmployer);
    customers.Obj().Name->SetAsString("Verslunin ehf.");
    customers.Post();
    _TTableARWorkPlace places(db_.get());
    places.Open();
    for (const char* number : {"W1", "W2"}) {
      places.Insert();
      places.Obj().Customer->SetAsString(kEmployer);
      places.Obj().Number->SetAsString(number);
      places.Obj().Name->SetAsString(std::string("Verslun ") + number);
      places.Post();
    }
    AddCareer(kMember, "W1", D(2018, 1, 1), D(2020, 12, 31));
    AddCareer(kMember, "W2", D(2021, 1, 1), 0);
    AddCareer(kMember, "W9", D(2015, 1, 1), D(2016, 12, 31));  // a workplace the employer lacks
    AddCareer(kLaterMember, "W1", D(2023, 1, 1), 0);
  }
  void AddCareer(const std::string& member, const std::string& workplace, int32_t from, int32_t to) {
    _TTableORMemCareer careers(db_.get());
    careers.Open();
    careers.Insert();
    careers.Obj().Member->SetAsString(member);
    careers.Obj().Company->SetAsString(kEmployer);
    careers.Obj().Workplace->SetAsString(workplace);
    careers.Obj().DateFrom->SetAsInteger(from);
    careers.Obj().DateTo->SetAsInteger(to);
    careers.Post();
  }
};

TEST_F(ORMemberFacts, TheCareerThatStartedLastAndItsWorkplace) {
  struct Case {
    const char* Member;
    int32_t From;  // 0: no career
    const char* Workplace;
  } cases[] = {
      {kMember, D(2021, 1, 1), "W2"},
      {kLaterMember, D(2023, 1, 1), "W1"},
      {"0101701111", 0, ""},  // none of his own, between two members who have
      {"9999999999", 0, ""},  // after every member
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Member);
    const auto career = ORMemberCurrentMemberCareer(*db_, c.Member);
    const auto place = ORMemberCurrentWorkPlace(*db_, c.Member);
    if (c.From == 0) {
      EXPECT_EQ(career, nullptr);
      EXPECT_EQ(place, nullptr);
      continue;
    }
    ASSERT_NE(career, nullptr);
    EXPECT_EQ(static_cast<int32_t>(career->DateFrom), c.From);  // a date value holds the packed date
    EXPECT_EQ(_BOff(career->Workplace), c.Workplace);
    ASSERT_NE(place, nullptr);
    EXPECT_EQ(_BOff(place->Number), c.Workplace);
    EXPECT_EQ(place->Name, std::string("Verslun ") + c.Workplace);
  }
}

TEST_F(ORMemberFacts, TheWorkplaceOfTheCareerRunningOnADate) {
  struct Case {
    int32_t Date;
    const char* Workplace;  // "": none
  } cases[] = {
      {D(2019, 6, 1), "W1"},
      {D(2020, 12, 31), "W1"},  // its last day
      {D(2021, 1, 1), "W2"},
      {D(2030, 1, 1), "W2"},  // not ended
      {D(2016, 6, 1), ""},    // the employer has no such workplace
      {D(2017, 6, 1), ""},    // between careers
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Date);
    const auto place = ORMemberWorkPlaceAtSpecificDate(*db_, kMember, c.Date);
    if (*c.Workplace == 0) {
      EXPECT_EQ(place, nullptr);
      continue;
    }
    ASSERT_NE(place, nullptr);
    EXPECT_EQ(_BOff(place->Number), c.Workplace);
  }
}

TEST_F(ORMemberFacts, TheModeratorOfTheLatestMeeting) {
  EXPECT_EQ(GetLastORMeetingModerator(*db_), "");
  _TTableORMeetingHead meetings(db_.get());
  meetings.Open();
  for (const char* moderator : {"1111111119", "2222222229"}) {
    meetings.Insert();
    meetings.FieldByNameZv("Moderator")->SetAsString(moderator);
    meetings.Post();
  }
  EXPECT_EQ(GetLastORMeetingModerator(*db_), "2222222229");
}

}  // namespace
}  // namespace zv::testing
