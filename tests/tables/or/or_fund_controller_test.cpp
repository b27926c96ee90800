// The funds of member unions in memory: what a union loads, how often the register is read, the
// union of no name, the reference fund and its calculations.
#include <gtest/gtest.h>

#include <string>

#include "tables/or/or_fund_controller.h"
#include "tables/or/or_journal_side_tables.h"
#include "tests/tables/or/or_journal_utils_fixture.h"

namespace zv::testing {
namespace {

class ORFundController : public ORJournalFixture {
protected:
  void SetUp() override {
    ORJournalFixture::SetUp();
    AddUnion("1", 101);
    AddUnion("12", 112);
    AddFund("F1", 1);              // union dues, every union
    AddFund("S1", 5, "12,13");     // only the unions 12 and 13
    AddFund("O1", 4, "1");
    for (int n = 1; n <= 3; ++n) db_->SetGeCtrlString(24704 + 2 * (n - 1), std::string("F1S1O1").substr(2 * (n - 1), 2));
  }
};

TEST_F(ORFundController, AUnionLoadsTheFundsOfItsColumnsOnceAndByWholeUnionNames) {
  TORFundController c(*db_);
  c.InitFunds("1", false);
  // "1" is no item of "12,13": the journals' columns would not take S1 for union 1 either.
  MembershipCompanyObj* one = c.GetMembershipCompany("1");
  ASSERT_NE(one, nullptr);
  ASSERT_EQ(one->fFundCollection.size(), 2u);
  EXPECT_EQ(one->fFundCollection[0]->FundCode, "F1");
  EXPECT_EQ(one->fFundCollection[0]->fFundIndex, 1);
  EXPECT_EQ(one->fFundCollection[1]->FundCode, "O1");
  EXPECT_EQ(one->fFundCollection[1]->fFundIndex, 3);
  EXPECT_EQ(one->fFundCollection[1]->fSALCode, 'O');
  EXPECT_EQ(one->fFundCollection[1]->fMembershipCompanyNumber, 101);

  c.InitFunds(112, true);
  ASSERT_TRUE(c.MembershipCompanyExists("12"));
  EXPECT_EQ(c.GetMembershipCompany(112)->fFundCollection.size(), 2u);  // F1, S1; all funds, slot -1
  EXPECT_EQ(c.GetFund("S1", "12")->fFundIndex, -1);
  // Loaded once: a second call, all funds or not, adds nothing.
  c.InitFunds("1", true);
  EXPECT_EQ(one->fFundCollection.size(), 2u);

  // The register is read once per fund and union: a fund gone from it is still answered.
  ORFundObj& f1 = c.AddFund("F1", "1");
  {
    _TTableOrFund funds(db_.get());
    funds.Open();
    funds.SetIndexNumber(_TTableDoFund::kByCode);
    ASSERT_TRUE(funds.Findkey({Variant("F1")}));
    funds.Delete();
  }
  EXPECT_EQ(&c.AddFund("F1", "1"), &f1);
  EXPECT_EQ(c.GetFund('F', 101), &f1);
  EXPECT_EQ(c.GetFund(std::string(), 101), nullptr);
  EXPECT_EQ(c.GetFunds("O", 101).size(), 1u);
  EXPECT_TRUE(c.GetFunds("", 101).empty());
  EXPECT_TRUE(c.FundExistsBySALType(4, 101));
}

TEST_F(ORFundController, FundsOfNoUnionShareOneUnderscoreUnion) {
  TORFundController c(*db_);
  ORFundObj& first = c.AddFund("F1", "");
  EXPECT_EQ(first.fMembershipCompany, "_");
  EXPECT_EQ(&c.AddFund("F1", ""), &first);
  c.AddFund("S1", "");
  EXPECT_EQ(c.MembershipCompanies().size(), 1u);
  EXPECT_EQ(c.GetMembershipCompany("")->fFundCollection.size(), 2u);
}

TEST_F(ORFundController, MissingUnionsCompaniesAndFundsRaiseTheirTexts) {
  AddUnion("ELSE", 120, "NOSUCH");
  AddUnion("ELSE2", 122, "NOSUCH");
  AddUnion("HOME", 121, "VH");
  TORFundController c(*db_);
  struct Case {
    const char* Name;
    std::function<void()> Call;
    std::string Want;
  } cases[] = {
      {"unknown union", [&] { c.AddFund("F1", "XX"); }, "Aðildarfélag með auðkennið \"XX\" er ekki til"},
      {"unknown number", [&] { c.AddFund("F1", 999); }, "Aðildarfélag með númerið 999 er ekki til"},
      {"unknown fund", [&] { c.AddFund("ZZ", "1"); }, "Sjóður með auðkenni \"ZZ\" er ekki til í fyrirtækinu"},
      {"unknown company", [&] { c.AddFund("F1", "ELSE"); }, "Fyrirtæki með auðkennið \"NOSUCH\""},
  };
  for (const Case& k : cases) {
    std::string error;
    try {
      k.Call();
    } catch (const std::exception& e) {
      error = e.what();
    }
    EXPECT_NE(error.find(k.Want), std::string::npos) << k.Name << ": " << error;
  }
  // A load failure names the fund company and what failed.
  try {
    c.AddFund("ZZ", "1");
    ADD_FAILURE();
  } catch (const EORException& e) {
    EXPECT_EQ(std::string(e.what()).rfind("VH - \r\rMistókst að sækja gögn", 0), 0u) << e.what();
  }
  // A union kept by a company that is not there loads nothing; one kept here reads this register.
  c.InitFunds("ELSE2", false);
  EXPECT_FALSE(c.MembershipCompanyExists("ELSE2"));
  c.InitFunds("HOME", false);
  EXPECT_EQ(c.GetMembershipCompany("HOME")->fFundCollection.size(), 1u);
}

TEST_F(ORFundController, TheReferenceFundGivesTheSalaryBaseAndPercent) {
  const auto percent = [](double p, int condition, bool reference = false) {
    return [=](DoFundObject& o) {
      o.FundPercent->SetAsFloat(p);
      o.CalculateCondition->SetAsInteger(condition);
      o.CalculateOtherFromThisFund->SetAsBoolean(reference);
    };
  };
  AddFund("D1", 1, "", percent(1, 7));          // union dues of condition 7
  AddFund("R1", 5, "", percent(10, 7, true));   // marked: the reference of condition 7
  AddFund("P1", 6, "", percent(0.5, 7));
  AddFund("N1", 6, "", percent(0, 7));          // no percent: no reference
  AddFund("C1", 6, "", percent(2, 0));          // no condition: no reference
  AddFund("D2", 1, "", percent(2, 8));          // only a dues fund of condition 8
  AddFund("P2", 6, "", percent(1, 8));
  TORFundController c(*db_);
  for (const char* code : {"D1", "R1", "P1", "N1", "C1", "D2", "P2"}) c.AddFund(code, "1");
  EXPECT_EQ(c.GetReferenceFund("P1", "1")->FundCode, "R1");
  EXPECT_EQ(c.GetReferenceFund("D1", "1")->FundCode, "R1");
  EXPECT_EQ(c.GetReferenceFund("P2", "1")->FundCode, "D2");
  EXPECT_EQ(c.GetReferenceFund("N1", "1"), nullptr);
  EXPECT_EQ(c.GetReferenceFund("C1", "1"), nullptr);
  EXPECT_EQ(c.GetReferenceFund("XX", "1"), nullptr);  // not loaded

  c.SetFundAmount("R1", "1", 50000);
  EXPECT_DOUBLE_EQ(c.GetFundCalculatedTotalAmount("P1", "1"), 500000);
  EXPECT_DOUBLE_EQ(c.GetFundCalculatedPercent("P1", "1", 5000), 1.00);
  EXPECT_DOUBLE_EQ(c.GetFundCalculatedPercent("P1", "1", 1234), 0.25);
  EXPECT_DOUBLE_EQ(c.GetFundCalculatedTotalAmount("N1", "1"), 0);
  EXPECT_DOUBLE_EQ(c.GetFundCalculatedPercent("C1", "1", 5000), 0);
  c.ClearFundAmounts("1");
  EXPECT_DOUBLE_EQ(c.GetFundCalculatedTotalAmount("P1", "1"), 0);
}

// A fund brings the calculation rules of its union and code, in the rules' order; a rule of a
// customer (blanks and letter case aside) replaces the fund's percent and condition for him alone.
TEST_F(ORFundController, ACustomersRuleReplacesTheFundsPercentAndCondition) {
  AddFund("R1", 6, "", [](DoFundObject& o) {
    o.FundPercent->SetAsFloat(1);
    o.CalculateCondition->SetAsInteger(2);
  });
  struct RuleRow {
    const char *Union, *Fund, *Customer;
    double Percent;
    int32_t Condition;
  } rows[] = {{"1", "R1", "5501692829", 3, 4}, {"1", "R1", "abc", 5, 6}, {"1", "R1", "5501692829", 7, 8},
              {"12", "R1", "4710080280", 9, 9},  {"1", "F1", "4710080280", 9, 9}};
  _TTableORJournalCalcRules rules(db_.get());
  rules.Open();
  for (const RuleRow& r : rows) {
    rules.Insert();
    rules.Obj().MembershipCompany->SetAsString(r.Union);
    rules.Obj().FundCode->SetAsString(r.Fund);
    rules.Obj().Customer->SetAsString(r.Customer);
    rules.Obj().Percent->SetAsFloat(r.Percent);
    rules.Obj().CalculateCondition->SetAsInteger(r.Condition);
    rules.Post();
  }
  TORFundController c(*db_);
  ORFundObj& fund = c.AddFund("R1", "1");
  EXPECT_EQ(fund.fJournalCalcRulesList.size(), 3u);
  struct Case {
    const char* Customer;
    double Percent, Condition;
  } cases[] = {{"5501692829", 3, 4}, {"  5501692829 ", 3, 4}, {"ABC", 5, 6}, {"4710080280", 1, 2}, {"", 1, 2}};
  for (const Case& k : cases) {
    EXPECT_DOUBLE_EQ(fund.GetRealPercent(k.Customer), k.Percent) << k.Customer;
    EXPECT_DOUBLE_EQ(fund.GetCalculateCondition(k.Customer), k.Condition) << k.Customer;
  }
  EXPECT_TRUE(c.AddFund("R1", "12").fJournalCalcRulesList.size() == 1u);
}

}  // namespace
}  // namespace zv::testing
