// Hotel bookings stored through the real hotel service on the demo installation (hotel HOT1, its
// double rooms 101 to 110, the room items with their stay fee): price set-ups of the double rooms
// made here with dated prices, a new booking built in memory as a caller builds it, and counts of
// the rows a store writes.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "booking/hotel_booking.h"
#include "booking/hotel_guests.h"
#include "booking/hotel_prices.h"
#include "booking/hotel_room_bookings.h"
#include "booking/hotel_service.h"
#include "booking/services_registry.h"
#include "engine/table_ids.h"
#include "engine/table_registry.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/date_time.h"
#include "lookups/event_lookups.h"
#include "tests/booking/demo_hotel_fixture.h"
#include "tests/support/raised_message.h"

namespace zv::testing {

using zv::test::RaisedMessage;

class HotelStoreTest : public DemoHotelTest {
protected:
  // A March 2027 day: no demo stay is near it.
  static double Mar(int day) { return EncodeDate(2027, 3, day); }

  // A set-up of the double rooms with a price of the item per (from, to).
  int32_t PriceSetup(const char* description, const std::vector<std::tuple<double, double, const char*>>& prices) {
    auto s = std::make_shared<THotelroomOptionSelectionPrice>(db_.get());
    s->SetHotelId(hotel_);
    s->SetRoomTypeId("DBL");
    s->SetDescription(description);
    s->SetMaxGuests(2);
    s->SetIncludesRoomPrice(true);
    for (const auto& [from, to, item] : prices) {
      auto p = std::make_shared<THotelRoomPrice>(db_.get());
      p->SetFromDate(from);
      p->SetToDate(to);
      p->SetItemCode(item);
      s->AddPrice(p);
    }
    service_->persistRoomOptionsSelection(*s);
    return s->GetRecordId();
  }

  // A new booking of HOT1 over [from, to) and one double-room booking requesting rooms under each
  // (set-up, count). Without a number the service makes its header; with one it has none yet.
  std::unique_ptr<THotelBooking> NewBooking(double from, double to, TComboBox_EMHotelPaymentTypes payment,
                                            const std::vector<std::pair<int32_t, int32_t>>& requests,
                                            std::string number = "") {
    int32_t recId = -1;
    if (number.empty()) service_->CreateNewHotelBooking(recId, number);
    auto b = std::make_unique<THotelBooking>();
    b->RecordId = recId;
    b->SetBookingNumber(number);
    b->SetHotelNumber("HOT1");
    b->BookingName = "Gestur " + number;
    b->FromDate = from;
    b->ToDate = to;
    b->PaymentType = payment;
    b->OneInvoiceForAllRooms = true;
    b->SeperateExtrasInvoice = true;
    auto rooms = std::make_unique<THotelRoomBookings>(service_.get());
    auto rb = std::make_unique<THotelRoomBooking>(service_.get());
    rb->RoomTypeId = "DBL";
    rb->HotelId = hotel_;
    rb->BookingNumber = number;
    rb->SetFromDate(from);
    rb->SetToDate(to);
    rb->SetHotelService(service_.get());
    for (const auto& [setup, count] : requests) {
      rb->SetNumberOfRoomsRequested(service_->GetRoomOptionSelection(setup, "", 0), count);
      rb->SetRequested(rb->Requested() + count);
    }
    rooms->Add(std::move(rb));
    b->SetRoomBookings(std::move(rooms));
    b->RoomBookings()->SetGuestList(&b->GuestList());
    return b;
  }
  static THotelRoomBooking& Dbl(THotelBooking& b) { return b.RoomBookings()->GetBooking(0); }

  int Rows(int32_t tableId) {
    std::unique_ptr<TzvTable> t = db_->Factory(GetzvTableClassFromId(tableId));
    t->Open();
    int n = 0;
    for (t->First(); !t->Eof(); t->Next()) ++n;
    return n;
  }
  // The booking's sale lines in record order; the stay-fee lines a room item brings along (the
  // demo's item 7002) only when asked for.
  struct TLine {
    std::string Room, Item;
    double Quantity, From, To, PriceWithTax, DiscountPercent, Discount;
  };
  std::vector<TLine> Lines(int32_t bookingRecId, bool withStayFees = false) {
    std::unique_ptr<TzvTable> t = db_->Factory(GetzvTableClassFromId(IDTABLEEMBOOKINGSALELINES));
    t->Open();
    std::vector<TLine> lines;
    auto f = [&](const char* name) { return t->FieldByNameZv(name); };
    for (t->First(); !t->Eof(); t->Next())
      if (f("BookingRecordId")->AsInteger() == bookingRecId && (withStayFees || f("ItemCode")->AsString() != "7002"))
        lines.push_back({f("ResourceCode")->AsString(), f("ItemCode")->AsString(), f("Quantity")->AsFloat(),
                         f("DateFrom")->AsFloat(), f("DateTo")->AsFloat(), f("ItemPriceForeignWithTax")->AsFloat(),
                         f("ItemDiscountPercent")->AsFloat(), f("ItemDiscount")->AsFloat()});
    return lines;
  }

};

}  // namespace zv::testing
