// Two users logging one member's careers and memberships at once, as two remittance journals of
// one office posted together: no reported month is lost, and a user is told when his log was not
// written.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/packed_dates.h"
#include "tables/ar/ar_customer.h"
#include "tables/or/member_logs.h"
#include "tables/or/or_member_tables.h"
#include "tests/support/installation/installation_fixture.h"
#include "tests/support/two_stations.h"

namespace zv::testing {
namespace {

constexpr const char* kORMemberLogEmployer = "5501012340";
constexpr int kRounds = 6;
constexpr int kYear = 2020;

int32_t Day(int m, int d) { return static_cast<int32_t>(PackDate(kYear, m, d)); }
int32_t LastDay(int m) { return m == 12 ? Day(12, 31) : static_cast<int32_t>(PackDate(kYear, m + 1, 1)) - 1; }

std::string MemberOfRound(int round) { return "01017099" + std::to_string(10 + round); }

class ORMemberLogStations : public test::InstallationTest {
protected:
  void SetUp() override {
    InstallationTest::SetUp();
    _TTableARCustomer c(db_.get());
    c.Open();
    std::vector<std::string> numbers{kORMemberLogEmployer};
    for (int r = 0; r < kRounds; ++r) numbers.push_back(MemberOfRound(r));
    for (const std::string& number : numbers) {
      c.Insert();
      c.Obj().Number->SetAsString(number);
      c.Obj().Name->SetAsString("Aðili " + number);
      c.Obj().RecType->SetAsInteger(number == kORMemberLogEmployer ? 0 : 2);
      c.Post();
    }
  }

  // Runs work(user, round, db) for every round in two processes at once, the users meeting
  // before each round; answers the two exit codes.
  std::pair<int, int> EachRoundTogether(const std::function<int(int, int, TzvDefaultDatabase&)>& work) {
    return testing_company::RunTwoStations(dir_, [&](int user, const auto& together) {
      auto db = Connect(user == 0 ? "anna" : "bjorn");
      together();
      int code = 0;
      for (int round = 0; round < kRounds; ++round) {
        const auto mark = [&](int u) { return dir_ / ("round" + std::to_string(round) + "." + std::to_string(u)); };
        testing_company::Touch(mark(user));
        if (!testing_company::WaitForFile(mark(1 - user), std::chrono::seconds(120))) return 4;
        code = std::max(code, work(user, round, *db));
      }
      return code;
    });
  }

  // The member's careers as (from, to) pairs.
  std::vector<std::pair<int32_t, int32_t>> Careers(const std::string& member) {
    _TTableORMemCareer t(db_.get());
    t.Open();
    t.SetIndexNumber(_TTableORMemCareer::kByMember);
    t.SetRange({Variant(member)}, {Variant(member)});
    std::vector<std::pair<int32_t, int32_t>> careers;
    for (t.First(); !t.Eof(); t.Next()) careers.push_back({t.Obj().DateFrom->AsInteger(), t.Obj().DateTo->AsInteger()});
    return careers;
  }
};

// One user logs the first half of the year a month at a time, from June back to January, the
// other the second half from July on: every step of both merges into the careers the other one is
// writing. A month either user was told was logged is covered by a stored career.
TEST_F(ORMemberLogStations, TwoUsersLoggingHalfAYearEachLoseNoMonth) {
  const auto [first, second] = EachRoundTogether([&](int user, int round, TzvDefaultDatabase& db) {
    std::ofstream logged(dir_ / ("logged" + std::to_string(user) + ".txt"), std::ios::app);
    for (int step = 0; step < 6; ++step) {
      const int month = user == 0 ? 6 - step : 7 + step;
      try {
        ORLoggMemberCareer(db, MemberOfRound(round), kORMemberLogEmployer, "", "", Day(month, 1), LastDay(month), 100, "", "");
        logged << round << ' ' << month << '\n';
      } catch (const std::exception&) {
        // Told: the month need not be stored.
      }
    }
    return logged.good() ? 0 : 3;
  });
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 0);
  std::set<std::pair<int, int>> told;
  for (int user = 0; user < 2; ++user) {
    std::ifstream in(dir_ / ("logged" + std::to_string(user) + ".txt"));
    for (int round, month; in >> round >> month;) told.insert({round, month});
  }
  // Under the member's lock neither user is refused.
  EXPECT_EQ(told.size(), static_cast<size_t>(kRounds * 12));
  for (const auto& [round, month] : told) {
    bool covered = false;
    for (const auto& [from, to] : Careers(MemberOfRound(round)))
      covered = covered || (from <= Day(month, 1) && (to == 0 || to >= LastDay(month)));
    EXPECT_TRUE(covered) << "round " << round << ", month " << month;
  }
}

// Both users find the member without an open membership and log one: one is stored, the other's
// log finds it open and leaves it.
TEST_F(ORMemberLogStations, TwoUsersLoggingAMembershipStoreOneOpenPeriod) {
  const auto [first, second] = EachRoundTogether([&](int user, int round, TzvDefaultDatabase& db) {
    ORLoggMemberMemberShip(db, MemberOfRound(round), Day(user == 0 ? 1 : 7, 1), 0, user == 0 ? "EFLING" : "VR");
    return 0;
  });
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 0);
  for (int round = 0; round < kRounds; ++round) {
    _TTableORMemberShip t(db_.get());
    t.Open();
    t.SetIndexNumber(_TTableORMemberShip::kByMember);
    t.SetRange({Variant(MemberOfRound(round))}, {Variant(MemberOfRound(round))});
    int periods = 0;
    for (t.First(); !t.Eof(); t.Next()) {
      ++periods;
      EXPECT_EQ(t.Obj().DateTo->AsInteger(), 0) << "round " << round;
    }
    EXPECT_EQ(periods, 1) << "round " << round;
  }
}

}  // namespace
}  // namespace zv::testing
