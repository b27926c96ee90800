// Members and groups on the demo installation, the way a new user meets them: a member typed by
// identity number fills from the national register, his year columns follow his periods and careers, blocking
// and recategorising him are logged, a sub-company's member reaches the main company, a member
// with ledger rows may not be deleted, and the groups take lists, copies, moves and deletes as they should.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "lookups/member_lookups.h"
#include "tables/ar/ar_operations.h"
#include "tables/ge/activity_lists.h"
#include "tables/ge/memo_services.h"
#include "tables/or/member_system.h"
#include "tables/or/or_group_operations.h"
#include "tables/or/or_groups.h"
#include "tables/or/or_member_tables.h"
#include "tables/ormember/or_member.h"
#include "tests/support/installation/installation_fixture.h"
#include "tools/install/demo/or/members_and_groups.h"
#include "tools/install/demo/ar/terms_and_customers.h"

namespace zv {
namespace {

class DemoMembers : public test::InstallationTest {
protected:
  DemoMembers()
      : InstallationTest(test::FullDemo()) {}
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }

  void Find(_TTableORMember& m, const std::string& number) {
    m.Open();
    m.SetIndexNumber(1);
    ASSERT_TRUE(m.Findkey({Variant(number)})) << number;
  }
  std::vector<std::string> ActionLog(int32_t recordId) {
    _TTableGeActionLogg log(db_.get());
    log.Open();
    std::vector<std::string> entries;
    for (log.First(); !log.Eof(); log.Next())
      if (log.Obj().LinkType->AsInteger() == 4 && log.Obj().LinkId->AsInteger() == recordId)
        entries.push_back(std::to_string(log.Obj().ActionType->AsInteger()) + "/" +
                          std::to_string(log.Obj().ActionSubType->AsInteger()));
    return entries;
  }
  int Links(int32_t headId, const std::string& member) {
    _TTableORGrouplink t(db_.get());
    t.Open();
    int n = 0;
    for (t.First(); !t.Eof(); t.Next())
      n += t.Obj().HeadId->AsInteger() == headId && (member.empty() || t.Obj().Member->AsString() == member);
    return n;
  }
};

TEST_F(DemoMembers, AMemberFromTheRegisterIsBlockedRecategorisedAndCounted) {
  _TTableORMember m(db_.get());
  m.Open();
  m.Insert();
  m.Obj().Number->SetAsString(kDemoNewMemberIdNumber);
  EXPECT_EQ(m.Obj().Name->AsString(), "Rakel Sif Björnsdóttir");
  EXPECT_EQ(m.Obj().Address1->AsString(), "Hafnargata 12");
  EXPECT_EQ(m.Obj().MaritalStatus->AsInteger(), 2);
  EXPECT_EQ(m.Obj().BirthDay->AsDate(), asDate(1, 1, 1990));
  m.Post();
  const std::string number = m.Obj().Number->AsString();
  const int32_t recordId = m.Obj().RecordId->AsInteger();

  // His membership years follow his periods.
  _TTableORMemberShip periods(db_.get());
  periods.Open();
  periods.Insert();
  periods.Obj().Member->SetAsString(number);
  periods.Obj().DateFrom->SetAsDate(asDate(1, 1, 2010));
  periods.Obj().DateTo->SetAsDate(asDate(31, 12, 2014));
  periods.Post();
  _TTableORMemCareer careers(db_.get());
  careers.Open();
  careers.Insert();
  careers.Obj().Member->SetAsString(number);
  careers.Obj().DateFrom->SetAsDate(asDate(1, 1, 2012));
  careers.Obj().DateTo->SetAsDate(asDate(31, 12, 2013));
  careers.Post();
  _TTableORMember view(db_.get());
  Find(view, number);
  EXPECT_DOUBLE_EQ(view.FieldByNameZv("MemberAge")->AsFloat(), 5.0);
  EXPECT_DOUBLE_EQ(view.FieldByNameZv("CareerAge")->AsFloat(), 2.0);
  EXPECT_EQ(ORMemberName(*db_, number), "Rakel Sif Björnsdóttir");
  EXPECT_EQ(_BOff(view.FieldByNameZv("SubgroupsFromGroup1")->AsString()), "");

  m.Edit();
  m.Obj().Blocked->SetAsBoolean(true);
  m.Post();
  const uint32_t today = MachineDate();
  const std::string day = "- " + std::to_string(DateYear(today)) + "-" + GetMonthName(DateMonth(today), false) +
                          "-" + std::to_string(DateDay(today));
  EXPECT_TRUE(ORMemberInGroup(*db_, 11, number, kDemoActiveUnactiveGroup, day));
  m.Edit();
  m.Obj().Group->SetAsString("C");
  m.Post();
  EXPECT_EQ(ActionLog(recordId), (std::vector<std::string>{"5/8", "9/16"}));
}

// With both settings on, blocking the member who pays another's fee asks about that member, and
// a yes blocks him and closes his fee.
TEST_F(DemoMembers, BlockingAPayerAsksAboutTheMemberHePaysFor) {
  db_->SetGeCtrlNumber(25925, 1);
  db_->SetGeCtrlNumber(25936, 1);
  _TTableORMember paidFor(db_.get());
  Find(paidFor, kDemoPaidForMember);
  ASSERT_FALSE(paidFor.Obj().Blocked->AsBoolean());
  const std::string expected = paidFor.Obj().Name->AsString() + ";" + kDemoPaidForMember;
  std::vector<std::string> asked;
  _TTableORMember m(db_.get());
  Find(m, kDemoPayingMember);
  m.OnShowQuestionBox = [&asked](const std::string& q) {
    asked.push_back(q);
    return true;
  };
  m.Edit();
  m.Obj().Blocked->SetAsBoolean(true);
  m.Post();
  EXPECT_EQ(asked, std::vector<std::string>{expected});
  Find(paidFor, kDemoPaidForMember);
  EXPECT_TRUE(paidFor.Obj().Blocked->AsBoolean());
  EXPECT_TRUE(ORMemberIsPayerForAnother(*db_, kDemoPayingMember).empty());
}

// The demo installation's second company stands in for a sub-company of VH.
TEST_F(DemoMembers, ASubCompanysMemberReachesTheMainCompany) {
  // VH would mirror the copy back into FT as a customer, while FT posts the member itself: a
  // main company does not mirror its customers into its own sub-company.
  db_->SetGeCtrlString(20634, "");  // "SYNCARCUSTCOMPANYS"
  std::unique_ptr<TzvDefaultDatabase> bi = Connect("jon", "FT");
  bi->SetGeCtrlNumber(24695, _mtSubCompany);
  bi->SetGeCtrlString(24726, "VH");
  _TTableORMember m(bi.get());
  m.Open();
  m.Insert();
  m.Obj().Number->SetAsString("9601");
  m.Obj().Name->SetAsString("Bára Vestfjörð");
  m.Post();
  _TTableORMember vh(db_.get());
  Find(vh, "9601");
  EXPECT_EQ(vh.Obj().Name->AsString(), "Bára Vestfjörð");
  bi.reset();
}

TEST_F(DemoMembers, AMemberWithLedgerRowsStays) {
  ASSERT_TRUE(ARCustomer_HasTransactions(*db_, kDemoCustomerAndMember));
  _TTableORMember m(db_.get());
  Find(m, kDemoCustomerAndMember);
  std::string why;
  EXPECT_FALSE(m.CanDelete(why));
  EXPECT_NE(why.find("á sér hreyfingar"), std::string::npos) << why;
}

TEST_F(DemoMembers, GroupsTakeListsCopiesMovesAndDeletes) {
  const int32_t unions = ORGetGroup(*db_, 11, kDemoUnionGroup);
  ASSERT_NE(unions, 0);
  EXPECT_EQ(Links(unions, ""), 10);
  const int32_t vr = ORGetSubGroup(*db_, unions, "VR"), efl = ORGetSubGroup(*db_, unions, "EFL");
  EXPECT_EQ(OrAddMembersToGroup(*db_, {"9503", "9503"}, 11, kDemoInterestGroup, "SUND", "", "Sund", nullptr, true), 1);

  // 5001 is in VR; copying him to EFL is refused, moving him passes.
  _TTableORGrouplink links(db_.get());
  links.Open();
  links.SetIndexNumber(kORLinkByHeadLineMember);
  ASSERT_TRUE(links.Findkey({Variant(unions), Variant(vr), Variant(kDemoPayingMember)}));
  const int32_t link = links.Obj().RecordId->AsInteger();
  EXPECT_THROW(OrGroupLinkMoveFromOneToAnother(*db_, 11, unions, efl, {link}, false), Exception);
  OrGroupLinkMoveFromOneToAnother(*db_, 11, unions, efl, {link}, true);
  EXPECT_EQ(ReturnORFirstSubGroupNameforMemberInGroup(*db_, 11, kDemoUnionGroup, kDemoPayingMember), "EFL");
  EXPECT_EQ(Links(unions, kDemoPayingMember), 1);

  const auto paidFor = ORMemberIsPayerForAnother(*db_, kDemoPayingMember);
  ASSERT_EQ(paidFor.size(), 1u);
  EXPECT_EQ(paidFor[0].first, kDemoPaidForMember);

  InsertUpdateGeMemo(*db_, IDTABLEORGROUPLINE, vr, 0, 0, "Athugasemd", 0);
  OrGroupDelete(*db_, unions);
  EXPECT_EQ(ORGetGroupType(*db_, unions), -1);
  EXPECT_EQ(ORGetSubGroup(*db_, vr), "");
  EXPECT_EQ(Links(unions, ""), 0);
  EXPECT_EQ(GetGeMemo(*db_, IDTABLEORGROUPLINE, vr, 0, 0), "");
}

}  // namespace
}  // namespace zv
