// The journal booking: a collection becomes one journal (the head chosen or made, one line per
// booking, a small difference taken off the last line) and receivables transactions settled per
// customer, every call all or nothing.
#include "tables/gl/gl_journal_booking.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/zv_field.h"
#include "foundation/exception.h"
#include "foundation/text_helpers.h"
#include "tables/ar/ar_customer.h"
#include "tables/ar/ar_trans.h"
#include "tables/gl/gl_balance_queries.h"
#include "tables/gl/gl_booking_collection.h"
#include "tables/gl/gl_settlement.h"
#include "tests/support/two_station_rounds.h"
#include "tests/tables/gl/gl_journal_fixture.h"

namespace zv::testing {
namespace {

// Checks how a booking collection is turned into a journal or into receivables transactions. SetUp
// posts customers 17 and 18 and starts booking_ without a collection, so tests using it pass their
// own in each call; one test hands a collection over to the booking object instead. Results are
// read back from the tables through LineAmounts and ArRows, not from the booking object. The last
// test runs the same call from two connections to show that they end up with one journal.
class JournalBooking : public GlJournalTest {
protected:
  void SetUp() override {
    GlJournalTest::SetUp();
    for (const char* number : {"17", "18"}) {
      _TTableARCustomer c(db_.get());
      c.Open();
      c.Insert();
      c.Obj().Number->SetAsString(number);
      c.Obj().Name->SetAsString("Jón");
      c.Obj().BalMode->SetAsInteger(_cbBalanceToInvoice);
      c.Post();
    }
    booking_.Init(*db_, nullptr);
  }
  // Fills the long argument list with fixed values, among them the date 10 March 2024. Type 1
  // makes a customer booking, with the customer in sub, and type 0 a plain account booking. The 30
  // and the id together name the source record, by which the receivables sequence numbers are
  // counted.
  static void Add(TBookingCollection& c, const char* sort, const char* account, double amount, int32_t type = 0,
                  const char* sub = "", int32_t invoice = 0, int32_t id = 0) {
    c.AddBookingItem(sort, account, sub, static_cast<int32_t>(D(10, 3, 2024)), "5", "Bókun", "", "", "", amount, "",
                     type, 0, invoice, 0, id, 0, 30, "", "");
  }
  std::vector<double> LineAmounts(int32_t headId) {
    _TTableGLJournalLine t(db_.get());
    t.Open();
    // The same head id at both ends limits the table to the lines of one journal. Callers compare
    // by position, so they rely on the order of this index.
    t.SetRange({Variant(headId)}, {Variant(headId)});
    std::vector<double> v;
    for (t.First(); !t.Eof(); t.Next()) v.push_back(t.Obj().Amount->AsFloat());
    return v;
  }
  struct Ar {
    std::string Customer;
    int32_t Sequence;
    double Amount;
    int32_t Settled;
  };
  std::vector<Ar> ArRows() {
    _TTableARTrans t(db_.get());
    t.Open();
    std::vector<Ar> v;
    for (t.First(); !t.Eof(); t.Next())
      v.push_back({_BOff(t.Obj().Customer->AsString()), t.Obj().SequenceNumber->AsInteger(), t.Obj().Amount->AsFloat(),
                   t.Obj().SettledType->AsInteger()});
    return v;
  }
  TGLJournalBooking booking_;
};

TEST_F(JournalBooking, ASmallDifferenceIsTakenOffTheLastLine) {
  struct Case {
    double Bank, Sales;
    std::vector<double> Lines;
    const char* SalesAccount = "4100";
  };
  // 100 - 99.60 leaves 0.40, which goes to the last line and makes it -100. 100 - 98.80 leaves
  // 1.20, which is too much, so the lines stay as booked. Zero amounts give no lines, though the
  // head is still made. In the last case -123.60 becomes -124 and is then split into -100 and -24.
  const Case cases[] = {
      {100, -99.60, {100, -100}},
      {100, -98.80, {100, -98.80}},
      {0, 0, {}},
      // The last line's VAT split off: the line is split again from its whole amount.
      {124, -123.60, {124, -100, -24}, "4000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Sales);
    TBookingCollection collection;
    collection.fDescription = "Innheimta";
    collection.fAccountPeriod = 2024;
    Add(collection, "1", "7000", c.Bank);
    Add(collection, "2", c.SalesAccount, c.Sales);
    // With false and head id 0 a new head is made for each case, so the lines of one case do not
    // mix with those of another.
    const int32_t head = booking_.CreateGLJournal(&collection, false, 0);
    EXPECT_NE(head, 0);
    EXPECT_EQ(collection.fGlJournalHeadId, head);
    const std::vector<double> lines = LineAmounts(head);
    ASSERT_EQ(lines.size(), c.Lines.size());
    for (size_t i = 0; i < lines.size(); ++i) EXPECT_NEAR(lines[i], c.Lines[i], 1e-9);
  }
  // The lines of journals not yet posted count in a balance only when asked for.
  EXPECT_DOUBLE_EQ(AccountBalance(*db_, D(1, 3, 2024), D(31, 3, 2024), "7000", "", 0, false, true, false), 324);
  // The 324 above is 100 + 100 + 0 + 124, the 7000 lines of the four cases. The same question
  // without unposted lines gives 0.
  EXPECT_DOUBLE_EQ(AccountBalance(*db_, D(1, 3, 2024), D(31, 3, 2024), "7000", "", 0, false, false, false), 0);
  // Unposted lines are included here, but the range starts the day after the booking date of 10
  // March.
  EXPECT_DOUBLE_EQ(AccountBalance(*db_, D(11, 3, 2024), D(31, 3, 2024), "7000", "", 0, false, true, false), 0);
}

TEST_F(JournalBooking, TheHeadIsFoundOrMade) {
  auto collection = [](const char* code, int32_t period) {
    auto c = std::make_unique<TBookingCollection>();
    c->fCode = code;
    c->fDescription = "Gjöld";
    c->fAccountPeriod = period;
    return c;
  };
  auto first = collection("FG", 2024);
  const int32_t head2024 = booking_.CreateGLJournal(first.get(), false, 0);
  auto same = collection("FG", 2024);
  // The true asks for an existing head of the same code and period before a new one is made.
  EXPECT_EQ(booking_.CreateGLJournal(same.get(), true, 0), head2024) << "the code's head in the period";
  auto other = collection("FG", 2025);
  const int32_t head2025 = booking_.CreateGLJournal(other.get(), true, 0);
  EXPECT_NE(head2025, head2024) << "a head of the code in another period only";
  // A head id that exists decides alone: the collection is for 2024, yet the 2025 head is used.
  EXPECT_EQ(booking_.CreateGLJournal(same.get(), false, head2025), head2025);
  // An id that is not found is no error. A new head is made from the collection's code and period,
  // although FG already has one in 2024, since the search by code was not asked for.
  const int32_t fresh = booking_.CreateGLJournal(same.get(), false, 99999);
  EXPECT_NE(fresh, head2024);
  EXPECT_NE(fresh, head2025);
  _TTableGLJournalHead h(db_.get());
  h.Open();
  ASSERT_TRUE(h.Findkey({Variant(fresh)}));
  EXPECT_EQ(h.Obj().Code->AsString(), "FG");
  EXPECT_EQ(h.Obj().AccountPeriod->AsString(), "2024");
  // This object was given no collection by Init and gets none in the call, so it has nothing to
  // book.
  TGLJournalBooking none;
  none.Init(*db_, nullptr);
  try {
    none.CreateGLJournal(nullptr, false, 0);
    FAIL() << "no collection";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Booking collection not set");
  }
}

TEST_F(JournalBooking, CustomerBookingsAreSettledPerCustomer) {
  // On the heap because Init takes over ownership of the collection.
  auto c = std::make_unique<TBookingCollection>();
  c->fCode = "IN";
  // Customer 17 has 1000 - 600 = 400 left, so the first row is partly settled and the payment
  // fully. Customer 18 comes to 300 - 300 = 0, so both rows are fully settled.
  Add(*c, "1", "7200", 1000, 1, "17", 55, 900);
  Add(*c, "2", "7200", -600, 1, "17", 55, 900);
  Add(*c, "3", "7200", 300, 1, "18", 56, 901);
  Add(*c, "4", "7200", -300, 1, "18", 56, 901);
  // A plain account booking gives no receivables row, so five bookings end as four rows.
  Add(*c, "5", "7000", 400, 0, "", 0, 902);
  TGLJournalBooking owner;
  owner.Init(*db_, std::move(c));
  // A null collection means the one handed over in Init.
  EXPECT_TRUE(owner.CreateARTransactions(nullptr));
  const std::vector<Ar> rows = ArRows();
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].Customer, "17");
  EXPECT_EQ(rows[0].Sequence, 0);
  EXPECT_EQ(rows[1].Sequence, 1) << "the next transaction of the same source record";
  EXPECT_EQ(rows[0].Settled, _cbPartlySettled);
  EXPECT_EQ(rows[1].Settled, _cbFullySettled);
  EXPECT_EQ(rows[2].Settled, _cbFullySettled) << "the last customer is settled at the end";
  EXPECT_EQ(rows[3].Settled, _cbFullySettled);
  // Source record 900 has used numbers 0 and 1, so 2 is next; a record without transactions, 777,
  // starts at 0.
  EXPECT_EQ(owner.GetNextARSequenceNumber(30, 900), 2);
  EXPECT_EQ(owner.GetNextARSequenceNumber(30, 777), 0);
}

TEST_F(JournalBooking, ACustomerBookingInACurrencyKeepsItsCurrencyAndRate) {
  TBookingCollection c;
  Add(c, "1", "7200", 10, 1, "17", 55, 900);
  // Must be a reference: the currency is set on the item inside the collection, and a copy would
  // leave the booking without it.
  TBookingItem& b = c.GetBookingItem(0);
  b.fUseCurrency = true;
  b.fCurrencyCode = "USD";
  b.fExchange = 140;
  ASSERT_TRUE(booking_.CreateARTransactions(&c));
  _TTableARTrans t(db_.get());
  t.Open();
  t.First();
  ASSERT_FALSE(t.Eof());
  EXPECT_EQ(t.Obj().CurrencyCode->AsString(), "USD");
  EXPECT_DOUBLE_EQ(t.Obj().Exchange->AsFloat(), 140);
  // The amount as booked, 10, stays in the currency field, and Amount becomes 10 * 140 = 1400.
  EXPECT_DOUBLE_EQ(t.Obj().CurAmount->AsFloat(), 10);
  EXPECT_DOUBLE_EQ(t.Obj().Amount->AsFloat(), 1400) << "as the journal line of the same booking";
}

TEST_F(JournalBooking, AFailedSettlementLeavesNothingWritten) {
  TBookingCollection c;
  // SetUp posts only 17 and 18, so 404 is unknown. The two amounts cancel out, so the missing
  // customer is the one thing wrong.
  Add(c, "1", "7200", 1000, 1, "404", 55, 900);
  Add(c, "2", "7200", -1000, 1, "404", 55, 900);
  try {
    booking_.CreateARTransactions(&c);
    FAIL() << "the customer is missing";
  } catch (const Exception& e) {
    // The number appears in the message padded on the left to 12 characters.
    EXPECT_EQ(std::string(e.what()), "Finn ekki skuldunaut " + Rjust("404", 12) + " í fyrirtæki VH");
  }
  // Whatever was written before the refusal must be undone, for both bookings.
  EXPECT_TRUE(ArRows().empty());
}


// Two users booking to the journal of one code and period at once: one journal takes both
// bookings (before, each made a journal of its own).
TEST_F(JournalBooking, TwoUsersBookingToOneCodesJournalAtOnceShareIt) {
  // A code of its own for each round, so no round finds the journal of an earlier one.
  auto code = [](int round) { return "TV" + std::to_string(round); };
  const TTwoUserRounds rounds = RunTwoUserRounds(
      dir_ / "journals", TwoUserRounds(),
      {.Prepare = nullptr,
       .Station =
           [&](int round, int station, const std::function<void()>& together) {
             // Each station works through its own connection and user, as two programs would.
             auto db = Connect(station == 0 ? "anna" : "bjorn");
             try {
               TGLJournalBooking booking;
               booking.Init(*db, nullptr);
               TBookingCollection c;
               c.fCode = code(round);
               c.fDescription = "Gjöld";
               c.fAccountPeriod = 2024;
               Add(c, "1", "7000", 100);
               Add(c, "2", "4100", -100);
               // The connection and the collection are ready before this call, so only the booking
               // itself is left to overlap.
               together();
               // The true is the point of the test: the station that comes second has to find the
               // head the first one made.
               booking.CreateGLJournal(&c, true, 0);
               return 0;
             } catch (const std::exception& e) {
               return StationRefusal(*db, e, "", station, round);
             }
           },
       .Check =
           [&](int round, int first, int second) -> std::string {
             _TTableGLJournalHead h(db_.get());
             const int heads = CountStored(h, [&](auto& t) { return t.Obj().Code->AsString() == code(round); });
             // The round holds only when both stations answered 0 and one head has the code. Two
             // heads mean that each station made its own.
             if (first == 0 && second == 0 && heads == 1) return "";
             return "stations answered " + std::to_string(first) + " and " + std::to_string(second) + ", " +
                    std::to_string(heads) + " journals";
           }});
  // Every round must hold; the texts returned by Check for the others are printed.
  EXPECT_EQ(rounds.Held, rounds.Rounds) << ::testing::PrintToString(rounds.Failures);
}

}  // namespace
}  // namespace zv::testing
