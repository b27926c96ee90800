// The grant rules, payment batch and tax cards of the demo installation, and what a union office
// does with them: the rules of a grant found and weighed, a batch of payments paid and booked,
// and the allowance of a member's tax card part way into a year.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <utility>
#include <vector>
#include <string>

#include "engine/table_ids.h"
#include "engine/table_open.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/date_time.h"
#include "foundation/packed_dates.h"
#include "tables/or/or_grant_batches.h"
#include "tables/or/or_grant_rule_manager.h"
#include "tables/or/or_grant_rules.h"
#include "tables/or/or_tax_allowance.h"
#include "tables/or/or_tax_cards.h"
#include "tables/system/public_lists.h"
#include "tables/system/public_shared_tables.h"
#include "tests/support/installation/installation_fixture.h"
#include "tools/install/demo/or/funds_and_remittances.h"
#include "tools/install/demo/or/grant_rules_batches_and_tax_cards.h"

namespace zv {
namespace {

uint32_t DemoGrantRulesBatchesAndTaxCardsTestD(int y, int m, int d) { return PackDate(y, m, d); }

class DemoGrantRulesBatchesAndTaxCards : public test::InstallationTest {
protected:
  DemoGrantRulesBatchesAndTaxCards()
      : InstallationTest(test::FullDemo()) {}
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }
};

TEST_F(DemoGrantRulesBatchesAndTaxCards, TheRulesWeighAGrantAndABatchIsPaidAndBooked) {
  for (const char* company : {"VH", "FT"}) {
    SCOPED_TRACE(company);
    auto db = Connect("jon", company);
    db->SetGeCtrlNumber(24797, 0);  // rule windows on application dates
    // Two approved applications of the member: G2 with general lines of 60,000 (and a cost line),
    // G1 with one line whose amount is not set yet; and his new G1 application of 15 March.
    std::unique_ptr<TzvTable> heads, lines;
    CreateOpenTable(db.get(), heads, IDTABLEORAPPLICATIONHEAD);
    CreateOpenTable(db.get(), lines, IDTABLEORAPPLICATIONLINE);
    heads->FieldByNameZv("Member")->StringRJust = true;
    int32_t number = 900;
    auto apply = [&](const char* grant, uint32_t date, std::vector<std::pair<int32_t, double>> payments) {
      heads->Insert();
      heads->FieldByNameZv("Member")->SetAsString(kDemoGrantMember);
      heads->FieldByNameZv("FundCode")->SetAsString(kDemoSicknessFund);
      heads->FieldByNameZv("Grant")->SetAsString(grant);
      heads->FieldByNameZv("ApplicationNumber")->SetAsInteger(++number);
      heads->FieldByNameZv("Status")->SetAsInteger(1);
      heads->FieldByNameZv("ApplicationDate")->SetAsInteger(static_cast<int32_t>(date));
      heads->Post();
      const int32_t id = heads->FieldByNameZv("RecordId")->AsInteger();
      int sequence = 0;
      for (const auto& [type, amount] : payments) {
        lines->Insert();
        lines->FieldByNameZv("HeadId")->SetAsInteger(id);
        lines->FieldByNameZv("SequenceNumber")->SetAsInteger(++sequence);
        lines->FieldByNameZv("TypeOfPayment")->SetAsInteger(type);
        lines->FieldByNameZv("PaymentAmount")->SetAsFloat(amount);
        lines->Post();
      }
      return id;
    };
    apply(kDemoGrantG2, DemoGrantRulesBatchesAndTaxCardsTestD(2024, 1, 10), {{0, 35000}, {0, 25000}, {1, 4000}});
    apply(kDemoGrantG1, DemoGrantRulesBatchesAndTaxCardsTestD(2023, 9, 1), {{0, 0}});
    const int32_t asked = apply(kDemoGrantG1, DemoGrantRulesBatchesAndTaxCardsTestD(2024, 3, 15), {{0, 30000}});
    TORGrantRuleManager rules(*db);
    const TGrantInfoData g1 =
        rules.GetGrantAvailableData(kDemoGrantMember, kDemoSicknessFund, kDemoGrantG1, static_cast<int32_t>(DemoGrantRulesBatchesAndTaxCardsTestD(2024, 3, 15)), asked);
    EXPECT_TRUE(g1.HasAmountRules);
    EXPECT_TRUE(g1.HasCountRules);
    EXPECT_DOUBLE_EQ(g1.AvailableAmount, 40000);
    EXPECT_EQ(g1.AvailableCount, 1);
    EXPECT_DOUBLE_EQ(g1.RuleAmount, kDemoRuleAAmount);
    EXPECT_EQ(g1.RuleCount, kDemoRuleBCount);
    EXPECT_EQ(g1.RuleDateFrom, static_cast<int32_t>(DemoGrantRulesBatchesAndTaxCardsTestD(2023, 3, 16)));
    EXPECT_EQ(g1.RuleDateTo, static_cast<int32_t>(DemoGrantRulesBatchesAndTaxCardsTestD(2024, 3, 15)));
    // The new application of 30,000 is within what is left.
    EXPECT_FALSE(g1.HasRules && g1.ConditionFailed);
    EXPECT_LE(30000, g1.AvailableAmount);

    // The demo batch: three payments, one paid.
    _TTableORGrantPaymentHead batches(db.get());
    batches.Open();
    _TTableORGrantPaymentLine payments(db.get());
    payments.Open();
    payments.LinkMaster(&batches);
    batches.SetIndexNumber(1);
    ASSERT_TRUE(batches.Findkey({Variant(1)}));
    payments.AfterMasterScroll(batches);
    ORGrantPaymentHeadObject& h = batches.Obj();
    EXPECT_EQ(h.PaymentCount->AsInteger(), 3);
    EXPECT_EQ(h.PaidCount->AsInteger(), 1);
    EXPECT_EQ(h.BatchStatus->AsInteger(), kGrantBatchNotSent);
    EXPECT_DOUBLE_EQ(h.TotalAmount->AsFloat(), kDemoGrantPayments[0] + kDemoGrantPayments[1] + kDemoGrantPayments[2]);
    std::string text;
    EXPECT_FALSE(batches.CanDelete(text));  // a line is paid
    // Paying the rest finishes the batch; booking every payment books it.
    for (int32_t status : {kGrantPaymentPaid, kGrantPaymentBooked}) {
      for (payments.First(); !payments.Eof(); payments.Next()) {
        if (payments.Obj().Status->AsInteger() == status) continue;
        payments.Edit();
        payments.Obj().Status->SetAsInteger(status);
        payments.Post();
      }
      EXPECT_EQ(h.BatchStatus->AsInteger(), status == kGrantPaymentPaid ? kGrantBatchDone : kGrantBatchBooked);
    }
    EXPECT_EQ(h.BookedCount->AsInteger(), 3);
    EXPECT_EQ(h.PaidCount->AsInteger(), 3);
  }
}

TEST_F(DemoGrantRulesBatchesAndTaxCards, TheMembersCardsGiveTheirAllowance) {
  const int year = DateYear(MachineDate());
  // The demo year's parameters and the demo cards: his whole year at 100 %, his spouse's first
  // half at 50 %; he carried 20,000 and his spouse 10,000 into the year.
  ASSERT_TRUE(GetStadgreisluForsendurOK(*db_, std::to_string(year)));
  const double monthly = GetStadgreidsluforsendurTable(*db_)->Obj().Personuafslattur0106->AsFloat();
  const uint32_t endOfMarch = DemoGrantRulesBatchesAndTaxCardsTestD(year, 3, 31);
  EXPECT_NEAR(ORMemberTaxAllowance(*db_, kDemoGrantMember, endOfMarch), 3 * monthly, 1);
  EXPECT_NEAR(ORSpouseTaxAllowance(*db_, kDemoGrantMember, endOfMarch), 1.5 * monthly, 1);
  double spouse = 0;
  const double usable = GetStadgreidsluforsendurTable(*db_)->Obj().Nytingarhlutfall->AsFloat();
  EXPECT_NEAR(ORAccumulateTaxAllowance(*db_, kDemoGrantMember, endOfMarch, spouse), 20000 + 10000 * usable / 100, 1);
  EXPECT_EQ(ORMemberUsedTaxAllowance(*db_, kDemoGrantMember, endOfMarch, false), 0);

  // A card of 100 % from 1 January, asked on 15 March at 50,000 a month.
  EXPECT_NEAR(FindTaxAllowanceForTaxCard(DemoGrantRulesBatchesAndTaxCardsTestD(2024, 3, 15), DemoGrantRulesBatchesAndTaxCardsTestD(2024, 1, 1), DemoGrantRulesBatchesAndTaxCardsTestD(2024, 3, 15), 100, 50000, 50000),
              124657.53, 0.005);
}

}  // namespace
}  // namespace zv
