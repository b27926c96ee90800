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

// Stores one employer with two workplaces and four careers of two members, then compares what the
// lookup functions answer with those rows. A career holds just the number of its workplace, so a
// workplace answer needs both a fitting career and a matching workplace of the employer; if either
// is lacking, null is expected. Dates are passed as packed integers, with 0 as an end date for a
// career still running. The moderator test uses none of these rows and adds its own meetings.
int32_t ORMemberFactsTestD(int y, int m, int d) { return static_cast<int32_t>(PackDate(y, m, d)); }

constexpr const char* kORMemberFactsTestEmployer = "6912345678";
constexpr const char* kORMemberFactsTestMember = "0101701234";
// Sorts after the other member, so a search that runs past that member's careers meets a record
// belonging to someone else.
constexpr const char* kLaterMember = "0202802345";

class ORMemberFacts : public test::InstallationTest {
protected:
  // The base SetUp comes first because the rows below are written through db_. The employer is
  // stored ahead of the workplaces and careers that refer to it by number.
  void SetUp() override {
    InstallationTest::SetUp();
    _TTableARCustomer customers(db_.get());
    customers.Open();
    customers.Insert();
    customers.Obj().Number->SetAsString(kORMemberFactsTestEmployer);
    customers.Obj().Name->SetAsString("Verslunin ehf.");
    customers.Post();
    _TTableARWorkPlace places(db_.get());
    places.Open();
    for (const char* number : {"W1", "W2"}) {
      places.Insert();
      places.Obj().Customer->SetAsString(kORMemberFactsTestEmployer);
      places.Obj().Number->SetAsString(number);
      places.Obj().Name->SetAsString(std::string("Verslun ") + number);
      places.Post();
    }
    AddCareer(kORMemberFactsTestMember, "W1", ORMemberFactsTestD(2018, 1, 1), ORMemberFactsTestD(2020, 12, 31));
    AddCareer(kORMemberFactsTestMember, "W2", ORMemberFactsTestD(2021, 1, 1), 0);
    // Stored after the careers of 2018 and 2021 though it starts before them, so taking the
    // member's last stored career would give the wrong one as current.
    AddCareer(kORMemberFactsTestMember, "W9", ORMemberFactsTestD(2015, 1, 1), ORMemberFactsTestD(2016, 12, 31));  // a workplace the employer lacks
    AddCareer(kLaterMember, "W1", ORMemberFactsTestD(2023, 1, 1), 0);
  }
  // Posts without calling Validate first, and is used for W9 as well, a number with no workplace
  // record.
  void AddCareer(const std::string& member, const std::string& workplace, int32_t from, int32_t to) {
    _TTableORMemCareer careers(db_.get());
    careers.Open();
    careers.Insert();
    careers.Obj().Member->SetAsString(member);
    careers.Obj().Company->SetAsString(kORMemberFactsTestEmployer);
    careers.Obj().Workplace->SetAsString(workplace);
    careers.Obj().DateFrom->SetAsInteger(from);
    careers.Obj().DateTo->SetAsInteger(to);
    careers.Post();
  }
};

// The first member has careers from 2015, 2018 and 2021; the one from 2021 wins, and with it W2.
TEST_F(ORMemberFacts, TheCareerThatStartedLastAndItsWorkplace) {
  struct Case {
    const char* Member;
    int32_t From;  // 0: no career
    const char* Workplace;
  } cases[] = {
      {kORMemberFactsTestMember, ORMemberFactsTestD(2021, 1, 1), "W2"},
      {kLaterMember, ORMemberFactsTestD(2023, 1, 1), "W1"},
      {"0101701111", 0, ""},  // none of his own, between two members who have
      {"9999999999", 0, ""},  // after every member
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Member);
    const auto career = ORMemberCurrentMemberCareer(*db_, c.Member);
    const auto place = ORMemberCurrentWorkPlace(*db_, c.Member);
    // A member without careers must get null from both functions, not the career of a neighbour in
    // the index. The continue keeps the checks below from reading through null.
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
    // SetUp writes this name on the workplace record alone, so a match shows that the record
    // itself was fetched and not just the number copied from the career.
    EXPECT_EQ(place->Name, std::string("Verslun ") + c.Workplace);
  }
}

// Both ends of a career count as part of it: 31 December 2020 still gives W1, and the day after
// gives W2. An end date of 0 sets no limit, so 2030 gives W2 too.
TEST_F(ORMemberFacts, TheWorkplaceOfTheCareerRunningOnADate) {
  struct Case {
    int32_t Date;
    const char* Workplace;  // "": none
  } cases[] = {
      {ORMemberFactsTestD(2019, 6, 1), "W1"},
      {ORMemberFactsTestD(2020, 12, 31), "W1"},  // its last day
      {ORMemberFactsTestD(2021, 1, 1), "W2"},
      {ORMemberFactsTestD(2030, 1, 1), "W2"},  // not ended
      {ORMemberFactsTestD(2016, 6, 1), ""},    // the employer has no such workplace
      {ORMemberFactsTestD(2017, 6, 1), ""},    // between careers
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Date);
    const auto place = ORMemberWorkPlaceAtSpecificDate(*db_, kORMemberFactsTestMember, c.Date);
    // An empty string marks the dates where null is expected. In June 2016 a career is running but
    // W9 has no record; in June 2017 no career is running at all.
    if (*c.Workplace == 0) {
      EXPECT_EQ(place, nullptr);
      continue;
    }
    ASSERT_NE(place, nullptr);
    EXPECT_EQ(_BOff(place->Number), c.Workplace);
  }
}

TEST_F(ORMemberFacts, TheModeratorOfTheLatestMeeting) {
  // Without any meeting the answer is an empty string, not an error.
  EXPECT_EQ(GetLastORMeetingModerator(*db_), "");
  _TTableORMeetingHead meetings(db_.get());
  meetings.Open();
  // Two meetings with different moderators are needed to tell the latest from the first; the one
  // posted second has to be answered.
  for (const char* moderator : {"1111111119", "2222222229"}) {
    meetings.Insert();
    meetings.FieldByNameZv("Moderator")->SetAsString(moderator);
    meetings.Post();
  }
  EXPECT_EQ(GetLastORMeetingModerator(*db_), "2222222229");
}

}  // namespace
}  // namespace zv::testing
