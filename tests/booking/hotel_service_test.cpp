// The hotel service frame: the registry's hotel service and its three interfaces, listeners
// (shared, told twice when added twice, none while switched off, only after a write commits),
// progress handlers shared with the resource booking service, and its own table cursors.
#include "booking/hotel_service.h"

#include <gtest/gtest.h>

#include "booking/booking_index_utils.h"
#include "booking/hotel_records.h"
#include "engine/zv_table.h"
#include "tables/em/em_booking_ops.h"
#include "tests/booking/booking_services_fixture.h"

namespace zv::testing {
namespace {

// Checks whom the hotel service tells about changes and when, and what it shares with the resource
// booking service. Heard turns each notification into a line of text, so tests can compare
// content, number and order at once. Inside Write, notifications are held until the outermost
// write commits; a failed write, or the switch turned off before the commit, drops them. The last
// test covers progress handlers and table cursors, which are made on demand and kept.
struct Heard : IHotelServiceChangeListener {
  void RoomChanged(int32_t hotelId, const std::string& number, const std::string& room, int32_t id) override {
    Lines.push_back("room " + std::to_string(hotelId) + " " + number + " " + room + " " + std::to_string(id));
  }
  void RoomsChanged(int32_t, const std::string& number, const std::vector<std::string>& rooms) override {
    Lines.push_back("rooms " + number + " " + std::to_string(rooms.size()));
  }
  void GuestListChanged(int32_t, const std::string& number, const std::string& room) override {
    Lines.push_back("guests " + number + " " + room);
  }
  void GuestListChanged(int32_t, const std::string& number, const std::vector<std::string>& rooms) override {
    Lines.push_back("guests " + number + " " + std::to_string(rooms.size()));
  }
  // byService tells the two ways apart: BookingChanged on the service passes true,
  // InvokeChangeListeners passes false.
  void BookingChanged(int32_t id, bool byService) override {
    Lines.push_back("booking " + std::to_string(id) + (byService ? " service" : " invoked"));
  }
  std::vector<std::string> Lines;
};

class HotelService : public BookingServicesTest {
protected:
  std::shared_ptr<IHotelService> Hotel() { return GetDefaultServicesRegistry().GetHotelService(*db_); }
};

// Every operation is built: the one object serves the room allocation and room-type booking
// interfaces too.
TEST_F(HotelService, ServesItsThreeInterfaces) {
  const auto hotel = Hotel();
  EXPECT_NE(dynamic_cast<IHotelRoomAllocationService*>(hotel.get()), nullptr);
  EXPECT_NE(dynamic_cast<IHotelRoomBookingService*>(hotel.get()), nullptr);
}

TEST_F(HotelService, ListenersAndTheirSwitch) {
  const auto hotel = Hotel();
  Stock();
  const std::string number = "B100";
  const int32_t booking = Book(kEMKindHotel, number, Mar(2), Mar(4), "HOT1");
  auto heard = std::make_shared<Heard>();
  auto other = std::make_shared<Heard>();
  hotel->AddHotelServiceChangeListener(heard);
  hotel->AddHotelServiceChangeListener(other);
  hotel->AddHotelServiceChangeListener(heard);
  hotel->BookingChanged(booking);
  EXPECT_EQ(heard->Lines, std::vector<std::string>(2, "booking " + std::to_string(booking) + " service"));
  EXPECT_EQ(other->Lines.size(), 1u);

  // The flags choose which notifications go out, in the order booking, room, guests. The booking
  // number is looked up from RecId: 999999 matches no booking, so the number is empty and the room
  // line has two blanks before 101.
  struct TCase {
    bool Booking, Room, Guests;
    int32_t RecId;
    std::vector<std::string> Expected;
  };
  const TCase cases[] = {
      {false, false, false, booking, {}},
      {true, true, true, booking,
       {"booking " + std::to_string(booking) + " invoked", "room " + std::to_string(hotel_) + " " + number + " 101 0",
        "guests " + number + " 101"}},
      {false, true, false, 999999, {"room " + std::to_string(hotel_) + "  101 0"}},
  };
  // heard was added twice and removal takes off one entry, so each event now gives it one line;
  // taking off both would leave it hearing nothing.
  hotel->RemoveHotelServiceChangeListener(heard);  // one registration stays
  for (const TCase& c : cases) {
    heard->Lines.clear();
    hotel->InvokeChangeListeners(c.RecId, hotel_, "101", c.Booking, c.Room, c.Guests);
    EXPECT_EQ(heard->Lines, c.Expected);
  }
  heard->Lines.clear();
  hotel->SetChangeListenerEnabled(false);
  hotel->RoomChanged(hotel_, number, "101", 1);
  hotel->RoomsChanged(hotel_, number, {"101", "102"});
  hotel->GuestListChanged(hotel_, number, "101");
  hotel->InvokeChangeListeners(booking, hotel_, "101", true, true, true);
  EXPECT_TRUE(heard->Lines.empty());
  hotel->SetChangeListenerEnabled(true);
  // What was called while switched off is dropped, not queued: just the two calls from here on
  // appear.
  hotel->RoomsChanged(hotel_, number, {"101", "102"});
  // Spelled out as a vector, since a bare {"101"} could also make the string of the other
  // overload.
  hotel->GuestListChanged(hotel_, number, std::vector<std::string>{"101"});
  EXPECT_EQ(heard->Lines, (std::vector<std::string>{"rooms " + number + " 2", "guests " + number + " 1"}));
}

TEST_F(HotelService, ListenersHearAWriteOnlyAfterItsCommit) {
  auto service = std::dynamic_pointer_cast<THotelServiceImpl>(Hotel());
  ASSERT_NE(service, nullptr);
  auto heard = std::make_shared<Heard>();
  service->AddHotelServiceChangeListener(heard);
  // Starts true so that the check for false below passes only if the probe was really called.
  bool inTransaction = true;
  struct Probe : Heard {
    TzvDefaultDatabase* Db = nullptr;
    bool* Seen = nullptr;
    void BookingChanged(int32_t, bool) override { *Seen = Db->TransactionActive(); }
  };
  auto probe = std::make_shared<Probe>();
  probe->Db = db_.get();
  probe->Seen = &inTransaction;
  service->AddHotelServiceChangeListener(probe);
  // The room change is announced before the exception, so it is already held when the write fails;
  // Write drops it and passes the exception on.
  EXPECT_THROW(service->Write([&] {
    service->RoomChanged(hotel_, "B1", "101", 1);
    throw Exception("fails");
  }),
               Exception);
  EXPECT_TRUE(heard->Lines.empty()) << "a failed write tells nobody";
  service->Write([&] {
    service->Write([&] { service->BookingChanged(7); });
    EXPECT_TRUE(heard->Lines.empty()) << "held while the write is open";
  });
  EXPECT_EQ(heard->Lines, std::vector<std::string>{"booking 7 service"});
  EXPECT_FALSE(inTransaction) << "told after the commit";
  // Switched off before the commit: the held notification is not told, then or later.
  heard->Lines.clear();
  service->Write([&] {
    service->BookingChanged(8);
    service->SetChangeListenerEnabled(false);
  });
  service->SetChangeListenerEnabled(true);
  // An empty write gives any notification still held a chance to go out, so the silence shows that
  // booking 8 was dropped, not postponed.
  service->Write([] {});
  // front() is reached only when the check fails, and then there is a line to show.
  EXPECT_TRUE(heard->Lines.empty()) << heard->Lines.front();
}

TEST_F(HotelService, SplashHandlersTablesAndTheBookingIndex) {
  auto service = std::dynamic_pointer_cast<THotelServiceImpl>(Hotel());
  ASSERT_NE(service, nullptr);
  int counted = 0;
  service->SetOnSetSplashCount([&](int32_t n) { counted = n; });
  service->SetOnSplash([](const std::string&, bool) { return false; });
  const auto rb = GetDefaultServicesRegistry().GetResourceBookingService(*db_);
  ASSERT_TRUE(rb->GetOnSetSplashCount());
  // Set on the hotel service but called through the resource booking service, so counted becomes 5
  // only if both share the handler.
  rb->GetOnSetSplashCount()(5);
  EXPECT_EQ(counted, 5);
  EXPECT_FALSE(rb->GetOnSplash()("", false));
  ASSERT_TRUE(service->GetOnSplash());

  using C = THotelServiceImpl::TCursor;
  // Must come before the Table call for this cursor, which creates it.
  EXPECT_FALSE(service->HasTable(C::ResourceBookings_KEY15));
  TzvTable& a = service->Table(C::ResourceBookings);
  TzvTable& b = service->Table(C::ResourceBookings_KEY15);
  EXPECT_NE(&a, &b) << "each cursor its own object";
  EXPECT_EQ(a.Database(), db_.get());
  a.Close();
  // Asking again opens the closed cursor and returns the same object, so Active is checked only
  // after this call.
  EXPECT_EQ(&service->Table(C::ResourceBookings), &a);
  EXPECT_TRUE(a.Active()) << "a closed cursor opens again";
  EXPECT_TRUE(service->Table(C::ResourceGroupOwners).Active());
  EXPECT_EQ(&service->GetBookingIndexUtils(), &service->GetBookingIndexUtils());

  for (const auto& [text, empty] : std::vector<std::pair<std::string, bool>>{{"", true}, {"   ", true}, {" x ", false}})
    EXPECT_EQ(IsEmptyString(text), empty) << "'" << text << "'";
}

}  // namespace
}  // namespace zv::testing
