// The hotel service's guests: a booking's guests, the guests of a hotel present or of a period,
// storing a booking's guest list, linking guests to rooms, the counts of guests in the rooms of a
// booking, and the present guests whose room's set-up includes an option.
#include <algorithm>
#include <cmath>
#include <vector>

#include "booking/hotel_guests.h"
#include "booking/hotel_prices.h"
#include "booking/hotel_records.h"
#include "booking/hotel_room_bookings.h"
#include "booking/hotel_service.h"
#include "booking/resource_booking_rows.h"
#include "dataset/variant.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/date_time.h"
#include "foundation/format.h"
#include "foundation/misc_cons.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/event_lookups.h"
#include "tables/base/base_transaction.h"
#include "tables/em/em_booking.h"
#include "tables/em/em_booking_types.h"
#include "tables/em/em_hotel_guests.h"
#include "tables/em/em_least_tables.h"
#include "tables/em/em_participants.h"
#include "tables/em/em_resources.h"

namespace zv {

using namespace rbrow;

namespace {

using TCursor = THotelServiceImpl::TCursor;

// Being noreturn, it can end a branch in the counting methods below, which treat a room missing
// from the booking as an error. AddGuestsToList and CountGuestIn tolerate the same case instead.
[[noreturn]] void RaiseNotAllocated(const std::string& roomId, const std::string& bookingNumber) {
  throw EHotelServiceException(
      zvFormatString("Herbergi %s er ekki úthlutað í bókun %s", {roomId, bookingNumber}, 3025123));
}

}  // namespace

// Returns false when there is no such record and leaves head as it was, so a caller must test the
// result before using any field.
bool THotelServiceImpl::ReadBookingHead(int32_t bookingRecId, TBookingHead& head) {
  TzvTable& t = Table(TCursor::Bookings);
  TzvTableState state(t);
  state.Index(kKeyByRecordId);
  if (!t.Findkey({Variant(bookingRecId)})) return false;
  head.RecordId = bookingRecId;
  head.Number = S(t, "BookingNumber");
  head.DateFrom = D(t, "DateFrom");
  head.DateTo = D(t, "DateTo");
  head.BookingType = I(t, "BookingType");
  head.Description = S(t, "Description");
  head.TravelAgentBookingId = S(t, "TravelAgentBookingId");
  head.HotelNumber = S(t, "MasterResourceGroupOwnerNumber");
  return true;
}

// Narrows the present guests in steps: the booking must be a hotel booking of this hotel, the
// guest's room must have a price record for today, and the set-up behind that record must contain
// the option. A guest failing any step is left out without an error.
std::unique_ptr<THotelGuestList> THotelServiceImpl::GetPresentGuestsWithIncludedPriceOption(
    const std::string& hotelNumber, const std::string& priceOption) {
  auto result = std::make_unique<THotelGuestList>(true);
  // Dates are numbers whose fraction is the time of day, so the floor gives midnight today:
  // 45000.75 becomes 45000.
  const double today = std::floor(LocalNow());
  const int32_t hotelId = GetHotelId(hotelNumber);
  // Set-up lists built for earlier guests, kept for the length of the call. A price record found
  // in one of them spares building the list of its room type again.
  std::vector<std::shared_ptr<THotelroomOptionsSelectionList>> cache;
  std::vector<TGuestRow> rows;
  {
    // The rows are copied out in a block of their own, so the loop below holds no place in the
    // participants table while it reads bookings and prices for each guest.
    TzvTable& guests = Table(TCursor::Participants);
    TzvTableState state(guests);
    state.Index(kEMParticipantsByPresence).Range({Variant(true)}, {Variant(true)});
    for (guests.First(); !guests.Eof(); guests.Next())
      rows.push_back(ReadGuestRow(guests));
  }
  for (const TGuestRow& row : rows) {
    TBookingHead booking;
    // The presence range covers every hotel's guests, so the hotel is checked here through the
    // booking. The order matters: the other two tests read a head that is filled only when the
    // read succeeded.
    if (!ReadBookingHead(row.BookingRecId, booking) || booking.BookingType != kEMKindHotel ||
        booking.HotelNumber != hotelNumber)
      continue;
    std::string roomTypeId;
    int32_t priceRecId = 0;
    // Only EHotelServiceException means "skip this guest". Any other exception leaves the method
    // and no list is returned.
    try {
      priceRecId = GetPriceRecIdAndRoomType(hotelId, booking.Number, row.Room, today, roomTypeId);
    } catch (const EHotelServiceException&) {
      continue;  // no room booking of the guest's room today
    }
    THotelroomOptionSelectionPriceRef setup;
    // The condition assigns as well as tests. If no cached list knows the price record, setup ends
    // the loop null and the list of the room type is built next.
    for (const auto& list : cache)
      if ((setup = list->GetOptionsSelectionByRecordId(priceRecId))) break;
    if (!setup) {
      cache.push_back(GetRoomTypeOptionSelectionList(hotelId, roomTypeId, false, "", 0));
      setup = cache.back()->GetOptionsSelectionByRecordId(priceRecId);
    }
    // A room booked with a set-up that is gone includes nothing.
    if (!setup || !setup->ContainsOption(priceOption)) continue;
    result->AddGuest(new THotelGuest(GuestValuesOf(row, booking, hotelId)));
  }
  return result;
}


// ---- reading

THotelGuestValues THotelServiceImpl::GuestValuesOf(const TGuestRow& row, const TBookingHead& booking, int32_t hotelId) {
  // The defaults suit a guest who is present now: checked in, with the booking's own dates.
  // AddGuestsToList, which also handles guests who are not present, overwrites the presence flags
  // and the dates with its own findings.
  return THotelGuestValues{.FullName = row.Name, .CountryCode = row.Country, .Number = row.Number,
                           .RoomId = row.Room, .BookingNumber = booking.Number,
                           .BookingDescription = booking.Description,
                           .TravelAgentBookingId = booking.TravelAgentBookingId, .NumberType = row.NumberType,
                           .VisitReason = static_cast<TEMParticipantVisitReason>(row.VisitReason),
                           .RecordId = row.RecordId, .CheckedIn = true, .HasCheckedIn = true,
                           .ArrivalDate = booking.DateFrom, .CheckoutDate = booking.DateTo, .HotelId = hotelId,
                           .BookingRecId = row.BookingRecId, .Db = &fDb};
}

THotelServiceImpl::TGuestRow THotelServiceImpl::ReadGuestRow(TzvTable& t) {
  // The values are matched to TGuestRow by position, so their order must follow the order of its
  // fields. Swapping two of the same type, such as the name and the country code, would still
  // compile and would mix up the guests' data.
  return {I(t, "RecordId"),         I(t, "EventBookingRecordId"), I(t, "ParticipantsType"),
          I(t, "VisitReason"),      B(t, "IsPresent"),            S(t, "ParticipantName"),
          S(t, "ParticipantCountryCode"), S(t, "Participants"),  S(t, "Resource")};
}

// Equal lower and upper bounds limit the walk to one booking. The caller gets copies, so it may
// use the other tables freely while looping; a booking without guests gives an empty vector.
std::vector<THotelServiceImpl::TGuestRow> THotelServiceImpl::BookingGuestRows(int32_t bookingRecId) {
  std::vector<TGuestRow> rows;
  TzvTable& guests = Table(TCursor::Participants);
  TzvTableState state(guests);
  state.Index(kEMParticipantsByBookingAndName).Range({Variant(bookingRecId)}, {Variant(bookingRecId)});
  for (guests.First(); !guests.Eof(); guests.Next()) rows.push_back(ReadGuestRow(guests));
  return rows;
}

// Tells whether the room's stay nearest to the start of the period began within it. With closed
// set, that stay must also have ended. One row is examined, the one the search lands on.
bool THotelServiceImpl::StayTest(const std::string& bookingNumber, int32_t hotelId, const std::string& room,
                                 double periodStart, double periodEnd, bool closed) {
  TzvTable& stays = Table(TCursor::HotelroomUsage);
  TzvTableState state(stays);
  state.Index(kEMHotelroomUsageByBooking);
  stays.FindNearest({Variant(bookingNumber), Variant(hotelId), Variant(room), Variant(periodStart)}, true);
  // A nearest search can land on a row of another booking, hotel or room, or run off the end of
  // the table. Each part of the key is therefore compared again before the times are used.
  if (stays.Eof() || StringMin(S(stays, "BookingNumber"), bookingNumber) != 0 || I(stays, "HotelId") != hotelId ||
      StringMin(S(stays, "RoomNumber"), room) != 0)
    return false;
  // The check-in loses its time of day so that an arrival on the first day counts: with a period
  // starting at 100, a check-in at 100.6 becomes 100.
  const double checkIn = std::floor(D(stays, "CheckinTime")), checkOut = D(stays, "CheckoutTime");
  // The end of the period is exclusive for the check-in. For a period of 100 to 103, a check-in at
  // 102.9 is inside and one at 103.2 is not.
  const bool inPeriod = checkIn >= periodStart && checkIn < periodEnd && checkOut >= periodStart;
  // A checkout time of MAX_DATE or later marks a stay that is still open, so it fails the closed
  // test.
  return inPeriod && (!closed || checkOut < MAX_DATE);
}

// Adds the booking's guests that pass the filters, each with its own dates and presence. The list
// is appended to and never cleared, so callers can gather several bookings into one list.
void THotelServiceImpl::AddGuestsToList(const TBookingHead& booking, int32_t hotelId, double compareDateFrom,
                                        double compareDateTo, THotelGuestList& list, const std::string& roomId,
                                        bool skipCheckedIn, bool skipCheckedOut, TGuestsType guestType) {
  for (const TGuestRow& row : BookingGuestRows(booking.RecordId)) {
    // The booking's dates are the fallback. They stand for a guest without a room, for a room not
    // allocated to the booking, and when either compare date is zero, in which case the period
    // does not filter by room either.
    double start = booking.DateFrom, end = booking.DateTo;
    if (!row.Room.empty() && compareDateFrom != 0 && compareDateTo != 0) {
      TzvTable& rb = Table(TCursor::ResourceBookings);
      TzvTableState state(rb);
      if (FindRoomAllocationRecord(rb, booking.Number, hotelId, row.Room)) {
        start = D(rb, "DateFrom");
        end = D(rb, "DateTo");
        // Both ends are inclusive: a room held from 10 to 12 still meets a period of 12 to 15,
        // while one ending on 11 does not.
        if (start > compareDateTo || end < compareDateFrom) continue;
      }
    }
    const bool checkedIn = row.Present;
    // A guest present now has plainly checked in, so the stays are searched only for those who are
    // not. The dates passed are the guest's own, found above, not the period asked for.
    const bool hasCheckedIn = checkedIn || StayTest(booking.Number, hotelId, row.Room, start, end, false);
    // Checked out takes three things: not present now, a stay begun in the guest's dates, and that
    // stay closed. A guest who never arrived is therefore not reported as checked out.
    const bool hasCheckedOut = !checkedIn && hasCheckedIn && StayTest(booking.Number, hotelId, row.Room, start, end, true);
    // Arrivals and departures are judged by the room's dates where they were found. In a booking
    // of 10 to 14, a guest whose room starts on 12 is an arrival of day 12 and not of day 10.
    if (guestType == TGuestsType::Arriving && !(start >= compareDateFrom && start <= compareDateTo)) continue;
    if (guestType == TGuestsType::Departing && !(end >= compareDateFrom && end <= compareDateTo)) continue;
    if ((skipCheckedIn && checkedIn) || (skipCheckedOut && hasCheckedOut)) continue;
    // An empty roomId means all rooms, and guests without a room are then kept as well.
    if (!roomId.empty() && row.Room != roomId) continue;
    // These settings must follow GuestValuesOf, which fills in the values of a present guest.
    THotelGuestValues guest = GuestValuesOf(row, booking, hotelId);
    guest.CheckedIn = checkedIn;
    guest.HasCheckedIn = hasCheckedIn;
    guest.HasCheckedOut = hasCheckedOut;
    guest.ArrivalDate = start;
    guest.CheckoutDate = end;
    guest.BookingRecId = booking.RecordId;
    list.AddGuest(new THotelGuest(guest));
  }
}

bool THotelServiceImpl::ReadBookingHead(const std::string& bookingNumber, TBookingHead& head) {
  int32_t id = 0;
  {
    // The lookup by number sits in its own block because the overload called afterwards works on
    // the same bookings table with another index.
    TzvTable& t = Table(TCursor::Bookings);
    TzvTableState state(t);
    state.Index(kEMBookingByNumber);
    if (!t.Findkey({Variant(bookingNumber)})) return false;
    id = I(t, "RecordId");
  }
  return ReadBookingHead(id, head);
}

// An unknown booking, or one that is not a hotel booking, adds nothing and raises no error, so an
// empty result does not prove that the booking exists.
void THotelServiceImpl::GetBookingGuests(const std::string& bookingNumber, THotelGuestList& guestList,
                                         double compareDateFrom, double compareDateTo) {
  TBookingHead booking;
  if (!ReadBookingHead(bookingNumber, booking) || booking.BookingType != kEMKindHotel) return;
  AddGuestsToList(booking, GetHotelId(booking.HotelNumber), compareDateFrom, compareDateTo, guestList, "", false,
                  false, TGuestsType::All);
}

std::unique_ptr<THotelGuestList> THotelServiceImpl::GetBookingGuests(const std::string& bookingNumber) {
  auto list = std::make_unique<THotelGuestList>(true);
  // Zero compare dates switch the period off: every guest of the booking is listed with the
  // booking's dates rather than the room's.
  GetBookingGuests(bookingNumber, *list, 0, 0);
  return list;
}

std::string THotelServiceImpl::GetBookingGuestsString(const std::string& bookingNumber, const std::string& roomNumber,
                                                      const std::string& seperator) {
  TBookingHead booking;
  if (!ReadBookingHead(bookingNumber, booking) || booking.BookingType != kEMKindHotel) return "";
  std::string names;
  // A flag is used rather than a test for empty names, so a guest with an empty name still takes a
  // place: an empty name and then "Anna", with ", " between, give ", Anna".
  bool first = true;
  for (const TGuestRow& row : BookingGuestRows(booking.RecordId)) {
    if (row.Room != roomNumber) continue;
    if (!first) names += seperator;
    names += row.Name;
    first = false;
  }
  return names;
}

// Reads the guests marked present in all hotels and keeps those whose hotel booking belongs to
// this one. The arrival and checkout dates they carry are the booking's, not the room's.
std::unique_ptr<THotelGuestList> THotelServiceImpl::GetPresentGuests(const std::string& hotelNumber) {
  const int32_t hotelId = GetHotelId(hotelNumber);
  auto result = std::make_unique<THotelGuestList>(true);
  std::vector<TGuestRow> rows;
  {
    TzvTable& guests = Table(TCursor::Participants);
    TzvTableState state(guests);
    state.Index(kEMParticipantsByPresence).Range({Variant(true)}, {Variant(true)});
    for (guests.First(); !guests.Eof(); guests.Next()) rows.push_back(ReadGuestRow(guests));
  }
  for (const TGuestRow& row : rows) {
    TBookingHead booking;
    if (!ReadBookingHead(row.BookingRecId, booking) || booking.BookingType != kEMKindHotel ||
        StringMin(booking.HotelNumber, hotelNumber) != 0)
      continue;
    result->AddGuest(new THotelGuest(GuestValuesOf(row, booking, hotelId)));
  }
  return result;
}

// Filters the present guests by the booking dates they carry. Together the three tests accept any
// overlap with the period, both ends included.
std::unique_ptr<THotelGuestList> THotelServiceImpl::GetPresentGuests(const std::string& hotelNumber, double DateFrom,
                                                                     double DateTo) {
  auto all = GetPresentGuests(hotelNumber);
  auto result = std::make_unique<THotelGuestList>(true);
  for (int i = 0; i < all->Count(); ++i) {
    const THotelGuest& g = all->GetGuest(i);
    const bool arrives = g.ArrivalDate() >= DateFrom && g.ArrivalDate() <= DateTo;
    const bool leaves = g.CheckoutDate() >= DateFrom && g.CheckoutDate() <= DateTo;
    // Needed for a stay that covers the whole period without touching its ends: for 10 to 12, a
    // stay of 8 to 15 neither arrives nor leaves in it.
    const bool spans = g.ArrivalDate() < DateFrom && g.CheckoutDate() > DateTo;
    // The guest is copied because the list it comes from is destroyed on return. The release hands
    // the copy over to the result list.
    if (arrives || leaves || spans) result->AddGuest(g.CopyOf().release());
  }
  return result;
}

std::unique_ptr<THotelGuestList> THotelServiceImpl::GetPresentGuests(const std::string& hotelNumber, double theDate) {
  return GetPresentGuests(hotelNumber, theDate, theDate);
}

// ---- storing

void THotelServiceImpl::WriteGuestFields(TzvTable& guests, const THotelGuest& guest) {
  // The caller must already have put the row into insert or edit mode, and must post it
  // afterwards. Presence and the booking's id are left out on purpose: persistGuest sets them
  // under its own conditions.
  SetS(guests, "ParticipantName", guest.FullName());
  SetS(guests, "ParticipantCountryCode", guest.CountryCode());
  SetS(guests, "Participants", guest.Number());
  SetS(guests, "Resource", guest.RoomId());
  SetI(guests, "ParticipantsType", guest.NumberType());
  // The statistics of stays group by it.
  SetI(guests, "VisitReason", guest.VisitReason());
}

// Inserts a guest whose record id is -1 and updates any other. The return value is the presence
// that now stands in the row, which the callers pass to SetPresenceStored once the write is done.
bool THotelServiceImpl::persistGuest(int32_t bookingRecId, THotelGuest& guest) {
  // The rooms' guest counts follow the rows: a guest written into a room counts in it, one moved
  // out leaves it.
  TBookingHead booking;
  const bool ofBooking = ReadBookingHead(bookingRecId, booking);
  // When the booking cannot be read there is no hotel to count in. The -1 is not used then, since
  // each change of a room's count below is guarded by ofBooking.
  const int32_t hotelId = ofBooking ? EMResourceGroupOwnerRecId(fDb, booking.HotelNumber, false) : -1;
  TzvTable& guests = Table(TCursor::Participants);
  TzvTableState state(guests);
  if (guest.RecordId() == -1) {
    guests.Insert();
    SetI(guests, "EventBookingRecordId", bookingRecId);
    WriteGuestFields(guests, guest);
    // A new row starts as not present, whatever the guest object says, and the returned false
    // reports that.
    guests.FieldByNameZv("IsPresent")->SetAsBoolean(false);
    guests.Post();
    // The id is taken from the row after the post. The guest object keeps it even if a surrounding
    // transaction fails, which is why persistGuestList sets it back to -1.
    guest.SetRecordId(I(guests, "RecordId"));
    if (ofBooking) CountGuestIn(booking.Number, hotelId, guest.RoomId());
    return false;
  }
  state.Index(kKeyByRecordId);
  // Another booking's guest is not this booking's to rename or move.
  if (!guests.Findkey({Variant(guest.RecordId())}) || I(guests, "EventBookingRecordId") != bookingRecId)
    throw EHotelServiceException(
        zvFormatString("Það er enginn gestur með færslunúmer \"%s\"", {N(guest.RecordId())}, 3027089));
  // The old room has to be read before WriteGuestFields overwrites it, as the counts below depend
  // on the difference.
  const std::string room = _BOff_(S(guests, "Resource"));
  guests.Edit();
  WriteGuestFields(guests, guest);
  // The front desk checks guests in and out: a list read before it did writes back only a
  // presence changed in the list itself.
  if (guest.PresenceChanged()) guests.FieldByNameZv("IsPresent")->SetAsBoolean(guest.CheckedIn());
  const bool present = B(guests, "IsPresent");
  guests.Post();
  // Counts change only when the room does. Moving from 101 to 102 takes one from 101 and adds one
  // to 102; storing the guest again in 102 changes neither, so repeated stores do not count a
  // guest twice.
  if (ofBooking && StringMin(room, guest.RoomId()) != 0) {
    if (!room.empty()) ::zv::UnlinkGuestFromRoom(fDb, booking.Number, hotelId, room);
    CountGuestIn(booking.Number, hotelId, guest.RoomId());
  }
  return present;
}

void THotelServiceImpl::CountGuestIn(const std::string& bookingNumber, int32_t hotelId, const std::string& roomId) {
  // A guest without a room, or in a room not allocated to the booking, has no count to raise. Both
  // cases return quietly, and the guest's row keeps the room it was given.
  if (_BOff_(roomId).empty()) return;
  {
    TzvTable& rb = Table(TCursor::ResourceBookings);
    TzvTableState state(rb);
    if (!FindRoomAllocationRecord(rb, bookingNumber, hotelId, roomId)) return;
  }
  // A full room refuses the guest in words (the list's store is undone): a guest stored beside
  // the count would leave the room showing fewer guests, and later places free, than it has.
  ::zv::LinkGuestToRoom(fDb, bookingNumber, hotelId, roomId);
}

// Deletions, new guests and changes go through one transaction. Deletions come first so that the
// places they free can be used: in a full room for two, removing one guest and adding another
// fits, while the other order would be refused.
void THotelServiceImpl::persistGuestList(int32_t bookingRecId, THotelGuestList& guests) {
  // New guests get their record ids as they are written; on a failure they are new again.
  std::vector<THotelGuest*> added;
  std::vector<std::pair<THotelGuest*, bool>> presence;  // what each row says once committed
  TzvTableState undo;
  // Runs on leaving the method unless KeepChanges was reached. Without it, a guest whose insert
  // was rolled back would keep an id with no row behind it, and the next store would try to update
  // that row.
  undo.OnExit([&] { for (THotelGuest* guest : added) guest->SetRecordId(-1); });
  RunInTransaction(&fDb, [&] {
    const TIntegerList& deleted = guests.GetDeletedRecIds();
    if (deleted.Count() > 0) {
      TzvTable& t = Table(TCursor::Participants);
      TzvTableState state(t);
      state.Index(kKeyByRecordId);
      TBookingHead booking;
      const bool ofBooking = ReadBookingHead(bookingRecId, booking);
      for (int i = 0; i < deleted.Count(); ++i) {
        // Only a guest of this booking is deleted by its list.
        if (!t.Findkey({Variant(deleted.GetItem(i))}) || I(t, "EventBookingRecordId") != bookingRecId)
          throw EHotelServiceException(
              zvFormatString("Það er enginn gestur með færslunúmer \"%s\"", {N(deleted.GetItem(i))}, 3027078));
        // The room must be read before the delete, because the row is gone afterwards and its
        // count could not be lowered.
        const std::string room = _BOff_(S(t, "Resource"));
        t.Delete();
        // A guest gone leaves its room.
        if (ofBooking && !room.empty())
          ::zv::UnlinkGuestFromRoom(fDb, booking.Number, EMResourceGroupOwnerRecId(fDb, booking.HotelNumber, false),
                                    room);
      }
    }
    for (int i = 0; i < guests.Count(); ++i) {
      THotelGuest& guest = guests.GetGuest(i);
      // This must come before persistGuest, which replaces the -1 that marks a new guest. It also
      // covers a failure inside that call after the id was assigned.
      if (guest.RecordId() == -1) added.push_back(&guest);
      presence.emplace_back(&guest, persistGuest(bookingRecId, guest));
    }
  });
  // Reached only when the transaction returned without an exception. From here the new ids are
  // final, and the guests can be told the presence that was stored.
  undo.KeepChanges();
  for (auto& [guest, present] : presence) guest->SetPresenceStored(present);
  // Deleted once: a second store must not delete again, nor hit a newer row on a freed id.
  guests.ClearDeletedRecIds();
}

void THotelServiceImpl::addGuest(const std::string& bookingNumber, THotelGuest& guest) {
  // A guest that already has a record id is left alone without an error; this method does not
  // update stored guests.
  if (guest.RecordId() != -1) return;
  TBookingHead booking;
  if (!ReadBookingHead(bookingNumber, booking))
    throw EHotelServiceException(zvFormatString("Finn ekki bókun númer %s", {bookingNumber}, 3030836));
  guest.SetPresenceStored(persistGuest(booking.RecordId, guest));
}

// A stored guest moves in and out of rooms with its row, so that the rooms' counts and the guests
// in them never part. Without a row of the booking only the count moves.
bool THotelServiceImpl::MoveGuestRow(const std::string& bookingNumber, int32_t guestRecId, int32_t hotelId,
                                     const std::string& from, const std::string& to) {
  // An id of zero or below names no stored guest. The false return tells the caller that no row
  // was moved, and it then changes the room's count alone.
  if (guestRecId <= 0) return false;
  TzvTable& guests = Table(TCursor::Participants);
  TzvTableState state(guests);
  state.Index(kKeyByRecordId);
  bool moved = false;
  // The guest's room as it stands under the booking's hold.
  WriteHoldingBookings(fDb, {.Numbers = {bookingNumber}}, [&] {
    // The row is looked up inside the hold, and a guest of another booking is not touched.
    // Returning from here ends only the lambda, with moved still false.
    if (!guests.Findkey({Variant(guestRecId)}) || I(guests, "EventBookingRecordId") != GetEMBookingIdOf(bookingNumber))
      return;
    const std::string room = _BOff_(S(guests, "Resource"));
    // A given room to leave must be the one the guest is in. An empty one accepts whichever room
    // the guest has, as LinkGuestToRoom needs.
    if (!from.empty() && StringMin(room, from) != 0) return;
    // The old room is released before the new one is taken. From 101 to 102 both counts change;
    // with an empty target only the old one falls; if the guest is already in the target, neither
    // changes and the call still succeeds.
    if (!room.empty() && StringMin(room, to) != 0) ::zv::UnlinkGuestFromRoom(fDb, bookingNumber, hotelId, room);
    if (!to.empty() && StringMin(room, to) != 0) ::zv::LinkGuestToRoom(fDb, bookingNumber, hotelId, to);
    guests.Edit();
    SetS(guests, "Resource", to);
    guests.Post();
    moved = true;
  });
  return moved;
}

bool THotelServiceImpl::LinkGuestToRoom(const std::string& bookingNumber, int32_t guestRecId, int32_t hotelId,
                                        const std::string& roomId) {
  // No room to leave is named, so a guest already in another room is moved from there and that
  // room's count falls.
  if (MoveGuestRow(bookingNumber, guestRecId, hotelId, "", roomId)) return true;
  return ::zv::LinkGuestToRoom(fDb, bookingNumber, hotelId, roomId);
}

void THotelServiceImpl::UnlinkGuestFromRoom(const std::string& bookingNumber, int32_t guestRecId, int32_t hotelId,
                                            const std::string& roomId) {
  // The empty target clears the room in the guest's row, provided the guest is in roomId.
  if (MoveGuestRow(bookingNumber, guestRecId, hotelId, roomId, "")) return;
  ::zv::UnlinkGuestFromRoom(fDb, bookingNumber, hotelId, roomId);
}

// ---- counts and checks

bool THotelServiceImpl::NoGuestsLinked(const std::string& bookingNumber, int32_t hotelId, const std::string& roomId) {
  TzvTable& rb = Table(TCursor::ResourceBookings);
  TzvTableState state(rb);
  // A room that is not allocated raises an error rather than counting as empty, so true always
  // refers to a room the booking holds.
  if (!FindRoomAllocationRecord(rb, bookingNumber, hotelId, roomId)) RaiseNotAllocated(roomId, bookingNumber);
  // This reads the count kept on the allocation, not the guests' rows. That is why the storing and
  // moving methods above must keep the two in step.
  return I(rb, "ResourceLinkCount") == 0;
}

int32_t THotelServiceImpl::GetNumberOfUnlinkedGuests(const std::string& bookingNumber, int32_t hotelId,
                                                     const std::string& roomId) {
  TzvTable& rb = Table(TCursor::ResourceBookings);
  TzvTableState state(rb);
  if (!FindRoomAllocationRecord(rb, bookingNumber, hotelId, roomId)) RaiseNotAllocated(roomId, bookingNumber);
  // The result is the number of places left in the room: a maximum of 4 with 1 linked gives 3.
  return I(rb, "MaxResourceLinkCount") - I(rb, "ResourceLinkCount");
}

// Unlike the two methods above, this counts the guests' rows themselves. An unknown booking
// therefore gives 0, and the room's allocation is not consulted.
int32_t THotelServiceImpl::GetNumberOfGuestsLinkedToRoom(const std::string& bookingNumber, const std::string& roomId) {
  TBookingHead booking;
  if (!ReadBookingHead(bookingNumber, booking)) return 0;
  int32_t n = 0;
  for (const TGuestRow& row : BookingGuestRows(booking.RecordId)) n += row.Room == roomId ? 1 : 0;
  return n;
}

int32_t THotelServiceImpl::GetNumberOfGuests(int32_t bookingRecId) {
  return static_cast<int32_t>(BookingGuestRows(bookingRecId).size());
}

// Checks the booking's allocated rooms that appear in roomIds and stops at the first whose count
// differs from its maximum. With 101 at 2 of 2 and 102 at 1 of 2, the answer is false if 102 is
// listed and true if only 101 is.
bool THotelServiceImpl::MaxNumberOfGuestLinked(const std::string& bookingNumber, int32_t hotelId,
                                               const std::vector<std::string>& roomIds) {
  TzvTable& rb = Table(TCursor::ResourceBookings);
  TzvTableState state(rb);
  state.Index(kEMResourceBookingsByBooking)
      .Range({Variant(bookingNumber), Variant(hotelId)}, {Variant(bookingNumber), Variant(hotelId)});
  for (rb.First(); !rb.Eof(); rb.Next()) {
    const int32_t most = I(rb, "MaxResourceLinkCount");
    // A room with a maximum of 0 is passed over and cannot make the answer false.
    if (most == 0) continue;
    const std::string room = S(rb, "ResourceCode");
    if (std::find(roomIds.begin(), roomIds.end(), room) == roomIds.end()) continue;
    if (I(rb, "ResourceLinkCount") != most) return false;
  }
  // Also reached when no listed room belongs to the booking or roomIds is empty, so true does not
  // show that any room was checked.
  return true;
}

bool THotelServiceImpl::AllGuestsLinkedToRoom(const std::string& bookingNumber, THotelRoomBookings& hotelroomBookings) {
  TBookingHead booking;
  if (!ReadBookingHead(bookingNumber, booking))
    throw EHotelServiceException(
        zvFormatString("Það er engin bókun númer '%s' til í kerfinu", {bookingNumber}, 3027082));
  // One guest without a room, or in a room outside the given bookings, is enough for false. A
  // booking with no guests gives true.
  for (const TGuestRow& row : BookingGuestRows(booking.RecordId))
    if (row.Room.empty() || !hotelroomBookings.ContainsRoom(row.Room)) return false;
  return true;
}

// ---- guests and bookings of a hotel over a period

std::unique_ptr<THotelGuestList> THotelServiceImpl::GetGuests(const std::string& hotelId, double dateFrom,
                                                              double dateTo) {
  auto list = std::make_unique<THotelGuestList>(true);
  // The bookings are asked for with one day more than the period: 10 to 12 asks for 10 to 13.
  // AddGuestsToList then compares with the real period, so a guest whose allocated room starts on
  // 13 is dropped.
  const auto bookings = GetHotelBookings(hotelId, dateFrom, dateTo + 1);
  for (int i = 0; i < bookings->Count(); ++i)
    GetBookingGuests(bookings->GetItem(i).BookingNumber, *list, dateFrom, dateTo);
  // Guests were added booking by booking, so the list as a whole needs sorting at the end.
  list->SortByName();
  return list;
}

std::unique_ptr<THotelGuestList> THotelServiceImpl::GetGuests(const std::string& hotelId, double theDate) {
  return GetGuests(hotelId, theDate, theDate);
}

// Shared by the arriving and departing lists. What skip means depends on guestType: for arrivals
// it leaves out guests already checked in, for departures those already checked out.
std::unique_ptr<THotelGuestList> THotelServiceImpl::ArrivingOrDepartingGuests(const std::string& hotelNumber,
                                                                              double DateFrom, double DateTo,
                                                                              bool skip, TGuestsType guestType) {
  const int32_t hotelId = GetHotelId(hotelNumber);
  auto list = std::make_unique<THotelGuestList>(true);
  const auto bookings = GetHotelBookings(hotelNumber, DateFrom, DateTo + 1);
  for (int i = 0; i < bookings->Count(); ++i) {
    TBookingHead booking;
    if (!ReadBookingHead(bookings->GetItem(i).RecordId, booking) || booking.BookingType != kEMKindHotel ||
        booking.HotelNumber != hotelNumber)
      continue;
    // Every booking meeting the period: one lying inside a period of several days arrives and
    // leaves in it too.
    if (booking.DateFrom > DateTo || booking.DateTo < DateFrom) continue;
    booking.Number = _BOff_(booking.Number);
    AddGuestsToList(booking, hotelId, DateFrom, DateTo, *list, "", guestType == TGuestsType::Arriving && skip,
                    guestType == TGuestsType::Departing && skip, guestType);
  }
  list->SortByName();
  return list;
}

std::unique_ptr<THotelGuestList> THotelServiceImpl::GetArrivingGuests(const std::string& hotelNumber, double DateFrom,
                                                                      double DateTo, bool skipCheckedIn) {
  return ArrivingOrDepartingGuests(hotelNumber, DateFrom, DateTo, skipCheckedIn, TGuestsType::Arriving);
}

std::unique_ptr<THotelGuestList> THotelServiceImpl::GetArrivingGuests(const std::string& hotelNumber, double theDate,
                                                                      bool skipCheckedIn) {
  return GetArrivingGuests(hotelNumber, theDate, theDate, skipCheckedIn);
}

std::unique_ptr<THotelGuestList> THotelServiceImpl::GetDepartingGuests(const std::string& hotelNumber,
                                                                       double DateFrom, double DateTo,
                                                                       bool skipCheckedOut) {
  return ArrivingOrDepartingGuests(hotelNumber, DateFrom, DateTo, skipCheckedOut, TGuestsType::Departing);
}

std::unique_ptr<THotelGuestList> THotelServiceImpl::GetDepartingGuests(const std::string& hotelNumber, double theDate,
                                                                       bool skipCheckedOut) {
  return GetDepartingGuests(hotelNumber, theDate, theDate, skipCheckedOut);
}

// Judges a booking by the dates of its room rows in this hotel, not by the booking's own dates.
// One room arriving or leaving in the period is enough.
std::unique_ptr<THotelBookingList> THotelServiceImpl::ArrivingOrDepartingBookings(const std::string& hotelNumber,
                                                                                  double DateFrom, double DateTo,
                                                                                  bool arriving) {
  const int32_t hotelId = GetHotelId(hotelNumber);
  auto result = std::make_unique<THotelBookingList>();
  const auto bookings = GetHotelBookings(hotelNumber, DateFrom, DateTo + 1);
  for (int i = 0; i < bookings->Count(); ++i) {
    const std::string number = bookings->GetItem(i).BookingNumber;
    // Stays at -1 when no room matches, and the booking is then skipped after the block.
    double itemDate = -1;
    {
      TzvTable& rb = Table(TCursor::ResourceBookings);
      TzvTableState state(rb);
      const std::vector<Variant> key{Variant(number), Variant(hotelId)};
      state.Index(kEMResourceBookingsByBooking).Range(key, key);
      for (rb.First(); !rb.Eof(); rb.Next()) {
        const double day = D(rb, arriving ? "DateFrom" : "DateTo");
        if (day >= DateFrom && day <= DateTo) {
          // For arrivals the booking is built with the day that matched, taken from the first
          // matching room. For departures it is built with today's date, whatever day the room is
          // left.
          itemDate = arriving ? day : std::floor(LocalNow());
          break;
        }
      }
    }
    // The HasBooking test keeps a booking from being added twice if its number turns up again
    // among the hotel's bookings.
    if (itemDate < 0 || result->HasBooking(number)) continue;
    TzvTable& t = Table(TCursor::Bookings);
    TzvTableState state(t);
    state.Index(kEMBookingByNumber);
    if (t.Findkey({Variant(number)})) result->Add(GetBookingFromRec(t, itemDate));
  }
  return result;
}

std::unique_ptr<THotelBookingList> THotelServiceImpl::GetArrivingHotelBookings(const std::string& hotelNumber,
                                                                              double DateFrom, double DateTo) {
  return ArrivingOrDepartingBookings(hotelNumber, DateFrom, DateTo, true);
}

// A single day is a period whose two ends are equal; this works because the room dates are
// compared inclusively at both ends.
std::unique_ptr<THotelBookingList> THotelServiceImpl::GetArrivingHotelBookings(const std::string& hotelNumber,
                                                                              double date) {
  return GetArrivingHotelBookings(hotelNumber, date, date);
}

std::unique_ptr<THotelBookingList> THotelServiceImpl::GetDepartingHotelBookings(const std::string& hotelNumber,
                                                                               double DateFrom, double DateTo) {
  return ArrivingOrDepartingBookings(hotelNumber, DateFrom, DateTo, false);
}

std::unique_ptr<THotelBookingList> THotelServiceImpl::GetDepartingHotelBookings(const std::string& hotelNumber,
                                                                               double date) {
  return GetDepartingHotelBookings(hotelNumber, date, date);
}

}  // namespace zv
