// The demo's payroll in company FT, tried as a new user would: the payroll year's percents, the
// day-work rate by the pay table's version, a payment-info line's code, deleting payment info
// (memo, lines and open slips, never posted ones) and a payment-batch line that takes its bank
// payment with its details.
#include <gtest/gtest.h>

#include <string>

#include "engine/db_error.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/date_calendar.h"
#include "foundation/packed_dates.h"
#include "tables/ge/memo_services.h"
#include "tables/ge/payment_batches.h"
#include "tables/pr/pr_bank_records.h"
#include "tables/pr/pr_pay_slips.h"
#include "tables/pr/pr_pay_tables.h"
#include "tables/pr/pr_tax_cards.h"
#include "tests/support/installation/installation_fixture.h"

namespace zv {
namespace {

class DemoPayrollTables : public test::InstallationTest {
protected:
  DemoPayrollTables() : InstallationTest(test::FullDemo()) {}
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }
  void SetUp() override {
    InstallationTest::SetUp();
    ft_ = Connect("jon", "FT");
  }
  void TearDown() override {
    ft_.reset();
    InstallationTest::TearDown();
  }
  int Count(const TzvTableLayout& layout) {
    TzvTable t(ft_.get());
    t.UseLayout(layout);
    t.Open();
    int n = 0;
    for (t.First(); !t.Eof(); t.Next()) ++n;
    return n;
  }
  std::unique_ptr<TzvDefaultDatabase> ft_;
};

TEST_F(DemoPayrollTables, ANewUsersPayrollDay) {
  TzvDefaultDatabase& db = *ft_;
  const int year = DateYear(MachineDate());

  // Payroll years against the July rule: only 2009 and 2016 have a second percent (the company
  // holds its percents per year).
  db.SetGeCtrlNumber(kPrDifferentTrgjPercent, 0);
  auto postYear = [&](const char* y, double july) -> std::string {
    _TTablePrYear years(&db);
    years.Open();
    years.Insert();
    years.Obj().Year->SetAsString(y);
    years.Obj().Tryggingagjaldsprosenta->SetAsFloat(7.35);
    years.Obj().TryggingagjaldsprFra1Juli2009->SetAsFloat(july);
    try {
      years.Validate(nullptr);
      years.Post();
      return {};
    } catch (const EzvDatabaseError& e) {
      years.Cancel();
      return e.Message;
    }
  };
  EXPECT_NE(postYear("2015", 7.35).find("Einungis skal slá inn trgj.prósentu"), std::string::npos);
  EXPECT_EQ(postYear("2015", 0), "");
  EXPECT_NE(postYear("2016", 0).find("Fyrir launaárin 2009 og 2016"), std::string::npos);
  EXPECT_EQ(postYear("2016", 6.85), "");

  // The day-work rate follows the pay table's version of the date.
  EXPECT_DOUBLE_EQ(PrVirtualDayPayRate(db, "1", PackDate(year, 3, 10), true), 2884.67);
  EXPECT_DOUBLE_EQ(PrVirtualDayPayRate(db, "1", PackDate(year, 8, 10), true), 3000.06);
  EXPECT_DOUBLE_EQ(PrEmployeeRegisteredWorkHoursDuty(db, "4"), 173.33);

  // A new payment-info line: the code brings its description and the newest rate.
  _TTablePrPaymentInfoHead info(&db);
  _TTablePrPaymentInfoLine lines(&db);
  info.Open();
  lines.Open();
  lines.ActiveMaster(&info);
  info.SetIndexNumber(kPrPaymentInfoByEmployee);
  info.SetRange({Variant("1")}, {Variant("1")});
  info.First();
  ASSERT_FALSE(info.IsEmpty());
  const int32_t headId = info.Obj().RecordId->AsInteger();
  EXPECT_TRUE(HasGeMemo(db, IDTABLEPRPAYMENTINFOHEAD, headId, 0, 0));
  lines.Insert();
  lines.Obj().PayTableNumber->SetAsString("1");
  lines.Obj().GeneralPaymentCode->SetAsString("100");
  EXPECT_EQ(lines.Obj().Description->AsString(), "Dagvinna");
  EXPECT_DOUBLE_EQ(lines.Obj().UnitRate->AsFloat(), 520000);
  lines.Obj().Units->SetAsFloat(8);
  lines.Post();
  EXPECT_EQ(Count(kPrPaymentInfoLineLayout), 3);

  // Deleting it takes its memo, lines and the employee's open slips; posted slips stay.
  const int openSlips = Count(kPrPaySlipHeadLayout), postedSlips = Count(kPrPostedPaySlipHeadLayout);
  const int postedLines = Count(kPrPostedPaySlipLineLayout);
  ASSERT_EQ(openSlips, 2);
  info.Delete();
  lines.ActiveMaster(nullptr);
  EXPECT_FALSE(HasGeMemo(db, IDTABLEPRPAYMENTINFOHEAD, headId, 0, 0));
  EXPECT_EQ(Count(kPrPaymentInfoHeadLayout), 1);
  EXPECT_EQ(Count(kPrPaymentInfoLineLayout), 1);
  EXPECT_EQ(Count(kPrPaySlipHeadLayout), openSlips - 1);
  EXPECT_EQ(Count(kPrPostedPaySlipHeadLayout), postedSlips);
  EXPECT_EQ(Count(kPrPostedPaySlipLineLayout), postedLines);

  // Paying a bank payment through a batch, then deleting the batch line: the payment goes with
  // its details.
  _TTablePrBankTransactionsRecords bank(&db);
  bank.Open();
  bank.First();
  ASSERT_FALSE(bank.IsEmpty());
  const int32_t bankId = bank.Obj().RecordId->AsInteger();
  ASSERT_EQ(Count(kPrBankTransDetailsLayout), 2);
  _TTableGePaymentBatch batch(&db);
  batch.Open();
  batch.Insert();
  batch.Obj().BatchType->SetAsInteger(1);
  batch.Obj().Description->SetAsString("Laun");
  batch.Post();
  _TTableGePaymentBatchLine line(&db);
  line.Open();
  line.Insert();
  line.Obj().HeadId->SetAsInteger(batch.Obj().RecordId->AsInteger());
  line.Obj().Amount->SetAsFloat(bank.Obj().Amount->AsFloat());
  line.Obj().LinkID->SetAsInteger(bankId);
  line.Post();
  line.Delete();
  EXPECT_EQ(Count(kPrBankTransactionsRecordsLayout), 1);
  EXPECT_EQ(Count(kPrBankTransDetailsLayout), 1);
}

}  // namespace
}  // namespace zv
