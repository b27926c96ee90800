// Funds and remittance journals on the demo installation, the way a union office meets them on
// 5 December 2024: a new journal takes its fund columns from the settings or from the union's
// funds, a member is not remitted for twice on one journal, a posted line for a number known only
// to the national register makes the member with his group log, career and membership, a posted
// journal shows itself settled once its ledger row is, and a fund with transactions stays.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/db_error.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/date_time.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "lookups/member_lookups.h"
#include "lookups/receivable_lookups.h"
#include "tables/ar/ar_customer.h"
#include "tables/ge/company_services.h"
#include "tables/ge/crm_person.h"
#include "tables/ar/ar_settled.h"
#include "tables/ar/ar_trans.h"
#include "tables/or/or_fund_payments.h"
#include "tables/or/or_funds.h"
#include "tables/or/or_groups.h"
#include "tables/or/or_member_tables.h"
#include "tables/or/or_tables.h"
#include "tests/support/installation/installation_fixture.h"
#include "tools/install/demo/or/careers_journals_and_meetings.h"
#include "tools/install/demo/or/funds_and_remittances.h"
#include "tools/install/demo/or/members_and_groups.h"

namespace zv {
namespace {

class DemoFundsAndRemittances : public test::InstallationTest {
protected:
  DemoFundsAndRemittances() : InstallationTest(test::FullDemo()) {}
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }
  void SetUp() override {
    InstallationTest::SetUp();
    clock_.emplace(EncodeDate(2024, 12, 5));
  }
  void TearDown() override {
    clock_.reset();
    InstallationTest::TearDown();
  }
  std::optional<ScopedClock> clock_;
};

TEST_F(DemoFundsAndRemittances, AUnionOfficesDay) {
  // A new journal's columns: the settings' funds, or with 25917 the funds valid for its union in
  // code order.
  // (Other demo funds serve every union too; the holiday fund comes before the sickness fund.)
  for (auto [unionFunds, holidayFirst] : {std::pair{0, false}, std::pair{1, true}}) {
    SCOPED_TRACE(unionFunds);
    db_->SetGeCtrlNumber(25917, unionFunds);
    _TTableORJournalHead head(db_.get());
    head.Open();
    head.Insert();
    head.Obj().MembershipCompany->SetAsString(kDemoJournalUnion);
    head.LoadFunds(db_.get());
    if (!unionFunds) EXPECT_EQ(_BOff_(head.GetFundId(1).AsString()), kDemoUnionFeeFund);
    EXPECT_EQ(head.FundIndex(kDemoHolidayFund) < head.FundIndex(kDemoSicknessFund), holidayFirst);
    head.Cancel();
  }

  // The open demo journal already has the first member: a second line for him is refused.
  _TTableORJournalHead open(db_.get());
  open.Open();
  open.Last();
  _TTableORJournalLine openLines(db_.get());
  openLines.Open();
  openLines.LinkMaster(&open);
  open.First();
  open.Last();
  openLines.Insert();
  openLines.Obj().Supporter->SetAsString(kDemoRemittedMembers[0]);
  openLines.Obj().Fund1Amount->SetAsFloat(5200);
  EXPECT_THROW(openLines.ValidatePost(), EzvDatabaseError);
  openLines.Cancel();

  // November posted: a line for a number the member file lacks makes the member.
  _TTableORPostedJournalHead posted(db_.get());
  posted.Open();
  _TTableORPostedJournalLine lines(db_.get());
  lines.Open();
  lines.LinkMaster(&posted);
  posted.Insert();
  posted.Obj().DateFrom->SetAsInteger(PackDate(2024, 11, 1));
  posted.Obj().Customer->SetAsString(kDemoEmployerA);
  posted.Obj().WorkplaceId->SetAsString("1");
  posted.Obj().MembershipCompany->SetAsString(kDemoJournalUnion);
  posted.GetFundId(1).SetAsString(kDemoUnionFeeFund);
  posted.Obj().TotalAmount->SetAsFloat(5200);
  posted.Post();
  lines.Insert();
  lines.Obj().Supporter->SetAsString(kDemoNewMemberIdNumber);
  lines.Obj().Fund1Amount->SetAsFloat(5200);
  lines.Post();
  _TTableARCustomer members(db_.get());
  members.Open();
  members.SetIndexNumber(1);
  ASSERT_TRUE(members.Findkey({Variant(std::string(kDemoNewMemberIdNumber))}));
  EXPECT_EQ(members.Obj().Name->AsString(), "Rakel Sif Björnsdóttir");
  EXPECT_TRUE(ORMemberInGroup(*db_, ORGroupType::kMembers, kDemoNewMemberIdNumber, kDemoNewMembersGroup,
                              "2024-Nóvember"));
  int careers = 0, memberships = 0;
  {
    _TTableORMemCareer t(db_.get());
    t.Open();
    for (t.First(); !t.Eof(); t.Next())
      careers += _BOff_(t.Obj().Member->AsString()) == kDemoNewMemberIdNumber &&
                 _BOff_(t.Obj().Company->AsString()) == kDemoEmployerA;
    _TTableORMemberShip m(db_.get());
    m.Open();
    for (m.First(); !m.Eof(); m.Next()) memberships += _BOff_(m.Obj().Member->AsString()) == kDemoNewMemberIdNumber;
  }
  EXPECT_EQ(careers, 1);
  EXPECT_EQ(memberships, 1);
  // The demo's posted members were made by their lines too, with a career each.
  ASSERT_TRUE(members.Findkey({Variant(std::string(kDemoRemittedMembers[4]))}));

  // The first demo journal (the one a bank transaction pays) is settled by a payment on 5 December.
  _TTableORJournalBankTransLink links(db_.get());
  links.Open();
  links.First();
  EXPECT_EQ(_BOff_(links.FieldByNameZv("JournalCustomer")->AsString()), kDemoEmployerA);
  const int32_t batch = links.Obj().JournalBatchID->AsInteger();
  posted.SetIndexNumber(_TTableORJournalHead::kByBatch);
  posted.SetRange({Variant(batch)}, {Variant(batch)});
  posted.First();
  ASSERT_FALSE(posted.Eof());
  EXPECT_EQ(posted.FieldByNameZv("SettleStatus")->AsInteger(), 0);
  {
    _TTableARTrans ledger(db_.get());
    ledger.Open();
    ledger.SetIndexNumber(1);
    ASSERT_TRUE(ledger.Findkey({Variant(18), Variant(batch), Variant(0)}));
    const int32_t ledgerId = ledger.Obj().RecordId->AsInteger();
    _TTableARSettled settled(db_.get());
    settled.Open();
    settled.Insert();
    settled.FieldByNameZv("SettlementId")->SetAsInteger(ledgerId);
    settled.FieldByNameZv("LinkToRecordId")->SetAsInteger(ledgerId + 1000);
    settled.FieldByNameZv("SettlementCurAmount")->SetAsFloat(42250);
    settled.FieldByNameZv("JournalDate")->SetAsInteger(PackDate(2024, 12, 5));
    settled.Post();
    ledger.Edit();
    ledger.Obj().SettledType->SetAsInteger(2);
    ledger.Obj().SettledId->SetAsInteger(ledgerId);
    ledger.Post();
  }
  posted.Refresh();
  posted.First();
  EXPECT_EQ(posted.FieldByNameZv("SettleStatus")->AsInteger(), 2);
  EXPECT_EQ(posted.FieldByNameZv("LastPaymentDate")->AsInteger(), static_cast<int32_t>(PackDate(2024, 12, 5)));

  // The sickness fund has transactions and stays; the holiday fund has none.
  _TTableOrFund funds(db_.get());
  funds.Open();
  funds.SetIndexNumber(_TTableDoFund::kByCode);
  std::string text;
  ASSERT_TRUE(funds.Findkey({Variant(std::string(kDemoSicknessFund))}));
  EXPECT_FALSE(funds.CanDelete(text));
  ASSERT_TRUE(funds.Findkey({Variant(std::string(kDemoHolidayFund))}));
  EXPECT_TRUE(funds.CanDelete(text));
}

TEST_F(DemoFundsAndRemittances, TheUnionItsEmployersAndWhatThePostedJournalsShow) {
  EXPECT_EQ(MembershipCompanyLabourUnionNumberByNumber(*db_, kDemoJournalUnion), 209);
  // In a sub-company a new journal is for the company's own union, with the union's funds.
  db_->SetGeCtrlNumber(24695, 3);
  _TTableORJournalHead head(db_.get());
  head.Open();
  head.WorkplacePerson().SetActive(true);
  head.Insert();
  EXPECT_EQ(_BOff_(head.Obj().MembershipCompany->AsString()), kDemoJournalUnion);
  EXPECT_EQ(_BOff_(head.GetFundId(1).AsString()), kDemoUnionFeeFund);
  // The second employer and his new workplace.
  head.Obj().Customer->SetAsString(kDemoRemittingEmployer);
  head.Obj().WorkplaceId->SetAsString(kDemoRemittingWorkplace);
  EXPECT_EQ(head.Obj().CustomerName->AsString(), CustomerName(*db_, kDemoRemittingEmployer));
  EXPECT_FALSE(head.Obj().CustomerName->AsString().empty());
  head.Post();
  head.Refresh();
  head.Last();
  EXPECT_EQ(_BOff_(head.FieldByNameZv("WorkplaceName")->AsString()), kDemoRemittingWorkplaceName);
  EXPECT_EQ(head.FieldByNameZv("MembershipCompanyName")->AsString(), kDemoJournalUnionName);

  // The first posted journal's ledger row is open; the second one's is settled.
  _TTableORJournalBankTransLink links(db_.get());
  links.Open();
  links.First();
  const int32_t batch = links.Obj().JournalBatchID->AsInteger();
  _TTableORPostedJournalHead posted(db_.get());
  posted.Open();
  posted.SetIndexNumber(_TTableORJournalHead::kByBatch);
  ASSERT_TRUE(posted.Findkey({Variant(batch)}));
  EXPECT_EQ(posted.FieldByNameZv("SettleStatus")->AsInteger(), 0);
  ASSERT_TRUE(posted.Findkey({Variant(batch + 1)}));
  EXPECT_EQ(posted.FieldByNameZv("SettleStatus")->AsInteger(), 2);
  EXPECT_NE(posted.FieldByNameZv("LastPaymentDate")->AsInteger(), 0);
}

}  // namespace
}  // namespace zv
