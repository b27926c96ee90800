// The consistency check of a booking: its texts compared whole.
#include <gtest/gtest.h>

#include <string>

#include "foundation/packed_dates.h"
#include "tables/em/em_booking_check.h"
#include "tables/em/em_booking_types.h"
#include "tests/tables/em/em_fixture.h"

namespace zv::testing {
namespace {

class BookingCheck : public BookingTest {};

TEST_F(BookingCheck, TheBookingAndItsIndexRows) {
  Hotel("H1");
  std::string message = "old";
  EXPECT_FALSE(ValidateEMBooking(*db_, "NONE", message));
  EXPECT_EQ(message, "");

  Book(kEMKindEvent, "E1", Day(2024, 6, 1), Day(2024, 6, 2));
  EXPECT_FALSE(ValidateEMBooking(*db_, "E1", message));
  TzvTable& b = db_->SharedTable(IDTABLEEMBOOKING);
  const std::string created = DateTimeToString(b.FieldByNameZv("RecordCreated")->AsFloat(), "");
  EXPECT_EQ(message, "Bókun E1 er ekki með skráð hótel.  Stofnað " + created + " af " +
                         b.FieldByNameZv("RecordCreator")->AsString());

  Book(kEMKindHotel, "B1", Day(2024, 6, 1), Day(2024, 6, 4), "H1");
  ASSERT_EQ(Index("B1").size(), 4u);
  EXPECT_TRUE(ValidateEMBooking(*db_, "B1", message)) << message;
  EXPECT_EQ(message, "");
  // The 3rd's row gone: the walk names that day and stops; the 2nd gone too: still one line.
  _TTableEMBookingIndex t(db_.get());
  t.Open();
  ASSERT_TRUE(t.Findkey({Variant(Index("B1")[2].RecordId)}));
  t.Delete();
  EXPECT_FALSE(ValidateEMBooking(*db_, "B1", message));
  EXPECT_EQ(message, "Bókunarindex ekki réttur. CurrentDate = 03.06.2024, Index = 04.06.2024, BookingNumber = B1 ");
  // The last row gone instead: the count line, at the day after the last row.
  ASSERT_TRUE(t.Findkey({Variant(Index("B1")[2].RecordId)}));
  t.Delete();
  EXPECT_FALSE(ValidateEMBooking(*db_, "B1", message));
  EXPECT_EQ(message, "Bókunarindex ekki réttur. CurrentDate = 03.06.2024, BookingNumber = B1 ");
  // Two failures: one line feed between, none at the end.
  b.Edit();
  b.FieldByNameZv("ReservedResources")->SetAsInteger(2);
  b.Post();
  EXPECT_FALSE(ValidateEMBooking(*db_, "B1", message));
  const std::string suffix = "  Stofnað " + DateTimeToString(b.FieldByNameZv("RecordCreated")->AsFloat(), "") + " af " +
                             b.FieldByNameZv("RecordCreator")->AsString();
  EXPECT_EQ(message, "Bókun B1, Frátekið í EMBooking (2) stemmir ekki við EMResourceBooking færslurnar (0) " + suffix +
                         "\nBókunarindex ekki réttur. CurrentDate = 03.06.2024, BookingNumber = B1 ");
}

}  // namespace
}  // namespace zv::testing
