// The personal tax allowance of grant payments: what one card gives over the months of a year,
// and the member's total from his and his spouse's cards, his carried allowance and what grant
// payments have used.
#include <gtest/gtest.h>

#include <string>

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/packed_dates.h"
#include "tables/gl/gl_currency.h"
#include "tables/or/or_grant_batches.h"
#include "tables/or/or_tax_allowance.h"
#include "tables/or/or_tax_cards.h"
#include "tables/system/public_lists.h"
#include "tests/support/installation/installation_fixture.h"

namespace zv::testing {
namespace {

// Packs a day into the integer form that the date fields of cards and payments hold. Packed days
// compare in calendar order, which the `c.To > c.End` test below relies on.
uint32_t ORTaxAllowanceTestD(int y, int m, int d) { return PackDate(y, m, d); }

// Months covered in full give the whole monthly amount of their half-year, while months covered in
// part are paid by the day, counting both the first and the last day. The percentage is applied to
// the sum of the two.
TEST(ORTaxAllowanceForACard, FullMonthsAndDaysOfPartMonthsAtEachHalfYearsAllowance) {
  constexpr double A1 = 50000, A2 = 60000;
  // A day is worth a year's allowance over 365, also in the leap year 2024 that the cases use:
  // 50000 * 12 / 365 is about 1643.84 and 60000 * 12 / 365 about 1972.60.
  constexpr double Day1 = A1 * 12 / 365, Day2 = A2 * 12 / 365;
  struct Case {
    const char* Name;
    // `End` is the day asked about, `From` and `To` the card's own period. A `To` of 0 marks a
    // card without an end.
    uint32_t End, From, To;
    double Percent, Want;
  } cases[] = {
      {"open from 1 January, asked on 15 March", ORTaxAllowanceTestD(2024, 3, 15), ORTaxAllowanceTestD(2024, 1, 1), 0, 100, 2 * A1 + 15 * Day1},
      {"begun last year", ORTaxAllowanceTestD(2024, 3, 15), ORTaxAllowanceTestD(2023, 6, 1), 0, 100, 2 * A1 + 15 * Day1},
      {"begins after the year", ORTaxAllowanceTestD(2024, 12, 31), ORTaxAllowanceTestD(2025, 1, 1), 0, 100, 0},
      {"10 to 20 March", ORTaxAllowanceTestD(2024, 12, 31), ORTaxAllowanceTestD(2024, 3, 10), ORTaxAllowanceTestD(2024, 3, 20), 100, 11 * Day1},
      {"ends 30 September, asked at the year's end", ORTaxAllowanceTestD(2024, 12, 31), ORTaxAllowanceTestD(2024, 1, 1), ORTaxAllowanceTestD(2024, 9, 30), 100,
       6 * A1 + 3 * A2},
      {"from mid-May to the end of August at half", ORTaxAllowanceTestD(2024, 12, 31), ORTaxAllowanceTestD(2024, 5, 15), ORTaxAllowanceTestD(2024, 8, 31), 50,
       (17 * Day1 + A1 + 2 * A2) / 2},
      {"mid-month to mid-month", ORTaxAllowanceTestD(2024, 12, 31), ORTaxAllowanceTestD(2024, 6, 20), ORTaxAllowanceTestD(2024, 8, 10), 100, 11 * Day1 + A2 + 10 * Day2},
      {"ends before it starts in the year", ORTaxAllowanceTestD(2024, 3, 15), ORTaxAllowanceTestD(2023, 1, 1), ORTaxAllowanceTestD(2023, 12, 31), 100, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // The function takes an end already settled, so an open card, or one that runs past the day
    // asked, is cut to that day here. The first case has `To` 0 and becomes 1 January to 15 March;
    // the card of 10 to 20 March keeps its own end and gives 11 days.
    const uint32_t end = c.To == 0 || c.To > c.End ? c.End : c.To;
    // For the half-share card the sum is 17 days of May (27945.21), June at 50000, and July and
    // August at 60000 each. That makes 197945.21, and half of it is 98972.60.
    EXPECT_NEAR(FindTaxAllowanceForTaxCard(c.End, c.From, end, c.Percent, A1, A2), c.Want, 1e-6);
  }
  // The first case again, against a number written out: 2 * 50000 + 15 * 1643.8356 = 124657.53.
  // The cases above share the day rate formula with their expectations, and this line does not.
  EXPECT_NEAR(FindTaxAllowanceForTaxCard(ORTaxAllowanceTestD(2024, 3, 15), ORTaxAllowanceTestD(2024, 1, 1), ORTaxAllowanceTestD(2024, 3, 15), 100, A1, A2), 124657.53,
              0.005);
  // Two neighbouring years pin the change, so a limit moved by one year either way fails one of
  // these lines.
  EXPECT_TRUE(Skattthrep3Visible(2016));
  EXPECT_FALSE(Skattthrep3Visible(2017));
}

class ORTaxAllowance : public test::InstallationTest {
protected:
  void AddYear(const char* year) {
    _TTableStadgreidsluforsendur t(db_.get());
    t.Open();
    t.Insert();
    StadgreidsluforsendurObject& o = t.Obj();
    o.Ar->SetAsString(year);
    // None of the amounts expected below is worked out from these three fields.
    for (TzvField* f : {o.SkattprosentaBarna, o.FritekjumarkBarna, o.HamarksLifeyrissjodsAfslattur})
      f->SetAsFloat(6);
    // The two half-years get different amounts so that taking the wrong half shows in the result.
    // The test asks on 15 March, so 50000 is the one that counts.
    o.Personuafslattur0106->SetAsFloat(50000);
    o.Personuafslattur0712->SetAsFloat(60000);
    o.Nytingarhlutfall->SetAsFloat(50);
    o.SkattprosentaThrep1->SetAsFloat(31.49);
    o.SkattprosentaThrep2->SetAsFloat(37.99);
    o.SkattprosentaThrep3->SetAsFloat(46.29);
    // With 1 here the test expects 37.99, the second of the three rates and not the first. The
    // rates all differ, so a wrong pick cannot pass.
    o.SkattThrepFyrirStyrki->SetAsInteger(1);
    t.Post();
  }
  // `T` is the member's or the spouse's card table; both offer the same fields. Pass 0 as `to` for
  // a card without an end.
  template <class T>
  void AddCard(const std::string& member, uint32_t from, uint32_t to, double percent) {
    T cards(db_.get());
    cards.Open();
    cards.Insert();
    cards.Obj().Member->SetAsString(member);
    cards.Obj().DateFrom->SetAsInteger(static_cast<int32_t>(from));
    cards.Obj().DateTo->SetAsInteger(static_cast<int32_t>(to));
    cards.Obj().Percent->SetAsFloat(percent);
    cards.Post();
  }
  // `T` is the table of open or of posted payment lines. The member's own part and the spouse part
  // go into separate fields, because each is added up on its own when use is counted.
  template <class T>
  void AddPayment(const std::string& member, uint32_t date, double personal, double spouse) {
    T lines(db_.get());
    lines.Open();
    lines.Insert();
    lines.Obj().HeadId->SetAsInteger(Batch());
    lines.Obj().MemberNumber->SetAsString(member);
    lines.Obj().PaymentDate->SetAsInteger(static_cast<int32_t>(date));
    lines.Obj().PersonalAllowanceAmount->SetAsFloat(personal);
    lines.Obj().SpouseAllowanceAmount->SetAsFloat(spouse);
    lines.Post();
  }
  // The open batch the payments are made in (an open payment counts in its batch).
  int32_t Batch() {
    // The head is made at the first payment and shared by the later ones, so a test without
    // payments creates no batch. Zero means none has been made yet.
    if (batch_ == 0) {
      _TTableORGrantPaymentHead batches(db_.get());
      batches.Open();
      batches.Insert();
      batches.Post();
      batch_ = batches.Obj().RecordId->AsInteger();
    }
    return batch_;
  }
  int32_t batch_ = 0;
  // Rounds an expected amount to the company's own number of decimals, so the expectations hold
  // whatever the installation is set to.
  double Round(double x) { return RoundNumber(x, static_cast<int16_t>(CompanyDecimals(*db_))); }
};

TEST_F(ORTaxAllowance, TheMemberKeepsHisAndHisSpousesCardsAndCarriedAllowanceLessWhatPaymentsUsed) {
  AddYear("2024");
  const std::string m = "1203654329";
  AddCard<_TTableOrTaxCard>(m, ORTaxAllowanceTestD(2024, 1, 1), 0, 100);
  // February 2024 is covered from its first to its 29th day, so it counts as a whole month: 50000
  // at 50 percent gives the 25000 expected below.
  AddCard<_TTableOrTaxCardSpouse>(m, ORTaxAllowanceTestD(2024, 2, 1), ORTaxAllowanceTestD(2024, 2, 29), 50);
  {
    _TTableOrTaxCardAccumulate rows(db_.get());
    rows.Open();
    rows.Insert();
    rows.Obj().Member->SetAsString(m);
    rows.Obj().Year->SetAsString("2024");
    rows.Obj().Amount->SetAsFloat(10000);
    rows.Obj().SpouseAmount->SetAsFloat(4000);
    rows.Post();
  }
  // Up to 15 March the open and posted lines use 20000 + 1000 = 21000 of the member's own
  // allowance and 5000 + 0 of the spouse part. The two lines after them carry amounts in both
  // fields, so counting either by mistake would spoil both sums.
  AddPayment<_TTableORGrantPaymentLine>(m, ORTaxAllowanceTestD(2024, 2, 1), 20000, 5000);
  AddPayment<_TTableORGrantPostedPaymentLine>(m, ORTaxAllowanceTestD(2024, 3, 1), 1000, 0);
  AddPayment<_TTableORGrantPaymentLine>(m, ORTaxAllowanceTestD(2024, 3, 16), 7000, 7000);  // after the day asked
  AddPayment<_TTableORGrantPaymentLine>(m, ORTaxAllowanceTestD(2023, 12, 31), 9000, 9000);  // last year

  const uint32_t day = ORTaxAllowanceTestD(2024, 3, 15);
  EXPECT_DOUBLE_EQ(ORMemberTaxAllowance(*db_, m, day), Round(100000 + 15 * 50000.0 * 12 / 365));
  EXPECT_DOUBLE_EQ(ORSpouseTaxAllowance(*db_, m, day), 25000);
  // Starts at a value no allowance can have, so a call that leaves the output parameter untouched
  // fails the check after it.
  double spouse = -1;
  // The result holds both parts, the member's 10000 and half of the spouse's 4000, while the
  // output parameter gives the spouse's 2000 alone.
  EXPECT_DOUBLE_EQ(ORAccumulateTaxAllowance(*db_, m, day, spouse), 12000);
  EXPECT_DOUBLE_EQ(spouse, 2000);
  EXPECT_DOUBLE_EQ(ORMemberUsedTaxAllowance(*db_, m, day, false), 21000);
  EXPECT_DOUBLE_EQ(ORMemberUsedTaxAllowance(*db_, m, day, true), 5000);
  // Both uses come off the total: the member's own 21,000 and the spouse part's 5,000.
  EXPECT_DOUBLE_EQ(ORMemberTotalUsedTaxAllowance(*db_, m, day, spouse),
                   Round(Round(100000 + 15 * 50000.0 * 12 / 365) + 25000 + 12000 - 21000 - 5000));
  // The total call fills the same variable with what remains of the spouse side: 25000 from the
  // card, 2000 carried, less 5000 used, or 22000.
  EXPECT_DOUBLE_EQ(spouse, 25000 + 2000 - 5000);
  EXPECT_DOUBLE_EQ(ORTaxPercentInUse(*db_, day), 37.99);

  // Used beyond what the cards give leaves nothing, never less.
  AddPayment<_TTableORGrantPaymentLine>(m, ORTaxAllowanceTestD(2024, 3, 2), 500000, 0);
  // Own use is now 521000 and spouse use 5000 against about 161657.53 given, so the plain
  // difference would be about -364342.
  EXPECT_DOUBLE_EQ(ORMemberTotalUsedTaxAllowance(*db_, m, day, spouse), 0);

  // A year without tax parameters gives no allowance and no grant tax.
  AddCard<_TTableOrTaxCard>(m, ORTaxAllowanceTestD(2022, 1, 1), ORTaxAllowanceTestD(2022, 12, 31), 100);
  // The card covers all of 2022, so the zero comes from the missing parameters of that year and
  // not from a missing card.
  EXPECT_DOUBLE_EQ(ORMemberTaxAllowance(*db_, m, ORTaxAllowanceTestD(2022, 6, 30)), 0);
  EXPECT_DOUBLE_EQ(ORAccumulateTaxAllowance(*db_, m, ORTaxAllowanceTestD(2022, 6, 30), spouse), 0);
  EXPECT_DOUBLE_EQ(spouse, 0);
  EXPECT_DOUBLE_EQ(ORTaxPercentInUse(*db_, ORTaxAllowanceTestD(2022, 6, 30)), 0);
}

}  // namespace
}  // namespace zv::testing
