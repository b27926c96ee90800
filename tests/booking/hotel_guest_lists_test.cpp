// Guests of hotel bookings through the hotel service: a guest list stored, changed, thinned and
// stored again, read back with the visit reason and the check-in state of each guest, the names of
// a room's guests, present guests, and the counts of guests linked to the rooms of a booking.
#include <gtest/gtest.h>

#include <functional>

#include "booking/hotel_guests.h"
#include "booking/hotel_service.h"
#include "foundation/misc_cons.h"
#include "tables/em/em_hotel_guests.h"
#include "tables/em/em_participants.h"
#include "tests/booking/booking_services_fixture.h"

namespace zv::testing {
namespace {

// Every test starts from the same state: hotel booking B1 at HOT1 from Mar(2) to Mar(6), with a
// row for room 101 and a shorter one for room 102. Guest builds guests in memory, persistGuestList
// writes them, and the checks mostly read them back through the service, so they see the stored
// rows and not the list in hand. Stay bypasses the service and writes a room usage row directly.
// booking_ and hotel_ must be set before Guest or Stay is called.
class HotelGuestLists : public BookingServicesTest {
protected:
  void SetUp() override {
    BookingServicesTest::SetUp();
    // The cast gives null if the registry hands out another implementation, so the assertion below
    // stops the setup before a test can use it.
    service_ = std::dynamic_pointer_cast<THotelServiceImpl>(GetDefaultServicesRegistry().GetHotelService(*db_));
    ASSERT_NE(service_, nullptr);
    Stock();
    booking_ = Book(kEMKindHotel, "B1", Mar(2), Mar(6), "HOT1");
    room101_ = BookRow("B1", "DBL", "101", Mar(2), Mar(6));
    BookRow("B1", "DBL", "102", Mar(3), Mar(5));
  }
  void TearDown() override {
    // The service was obtained for *db_, so the fixture drops its reference before the base class
    // tears down.
    service_.reset();
    BookingServicesTest::TearDown();
  }
  // Returns a raw new object that the caller must place at once, in a list or in a unique_ptr. An
  // empty room means the guest has none. The booking is fixed to B1, so guests of other bookings
  // are built by hand.
  THotelGuest* Guest(const char* name, const char* room, TEMParticipantVisitReason reason = kVisitPersonal) {
    return new THotelGuest(THotelGuestValues{.FullName = name, .CountryCode = "IS", .RoomId = room,
        .BookingNumber = "B1", .VisitReason = reason, .HotelId = hotel_, .BookingRecId = booking_, .Db = db_.get()});
  }
  void Stay(const char* room, double in, double out) {
    TzvTable& t = db_->SharedTable(IDTABLEEMHOTELROOMUSAGE);
    t.Insert();
    t.FieldByNameZv("BookingNumber")->SetAsString("B1");
    t.FieldByNameZv("HotelId")->SetAsInteger(hotel_);
    t.FieldByNameZv("RoomNumber")->SetAsString(room);
    t.FieldByNameZv("CheckinTime")->SetAsFloat(in);
    t.FieldByNameZv("CheckoutTime")->SetAsFloat(out);
    t.Post();
  }
  // Joins the names in list order, with "" for an empty list, so one comparison checks the number
  // of guests, their names and their order.
  std::string Names(const THotelGuestList& list) {
    std::string s;
    for (int i = 0; i < list.Count(); ++i) s += (i ? "," : "") + list.GetGuest(i).FullName();
    return s;
  }
  std::shared_ptr<THotelServiceImpl> service_;
  // booking_ is the record id that the store takes, while most reads take the number "B1".
  int32_t booking_ = 0, room101_ = 0;
};

TEST_F(HotelGuestLists, AListStoredChangedThinnedAndStoredAgain) {
  THotelGuestList list(true);
  list.AddGuest(Guest("Anna", "101", kVisitBusiness));
  list.AddGuest(Guest("Björn", "101", kVisitConference));
  list.AddGuest(Guest("Cecilía", ""));
  service_->persistGuestList(booking_, list);
  // The store puts the new record ids into the same list objects. The ids read from this list
  // further down depend on that.
  for (int i = 0; i < 3; ++i) EXPECT_GT(list.GetGuest(i).RecordId(), 0);

  auto read = service_->GetBookingGuests("B1");
  ASSERT_EQ(Names(*read), "Anna,Björn,Cecilía");
  EXPECT_EQ(read->GetGuest(0).VisitReason(), kVisitBusiness) << "the visit reason is written";
  EXPECT_EQ(read->GetGuest(1).VisitReason(), kVisitConference);
  EXPECT_EQ(read->GetGuest(0).RoomId(), "101");
  EXPECT_EQ(read->GetGuest(2).ArrivalDate(), Mar(2)) << "no room: the booking's dates";
  EXPECT_EQ(service_->GetBookingGuestsString("B1", "101", ", "), "Anna, Björn");
  EXPECT_EQ(service_->GetBookingGuestsString("B1", "102", ", "), "");
  // All three guests count for the booking, Cecilía included, but only the two with room 101 count
  // for that room.
  EXPECT_EQ(service_->GetNumberOfGuests(booking_), 3);
  EXPECT_EQ(service_->GetNumberOfGuestsLinkedToRoom("B1", "101"), 2);

  // Changed and thinned: the update keeps the reason changed; a second store deletes nothing again.
  read->GetGuest(0).SetVisitReason(kVisitPersonal);
  // Removal touches only the list. The record id waits among the deleted ids until the next store
  // deletes the row.
  read->RemoveGuest(&read->GetGuest(2));
  service_->persistGuestList(booking_, *read);
  EXPECT_EQ(read->GetDeletedRecIds().Count(), 0);
  // An id left over from the first store would be looked up again here and refused, as happens
  // with the missing guest below.
  EXPECT_NO_THROW(service_->persistGuestList(booking_, *read));
  auto again = service_->GetBookingGuests("B1");
  EXPECT_EQ(Names(*again), "Anna,Björn");
  EXPECT_EQ(again->GetGuest(0).VisitReason(), kVisitPersonal);

  // A guest gone meanwhile fails the whole store: nothing of it stays.
  again->GetGuest(0).SetFullName("Anna Jónsdóttir");
  again->RemoveGuest(&again->GetGuest(1));
  {
    // Björn's row is deleted directly in the table while the list still has his removal pending.
    // The block ends the table object's life before the store runs.
    _TTableEMParticipants t(db_.get());
    t.Open();
    ASSERT_TRUE(t.Findkey({Variant(list.GetGuest(1).RecordId())}));
    t.Delete();
  }
  try {
    service_->persistGuestList(booking_, *again);
    ADD_FAILURE() << "stored";
  } catch (const EHotelServiceException& e) {
    EXPECT_EQ(std::string(e.what()),
              "Það er enginn gestur með færslunúmer \"" + std::to_string(list.GetGuest(1).RecordId()) + "\"");
  }
  // Björn is gone through the direct delete, and Anna has her old name because the rename was
  // undone together with the failed removal.
  EXPECT_EQ(Names(*service_->GetBookingGuests("B1")), "Anna");

  // addGuest writes a new guest only.
  std::unique_ptr<THotelGuest> stored(Guest("Dóra", ""));
  service_->addGuest("B1", *stored);
  EXPECT_GT(stored->RecordId(), 0);
  // The guest now has a record id, so the second call adds no row: Anna and Dóra make 2, where a
  // second insert would give 3.
  service_->addGuest("B1", *stored);
  EXPECT_EQ(service_->GetNumberOfGuests(booking_), 2);
}

// A list read before the front desk checks its guest in, or out, and stored after leaves the
// guest as the desk left it; a presence the list changes itself is written.
TEST_F(HotelGuestLists, AListNeverUndoesTheFrontDesk) {
  THotelGuestList list(true);
  list.AddGuest(Guest("Anna", "101"));
  service_->persistGuestList(booking_, list);
  // Asks the service again at every call, so each check sees the state stored at that moment.
  const auto present = [&] { return service_->GetPresentGuests("HOT1")->Count(); };

  auto before = service_->GetBookingGuests("B1");
  ASSERT_FALSE(before->GetGuest(0).CheckedIn());
  // The fraction is part of a day: 0.6 is 14:24, and 0.4 at the check-out is 09:36.
  service_->CheckInRoom("B1", hotel_, "101", Mar(2) + 0.6);
  ASSERT_EQ(present(), 1);
  // The rename gives the store something to write while the list still holds the old, not checked
  // in state.
  before->GetGuest(0).SetFullName("Anna Jónsdóttir");
  service_->persistGuestList(booking_, *before);
  EXPECT_EQ(present(), 1) << "the check-in stays";
  EXPECT_EQ(Names(*service_->GetBookingGuests("B1")), "Anna Jónsdóttir");

  auto in = service_->GetBookingGuests("B1");
  ASSERT_TRUE(in->GetGuest(0).CheckedIn());
  service_->CheckoutRoom("B1", hotel_, "101", Mar(6) + 0.4);
  ASSERT_EQ(present(), 0);
  service_->persistGuestList(booking_, *in);
  EXPECT_EQ(present(), 0) << "the check-out stays";

  // The guest was already read as checked in, so this sets the value the list holds. The explicit
  // call still counts as a change, and the number present goes from 0 to 1.
  in->GetGuest(0).SetCheckedIn(true);
  service_->persistGuestList(booking_, *in);
  EXPECT_EQ(present(), 1) << "the list's own change";
}

// The rooms' guest counts follow the guests' rows: a guest stored with its room counts in it, one
// moved out or deleted leaves it, and the room's maximum holds against the guests really in it.
TEST_F(HotelGuestLists, TheRoomsGuestCountsFollowTheGuests) {
  // Runs the work on the first B1 row of the room with the cursor still on it, so the work can
  // edit it. A room without a row fails the test.
  auto row = [&](const char* room, const std::function<void(TzvTable&)>& work) {
    _TTableEMResourceBooking t(db_.get());
    t.Open();
    for (t.First(); !t.Eof(); t.Next())
      if (t.FieldByNameZv("BookingNumber")->AsString() == "B1" && t.FieldByNameZv("ResourceCode")->AsString() == room)
        return work(t);
    ADD_FAILURE() << room;
  };
  auto count = [&](const char* room) {
    // Stays -1 if the room has no row, which cannot be mistaken for a count of 0.
    int32_t n = -1;
    row(room, [&](TzvTable& t) { n = t.FieldByNameZv("ResourceLinkCount")->AsInteger(); });
    return n;
  };
  row("102", [](TzvTable& t) {
    t.Edit();
    t.FieldByNameZv("MaxResourceLinkCount")->SetAsInteger(2);
    t.Post();
  });
  THotelGuestList list(true);
  list.AddGuest(Guest("Anna", "101"));
  list.AddGuest(Guest("Björn", "102"));
  service_->persistGuestList(booking_, list);
  EXPECT_EQ(count("101"), 1);
  EXPECT_EQ(count("102"), 1);

  list.GetGuest(1).SetRoomId("");
  service_->persistGuestList(booking_, list);
  EXPECT_EQ(count("102"), 0) << "moved out";
  // Björn has left 102, so its count is 0 and both newcomers fit under the limit of 2. Were his
  // old place still counted, the second would be refused.
  list.AddGuest(Guest("Cecilía", "102"));
  list.AddGuest(Guest("Dóra", "102"));
  EXPECT_EQ(RaisedMessage([&] { service_->persistGuestList(booking_, list); }), "") << "two guests fit a room of two";
  EXPECT_EQ(count("102"), 2);
  // Here the setter itself refuses, before any store, and leaves the old room in place.
  EXPECT_EQ(RaisedMessage([&] { list.GetGuest(1).SetRoomId("102"); }), "Það er einungis hægt að bóka 2 gesti á herbergi 102");
  EXPECT_EQ(list.GetGuest(1).RoomId(), "") << "a third is refused";
  EXPECT_EQ(count("102"), 2);
  // A new third guest stored with the room is refused as well, and the list's store undone.
  list.AddGuest(Guest("Edda", "102"));
  EXPECT_EQ(RaisedMessage([&] { service_->persistGuestList(booking_, list); }),
            "Það er einungis hægt að bóka 2 gesti á herbergi 102");
  // The undone insert also leaves the guest object without a record id, so it still counts as new.
  // The four stored guests remain.
  EXPECT_EQ(list.GetGuest(4).RecordId(), -1);
  EXPECT_EQ(service_->GetBookingGuests("B1")->Count(), 4);
  EXPECT_EQ(count("102"), 2);
  // The higher index goes first, so index 2 still means Cecilía. Edda was never stored, so only
  // Cecilía's row is deleted and Dóra is left in 102.
  list.RemoveGuest(&list.GetGuest(4));
  list.RemoveGuest(&list.GetGuest(2));
  service_->persistGuestList(booking_, list);
  EXPECT_EQ(count("102"), 1) << "deleted";
  EXPECT_EQ(count("101"), 1);
  EXPECT_EQ(service_->GetNumberOfGuestsLinkedToRoom("B1", "102"), 1);
}

// A list holding another booking's guests (read from it, stored under this one) neither renames
// nor deletes them: the store is refused in the words for a guest the booking does not have, and
// nothing of it stays.
TEST_F(HotelGuestLists, AnotherBookingsGuestIsNeitherChangedNorDeleted) {
  const int32_t theirs = Book(kEMKindHotel, "B2", Mar(2), Mar(6), "HOT1");
  THotelGuestList two(true);
  two.AddGuest(new THotelGuest(THotelGuestValues{.FullName = "Gunnar", .CountryCode = "IS", .BookingNumber = "B2",
      .HotelId = hotel_, .BookingRecId = theirs, .Db = db_.get()}));
  service_->persistGuestList(theirs, two);
  // Taken after the store, since the guest has no record id before it and both refusals quote it.
  const std::string id = std::to_string(two.GetGuest(0).RecordId());
  const struct {
    const char* What;
    std::function<void(THotelGuestList&)> Change;
    std::string Refusal;
  } cases[] = {
      {"renamed", [](THotelGuestList& l) { l.GetGuest(0).SetFullName("Anna"); },
       "Það er enginn gestur með færslunúmer \"" + id + "\""},
      {"deleted", [](THotelGuestList& l) { l.RemoveGuest(&l.GetGuest(0)); },
       "Það er enginn gestur með færslunúmer \"" + id + "\""},
  };
  for (const auto& c : cases) {
    auto list = service_->GetBookingGuests("B2");
    // A new guest of B1 travels in the same list. If the refused store were not undone as a whole,
    // he could show up in the count of B1 below.
    list->AddGuest(Guest("Björn", ""));
    c.Change(*list);
    EXPECT_EQ(RaisedMessage([&] { service_->persistGuestList(booking_, *list); }), c.Refusal) << c.What;
    EXPECT_EQ(Names(*service_->GetBookingGuests("B2")), "Gunnar") << c.What;
    EXPECT_EQ(service_->GetNumberOfGuests(booking_), 0) << c.What;
  }
}

TEST_F(HotelGuestLists, BookingsWithoutHotelGuests) {
  Type("F", 1, "F");
  Book(1, "F1", Mar(2), Mar(3));
  // F1 exists but has no guests, and NONE was never booked. Both give empty results and no
  // exception.
  for (const char* number : {"F1", "NONE"}) {
    EXPECT_EQ(service_->GetBookingGuests(number)->Count(), 0) << number;
    EXPECT_EQ(service_->GetBookingGuestsString(number, "101", ","), "") << number;
  }
}

// Present, gone with a closed stay, in with an open one.
TEST_F(HotelGuestLists, CheckInStateAndPresentGuests) {
  THotelGuestList list(true);
  list.AddGuest(Guest("Inni", "101"));
  list.AddGuest(Guest("Farinn", "102"));
  list.AddGuest(Guest("Opinn", "103"));
  service_->persistGuestList(booking_, list);
  // Presence is set on a guest already stored, so it reaches the table as an update and not with
  // the insert.
  list.GetGuest(0).SetCheckedIn(true);
  service_->persistGuestList(booking_, list);
  BookRow("B1", "DBL", "103", Mar(2), Mar(6));
  Stay("102", Mar(3, 15), Mar(4, 11));
  // MAX_DATE as the check-out time marks a stay that is still open.
  Stay("103", Mar(2, 15), MAX_DATE);
  auto read = service_->GetBookingGuests("B1");
  ASSERT_EQ(read->Count(), 3);
  struct TCase {
    const char* Name;
    bool In, HasIn, HasOut;
  };
  // Inni has no usage row and counts as checked in through his own presence. The other two get
  // their history from the stays of their rooms, and an open stay alone does not make Opinn
  // present.
  const TCase cases[] = {{"Inni", true, true, false}, {"Farinn", false, true, true}, {"Opinn", false, true, false}};
  for (const TCase& c : cases) {
    const THotelGuest* g = nullptr;
    // Guests are found by name, so the cases do not depend on the order of the list.
    for (int i = 0; i < read->Count(); ++i)
      if (read->GetGuest(i).FullName() == c.Name) g = &read->GetGuest(i);
    ASSERT_NE(g, nullptr) << c.Name;
    EXPECT_EQ(g->CheckedIn(), c.In) << c.Name;
    EXPECT_EQ(g->HasCheckedIn(), c.HasIn) << c.Name;
    EXPECT_EQ(g->HasCheckedOut(), c.HasOut) << c.Name;
  }
  auto present = service_->GetPresentGuests("HOT1");
  ASSERT_EQ(Names(*present), "Inni");
  EXPECT_EQ(present->GetGuest(0).BookingNumber(), "B1");
  EXPECT_EQ(service_->GetPresentGuests("HOT1", Mar(4))->Count(), 1) << "the stay spans the day";
  EXPECT_EQ(service_->GetPresentGuests("HOT1", Mar(10), Mar(12))->Count(), 0);
  // An unknown hotel raises an exception, unlike an unknown booking number, which gives an empty
  // list.
  EXPECT_THROW(service_->GetPresentGuests("NOPE"), EHotelServiceException);
}

TEST_F(HotelGuestLists, GuestsLinkedToTheRoomsOfABooking) {
  // With a limit of 2 the unlinked number is the limit less the guests linked: 2, then 1 after the
  // first link.
  SetMaxLinks(room101_, 2);
  EXPECT_TRUE(service_->NoGuestsLinked("B1", hotel_, "101"));
  EXPECT_EQ(service_->GetNumberOfUnlinkedGuests("B1", hotel_, "101"), 2);
  EXPECT_TRUE(service_->LinkGuestToRoom("B1", 0, hotel_, "101"));
  EXPECT_FALSE(service_->NoGuestsLinked("B1", hotel_, "101"));
  EXPECT_EQ(service_->GetNumberOfUnlinkedGuests("B1", hotel_, "101"), 1);
  EXPECT_FALSE(service_->MaxNumberOfGuestLinked("B1", hotel_, {"101"}));
  service_->LinkGuestToRoom("B1", 0, hotel_, "101");
  EXPECT_TRUE(service_->MaxNumberOfGuestLinked("B1", hotel_, {"101"}));
  // The answer is true only if every room named is full, so one room without a limit makes it
  // false.
  EXPECT_FALSE(service_->MaxNumberOfGuestLinked("B1", hotel_, {"101", "102"})) << "102 without a limit (-1) is never full";
  service_->UnlinkGuestFromRoom("B1", 0, hotel_, "101");
  EXPECT_EQ(service_->GetNumberOfUnlinkedGuests("B1", hotel_, "101"), 1);
  // Neither room has a row in B1, and both are refused in the same words.
  for (const char* room : {"201", "999"})
    try {
      service_->NoGuestsLinked("B1", hotel_, room);
      ADD_FAILURE() << room;
    } catch (const EHotelServiceException& e) {
      EXPECT_EQ(std::string(e.what()), std::string("Herbergi ") + room + " er ekki úthlutað í bókun B1");
    }
}

}  // namespace
}  // namespace zv::testing
