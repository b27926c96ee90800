// Sale lines of events and courses: resource bookings priced by their group's default prices or
// their hand-changed price rows, each resource booking priced once, the default item of a price
// row written with the lines or not at all, and course participants billed by the payer rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tables/in/warehouses.h"
#include "tables/so/so_line.h"
#include "tests/support/two_station_rounds.h"
#include "tests/booking/booking_billing_fixture.h"

namespace zv::testing {
namespace {

using SaleLinesOfBookings = BillingTest;

// Three halls over two June nights and one July night: a line per price row with the units times
// its days, priced from the item at the booking's price level, for the booking's customer, marked
// as made from the resource booking. A resource booking of one named resource is not priced here.
TEST_F(SaleLinesOfBookings, DefaultPricesPerPriceRow) {
  const int32_t halls = Reserve("V1", "HALL", 3);
  Reserve("V1", "HALL", 1, "S1");
  auto ids = service_->CreateBookingInvoiceLines("V1");
  ASSERT_TRUE(ids);
  const auto lines = SaleLines(booking_);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(Ids(ids.get()), (std::vector<int32_t>{lines[0].Id, lines[1].Id}));
  struct Case {
    const char* Item;
    double Quantity, PriceWithTax;
  } cases[] = {{"JUNE", 6, 9000}, {"JULY", 3, 12400}};
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(cases[i].Item);
    EXPECT_EQ(lines[i].Item, cases[i].Item);
    EXPECT_EQ(lines[i].Description, std::string("Vara ") + cases[i].Item);
    EXPECT_DOUBLE_EQ(lines[i].Quantity, cases[i].Quantity);
    EXPECT_DOUBLE_EQ(lines[i].PriceWithTax, cases[i].PriceWithTax);
    EXPECT_DOUBLE_EQ(lines[i].ForeignWithTax, cases[i].PriceWithTax);
    EXPECT_EQ(lines[i].Customer, "1001");
    EXPECT_EQ(lines[i].Origin, kEMSaleLineFromResourceBooking);
    EXPECT_EQ(lines[i].Head, booking_);
    EXPECT_EQ(lines[i].Line, halls);
    EXPECT_EQ(lines[i].Participant, 0);
    EXPECT_TRUE(lines[i].Included);
    EXPECT_EQ(lines[i].Status, kEMSaleLineNotInvoiced);
  }
  EXPECT_EQ(service_->CreateBookingInvoiceLines("ENGIN"), nullptr);
}

// A resource booking's lines name no participant: a participant of the booking whose record id is
// the resource booking's leaves them when deleted (they were taken with him when the resource
// booking's id was written as the participant's).
TEST_F(SaleLinesOfBookings, AParticipantsDeleteLeavesResourceLines) {
  const int32_t halls = Reserve("V1", "HALL", 1);
  service_->CreateBookingInvoiceLines("V1");
  ASSERT_EQ(SaleLines(booking_).size(), 2u);
  int32_t participant = 0;
  while (participant < halls) participant = Participant(booking_, "Gestur", kEMPersonOnRow, "");
  ASSERT_EQ(participant, halls);
  _TTableEMParticipants t(db_.get());
  t.Open();
  t.SetIndexNumber(kEMParticipantsById);
  ASSERT_TRUE(t.Findkey({Variant(participant)}));
  t.Delete();
  EXPECT_EQ(SaleLines(booking_).size(), 2u);
}

// A booking in euros: an item without a euro price is converted at the selling rate and rounded to
// the currency's decimals; the line carries the booking's currency and rate.
TEST_F(SaleLinesOfBookings, AForeignBookingConvertsTheLocalPrice) {
  const int32_t booking = Event("E1", "1001", kEMKindEvent, "", "EUR", 150);
  Reserve("E1", "HALL", 1);
  service_->CreateBookingInvoiceLines("E1");
  const auto lines = SaleLines(booking);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].Currency, "EUR");
  EXPECT_DOUBLE_EQ(lines[0].ForeignWithTax, 60);             // 9000 / 150
  EXPECT_NEAR(lines[1].ForeignWithTax, 82.67, 1e-9);  // 12400 / 150 = 82.666..
  EXPECT_DOUBLE_EQ(lines[1].PriceWithTax, 12400);
}

