// Two stored bookings of one hotel merged into one: the target takes over the source's room-type
// bookings and their price set-ups (rooms requested and reserved, and for a confirmed target
// confirmed too), its period widened to cover both. The source keeps its head, guests and sale
// lines and gives up its room-type bookings, so that no room is held twice. The source's rooms
// given up, the target stored and its grown room-type bookings booked are one transaction; what
// the target held already (its guests, its extra costs with their sale lines) is written no
// second time. The listeners hear of
// the target after the commit; a refusal or a failure writes nothing and tells no one.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "booking/hotel_booking.h"
#include "booking/hotel_option_selections.h"
#include "booking/hotel_room_bookings.h"
#include "booking/hotel_service.h"
#include "foundation/user_texts.h"
#include "tables/em/em_booking_rooms.h"

namespace zv {

namespace {

[[noreturn]] void RaiseMergeRefusal(std::string_view text, std::initializer_list<FormatArg> args, int number) {
  throw EHotelServiceException(zvFormatString(text, args, number));
}

// The target's room-type booking of the source's room type over exactly its period; one is made
// (not stored yet) when the target has none.
THotelRoomBooking& MergeTargetRoomBooking(THotelServiceImpl& service, THotelBooking& target,
                                          const THotelRoomBooking& source) {
  THotelRoomBookings& rooms = *target.RoomBookings();
  if (THotelRoomBooking* found = rooms.GetBookingByRoomTypeId(source.RoomTypeId, source.FromDate(), source.ToDate()))
    return *found;
  auto made = std::make_unique<THotelRoomBooking>(&service);
  made->RoomTypeId = source.RoomTypeId;
  made->RoomTypeDescription = source.RoomTypeDescription;
  made->SetFromDate(source.FromDate());
  made->SetToDate(source.ToDate());
  made->HotelId = source.HotelId;
  made->LabelColor = source.LabelColor;
  made->BookingNumber = target.BookingNumber();
  made->SetHotelService(&service);
  return rooms.Add(std::move(made));
}

}  // namespace

void THotelServiceImpl::MergeBookings(const std::string& bookingNumberFrom, const std::string& bookingNumberTo) {
  // Both bookings as they stand under their holds: a merge another desk has just made of either
  // is committed by then, and the source's room-type bookings it gave up are not given up twice.
  Write({.Numbers = {bookingNumberFrom, bookingNumberTo}}, [&] {
    // One booking under two spellings (letter case, trailing blanks) is the same booking too.
    const int32_t fromId = GetEMBookingIdOf(bookingNumberFrom);
    const int32_t toId = GetEMBookingIdOf(bookingNumberTo);
    if (bookingNumberFrom == bookingNumberTo || (fromId != -1 && fromId == toId))
      RaiseMergeRefusal("Sama bókunarnúmer fyrir bókun frá og til (%s)", {bookingNumberFrom}, 3033172);
    if (fromId == -1) RaiseMergeRefusal("Finn ekki bókun númer %s", {bookingNumberFrom}, 3033173);
    if (toId == -1) RaiseMergeRefusal("Finn ekki bókun númer %s", {bookingNumberTo}, 3033174);
    // The merge gives up the source's rooms: a stay begun or ended on them (a guest in his room, a
    // stay's history) keeps its booking, as the booking's delete keeps it.
    if (std::string inUse; !EMBooking_CanDeleteHotelBooking(GetDatabase(), fromId, inUse))
      throw EHotelServiceException(inUse);
    const std::unique_ptr<THotelBooking> source = GetHotelBooking(bookingNumberFrom);
    const std::unique_ptr<THotelBooking> target = GetHotelBooking(bookingNumberTo);
    if (source->HotelNumber() != target->HotelNumber())
      RaiseMergeRefusal("Ekki er hægt að sameina bókanir af mismunandi hótelum", {}, 3032122);

    target->FromDate = std::min(target->FromDate, source->FromDate);
    target->ToDate = std::max(target->ToDate, source->ToDate);
    target->NumberOfNights = static_cast<int32_t>(std::trunc(target->ToDate) - std::trunc(target->FromDate));
    target->RoomBookings()->FromDate = target->FromDate;
    target->RoomBookings()->ToDate = target->ToDate;

    // The target's rooms keep the status its confirmation gives them, the merged ones with them.
    const bool confirmed = target->ConfirmationStatus == _cbEMBookingConfirmationStatusConfirmed;
    const TComboBox_EMReservationStatus status = confirmed ? _cbEMRsConfirmed : _cbEMRsReserved;
    std::vector<THotelRoomBooking*> grown;
    const THotelRoomBookings& sourceRooms = *source->RoomBookings();
    for (int i = 0; i < sourceRooms.Count(); ++i) {
      const THotelRoomBooking& from = sourceRooms.GetBooking(i);
      // A room-type booking left with nothing booked brings nothing.
      if (from.Requested() == 0 && from.Reserved() == 0) continue;
      THotelRoomBooking& to = MergeTargetRoomBooking(*this, *target, from);
      to.SetRequested(to.Requested() + from.Requested());
      to.SetReserved(to.Reserved() + from.Reserved());
      if (confirmed) to.Confirmed += from.Reserved();
      const THoteRoomBookingOptionSelectionList& selections = from.GetHoteRoomBookingOptionSelectionList();
      for (int k = 0; k < selections.Count(); ++k) {
        const THoteRoomBookingOptionSelection& s = selections.GetSelection(k);
        THoteRoomBookingOptionSelection* into = to.GetSelectionByRecordId(s.GetPriceRecID(), s.GetFromDate(), s.GetToDate());
        if (into == nullptr) {
          // The set-up as the target's customer has it on the selection's first day.
          auto made = THoteRoomBookingOptionSelection::CreateNew(
              GetRoomOptionSelection(s.GetPriceRecID(), target->CustomerNumber(), s.GetFromDate()), 0, 0, &to,
              s.GetFromDate(), s.GetToDate());
          into = made.get();
          to.AddRoomOptionSelection(std::move(made));
        }
        into->SetNumberOfRoomsReserved(into->Reserved() + s.Reserved());
        into->SetNumberOfRoomsRequested(into->Requested() + s.Requested());
      }
      to.ReservationStatus = status;
      to.ConfirmationDeadline = target->ConfirmationDeadline;
      if (std::find(grown.begin(), grown.end(), &to) == grown.end()) grown.push_back(&to);
    }

    // Each room is held once: the source gives up the room-type bookings the target takes over
    // (their rows, rooms and guests' rooms) before the target books them.
    THotelRoomBookings& given = *source->RoomBookings();
    for (int i = 0; i < given.Count(); ++i)
      if (given.GetBooking(i).RecordId() != -1) CancelHotelroomBooking(given.GetBooking(i), -1);
    // Extra costs read back carry their sale lines' ids: storing writes none of them again.
    StoreHotelBooking(*target, status, {});
    // The grown and the new room-type bookings booked with their counts, their selection rows
    // under the resource bookings they get.
    for (THotelRoomBooking* rooms : grown) ReserveRooms(*rooms);
  });
}

}  // namespace zv
