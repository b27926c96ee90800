// The services registry: a getter before any services exist raises "not built yet"; the services
// of one database are built once, all four together; another database gets its own, and a
// database's services go with it.
#include "booking/services_registry.h"

#include "booking/invoice_service.h"
#include "booking/reservations.h"
#include "booking/resource_booking_service.h"

#include <gtest/gtest.h>

#include "facade/database_cache.h"
#include "facade/default_database.h"
#include "tests/support/hotel_service_stand_in.h"
#include "tests/support/installation/installation_fixture.h"

namespace zv::testing {
namespace {

// Fakes that only tell which database they were built for; their operations are never called here.
struct FakeResourceBooking : TEMResourceBookingServiceTableImp {
  // The address is kept beside the base's own use of the reference, so the test can compare it
  // with the database it asked for.
  explicit FakeResourceBooking(TzvDefaultDatabase& db) : TEMResourceBookingServiceTableImp(db), Db(&db) {}
  using TEMResourceBookingServiceTableImp::IsResourceIsBooked;
  TzvDefaultDatabase* Db;
  int32_t BookResource(const TEMBookResourceRequest&) override { return 0; }
  bool IsResourceIsBooked(int32_t, const std::string&, double, double, int32_t) override { return false; }
  int32_t GetAvailable(const std::string&, double, double, bool, int32_t, int32_t, int32_t) override { return 0; }
  TEMColor GetResourceBookingColor(const std::string&, const std::string&) override { return 0; }
  int32_t ChangeResourceBooking(int32_t, double, double, int32_t, const std::string&, TEMColor, bool, bool) override {
    return 0;
  }
  void UpdateResourceBookingReservationStatus(int32_t, int32_t, double) override {}
};
struct FakeHotel : test::THotelServiceStandIn {
  bool DeAllocateHotelRoom(int32_t, double, double, int32_t) override { return false; }
  // The result is a reference, so there is no neutral value to hand back as the other fakes do; a
  // call ends in an exception instead.
  TBookingIndexUtils& GetBookingIndexUtils() override { throw Exception("no booking index in this fake"); }
};
struct FakeInvoice : TEMInvoiceServiceTableImpl {
  explicit FakeInvoice(TzvDefaultDatabase& db) : TEMInvoiceServiceTableImpl(db) {}
};
struct FakeReservation : TEMReservationServiceTableImp {
  explicit FakeReservation(TzvDefaultDatabase& db) : TEMReservationServiceTableImp(db, nullptr) {}
};

// The factory is registered as a plain function with nowhere to keep state, so its count stands at
// namespace scope and the test sets it back to 0 before the first lookup.
int gBuilt = 0;
TBookingServices Build(TzvDefaultDatabase& db) {
  ++gBuilt;
  // The hotel fake takes no database, so its tie to one is tested by its lifetime and not by a
  // stored address.
  return {std::make_shared<FakeResourceBooking>(db), std::make_shared<FakeHotel>(), std::make_shared<FakeInvoice>(db),
          std::make_shared<FakeReservation>(db), 0};
}

using ServicesRegistry = test::InstallationTest;

TEST_F(ServicesRegistry, ServicesOfTheDatabaseAskedFor) {
  TServicesRegistry registry;
  // The lookup must come before RegisterFactory, or there would be no missing factory to report.
  // The message is searched for a part, so text around it may change.
  try {
    registry.GetHotelService(*db_);
    FAIL() << "no factory yet";
  } catch (const Exception& e) {
    EXPECT_NE(std::string(e.what()).find("GetHotelService: not built yet"), std::string::npos);
  }
  registry.RegisterFactory(&Build);
  gBuilt = 0;
  auto first = registry.GetResourceBookingService(*db_);
  EXPECT_EQ(registry.GetResourceBookingService(*db_), first);
  EXPECT_TRUE(registry.GetInvoiceService(*db_));
  EXPECT_TRUE(registry.GetReservationService(*db_));
  EXPECT_EQ(gBuilt, 1) << "all four built together, once";
  // The downcast holds because Build puts a FakeResourceBooking in this place.
  EXPECT_EQ(static_cast<FakeResourceBooking&>(*first).Db, db_.get());

  // A weak pointer watches the service without keeping it alive; a shared one here would make the
  // later expiry check fail.
  std::weak_ptr<IHotelService> otherHotel;
  {
    // The inner scope ends the second connection. Locals go in reverse order, so theirs is
    // released before the database it was built for.
    auto other = Connect();
    auto theirs = registry.GetResourceBookingService(*other);
    EXPECT_NE(theirs, first);
    EXPECT_EQ(static_cast<FakeResourceBooking&>(*theirs).Db, other.get());
    EXPECT_NE(other->DatabaseCache().Generation(), db_->DatabaseCache().Generation());
    // The returned shared pointer is dropped at the end of this statement, so the test holds no
    // share in the hotel service.
    otherHotel = registry.GetHotelService(*other);
    EXPECT_EQ(gBuilt, 2);
  }
  EXPECT_TRUE(otherHotel.expired()) << "the services went with their database";
  // The end of the other database must leave this one's services in place: the same pointer comes
  // back as before.
  EXPECT_EQ(registry.GetResourceBookingService(*db_), first);
  EXPECT_EQ(&GetDefaultServicesRegistry(), &GetDefaultServicesRegistry());
}

}  // namespace
}  // namespace zv::testing
