// The hotel booking model's tests: a stand-in hotel service that logs what the model asks of it,
// gives stored things record ids, fails the operation it is told to, and writes a row where a
// rollback should show; price set-ups with one price per stretch.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "booking/hotel_room_bookings.h"
#include "engine/zv_field.h"
#include "tests/booking/booking_services_fixture.h"

namespace zv::testing {

// Gives tests of THotelRoomBooking a service that answers from settable fields, builders for
// prices and set-ups, and a fixture that joins them. A booking made by RoomBooking is handed a
// plain pointer to the service, so it must not be used once TearDown has freed it. What the
// booking asks ends up as text in Calls, in order, for a test to compare. Allocations, selections
// and bookings draw their ids from one counter, so the values depend on the order of calls.
struct FakeHotelService : IHotelRoomAllocationService, IHotelRoomBookingService {
  explicit FakeHotelService(TzvDefaultDatabase& db) : Db(db) {}

  TzvDefaultDatabase& GetDatabase() const override { return Db; }
  int32_t AllocateHotelRoom(const std::string&, const std::string&, const std::string& roomId, int32_t, double,
                            double, int32_t, int32_t priceRecId, int32_t, int32_t) override {
    // The row is written before Call can throw, so a failure set by FailOn leaves something for a
    // rollback to remove. NextId is raised only on return: the first allocation of room 101 writes
    // "ALLOC101-1000" and answers 1000.
    WriteRow("ALLOC" + roomId);
    Call("AllocateHotelRoom " + roomId + " " + std::to_string(priceRecId));
    return NextId++;
  }
  bool DeAllocateHotelRoom(int32_t recordId, double, double, int32_t) override {
    Call("DeAllocateHotelRoom " + std::to_string(recordId));
    return DeAllocateAnswer;
  }
  void ChangeAllocation(int32_t recordId, double, double, int32_t fullTime) override {
    Call("ChangeAllocation " + std::to_string(recordId) + " " + std::to_string(fullTime));
  }
  void PersistHoteRoomBookingOptionSelectionList(THoteRoomBookingOptionSelectionList& list) override {
    // Logged first, so a failure set for it leaves new selections at -1 and the deleted ids in
    // place. Otherwise only selections at -1 get an id, and the deleted list is emptied as after a
    // real save.
    Call("Persist");
    for (int i = 0; i < list.Count(); ++i)
      if (list.GetSelection(i).GetRecordId() == -1) list.GetSelection(i).SetRecordId(NextId++);
    list.GetDeletedRecIds().Clear();
  }
  void CancelHotelroomBooking(THotelRoomBooking& booking, int32_t priceRecId) override {
    Call("CancelHotelroomBooking " + booking.RoomTypeId + " " + std::to_string(priceRecId));
  }
  // Grants the full number requested and gives a new record id on each call, even to a booking
  // that has one. A failure set for it changes neither.
  void ReserveRooms(THotelRoomBooking& booking) override {
    Call("ReserveRooms " + booking.RoomTypeId);
    booking.SetRecordId(NextId++);
    booking.SetReserved(booking.Requested());
  }
  // Not logged, so asking for it does not disturb a comparison of Calls.
  int32_t GetMaxGuests(int32_t, const std::string&, int32_t) override { return MaxGuests; }
  bool NoGuestsLinked(const std::string&, int32_t, const std::string& roomId) override {
    Call("NoGuestsLinked " + roomId);
    return NoGuests;
  }
  // Not asked of the room bookings: a call says so.
  void MoveOutOfRoom(const std::string&, int32_t, const std::string&) override { NotAsked("MoveOutOfRoom"); }
  void UpdateWaitList(double, double, const std::string&) override { NotAsked("UpdateWaitList"); }
  void WaitListToDb(const std::vector<std::unique_ptr<TWaitListBooking>>&, const std::string&) override {
    NotAsked("WaitListToDb");
  }
  [[noreturn]] static void NotAsked(const std::string& what) {
    throw Exception("the stand-in hotel service is not asked " + what + " here");
  }

