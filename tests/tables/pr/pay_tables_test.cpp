// Pay tables and work periods: the version in force at a date, the day-work rate, the readings of
// the last work period, the lines' rules and field changes, and the payment-info line that takes
// its rate from the newest version.
#include "tables/pr/pr_pay_tables.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/db_error.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/date_calendar.h"
#include "foundation/exception.h"
#include "lookups/payroll_lookups.h"
#include "tables/pr/pr_pay_slips.h"
#include "tests/support/raised_message.h"
#include "tests/tables/pr/pr_fixture.h"

namespace zv::testing {
namespace {

using zv::test::RaisedMessage;

class PayTables : public PayrollTest {
protected:
  // Pay table 1 of versions 1 January and 1 July 2026, employee 21 on it with 173.33 hours.
  void SetUpTable1() {
    AddGeneralCode("100", "Dagvinna");
    AddGeneralCode("300", "Bónus");
    AddPayTable("1", PackDate(2026, 1, 1), {{"100", 500000}});
    AddPayTable("1", PackDate(2026, 7, 1), {{"100", 520000}});
    AddPayTable("2", PackDate(2026, 1, 1), {{"300", 1000}});
    AddEmployee("21", "1");
    AddWorkPeriod("21", PackDate(2020, 5, 1), 173.33);
  }
};

TEST_F(PayTables, TheVersionInForceAndTheDayWorkRate) {
  SetUpTable1();
  EXPECT_DOUBLE_EQ(PrVirtualDayPayRate(*db_, "21", PackDate(2026, 3, 15), true), 2884.67);
  EXPECT_DOUBLE_EQ(PrVirtualDayPayRate(*db_, "21", PackDate(2026, 8, 1), true), 3000.06);
  EXPECT_DOUBLE_EQ(PrVirtualDayPayRate(*db_, "21", PackDate(2026, 6, 30), true), 2884.67);
  EXPECT_DOUBLE_EQ(PrVirtualDayPayRate(*db_, "21", true), 3000.06);  // the newest version
  // Before the first version: no rate at all, whatever the switch says.
  const std::string early = RaisedMessage([&] { PrVirtualDayPayRate(*db_, "21", PackDate(2025, 12, 31), false); });
  EXPECT_EQ(early, "Launatafla 1 " + FormattedDate(PackDate(2025, 12, 31)) + " er ekki til");
  EXPECT_EQ(RaisedMessage([&] { PrPayTableHeadExists(*db_, "3", kPrNewestPayTable, true); }), "Launatafla 3  er ekki til");
  EXPECT_FALSE(PrPayTableHeadExists(*db_, "0", PackDate(2026, 3, 1), false));  // before table 1's rows
  EXPECT_TRUE(PrPayTableLineExists(*db_, "2", kPrNewestPayTable, "300", false));
  EXPECT_FALSE(PrPayTableLineExists(*db_, "2", kPrNewestPayTable, "100", false));

  // Without hours or without the code: 0, or the error when asked for.
  AddEmployee("22", "1");
  EXPECT_EQ(PrVirtualDayPayRate(*db_, "22", false), 0);
  EXPECT_EQ(RaisedMessage([&] { PrVirtualDayPayRate(*db_, "22", true); }),
            "Mistókst að bakreikna DV taxta á launþega 22, vantar mánaðartaxta eða vinnuskyldu");
  AddEmployee("23", "2");
  AddWorkPeriod("23", PackDate(2020, 5, 1), 160);
  EXPECT_EQ(RaisedMessage([&] { PrVirtualDayPayRate(*db_, "23", false); }), "Launatafla 2  Launaliður 100 er ekki til");
  EXPECT_NE(RaisedMessage([&] { PrVirtualDayPayRate(*db_, "99", false); }), "");
}

// Table 1's January version is old once the July one stands; the newest version names the table.
TEST_F(PayTables, AnOlderVersionAndTheNewestDescription) {
  SetUpTable1();
  TzvTable& heads = db_->SharedTable(IDTABLEPRPAYTABLEHEAD);
  auto idOf = [&](const char* number, uint32_t from) {
    EXPECT_TRUE(PrPayTableHeadExists(*db_, number, static_cast<int32_t>(from), false));
    return heads.FieldByNameZv("RecordId")->AsInteger();
  };
  const int32_t january = idOf("1", PackDate(2026, 1, 1));
  const int32_t july = idOf("1", PackDate(2026, 7, 1));
  const int32_t table2 = idOf("2", PackDate(2026, 1, 1));
  EXPECT_TRUE(PayTableHeadIsOldVersion(*db_, january));
  EXPECT_FALSE(PayTableHeadIsOldVersion(*db_, july));   // followed by table 2's head
  EXPECT_FALSE(PayTableHeadIsOldVersion(*db_, table2));  // the last head of all
  EXPECT_FALSE(PayTableHeadIsOldVersion(*db_, 9999));
  EXPECT_TRUE(PrPayTableHeadExists(*db_, "1", false));
  EXPECT_EQ(heads.FieldByNameZv("RecordId")->AsInteger(), july);
  EXPECT_EQ(PrPayHeadDescription(*db_, "2"), "Launatafla 2");
  EXPECT_EQ(PrPayHeadDescription(*db_, "3"), "");
  EXPECT_TRUE(PrPayTableLineExists(*db_, "1", "100", false));
  EXPECT_EQ(RaisedMessage([&] { PrPayTableLineExists(*db_, "2", "100", true); }), "Launatafla 2  Launaliður 100 er ekki til");
  EXPECT_FALSE(PrPayTableLineExists(*db_, "3", "100", true));  // no head: no line message
}

TEST_F(PayTables, WorkPeriodReadingsTakeTheLastPeriod) {
  EXPECT_EQ(PrEmployeeRegisteredWorkHoursDuty(*db_, "31"), 0);
  EXPECT_EQ(PrEmployeeWorkPeriodInYears(*db_, "31"), 0);
  const uint32_t today = MachineDate();
  AddWorkPeriod("31", DecMonth(today, 12 * 5), 150, 50);
  AddWorkPeriod("31", DecMonth(today, 12 * 2 + 1), 173.333, 120);
  EXPECT_DOUBLE_EQ(PrEmployeeRegisteredWorkHoursDuty(*db_, "31"), 173.33);
  EXPECT_DOUBLE_EQ(PrEmployeeRegisteredJobRatio(*db_, "31"), 100);
  EXPECT_EQ(PrEmployeeWorkPeriodInYears(*db_, "31"), 2);
  EXPECT_GT(PrEmployeeWorkPerdioInDays(*db_, "31"), 700);
  AddWorkPeriod("31", IncMonth(today, 2), 100, 80);  // starts later: 0, never negative
  EXPECT_EQ(PrEmployeeWorkPeriodInYears(*db_, "31"), 0);
  EXPECT_EQ(PrEmployeeWorkPerdioInDays(*db_, "31"), 0);
  EXPECT_DOUBLE_EQ(PrEmployeeRegisteredJobRatio(*db_, "31"), 80);
}

TEST_F(PayTables, HeadsAndLines) {
  AddGeneralCode("300", "Bónus");
  _TTablePrPayTableHead head(db_.get());
  head.Open();
  head.Insert();
  EXPECT_EQ(head.Obj().FromDate->AsDate(), FirstDayOfMonth(MachineDate()));
  head.Cancel();

  // The line's rules, and a changed code brings its description.
  _TTablePrPayTableLine line(db_.get());
  line.Open();
  line.IsStandalone = true;
  struct Case {
    const char* Code;
    const char* Dim1;
    const char* Message;  // "" passes
  };
  const Case cases[] = {
      {"300", "", ""},
      {"", "", "Slá verður inn númer launaliðar."},
      {"301", "", "Launaliðurinn 301 finnst ekki."},
      {"300", "ZZ9", "Deild ZZ9 finnst ekki"},
  };
  for (const Case& c : cases) {
    line.Insert();
    line.Obj().HeadId->SetAsInteger(1);
    line.Obj().GeneralPaymentCode->SetAsString(c.Code);
    line.Obj().Dim1->SetAsString(c.Dim1);
    EXPECT_EQ(line.Obj().Description->AsString(), std::string(c.Code) == "300" ? "Bónus" : "") << c.Code;
    std::string message;
    try {
      line.Validate(nullptr);
    } catch (const EzvDatabaseError& e) {
      message = e.Message;
    }
    line.Cancel();
    EXPECT_TRUE(*c.Message == 0 ? message.empty() : Contains(message, c.Message)) << c.Code << ": " << message;
  }

  // A version's delete takes its lines, not another version's.
  const int32_t first = AddPayTable("5", PackDate(2026, 1, 1), {{"300", 10}, {"300", 20}});
  AddPayTable("5", PackDate(2026, 2, 1), {{"300", 30}});
  ASSERT_EQ(Count(kPrPayTableLineLayout), 3);
  head.SetIndexNumber(0);
  ASSERT_TRUE(head.Findkey({Variant(first)}));
  head.Delete();
  EXPECT_EQ(Count(kPrPayTableHeadLayout), 1);
  EXPECT_EQ(Count(kPrPayTableLineLayout), 1);
}

// The last version of a pay table an employee is on stays; an older version, or a table nobody is
// on, goes.
TEST_F(PayTables, TheLastVersionOfAPayTableAnEmployeeIsOnIsNotDeleted) {
  SetUpTable1();
  struct Case {
    const char* Number;
    uint32_t FromDate;
    const char* Refusal;  // "" deleted
  } cases[] = {
      {"1", PackDate(2026, 1, 1), ""},
      {"1", PackDate(2026, 7, 1), "Launatafla 1 er skráð á launþega og má því ekki eyða henni."},
      {"2", PackDate(2026, 1, 1), ""},
  };
  _TTablePrPayTableHead head(db_.get());
  head.Open();
  head.SetIndexNumber(_TTablePrPayTableHead::kByNumberFromDate);
  for (const Case& c : cases) {
    ASSERT_TRUE(head.Findkey({Variant(c.Number), Variant(static_cast<int32_t>(c.FromDate))})) << c.Number;
    EXPECT_EQ(RaisedMessage([&] { head.Delete(); }), c.Refusal) << c.Number;
    EXPECT_EQ(head.Findkey({Variant(c.Number), Variant(static_cast<int32_t>(c.FromDate))}), *c.Refusal != 0) << c.Number;
  }
  EXPECT_EQ(Count(kPrPayTableLineLayout), 1);
  EXPECT_TRUE(PrPayTableLineExists(*db_, "1", "100", false));
}

// A payment-info line's code brings the code's description and the newest version's rate.
TEST_F(PayTables, PaymentInfoLineTakesTheCodesRate) {
  SetUpTable1();
  _TTablePrPaymentInfoLine line(db_.get());
  line.Open();
  line.IsStandalone = true;
  struct Case {
    const char* Table;
    const char* Code;
    const char* Description;
    double Rate;
  };
  const Case cases[] = {
      {"1", "100", "Dagvinna", 520000},
      {"1", "300", "Bónus", 0},   // the table lacks the code
      {"1", "999", "", 0},        // no such code
      {"7", "100", "Dagvinna", 0},  // no such table
  };
  for (const Case& c : cases) {
    line.Insert();
    line.Obj().UnitRate->SetAsFloat(1);
    line.Obj().Description->SetAsString("x");
    line.Obj().PayTableNumber->SetAsString(c.Table);
    line.Obj().GeneralPaymentCode->SetAsString(c.Code);
    EXPECT_EQ(line.Obj().Description->AsString(), c.Description) << c.Code;
    EXPECT_DOUBLE_EQ(line.Obj().UnitRate->AsFloat(), c.Rate) << c.Table << "/" << c.Code;
    line.Cancel();
  }
}

}  // namespace
}  // namespace zv::testing
