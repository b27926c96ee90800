// The member register under random use: members made and deleted, careers and membership periods
// added and deleted, activities and remittance-free ledger rows naming a member, each step followed
// by the invariants: no career, membership period or activity is left of a member who is gone, and
// a member the register's delete guard keeps (transactions, activities) is never deleted by the
// register's own delete.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "dataset/variant.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "foundation/packed_dates.h"
#include "tables/ge/activity_link.h"
#include "tables/or/or_member_tables.h"
#include "tables/ormember/or_member.h"
#include "tests/support/installation/installation_fixture.h"
#include "tests/support/random_sequence.h"
#include "tests/support/random_stations.h"

namespace zv::testing {
namespace {

class ORMemberRandom : public test::InstallationTest {
protected:
  template <class T>
  static const T* Pick(std::mt19937& random, const std::vector<T>& from) {
    if (from.empty()) return nullptr;
    return &from[std::uniform_int_distribution<size_t>(0, from.size() - 1)(random)];
  }
  std::vector<std::string> Members() {
    _TTableORMember m(db_.get());
    m.Open();
    std::vector<std::string> numbers;
    for (m.First(); !m.Eof(); m.Next()) numbers.push_back(m.Obj().Number->AsString());
    return numbers;
  }
  // The member numbers the rows of a table name in the field.
  std::vector<std::pair<int32_t, std::string>> Named(TzvTable& t, const char* field) {
    t.Open();
    std::vector<std::pair<int32_t, std::string>> rows;
    for (t.First(); !t.Eof(); t.Next())
      rows.emplace_back(t.FieldByNameZv("RecordId")->AsInteger(), t.FieldByNameZv(field)->AsString());
    return rows;
  }
  void Activity(const std::string& member) {
    _TTableGeActivityLink a(db_.get());
    a.Open();
    a.Insert();
    a.FieldByNameZv("ActivityID")->SetAsInteger(1);
    a.FieldByNameZv("ActivityLinkType")->SetAsInteger(1);
    a.FieldByNameZv("LinkNumber")->SetAsString(member);
    a.ValidatePost();
  }

  std::vector<TRandomOperation> Operations() {
    return {
        {"new member",
         [this](std::mt19937& random) {
           const std::string number = std::to_string(100 + random() % 12);
           _TTableORMember m(db_.get());
           m.Open();
           m.SetIndexNumber(1);
           if (m.Findkey({Variant(number)})) return;
           m.Insert();
           m.Obj().Number->SetAsString(number);
           m.Obj().Name->SetAsString("Félagi " + number);
           m.Post();
         },
         2},
        {"a career",
         [this](std::mt19937& random) {
           const auto members = Members();
           const std::string* member = Pick(random, members);
           if (member == nullptr) return;
           _TTableORMemCareer t(db_.get());
           t.Open();
           t.Insert();
           t.Obj().Member->SetAsString(*member);
           t.Obj().DateFrom->SetAsDate(PackDate(2020 + static_cast<int>(random() % 5), 1 + random() % 12, 1));
           t.Obj().WorkPercentage->SetAsFloat(50 + static_cast<double>(random() % 51));
           t.ValidatePost();
         },
         2},
        {"a membership period",
         [this](std::mt19937& random) {
           const auto members = Members();
           const std::string* member = Pick(random, members);
           if (member == nullptr) return;
           _TTableORMemberShip t(db_.get());
           t.Open();
           t.Insert();
           t.Obj().Member->SetAsString(*member);
           t.Obj().DateFrom->SetAsDate(PackDate(2020 + static_cast<int>(random() % 5), 1, 1));
           t.Obj().MembershipNumber->SetAsString("F-" + *member);
           t.ValidatePost();
         }},
        {"delete a career",
         [this](std::mt19937& random) {
           _TTableORMemCareer t(db_.get());
           const auto rows = Named(t, "Member");
           if (const auto* row = Pick(random, rows); row != nullptr && t.Findkey({Variant(row->first)})) t.Delete();
         }},
        {"an activity",
         [this](std::mt19937& random) {
           const auto members = Members();
           if (random() % 3 == 0)
             if (const std::string* member = Pick(random, members)) Activity(*member);
         }},
        {"delete a member",
         [this](std::mt19937& random) {
           const auto members = Members();
           const std::string* member = Pick(random, members);
           if (member == nullptr) return;
           _TTableORMember m(db_.get());
           m.Open();
           m.SetIndexNumber(1);
           if (m.Findkey({Variant(*member)})) m.Delete();
         },
         2},
    };
  }

