// Paying fund money on: the amount a set-up gives for its type and percentages, its checks, and a
// bank transaction's link showing the posted journal it pays.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/db_error.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/packed_dates.h"
#include "tables/or/or_fund_payments.h"
#include "tables/or/or_funds.h"
#include "tables/or/or_tables.h"
#include "tests/support/installation/installation_fixture.h"

namespace zv::testing {
namespace {

class ORFundPayments : public test::InstallationTest {};

TEST_F(ORFundPayments, TheAmountFollowsItsTypeAndPercentages) {
  // One inserted row serves the whole test and is never posted; the Cancel at the end drops it.
  _TTableORFundAmountSetup setup(db_.get());
  setup.Open();
  setup.Insert();
  ORFundAmountSetupObject& o = setup.Obj();
  EXPECT_EQ(o.AmountType->AsInteger(), 1);
  struct Case {
    int32_t Type;
    // The two percentages are multiplied and the product divided by the fund's percent: 8 * 10 =
    // 80, and with 4 it is 80 / 4 = 20. A fund percent of 0 is not divided by and leaves 80, the
    // same as 1.
    double Overtime, Daypay, FundPercent, WantAmount;
  } cases[] = {
      {1, 8, 10, 0, 80}, {1, 8, 10, 1, 80}, {1, 8, 10, 4, 20},
      // Another type keeps a fixed amount and drops the percentages; type 0 clears all.
      {2, 8, 10, 4, 20}, {0, 8, 10, 4, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Type * 100 + static_cast<int>(c.FundPercent));
    // An earlier case may have left another type and no percentages. Going back to type 1 first
    // lets the amount be worked out from the values set next, before the type under test is
    // chosen.
    o.AmountType->SetAsInteger(1);
    o.PercentDayAndOvertime->SetAsFloat(c.Overtime);
    o.PercentDaypay->SetAsFloat(c.Daypay);
    o.FundPerCent->SetAsFloat(c.FundPercent);
    o.AmountType->SetAsInteger(c.Type);
    EXPECT_DOUBLE_EQ(o.Amount->AsFloat(), c.WantAmount);
    // With type 2 the amount reached under type 1, 20, stays while its percentages go; type 0
    // leaves neither.
    if (c.Type != 1) {
      EXPECT_EQ(o.PercentDayAndOvertime->AsFloat(), 0);
      EXPECT_EQ(o.FundPerCent->AsFloat(), 0);
    }
  }
  setup.Cancel();
}

TEST_F(ORFundPayments, ASetUpLineMovedToAnotherFundTakesItsNextNumber) {
  _TTableORFundAmountSetup setup(db_.get());
  setup.Open();
  // Chosen before the ranges are set, since their bounds are fund codes and are matched against
  // the current index.
  setup.SetIndexNumber(_TTableORFundAmountSetup::kByFund);
  for (const char* fund : {"F1", "F2", "F2"}) {
    setup.Insert();
    setup.Obj().FundCode->SetAsString(fund);
    setup.Post();
  }
  setup.SetRange({Variant(std::string("F1"))}, {Variant(std::string("F1"))});
  setup.First();
  ASSERT_FALSE(setup.Eof());
  setup.Edit();
  // The number was given among the lines of F1. Carried over as it is, it could meet one already
  // used in F2, so the post has to give a new one.
  setup.Obj().FundCode->SetAsString("F2");
  EXPECT_NO_THROW(setup.Post());
  // It follows the fund's lines it joined, each number once.
  setup.SetRange({Variant(std::string("F2"))}, {Variant(std::string("F2"))});
  std::vector<int32_t> numbers;
  // The moved line has left the first range, so it is looked for under F2. Strictly rising numbers
  // also rule out two lines with the same one.
  for (setup.First(); !setup.Eof(); setup.Next()) numbers.push_back(setup.Obj().SequenceNumber->AsInteger());
  ASSERT_EQ(numbers.size(), 3u);
  EXPECT_LT(numbers[0], numbers[1]);
  EXPECT_LT(numbers[1], numbers[2]);
}

TEST_F(ORFundPayments, ASetUpIsCheckedAndALinkWithoutItsJournalShowsNothing) {
  {
    _TTableDoFund funds(db_.get());
    funds.Open();
    funds.Insert();
    funds.Obj().FundCode->SetAsString("S1");
    funds.Post();
  }
  // The first case multiplies 20 by 10 to 200, past the limit of 100. A start of 0 is a missing
  // date and is refused; an end of 0 is not what gets refused in the cases that have it.
  struct Case {
    const char* Name;
    int32_t Type;
    double Overtime, Daypay, Fixed;
    uint32_t Start, End;
    std::string Want;
  } cases[] = {
      {"a product above 100", 1, 20, 10, 0, PackDate(2024, 1, 1), 0, "þarf að vera á bilinu 0..100."},
      {"an end before the start", 2, 0, 0, 500, PackDate(2024, 1, 1), PackDate(2023, 12, 31), "þarf að koma seinna"},
      {"no start", 2, 0, 0, 500, 0, 0, "Fylla þarf út"},
      {"no fixed amount", 2, 0, 0, 0, PackDate(2024, 1, 1), 0, "þarf að vera á hærri en 0."},
  };
  _TTableORFundAmountSetup setup(db_.get());
  setup.Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    setup.Insert();
    ORFundAmountSetupObject& o = setup.Obj();
    o.FundCode->SetAsString("S1");
    // The type goes in before the values, because a change of type drops percentages already
    // entered. A fixed amount is set just for the other types, as type 1 works out its own.
    o.AmountType->SetAsInteger(c.Type);
    o.PercentDayAndOvertime->SetAsFloat(c.Overtime);
    o.PercentDaypay->SetAsFloat(c.Daypay);
    if (c.Type != 1) o.Amount->SetAsFloat(c.Fixed);
    o.StartDate->SetAsInteger(c.Start);
    o.EndDate->SetAsInteger(c.End);
    std::string error;
    try {
      setup.Validate(nullptr);
    } catch (const EzvDatabaseError& e) {
      error = e.what();
    }
    setup.Cancel();
    EXPECT_NE(error.find(c.Want), std::string::npos) << error;
  }

