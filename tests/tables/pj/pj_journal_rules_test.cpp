// The project journal's rules: hours from clock times, a line's amounts and margin, the head's
// totals kept by its lines and their check and repair, the lookups of a line, and a head deleted
// with its lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dataset/variant.h"
#include "engine/db_error.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/packed_dates.h"
#include "tables/ge/account_periods.h"
#include "tables/ge/employee.h"
#include "tables/in/item_layouts.h"
#include "tables/pj/pj_job.h"
#include "tables/pj/pj_journal_head.h"
#include "tables/pj/pj_journal_line.h"
#include "tests/tables/pj/pj_fixture.h"
#include "vocabulary/combo_types_0001_0099.h"

namespace zv::testing {
namespace {

// Checks the journal rules by setting fields on head and line objects and reading back what the
// rules made of them, first for the bare time calculation and then against a test database. Clock
// packs a time as CalcTimeDifference and the line's time fields take it, with the hour in the
// highest byte and the minute in the next. The fixture adds the employee and the jobs the tests
// name, and OpenJournal gives a posted head with a line table linked to it. Tests of one record's
// rules cancel it at the end, while tests of totals post their lines and read the head.
uint32_t Clock(int hour, int minute) { return (static_cast<uint32_t>(hour) << 24) | (static_cast<uint32_t>(minute) << 16); }

// The hours are decimal and rounded to two places: 8:50 to 17:10 is 8 hours 20 minutes, less the
// break 7 hours 50 minutes, which gives 7.83. An end in an earlier hour counts as the next day, so
// 22:00 to 2:15 is 4.25. A break longer than the work gives a negative result and is not cut off
// at zero: 45 minutes less 60 is -0.25.
TEST(PjJournalTime, HoursBetweenClockTimesLessABreak) {
  struct Case {
    uint32_t From, To, Break;
    double Hours;
  };
  const Case cases[] = {
      {Clock(8, 0), Clock(16, 30), Clock(0, 30), 8.00},
      {Clock(22, 0), Clock(2, 15), 0, 4.25},     // past midnight
      {Clock(10, 30), Clock(10, 15), 0, 0},      // earlier in the same hour: no night's work
      {Clock(9, 0), 0, 0, 0},                    // no end and no break
      {Clock(8, 0), Clock(8, 45), Clock(1, 0), -0.25},
      {Clock(13, 10), Clock(14, 5), 0, 0.92},
      {Clock(8, 20), Clock(9, 0), 0, 0.67},      // minutes are not rounded to quarters
      {Clock(8, 50), Clock(17, 10), Clock(0, 30), 7.83},
      {Clock(0, 0), 0, Clock(0, 30), -0.5},      // a break alone is counted
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(CalcTimeDifference(c.From, c.To, c.Break), c.Hours)
        << (c.From >> 24) << ":" << ((c.From >> 16) & 0xFF) << " - " << (c.To >> 24) << ":" << ((c.To >> 16) & 0xFF);
}

// Codes outside SetUp's records, such as job V9 and employee 99, serve the tests as unknown ones.
class PjJournalRules : public PjTablesTest {
protected:
  void SetUp() override {
    // The base comes first, since the Add methods write through the db_ inherited from it.
    PjTablesTest::SetUp();
    AddEmployee("7", "Anna Jónsdóttir");
    AddJob("V1", 0);
    AddJob("INN", _cbInHouseJob);
  }
  void AddEmployee(const std::string& number, const std::string& name) {
    _TTableGeEmpl e(db_.get());
    e.Open();
    e.Insert();
    e.Obj().Number->SetAsString(number);
    e.Obj().Name->SetAsString(name);
    e.Obj().Reference->SetAsString("T-" + number);
    e.Post();
  }
  void AddJob(const std::string& number, int32_t type) {
    _TTablePJJob t(db_.get());
    t.Open();
    t.Insert();
    t.Obj().Number->SetAsString(number);
    // The tests compare a line's text and its job record with this name, so the prefix must match
    // theirs.
    t.Obj().Name->SetAsString("Verk " + number);
    t.Obj().JobType->SetAsInteger(type);
    t.Post();
  }
  // A journal head of the kind (0 time, 1 cost) for employee 7, posted, with the line linked.
  void OpenJournal(_TTablePjJournalHead& head, _TTablePjJournalLine& line, int32_t code) {
    head.Open();
    line.Open();
    head.Insert();
    head.Obj().JournalCode->SetAsInteger(code);
    head.Obj().EmployeeNumber->SetAsString("7");
    // Posted before the line table is linked, so the lines inserted later have a saved head to
    // belong to.
    head.Post();
    head.ActiveDetail(&line);
  }
};

// The first case runs 3 x 1000 less 10% to 2700, with cost 3 x 600 = 1800 and margin 900, which is
// 33.33% of 2700. A rate of 0 leaves the currency amount equal to the amount, and a rate of 2
// halves it to 1350.
TEST_F(PjJournalRules, AmountsAndMarginOfALine) {
  _TTablePjJournalHead head(db_.get());
  _TTablePjJournalLine line(db_.get());
  OpenJournal(head, line, 1);
  line.Insert();
  PjJournalLineObject& o = line.Obj();
  // The inputs come first and the expected results after the currency.
  struct Case {
    const char* What;
    double Price, Cost, Discount, Exchange, Quantity;
    const char* Currency;
    double Amount, CurAmount, CostAmount, Margin, MarginPercent;
  };
  // The currency amount is the amount in the currency: divided by the rate.
  const Case cases[] = {
      {"discount", 1000, 600, 10, 0, 3, "", 2700, 2700, 1800, 900, 33.33},
      {"rate 2", 1000, 600, 10, 2, 3, "", 2700, 1350, 1800, 900, 33.33},
      {"a loss", 100, 150, 0, 1, 2, "", 200, 200, 300, -100, -50},
      {"negative amount", -100, 50, 0, 1, 2, "", -200, -200, 100, -300, -150},
      {"no amount", 0, 40, 0, 1, 2, "", 0, 0, 80, -80, 0},
      // The company's currency has no decimals; one of two decimals rounds to cents.
      {"whole numbers", 10.6, 0, 0, 1, 1, "", 11, 11, 0, 11, 100},
      {"two decimals", 10.005, 0, 0, 1, 1, "***", 10.01, 10.01, 0, 10.01, 100},
  };
  // One inserted line serves every case, so each case sets all of its inputs again. The percentage
  // is taken of the amount without its sign: -300 on -200 gives -150, not 150. A zero amount gives
  // 0 rather than a division by zero. 10.005 has no exact binary form, yet it must round up to
  // 10.01.
  for (const Case& c : cases) {
    // Each assignment runs the line's rules (a zero price takes the cost); the amounts are
    // calculated afresh below.
    o.CurrencyCode->SetAsString(c.Currency);
    o.CostPrice->SetAsFloat(c.Cost);
    // Set after the cost, so that the case's own price replaces whatever the cost's rule put
    // there.
    o.Price->SetAsFloat(c.Price);
    o.DiscountPercent->SetAsFloat(c.Discount);
    o.Exchange->SetAsFloat(c.Exchange);
    // The amounts come before the margin, which is the amount less the cost amount.
    line.CalcAmounts(c.Quantity);
    line.SetMarginRatio();
    EXPECT_DOUBLE_EQ(o.Amount->AsFloat(), c.Amount) << c.What;
    EXPECT_DOUBLE_EQ(o.CurAmount->AsFloat(), c.CurAmount) << c.What;
    EXPECT_DOUBLE_EQ(o.CostAmount->AsFloat(), c.CostAmount) << c.What;
    EXPECT_DOUBLE_EQ(o.MarginRatio->AsFloat(), c.Margin) << c.What;
    EXPECT_DOUBLE_EQ(o.MarginRatioPercent->AsFloat(), c.MarginPercent) << c.What;
  }
  // A cost of 0 leaves the profit ratio as it was.
  o.ProfitRatio->SetAsFloat(12);
  o.CostPrice->SetAsFloat(0);
  line.CalcAmounts(1);
  EXPECT_DOUBLE_EQ(o.ProfitRatio->AsFloat(), 12);
  // The profit is measured against the cost here, not the price: (100 - 80) / 80 is 25%.
  o.CostPrice->SetAsFloat(80);
  o.Price->SetAsFloat(100);
  line.CalcAmounts(1);
  EXPECT_DOUBLE_EQ(o.ProfitRatio->AsFloat(), 25);
  line.Cancel();
}

TEST_F(PjJournalRules, ANewLineTakesItsDefaultsAndTheJobItNames) {
  _TTablePjJournalHead head(db_.get());
  _TTablePjJournalLine line(db_.get());
  OpenJournal(head, line, 0);
  line.Insert();
  PjJournalLineObject& o = line.Obj();
  // The number is taken from the head and right-justified to 12 characters, so the comparison
  // needs the leading blanks.
  EXPECT_EQ(o.EmployeeNumber->AsString(), "           7");
  EXPECT_EQ(o.LineIdentifier->AsInteger(), 1);
  EXPECT_GT(o.JournalDate->AsInteger(), 0);
  // INN is the in-house job, which turns billing off; V1 below has type 0 and turns it on again.
  // The two assignments on one line show that the flag follows the job while the text keeps its
  // first value.
  o.JobNumber->SetAsString("INN");
  EXPECT_FALSE(o.ShouldBeBilled->AsBoolean());
  EXPECT_EQ(o.Text->AsString(), "Verk INN");  // a time journal's empty text takes the job's name
  o.JobNumber->SetAsString("V1");
  EXPECT_TRUE(o.ShouldBeBilled->AsBoolean());
  EXPECT_EQ(o.Text->AsString(), "Verk INN");  // a text is not overwritten
  line.Cancel();
}

// A line naming an unknown job, employee or item finds an empty record, not the one before it;
// the code typed stays.
TEST_F(PjJournalRules, UnknownJobsAndItemsLeaveNothingOfTheLastOne) {
  _TTablePjJournalHead head(db_.get());
  _TTablePjJournalLine line(db_.get());
  OpenJournal(head, line, 1);
  line.Insert();
  PjJournalLineObject& o = line.Obj();
  o.JobNumber->SetAsString("V1");
  // The known job has to be found first. Without a record in place, the empty fields after V9
  // would not show that the old one was cleared.
  EXPECT_EQ(line.GetPjJobObj().Name->AsString(), "Verk V1");
  o.JobNumber->SetAsString("V9");
  EXPECT_EQ(line.GetPjJobObj().Number->AsString(), "");
  EXPECT_EQ(line.GetPjJobObj().Name->AsString(), "");
  EXPECT_EQ(o.JobNumber->AsString(), "V9");
  // Employee 7 came with the new line from the head, so there is a found record for the unknown
  // number 99 to replace.
  EXPECT_EQ(line.GetEmployeeObj().Name->AsString(), "Anna Jónsdóttir");
  o.EmployeeNumber->SetAsString("99");
  EXPECT_EQ(line.GetEmployeeObj().Name->AsString(), "");
  o.ItemNumber->SetAsString("EKKI-TIL");
  EXPECT_EQ(o.ItemNumber->AsString(), "EKKI-TIL");
  EXPECT_EQ(line.GetInitemsobj().ItemCode->AsString(), "");
  line.Cancel();
}

TEST_F(PjJournalRules, ClockTimesGiveTheHoursAndTheHeadFollowsItsLines) {
  _TTablePjJournalHead head(db_.get());
  _TTablePjJournalLine line(db_.get());
  OpenJournal(head, line, 0);
  line.Insert();
  PjJournalLineObject& o = line.Obj();
  o.JobNumber->SetAsString("V1");
  // The cast keeps the value positive, because an hour of at most 23 in the top byte stays below
  // the sign bit.
  o.FromTime->SetAsInteger(static_cast<int32_t>(Clock(8, 0)));
  o.ToTime->SetAsInteger(static_cast<int32_t>(Clock(16, 30)));
  o.SubtractTime->SetAsInteger(static_cast<int32_t>(Clock(0, 30)));
  // 8:00 to 16:30 less half an hour is 8 hours. They are there before the post, worked out as the
  // time fields are assigned.
  EXPECT_DOUBLE_EQ(o.QuantityDayTime->AsFloat(), 8.0);
  o.Amount->SetAsFloat(1000);
  o.CostAmount->SetAsFloat(600);
  line.Post();
  // A reference to the linked head's own fields. The checks below see the totals change as lines
  // are posted, without finding the head again.
  PjJournalHeadObject& h = head.Obj();
  EXPECT_DOUBLE_EQ(h.TotalDayTime->AsFloat(), 8.0);
  // The margin total is 1000 - 600, from the amounts set by hand above.
  EXPECT_DOUBLE_EQ(h.TotalMarginRatio->AsFloat(), 400);
  EXPECT_EQ(h.LineIdentifier->AsInteger(), 1);
  EXPECT_FALSE(h.Checked->AsBoolean());

  line.Edit();
  o.QuantityDayTime->SetAsFloat(6);
  line.Post();
  // The edit replaces the old 8 hours in the total; adding the new value alone would give 14.
  EXPECT_DOUBLE_EQ(h.TotalDayTime->AsFloat(), 6.0);
  line.Insert();
  EXPECT_EQ(o.LineIdentifier->AsInteger(), 2);
  o.QuantityDayTime->SetAsFloat(1.5);
  line.Post();
  EXPECT_DOUBLE_EQ(h.TotalDayTime->AsFloat(), 7.5);
  // Limits the line table to this head's lines, so that First lands on the line of 6 hours.
  // Deleting it takes the total from 7.5 to 1.5.
  head.SetDetailRange(true);
  line.First();
  line.Delete();
  EXPECT_DOUBLE_EQ(h.TotalDayTime->AsFloat(), 1.5);
  // The 1000 belonged to the deleted line, and the remaining line has no amount.
  EXPECT_DOUBLE_EQ(h.TotalAmount->AsFloat(), 0);
}

TEST_F(PjJournalRules, TotalsAreCheckedAsAmountsAndRepairedWithTheMargin) {
  int32_t id = 0;
  {
    // The inner block closes these tables before the check and the repair read the journal for
    // themselves.
    _TTablePjJournalHead head(db_.get());
    _TTablePjJournalLine line(db_.get());
    OpenJournal(head, line, 1);
    // Summed in another order these differ in their last bits.
    for (double a : {0.1, 0.2, 0.3}) {
      line.Insert();
      line.Obj().Amount->SetAsFloat(a);
      line.Obj().CostAmount->SetAsFloat(a / 3);
      line.Post();
    }
    // An edit takes the old amount off the total and adds the new one: the total is the lines'
    // sum reached in another order.
    head.SetDetailRange(true);
    line.First();
    line.Edit();
    // The first line goes from 0.1 to 0.45, so the total moves from about 0.6 to about 0.95.
    line.Obj().Amount->SetAsFloat(0.45);
    line.Post();
    double sum = 0;
    for (line.First(); !line.Eof(); line.Next()) sum += line.Obj().Amount->AsFloat();
    // Makes sure the two sums really differ in their last bits. If they were equal, the match
    // below would not show that totals are compared as amounts.
    ASSERT_NE(head.Obj().TotalAmount->AsFloat(), sum);
    ASSERT_NEAR(head.Obj().TotalAmount->AsFloat(), sum, 1e-6);
    id = head.Obj().RecordId->AsInteger();
    // Unlinked while both objects exist, since `line` is declared later and is destroyed before
    // `head`.
    head.ActiveDetail(nullptr);
  }
  EXPECT_TRUE(PjJournalHeadMatchWithLines(*db_, id));
  EXPECT_TRUE(PjJournalHeadMatchWithLines(*db_, 999));  // no such journal

  _TTablePjJournalHead head(db_.get());
  head.Open();
  ASSERT_TRUE(head.Findkey({Variant(id)}));
  const double margin = head.Obj().TotalMarginRatio->AsFloat();
  head.Edit();
  // The total and the margin are both put 50 too high, so the repair has to bring back both and
  // not only the field that is compared first.
  head.Obj().TotalAmount->SetAsFloat(head.Obj().TotalAmount->AsFloat() + 50);
  head.Obj().TotalMarginRatio->SetAsFloat(margin + 50);
  head.Post();
  EXPECT_FALSE(PjJournalHeadMatchWithLines(*db_, id));
  EXPECT_TRUE(RecalculatePjJournalHeadWithLines(*db_, id));
  EXPECT_TRUE(PjJournalHeadMatchWithLines(*db_, id));
  // Finds the head again, because this object still holds the values from before the repair.
  ASSERT_TRUE(head.Findkey({Variant(id)}));
  // Compared within a tolerance, since the repaired margin is summed afresh and may differ in its
  // last bits.
  EXPECT_NEAR(head.Obj().TotalMarginRatio->AsFloat(), margin, 1e-6);
}

TEST_F(PjJournalRules, DeletingAHeadDeletesItsLines) {
  _TTablePjJournalHead head(db_.get());
  _TTablePjJournalLine line(db_.get());
  OpenJournal(head, line, 0);
  for (double h : {8.0, 4.0}) {
    line.Insert();
    line.Obj().QuantityDayTime->SetAsFloat(h);
    line.Post();
  }
  // With the line table unlinked, the lines can go only through the head's own delete.
  head.ActiveDetail(nullptr);
  // Read before the delete, while the head is still the current record.
  const int32_t id = head.Obj().RecordId->AsInteger();
  head.Delete();
  _TTablePjJournalLine rest(db_.get());
  rest.Open();
  rest.IsStandalone = true;
  int n = 0;
  // Adds 1 for each line that still carries the deleted head's id.
  for (rest.First(); !rest.Eof(); rest.Next()) n += rest.Obj().HeadId->AsInteger() == id;
  EXPECT_EQ(n, 0);
}

TEST_F(PjJournalRules, HeadValidation) {
  _TTablePjJournalHead head(db_.get());
  head.Open();
  head.Insert();
  head.Obj().EmployeeNumber->SetAsString("");
  // A text that assigning the employee below must replace with the employee's name.
  head.Obj().Description->SetAsString("x");
  try {
    head.Validate(nullptr);
    // Reached only when Validate returns without throwing.
    ADD_FAILURE();
  } catch (const EzvDatabaseError& e) {
    EXPECT_NE(e.Message.find("Vantar að skrá starfsmann"), std::string::npos) << e.Message;
  }
  head.Obj().EmployeeNumber->SetAsString("7");
  EXPECT_EQ(head.Obj().Description->AsString(), "Anna Jónsdóttir");
  // A date of 0 stands for no date, and the employee is in place by now, so the missing date is
  // what Validate reports.
  head.Obj().JournalDateFrom->SetAsInteger(0);
  try {
    head.Validate(nullptr);
    ADD_FAILURE();
  } catch (const EzvDatabaseError& e) {
    EXPECT_NE(e.Message.find("Gildistíma fyrir verkdagbók vantar"), std::string::npos) << e.Message;
  }
  head.Cancel();
}

// The journal's dates against the account periods: 2024 closed, March 2025 closed, 2030 missing.
TEST_F(PjJournalRules, HeadDatesNeedOpenPeriodsAndMonths) {
  _TTableGeAccountPeriod periods(db_.get());
  periods.Open();
  for (int year : {2024, 2025}) {
    periods.Insert();
    periods.Obj().PeriodId->SetAsString(std::to_string(year));
    periods.Obj().FromDate->SetAsDate(PackDayMounthYear(1, 1, year));
    periods.Obj().ToDate->SetAsDate(PackDayMounthYear(31, 12, year));
    periods.Obj().PeriodClosed->SetAsBoolean(year == 2024);
    // Only March of 2025 is closed, so the other months of that year stay open for the cases
    // below.
    periods.Obj().MarchClosed->SetAsBoolean(year == 2025);
    periods.Post();
  }
  // A case lists parts of messages rather than whole texts; Field and Warning are empty when none
  // is expected.
  struct Case {
    int FromDay, FromMonth, FromYear, ToDay, ToMonth, ToYear;
    int32_t Code;                       // 0 time, 1 cost journal
    std::vector<const char*> Messages;  // in their order; none: the head is saved
    const char* Field;                  // the field of the first
    const char* Warning;
  };
  // The two dates are judged apart. December 2025 to January 2030 fails only at its end, as does
  // February to March 2025, so the field named is JournalDateTo. When both dates fail, the field
  // is that of the from date.
  const Case cases[] = {
      {1, 4, 2025, 30, 4, 2025, 0, {}, "", ""},
      {1, 1, 2030, 31, 1, 2030, 0,
       {"Bókhaldstímabil fyrir gildistíma frá ", "Bókhaldstímabil fyrir gildistíma til "}, "JournalDateFrom", ""},
      {1, 12, 2025, 31, 1, 2030, 1, {"Bókhaldstímabil fyrir gildistíma til "}, "JournalDateTo", ""},
      {1, 7, 2024, 31, 7, 2024, 0,
       {"Bókhaldstímabil 2024 fyrir gildistíma frá ", "Bókhaldstímabil 2024 fyrir gildistíma til "},
       "JournalDateFrom", ""},
      {1, 3, 2025, 31, 3, 2025, 0,
       {"Mánuður 3 í gildistíma frá er lokaður samkvæmt bókhaldstímabili 2025",
        "Mánuður 3 í gildistíma frá er lokaður samkvæmt bókhaldstímabili 2025"},
       "JournalDateFrom", ""},
      {1, 2, 2025, 31, 3, 2025, 1, {"Mánuður 3 í gildistíma"}, "JournalDateTo", ""},
      // A time report covers one month: only a warning, and only for a time journal.
      {1, 4, 2025, 31, 5, 2025, 0, {}, "",
       "Ekki hægt að prenta tímaskýrslu ef gildismánuður frá 4 og til 5 er ekki sá sami"},
      {1, 4, 2025, 31, 5, 2025, 1, {}, "", ""},
  };
  // Accepts the messages and does nothing with them; the test reads them through the head's own
  // callback below. It is taken off again after the loop.
  db_->OnShowValidateErrorEvent = [](TDataSet*, const std::vector<std::string>&) {};
  _TTablePjJournalHead head(db_.get());
  head.Open();
  std::string shown, field;
  head.OnThrowValidateMessage = [&](TzvTable&, const std::string& text, TField* f) {
    shown = text;
    field = f == nullptr ? "" : f->FieldName();
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.FromDay) + "." + std::to_string(c.FromMonth) + "." + std::to_string(c.FromYear) +
                 " code " + std::to_string(c.Code));
    // The callback writes these only when there is something to report, so a valid head would
    // otherwise be judged by the previous case's text.
    shown.clear();
    field.clear();
    head.Insert();
    head.Obj().JournalCode->SetAsInteger(c.Code);
    head.Obj().EmployeeNumber->SetAsString("7");
    head.Obj().JournalDateFrom->SetAsDate(PackDayMounthYear(c.FromDay, c.FromMonth, c.FromYear));
    head.Obj().JournalDateTo->SetAsDate(PackDayMounthYear(c.ToDay, c.ToMonth, c.ToYear));
    std::vector<std::string> warnings;
    try {
      head.Validate(&warnings);
    } catch (const std::exception&) {
      // Gathered messages end the validation silently once shown.
    }
    // Drops the head whether it passed or not, so the next case inserts a new one and nothing is
    // saved.
    head.Cancel();
    size_t at = 0;
    for (const char* m : c.Messages) {
      // Searches on from the last match, which checks the order as well. The step past each match
      // matters for March 2025, where the same text is expected twice: without it both searches
      // would find the first copy.
      at = shown.find(m, at);
      ASSERT_NE(at, std::string::npos) << m << " in " << shown;
      ++at;
    }
    if (c.Messages.empty()) EXPECT_EQ(shown, "");
    EXPECT_EQ(field, c.Field);
    // Compares the whole list, so a warning that was not expected fails too, as for the cost
    // journal over two months.
    EXPECT_EQ(warnings, *c.Warning ? std::vector<std::string>{c.Warning} : std::vector<std::string>{});
  }
  db_->OnShowValidateErrorEvent = nullptr;
}

}  // namespace
}  // namespace zv::testing