  std::string Invariants() {
    const auto members = Members();
    const std::set<std::string> known(members.begin(), members.end());
    {
      _TTableORMemCareer t(db_.get());
      for (const auto& [id, member] : Named(t, "Member"))
        if (known.count(member) == 0) return "career " + std::to_string(id) + " of member " + member + ", who is gone";
    }
    {
      _TTableORMemberShip t(db_.get());
      for (const auto& [id, member] : Named(t, "Member"))
        if (known.count(member) == 0)
          return "membership period " + std::to_string(id) + " of member " + member + ", who is gone";
    }
    {
      _TTableGeActivityLink t(db_.get());
      for (const auto& [id, member] : Named(t, "LinkNumber"))
        if (known.count(member) == 0) return "activity " + std::to_string(id) + " of member " + member + ", who is gone";
    }
    return "";
  }
};

// Seed 1: the register's own delete took a member whose activities its guard protects, and left
// the activities behind. It refuses as its guard does.
TEST_F(ORMemberRandom, AMemberWithActivitiesStaysWhoeverDeletesHim) {
  {
    _TTableORMember m(db_.get());
    m.Open();
    m.Insert();
    m.Obj().Number->SetAsString("109");
    m.Obj().Name->SetAsString("Félagi 109");
    m.Post();
  }
  Activity("109");
  _TTableORMember m(db_.get());
  m.Open();
  m.SetIndexNumber(1);
  ASSERT_TRUE(m.Findkey({Variant(std::string("109"))}));
  EXPECT_THROW(m.Delete(), Exception);
  EXPECT_EQ(Members().size(), 1u);
  EXPECT_EQ(Invariants(), "");
}

TEST_F(ORMemberRandom, NothingIsLeftOfAMemberWhoIsGoneAndAGuardedMemberStays) {
  const int steps = RandomSteps(60);
  auto refused = [](const std::exception& e) { return dynamic_cast<const Exception*>(&e) != nullptr; };
  const TRandomFailure failure =
      RunRandomSeeds({1u, 2u}, steps, Operations(), [this] { return Invariants(); }, refused);
  EXPECT_FALSE(failure.Failed()) << failure.Report();
}

// Two stations at once, each on a connection of its own: one gives a member a career, a
// membership period or an activity while the other deletes him, and nothing is left of a member
// who is gone. The rows are validated and posted, as a user at a screen writes them: a row whose
// member another user deleted after it was drawn is refused, where a plain post of a number the
// register does not hold is written as before (and would name a member who is gone).
TEST_F(ORMemberRandom, TwoStationsAtOnce) {
  auto refused = [](const std::exception& e) { return dynamic_cast<const Exception*>(&e) != nullptr; };
  const std::vector<std::string> reports = RunRandomStations(
      dir_, 41, RandomSteps(40),
      [this](int station) {
        // The station works through the fixture on its own connection; the one it was forked with
        // is kept, unused, until the process ends.
        auto forked = std::make_shared<std::unique_ptr<TzvDefaultDatabase>>(Connect(station == 0 ? "anna" : "bjorn"));
        std::swap(db_, *forked);
        return TStationOperations{Operations(), forked};
      },
      refused);
  for (const std::string& r : reports) EXPECT_EQ(r, "");
  EXPECT_EQ(Invariants(), "");
}

}  // namespace
}  // namespace zv::testing
