/*
 * Writes two hotel stays in the double room type, each with its booking, room, nightly prices and
 * guests. For each stay a booking is made first, then a row for the room type, then one for the
 * room itself under it; the identifiers returned on the way tie the later records together. Both
 * stays share the hotel's first double-room set-up, and all writing happens in one transaction.
 * Without the hotel or such a set-up nothing is written.
 */
#include "tools/install/demo/em/hotel_bookings.h"

#include <memory>
#include <string>
#include <vector>

#include "booking/hotel_guests.h"
#include "booking/hotel_prices.h"
#include "booking/hotel_room_bookings.h"
#include "booking/services_registry.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/date_time.h"
#include "lookups/event_lookups.h"
#include "tables/base/base_transaction.h"
#include "tables/em/em_resources.h"
#include "tables/ge/memo_services.h"
#include "tools/install/demo/em/resource_bookings.h"
#include "tools/install/demo_steps.h"

namespace zv {

namespace {

constexpr int32_t kHotelBookingAllDay = 1;  // calendar option of a whole-day booking

// One stay to book. From is the arrival day and Nights gives the departure: 6 July and 3 nights
// end on 9 July. A null Memo means that no memo is written.
struct THotelBookingStay {
  const char* Name;
  double From;
  int Nights;
  const char* RoomType;
  const char* Room;
  std::vector<const char*> Guests;
  const char* Memo;
};

}  // namespace

void FillHotelBookingsCompany(TzvDemoContext& context) {
  TzvDefaultDatabase& db = context.Database;
  const int32_t hotel = EMResourceGroupOwnerRecId(db, "HOT1", false);
  if (hotel == 0) return;
  const std::shared_ptr<IHotelService> service = GetDefaultServicesRegistry().GetHotelService(db);
  const std::shared_ptr<IResourceBookingService> rooms = GetDefaultServicesRegistry().GetResourceBookingService(db);
  // The double rooms' set-up.
  const auto setups = service->GetRoomTypeOptionSelectionList(hotel, "DBL", true, "", 0);
  // An empty list ends the step here, because the first set-up is taken without a further check.
  if (setups->Count() == 0) return;
  const THotelroomOptionSelectionPriceRef setup = setups->GetOptionSelection(0);

  const THotelBookingStay stays[] = {
      {kDemoSingleStayName, EncodeDate(2026, 7, 6), 3, "DBL", kDemoSingleStayRoom, {kDemoSingleStayName}, nullptr},
      {kDemoDoubleStayName, EncodeDate(2026, 7, 9), 3, "DBL", kDemoDoubleStayRoom, {"Anna Smith", "John Smith"},
       "Koma seint að kvöldi, um miðnætti."},
  };
  RunInTransaction(&db, [&] {
    for (const THotelBookingStay& stay : stays) {
      const double to = stay.From + stay.Nights;
      // Filled in by the call below; the guests and the memo are attached to the booking through
      // this id.
      int32_t bookingId = 0;
      const std::string number = NewDemoHotelBooking(db, stay.Name, stay.From, to, bookingId);
      TEMBookResourceRequest request;
      request.BookingNumber = number;
      request.ResourceTypeId = stay.RoomType;
      request.TimeOption = kHotelBookingAllDay;
      request.FromTime = stay.From;
      request.ToTime = to;
      request.NumberOfResourcesReserved = request.NumberOfResourcesConfirmed = 1;
      request.Status = kEMReservationConfirmed;
      request.MaxResourceLinkCount = -1;
      request.MasterRecId = -1;
      request.ResourceOwnerRecId = hotel;
      request.RecordId = -1;  // new rows
      // The first call books one room of the type. The row it returns becomes the parent of the
      // room's row and the owner of the set-up and its prices.
      const int32_t typeRow = rooms->BookResource(request);
      // The room is counted by its room type's row, as the hotel service allocates it.
      request.ResourceId = stay.Room;
      // Zero, because the type's row already counts the room: 1 + 0 gives one room, where another
      // 1 would give two.
      request.NumberOfResourcesReserved = request.NumberOfResourcesConfirmed = 0;
      request.MasterRecId = typeRow;
      request.PriceRecId = setup->GetRecordId();
      request.MaxResourceLinkCount = setup->GetMaxGuests();
      rooms->BookResource(request);

      // The room's set-up with one dated price a night, the room allocated under it.
      THotelRoomBooking owner(nullptr);
      // This object only carries the type row's id and the booking number to the set-up, so it is
      // made without a service.
      owner.SetRecordId(typeRow);
      owner.BookingNumber = number;
      auto prices = std::make_unique<TResourceBookingPriceList>();
      double withTax = 0, withoutTax = 0;
      if (setup->GetPrices()->Count() > 0) {
        const THotelRoomPrice& p = *setup->GetPrices()->GetHotelroomPrice(0);
        // Each price covers one night, its end being the next one's start: for 6 July they run 6
        // to 7, 7 to 8 and 8 to 9 July.
        for (int n = 0; n < stay.Nights; ++n)
          prices->Add(TResourceBookingPrice(number, typeRow, -1, p.GetPriceWithoutTax(), p.GetPriceWithTax(),
                                            stay.From + n, stay.From + n + 1, p.GetItemCode(), "", 1,
                                            p.GetPriceWithoutTax(), p.GetPriceWithTax()));
        // The totals are the nightly price times the nights, matching the dated prices. With no
        // price in the set-up they stay 0 and the list stays empty.
        withTax = p.GetPriceWithTax() * stay.Nights;
        withoutTax = p.GetPriceWithoutTax() * stay.Nights;
      }
      owner.AddRoomOptionSelection(THoteRoomBookingOptionSelection::CreateNew(
          setup, 1, 1, &owner, stay.From, to, std::move(prices), withoutTax, withTax));
      service->PersistHoteRoomBookingOptionSelectionList(owner.GetHoteRoomBookingOptionSelectionList());

      THotelGuestList guests(true);
      // The guests share the room and the dates. The booking's own name is not added, so the
      // second stay has two guests besides the name it is booked under.
      for (const char* name : stay.Guests)
        guests.AddGuest(new THotelGuest(THotelGuestValues{.FullName = name, .CountryCode = "IS", .RoomId = stay.Room,
            .BookingNumber = number, .ArrivalDate = stay.From, .CheckoutDate = to, .HotelId = hotel,
            .BookingRecId = bookingId, .Db = &db}));
      service->persistGuestList(bookingId, guests);
      if (stay.Memo != nullptr) InsertUpdateGeMemo(db, IDTABLEEMBOOKING, bookingId, 0, 0, stay.Memo, "Minnisbók", 0);
    }
  });
}

}  // namespace zv