  // The call is recorded before the throw, so a failed one still shows in Calls. FailOn matches
  // from the start of the text: "AllocateHotelRoom 102" stops only that room, while
  // "AllocateHotelRoom" stops any. It is not cleared, so later matches fail too until a test
  // empties it.
  void Call(const std::string& what) {
    Calls.push_back(what);
    if (!FailOn.empty() && what.rfind(FailOn, 0) == 0) throw Exception(what + " mistókst");
  }
  // A row that only a committed transaction keeps.
  void WriteRow(const std::string& number) {
    _TTableEMResourceGroupOwner owners(&Db);
    owners.Open();
    owners.Insert();
    owners.FieldByNameZv("Number")->SetAsString(number + "-" + std::to_string(NextId));
    owners.Post();
  }

  TzvDefaultDatabase& Db;
  std::vector<std::string> Calls;
  std::string FailOn;  // the first call starting with it fails
  int32_t NextId = 1000;
  bool DeAllocateAnswer = true;
  int32_t MaxGuests = 2;
  bool NoGuests = true;
};

inline THotelRoomPriceRef RoomPrice(double from, double to, double level1, double level2 = 0) {
  auto p = std::make_shared<THotelRoomPrice>();
  p->SetFromDate(from);
  p->SetToDate(to);
  p->SetPriceWithTax(level1);
  p->SetPrice2WithTax(level2);
  p->SetCurrencyCode("ISK");
  return p;
}

// Prices are added in the order listed; an empty list gives a set-up without prices.
inline THotelroomOptionSelectionPriceRef PriceSetUp(int32_t recordId, const char* roomType,
                                               std::initializer_list<THotelRoomPriceRef> prices, int32_t maxGuests = 2,
                                               const char* description = "Herbergi") {
  auto s = std::make_shared<THotelroomOptionSelectionPrice>();
  s->SetRecordId(recordId);
  s->SetRoomTypeId(roomType);
  s->SetDescription(description);
  s->SetMaxGuests(maxGuests);
  for (const auto& p : prices) s->AddPrice(p);
  return s;
}

class HotelBookingTest : public BookingServicesTest {
protected:
  void SetUp() override {
    BookingServicesTest::SetUp();
    Stock();
    fake_ = std::make_unique<FakeHotelService>(*db_);
  }
  // The service holds a reference to the database, so it goes before the base class takes that
  // down.
  void TearDown() override {
    fake_.reset();
    BookingServicesTest::TearDown();
  }
  // A room booking of the room type over [from, to], its service the stand-in.
  std::unique_ptr<THotelRoomBooking> RoomBooking(const char* roomType, double from, double to) {
    // The constructor and SetHotelService get the same object, so calls by either way reach one
    // log. Nothing is requested yet; Reserve does that.
    auto b = std::make_unique<THotelRoomBooking>(fake_.get());
    b->RoomTypeId = roomType;
    b->HotelId = hotel_;
    b->BookingNumber = "H100";
    b->SetFromDate(from);
    b->SetToDate(to);
    b->SetHotelService(fake_.get());
    return b;
  }
  // Requested and reserved through the service, as a stored booking is.
  void Reserve(THotelRoomBooking& b, const THotelroomOptionSelectionPriceRef& price, int32_t rooms) {
    b.SetNumberOfRoomsRequested(price, rooms);
    b.SetRequested(b.Requested() + rooms);
    b.ReserveRooms();
  }
  // Counts by prefix because WriteRow ends each number with an id: "ALLOC101" finds
  // "ALLOC101-1000", and "ALLOC" finds the rows of any room.
  int32_t Rows(const std::string& prefix) {
    _TTableEMResourceGroupOwner owners(db_.get());
    owners.Open();
    int32_t n = 0;
    for (owners.First(); !owners.Eof(); owners.Next())
      if (owners.FieldByNameZv("Number")->AsString().rfind(prefix, 0) == 0) ++n;
    return n;
  }

  std::unique_ptr<FakeHotelService> fake_;
};

}  // namespace zv::testing
