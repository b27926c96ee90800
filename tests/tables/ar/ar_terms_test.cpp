// Payment terms and their due dates (month day, end of month, end of week, days), the shift off
// weekends and general holidays in both directions, the customer's due date, and the rules of
// the four code tables.
#include "tables/ar/ar_terms.h"

#include <gtest/gtest.h>

#include "engine/zv_field.h"
#include "foundation/packed_dates.h"
#include "tables/ar/ar_customer.h"
#include "tables/system/public_lists.h"
#include "tests/tables/ar/company_fixture.h"
#include "tests/tables/ar/rule_check.h"

namespace zv::testing {
namespace {

// SetUp fills these by position, so the order of the members matters: M1DT is 10 days and 1 month,
// MD30 is month day 30.
struct Term {
  const char* Code;
  int Days, Months, Weeks, MonthDay;
};

// The tests share the payment terms stored in SetUp. XX and ZZ are not among them and serve as
// unknown codes.
class ARTerms : public CompanyTest {
protected:
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }
  void SetUp() override {
    CompanyTest::SetUp();
    _TTableARPaymentTerms t(db_.get());
    t.Open();
    // HD, HW and HM hold the largest 32-bit signed integer, so plain integer arithmetic on their
    // counts would overflow; they are there for the calendar end cases.
    for (const Term& term : {Term{"D30", 30, 0, 0, 0}, Term{"M1", 0, 1, 0, 0}, Term{"M2", 0, 2, 0, 0},
                             Term{"W1", 0, 0, 1, 0}, Term{"W2", 0, 0, 2, 0}, Term{"M1DT", 10, 1, 0, 0},
                             Term{"MD30", 0, 0, 0, 30}, Term{"MD15", 0, 0, 0, 15}, Term{"NONE", 0, 0, 0, 0},
                             Term{"D4", 4, 0, 0, 0}, Term{"HD", 2147483647, 0, 0, 0},
                             Term{"HW", 0, 0, 2147483647, 0}, Term{"HM", 0, 2147483647, 0, 0}}) {
      t.Insert();
      t.Obj().Code->SetAsString(term.Code);
      t.Obj().Description->SetAsString(term.Code);
      t.Obj().NumberOfDays->SetAsInteger(term.Days);
      t.Obj().MonthsAdded->SetAsInteger(term.Months);
      t.Obj().WeeksAdded->SetAsInteger(term.Weeks);
      // Last: setting the day clears the counted terms.
      if (term.MonthDay != 0) t.Obj().MonthDay->SetAsInteger(term.MonthDay);
      t.Post();
    }
  }
  // With `general` false the day is stored as a holiday, but the shift of due dates does not step
  // over it.
  void AddHoliday(uint32_t day, bool general) {
    _TTableHoliDays h(db_.get());
    h.Open();
    h.Insert();
    h.Obj().HoliDay->SetAsInteger(static_cast<int32_t>(day));
    h.Obj().Description->SetAsString("Frídagur");
    h.Obj().GeneralHoliday->SetAsBoolean(general);
    h.Post();
  }
};

TEST_F(ARTerms, DueDatesOfEachKindOfTerm) {
  // A counted month or week includes the one the invoice falls in: M1 from 10 March gives 31
  // March, M2 gives 30 April. Weeks end on Saturday, so W2 from Sunday 16 March is 22 March plus
  // seven days, the 29th. Days are added after the month: M1DT gives 31 March plus 10, which is 10
  // April. A term with all counts at zero is due on the invoice date, while a zero date or an
  // unknown or empty code gives 0.
  struct Case {
    const char* Term;
    uint32_t Invoice, Due;
  } cases[] = {
      {"MD30", PackDate(2025, 2, 10), PackDate(2025, 2, 28)},   // the month is shorter than the day
      {"MD30", PackDate(2024, 1, 31), PackDate(2024, 2, 29)},   // passed this month: next, kept within it
      {"MD15", PackDate(2025, 3, 10), PackDate(2025, 3, 15)},
      {"MD15", PackDate(2025, 3, 15), PackDate(2025, 3, 15)},
      {"MD15", PackDate(2025, 3, 20), PackDate(2025, 4, 15)},
      {"M1", PackDate(2025, 3, 10), PackDate(2025, 3, 31)},
      {"M2", PackDate(2025, 3, 10), PackDate(2025, 4, 30)},
      {"W1", PackDate(2025, 3, 15), PackDate(2025, 3, 15)},     // a Saturday stays
      {"W1", PackDate(2025, 3, 16), PackDate(2025, 3, 22)},     // a Sunday: six days on
      {"W2", PackDate(2025, 3, 16), PackDate(2025, 3, 29)},
      {"M1DT", PackDate(2025, 3, 10), PackDate(2025, 4, 10)},
      {"D30", PackDate(2025, 12, 15), PackDate(2026, 1, 14)},
      {"NONE", PackDate(2025, 3, 10), PackDate(2025, 3, 10)},
      {"MD15", PackDate(2025, 12, 20), PackDate(2026, 1, 15)},  // passed in December: January
      {"W1", PackDate(2025, 12, 31), PackDate(2026, 1, 3)},
      // Counts that run past the calendar end on its last day.
      {"HD", PackDate(2025, 3, 10), PackDate(9999, 12, 31)},
      {"HW", PackDate(2025, 3, 10), PackDate(9999, 12, 31)},
      {"HM", PackDate(2025, 3, 10), PackDate(9999, 12, 31)},
      {"D30", 0, 0},
      {"XX", PackDate(2025, 3, 10), 0},
      {"", PackDate(2025, 3, 10), 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DueDateFromPaymentTerm(*db_, c.Term, c.Invoice), c.Due) << c.Term << " " << FormattedDate(c.Invoice);
}

TEST_F(ARTerms, DueDatesMoveOffWeekendsAndGeneralHolidays) {
  AddHoliday(PackDate(2025, 3, 17), true);   // the Monday after a Saturday due date
  AddHoliday(PackDate(2025, 3, 18), false);  // a holiday of banks only does not count
  const uint32_t tuesday = PackDate(2025, 3, 11);  // "D4" falls on Saturday 15 March
  EXPECT_EQ(DueDateFromPaymentTerm(*db_, "D4", tuesday), PackDate(2025, 3, 15));
  // From Saturday the 15th the date moves past Sunday and the general holiday on Monday the 17th,
  // and stops on Tuesday the 18th.
  EXPECT_EQ(DueDateFromPaymentTermAndBankHolidays(*db_, "D4", tuesday), PackDate(2025, 3, 18));
  // With this control number at 1 the date moves backwards instead, from Saturday the 15th to
  // Friday the 14th.
  zv_db().SetGeCtrlNumber(20675, 1);
  EXPECT_EQ(DueDateFromPaymentTermAndBankHolidays(*db_, "D4", tuesday), PackDate(2025, 3, 14));
  // The 0 of an unknown term is passed on as it is and not shifted like a date.
  EXPECT_EQ(DueDateFromPaymentTermAndBankHolidays(*db_, "XX", tuesday), 0u);
  zv_db().SetGeCtrlNumber(20675, 0);
}

TEST_F(ARTerms, CustomerDueDateFollowsTheCustomersTerm) {
  _TTableARCustomer c(db_.get());
  c.Open();
  for (auto [number, term] : {std::pair{"10", "M1"}, std::pair{"11", "ZZ"}}) {
    c.Insert();
    c.Obj().Number->SetAsString(number);
    c.Obj().Name->SetAsString("Viðskiptavinur");
    c.Obj().PaymentTerm->SetAsString(term);
    c.Post();
  }
  const uint32_t invoice = PackDate(2025, 3, 10);
  EXPECT_EQ(ARCustomerDueDate(*db_, "10", invoice), PackDate(2025, 3, 31));
  EXPECT_EQ(ARCustomerDueDate(*db_, "11", invoice), 0u);
  // The two unknowns differ: a known customer with an unknown term gives 0, while an unknown
  // customer gives the invoice date back.
  EXPECT_EQ(ARCustomerDueDate(*db_, "99", invoice), invoice);
}

TEST_F(ARTerms, MonthDayAndCountedTermsClearEachOther) {
  _TTableARPaymentTerms t(db_.get());
  t.Open();
  t.Insert();
  t.Obj().NumberOfDays->SetAsInteger(10);
  t.Obj().MonthsAdded->SetAsInteger(1);
  // The clearing is done by setting the field, on the record in memory, so it shows before any
  // post. The order of assignments therefore decides which kind of term survives.
  t.Obj().MonthDay->SetAsInteger(5);
  EXPECT_EQ(t.Obj().NumberOfDays->AsInteger(), 0);
  EXPECT_EQ(t.Obj().MonthsAdded->AsInteger(), 0);
  t.Obj().WeeksAdded->SetAsInteger(2);
  EXPECT_EQ(t.Obj().MonthDay->AsInteger(), 0);
  t.Cancel();
}

TEST_F(ARTerms, CodeTablesRefuseEmptyAndInconsistentRecords) {
  _TTableARPaymentTerms terms(db_.get());
  terms.Open();
  terms.Insert();
  terms.Obj().Code->SetAsString("  ");
  terms.Obj().MonthDay->SetAsInteger(32);
  // A code of blanks counts as empty, and the description was never set. Setting day 32 goes
  // through; it is the rule check that refuses it. The three messages are expected together, in
  // this order.
  BrokenRules b = CheckRules(terms);
  EXPECT_TRUE(b.Has("Slá verður inn greiðsluskilmála.\nSlá verður inn lýsingu\nMánaðardagur þarf að vera á bilinu 1..31"))
      << b.Messages;
  // Several fields are broken, but only one is marked.
  EXPECT_EQ(b.Marked, "Code");
  terms.Cancel();

  _TTableARInterestTerm interest(db_.get());
  interest.Open();
  interest.Insert();
  interest.Obj().Code->SetAsString("DRV");
  interest.Obj().Description->SetAsString("Dráttarvextir");
  interest.Obj().InterestTxt->SetAsString("Vextir");
  interest.Obj().Rate->SetAsFloat(-0.5);
  b = CheckRules(interest);
  EXPECT_EQ(b.Marked, "Rate");
  EXPECT_TRUE(b.Has("Vaxtaprósenta verður að vera jafnt og eða stærri en núll.")) << b.Messages;
  // Zero is the lowest rate the rule accepts.
  interest.Obj().Rate->SetAsFloat(0);
  EXPECT_EQ(CheckRules(interest).Messages, "");
  interest.Cancel();

  _TTableARTermsOfCollection steps(db_.get());
  steps.Open();
  steps.Insert();
  steps.Obj().Code->SetAsString("IN1");
  steps.Obj().Description->SetAsString("Fyrsta bréf");
  // The code differs from the record's own only in case and still counts as the same. As the
  // record has not been posted, the code is not found in the table either, so both messages about
  // the next step appear.
  steps.Obj().NextCollectionCode->SetAsString("in1");
  steps.Obj().CollectionDateCount->SetAsInteger(-1);
  steps.Obj().ReportNumber->SetAsInteger(9999);
  b = CheckRules(steps);
  // The texts are looked for one by one, so this does not fix their order.
  for (const char* text : {"Fjöldi daga má ekki vera minna en 0.", "Næsta innheimtustig er ekki til.",
                           "Næsta innheimtustig má ekki vera sama og innheimtuskilmálarnir.",
                           "Innheimtubréf er ekki til."})
    EXPECT_TRUE(b.Has(text)) << text;
  EXPECT_EQ(b.Marked, "CollectionDateCount");
  steps.Cancel();
}

}  // namespace
}  // namespace zv::testing
