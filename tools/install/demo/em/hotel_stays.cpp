/*
 * Writes three stays through the hotel service, each at another point of its life: booked ahead,
 * in house and departed. Each turn of the loop creates an empty booking, fills in its head, room
 * row and guest, stores or confirms it, gives it a room and then plays the front desk's check-in
 * and check-out. All dates are counted from today's midnight, and one transaction covers the three
 * stays. Nothing is written when the hotel, the room booking interface or a set-up for the double
 * room is lacking.
 */
#include "tools/install/demo/em/hotel_stays.h"

#include <cmath>
#include <memory>
#include <string>

#include "booking/hotel_booking.h"
#include "booking/hotel_guests.h"
#include "booking/hotel_prices.h"
#include "booking/hotel_room_bookings.h"
#include "booking/services_registry.h"
#include "facade/default_database.h"
#include "foundation/date_time.h"
#include "lookups/event_lookups.h"
#include "tables/base/base_transaction.h"
#include "tools/install/demo/ar/terms_and_customers.h"
#include "tools/install/demo_steps.h"

namespace zv {

namespace {

struct TStay {
  const char* Name;
  TComboBox_EMHotelPaymentTypes Payment;
  // Negative for a stay that has already begun.
  int FromDay;  // from today
  int Nights;
  const char* Room;
  bool CheckedIn, CheckedOut;
};

}  // namespace

void FillHotelStaysCompany(TzvDemoContext& context) {
  TzvDefaultDatabase& db = context.Database;
  const int32_t hotel = EMResourceGroupOwnerRecId(db, "HOT1", false);
  if (hotel == 0) return;
  const std::shared_ptr<IHotelService> service = GetDefaultServicesRegistry().GetHotelService(db);
  // The room rows need another interface of the same service object. The pointer owns nothing, so
  // service has to outlive it, and it is null when the object lacks that interface, which is
  // tested below before any use.
  auto* roomTypes = dynamic_cast<IHotelRoomBookingService*>(service.get());
  const auto setups = service->GetRoomTypeOptionSelectionList(hotel, "DBL", true, "", 0);
  if (roomTypes == nullptr || setups->Count() == 0) return;
  // The first set-up offered serves all three stays, both for the request and for the room given.
  const THotelroomOptionSelectionPriceRef setup = setups->GetOptionSelection(0);
  const double today = std::trunc(LocalNow());

  const TStay stays[] = {
      {kDemoPrepaidStayName, _cbEMHptPrepaied, 7, 2, kDemoPrepaidStayRoom, false, false},
      {kDemoCheckedInStayName, _cbEMHptPayOnCheckout, 0, 3, kDemoCheckedInStayRoom, true, false},
      {kDemoCheckedOutStayName, _cbEMHptPutOnCustomerBill, -3, 2, kDemoCheckedOutStayRoom, true, true},
  };
  RunInTransaction(&db, [&] {
    for (const TStay& stay : stays) {
      // For the departed stay this gives from = today - 3 and to = today - 3 + 2, which is
      // yesterday; the prepaid one runs from today + 7 to today + 9.
      const double from = today + stay.FromDay, to = from + stay.Nights;
      int32_t recordId = 0;
      std::string number;
      // Fills in the record id and number that the head, room row, guest and front desk calls
      // below all refer to.
      service->CreateNewHotelBooking(recordId, number);
      THotelBooking booking;
      booking.RecordId = recordId;
      booking.SetBookingNumber(number);
      booking.SetHotelNumber("HOT1");
      booking.BookingName = stay.Name;
      booking.FromDate = from;
      booking.ToDate = to;
      booking.PaymentType = stay.Payment;
      booking.OneInvoiceForAllRooms = true;
      booking.SeperateExtrasInvoice = true;
      // Only the stay on account names a customer, the one its bill goes to.
      if (stay.Payment == _cbEMHptPutOnCustomerBill) booking.SetCustomerNumber(kDemoCustomerAndMember);
      auto rooms = std::make_unique<THotelRoomBookings>(roomTypes);
      auto dbl = std::make_unique<THotelRoomBooking>(roomTypes);
      dbl->RoomTypeId = "DBL";
      dbl->HotelId = hotel;
      dbl->BookingNumber = number;
      dbl->SetFromDate(from);
      dbl->SetToDate(to);
      dbl->SetHotelService(service.get());
      dbl->SetNumberOfRoomsRequested(setup, 1);
      dbl->SetRequested(1);
      // Add takes the row over and leaves dbl empty, so the row is reached through this reference
      // from here on. The list is then moved into the booking, and it is reached through
      // booking.RoomBookings() afterwards.
      THotelRoomBooking& room = rooms->Add(std::move(dbl));
      booking.SetRoomBookings(std::move(rooms));
      booking.RoomBookings()->SetGuestList(&booking.GuestList());
      booking.GuestList().AddGuest(new THotelGuest(THotelGuestValues{.FullName = stay.Name, .CountryCode = "IS",
          .RoomId = stay.Room, .BookingNumber = number, .ArrivalDate = from, .CheckoutDate = to, .HotelId = hotel,
          .BookingRecId = recordId, .Db = &db}));
      if (stay.Payment == _cbEMHptPrepaied) {
        // Booked and given its room first, the new prepaid stay is billed as it is stored; the
        // party asked for a second double room, which waits.
        room.ReserveRooms();
        // The room must be given before StoreHotelBooking below, since the bill is made during
        // that call.
        room.Allocate(number, stay.Room, setup->GetRecordId(), from, to, "");
        auto waiting = std::make_unique<TWaitListBooking>();
        waiting->ResourceOwnerRecId = hotel;
        waiting->BookingNumber = number;
        waiting->ResourceGroupId = "DBL";
        waiting->ResourceGroupCount = 1;
        waiting->ParticipantCount = 2;
        waiting->NumberOfDays = stay.Nights;
        waiting->RegisterDate = waiting->BookingDate = today;
        waiting->ArrivalDate = from;
        waiting->DepartureDate = to;
        booking.RoomBookings()->AddWaitListBooking(std::move(waiting));
        service->StoreHotelBooking(booking, _cbEMRsConfirmed, {.NewBooking = true});
      } else {
        // Here the order is the reverse of the prepaid branch: the booking is confirmed first and
        // the room given afterwards. The check-in below names that room, so the allocation has to
        // come before it.
        service->ConfirmHotelBooking(booking);
        room.Allocate(number, stay.Room, setup->GetRecordId(), from, to, "");
      }
      // Whole days are midnights, so 15.0 / 24 makes it three in the afternoon of the first day.
      // The departed stay has both flags set and passes through check-in before check-out.
      if (stay.CheckedIn) service->CheckInRoom(number, hotel, stay.Room, from + 15.0 / 24);
      // Eleven in the morning of the last day, which for the departed stay is yesterday.
      if (stay.CheckedOut) service->CheckoutRoom(number, hotel, stay.Room, to + 11.0 / 24);
    }
  });
}

}  // namespace zv
