// Bookings on the demo installation, the way a hotel desk meets them: the four booking types with
// their prefixes, the hotel and location, the demo's event with its months rows and the hotel stay
// with its index rows, B-100 kept; then a new hotel booking through its whole life, and a room
// type that the cache reads once until its table changes.
#include <gtest/gtest.h>

#include <string>

#include "dataset/variant.h"
#include "engine/zv_field.h"
#include "facade/database_cache.h"
#include "facade/default_database.h"
#include "foundation/date_time.h"
#include "lookups/event_lookups.h"
#include "tables/em/em_booking.h"
#include "tables/em/em_booking_ops.h"
#include "tables/em/em_booking_types.h"
#include "tables/em/em_numbering.h"
#include "tables/em/em_resources.h"
#include "tests/support/installation/installation_fixture.h"
#include "tools/install/demo/em/bookings.h"

namespace zv {
namespace {

// Checks that a booking and its dependent rows stay in step by counting the index rows by booking
// number and the months rows by record id after each post and delete. Booking numbers are looked
// up by kind or drawn from the series, so apart from B-100 no test depends on where a series
// began. The number series is read in two ways, with false to look and with true to take the next
// number, and the tests rely on that difference. The last test leaves bookings aside and follows
// one resource group through the database cache.
class DemoBookings : public test::InstallationTest {
protected:
  DemoBookings() : InstallationTest(test::FullDemo()) {}
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }

  int IndexRows(const std::string& number) {
    _TTableEMBookingIndex t(db_.get());
    t.Open();
    t.SetIndexNumber(6);
    // Both ends of the range are the same, so only rows with this number and 0 in the second key
    // field are counted.
    t.SetRange({Variant(number), Variant(0)}, {Variant(number), Variant(0)});
    int n = 0;
    for (t.First(); !t.Eof(); t.Next()) ++n;
    return n;
  }
  // The number of the first booking of the kind (the series may have started anywhere).
  std::string NumberOfKind(int32_t kind) {
    // Returns an empty string when there is no such booking; the prefix checks in the test then
    // fail cleanly, since substr(0, 1) of an empty string is allowed.
    _TTableEMBooking t(db_.get());
    t.Open();
    for (t.First(); !t.Eof(); t.Next())
      if (t.Obj().BookingType->AsInteger() == kind) return t.Obj().BookingNumber->AsString();
    return {};
  }
  // The number of the latest booking of the kind.
  std::string LastNumberOfKind(int32_t kind) {
    // Each match overwrites the one before, so the result is the last in the order the table is
    // read.
    _TTableEMBooking t(db_.get());
    t.Open();
    std::string last;
    for (t.First(); !t.Eof(); t.Next())
      if (t.Obj().BookingType->AsInteger() == kind) last = t.Obj().BookingNumber->AsString();
    return last;
  }
  int MonthsRows(int32_t bookingId) {
    _TTableEMBookingMonths t(db_.get());
    t.Open();
    t.SetIndexNumber(2);
    t.SetRange({Variant(bookingId)}, {Variant(bookingId)});
    int n = 0;
    for (t.First(); !t.Eof(); t.Next()) ++n;
    return n;
  }
};

TEST_F(DemoBookings, TypesHotelAndBookings) {
  for (const char* code : {"H", "V", "N", "R"}) EXPECT_TRUE(EMBookingTypeExists(*db_, code, false)) << code;
  EXPECT_EQ(GetDefaultEMBookingTypeCode(*db_, kEMKindHotel), "H");
  EXPECT_TRUE(EMLocationExists(*db_, "HARPA", false));
  EXPECT_GT(EMResourceGroupOwnerRecId(*db_, "HOT1", false), 0);
  EXPECT_EQ(EMBookingName(*db_, "B-100"), "Árshátíð starfsmanna");
  const std::string event = NumberOfKind(kEMKindEvent);
  ASSERT_EQ(event.substr(0, 1), "V");
  EXPECT_EQ(EMBookingName(*db_, event), "Listahátíð");
  EXPECT_EQ(MonthsRows(GetEMBookingID(*db_, event)), 3);
  const std::string stay = NumberOfKind(kEMKindHotel);
  ASSERT_EQ(stay.substr(0, 1), "H");
  EXPECT_EQ(GetEMBookingType(*db_, stay), kEMKindHotel);
  EXPECT_EQ(IndexRows(stay), 4);  // arrival, two nights between, departure
  // With false the series gives the number used last, not the one that comes next, so it equals
  // the latest hotel booking's number.
  EXPECT_EQ(GetNextEMBookingNumber(*db_, kEMKindHotel, false), LastNumberOfKind(kEMKindHotel));
}

TEST_F(DemoBookings, AHotelBookingsLife) {
  const std::string before = GetNextEMBookingNumber(*db_, kEMKindHotel, false);
  // With true the series moves on, which is why this number must differ from the one just read.
  const std::string number = GetNextEMBookingNumber(*db_, kEMKindHotel, true);
  ASSERT_NE(number, before);
  _TTableEMBooking t(db_.get());
  t.BookingType = kEMKindHotel;
  t.Open();
  t.Insert();
  t.Obj().BookingNumber->SetAsString(number);
  t.Obj().BookingType->SetAsInteger(kEMKindHotel);
  t.Obj().MasterResourceGroupOwnerNumber->SetAsString("HOT1");
  t.Obj().DateFrom->SetAsFloat(EncodeDate(2026, 6, 1));
  t.Obj().DateTo->SetAsFloat(EncodeDate(2026, 6, 4));
  t.Post();
  // Kept now because the months rows are counted by this id after the booking itself has been
  // deleted.
  const int32_t id = t.Obj().RecordId->AsInteger();
  // Arrival and departure days both count: 1, 2, 3 and 4 June make four rows.
  EXPECT_EQ(IndexRows(number), 4);
  // A stay that lies within June has no months rows, unlike the one over three months further
  // down.
  EXPECT_EQ(MonthsRows(id), 0);

  t.Edit();
  t.Obj().Name->SetAsString("Anna Jónsdóttir");
  t.Post();
  // A post that leaves the dates alone must neither add index rows nor lose any.
  EXPECT_EQ(IndexRows(number), 4);

  t.Edit();
  t.Obj().DateFrom->SetAsFloat(EncodeDate(2026, 1, 28));
  t.Obj().DateTo->SetAsFloat(EncodeDate(2026, 3, 3));
  t.Post();
  // 4 days in January, 28 in February and 3 in March make 35 rows, so the four June rows must be
  // gone. January, February and March give the three months rows.
  EXPECT_EQ(IndexRows(number), 35);
  EXPECT_EQ(MonthsRows(id), 3);

  t.Delete();
  EXPECT_EQ(IndexRows(number), 0);
  EXPECT_EQ(MonthsRows(id), 0);
  // Deleting the latest booking gives its number back: the series reads as it did before, and the
  // next number taken is the same one again.
  EXPECT_EQ(GetNextEMBookingNumber(*db_, kEMKindHotel, false), before);
  EXPECT_EQ(GetNextEMBookingNumber(*db_, kEMKindHotel, true), number);
}

TEST_F(DemoBookings, ARoomTypeIsReadOnceUntilItsPost) {
  // The owner's record id is the second half of the cache key, so the group has to be stored under
  // the same hotel that the lookups ask for.
  const int32_t hotel = EMResourceGroupOwnerRecId(*db_, "HOT1", false);
  _TTableEMResourceGroup groups(db_.get());
  groups.Open();
  groups.Insert();
  groups.FieldByNameZv("GroupId")->SetAsString("SVI");
  groups.FieldByNameZv("Description")->SetAsString("Svíta");
  groups.FieldByNameZv("OwnerRecordId")->SetAsInteger(hotel);
  groups.Post();
  TzvDatabaseCache& cache = db_->DatabaseCache();
  auto first = cache.GetEMResourceGroup("SVI", hotel);
  ASSERT_TRUE(first);
  // The lower case code must find the entry already cached, so the lookup does not depend on case.
  EXPECT_EQ(cache.GetEMResourceGroup("svi", hotel), first);
  groups.Edit();
  // Count is first set here, after the cache has read the group, so finding 12 below proves a
  // fresh read.
  groups.FieldByNameZv("Count")->SetAsInteger(12);
  groups.Post();
  auto again = cache.GetEMResourceGroup("SVI", hotel);
  ASSERT_TRUE(again);
  // The post must have dropped the cached entry; otherwise the same one would come back without
  // the new count.
  EXPECT_NE(again, first);
  EXPECT_EQ(again->Integer("Count"), 12);
}

}  // namespace
}  // namespace zv