// Hand-changed prices: one line per price row of the resource booking, each with the units times
// the group's day count; a row without an item gets the group's default item written into it.
TEST_F(SaleLinesOfBookings, HandChangedPriceRows) {
  const int32_t halls = Reserve("V1", "HALL", 2, "", true);
  const int32_t typed = BookingPrice(halls, "JULY", 20000, from_, Day(2026, 7, 1));
  const int32_t empty = BookingPrice(halls, "", 15000, Day(2026, 7, 1), to_);
  auto ids = service_->CreateBookingInvoiceLines("V1");
  const auto lines = SaleLines(booking_);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(Ids(ids.get()).size(), 2u);
  EXPECT_EQ(lines[0].Item, "JULY");
  EXPECT_EQ(lines[1].Item, "JUNE");  // the row of the start day
  for (const auto& line : lines) EXPECT_DOUBLE_EQ(line.Quantity, 2 * 3) << line.Item;
  EXPECT_DOUBLE_EQ(lines[0].PriceWithTax, 20000);
  EXPECT_DOUBLE_EQ(lines[1].PriceWithTax, 15000);
  EXPECT_DOUBLE_EQ(lines[1].From, Day(2026, 7, 1));
  EXPECT_EQ(BookingPriceItem(typed), "JULY");
  EXPECT_EQ(BookingPriceItem(empty), "JUNE");
}

// A resource booking is priced once: a second call writes nothing for it; its placeholder line (no
// item, unbilled) is completed by the first line and the other lines are inserted; one with a
// billed placeholder or a priced line gets nothing. (Written as each line came, a second call, or
// one for a resource booking with a billed or priced line, priced it again.)
TEST_F(SaleLinesOfBookings, AResourceBookingIsPricedOnce) {
  struct Case {
    const char* What;
    int32_t PlaceholderStatus;  // -1: no placeholder
    const char* Existing;       // an item already on the placeholder
    size_t Lines, Inserted;
  } cases[] = {
      {"no placeholder", -1, "", 2, 2},
      {"an open placeholder", 0, "", 2, 1},
      {"a billed placeholder", kEMSaleLineUnpostedInvoice, "", 1, 0},
      {"a priced line", 0, "JUNE", 1, 0},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    const std::string number = "R" + std::to_string(++n);
    const int32_t booking = Event(number, "1001");
    const int32_t halls = Reserve(number, "HALL", 1);
    if (c.PlaceholderStatus >= 0)
      SaleLine(booking, [&](TzvTable& t) {
        t.FieldByNameZv("Origin")->SetAsInteger(kEMSaleLineFromResourceBooking);
        t.FieldByNameZv("OriginHeadID")->SetAsInteger(booking);
        t.FieldByNameZv("OriginLineID")->SetAsInteger(halls);
        t.FieldByNameZv("InvoiceStatus")->SetAsInteger(c.PlaceholderStatus);
        t.FieldByNameZv("SoHeadRecId")->SetAsInteger(c.PlaceholderStatus == 0 ? 0 : 77);
        t.FieldByNameZv("ItemCode")->SetAsString(c.Existing);
      });
    auto ids = service_->CreateBookingInvoiceLines(number);
    EXPECT_EQ(SaleLines(booking).size(), c.Lines);
    EXPECT_EQ(Ids(ids.get()).size(), c.Inserted);
    auto again = service_->CreateBookingInvoiceLines(number);
    EXPECT_EQ(Ids(again.get()).size(), 0u);
    EXPECT_EQ(SaleLines(booking).size(), c.Lines);
    if (c.PlaceholderStatus == 0 && *c.Existing == 0) {
      EXPECT_EQ(SaleLines(booking)[0].Item, "JUNE");
    }
  }
}

