// The member register under random use: members made and deleted, careers, membership periods,
// educations, group links and fees added and deleted, activities naming a member, each step
// followed by the invariants: no career, membership period, activity, education, group link or fee
// is left of a member who is gone, and a member the register's delete guard keeps (transactions,
// activities) is never deleted by the register's own delete.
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
#include "foundation/text_helpers.h"
#include "lookups/member_lookups.h"
#include "tables/ar/ar_terms.h"
#include "tables/ge/activity_link.h"
#include "tables/or/or_groups.h"
#include "tables/or/or_member_fee_trans.h"
#include "tables/or/or_member_fees.h"
#include "tables/or/or_member_tables.h"
#include "tables/ormember/or_member.h"
#include "tests/support/installation/installation_fixture.h"
#include "tests/support/random_sequence.h"
#include "tests/support/random_stations.h"

namespace zv::testing {
namespace {

// The member group whose subgroups the group links are written in.
constexpr const char* kLinkGroup = "FELAGAR";
constexpr const char* kLinkSubGroups[] = {"A", "B"};

class ORMemberRandom : public test::InstallationTest {
protected:
  void SetUp() override {
    InstallationTest::SetUp();
    _TTableORGrouphead heads(db_.get());
    heads.Open();
    heads.Insert();
    heads.Obj().GroupType->SetAsInteger(ORGroupType::kMembers);
    heads.Obj().Group->SetAsString(kLinkGroup);
    heads.Obj().AllowMultiSelection->SetAsBoolean(true);
    heads.Post();
    _TTableORGroupline lines(db_.get());
    lines.Open();
    for (const char* code : kLinkSubGroups) {
      lines.Insert();
      lines.Obj().HeadId->SetAsInteger(heads.Obj().RecordId->AsInteger());
      lines.Obj().SubGroup->SetAsString(code);
      lines.Post();
    }
    // Fees are paid by the installation's claim mode.
    _TTableARPaymentModes modes(db_.get());
    modes.Open();
    modes.Insert();
    modes.Obj().Code->SetAsString("IB");
    modes.Post();
  }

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
        {"an education",
         [this](std::mt19937& random) {
           const auto members = Members();
           const std::string* member = Pick(random, members);
           if (member == nullptr) return;
           _TTableORMemEducation t(db_.get());
           t.Open();
           t.Insert();
           t.Obj().Member->SetAsString(*member);
           t.Obj().DateFrom->SetAsDate(PackDate(2000 + static_cast<int>(random() % 20), 1 + random() % 12, 1));
           t.ValidatePost();
         }},
        {"a group link",
         [this](std::mt19937& random) {
           const auto members = Members();
           const std::string* member = Pick(random, members);
           if (member == nullptr) return;
           const int32_t head = ORGetGroup(*db_, ORGroupType::kMembers, kLinkGroup);
           const int32_t line = ORGetSubGroup(*db_, head, kLinkSubGroups[random() % 2]);
           _TTableORGrouplink t(db_.get());
           t.Open();
           t.Insert();
           t.Obj().HeadId->SetAsInteger(head);
           t.Obj().LineId->SetAsInteger(line);
           t.Obj().Member->SetAsString(*member);
           t.ValidatePost();
         }},
        {"a fee",
         [this](std::mt19937& random) {
           const auto members = Members();
           const std::string* member = Pick(random, members);
           if (member == nullptr) return;
           _TTableORMemberFee t(db_.get());
           t.Open();
           t.Insert();
           t.Obj().Member->SetAsString(*member);
           t.Obj().DateFrom->SetAsDate(PackDate(2020 + static_cast<int>(random() % 5), 1, 1));
           t.Obj().Amount->SetAsFloat(static_cast<double>(1000 * (1 + random() % 9)));
           t.ValidatePost();
         }},
        {"delete an education, group link or fee",
         [this](std::mt19937& random) {
           // Each found by its RecordId index.
           auto remove = [&](TzvTable& t, int byRecordId) {
             const auto rows = Named(t, "Member");
             if (const auto* row = Pick(random, rows); row != nullptr) {
               t.SetIndexNumber(byRecordId);
               if (t.Findkey({Variant(row->first)})) t.Delete();
             }
           };
           switch (random() % 3) {
             case 0: {
               _TTableORMemEducation t(db_.get());
               remove(t, 0);
               break;
             }
             case 1: {
               _TTableORGrouplink t(db_.get());
               remove(t, kORLinkById);
               break;
             }
             default: {
               _TTableORMemberFee t(db_.get());
               remove(t, _TTableORMemberFee::kByRecordId);
               break;
             }
           }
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
    // Numbers compared without their blanks: some rows keep them justified.
    std::set<std::string> known;
    for (const std::string& number : members) known.insert(_BOff_(number));
    {
      _TTableORMemCareer t(db_.get());
      for (const auto& [id, member] : Named(t, "Member"))
        if (known.count(_BOff_(member)) == 0) return "career " + std::to_string(id) + " of member " + member + ", who is gone";
    }
    {
      _TTableORMemberShip t(db_.get());
      for (const auto& [id, member] : Named(t, "Member"))
        if (known.count(_BOff_(member)) == 0)
          return "membership period " + std::to_string(id) + " of member " + member + ", who is gone";
    }
    {
      _TTableGeActivityLink t(db_.get());
      for (const auto& [id, member] : Named(t, "LinkNumber"))
        if (known.count(_BOff_(member)) == 0) return "activity " + std::to_string(id) + " of member " + member + ", who is gone";
    }
    {
      _TTableORMemEducation t(db_.get());
      for (const auto& [id, member] : Named(t, "Member"))
        if (known.count(_BOff_(member)) == 0) return "education " + std::to_string(id) + " of member " + member + ", who is gone";
    }
    {
      _TTableORGrouplink t(db_.get());
      for (const auto& [id, member] : Named(t, "Member"))
        if (known.count(_BOff_(member)) == 0)
          return "group link " + std::to_string(id) + " of member " + member + ", who is gone";
    }
    {
      _TTableORMemberFee t(db_.get());
      for (const auto& [id, member] : Named(t, "Member"))
        if (known.count(_BOff_(member)) == 0) return "fee " + std::to_string(id) + " of member " + member + ", who is gone";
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

// Seed 2: a group link written with the member's number as the register keeps it (justified) was
// left behind by his delete, which looks for his links by the number without its blanks. A link
// keeps the number without them, however it was given.
TEST_F(ORMemberRandom, AGroupLinkGoesWithItsMemberWhateverFormItsNumberWasGivenIn) {
  {
    _TTableORMember m(db_.get());
    m.Open();
    m.Insert();
    m.Obj().Number->SetAsString("110");
    m.Obj().Name->SetAsString("Félagi 110");
    m.Post();
  }
  const std::string number = Members().at(0);
  const int32_t head = ORGetGroup(*db_, ORGroupType::kMembers, kLinkGroup);
  for (const std::string& given : {number, std::string("110")}) {
    _TTableORGrouplink t(db_.get());
    t.Open();
    t.Insert();
    t.Obj().HeadId->SetAsInteger(head);
    t.Obj().LineId->SetAsInteger(ORGetSubGroup(*db_, head, given == number ? "A" : "B"));
    t.Obj().Member->SetAsString(given);
    t.ValidatePost();
    EXPECT_EQ(t.Obj().Member->AsString(), "110");
  }
  _TTableORMember m(db_.get());
  m.Open();
  m.SetIndexNumber(1);
  ASSERT_TRUE(m.Findkey({Variant(number)}));
  m.Delete();
  EXPECT_EQ(Invariants(), "");
}

// A fee with charge lines stays, as its own delete refuses: the member's delete, which takes his
// fees with him, refuses as a whole and leaves him and his rows as they were.
TEST_F(ORMemberRandom, AMemberWhoseFeeIsChargedStays) {
  {
    _TTableORMember m(db_.get());
    m.Open();
    m.Insert();
    m.Obj().Number->SetAsString("120");
    m.Obj().Name->SetAsString("Félagi 120");
    m.Post();
  }
  _TTableORMemberFee fee(db_.get());
  fee.Open();
  fee.Insert();
  fee.Obj().Member->SetAsString("120");
  fee.ValidatePost();
  _TTableORMemberFeeTrans lines(db_.get());
  lines.Open();
  lines.Insert();
  lines.Obj().HeadId->SetAsInteger(1);
  lines.Obj().BatchKey->SetAsInteger(fee.Obj().BatchKey->AsInteger());
  lines.Post();
  _TTableORMember m(db_.get());
  m.Open();
  m.SetIndexNumber(1);
  ASSERT_TRUE(m.Findkey({Variant(std::string("120"))}));
  EXPECT_THROW(m.Delete(), Exception);
  EXPECT_EQ(Members().size(), 1u);
  _TTableORMemberFee fees(db_.get());
  EXPECT_EQ(Named(fees, "Member").size(), 1u);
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
// membership period, an activity, an education, a group link or a fee while the other deletes him, and nothing is left of a member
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
