// Two users writing memberships at the same moment, each past the validation before the other
// wrote: a second period of one start date, or one membership number on two members, is stored
// once and the later user meets the rule's words.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/packed_dates.h"
#include "tables/ar/ar_customer.h"
#include "tables/or/or_member_tables.h"
#include "tests/support/installation/installation_fixture.h"
#include "tests/support/two_station_rounds.h"

namespace zv::testing {
namespace {

std::string MembershipMember(int caseNumber, int round, int which) {
  char text[16];
  std::snprintf(text, sizeof text, "0202%02d%02d%02d", caseNumber % 100, round % 100, which % 100);
  return text;
}

class ORMembershipTwoUsers : public test::InstallationTest {
protected:
  void AddMember(const std::string& number) {
    _TTableARCustomer c(db_.get());
    c.Open();
    c.Insert();
    c.Obj().Number->SetAsString(number);
    c.Obj().Name->SetAsString("Félagi " + number);
    c.Obj().RecType->SetAsInteger(2);
    c.Post();
  }
  // Counts the periods for which `counted` holds.
  int CountPeriods(const std::function<bool(ORMembershipPeriodObject&)>& counted) {
    _TTableORMemberShip t(db_.get());
    t.Open();
    int n = 0;
    for (t.First(); !t.Eof(); t.Next()) n += counted(t.Obj()) ? 1 : 0;
    return n;
  }
  // A station's period: validated, then posted once both stations have validated theirs.
  static int PostPeriod(TzvDefaultDatabase& db, const std::string& member, int32_t from, const std::string& number,
                        const std::string& refusal, const std::function<void()>& together) {
    try {
      _TTableORMemberShip t(&db);
      t.Open();
      t.Insert();
      t.Obj().Member->SetAsString(member);
      t.Obj().DateFrom->SetAsInteger(from);
      t.Obj().MembershipNumber->SetAsString(number);
      t.Validate(nullptr);
      together();
      t.Post();
      return 0;
    } catch (const std::exception& e) {
      if (db.TransactionActive()) db.Rollback();
      if (std::string(e.what()).find(refusal) != std::string::npos) return 1;
      std::fprintf(stderr, "%s\n", e.what());
      return 3;
    }
  }
};

TEST_F(ORMembershipTwoUsers, OneStartDateAndOneMembershipNumberHoldAtTheWrite) {
  const int32_t day = static_cast<int32_t>(PackDate(2024, 2, 29));
  struct Case {
    const char* What;
    int Members;  // 1: both stations write for one member; 2: each for a member of his own
    const char* Refusal;
  };
  const Case cases[] = {
      {"two periods of one member on one start date", 1, "með þessari dagsetningu frá"},
      {"one membership number given to two members", 2, "Þegar er skráð félagsnúmer"},
  };
  for (int c = 0; c < 2; ++c) {
    const Case& k = cases[c];
    SCOPED_TRACE(k.What);
    const TTwoUserRounds rounds = RunTwoUserRounds(
        dir_ / ("case" + std::to_string(c)), TwoUserRounds(),
        {.Prepare =
             [&](int round) {
               for (int m = 0; m < k.Members; ++m) AddMember(MembershipMember(c, round, m));
             },
         .Station =
             [&](int round, int station, const std::function<void()>& together) {
               auto db = Connect(station == 0 ? "anna" : "bjorn");
               const std::string member = MembershipMember(c, round, k.Members == 1 ? 0 : station);
               // One start date for one member; different dates on two members.
               const int32_t from = day + (k.Members == 1 ? 0 : station);
               return PostPeriod(*db, member, from, "N" + std::to_string(c) + "-" + std::to_string(round), k.Refusal,
                                 together);
             },
         .Check =
             [&](int round, int first, int second) {
               const std::string number = "N" + std::to_string(c) + "-" + std::to_string(round);
               return OneTakenOneRefused(first, second, CountPeriods([&](ORMembershipPeriodObject& o) {
                                           return o.MembershipNumber->AsString().find(number) != std::string::npos;
                                         }),
                                         1);
             }});
    EXPECT_EQ(rounds.Held, rounds.Rounds) << ::testing::PrintToString(rounds.Failures);
  }
}

}  // namespace
}  // namespace zv::testing
