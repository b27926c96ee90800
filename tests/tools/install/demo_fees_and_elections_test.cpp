// Fees, payment batches, subscriptions in issues and elections on the demo installation, the way a
// new user meets them: the card shows its last four, the batch counts its lines and removes an
// unsent claim with its line, an issue of "AB" has its sales-head group, a receiver up to the
// head's next issue drops out, and a voter added to the open ballot is logged twice and leaves
// with exactly his answers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/date_time.h"
#include "foundation/text_helpers.h"
#include "lookups/general_lookups.h"
#include "tables/ar/ar_customer.h"
#include "tables/ar/ar_claim_operations.h"
#include "tables/ar/ar_posted_claims.h"
#include "tables/ge/activity_lists.h"
#include "tables/or/or_elections.h"
#include "tables/or/or_member_fee_trans.h"
#include "tables/or/or_member_fees.h"
#include "tables/or/or_subscriptions.h"
#include "tests/support/installation/installation_fixture.h"
#include "tools/install/demo/or/fees_and_elections.h"

namespace zv {
namespace {

class DemoFeesAndElections : public test::InstallationTest {
protected:
  DemoFeesAndElections() : InstallationTest(test::FullDemo()) {}
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }
  void SetUp() override {
    InstallationTest::SetUp();
    SetElectionClock([] { return LocalNow(); });
  }
  void TearDown() override {
    SetElectionClock(nullptr);
    InstallationTest::TearDown();
  }
  template <class T>
  int Count() {
    T t(db_.get());
    t.Open();
    int n = 0;
    for (t.First(); !t.Eof(); t.Next()) ++n;
    return n;
  }
  // The election rows of the action log's sub type.
  int LogRows(int32_t subType) {
    _TTableGeActionLogg log(db_.get());
    log.Open();
    int n = 0;
    for (log.First(); !log.Eof(); log.Next())
      n += log.Obj().ActionType->AsInteger() == 8 && log.Obj().ActionSubType->AsInteger() == subType;
    return n;
  }
};

TEST_F(DemoFeesAndElections, FeesAndTheirBatch) {
  _TTableORMemberFee fees(db_.get());
  fees.Open();
  std::vector<int32_t> intervals;
  std::string masked;
  for (fees.First(); !fees.Eof(); fees.Next())
    if (!fees.Obj().FeeHeadNumber->AsString().empty() || fees.Obj().Feetype->AsString() == "ÁRGJ" ||
        fees.Obj().Feetype->AsString() == "MÁNGJ" || fees.Obj().Feetype->AsString() == "KORT") {
      intervals.push_back(fees.Obj().RateIntervalType->AsInteger());
      if (!fees.CreditCardNumber().empty()) masked = fees.MaskedCreditCardNumber();
    }
  EXPECT_GE(intervals.size(), 3u);
  EXPECT_EQ(masked, "************1111");

  _TTableORMemberFeeTransHead batches(db_.get());
  batches.Open();
  batches.First();
  ASSERT_FALSE(batches.Eof());
  _TTableORMemberFeeTrans lines(db_.get());
  lines.Open();
  lines.LinkMaster(&batches);
  lines.AfterMasterScroll(batches);
  double total = 0;
  int count = 0, paid = 0;
  for (lines.First(); !lines.Eof(); lines.Next(), ++count) {
    total += lines.Obj().Amount->AsFloat();
    paid += lines.FieldByNameZv("PayedIt")->AsBoolean();
  }
  EXPECT_EQ(count, 3);
  EXPECT_EQ(paid, 1);
  EXPECT_EQ(batches.Obj().Count->AsInteger(), 3);
  EXPECT_DOUBLE_EQ(batches.Obj().Amount->AsFloat(), total);

  // A line added to the batch counts; deleting one whose claim has not gone to the bank removes
  // the claim.
  {
    _TTableARBankServiceHead claims(db_.get());
    claims.Open();
    claims.Insert();
    claims.Obj().ClaimNumber->SetAsInteger(990077);
    claims.Post();
  }
  lines.Insert();
  lines.Obj().HeadId->SetAsInteger(batches.Obj().RecordId->AsInteger());
  lines.Obj().Member->SetAsString("9501");
  lines.Obj().Amount->SetAsFloat(500);
  lines.Obj().ClaimNumber->SetAsInteger(990077);
  lines.Post();
  EXPECT_EQ(batches.Obj().Count->AsInteger(), 4);
  EXPECT_DOUBLE_EQ(batches.Obj().Amount->AsFloat(), total + 500);
  lines.Delete();
  EXPECT_EQ(batches.Obj().Count->AsInteger(), 3);
  EXPECT_FALSE(ARBankServiceHeadExist(*db_, 990077));
  lines.LinkMaster(nullptr);
}

TEST_F(DemoFeesAndElections, SubscriptionsCountedInIssues) {
  std::unique_ptr<TzvDefaultDatabase> ft = Connect("jon", "FT");
  EXPECT_TRUE(GeGroupsExists(*ft, 10, "AB2401"));
  EXPECT_TRUE(GeGroupsExists(*ft, 10, "AB2403"));
  EXPECT_TRUE(OrSubscriptionExists(*ft, kDemoFeeHead, kDemoSubscribers[0]));
  EXPECT_TRUE(OrSubscriptionExists(*ft, kDemoFeeHead, kDemoSubscribers[1]));
  _TTableORFeeHead heads(ft.get());
  heads.Open();
  heads.SetIndexNumber(_TTableORFeeHead::kByNumber);
  ASSERT_TRUE(heads.Findkey({Variant(std::string(kDemoFeeHead))}));
  heads.Edit();
  heads.FieldByNameZv("IssueNext")->SetAsString("202403");
  heads.Post();
  EXPECT_TRUE(OrSubscriptionExists(*ft, kDemoFeeHead, kDemoSubscribers[0]));
  EXPECT_FALSE(OrSubscriptionExists(*ft, kDemoFeeHead, kDemoSubscribers[1]));
}

TEST_F(DemoFeesAndElections, VotersOfTheOpenBallot) {
  _TTableORElectionBallot ballots(db_.get());
  ballots.Open();
  ballots.First();
  ASSERT_FALSE(ballots.Eof());
  const std::string ballot = std::to_string(ballots.Obj().RecordId->AsInteger());
  EXPECT_EQ(ballots.Obj().Title->AsString(), kDemoBallotTitle);
  EXPECT_TRUE(BallotIsOpen(*db_, ballot));
  EXPECT_EQ(Count<_TTableORElectionVoter>(), 3);
  EXPECT_EQ(Count<_TTableORElectionAnswer>(), 6);
  const int before = LogRows(15);

  // A member added while the ballot is open is logged under himself and under the ballot.
  std::string number;
  {
    _TTableARCustomer customers(db_.get());
    customers.Open();
    customers.SetIndexNumber(1);
    customers.Last();
    number = _BOff(customers.Obj().Number->AsString());
  }
  _TTableORElectionVoter voters(db_.get());
  voters.Open();
  voters.Insert();
  voters.Obj().BallotId->SetAsString(ballot);
  voters.Obj().Number->SetAsString(number);
  voters.Obj().VoterType->SetAsInteger(kORElectionMemberVoters);
  voters.ValidatePost();
  EXPECT_EQ(voters.Obj().RegistrationType->AsInteger(), kORVoterAddedWhileOpen);
  EXPECT_EQ(LogRows(15), before + 2);

  // The first demo voter leaves with his two answers; the others' stay.
  voters.SetIndexNumber(0);
  voters.First();
  ASSERT_DOUBLE_EQ(voters.Obj().VoterSalt->AsFloat(), kDemoVoterSalts[0]);
  voters.Delete();
  EXPECT_EQ(Count<_TTableORElectionAnswer>(), 4);
  EXPECT_EQ(Count<_TTableORElectionVoterAnswerLink>(), 4);
}

}  // namespace
}  // namespace zv
