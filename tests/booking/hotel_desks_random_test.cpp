// Two desks at random on the demo hotel's double rooms in March 2027, each on a connection of its
// own: bookings stored and made from sales quotations, rooms allocated, moved and split between two
// rooms, bookings merged, parties checked in and out (billed at check-out) and bookings invoiced.
// Then the bookings' own invariants (hotel_booking_invariants.h) and the invoices': every sale line
// billed names a document still there, and each invoice's lines bill what its sale lines hold.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "booking/hotel_model.h"
#include "booking/invoice_service.h"
#include "booking/services_registry.h"
#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "foundation/exception.h"
#include "tests/booking/hotel_store_fixture.h"
#include "tests/booking/invariants/hotel_booking_invariants.h"
#include "tests/support/random_stations.h"
#include "tools/install/demo/em/hotel_quotation.h"

namespace zv::testing {
namespace {

// What each invoice of the bookings bills against what its sale lines hold: empty when they agree.
// The stay fee (the demo's item 7002) comes with its room's line on the invoice, so it is left out
// on both sides.
std::string BookingInvoiceInvariants(TzvDefaultDatabase& db) {
  auto invoices = GetDefaultServicesRegistry().GetInvoiceService(db);
  // InvoiceExists is called on the table implementation, hence the cast. A reference cast throws
  // std::bad_cast if the registry hands out another implementation, so the check cannot pass by
  // skipping its work.
  auto& service = dynamic_cast<TEMInvoiceServiceTableImpl&>(*invoices);
  std::map<int32_t, double> billed;  // sales head -> quantity of its sale lines
  {
    TzvTable& t = db.SharedTable(IDTABLEEMBOOKINGSALELINES);
    TzvTableState state(t);
    state.Index(0);
    for (t.First(); !t.Eof(); t.Next()) {
      const int32_t head = t.FieldByNameZv("SoHeadRecId")->AsInteger();
      // A line with head 0 names no document, so it is passed over before InvoiceExists is asked.
      if (head == 0) continue;
      const int32_t status = t.FieldByNameZv("InvoiceStatus")->AsInteger();
      const std::string line = "sale line " + t.FieldByNameZv("RecordId")->AsString();
      // This stands before the status filter below, so lines of other statuses must name an
      // existing document too. The first line that fails ends the check with its message.
      if (!service.InvoiceExists(status, head)) return line + " is billed on document " + std::to_string(head) + ", which is gone";
      // Only lines on an unposted invoice are summed. An invoice whose sale lines are all 7002
      // gets no entry in billed, and so is not compared at all.
      if (status == kEMSaleLineUnpostedInvoice && t.FieldByNameZv("ItemCode")->AsString() != "7002")
        billed[head] += t.FieldByNameZv("Quantity")->AsFloat();
    }
  }
  std::map<int32_t, double> invoiced;
  {
    TzvTable& t = db.SharedTable(IDTABLESOLINE);
    TzvTableState state(t);
    state.Index(0);
    for (t.First(); !t.Eof(); t.Next()) {
      const int32_t head = t.FieldByNameZv("HeadId")->AsInteger();
      // Tested with count rather than operator[], which would add an entry to billed for each
      // unrelated invoice and have it compared below.
      if (billed.count(head) != 0 && t.FieldByNameZv("ItemCode")->AsString() != "7002")
        invoiced[head] += t.FieldByNameZv("Quantity")->AsFloat();
    }
  }
  // Driven by billed, so an invoice that has lost its lines is caught: invoiced[head] then starts
  // at 0. Sale lines of 2 and 3 on head 40 make billed 5; invoice lines summing to 3 give "invoice
  // 40 bills 3.000000 where its sale lines hold 5.000000". The sums are compared exactly, with no
  // tolerance.
  for (const auto& [head, quantity] : billed)
    if (invoiced[head] != quantity)
      return "invoice " + std::to_string(head) + " bills " + std::to_string(invoiced[head]) + " where its sale lines hold " +
             std::to_string(quantity);
  return "";
}

// Holds what both tests need: a price set-up for March, desks with their own connection and
// services, and the random operations. An operation reads the rows afresh, picks one that suits it
// and calls the desk's service; when none suits, it does nothing.
class HotelDesksRandom : public HotelStoreTest {
protected:
  void SetUp() override {
    HotelStoreTest::SetUp();
    // Covers the same 1 to 31 March that RowsOf reads. NewBooking asks for its rooms through this
    // set-up, so it must exist before a booking is built.
    setup_ = PriceSetup("Dagar af handahófi", {{Mar(1), Mar(31), "DBL-NOTT"}});
  }
  // Db is declared first and so destroyed last: the desk lets go of its services before the
  // connection they were made on.
  struct TDesk {
    std::unique_ptr<TzvDefaultDatabase> Db;
    std::shared_ptr<THotelServiceImpl> Service;
    std::shared_ptr<IEMInvoiceService> Invoices;
  };
  // The March double-room rows of HOT1: room-type bookings (no room) and rooms.
  struct TRow {
    // A copy of one row's values, which does not follow later changes to the table. Use holds
    // UseStatus: 1 is a room checked in, and only 0 may be split or moved. An empty Room marks a
    // room-type booking.
    int32_t Id, Reserved, Use, Setup;
    std::string Number, Room;
    double From, To;
  };
  // Walks the whole table and keeps rows lying wholly within 1 to 31 March; one that reaches past
  // either end is left out. Call it again after a service call that changes bookings, since the
  // rows returned earlier are then out of date.
  std::vector<TRow> RowsOf(TzvDefaultDatabase& db) const {
    std::vector<TRow> rows;
    TzvTable& t = db.SharedTable(IDTABLEEMRESOURCEBOOKING);
    TzvTableState state(t);
    state.Index(0);
    for (t.First(); !t.Eof(); t.Next())
      if (t.FieldByNameZv("GroupId")->AsString() == "DBL" && t.FieldByNameZv("ResourceOwnerRecId")->AsInteger() == hotel_ &&
          t.FieldByNameZv("DateFrom")->AsFloat() >= Mar(1) && t.FieldByNameZv("DateTo")->AsFloat() <= Mar(31))
        rows.push_back({t.FieldByNameZv("RecordId")->AsInteger(), t.FieldByNameZv("NumberOfResourcesReserved")->AsInteger(),
                        t.FieldByNameZv("UseStatus")->AsInteger(), t.FieldByNameZv("PriceRecId")->AsInteger(),
                        t.FieldByNameZv("BookingNumber")->AsString(), t.FieldByNameZv("ResourceCode")->AsString(),
                        t.FieldByNameZv("DateFrom")->AsFloat(), t.FieldByNameZv("DateTo")->AsFloat()});
    return rows;
  }
  template <class P>
  static const TRow* Pick(std::mt19937& random, const std::vector<TRow>& rows, P&& wanted) {
    std::vector<const TRow*> fit;
    for (const TRow& r : rows)
      if (wanted(r)) fit.push_back(&r);
    // No number is drawn when nothing fits, which also avoids a modulo by zero. With three fitting
    // rows, a draw of 7 gives index 1, the second.
    return fit.empty() ? nullptr : fit[random() % fit.size()];
  }
  static std::pair<double, double> Stay(std::mt19937& random) {
    // The first day is 1 to 24 and the stay 1 to 4 nights, so the latest end is Mar(28), inside
    // both the set-up's period and the one RowsOf reads. Draws of 23 and 3 give 24 to 28 March.
    const int from = 1 + static_cast<int>(random() % 24);
    return {Mar(from), Mar(from + 1 + static_cast<int>(random() % 4))};
  }
  // Four rooms, 101 to 104, few enough for the two desks to want the same one often.
  static std::string Room(std::mt19937& random) { return std::to_string(101 + random() % 4); }
  // Each operation captures the desk's shared_ptr by value, so the desk lives as long as its
  // operations. Those that capture this also need the fixture to outlive them.
  std::vector<TRandomOperation> Operations(const std::shared_ptr<TDesk>& d) {
    return {
        {"store a booking",
         [this, d](std::mt19937& random) {
           const auto [from, to] = Stay(random);
           int32_t recId = -1;
           std::string number;
           d->Service->CreateNewHotelBooking(recId, number);
           auto b = NewBooking(*d->Service, recId, number, from, to, 1 + static_cast<int32_t>(random() % 2));
           d->Service->ConfirmHotelBooking(*b);
         },
         2},
        {"book from a quotation",
         [d](std::mt19937& random) {
           const auto [from, to] = Stay(random);
           // The quantity of item 7001 is the number of nights: a stay from 5 to 8 March asks for
           // 3.
           const int32_t quotation = AddHotelQuotation(*d->Db, "HANDAHOF", {{"7001", to - from}});
           auto b = std::make_unique<THotelBooking>();
           std::string hotel, number;
           int32_t units = 0;
           // A quotation that could not be turned into a booking ends the step here, with nothing
           // confirmed.
           if (d->Service->QuotationToHotelBooking(quotation, from, to, hotel, *b, number, units))
             d->Service->ConfirmHotelBooking(*b);
         }},
        {"allocate a room",
         [this, d](std::mt19937& random) {
           const auto rows = RowsOf(*d->Db);
           const TRow* m = Pick(random, rows, [](const TRow& r) { return r.Room.empty() && r.Reserved > 0; });
           if (m == nullptr) return;
           d->Service->AllocateHotelRoom(m->Number, "DBL", Room(random), m->Id, m->From, m->To, hotel_, SetupOf(*d, *m), 0, -1);
         },
         3},
        {"split a room's stay",
         [this, d](std::mt19937& random) {
           // The room kept for the first nights, another room of the booking's type for the rest.
           const auto rows = RowsOf(*d->Db);
           // At least two nights are needed: with one, To - From - 1 below would be 0 and the
           // modulo would divide by zero.
           const TRow* r = Pick(random, rows, [](const TRow& x) { return !x.Room.empty() && x.Use == 0 && x.To - x.From >= 2; });
           if (r == nullptr) return;
           const TRow room = *r;
           // Leaves at least one night on each side of the cut. For 10 to 14 March the modulus is
           // 3, so the cut falls on the 11th, 12th or 13th.
           const double at = room.From + 1 + static_cast<double>(random() % static_cast<uint32_t>(room.To - room.From - 1));
           d->Service->ChangeAllocation(room.Id, room.From, at, 0);
           // Read again because ChangeAllocation has just changed the bookings. The second half
           // needs a room-type row of the same booking that covers the nights from the cut to the
           // old end; without one, the room just stays shortened.
           const auto now = RowsOf(*d->Db);
           const TRow* m = Pick(random, now, [&](const TRow& x) {
             return x.Room.empty() && x.Number == room.Number && x.From <= at && x.To >= room.To;
           });
           if (m != nullptr)
             d->Service->AllocateHotelRoom(room.Number, "DBL", Room(random), m->Id, at, room.To, hotel_, room.Setup, 0, -1);
         }},
        {"move a room",
         [this, d](std::mt19937& random) {
           const auto rows = RowsOf(*d->Db);
           const TRow* r = Pick(random, rows, [](const TRow& x) { return !x.Room.empty() && x.Use == 0; });
           if (r == nullptr) return;
           // The new stay is drawn without regard to the old one, so both its dates and its length
           // may change, while the set-up stays the row's own.
           const auto [from, to] = Stay(random);
           d->Service->ChangeHotelRoomBooking(r->Id, r->Setup, from, to, "", 0);
         }},
        {"merge two bookings",
         [this, d](std::mt19937& random) {
           const auto rows = RowsOf(*d->Db);
           const TRow* a = Pick(random, rows, [](const TRow& x) { return x.Room.empty(); });
           const TRow* b = Pick(random, rows, [](const TRow& x) { return x.Room.empty(); });
           // The two picks are independent and may give the same row, or two rows of one booking.
           // Comparing booking numbers keeps a booking from being merged with itself.
           if (a != nullptr && b != nullptr && a->Number != b->Number) d->Service->MergeBookings(a->Number, b->Number);
         }},
        {"check in",
         [this, d](std::mt19937& random) {
           const auto rows = RowsOf(*d->Db);
           // Any use but 1 will do, so a room already checked out (2) may be checked in again.
           const TRow* r = Pick(random, rows, [](const TRow& x) { return !x.Room.empty() && x.Use != 1; });
           // Dates count in days, so 14.0 / 24 is two in the afternoon of the arrival day;
           // check-out below uses ten in the morning of the last day.
           if (r != nullptr) d->Service->CheckInRoom(r->Number, hotel_, r->Room, r->From + 14.0 / 24);
         },
         2},
        {"check out",
         [this, d](std::mt19937& random) {
           const auto rows = RowsOf(*d->Db);
           const TRow* r = Pick(random, rows, [](const TRow& x) { return !x.Room.empty() && x.Use == 1; });
           if (r != nullptr) d->Service->CheckoutRoom(r->Number, hotel_, r->Room, r->To + 10.0 / 24);
         },
         2},
        {"invoice a booking",
         [this, d](std::mt19937& random) {
           const auto rows = RowsOf(*d->Db);
           // Any row serves, as only its booking number is used. A booking with more rows is
           // therefore picked more often, and one may be invoiced more than once.
           const TRow* r = Pick(random, rows, [](const TRow&) { return true; });
           if (r != nullptr) d->Invoices->CreateHotelInvoice(r->Number, true, true, "", "", kEverySaleLineOrigin);
         }},
    };
  }
  // The set-up a room-type booking's rooms are given under: its selection row's.
  static int32_t SetupOf(TDesk& d, const TRow& master) {
    TzvTable& t = d.Db->SharedTable(IDTABLEEMHOTELROOMBOOKINGS);
    TzvTableState state(t);
    state.Index(0);
    for (t.First(); !t.Eof(); t.Next())
      if (t.FieldByNameZv("ResourceBookingRecId")->AsInteger() == master.Id)
        return t.FieldByNameZv("HotelRoomPriceRecId")->AsInteger();
    // No selection row names this booking, so the price record on its own row is used instead.
    return master.Setup;
  }
  // A booking as NewBooking builds it, through the desk's own service.
  std::unique_ptr<THotelBooking> NewBooking(THotelServiceImpl& service, int32_t recId, const std::string& number,
                                            double from, double to, int32_t rooms) const {
    auto b = std::make_unique<THotelBooking>();
    b->RecordId = recId;
    b->SetBookingNumber(number);
    b->SetHotelNumber("HOT1");
    b->BookingName = "Gestur " + number;
    b->FromDate = from;
    b->ToDate = to;
    b->PaymentType = _cbEMHptPayOnCheckout;
    b->OneInvoiceForAllRooms = true;
    // The list and the room booking are both given the service's address, so the service must
    // outlive the booking returned.
    auto list = std::make_unique<THotelRoomBookings>(&service);
    auto rb = std::make_unique<THotelRoomBooking>(&service);
    rb->RoomTypeId = "DBL";
    rb->HotelId = hotel_;
    rb->BookingNumber = number;
    rb->SetFromDate(from);
    rb->SetToDate(to);
    rb->SetHotelService(&service);
    rb->SetNumberOfRoomsRequested(service.GetRoomOptionSelection(setup_, "", 0), rooms);
    rb->SetRequested(rooms);
    // The room booking's ownership passes to the list here and rb is empty afterwards, so its
    // values have to be set before this.
    list->Add(std::move(rb));
    b->SetRoomBookings(std::move(list));
    // Comes after SetRoomBookings, since RoomBookings() has to reach the list just handed over.
    // The guest list belongs to this same booking object.
    b->RoomBookings()->SetGuestList(&b->GuestList());
    return b;
  }
  std::shared_ptr<TDesk> Desk(int station) const {
    auto d = std::make_shared<TDesk>();
    // Each desk opens a connection under its own user, apart from the fixture's db_, which the
    // tests use for checking.
    d->Db = Connect(station == 0 ? "anna" : "bjorn");
    d->Service = std::dynamic_pointer_cast<THotelServiceImpl>(GetDefaultServicesRegistry().GetHotelService(*d->Db));
    d->Invoices = GetDefaultServicesRegistry().GetInvoiceService(*d->Db);
    return d;
  }
  int32_t setup_ = 0;
};

TEST_F(HotelDesksRandom, TwoDesksAtRandomKeepTheBookingsAndTheirInvoicesWhole) {
  // Checked before the run so that a failure afterwards can be put down to the operations and not
  // to the demo data.
  ASSERT_EQ(HotelBookingInvariants(*db_), "") << "the demo before the run";
  ASSERT_EQ(BookingInvoiceInvariants(*db_), "") << "the demo before the run";
  const std::vector<std::string> reports = RunRandomStations(
      dir_, 57, RandomSteps(20),
      [this](int station) {
        // The desk is made inside the callback, so each station gets its own connection and
        // services instead of sharing one pair.
        auto d = Desk(station);
        return TStationOperations{Operations(d), d};
      },
      [](const std::exception& e) { return dynamic_cast<const Exception*>(&e) != nullptr; });
  for (const std::string& r : reports) EXPECT_EQ(r, "");
  // EXPECT rather than ASSERT, so one broken invariant does not hide the reports or the other
  // check.
  EXPECT_EQ(HotelBookingInvariants(*db_), "");
  EXPECT_EQ(BookingInvoiceInvariants(*db_), "");
}

}  // namespace
}  // namespace zv::testing

