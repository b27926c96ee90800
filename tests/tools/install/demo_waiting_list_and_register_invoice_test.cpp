// The hotel desk's demo records and its path over them: the travel agent's block of HOT1 and its two
// lines,
// the customer waiting for a double room, the consistency of the demo stay (and what one lost index
// day does to it), and the stay's register invoice taken back.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "booking/reservations.h"
#include "dataset/variant.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/date_time.h"
#include "foundation/packed_dates.h"
#include "lookups/event_lookups.h"
#include "tables/em/em_booking.h"
#include "tables/em/em_booking_check.h"
#include "tables/em/em_booking_types.h"
#include "tables/em/em_least_tables.h"
#include "tables/em/em_register_invoices.h"
#include "tables/em/em_resources.h"
#include "tables/em/em_sale_line_ops.h"
#include "tables/em/em_sale_lines.h"
#include "tests/support/installation/installation_fixture.h"

namespace zv {
namespace {

constexpr int kIndexByBookingNumber = 6;  // booking index: BookingNumber, ResourceBookingRecId

class DemoHotelDesk : public test::InstallationTest {
protected:
  DemoHotelDesk() : InstallationTest(test::FullDemo()) {}
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }
  // The demo stay: the first hotel booking; its record id and number.
  int32_t Stay(std::string& number) {
    _TTableEMBooking t(db_.get());
    t.Open();
    for (t.First(); !t.Eof(); t.Next())
      if (t.Obj().BookingType->AsInteger() == kEMKindHotel) {
        number = t.Obj().BookingNumber->AsString();
        return t.Obj().RecordId->AsInteger();
      }
    return 0;
  }
  std::string Failure(TzvTable& t) {
    try {
      t.Validate(nullptr);
    } catch (const std::exception& e) {
      return e.what();
    }
    return "";
  }
};

TEST_F(DemoHotelDesk, TheTravelAgentsBlockAndTheWaitingCustomer) {
  const int32_t hotel = EMResourceGroupOwnerRecId(*db_, "HOT1", false);
  ASSERT_NE(hotel, 0);
  // The travel agent's block names its customer and passes the head's rule; its lines are the
  // hotel's groups.
  _TTableEMReservation heads(db_.get());
  heads.Open();
  _TTableEMResourceReservation lines(db_.get());
  lines.Open();
  lines.LinkMaster(&heads);
  int blocks = 0;
  for (heads.First(); !heads.Eof(); heads.Next()) {
    if (heads.FieldByNameZv("ReservationType")->AsInteger() != kEMReservationByTravelAgent) continue;
    ++blocks;
    EXPECT_EQ(heads.FieldByNameZv("ResourceGroupOwnerId")->AsInteger(), hotel);
    EXPECT_FALSE(heads.FieldByNameZv("CustomerName")->AsString().empty());
    EXPECT_EQ(Failure(heads), "");
    std::vector<std::pair<std::string, int32_t>> held;
    for (lines.First(); !lines.Eof(); lines.Next()) {
      held.emplace_back(lines.FieldByNameZv("GroupId")->AsString(), lines.FieldByNameZv("Count")->AsInteger());
      EXPECT_EQ(Failure(lines), "");
    }
    EXPECT_EQ(held, (std::vector<std::pair<std::string, int32_t>>{{"DBL", 4}, {"SGL", 2}}));
  }
  lines.LinkMaster(nullptr);
  EXPECT_EQ(blocks, 1);

  // One customer waits for a double room of HOT1; the row passes its rules and the hotel has a
  // waiting list over its arrival day, not the day after its departure.
  _TTableEMWaitingList waiting(db_.get());
  waiting.BookingType = kEMKindHotel;
  waiting.Open();
  waiting.First();
  ASSERT_FALSE(waiting.Eof());
  EXPECT_EQ(waiting.FieldByNameZv("ResourceOwnerRecId")->AsInteger(), hotel);
  EXPECT_EQ(waiting.FieldByNameZv("OwnerNumber")->AsString(), "HOT1");
  EXPECT_EQ(waiting.FieldByNameZv("ResourceGroupID")->AsString(), "DBL");
  EXPECT_EQ(waiting.FieldByNameZv("ResourceGroupDescription")->AsString(), "Tveggja manna herbergi");
  EXPECT_FALSE(waiting.FieldByNameZv("CustomerName")->AsString().empty());
  EXPECT_EQ(Failure(waiting), "");
  const double arrival = std::floor(waiting.FieldByNameZv("ArrivalDate")->AsFloat());
  const double departure = std::floor(waiting.FieldByNameZv("DepartureDate")->AsFloat());
  EXPECT_EQ(waiting.FieldByNameZv("BookingNumber")->AsString(), "") << "waiting with no booking";
  // The only such entry: the front desk's stays of the demo add one later, for a booking of theirs.
  for (waiting.Next(); !waiting.Eof(); waiting.Next()) EXPECT_NE(waiting.FieldByNameZv("BookingNumber")->AsString(), "");
  EXPECT_TRUE(EMHasWaitListByDateRange(*db_, hotel, arrival, arrival + 1));
  EXPECT_FALSE(EMHasWaitListByDateRange(*db_, hotel, departure, departure + 1));
  EXPECT_FALSE(EMHasWaitListByDateRange(*db_, hotel + 1000, arrival, arrival + 1));
}

TEST_F(DemoHotelDesk, TheStayIsConsistentUntilAnIndexDayGoes) {
  std::string number;
  ASSERT_NE(Stay(number), 0);
  std::string message = "old";
  EXPECT_TRUE(ValidateEMBooking(*db_, number, message)) << message;
  EXPECT_EQ(message, "");
  // The booking's own index row of its second day goes: the check names that day.
  _TTableEMBookingIndex index(db_.get());
  index.Open();
  index.SetIndexNumber(kIndexByBookingNumber);
  index.SetRange({Variant(number), Variant(0)}, {Variant(number), Variant(0)});
  index.First();
  ASSERT_FALSE(index.Eof());
  index.Next();
  ASSERT_FALSE(index.Eof());
  const double second = std::floor(index.Obj().DateIndex->AsFloat());
  index.Delete();
  EXPECT_FALSE(ValidateEMBooking(*db_, number, message));
  EXPECT_EQ(message, "Bókunarindex ekki réttur. CurrentDate = " + DateTimeToString(second, "dd.mm.yyyy") +
                         ", Index = " + DateTimeToString(second + 1, "dd.mm.yyyy") + ", BookingNumber = " + number + " ");
}

TEST_F(DemoHotelDesk, TheStaysRegisterInvoiceTakenBack) {
  std::string number;
  const int32_t stay = Stay(number);
  ASSERT_NE(stay, 0);
  _TTableEMInvoices heads(db_.get());
  heads.Open();
  heads.SetIndexNumber(kEMInvoicesByBooking);
  heads.SetRange({Variant(number)}, {Variant(number)});
  heads.First();
  ASSERT_FALSE(heads.Eof());
  const int32_t head = heads.FieldByNameZv("RecordId")->AsInteger();
  EXPECT_FALSE(heads.FieldByNameZv("Customer")->AsString().empty());
  _TTableEMInvoiceLines lines(db_.get());
  lines.Open();
  int onHead = 0;
  double amount = 0;
  for (lines.First(); !lines.Eof(); lines.Next())
    if (lines.FieldByNameZv("HeadId")->AsInteger() == head) {
      ++onHead;
      amount += lines.FieldByNameZv("Quantity")->AsFloat() * lines.FieldByNameZv("ItemPriceWithTax")->AsFloat();
    }
  EXPECT_EQ(onHead, 1);
  EXPECT_NEAR(amount, heads.FieldByNameZv("TotalAmount")->AsFloat(), 0.005);
  // The stay's line on it waits for the invoice's posting.
  auto onInvoice = [&] {
    _TTableEMBookingSaleLines sold(db_.get());
    sold.Open();
    sold.SetIndexNumber(kEMSaleLinesByBooking);
    sold.SetRange({Variant(stay)}, {Variant(stay)});
    std::vector<std::pair<int32_t, int32_t>> all;  // status, head
    for (sold.First(); !sold.Eof(); sold.Next())
      all.emplace_back(sold.FieldByNameZv("InvoiceStatus")->AsInteger(), sold.FieldByNameZv("SoHeadRecId")->AsInteger());
    return all;
  };
  EXPECT_EQ(onInvoice(), (std::vector<std::pair<int32_t, int32_t>>{{kEMSaleLineUnpostedPosInvoice, head}}));
  // Taking the invoice back frees the line and marks the stay for refresh.
  SetRefreshBookingPending(*db_, stay, false);
  heads.Delete();
  EXPECT_EQ(onInvoice(), (std::vector<std::pair<int32_t, int32_t>>{{kEMSaleLineNotInvoiced, 0}}));
  EXPECT_TRUE(IsRefreshBookingPending(*db_, stay));
  int left = 0;
  for (lines.First(); !lines.Eof(); lines.Next()) left += lines.FieldByNameZv("HeadId")->AsInteger() == head;
  EXPECT_EQ(left, 0);
}

}  // namespace
}  // namespace zv
