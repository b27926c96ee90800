// Changes of a stored hotel booking: one allocated room moved to new dates or another price
// set-up, and a room-type booking given new dates, another set-up or another room count. The
// resource booking service changes the resource bookings; the selection rows (set-up and period
// of a room-type booking, with their room counts) and their dated prices are kept in step here,
// in the same transaction.
#include <algorithm>
#include <utility>
#include <vector>

#include "booking/hotel_service.h"
#include "booking/resource_booking_rows.h"
#include "dataset/variant.h"
#include "engine/table_state.h"
#include "facade/default_database.h"
#include "foundation/date_format.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "tables/em/em_booking_prices.h"
#include "tables/em/em_least_tables.h"
#include "tables/em/em_resources.h"

namespace zv {

using namespace rbrow;

namespace {

using TCursor = THotelServiceImpl::TCursor;

[[noreturn]] void HotelBookingChangesRaise(std::string_view text, std::initializer_list<FormatArg> args, int number) {
  throw EHotelServiceException(zvFormatString(text, args, number));
}

std::string HotelBookingChangesDateTimeText(double v) { return FormatDateTime("ddddd hh:nn", v); }

// The selection row of (room-type booking, set-up, period); the table stands on it when found.
bool FindSelection(TzvTable& rows, int32_t roomTypeBooking, int32_t setup, double from, double to) {
  return rows.Findkey({Variant(roomTypeBooking), Variant(setup), Variant(from), Variant(to)});
}

// The selection row a room given under (room-type booking, set-up) over [from, to) was counted on;
// the table stands on it when found. A room given the row's whole period is found by the whole key.
// One given part of it (a stay split between two rooms, or cut short) was allocated on the row of
// its set-up whose period holds its own, and failing that on the set-up's first row, as the
// allocation takes it.
bool FindRoomSelection(TzvTable& rows, int32_t roomTypeBooking, int32_t setup, double from, double to) {
  if (FindSelection(rows, roomTypeBooking, setup, from, to)) return true;
  bool found = false, holds = false;
  double rowFrom = 0, rowTo = 0;
  {
    TzvTableState state(rows);
    state.Range({Variant(roomTypeBooking), Variant(setup)}, {Variant(roomTypeBooking), Variant(setup)});
    for (rows.First(); !rows.Eof() && !holds; rows.Next()) {
      holds = D(rows, "AllocateFrom") <= from && to <= D(rows, "AllocateTo");
      if (found && !holds) continue;
      found = true;
      rowFrom = D(rows, "AllocateFrom");
      rowTo = D(rows, "AllocateTo");
    }
  }
  return found && FindSelection(rows, roomTypeBooking, setup, rowFrom, rowTo);
}

// The row's room count and allocated rooms grow by the deltas (never below 0).
void Grow(TzvTable& rows, int32_t rooms, int32_t allocated) {
  SetI(rows, "RoomCount", std::max(0, I(rows, "RoomCount") + rooms));
  SetI(rows, "Allocated", std::max(0, I(rows, "Allocated") + allocated));
}

void WriteSelection(TzvTable& rows, int32_t roomTypeBooking, int32_t setup, double from, double to, int32_t rooms,
                    int32_t allocated) {
  SetI(rows, "ResourceBookingRecId", roomTypeBooking);
  SetI(rows, "HotelRoomPriceRecId", setup);
  SetD(rows, "AllocateFrom", from);
  SetD(rows, "AllocateTo", to);
  SetI(rows, "RoomCount", rooms);
  SetI(rows, "Allocated", allocated);
}

// The dated prices of a selection row by record id, each with its stored values.
using TPriceRows = std::vector<std::pair<int32_t, std::vector<std::pair<std::string, Variant>>>>;

TPriceRows SelectionPrices(TzvTable& prices, int32_t roomTypeBooking, int32_t row) {
  TPriceRows rows;
  TzvTableState state(prices);
  state.Index(kEMResourceBookingPricesByResourceBooking)
      .Range({Variant(roomTypeBooking), Variant(row)}, {Variant(roomTypeBooking), Variant(row)});
  for (prices.First(); !prices.Eof(); prices.Next()) rows.emplace_back(I(prices, "RecordId"), RowValues(prices));
  return rows;
}

// The prices go to the selection row and its period: moved one by one by record id (the move
// changes the key they were read on); one deleted meanwhile with its selection row is written
// again.
void MovePrices(TzvTable& prices, const TPriceRows& rows, int32_t roomTypeBooking, int32_t row, double from,
                double to) {
  TzvTableState state(prices);
  state.Index(kKeyByRecordId);
  for (const auto& [id, values] : rows) {
    if (prices.Findkey({Variant(id)}))
      prices.Edit();
    else
      InsertCopy(prices, values);
    SetI(prices, "ResourceBookingRecID", roomTypeBooking);
    SetI(prices, "SubResourceBookingRecID", row);
    SetD(prices, "DateFrom", from);
    SetD(prices, "DateTo", to);
    prices.Post();
  }
}

}  // namespace

int32_t THotelServiceImpl::ChangeHotelRoomBooking(int32_t ResourceBookingRecID, int32_t PriceRecID, double NewDateFrom,
                                                  double NewDateTo, const std::string& ExtraDesc, int32_t LabelColor) {
  int32_t result = 0;
  // The room as it stands under its booking's hold: another desk's move of it is committed by then.
  Write({.ResourceBookings = {ResourceBookingRecID}}, [&] {
    int32_t hotelId = 0, roomTypeBooking = 0, oldSetup = 0;
    std::string bookingNumber, room;
    double oldFrom = 0, oldTo = 0;
    {
      TzvTable& rb = Table(TCursor::ResourceBookings);
      TzvTableState state(rb);
      state.Index(kKeyByRecordId);
      if (!rb.Findkey({Variant(ResourceBookingRecID)}))
        HotelBookingChangesRaise("Finn ekki forðabókun með auðkennið %s", {N(ResourceBookingRecID)}, 3032869);
      hotelId = I(rb, "ResourceOwnerRecId");
      bookingNumber = S(rb, "BookingNumber");
      room = S(rb, "ResourceCode");
      oldFrom = D(rb, "DateFrom");
      oldTo = D(rb, "DateTo");
      roomTypeBooking = I(rb, "ResourceLinkMasterRecId");
      // The room leaves the selection row of the set-up it was booked under, which the move may change.
      oldSetup = I(rb, "PriceRecId");
    }
    TzvTable& rows = Table(TCursor::HotelroomBookings);
    TzvTableState state(rows);
    state.Index(_TTableEMHotelroomBookings::kByResourceBookingRecIdHotelRoomPriceRecIdAllocateFrom);
    TzvTable& prices = Table(TCursor::ResourceBookingPrices);
    // The prices of the room's selection row, which go with the room when the row goes.
    int32_t oldRow = 0;
    TPriceRows oldPrices;
    if (FindRoomSelection(rows, roomTypeBooking, oldSetup, oldFrom, oldTo)) {
      oldRow = I(rows, "RecordId");
      oldPrices = SelectionPrices(prices, roomTypeBooking, oldRow);
    }
    const int32_t reservedBefore = ReservedOf(roomTypeBooking);
    result = fResourceBookingService->ChangeResourceBooking(ResourceBookingRecID, NewDateFrom, NewDateTo, PriceRecID,
                                                            ExtraDesc, LabelColor, true, true);
    // The old selection row gives up the room only as far as its room-type booking did: one that
    // still holds a room given after this one keeps it.
    const int32_t given = result == roomTypeBooking ? 1 : std::min(1, reservedBefore - ReservedOf(roomTypeBooking));
    // The row may have gone with a room-type booking the move emptied.
    bool oldRowGone = true;
    if (FindRoomSelection(rows, roomTypeBooking, oldSetup, oldFrom, oldTo)) {
      rows.Edit();
      Grow(rows, -given, -1);
      rows.Post();
      if (I(rows, "RoomCount") == 0 && I(rows, "Allocated") == 0)
        rows.Delete();
      else
        oldRowGone = false;
    }
    bool newRow = false;
    if (FindSelection(rows, result, PriceRecID, NewDateFrom, NewDateTo)) {
      rows.Edit();
      Grow(rows, 1, 1);
    } else {
      rows.Insert();
      WriteSelection(rows, result, PriceRecID, NewDateFrom, NewDateTo, 1, 1);
      newRow = true;
    }
    rows.Post();
    // A row of the new period that had prices of its own keeps them alone; another set-up's
    // prices are not the new set-up's.
    if (oldRow != 0 && oldRowGone && newRow && oldSetup == PriceRecID)
      MovePrices(prices, oldPrices, result, I(rows, "RecordId"), NewDateFrom, NewDateTo);
    RoomChanged(hotelId, bookingNumber, room, ResourceBookingRecID);
  });
  return result;
}

int32_t THotelServiceImpl::ReservedOf(int32_t roomTypeBooking) {
  TzvTable& rb = Table(TCursor::ResourceBookings);
  TzvTableState state(rb);
  state.Index(kKeyByRecordId);
  return rb.Findkey({Variant(roomTypeBooking)}) ? I(rb, "NumberOfResourcesReserved") : 0;
}

// The rooms given under the room-type booking on the set-up are counted as they stand under its
// hold: a count from a desk's picture read before another desk allocated would leave rooms given
// beyond what the booking reserves.
void THotelServiceImpl::RefuseCountBelowRoomsGiven(int32_t roomTypeBooking, int32_t setup, int32_t rooms,
                                                   const std::string& bookingNumber, const std::string& roomType) {
  TzvTable& rb = Table(TCursor::ResourceBookings_KEY20);
  TzvTableState state(rb);
  state.Index(kEMResourceBookingsByMaster).Range({Variant(roomTypeBooking)}, {Variant(roomTypeBooking)});
  int32_t given = 0;
  for (rb.First(); !rb.Eof(); rb.Next())
    if (I(rb, "PriceRecId") == setup && !IsEmptyString(S(rb, "ResourceCode"))) ++given;
  if (given > rooms)
    HotelBookingChangesRaise("Búið er að úthluta %s herbergjum af tegund %s á bókun %s; fjöldi herbergja má ekki vera minni",
                             {N(given), roomType, bookingNumber}, 0);
}

int32_t THotelServiceImpl::ChangeHotelRoomTypeBooking(int32_t ResourceBookingRecID, int32_t PriceRecID,
                                                      int32_t OldPriceRecID, double NewDateFrom, double NewDateTo,
                                                      int32_t NewReservation, double /*Price*/, int32_t LabelColor) {
  const int32_t R = ResourceBookingRecID, P = PriceRecID, OP = OldPriceRecID, rooms = NewReservation;
  auto& rows = static_cast<_TTableEMHotelroomBookings&>(Table(TCursor::HotelroomBookings));
  int32_t R2 = R;
  // A selection row deleted here leaves its dated prices for the move below.
  TzvTableState keepPrices;
  keepPrices.Switch(rows.DeleteResourceBookingPrices, false);
  // The room-type booking and its selection row as they stand under the booking's hold: the count
  // another desk has just changed is the one this change starts from.
  Write({.ResourceBookings = {R}}, [&] {
    double oldFrom = 0, oldTo = 0;
    {
      TzvTable& rb = Table(TCursor::ResourceBookings);
      TzvTableState state(rb);
      state.Index(kKeyByRecordId);
      if (!rb.Findkey({Variant(R)}))
        HotelBookingChangesRaise("Finn ekki herbergjategundar bókun með auðkennið %s", {N(R)}, 3033098);
      oldFrom = D(rb, "DateFrom");
      oldTo = D(rb, "DateTo");
      RefuseCountBelowRoomsGiven(R, OP, rooms, S(rb, "BookingNumber"), S(rb, "GroupId"));
    }
    int32_t allocated = 0, count = 0, oldRowId = 0;
    {
      TzvTableState state(rows);
      state.Index(_TTableEMHotelroomBookings::kByResourceBookingRecIdHotelRoomPriceRecIdAllocateFrom);
      if (!FindSelection(rows, R, OP, oldFrom, oldTo))
        HotelBookingChangesRaise("Finn ekki herbergjabókun með herbergjategundar bókunar auðkennið %s, verðauðkennið %s, tímabil %s - %s",
              {N(R), N(OP), HotelBookingChangesDateTimeText(oldFrom), HotelBookingChangesDateTimeText(oldTo)}, 3033124);
      allocated = I(rows, "Allocated");
      count = I(rows, "RoomCount");
      oldRowId = I(rows, "RecordId");
    }
    const int32_t A = allocated, C = count;
    // The selection row's dated prices as they stand: a room-type booking emptied into another is
    // deleted by the resource booking service with its selection rows and their prices.
    TzvTable& prices = Table(TCursor::ResourceBookingPrices);
    const TPriceRows priceRows = SelectionPrices(prices, R, oldRowId);
    R2 = fResourceBookingService->ChangeResourceGroupBooking(R, NewDateFrom, NewDateTo, P, OP, rooms, C, LabelColor);
    const bool periodChanged = NewDateFrom != oldFrom || NewDateTo != oldTo;
    int32_t newRowId = oldRowId;
    TzvTableState state(rows);
    state.Index(_TTableEMHotelroomBookings::kByResourceBookingRecIdHotelRoomPriceRecIdAllocateFrom);
    if (OP == P) {
      if (periodChanged) {
        if (R2 != R && FindSelection(rows, R, OP, oldFrom, oldTo)) {
          rows.Edit();
          Grow(rows, -C, -A);
          rows.Post();
          if (I(rows, "RoomCount") == 0) rows.Delete();
        }
        if (FindSelection(rows, R2, P, NewDateFrom, NewDateTo)) {
          rows.Edit();
          Grow(rows, rooms, A);
          rows.Post();
          newRowId = I(rows, "RecordId");
          if (FindSelection(rows, R2, P, oldFrom, oldTo)) rows.Delete();
        } else {
          if (FindSelection(rows, R2, P, oldFrom, oldTo))
            rows.Edit();
          else
            rows.Insert();
          WriteSelection(rows, R2, P, NewDateFrom, NewDateTo, rooms, A);
          rows.Post();
          newRowId = I(rows, "RecordId");
        }
      }
    } else {
      if (FindSelection(rows, R, OP, oldFrom, oldTo)) rows.Delete();
      if (FindSelection(rows, R, P, NewDateFrom, NewDateTo)) {
        rows.Edit();
        Grow(rows, rooms, 0);
      } else {
        if (R2 != R && FindSelection(rows, R2, P, NewDateFrom, NewDateTo))
          rows.Edit();
        else
          rows.Insert();
        WriteSelection(rows, R2, P, NewDateFrom, NewDateTo, rooms, A);
      }
      rows.Post();
      newRowId = I(rows, "RecordId");
    }
    if (rooms != C && FindSelection(rows, R2, P, oldFrom, oldTo)) {
      rows.Edit();
      SetI(rows, "RoomCount", rooms);
      rows.Post();
    }
    if (R2 != R || newRowId != oldRowId || periodChanged)
      MovePrices(prices, priceRows, R2, newRowId, NewDateFrom, NewDateTo);
    // The rooms booked under the room-type booking.
    TzvTable& rb = Table(TCursor::ResourceBookings_KEY20);
    TzvTableState roomState(rb);
    roomState.Index(kEMResourceBookingsByMaster).Range({Variant(R2)}, {Variant(R2)});
    for (rb.First(); !rb.Eof(); rb.Next())
      RoomChanged(I(rb, "ResourceOwnerRecId"), S(rb, "BookingNumber"), S(rb, "ResourceCode"), I(rb, "RecordId"));
  });
  return R2;
}

int32_t THotelServiceImpl::ChangeHotelRoomTypeBooking(int32_t, const std::string&) { return 0; }

}  // namespace zv
