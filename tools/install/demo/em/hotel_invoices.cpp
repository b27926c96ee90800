#include "tools/install/demo/em/hotel_invoices.h"

#include <cmath>
#include <memory>
#include <string>

#include "booking/hotel_booking.h"
#include "booking/hotel_guests.h"
#include "booking/hotel_prices.h"
#include "booking/hotel_room_bookings.h"
#include "booking/services_registry.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/date_time.h"
#include "lookups/event_lookups.h"
#include "lookups/general_lookups.h"
#include "tables/base/base_transaction.h"
#include "tables/em/em_booking_types.h"
#include "tools/install/demo/em/hotel_stays.h"
#include "tools/install/demo_steps.h"
#include "tools/install/installation_maker.h"

namespace zv {

namespace {

constexpr const char* kDemoHotelDepartment = "02";

// The number of the hotel booking of that name; empty when there is none.
std::string HotelInvoiceBookingNumber(TzvDefaultDatabase& db, const std::string& name) {
  TzvTable& bookings = db.SharedTable(IDTABLEEMBOOKING);
  bookings.CancelRange();
  bookings.SetIndexNumber(0);
  for (bookings.First(); !bookings.Eof(); bookings.Next())
    if (bookings.FieldByNameZv("Name")->AsString() == name &&
        bookings.FieldByNameZv("BookingType")->AsInteger() == kEMKindHotel)
      return bookings.FieldByNameZv("BookingNumber")->AsString();
  return "";
}

// A double room at the hotel's first set-up, paid at check-out: booked, confirmed, given its room,
// checked in in the afternoon of its first day and out in the morning of its last; the desk bills
// its nights at check-out. Answers the booking's number.
std::string HotelInvoicePosStay(IHotelService& service, IHotelRoomBookingService& roomTypes,
                                const THotelroomOptionSelectionPriceRef& setup, int32_t hotel, double from,
                                double to) {
  int32_t recordId = 0;
  std::string number;
  service.CreateNewHotelBooking(recordId, number);
  THotelBooking booking;
  booking.RecordId = recordId;
  booking.SetBookingNumber(number);
  booking.SetHotelNumber("HOT1");
  booking.BookingName = kDemoPosStayName;
  booking.FromDate = from;
  booking.ToDate = to;
  booking.PaymentType = _cbEMHptPayOnCheckout;
  booking.OneInvoiceForAllRooms = true;
  auto rooms = std::make_unique<THotelRoomBookings>(&roomTypes);
  auto dbl = std::make_unique<THotelRoomBooking>(&roomTypes);
  dbl->RoomTypeId = "DBL";
  dbl->HotelId = hotel;
  dbl->BookingNumber = number;
  dbl->SetFromDate(from);
  dbl->SetToDate(to);
  dbl->SetHotelService(&service);
  dbl->SetNumberOfRoomsRequested(setup, 1);
  dbl->SetRequested(1);
  THotelRoomBooking& room = rooms->Add(std::move(dbl));
  booking.SetRoomBookings(std::move(rooms));
  booking.RoomBookings()->SetGuestList(&booking.GuestList());
  booking.GuestList().AddGuest(new THotelGuest(THotelGuestValues{.FullName = kDemoPosStayName, .CountryCode = "IS",
      .RoomId = kDemoPosStayRoom, .BookingNumber = number, .ArrivalDate = from, .CheckoutDate = to, .HotelId = hotel,
      .BookingRecId = recordId, .Db = &service.GetDatabase()}));
  service.ConfirmHotelBooking(booking);
  room.Allocate(number, kDemoPosStayRoom, setup->GetRecordId(), from, to, "");
  service.CheckInRoom(number, hotel, kDemoPosStayRoom, from + 15.0 / 24);
  service.CheckoutRoom(number, hotel, kDemoPosStayRoom, to + 11.0 / 24);
  return number;
}

}  // namespace

void FillHotelInvoicesCompany(TzvDemoContext& context) {
  // The demo company's hotel: its departments and its sales posting are the ones the invoices need.
  if (context.Company.CompanyId != "VH") return;
  TzvDefaultDatabase& db = context.Database;
  const int32_t hotel = EMResourceGroupOwnerRecId(db, "HOT1", false);
  const std::string onAccount = HotelInvoiceBookingNumber(db, kDemoCheckedOutStayName);
  if (hotel == 0 || onAccount.empty()) return;
  const std::shared_ptr<IHotelService> service = GetDefaultServicesRegistry().GetHotelService(db);
  const std::shared_ptr<IEMInvoiceService> invoices = GetDefaultServicesRegistry().GetInvoiceService(db);
  auto* roomTypes = dynamic_cast<IHotelRoomBookingService*>(service.get());
  const auto setups = service->GetRoomTypeOptionSelectionList(hotel, "DBL", true, "", 0);
  if (roomTypes == nullptr || setups->Count() == 0) return;
  const double today = std::trunc(LocalNow());
  // The hotel's sales go to the sales department where the company has it (the demo's sales lines
  // must name one there).
  if (Dim1Exists(db, kDemoHotelDepartment, false) && EMResourceGroupOwnerExists(db, "HOT1", false)) {
    TzvTable& owners = db.SharedTable(IDTABLEEMRESOURCEGROUPOwner);
    if (owners.FieldByNameZv("Dim1")->AsString().empty()) {
      owners.Edit();
      owners.FieldByNameZv("Dim1")->SetAsString(kDemoHotelDepartment);
      owners.Post();
    }
  }

  // The stay on account, its room checked out: billed to the booking's customer as its invoicing
  // asks (the whole booking, the extras apart when the booking says so).
  bool separateExtras = false, oneForAllRooms = false;
  if (invoices->ShouldCreateInvoiceOnCheckout(onAccount, separateExtras, oneForAllRooms, false)) {
    const std::string room = oneForAllRooms ? "" : kDemoCheckedOutStayRoom;
    invoices->CreateHotelInvoice(onAccount, true, !separateExtras, room, "", -1);
    if (separateExtras) invoices->CreateHotelInvoice(onAccount, false, true, room, "", -1);
  }

  // A guest who paid at the desk when she left this morning: her nights go to the point of sale.
  std::string paidAtDesk;
  RunInTransaction(&db, [&] {
    paidAtDesk = HotelInvoicePosStay(*service, *roomTypes, setups->GetOptionSelection(0), hotel,
                                     today - kDemoPosStayNights, today);
  });
  invoices->CreateZvPosInvoice(paidAtDesk, true, true, "");
}

}  // namespace zv