  _TTableORPostedJournalHead head(db_.get());
  head.Open();
  head.Insert();
  head.Obj().Customer->SetAsString("5501012340");
  head.Obj().TotalAmount->SetAsFloat(12000);
  // No end date is set for the journal, yet the link is expected to show 31 October, the last day
  // of the month that starts here.
  head.Obj().DateFrom->SetAsInteger(PackDate(2024, 10, 1));
  head.Post();
  _TTableORJournalBankTransLink links(db_.get());
  links.Open();
  // The head still stands on its posted row, so its batch number can be read. 999999 stands for a
  // journal that does not exist, and the link to it is posted without complaint.
  for (int32_t batch : {head.Obj().BatchId->AsInteger(), 999999}) {
    links.Insert();
    links.Obj().BankTransRecordId->SetAsInteger(1);
    links.Obj().JournalBatchID->SetAsInteger(batch);
    links.Post();
  }
  // Ordered by journal, the real batch comes before 999999. The row without a journal is then read
  // second, where a total of 12000 left over from the first would show.
  links.SetIndexNumber(_TTableORJournalBankTransLink::kByJournal);
  links.First();
  EXPECT_DOUBLE_EQ(links.FieldByNameZv("JournalTotalAmount")->AsFloat(), 12000);
  EXPECT_EQ(links.FieldByNameZv("JournalDateTo")->AsInteger(), static_cast<int32_t>(PackDate(2024, 10, 31)));
  links.Next();
  EXPECT_DOUBLE_EQ(links.FieldByNameZv("JournalTotalAmount")->AsFloat(), 0);
  EXPECT_EQ(links.FieldByNameZv("JournalCustomer")->AsString(), "");
}

}  // namespace
}  // namespace zv::testing
