// The membership services around the remittance journals: the latest line of a member, the
// unions a fund serves, the fund columns, the checks of a booking date and voucher, and the date a
// journal is booked on.
#include <gtest/gtest.h>

#include <string>

#include "engine/db_error.h"
#include "engine/field_support.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "foundation/packed_dates.h"
#include "tables/ar/ar_customer.h"
#include "tables/ge/account_periods.h"
#include "tables/or/journal_services.h"
#include "tables/or/or_funds.h"
#include "tables/or/or_tables.h"
#include "tests/support/installation/installation_fixture.h"

namespace zv::testing {
namespace {

// Stores journals, lines, funds, periods and customers through their tables, then calls the
// journal services on the same database and compares the answers. The fixture's helpers and the
// lambdas inside the tests write rows through short-lived table objects, so the services find the
// data in the database and not in an open cursor. Within a test the order counts, because later
// checks build on rows and control values set earlier.
constexpr const char* kORJournalServicesTestMember = "0101701234";

// The cast gives the type that the helpers and case tables hold, so a date can stand in a braced
// initialiser without a narrowing conversion.
int32_t ORJournalServicesTestD(int y, int m, int d) { return static_cast<int32_t>(PackDate(y, m, d)); }

class ORJournalServices : public test::InstallationTest {
protected:
  // Open and posted lines have the same fields here, so the caller chooses the file by the table
  // type. The end is 27 days after the start, which keeps the dates used within one month: 1
  // February 2024 gives 28 February, and 4 March gives 31 March.
  template <class TLine>
  void AddLine(int32_t headId, int32_t from) {
    TLine lines(db_.get());
    lines.Open();
    lines.Insert();
    lines.Obj().HeadId->SetAsInteger(headId);
    lines.Obj().Supporter->SetAsString(kORJournalServicesTestMember);
    lines.Obj().DateFrom->SetAsInteger(from);
    lines.Obj().DateTo->SetAsInteger(from + 27);
    lines.Post();
  }
  // A period covers a whole calendar year. The two flags are separate, so a year can be closed for
  // journals while still open otherwise.
  void AddPeriod(const std::string& id, int year, bool closed, bool closedForJournals) {
    _TTableGeAccountPeriod p(db_.get());
    p.Open();
    p.Insert();
    p.Obj().PeriodId->SetAsString(id);
    p.Obj().FromDate->SetAsInteger(ORJournalServicesTestD(year, 1, 1));
    p.Obj().ToDate->SetAsInteger(ORJournalServicesTestD(year, 12, 31));
    p.Obj().PeriodClosed->SetAsBoolean(closed);
    p.Obj().ORJournalPeriodClosed->SetAsBoolean(closedForJournals);
    p.Post();
  }
};

TEST_F(ORJournalServices, TheLatestLineIsThePostedOneOnlyWhenItStartsLater) {
  EXPECT_FALSE(ORLastJournalLine(*db_, kORJournalServicesTestMember));
  AddLine<_TTableORPostedJournalLine>(7, ORJournalServicesTestD(2024, 2, 1));
  ASSERT_TRUE(ORLastJournalLine(*db_, kORJournalServicesTestMember));
  // LineType tells the files apart: 1 for a posted line, 0 for an open one.
  EXPECT_EQ(ORLastJournalLine(*db_, kORJournalServicesTestMember)->LineType, 1);
  // An open line of the same start wins the tie.
  AddLine<_TTableORJournalLine>(3, ORJournalServicesTestD(2024, 2, 1));
  EXPECT_EQ(ORLastJournalLine(*db_, kORJournalServicesTestMember)->LineType, 0);
  EXPECT_EQ(ORLastJournalLine(*db_, kORJournalServicesTestMember)->HeadId, 3);
  // This posted line starts a month after the open one, so it wins outright and journal 8 replaces
  // journal 3.
  AddLine<_TTableORPostedJournalLine>(8, ORJournalServicesTestD(2024, 3, 1));
  EXPECT_EQ(ORLastJournalLine(*db_, kORJournalServicesTestMember)->HeadId, 8);
  EXPECT_FALSE(ORLastJournalLine(*db_, "0202702345"));
}

TEST_F(ORJournalServices, AFundServesTheUnionsItNamesAsWholeItems) {
  _TTableDoFund funds(db_.get());
  funds.Open();
  for (auto [code, unions] : {std::pair{"SJ1", "11,12"}, std::pair{"SJ2", ""}}) {
    funds.Insert();
    funds.Obj().FundCode->SetAsString(code);
    funds.Obj().Name->SetAsString(code);
    funds.Obj().MembershipNumber->SetAsString(unions);
    funds.Post();
  }
  // Unions are compared as whole items of the list: "1" is refused for SJ1 although it occurs
  // inside both "11" and "12". A fund code that is not on file is refused too.
  const struct {
    const char* Fund;
    const char* Union;
    bool Valid;
  } cases[] = {{"SJ1", "11", true}, {"SJ1", "12", true}, {"SJ1", "1", false}, {"SJ1", "", true},
               {"SJ2", "1", true},  {"SJX", "", false}};
  for (const auto& c : cases)
    EXPECT_EQ(ORDoFundValidInJournal(*db_, c.Fund, c.Union), c.Valid) << c.Fund << " " << c.Union;
  // Per union, the funds that serve it fill the columns in code order.
  db_->SetGeCtrlNumber(25917, 1);
  // SJ1 and SJ2 both serve union 12, so they take columns 1 and 2. SJ1 does not list union 3, so
  // there SJ2 moves up to column 1; a column's number is a place among the matching funds, not
  // among all funds.
  EXPECT_EQ(ORMemberShipFundSetup(*db_, 1, "12"), "SJ1");
  EXPECT_EQ(ORMemberShipFundSetup(*db_, 2, "12"), "SJ2");
  EXPECT_EQ(ORMemberShipFundSetup(*db_, 1, "3"), "SJ2");
}

TEST_F(ORJournalServices, FundColumnsRunFromOneToTen) {
  // The tenth column's setting lies nine steps of 2 past 24704, at 24722.
  db_->SetGeCtrlString(24704 + 2 * 9, "SJ10");
  EXPECT_EQ(GetFundSetup(*db_, 10), "SJ10");
  // 0 and 11 are the nearest numbers outside the range and must throw, not return an empty name.
  for (int index : {0, 11}) EXPECT_THROW(GetFundSetup(*db_, index), EzvDatabaseError) << index;
}

TEST_F(ORJournalServices, BookingDatesAndVouchersAreCheckedAndMovedToOpenPeriods) {
  // The three years cover three states: 2031 closed for journals only, 2032 closed altogether,
  // 2033 open. No period is added for 2040, which stands for a date outside them all.
  AddPeriod("2031", 2031, false, true);
  AddPeriod("2032", 2032, true, false);
  AddPeriod("2033", 2033, false, false);
  // The voucher ending in a letter is refused under key 24780, set here, and accepted under 24781,
  // which this test leaves unset.
  db_->SetGeCtrlNumber(24780, 1);
  const struct {
    int32_t Date;
    const char* Voucher;
    int32_t TypeKey;
    const char* Want;
  } cases[] = {
      {0, "A1", 24780, "Gefa þarf upp bókunardagsetningu."},
      {ORJournalServicesTestD(2033, 5, 5), "", 24780, "Fylla þarf út fylgiskjal"},
      {ORJournalServicesTestD(2033, 5, 5), "SK1A", 24780, "Fylgiskjal þarf að enda á a.m.k. einum tölustaf."},
      {ORJournalServicesTestD(2033, 5, 5), "SK1A", 24781, ""},
      {ORJournalServicesTestD(2033, 5, 5), "SK12", 24780, ""},
      {ORJournalServicesTestD(2032, 5, 5), "SK12", 24780, "Bókhaldtímabil fyrir uppgefna dagsetningu"},
      {ORJournalServicesTestD(2040, 5, 5), "SK12", 24780, "Bókhaldtímabil fyrir uppgefna dagsetningu"},
  };
  for (const auto& c : cases) {
    // Want is only the start of the message, so the answer is cut to that length before comparing.
    // An empty Want would match whatever came back, since zero characters are compared; the second
    // check closes that gap by requiring an empty answer exactly when Want is empty.
    const std::string got = ORCheckBookingDateAndVoucher(*db_, c.Date, c.Voucher, c.TypeKey, 0);
    EXPECT_EQ(got.substr(0, std::string(c.Want).size()), c.Want) << c.Voucher << " " << c.Date;
    EXPECT_EQ(got.empty(), *c.Want == 0) << got;
  }
  // A date in a period closed for journals (or altogether) moves to the next open period.
  EXPECT_EQ(ORJournalDateForJournalBooking(*db_, ORJournalServicesTestD(2033, 3, 3)), ORJournalServicesTestD(2033, 3, 3));
  // The search passes over 2032 as well, because it is closed altogether, and lands on the first
  // day of 2033 instead of keeping the day and month.
  EXPECT_EQ(ORJournalDateForJournalBooking(*db_, ORJournalServicesTestD(2031, 3, 3)), ORJournalServicesTestD(2033, 1, 1));
  // With no period from 2040 on there is nothing to move to, and the service throws instead of
  // returning a date.
  EXPECT_THROW(ORJournalDateForJournalBooking(*db_, ORJournalServicesTestD(2040, 3, 3)), Exception);
}

TEST_F(ORJournalServices, AnEmployersJournalsAndTheCustomerAJournalNames) {
  const std::string employer = "5501012340";
  // The generic parameter lets one lambda fill both open and posted heads; the table is passed as
  // a temporary and is gone on return, so the caller keeps only the new record's id.
  auto head = [&](auto table, int32_t journalDate, int32_t from, const char* workplace) {
    table.Open();
    table.Insert();
    table.Obj().Customer->SetAsString(employer);
    table.Obj().WorkplaceId->SetAsString(workplace);
    table.Obj().JournalDate->SetAsInteger(journalDate);
    table.Obj().DateFrom->SetAsInteger(from);
    table.Post();
    return table.Obj().RecordId->AsInteger();
  };
  const int32_t posted = head(_TTableORPostedJournalHead(db_.get()), ORJournalServicesTestD(2024, 3, 10), ORJournalServicesTestD(2024, 2, 1), "1");
  head(_TTableORPostedJournalHead(db_.get()), ORJournalServicesTestD(2024, 4, 10), ORJournalServicesTestD(2024, 3, 1), "2");
  // Shares the journal date 10 April with the posted journal before it, which sets up the tie
  // checked below.
  const int32_t open = head(_TTableORJournalHead(db_.get()), ORJournalServicesTestD(2024, 4, 10), ORJournalServicesTestD(2024, 4, 1), "1");
  // Of journals of one date the open one; the one made last is the open one.
  ASSERT_TRUE(ORLastJournalForCustomer(*db_, employer));
  EXPECT_FALSE(ORLastJournalForCustomer(*db_, employer)->Posted);
  EXPECT_EQ(ORLastCreatedJournal(*db_)->RecordId, open);
  EXPECT_FALSE(ORLastJournalForCustomer(*db_, "5501015550"));
  // An earlier posted journal of the employer, workplace and union.
  EXPECT_EQ(OrHasOlderJournalALike(*db_, employer, "1", "", ORJournalServicesTestD(2024, 3, 1)), posted);
  EXPECT_EQ(OrHasOlderJournalALike(*db_, employer, "3", "", ORJournalServicesTestD(2024, 3, 1)), 0);
  UpdateORJournalStarfsmenntSendingStatus(*db_, posted, 2);
  // A new table object reads the journal again by its id, so the check sees the stored status.
  _TTableORPostedJournalHead heads(db_.get());
  heads.Open();
  ASSERT_TRUE(heads.Findkey({Variant(posted)}));
  EXPECT_EQ(heads.Obj().StarfsmenntSendingStatus->AsInteger(), 2);

  // A member valid in an open journal by a legal identity number; in a posted one only as a member.
  EXPECT_TRUE(ORMemberValidInOrJournal(*db_, "0101302989", false));
  EXPECT_FALSE(ORMemberValidInOrJournal(*db_, "0101302989", true));
  EXPECT_FALSE(ORMemberValidInOrJournal(*db_, "1234", false));
}

TEST_F(ORJournalServices, TheCustomerFileShowsTheEndOfTheLatestRemittanceWhenAskedFor) {
  // A member whose latest line ends 31.3.2024; an employer whose latest journal ends 30.4.2024
  // and who was once remitted for himself up to 29.2.2024; a member whose number an employer's
  // journal also names (a member's own lines count only); a customer with no remittance.
  const std::string employer = "5501012340", both = "0202702345", none = "0303703456";
  AddLine<_TTableORPostedJournalLine>(7, ORJournalServicesTestD(2024, 3, 4));
  // Counts back from the end date, unlike AddLine, so a case can name the day it expects to see:
  // an end of 29 February gives a start of 2 February.
  auto line = [&](const std::string& member, int32_t to) {
    _TTableORPostedJournalLine lines(db_.get());
    lines.Open();
    lines.Insert();
    lines.Obj().HeadId->SetAsInteger(9);
    lines.Obj().Supporter->SetAsString(member);
    lines.Obj().DateFrom->SetAsInteger(to - 27);
    lines.Obj().DateTo->SetAsInteger(to);
    lines.Post();
  };
  line(employer, ORJournalServicesTestD(2024, 2, 29));
  line(both, ORJournalServicesTestD(2024, 1, 31));
  // Both customers get the same journal ending 30 April, yet only the employer should show it; the
  // other is recorded with RecType 2 and should show 31 January from his own line.
  for (const std::string& customer : {employer, both}) {
    _TTableORPostedJournalHead heads(db_.get());
    heads.Open();
    heads.Insert();
    heads.Obj().Customer->SetAsString(customer);
    heads.Obj().JournalDate->SetAsInteger(ORJournalServicesTestD(2024, 5, 10));
    heads.Obj().DateFrom->SetAsInteger(ORJournalServicesTestD(2024, 4, 1));
    heads.Obj().DateTo->SetAsInteger(ORJournalServicesTestD(2024, 4, 30));
    heads.Post();
  }
  _TTableARCustomer customers(db_.get());
  customers.Open();
  // RecType decides the source: 2 looks at the member's own lines, 0 at the employer's journals.
  // The customer without remittances expects 0.
  const struct {
    std::string Number;
    int32_t RecType;
    uint32_t Shown;
  } cases[] = {{kORJournalServicesTestMember, 2, PackDate(2024, 3, 31)},
               {employer, 0, PackDate(2024, 4, 30)},
               {both, 2, PackDate(2024, 1, 31)},
               {none, 1, 0}};
  for (const auto& c : cases) {
    customers.Insert();
    customers.Obj().Number->SetAsString(c.Number);
    customers.Obj().Name->SetAsString("Viðskiptavinur " + c.Number);
    customers.Obj().RecType->SetAsInteger(c.RecType);
    customers.Post();
  }
  TzvField* shown = customers.FieldByNameZv("LastORDateTo");
  EXPECT_FALSE(shown->Active());  // four journal files a row: off until asked for
  EXPECT_EQ(shown->DisplayLabel(), "Dag. síð. skilagr.");
  shown->SetActive(true);
  // Findkey below is given a customer number, so the table must be on the index by number first.
  customers.SetIndexNumber(_TTableARCustomer::kByNumber);
  for (const auto& c : cases) {
    ASSERT_TRUE(customers.Findkey({Variant(c.Number)})) << c.Number;
    // The field holds a date-time as a float, so it is turned back into a packed date before
    // comparing; for a customer without remittances this must give 0.
    EXPECT_EQ(DateTimeToPackedDate(shown->AsFloat()), c.Shown) << c.Number;
  }
}

}  // namespace
}  // namespace zv::testing
