// The logs a remittance journal writes of its members: the set-up group log of new members and
// union changes, the plain group log, the career and membership logs through the database's
// managers, and whether a user may log in.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/date_time.h"
#include "foundation/packed_dates.h"
#include "lookups/member_lookups.h"
#include "tables/ar/ar_customer.h"
#include "tables/or/member_logs.h"
#include "tables/or/or_groups.h"
#include "tables/or/or_member_tables.h"
#include "tables/system/user_services.h"
#include "tests/support/installation/installation_fixture.h"

namespace zv::testing {
namespace {

// Both numbers get a customer record in SetUp. The set-up log test makes up numbers of its own
// instead.
constexpr const char* kORMemberLogsTestMember = "0101701234";
constexpr const char* kORMemberLogsTestEmployer = "5501012340";
constexpr int32_t kMembers = ORGroupType::kMembers;

int32_t ORMemberLogsTestD(int y, int m, int d) { return static_cast<int32_t>(PackDate(y, m, d)); }

// Every test starts from one member, one employer, three group codes and a clock standing at 5
// December 2024. The expected subgroup names are built from that day, so moving the clock means
// changing them too.
class ORMemberLogs : public test::InstallationTest {
protected:
  void SetUp() override {
    InstallationTest::SetUp();
    _TTableARCustomer c(db_.get());
    c.Open();
    for (const char* number : {kORMemberLogsTestMember, kORMemberLogsTestEmployer}) {
      c.Insert();
      c.Obj().Number->SetAsString(number);
      c.Obj().Name->SetAsString(std::string("Aðili ") + number);
      // This compares pointers, not text. It works because the loop's list holds the very
      // constants named above; a number read from elsewhere would need a string comparison.
      c.Obj().RecType->SetAsInteger(number == kORMemberLogsTestMember ? 2 : 0);
      c.Post();
    }
    // The set-up log reads its group codes from these settings: new members go to NYIR, the union
    // to FELOG and union changes to BREYT.
    db_->SetGeCtrlString(24725, "NYIR");
    db_->SetGeCtrlString(24728, "FELOG");
    db_->SetGeCtrlString(24734, "BREYT");
    // Pinned once the installation stands, which is made on the real day.
    clock_.emplace(EncodeDate(2024, 12, 5));
  }
  void TearDown() override {
    // The pinned day is let go before the base class tears the installation down, mirroring SetUp,
    // where it is pinned last.
    clock_.reset();
    InstallationTest::TearDown();
  }
  // Taking an rvalue lets a caller pass a table made on the spot, which lives until the count is
  // returned.
  int Count(TzvTable&& t) {
    t.Open();
    int n = 0;
    for (t.First(); !t.Eof(); t.Next()) ++n;
    return n;
  }
  // Optional, so that the clock can be pinned partway through SetUp and released in TearDown.
  std::optional<ScopedClock> clock_;
};

TEST_F(ORMemberLogs, TheSetUpLogLinksNewMembersAndUnionChanges) {
  struct Case {
    const char* Name;
    bool IsNew;
    int32_t SystemType;
    // An empty code switches the new-members log off, while the union is still logged.
    const char* NewMembersGroup;
    const char* AlreadyIn;  // union subgroup the member is linked in first
    bool InNew, InUnion, InChanges;
  } cases[] = {
      {"new member", true, 0, "NYIR", "", true, true, false},
      {"new member without the new-members group", true, 0, "", "", false, true, false},
      {"changed union", false, 0, "NYIR", "VR", false, true, true},
      {"same union", false, 0, "NYIR", "EFLING", false, true, false},
      {"booking centre", true, 4, "NYIR", "", false, false, false},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Each case has a member of his own, 0101701210 to 0101701214, so links left by an earlier
    // case can't satisfy or spoil a later one.
    const std::string member = "01017012" + std::to_string(10 + n++);
    // Settings outlive a case, so both are written anew each time. System type 4, in the last
    // case, keeps all three groups untouched.
    db_->SetGeCtrlNumber(24695, c.SystemType);
    db_->SetGeCtrlString(24725, c.NewMembersGroup);
    if (*c.AlreadyIn) ORLoggMemberToGroup(*db_, kMembers, member, "FELOG", c.AlreadyIn, "", "", "", false);
    ORLoggMemberToGroupFromSetup(*db_, member, "", "EFLING", c.IsNew, "Nýir í desember", "Nýr");
    EXPECT_EQ(ORMemberInGroup(*db_, kMembers, member, "NYIR", "2024-Desember"), c.InNew);
    EXPECT_EQ(ORMemberInGroup(*db_, kMembers, member, "FELOG", "EFLING"), c.InUnion);
    // A change is expected just where the member was already in another union's subgroup: VR to
    // EFLING counts, EFLING to EFLING doesn't, and neither does a first union.
    EXPECT_EQ(ORMemberInGroup(*db_, kMembers, member, "BREYT", "2024-Desember-5"), c.InChanges);
    // The union group takes one registration: the member left his former union's subgroup.
    if (*c.AlreadyIn && std::string(c.AlreadyIn) != "EFLING")
      EXPECT_FALSE(ORMemberInGroup(*db_, kMembers, member, "FELOG", c.AlreadyIn));
  }
}

TEST_F(ORMemberLogs, TheGroupLogMovesAMemberOutOfOtherSubgroupsOnlyWhenAsked) {
  ORLoggMemberToGroup(*db_, kMembers, kORMemberLogsTestMember, "KJOR", "A", "Kjörskrá", "", "", false);
  ORLoggMemberToGroup(*db_, kMembers, kORMemberLogsTestMember, "KJOR", "B", "Kjörskrá", "", "", false);
  EXPECT_TRUE(ORMemberInGroup(*db_, kMembers, kORMemberLogsTestMember, "KJOR", "A"));
  // The last argument, true, takes the member out of A and B. The empty subgroup is replaced by
  // one named after the pinned month, "2024 Desember" with a space, where the set-up log writes
  // "2024-Desember".
  ORLoggMemberToGroup(*db_, kMembers, kORMemberLogsTestMember, "KJOR", "", "Kjörskrá", "", "flutt", true);
  EXPECT_FALSE(ORMemberInGroup(*db_, kMembers, kORMemberLogsTestMember, "KJOR", "A"));
  EXPECT_FALSE(ORMemberInGroup(*db_, kMembers, kORMemberLogsTestMember, "KJOR", "B"));
  EXPECT_TRUE(ORMemberInGroup(*db_, kMembers, kORMemberLogsTestMember, "KJOR", "2024 Desember"));
  // No group code: nothing.
  ORLoggMemberToGroup(*db_, kMembers, kORMemberLogsTestMember, "", "A", "", "", "", false);
  EXPECT_EQ(ORGetGroup(*db_, kMembers, ""), 0);
}

TEST_F(ORMemberLogs, AReportedEmploymentIsLoggedOnceAndEndsBeforeALaterOne) {
  // An end date of 0 leaves the career open. The result tells whether anything was logged: 0 means
  // the report was already covered.
  EXPECT_EQ(ORLoggMemberCareer(*db_, kORMemberLogsTestMember, kORMemberLogsTestEmployer, "20", "", ORMemberLogsTestD(2024, 9, 1), 0, 100, "", ""), 1);
  // An earlier one ends the day before it; the same report again is covered by the stored career.
  EXPECT_GE(ORLoggMemberCareer(*db_, kORMemberLogsTestMember, kORMemberLogsTestEmployer, "10", "", ORMemberLogsTestD(2024, 3, 1), 0, 100, "", ""), 1);
  EXPECT_EQ(ORLoggMemberCareer(*db_, kORMemberLogsTestMember, kORMemberLogsTestEmployer, "10", "", ORMemberLogsTestD(2024, 3, 1), 0, 100, "", ""), 0);
  EXPECT_EQ(Count(_TTableORMemCareer(db_.get())), 2);
  _TTableORMemCareer t(db_.get());
  t.Open();
  // With a single member stored, this key puts the careers in order of start date: First is March,
  // Last is September.
  t.SetIndexNumber(_TTableORMemCareer::kByMember);
  t.First();
  // The March career was reported open, and was closed on the day before 1 September.
  EXPECT_EQ(t.Obj().DateTo->AsInteger(), ORMemberLogsTestD(2024, 8, 31));
  // The later one ended less than six months ago: open again. It stops a report there that
  // starts after it.
  t.Last();
  ASSERT_EQ(t.Obj().DateTo->AsInteger(), 0);
  // 1 November falls within the open career from 1 September with the same "20", so nothing is
  // logged.
  EXPECT_EQ(ORLoggMemberCareer(*db_, kORMemberLogsTestMember, kORMemberLogsTestEmployer, "20", "", ORMemberLogsTestD(2024, 11, 1), 0, 100, "", ""), 0);
}

TEST_F(ORMemberLogs, AMembershipIsLoggedUnlessOneIsOpen) {
  ORLoggMemberMemberShip(*db_, kORMemberLogsTestMember, ORMemberLogsTestD(2024, 1, 1), 0, "EFLING");
  // The first membership has no end, so this one is dropped without an error, although it names
  // another union and a later start.
  ORLoggMemberMemberShip(*db_, kORMemberLogsTestMember, ORMemberLogsTestD(2024, 6, 1), 0, "VR");
  _TTableORMemberShip t(db_.get());
  t.Open();
  t.First();
  // Stops the test here if nothing was stored, before fields are read from a missing row.
  ASSERT_FALSE(t.Eof());
  EXPECT_EQ(t.Obj().DateTo->AsInteger(), 0);
  EXPECT_EQ(t.Obj().MembershipCompany->AsString(), "EFLING");
  t.Next();
  EXPECT_TRUE(t.Eof());
}

TEST_F(ORMemberLogs, AUserMayLogInUnlessAnotherConnectionHoldsHisLogin) {
  EXPECT_TRUE(IsOkToLogIn(*db_, 1, "jon", "ZV"));
  std::unique_ptr<TzvDefaultDatabase> other = Connect();
  ASSERT_TRUE(SetUserLoggedIn(*other, 1, "jon", "ZV"));
  EXPECT_FALSE(IsOkToLogIn(*db_, 1, "jon", "ZV"));
  // The login blocks other connections, not the one holding it.
  EXPECT_TRUE(IsOkToLogIn(*other, 1, "jon", "ZV"));
  RemoveUserLoggedIn(*other, 1, "jon", "ZV");
  EXPECT_TRUE(IsOkToLogIn(*db_, 1, "jon", "ZV"));
}

}  // namespace
}  // namespace zv::testing
