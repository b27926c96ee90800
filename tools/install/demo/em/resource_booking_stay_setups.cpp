/*
 * Books the demo's named hotel stays under the first set-up of each room type they use. It gathers
 * the booking numbers by name, then goes through each stay's room-type rows in one transaction.
 * For each row the hotel service stores an option selection, and the single rooms under the row
 * are then given the same set-up id. One table object with one range serves both the reading and
 * the editing, so the room-type rows are copied to memory before the cursor is moved again.
 */
#include "tools/install/demo/em/resource_booking_stay_setups.h"

#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "booking/hotel_option_selections.h"
#include "booking/hotel_prices.h"
#include "booking/hotel_room_bookings.h"
#include "booking/services_registry.h"
#include "dataset/variant.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "lookups/event_lookups.h"
#include "tables/base/base_transaction.h"
#include "tables/em/em_booking.h"
#include "tables/em/em_booking_types.h"
#include "tables/em/em_resources.h"
#include "tools/install/demo/em/hotel_statistics.h"
#include "tools/install/demo/em/resource_bookings.h"
#include "tools/install/demo_steps.h"

namespace zv {

namespace {

// A room-type row of a stay and how many rooms are given out under it.
struct TStaySetupRoomType {
  // The RecordId is both the owner of the stored selection and the master id by which the row's
  // single rooms are found.
  int32_t RecordId;
  std::string Group;
  double From, To;
  // Reserved is the number of rooms booked on the row, Rooms the number of single rooms linked
  // under it. A row of two rooms with one given out holds 2 and 1.
  int32_t Reserved, Rooms;
};

}  // namespace

void FillResourceBookingStaySetupsCompany(TzvDemoContext& context) {
  TzvDefaultDatabase& db = context.Database;
  const int32_t hotel = EMResourceGroupOwnerRecId(db, "HOT1", false);
  if (hotel == 0) return;
  const std::shared_ptr<IHotelService> service = GetDefaultServicesRegistry().GetHotelService(db);
  std::vector<std::string> numbers;
  {
    // Only the numbers leave this block, so the bookings table is closed before the transaction
    // starts.
    _TTableEMBooking bookings(&db);
    bookings.Open();
    std::vector<std::string> names(std::begin(kDemoResourceBookingStayNames), std::end(kDemoResourceBookingStayNames));
    names.insert(names.end(), std::begin(kDemoStatisticsStayNames), std::end(kDemoStatisticsStayNames));
    for (bookings.First(); !bookings.Eof(); bookings.Next())
      for (const std::string& name : names)
        if (bookings.Obj().Name->AsString() == name && bookings.Obj().BookingType->AsInteger() == kEMKindHotel)
          numbers.push_back(bookings.Obj().BookingNumber->AsString());
  }
  RunInTransaction(&db, [&] {
    _TTableEMResourceBooking rows(&db);
    rows.BookingType = kEMKindHotel;
    rows.Open();
    rows.SetIndexNumber(kEMResourceBookingsByBooking);
    for (const std::string& number : numbers) {
      rows.SetRange({Variant(number)}, {Variant(number)});
      std::vector<TStaySetupRoomType> roomTypes;
      // Rows of another owner, such as the meeting room booked by the first guest, are passed over
      // by the hotel test, and single rooms by the master test, since theirs is not -1.
      for (rows.First(); !rows.Eof(); rows.Next())
        if (rows.FieldByNameZv("ResourceOwnerRecId")->AsInteger() == hotel &&
            rows.FieldByNameZv("ResourceLinkMasterRecId")->AsInteger() == -1)
          roomTypes.push_back({rows.FieldByNameZv("RecordId")->AsInteger(), rows.FieldByNameZv("GroupId")->AsString(),
                               rows.FieldByNameZv("DateFrom")->AsFloat(), rows.FieldByNameZv("DateTo")->AsFloat(),
                               rows.FieldByNameZv("NumberOfResourcesReserved")->AsInteger(),
                               rows.FieldByNameZv("ResourceLinkCount")->AsInteger()});
      for (const TStaySetupRoomType& type : roomTypes) {
        const auto setups = service->GetRoomTypeOptionSelectionList(hotel, type.Group, true, "", 0);
        // A room type without a set-up keeps its rows as they are. The test also guards the read
        // of selection 0 below.
        if (setups->Count() == 0) continue;
        const THotelroomOptionSelectionPriceRef setup = setups->GetOptionSelection(0);
        // This booking is built in memory only to carry the row's id, dates and room type to the
        // service; just its list of selections is handed over to be stored.
        THotelRoomBooking owner(nullptr);
        owner.SetRecordId(type.RecordId);
        owner.BookingNumber = number;
        owner.RoomTypeId = type.Group;
        owner.SetFromDate(type.From);
        owner.SetToDate(type.To);
        owner.AddRoomOptionSelection(THoteRoomBookingOptionSelection::CreateNew(setup, type.Reserved, type.Rooms,
                                                                                &owner, type.From, type.To));
        service->PersistHoteRoomBookingOptionSelectionList(owner.GetHoteRoomBookingOptionSelectionList());
        // Its rooms are given out under the set-up.
        for (rows.First(); !rows.Eof(); rows.Next()) {
          if (rows.FieldByNameZv("ResourceLinkMasterRecId")->AsInteger() != type.RecordId) continue;
          rows.Edit();
          rows.FieldByNameZv("PriceRecId")->SetAsInteger(setup->GetRecordId());
          rows.Post();
        }
      }
      // The range is dropped before the next stay sets its own.
      rows.CancelRange();
    }
  });
}

}  // namespace zv