// The booking's customer and each row's price set-up are checked; an error leaves nothing written,
// not even the default item of a price row read before it.
TEST_F(SaleLinesOfBookings, RefusalsLeaveNothingWritten) {
  Customer("1002", "Annar");
  Group("BARE", false);
  Group("SHORT", false);
  PriceRow("SHORT", "JUNE", Day(2026, 6, 1), Day(2026, 6, 30));
  struct Case {
    const char* What;
    const char* Customer;
    const char* Group;
    const char* Message;
  } cases[] = {
      {"no customer", "  ", "HALL", "Skuldunautur ekki skráður á bókun"},
      {"unknown customer", "9999", "HALL", "Skuldunauturinn 9999 er ekki til"},
      {"no price rows", "1002", "BARE", "Fann enga verðuppsetningu fyrir bókun X3"},
      {"rows that end too soon", "1002", "SHORT", "Einungis er til verðuppsetning fyrir tímabil:"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    const std::string number = "X" + std::to_string(++n);
    const int32_t booking = Event(number, c.Customer);
    // A hand-priced row without an item comes first: its default item is taken back too.
    const int32_t first = Reserve(number, "HALL", 1, "", true);
    const int32_t row = BookingPrice(first, "", 15000, from_, to_);
    Reserve(number, c.Group, 1);
    const std::string message = RaisedMessage([&] { service_->CreateBookingInvoiceLines(number); });
    EXPECT_NE(message.find(c.Message), std::string::npos) << message;
    EXPECT_TRUE(SaleLines(booking).empty());
    EXPECT_EQ(BookingPriceItem(row), "");
  }
}

// A booking made from a quotation holds its room lines included in the price without a room: the
// front desk asks for each room whether to write its nights, and must hear that they are written
// (otherwise every room's nights were charged again at check-out). A room's own included line
// still counts for that room only.
TEST_F(SaleLinesOfBookings, IncludedLinesWithoutARoomCoverEveryRoom) {
  auto line = [&](int32_t booking, const char* room, bool included) {
    SaleLine(booking, [&](TzvTable& t) {
      t.FieldByNameZv("ResourceCode")->SetAsString(room);
      t.FieldByNameZv("IncludedInPrice")->SetAsBoolean(included);
    });
  };
  const int32_t quoted = Event("Q1", "1001");
  line(quoted, "", true);
  const int32_t extras = Event("Q2", "1001");
  line(extras, "", false);
  line(extras, "101", true);
  struct Case {
    const char* Booking;
    const char* Room;
    bool Create;
  } cases[] = {{"Q1", "101", false}, {"Q1", "", false}, {"Q2", "101", false}, {"Q2", "102", true}};
  for (const Case& c : cases)
    EXPECT_EQ(service_->ShouldCreateBookingSaleLines(c.Booking, c.Room), c.Create) << c.Booking << " " << c.Room;
}

// ---- courses

class CourseSaleLines : public BillingTest {
protected:
  void SetUp() override {
    BillingTest::SetUp();
    Item("NAMSK", 50000, 0, 0, "", "S24");
    Course("C1", "Skyndihjálp", "");
    TzvTable& courses = db_->SharedTable(IDTABLEEMCOURSES);
    courses.SetIndexNumber(1);
    ASSERT_TRUE(courses.Findkey({Variant(std::string("C1"))}));
    courses.Edit();
    courses.FieldByNameZv("ItemCode")->SetAsString("NAMSK");
    courses.FieldByNameZv("Reference")->SetAsString("REF-C1");
    courses.Post();
    Customer("2001", "Anna");
    Customer("2002", "Fyrirtækið ehf.");
    Customer("2003", "Björn félagi");
    seminar_ = Event("N1", "", kEMKindSeminar, "C1");
  }
  int32_t seminar_ = 0;
};

// Each billed participant gets one line of the course item for the customer the payer rules give,
// grouped by customer and sales person; waiting and cancelled ones get none; a second run adds no
// line for a participant that has one.
TEST_F(CourseSaleLines, ParticipantsBilledByThePayerRules) {
  const int32_t anna = Participant(seminar_, "Anna", kEMPersonCustomer, "2001", kEMPayerParticipant, "", 0,
                                   [](TzvTable& t) {
                                     t.FieldByNameZv("Discount")->SetAsFloat(10);
                                     t.FieldByNameZv("SalesPerson")->SetAsString("SP1");
                                   });
  const int32_t paid = Participant(seminar_, "Gunnar", kEMPersonOnRow, "", kEMPayerCustomer, "2002", 0,
                                   [](TzvTable& t) {
                                     t.FieldByNameZv("Discount")->SetAsFloat(5000);
                                     t.FieldByNameZv("DiscountType")->SetAsInteger(1);
                                   });
  const int32_t member = Participant(seminar_, "Björn", kEMPersonMember, "2003");
  Participant(seminar_, "Beðið", kEMPersonCustomer, "2001", kEMPayerParticipant, "", 2);
  Participant(seminar_, "Síðar", kEMPersonCustomer, "2001", kEMPayerParticipant, "", 5);
  ASSERT_TRUE(service_->CreateCourseInvoiceLines("N1"));
  auto lines = SaleLines(seminar_);
  ASSERT_EQ(lines.size(), 4u);
  struct Case {
    int32_t Participant;
    const char* Customer;
    const char* SalesPerson;
    double Percent, DiscountWithTax;
  } cases[] = {{anna, "2001", "SP1", 10, 0}, {paid, "2002", "", 0, 5000}, {member, "2003", "", 0, 0}};
  for (const Case& c : cases) {
    const auto at = std::find_if(lines.begin(), lines.end(), [&](auto& l) { return l.Participant == c.Participant; });
    ASSERT_NE(at, lines.end()) << c.Customer;
    EXPECT_EQ(at->Customer, c.Customer);
    EXPECT_EQ(at->SalesPerson, c.SalesPerson);
    EXPECT_EQ(at->Item, "NAMSK");
    EXPECT_DOUBLE_EQ(at->Quantity, 1);
    EXPECT_DOUBLE_EQ(at->PriceWithTax, 50000);
    EXPECT_DOUBLE_EQ(at->Percent, c.Percent);
    EXPECT_DOUBLE_EQ(at->DiscountWithTax, c.DiscountWithTax);
    EXPECT_EQ(at->Origin, kEMSaleLineFromCourse);
    EXPECT_EQ(at->Head, seminar_);
    EXPECT_EQ(at->Line, c.Participant);
    EXPECT_DOUBLE_EQ(at->From, from_);
    EXPECT_TRUE(at->Included);
  }
  Participant(seminar_, "Nýr", kEMPersonCustomer, "2001");
  ASSERT_TRUE(service_->CreateCourseInvoiceLines("N1"));
  EXPECT_EQ(SaleLines(seminar_).size(), 5u);
  EXPECT_FALSE(service_->CreateCourseInvoiceLines("ENGIN"));
}

// A participant's discount given as an amount reaches the invoice: a course of 50,000 less 5,000
// is billed 45,000, as one of 10 % is.
TEST_F(CourseSaleLines, AnAmountDiscountIsInvoiced) {
  _TTableInWarehouse warehouse(db_.get());
  warehouse.Open();
  warehouse.Insert();
  warehouse.Obj().Code->SetAsString("BG1");
  warehouse.Post();
  Participant(seminar_, "Gunnar", kEMPersonOnRow, "", kEMPayerCustomer, "2002", 0, [](TzvTable& t) {
    t.FieldByNameZv("Discount")->SetAsFloat(5000);
    t.FieldByNameZv("DiscountType")->SetAsInteger(1);
  });
  Participant(seminar_, "Anna", kEMPersonCustomer, "2001", kEMPayerParticipant, "", 0,
              [](TzvTable& t) { t.FieldByNameZv("Discount")->SetAsFloat(10); });
  ASSERT_TRUE(service_->CreateCourseInvoiceLines("N1"));
  const std::vector<int32_t> heads = Ids(service_->CreateBookingInvoices(seminar_, nullptr).get());
  ASSERT_EQ(heads.size(), 2u);
  for (const int32_t head : heads) {
    _TTableSoLine lines(db_.get());
    lines.Open();
    lines.SetRange({Variant(head)}, {Variant(head)});
    lines.First();
    ASSERT_FALSE(lines.Eof());
    EXPECT_DOUBLE_EQ(lines.Obj().DiscountPercent->AsFloat(), 10) << head;
    EXPECT_NEAR(lines.Obj().NetAmountWithTax->AsFloat(), 45000, 0.005) << head;
  }
}

// Every refusal names the booking and the course and writes no line, not even for the participants
// before the one refused. A participant the rules give no customer is refused by name.
TEST_F(CourseSaleLines, RefusalsAreWrappedWithTheBooking) {
  Course("C2", "Án vöru", "");
  const int32_t noCourse = Event("N2", "", kEMKindSeminar, "");
  const int32_t noItem = Event("N3", "", kEMKindSeminar, "C2");
  struct Case {
    const char* What;
    std::function<void(int32_t)> Add;
    const char* Message;
  } cases[] = {
      {"a payer not given", [&](int32_t b) { Participant(b, "Gunnar", kEMPersonOnRow, "", kEMPayerCustomer, ""); },
       "Enginn greiðandi skráður á þátttakanda Gunnar.  Bókun P1 - Skyndihjálp"},
      {"a payer not a customer",
       [&](int32_t b) { Participant(b, "Gunnar", kEMPersonOnRow, "", kEMPayerCustomer, "8888"); },
       "Skuldunauturinn 8888 er ekki til.  Bókun P2 - Skyndihjálp"},
      {"no number of his own", [&](int32_t b) { Participant(b, "Jón", kEMPersonCustomer, ""); },
       "Númer þátttakanda er ekki skráð.  Bókun P3 - Skyndihjálp"},
      {"himself not a customer", [&](int32_t b) { Participant(b, "Jón", kEMPersonCustomer, "7777"); },
       "Skuldunauturinn 7777 er ekki til.  Bókun P4 - Skyndihjálp"},
      {"a member not in the file", [&](int32_t b) { Participant(b, "Jón", kEMPersonMember, "6666"); },
       "Félagsmaðurinn 6666 er ekki til.  Bókun P5 - Skyndihjálp"},
      {"a prospect paying himself", [&](int32_t b) { Participant(b, "Gestur", kEMPersonProspect, "5555"); },
       "Enginn skuldunautur fæst fyrir þátttakanda Gestur.  Bókun P6 - Skyndihjálp"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    const std::string number = "P" + std::to_string(++n);
    const int32_t booking = Event(number, "", kEMKindSeminar, "C1");
    Participant(booking, "Anna", kEMPersonCustomer, "2001");
    c.Add(booking);
    EXPECT_EQ(RaisedMessage([&] { service_->CreateCourseInvoiceLines(number); }), c.Message);
    EXPECT_TRUE(SaleLines(booking).empty());
  }
  EXPECT_EQ(RaisedMessage([&] { service_->CreateCourseInvoiceLines("N2"); }), "Engin námskeiðstegund er skráð.  Bókun N2 - ");
  EXPECT_EQ(RaisedMessage([&] { service_->CreateCourseInvoiceLines("N3"); }),
            "Vörunúmer \"\" á námskeiðinu C2 er ekki til.  Bókun N3 - Án vöru");
  EXPECT_TRUE(SaleLines(noCourse).empty());
  EXPECT_TRUE(SaleLines(noItem).empty());
}

// Two stations bill one booking at the same moment: each participant, and each resource booking's
// price rows, get their lines once; the later station finds them and adds none. (Read before the
// write's transaction, both found none, and each participant was billed twice.)
TEST_F(CourseSaleLines, TwoStationsBillingOneBookingBillItOnce) {
  struct Case {
    const char* What;
    std::function<int32_t(const std::string& number)> Make;  // the booking; answers its id
    std::function<void(TEMInvoiceServiceTableImpl&, const std::string&)> Bill;
    size_t Lines;
  } cases[] = {
      {"a course of four",
       [&](const std::string& number) {
         const int32_t booking = Event(number, "", kEMKindSeminar, "C1");
         for (int i = 0; i < 4; ++i) Participant(booking, "Þátttakandi", kEMPersonCustomer, "2001");
         return booking;
       },
       [](TEMInvoiceServiceTableImpl& service, const std::string& number) {
         service.CreateCourseInvoiceLines(number);
       },
       4},
      {"an event's halls",
       [&](const std::string& number) {
         const int32_t booking = Event(number, "1001");
         Reserve(number, "HALL", 2);
         return booking;
       },
       [](TEMInvoiceServiceTableImpl& service, const std::string& number) {
         service.CreateBookingInvoiceLines(number);
       },
       2},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    const std::string prefix = "R" + std::to_string(++n) + "-";
    std::vector<int32_t> bookings;
    const TTwoUserRounds rounds = RunTwoUserRounds(
        dir_ / ("billing" + std::to_string(n)), TwoUserRounds(),
        {.Prepare = [&](int round) { bookings.push_back(c.Make(prefix + std::to_string(round))); },
         .Station =
             [&](int round, int station, const std::function<void()>& together) {
               auto db = Connect(station == 0 ? "anna" : "bjorn");
               TEMInvoiceServiceTableImpl service(*db);
               together();
               c.Bill(service, prefix + std::to_string(round));
               return 0;
             },
         .Check =
             [&](int round, int first, int second) -> std::string {
               const size_t stored = SaleLines(bookings[round]).size();
               if (first == 0 && second == 0 && stored == c.Lines) return "";
               return "stations answered " + std::to_string(first) + " and " + std::to_string(second) + ", " +
                      std::to_string(stored) + " lines";
             }});
    EXPECT_EQ(rounds.Held, rounds.Rounds) << ::testing::PrintToString(rounds.Failures);
  }
}

}  // namespace
}  // namespace zv::testing