namespace zv::testing {
namespace {

// A room cut short to the first nights of its stay (the first half of a split) and then moved
// away gives up its room on the selection row of the whole stay, which its own nights do not key.
TEST_F(HotelDesksRandom, ARoomCutShortAndMovedAwayLeavesTheSelectionRowsItsCount) {
  auto d = Desk(0);
  int32_t recId = -1;
  std::string number;
  d->Service->CreateNewHotelBooking(recId, number);
  // Two rooms are booked and only one is allocated below, so the selection row has a count to keep
  // as well as one to give back.
  d->Service->ConfirmHotelBooking(*NewBooking(*d->Service, recId, number, Mar(17), Mar(20), 2));
  // With room true this finds the row that has a room, with false the room-type row. ASSERT macros
  // cannot be used in a lambda that returns a value, so a missing row adds a failure and gives
  // back an empty TRow.
  auto rowOf = [&](bool room) {
    for (const TRow& r : RowsOf(*d->Db))
      if (r.Number == number && r.Room.empty() != room) return r;
    ADD_FAILURE() << "no " << (room ? "room" : "room-type booking") << " of " << number;
    return TRow{};
  };
  const TRow master = rowOf(false);
  d->Service->AllocateHotelRoom(number, "DBL", "103", master.Id, Mar(17), Mar(20), hotel_, SetupOf(*d, master), 0, -1);
  const TRow room = rowOf(true);
  // Keeps only the night of the 17th out of 17 to 20 March, so the room's own dates no longer
  // match those of the selection row.
  d->Service->ChangeAllocation(room.Id, Mar(17), Mar(18), 0);
  // Checked between the two steps, so that a fault in the cut is told apart from one in the move.
  ASSERT_EQ(HotelBookingInvariants(*db_), "") << "the room cut short";
  // 9 to 12 March shares no night with the original stay. The copy in room still holds the dates
  // from before the cut, but only its Id and Setup are used.
  d->Service->ChangeHotelRoomBooking(room.Id, room.Setup, Mar(9), Mar(12), "", 0);
  EXPECT_EQ(HotelBookingInvariants(*db_), "");
}

}  // namespace
}  // namespace zv::testing
