// The front desk: checking a party into a booked room and out again, undoing either, moving out,
// the nights of a stay and the questions the desk asks of rooms and bookings. Each writing
// operation keeps the room booking's use status, the room's current booking and dirty mark, the
// stays and the guests' presence in step, in one transaction; the listeners hear after it.
#include <algorithm>
#include <cmath>

#include "booking/hotel_service.h"
#include "booking/resource_booking_rows.h"
#include "dataset/variant.h"
#include "engine/table_state.h"
#include "facade/default_database.h"
#include "foundation/date_format.h"
#include "foundation/date_time.h"
#include "foundation/misc_cons.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/event_lookups.h"
#include "tables/base/lock_until_commit.h"
#include "tables/em/em_booking.h"
#include "tables/em/em_booking_ops.h"
#include "tables/em/em_hotel_guests.h"
#include "tables/em/em_least_tables.h"
#include "tables/em/em_participants.h"
#include "tables/em/em_resources.h"
#include "tables/system/event_log_services.h"
#include "booking/hotel_guests.h"
#include "vocabulary/combo_types_0400_0499.h"

namespace zv {

using namespace rbrow;

namespace {

using TCursor = THotelServiceImpl::TCursor;

// Read with GetGeCtrlNumber by CheckInRoom and ChangeRoom. The value 1 refuses a room that still
// holds a party. With another value a check-in closes the earlier party's stay itself, and a move
// no longer stops on the booking id stored on the to-room.
constexpr int32_t kMustCheckOutRoomBeforeUse = 25742;   // EM-MUSTCHECKOUTROOMBEFOREUSE
// The last moment of a day, as a part of a day.
constexpr double kLastMomentOfDay = (86400000.0 - 1) / 86400000.0;

// Raised inside a Write it leaves the work through an exception, so what was written before it
// goes back with the transaction. That is why checks below may come after writes.
[[noreturn]] void Raise(std::string_view text, std::initializer_list<FormatArg> args, int number) {
  throw EHotelServiceException(zvFormatString(text, args, number));
}

// Times are day numbers with the time of day as the fraction: 45000.75 is 18:00 on day 45000, and
// truncating gives 45000, that day's midnight.
double Today() { return std::trunc(LocalNow()); }
std::string DateText(double v) { return FormatDateTime("ddddd", v); }
// In this format nn is the minutes; mm would be read as the month in most places.
std::string DateTimeText(double v) { return FormatDateTime("ddddd hh:nn", v); }
// A range test on the vocabulary's numbers: it holds as long as the types settled at check-out lie
// side by side between these two. Payment at check-in is tested on its own in CheckInRoom.
bool PaidAtCheckout(int32_t paymentType) {
  return paymentType >= _cbEMHptPayOnCheckout && paymentType <= _cbEMHptPayWithVoucher;
}

}  // namespace

// ---- shared steps

THotelServiceImpl::TDeskBooking THotelServiceImpl::DeskBooking(const std::string& bookingNumber, int textNumber) {
  // The record id and payment type are handed back as values, so the caller may go on moving the
  // bookings table. Some callers drop the answer and call this for the refusal of an unknown
  // number; textNumber lets each caller have its own text number for it.
  TzvTable& t = Table(TCursor::Bookings);
  TzvTableState state(t);
  state.Index(kEMBookingByNumber);
  if (!t.Findkey({Variant(bookingNumber)}))
    Raise("Það er engin bókun númer '%s' til í kerfinu", {bookingNumber}, textNumber);
  return {I(t, "RecordId"), I(t, "PaymentType")};
}

// Writes which booking the room holds: a booking's record id, or -1 for none. The dirty mark is
// left as it is, unlike in ReleaseRoom.
void THotelServiceImpl::ChangeResourceBookingRecId(int32_t hotelId, const std::string& roomId, int32_t bookingRecId) {
  TzvTable& rooms = Table(TCursor::Resources);
  TzvTableState state(rooms);
  // The key is room number first, hotel second, the reverse of this method's parameters.
  state.Index(_TTableEMResource::kByNumberAndOwner);
  if (!rooms.Findkey({Variant(roomId), Variant(hotelId)}))
    Raise("%s hefur ekkert herbergi númer '%s'", {GetHotelNameFromHotelId(hotelId), roomId}, 3028045);
  rooms.Edit();
  SetI(rooms, "BookingRecId", bookingRecId);
  rooms.Post();
}

// Call it inside a Write, before asking who is in the room: the lock lasts until the transaction
// ends, so an answer read after it still holds when the writes that rest on it are made.
void THotelServiceImpl::LockRoom(int32_t hotelId, const std::string& roomId) {
  TzvTable& rooms = Table(TCursor::Resources);
  TzvTableState state(rooms);
  state.Index(_TTableEMResource::kByNumberAndOwner);
  if (!FindkeyLockedUntilTransactionEnds(rooms, {Variant(roomId), Variant(hotelId)}))
    Raise("%s hefur ekkert herbergi númer '%s'", {GetHotelNameFromHotelId(hotelId), roomId}, 3028045);
}

// Two rooms under lock in one order, whichever way a party moves between them: two desks moving
// parties across the same two rooms never wait on each other in a circle.
void THotelServiceImpl::LockRooms(int32_t hotelId, const std::string& roomId1, const std::string& roomId2) {
  // StringMin compares like strcmp, giving a sign and not the smaller text. For rooms 101 and 102
  // both a move from 101 to 102 and one from 102 to 101 lock 101 first.
  const bool inOrder = StringMin(roomId1, roomId2) <= 0;
  LockRoom(hotelId, inOrder ? roomId1 : roomId2);
  LockRoom(hotelId, inOrder ? roomId2 : roomId1);
}

// A stay is open while its CheckoutTime is MAX_DATE; that is the mark used throughout for a party
// still in the room. Answers the booking number of the first open stay found, whichever booking it
// belongs to, or an empty text when the room has none.
std::string THotelServiceImpl::OpenStayOfRoom(int32_t hotelId, const std::string& roomNumber) {
  TzvTable& stays = Table(TCursor::HotelroomUsage);
  TzvTableState state(stays);
  state.Index(kEMHotelroomUsageByHotelRoom).Range({Variant(hotelId), Variant(roomNumber)}, {Variant(hotelId), Variant(roomNumber)});
  for (stays.First(); !stays.Eof(); stays.Next())
    if (D(stays, "CheckoutTime") >= MAX_DATE) return S(stays, "BookingNumber");
  return "";
}

// Empties the room and marks it dirty in one edit. hotelName serves the error text alone: given
// empty, the name is looked up when the error is raised, while CheckoutAllRooms passes the one it
// has already read.
void THotelServiceImpl::ReleaseRoom(int32_t hotelId, const std::string& roomId, const std::string& hotelName) {
  TzvTable& rooms = Table(TCursor::Resources);
  TzvTableState state(rooms);
  state.Index(_TTableEMResource::kByNumberAndOwner);
  if (!rooms.Findkey({Variant(roomId), Variant(hotelId)}))
    Raise("%s hefur ekkert herbergi númer '%s'", {hotelName.empty() ? GetHotelNameFromHotelId(hotelId) : hotelName,
                                                  roomId},
          3028045);
  rooms.Edit();
  SetI(rooms, "BookingRecId", -1);
  rooms.FieldByNameZv("IsDirty")->SetAsBoolean(true);
  rooms.Post();
}

// Rewrites each guest of the booking placed in the room, also one whose mark is right already;
// SetPresenceOfRoom passes those over. Guests in the booking's other rooms are untouched.
void THotelServiceImpl::ChangeRoomPresentStatus(int32_t bookingRecId, const std::string& roomId, bool isPresent) {
  TzvTable& guests = Table(TCursor::Participants);
  TzvTableState state(guests);
  state.Index(kEMParticipantsByBooking).Range({Variant(bookingRecId)}, {Variant(bookingRecId)});
  for (guests.First(); !guests.Eof(); guests.Next()) {
    if (S(guests, "Resource") != roomId) continue;
    guests.Edit();
    guests.FieldByNameZv("IsPresent")->SetAsBoolean(isPresent);
    guests.Post();
  }
}

// Sets the use status of the booking's checked-in row of the room; answers its record id, 0 when
// there is none.
int32_t THotelServiceImpl::CheckOutRoomBooking(const std::string& bookingNumber, int32_t hotelId,
                                               const std::string& roomId) {
  TzvTable& rb = Table(TCursor::ResourceBookings_KEY16);
  TzvTableState state(rb);
  state.Index(kEMResourceBookingsByBookingResourceUse);
  // The use status is part of the key, so a row already checked out, or not yet checked in, is not
  // found. A second call for the same room therefore answers 0 and writes nothing.
  if (!rb.Findkey({Variant(bookingNumber), Variant(hotelId), Variant(roomId), Variant(_cbRbUsCheckedIn)})) return 0;
  rb.Edit();
  SetI(rb, "UseStatus", _cbRbUsCheckedOut);
  rb.Post();
  return I(rb, "RecordId");
}

// Follows PrevRoomRecId, which MoveStay writes, back through the rooms the party has moved
// between. A party in 101 from 45000.6, moved to 102 at 45002.5 and to 103 at 45004.5, gets
// 45000.6 from the stay in 103.
double THotelServiceImpl::FirstCheckinOfStay(TzvTable& roomUsage) {
  double checkin = D(roomUsage, "CheckinTime");
  int32_t previous = I(roomUsage, "PrevRoomRecId");
  if (previous < 1) return checkin;
  // A cursor of its own, so that walking the chain does not move roomUsage off the caller's row.
  TzvTable& chain = Table(TCursor::HotelroomUsageByRecId);
  TzvTableState state(chain);
  state.Index(_TTableEMHotelroomUsage::kByRecordId);
  std::vector<int32_t> seen;
  // The walk ends at a stay without a predecessor, and also where the predecessor's row is gone;
  // the earliest check-in reached by then is the answer.
  while (previous >= 1 && chain.Findkey({Variant(previous)})) {
    // A chain that returns to a stay already passed is damaged: it would never end.
    if (std::find(seen.begin(), seen.end(), previous) != seen.end())
      throw EHotelServiceException("Fyrri dvalir í herberginu vísa hver á aðra í hring, svo komudagur "
                                   "fyrstu dvalarinnar finnst ekki.");
    seen.push_back(previous);
    checkin = D(chain, "CheckinTime");
    previous = I(chain, "PrevRoomRecId");
  }
  return checkin;
}

// Nights are whole days between dates, whatever the hours: in at 45000.6 and out at 45002.4 is
// 45002 - 45000 = 2 nights. roomUsage must stand on the stay asked about.
int32_t THotelServiceImpl::GetNumberOfNights(TzvTable& roomUsage, double checkoutTime) {
  const double out = std::trunc(checkoutTime);
  if (I(roomUsage, "PrevRoomRecId") < 1) {
    const int32_t nights = static_cast<int32_t>(out - std::trunc(D(roomUsage, "CheckinTime")));
    // A same-day stay is one night.
    return nights == 0 ? 1 : nights;
  }
  // A stay that follows a room change counts from the first check-in of its chain and has no
  // one-night minimum: a party that arrived, moved and left on the same day gets 0 here, and
  // AddStayInvoiceLines then writes nothing for the last room.
  return static_cast<int32_t>(out - std::trunc(FirstCheckinOfStay(roomUsage)));
}

int32_t THotelServiceImpl::AddStayInvoiceLines(TzvTable& roomUsage, double date) {
  // The count only decides whether there is something to bill. It can be 0 after a same-day room
  // change, or negative when the date lies before the check-in.
  if (GetNumberOfNights(roomUsage, date) < 1) return 0;
  // Reading the booking moves the stays' cursor: the caller's loop goes on from its own row.
  const TBookmark mark = roomUsage.GetBookmark();
  // The period billed begins at this room's own check-in, not at the first of the chain.
  const int32_t lines = AddInvoiceLines(S(roomUsage, "BookingNumber"), std::trunc(D(roomUsage, "CheckinTime")),
                                        std::trunc(date), S(roomUsage, "RoomNumber"), false, -1);
  // Without this CheckoutAllRooms, which bills in the middle of its loop, would go on from
  // wherever the billing left the stays.
  roomUsage.GotoBookmark(mark);
  return lines;
}

// ---- check-in and check-out

void THotelServiceImpl::CheckInRoom(const std::string& bookingNumber, const std::string& hotelNumber,
                                    const std::string& roomNumber, double CheckinTime) {
  CheckInRoom(bookingNumber, GetHotelId(hotelNumber), roomNumber, CheckinTime);
}

// Takes the room's lock, finds the booking's row for the day and marks it checked in, gives the
// room to the booking, closes stays still open in the room, opens the new one, marks the guests
// present and bills if payment is at check-in. A refusal at a later step undoes the earlier ones.
void THotelServiceImpl::CheckInRoom(const std::string& bookingNumber, int32_t hotelId, const std::string& roomNumber,
                                    double CheckinTime) {
  if (IsEmptyString(roomNumber)) Raise("Herbergi verður að vera valið til við innskráningu", {}, 3027989);
  int32_t roomBookingId = 0;
  Write({.Numbers = {bookingNumber}}, [&] {
    // Asked under the room's lock: a party another desk has just checked in is in the room here.
    LockRoom(hotelId, roomNumber);
    // The holder found is not compared with bookingNumber, so an open stay of this same booking
    // refuses the check-in too.
    if (fDb.GetGeCtrlNumber(kMustCheckOutRoomBeforeUse) == 1) {
      // A party whose stay is open is in the room whatever time this check-in asks for: the stored
      // check-in may be the clock's of a check-in made today, and a time at or before it would
      // close the party's stay and mark its guests away without a word.
      std::string holder;
      // Required by the call but not used afterwards; the refusal names the room and the booking
      // holding it.
      double since = 0;
      if (::zv::IsRoomCheckedIn(fDb, hotelId, roomNumber, holder, since))
        Raise("Það eru gestir skráðir á herbergi %s í bókun númer %s", {roomNumber, holder}, 3027364);
    }
    // Bookings are matched by day, so the hour is cut off here; the hour asked for is still used
    // below for the stay itself.
    const double day = std::trunc(CheckinTime);
    double roomBookingEnd = 0;
    {
      TzvTable& rb = Table(TCursor::ResourceBookings_KEY15);
      TzvTableState state(rb);
      state.Index(kEMResourceBookingsByBookingResourceTo);
      // Lands on the first row at or after the key, that is, the booking's earliest row of the
      // room ending on the day or later. With rows ending 45003 and 45007 and a check-in on 45005
      // it stands on the second.
      rb.FindNearest({Variant(bookingNumber), Variant(hotelId), Variant(roomNumber), Variant(day)}, true);
      // FindNearest may stop on another booking, hotel or room when there is no such row, so each
      // part of the key is compared again. The dates then refuse a day before the row begins.
      if (rb.Eof() || StringMin(S(rb, "BookingNumber"), bookingNumber) != 0 || I(rb, "ResourceOwnerRecId") != hotelId ||
          StringMin(S(rb, "ResourceCode"), roomNumber) != 0 || D(rb, "DateFrom") > day || day > D(rb, "DateTo"))
        Raise("Fann enga herbergjabókun fyrir hótelherbergi %s með innskráningardags. %s", {roomNumber, DateText(day)},
              3030471);
      // Checked before the edit, so one row cannot be checked in twice and get a second stay.
      if (I(rb, "UseStatus") == _cbRbUsCheckedIn) Raise("Herbergi hefur áður verið innskráð", {}, 3028761);
      rb.Edit();
      SetI(rb, "UseStatus", _cbRbUsCheckedIn);
      rb.Post();
      roomBookingId = I(rb, "RecordId");
      // Kept for billing at check-in: the party pays up to the end of the row found here, as its
      // check-out time is not yet known.
      roomBookingEnd = D(rb, "DateTo");
    }
    const TDeskBooking booking = DeskBooking(bookingNumber, 3027070);
    ChangeResourceBookingRecId(hotelId, roomNumber, booking.RecordId);
    const double now = LocalNow();
    // The check-in stored: the clock's for a check-in of today, else the one asked for.
    const double checkin = day == Today() ? now : CheckinTime;
    TzvTable& stays = Table(TCursor::HotelroomUsage);
    TzvTableState stayState(stays);
    {
      // The range is held in an inner scope: it serves the look at the room's earlier stays and
      // ends before the new stay is inserted.
      TzvTableState rangeState(stays);
      rangeState.Index(kEMHotelroomUsageByHotelRoom).Range({Variant(hotelId), Variant(roomNumber)},
                                           {Variant(hotelId), Variant(roomNumber)});
      // Whoever is still in the room is out when this party comes in: their stay closes then (not
      // at the clock's time, which for a check-in entered afterwards would have both parties in the
      // room at once), and so does their room booking, and their guests are no longer present.
      // A party whose stay there ended after this check-in, or began after it, was in the room
      // then: this party's stay would overlap it (an open one closed before it began).
      for (stays.First(); !stays.Eof(); stays.Next()) {
        // The booking's own earlier stays in the room are no overlap; one still open is closed in
        // the second pass.
        if (StringMin(S(stays, "BookingNumber"), bookingNumber) == 0) continue;
        const double out = D(stays, "CheckoutTime");
        // Example: another party came in at 45001.5 and is still there, and this check-in is
        // entered afterwards for 45000.6. Closing that stay at 45000.6 would end it before it
        // began, so the check-in is refused.
        if (out >= MAX_DATE && D(stays, "CheckinTime") > checkin)
          Raise("Það eru gestir skráðir á herbergi %s í bókun númer %s", {roomNumber, S(stays, "BookingNumber")}, 3027364);
        // Example: another party left at 45000.8 and this check-in is for 45000.5: both would have
        // been in the room in between. A stay that ended at 45000.5 exactly does not refuse.
        if (out < MAX_DATE && out > checkin)
          Raise("Herbergi %s var í notkun í bókun númer %s til %s",
                {roomNumber, S(stays, "BookingNumber"), DateTimeText(out)}, 0);
      }
      // Bookings whose stays are closed here; their room bookings and guests are dealt with once
      // the scan is over.
      std::vector<std::string> others;
      for (stays.First(); !stays.Eof(); stays.Next()) {
        if (D(stays, "CheckoutTime") < MAX_DATE) continue;
        stays.Edit();
        // For other bookings the first pass has made sure the stay began no later than checkin, so
        // checkin is used. The larger value matters for this booking's own open stay: begun at
        // 45001.6 with a check-in at 45000.5, it closes at 45001.6 with no length instead of a
        // negative one.
        SetD(stays, "CheckoutTime", std::max(checkin, D(stays, "CheckinTime")));
        stays.Post();
        // This booking is left out on purpose: its row was set to checked in above, and
        // CheckOutRoomBooking would find that row and turn it to checked out again.
        if (StringMin(S(stays, "BookingNumber"), bookingNumber) != 0) others.push_back(S(stays, "BookingNumber"));
      }
      for (const std::string& other : others) {
        CheckOutRoomBooking(other, hotelId, roomNumber);
        SetPresenceOfRoom(GetEMBookingID(fDb, other), roomNumber, false);
      }
    }
    // PrevRoomRecId is not set here. It is set by MoveStay for a stay that continues another, and
    // GetNumberOfNights uses it to tell the two kinds apart.
    stays.Insert();
    SetS(stays, "BookingNumber", bookingNumber);
    SetS(stays, "RoomNumber", roomNumber);
    SetD(stays, "CheckinTime", checkin);
    // MAX_DATE makes the stay open; check-out and room changes find it by this value.
    SetD(stays, "CheckoutTime", MAX_DATE);
    SetI(stays, "HotelId", hotelId);
    stays.Post();
    ChangeRoomPresentStatus(booking.RecordId, roomNumber, true);
    // The room booking found above is the one billed: a party arriving after its first day is
    // billed as well as one arriving on it.
    if (booking.PaymentType == _cbEMHptPayOnCheckin && fInvoiceService->ShouldCreateBookingSaleLines(bookingNumber, roomNumber))
      AddStayInvoiceLines(stays, roomBookingEnd);
    RoomChanged(hotelId, bookingNumber, roomNumber, roomBookingId);
    GuestListChanged(hotelId, bookingNumber, roomNumber);
  });
}

void THotelServiceImpl::CheckoutRoom(const std::string& bookingNumber, const std::string& hotelNumber,
                                     const std::string& roomNumber, double CheckoutTime) {
  CheckoutRoom(bookingNumber, GetHotelId(hotelNumber), roomNumber, CheckoutTime);
}

// Sets the room booking to checked out, releases the room, closes the open stay, marks the guests
// away and bills the payment types settled at check-out. The open stay is what decides: without
// one the whole operation is refused, and the release written before that check is undone with it.
void THotelServiceImpl::CheckoutRoom(const std::string& bookingNumber, int32_t hotelId, const std::string& roomNumber,
                                     double CheckoutTime) {
  Write({.Numbers = {bookingNumber}}, [&] {
    LockRoom(hotelId, roomNumber);
    const int32_t roomBookingId = CheckOutRoomBooking(bookingNumber, hotelId, roomNumber);
    // A missing checked-in row is logged and not refused, so that a party with an open stay can
    // still leave when the room booking's status is out of step.
    if (roomBookingId == 0)
      Log(fDb, zvFormatString("Fann enga innskráða herbergjabókun fyrir hótelherbergi %s", {roomNumber}, 3030474),
          _cbzvLogEMRoomChanges, _cbzvDataChange, 0);
    ReleaseRoom(hotelId, roomNumber, "");
    const TDeskBooking booking = DeskBooking(bookingNumber, 3027073);
    TzvTable& stays = Table(TCursor::HotelroomUsage);
    TzvTableState state(stays);
    state.Index(kEMHotelroomUsageByBooking);
    // The check-out time ends the key, and an open stay holds the largest value, so the search
    // passes the party's closed stays in the room and goes straight to the open one.
    stays.FindNearest({Variant(bookingNumber), Variant(hotelId), Variant(roomNumber), Variant(MAX_DATE)}, true);
    if (stays.Eof() || StringMin(S(stays, "BookingNumber"), bookingNumber) != 0 || I(stays, "HotelId") != hotelId ||
        StringMin(S(stays, "RoomNumber"), roomNumber) != 0 || D(stays, "CheckoutTime") < MAX_DATE)
      Raise("Enginn gestur er innskráður á herbergi %s", {roomNumber}, 3030987);
    double out = CheckoutTime;
    // For a check-out of today the clock's time replaces the one passed. With 45005.0 passed and
    // the clock at 45005.45, 45005.45 is stored; the bare date would lie before a check-in made at
    // 45005.4 and be refused below.
    if (std::trunc(out) == Today()) out = LocalNow();
    // Full times are compared, not days: a check-in at 45005.6 refuses a check-out at 45005.4
    // although both fall on the same day.
    if (D(stays, "CheckinTime") > out)
      Raise("Útskráningardagur (%s) má ekki vera á undan innskráningardegi (%s)",
            {DateTimeText(out), DateTimeText(D(stays, "CheckinTime"))}, 3030535);
    stays.Edit();
    SetD(stays, "CheckoutTime", out);
    stays.Post();
    ChangeRoomPresentStatus(booking.RecordId, roomNumber, false);
    if (PaidAtCheckout(booking.PaymentType) && fInvoiceService->ShouldCreateBookingSaleLines(bookingNumber, roomNumber))
      AddStayInvoiceLines(stays, std::trunc(out));
    RoomChanged(hotelId, bookingNumber, roomNumber, roomBookingId);
    GuestListChanged(hotelId, bookingNumber, roomNumber);
  });
}

// Does for each open stay of the booking what CheckoutRoom does for one room. With no open stay
// nothing is written and nothing raised, while CheckoutRoom refuses in that case.
void THotelServiceImpl::CheckoutAllRooms(const std::string& bookingNumber, double CheckoutTime) {
  Write({.Numbers = {bookingNumber}}, [&] {
    const TDeskBooking booking = DeskBooking(bookingNumber, 3027072);
    double out = CheckoutTime;
    // Read once before the loop, so all the rooms get the same check-out time.
    if (std::trunc(out) == Today()) out = LocalNow();
    TzvTable& stays = Table(TCursor::HotelroomUsage);
    TzvTableState state(stays);
    state.Index(kEMHotelroomUsageByBooking).Range({Variant(bookingNumber)}, {Variant(bookingNumber)});
    std::string hotelName;
    bool first = true;
    for (stays.First(); !stays.Eof(); stays.Next()) {
      const int32_t hotelId = I(stays, "HotelId");
      // The name is read from the first stay's hotel and used just for the error text of
      // ReleaseRoom, which saves a lookup for each room.
      if (first) {
        hotelName = GetHotelNameFromHotelId(hotelId);
        first = false;
      }
      // Rooms the party has left already keep their check-out time and are not released again, as
      // someone else may be in them by now.
      if (D(stays, "CheckoutTime") < MAX_DATE) continue;
      const std::string room = S(stays, "RoomNumber");
      LockRoom(hotelId, room);
      stays.Edit();
      SetD(stays, "CheckoutTime", out);
      stays.Post();
      ReleaseRoom(hotelId, room, hotelName);
      // AddStayInvoiceLines puts the stays' cursor back on this row; the loop's Next depends on
      // it.
      if (PaidAtCheckout(booking.PaymentType) && fInvoiceService->ShouldCreateBookingSaleLines(bookingNumber, room))
        AddStayInvoiceLines(stays, out);
      ChangeRoomPresentStatus(booking.RecordId, room, false);
      if (CheckOutRoomBooking(bookingNumber, hotelId, room) == 0)
        Log(fDb, zvFormatString("Fann enga innskráða herbergjabókun fyrir hótelherbergi %s", {room}, 3030473),
            _cbzvLogEMRoomChanges, _cbzvDataChange, 0);
    }
  });
}

// Checks out the room booking and releases the room, leaving it dirty. The stay and the guests'
// presence are not written here, and nothing is billed.
void THotelServiceImpl::MoveOutOfRoom(const std::string& bookingNumber, int32_t hotelId,
                                      const std::string& roomNumber) {
  Write({.Numbers = {bookingNumber}}, [&] {
    LockRoom(hotelId, roomNumber);
    if (CheckOutRoomBooking(bookingNumber, hotelId, roomNumber) == 0)
      Log(fDb, zvFormatString("Fann enga innskráða herbergjabókun fyrir hótelherbergi %s", {roomNumber}, 3030475),
          _cbzvLogEMRoomChanges, _cbzvDataChange, 0);
    ReleaseRoom(hotelId, roomNumber, "");
    // Called for its refusal of an unknown booking number; the answer is not needed. A refusal
    // here takes back the writes above it.
    DeskBooking(bookingNumber, 3027073);
    ChangeResourceBookingRecId(hotelId, roomNumber, -1);
  });
}

// ---- room changes

// Closes the booking's open stay in the from-room at now and opens one in the to-room following
// it; nothing when the party has no open stay there.
void THotelServiceImpl::MoveStay(const std::string& bookingNumber, int32_t hotelId, const std::string& fromRoom,
                                 const std::string& toRoom, double now) {
  TzvTable& stays = Table(TCursor::HotelroomUsage);
  TzvTableState state(stays);
  state.Index(kEMHotelroomUsageByBooking);
  // The same search as in CheckoutRoom: MAX_DATE as the last part of the key leads to the open
  // stay.
  stays.FindNearest({Variant(bookingNumber), Variant(hotelId), Variant(fromRoom), Variant(MAX_DATE)}, true);
  if (stays.Eof() || StringMin(S(stays, "BookingNumber"), bookingNumber) != 0 || I(stays, "HotelId") != hotelId ||
      StringMin(S(stays, "RoomNumber"), fromRoom) != 0 || D(stays, "CheckoutTime") < MAX_DATE)
    return;
  // Read before the insert, which leaves the closed row; it becomes the new stay's link back.
  const int32_t closed = I(stays, "RecordId");
  stays.Edit();
  SetD(stays, "CheckoutTime", now);
  stays.Post();
  stays.Insert();
  SetS(stays, "BookingNumber", bookingNumber);
  SetS(stays, "RoomNumber", toRoom);
  // The same moment closes the old stay and opens the new one, so the party has neither a gap nor
  // an overlap between the rooms.
  SetD(stays, "CheckinTime", now);
  SetD(stays, "CheckoutTime", MAX_DATE);
  // FirstCheckinOfStay follows this link; without it the nights would be counted from the room
  // change.
  SetI(stays, "PrevRoomRecId", closed);
  SetI(stays, "HotelId", hotelId);
  stays.Post();
}

// Positions the table on the booking's row of the room running on the day (index 15), rows ending
// on the day passed over when asked; false when there is none.
bool THotelServiceImpl::FindRoomBookingOfDay(TzvTable& rb, const std::string& bookingNumber, int32_t hotelId,
                                             const std::string& room, double day, bool passEndingToday) {
  // Changes the index and position of the caller's own cursor and leaves it on the row found,
  // ready to edit. The callers hold a TzvTableState on the table for that reason.
  rb.SetIndexNumber(kEMResourceBookingsByBookingResourceTo);
  rb.FindNearest({Variant(bookingNumber), Variant(hotelId), Variant(room), Variant(day)}, true);
  // Asked again after each step, since the search and Next can both run past the booking, the
  // hotel or the room.
  auto ours = [&] {
    return !rb.Eof() && StringMin(S(rb, "BookingNumber"), bookingNumber) == 0 && I(rb, "ResourceOwnerRecId") == hotelId &&
           StringMin(S(rb, "ResourceCode"), room) == 0;
  };
  // On the day one row ends and the next begins both cover it. With rows 45001 to 45005 and 45005
  // to 45008 and the day 45005, the first is found when passing is off and the second when it is
  // on.
  if (passEndingToday)
    while (ours() && D(rb, "DateTo") == day) rb.Next();
  return ours() && D(rb, "DateFrom") <= day && day <= D(rb, "DateTo");
}

// Moves a party between two rooms of its booking. The to-room must already be allocated to the
// booking, from today or earlier and up to toDate, at the from-room's price; this method makes no
// allocation. Checks and writes are mixed, so it depends on the transaction to undo a move refused
// halfway.
void THotelServiceImpl::ChangeRoom(const std::string& bookingNumber, int32_t hotelId, const std::string& fromRoomNumber,
                                   const std::string& toRoomNumber, double toDate, bool ShortendFromRoomAllocation) {
  if (fromRoomNumber == toRoomNumber)
    Raise("Herbergið sem á að flytja gestina í má ekki vera sama og herbergið sem er verið að flytja gestina úr", {},
          3028054);
  const std::string hotelName = GetHotelNameFromHotelId(hotelId);
  Write({.Numbers = {bookingNumber}}, [&] {
    const TDeskBooking booking = DeskBooking(bookingNumber, 3027082);
    LockRooms(hotelId, fromRoomNumber, toRoomNumber);
    const double today = Today();
    int32_t capacity = 0, holder = -1;
    {
      TzvTable& rooms = Table(TCursor::Resources);
      TzvTableState state(rooms);
      state.Index(_TTableEMResource::kByNumberAndOwner);
      if (!rooms.Findkey({Variant(toRoomNumber), Variant(hotelId)}))
        Raise("%s hefur ekkert herbergi númer '%s'", {hotelName, toRoomNumber}, 3028045);
      capacity = I(rooms, "MaxLinkCount");
      holder = I(rooms, "BookingRecId");
    }
    // holder is a booking's record id; -1 is what a released room has.
    if (holder > 0 && fDb.GetGeCtrlNumber(kMustCheckOutRoomBeforeUse) == 1)
      Raise("Herbergi %s er í notkun í bókun %s. Fyrst þarf að útskrá herbergið",
            {toRoomNumber, EMGetBookingNumber(fDb, holder)}, 3028047);
    // The guest checks and the from-room's booking are made whether or not the to-room is in use:
    // the move below needs both.
    std::unique_ptr<THotelGuestList> guests = GetBookingGuests(bookingNumber);
    const int fromGuests = guests->GetNumberOfGuestsInRoom(fromRoomNumber);
    // Guests of the same booking in the to-room refuse the move: after it the two groups could not
    // be told apart by room.
    if (guests->GetNumberOfGuestsInRoom(toRoomNumber) > 0)
      Raise("Herbergið sem á að flytja gestina í má ekki vera tengt öðrum gestum í bókuninni", {}, 3028055);
    if (fromGuests > capacity)
      Raise("Herbergi %s er skráð fyrir hámark %s gesti en gestir í herbergi %s eru %s",
            {toRoomNumber, N(capacity), fromRoomNumber, N(fromGuests)}, 3028056);
    TzvTable& rb = Table(TCursor::ResourceBookings_KEY15);
    TzvTableState state(rb);
    state.Index(kEMResourceBookingsByBookingResourceTo);
    // Rows ending today are not passed over, so a party can still be moved on the last day of its
    // row.
    if (!FindRoomBookingOfDay(rb, bookingNumber, hotelId, fromRoomNumber, today, false))
      Raise("Fann ekki bókunarfærslu fyrir hótel %s, bókun %s, herbergi %s", {hotelName, bookingNumber, fromRoomNumber},
            3027585);
    // A screen a moment old may show the party in a room it has left since (moved on by another
    // desk, or out): the move acts on the room as it is now.
    if (I(rb, "UseStatus") != _cbRbUsCheckedIn)
      Raise("Herbergi %s er ekki innskráð á bókun %s.", {fromRoomNumber, bookingNumber}, 3029262);
    // Taken now because the same cursor moves on to the to-room's rows, where the price is
    // compared.
    const int32_t fromPrice = I(rb, "PriceRecId");
    rb.Edit();
    SetI(rb, "UseStatus", _cbRbUsCheckedOut);
    rb.Post();
    // The from-room is let go further down, once the allocation and the guests have been dealt
    // with.
    ChangeResourceBookingRecId(hotelId, toRoomNumber, booking.RecordId);
    // From here the cursor runs through the to-room's rows of all bookings in order of their end,
    // so that another booking's allocation is met as well.
    rb.SetIndexNumber(kEMResourceBookingsByResourceTo);
    rb.FindNearest({Variant(hotelId), Variant(toRoomNumber), Variant(today)}, true);
    bool found = false;
    for (; !rb.Eof() && I(rb, "ResourceOwnerRecId") == hotelId && StringMin(S(rb, "ResourceCode"), toRoomNumber) == 0;
         rb.Next()) {
      // A row ending today leaves the room free for this move: with today 45005, one ending at
      // 45005.0 is passed over.
      if (D(rb, "DateTo") <= today) continue;
      if (StringMin(S(rb, "BookingNumber"), bookingNumber) != 0) {
        // Another booking's row that begins after today does not stand in the way; one that has
        // begun and runs past today refuses the move.
        if (D(rb, "DateFrom") > today) continue;
        Raise("Herbergi %s er úthlutað á bókun %s", {toRoomNumber, S(rb, "BookingNumber")}, 3028057);
      }
      if (D(rb, "DateFrom") > today)
        Raise("Herbergi %s er ekki úthlutað %s", {toRoomNumber, DateText(toDate)}, 3028060);
      // The row must reach the last moment of the day before toDate. For toDate 45010 the limit is
      // just under 45010: a row ending at 45010 passes, and so does one ending at the last
      // millisecond of 45009, while one ending at 45009.0 is refused.
      if (D(rb, "DateTo") < toDate - 1 + kLastMomentOfDay)
        Raise("Herbergi %s er ekki úthlutað til %s", {toRoomNumber, DateText(toDate)}, 3028058);
      // Rooms booked at different prices are refused, as the party's stay goes on under the
      // to-room's row.
      if (I(rb, "PriceRecId") != fromPrice)
        Raise("Það er ekki hægt að flytja milli herbergja sem eru bókuð á mismunandi verðu", {}, 3029067);
      rb.Edit();
      SetI(rb, "UseStatus", _cbRbUsCheckedIn);
      rb.Post();
      found = true;
      break;
    }
    if (!found) Raise("Herbergi %s er ekki úthlutað %s", {toRoomNumber, DateText(toDate)}, 3028061);
    if (ShortendFromRoomAllocation) {
      // Rows ending today are passed over this time: they need no shortening, and the one wanted
      // runs on past today.
      if (!FindRoomBookingOfDay(rb, bookingNumber, hotelId, fromRoomNumber, today, true))
        Raise("Fann ekki bókunarfærslu fyrir hótel %s, bókun %s, herbergi %s",
              {hotelName, bookingNumber, fromRoomNumber}, 3027585);
      rb.Edit();
      // Ends the from-room's allocation today, so its remaining nights no longer belong to this
      // booking's row.
      SetD(rb, "DateTo", today);
      rb.Post();
    }
    const int32_t most = I(rb, "MaxResourceLinkCount");
    if (fromGuests > most)
      Raise("Herbergi %s er bókað fyrir hámark %s gesti en gestir í herbergi %s eru %s",
            {S(rb, "ResourceCode"), N(most), fromRoomNumber, N(fromGuests)}, 3028062);
    // Changes the list in memory; persistGuestList then writes it to the tables.
    guests->MoveGuests(fromRoomNumber, toRoomNumber);
    persistGuestList(booking.RecordId, *guests);
    ChangeResourceBookingRecId(hotelId, fromRoomNumber, -1);
    MoveStay(bookingNumber, hotelId, fromRoomNumber, toRoomNumber, LocalNow());
    RoomChanged(hotelId, bookingNumber, fromRoomNumber, 0);
    GuestListChanged(hotelId, bookingNumber, fromRoomNumber);
    RoomChanged(hotelId, bookingNumber, toRoomNumber, 0);
    GuestListChanged(hotelId, bookingNumber, toRoomNumber);
    // The id is copied into the callback, which runs after the transaction, when booking no longer
    // exists.
    Tell([id = booking.RecordId](IHotelServiceChangeListener& l) { l.BookingChanged(id, false); });
  });
}

// Swaps the guests and stays of two rooms which the booking has both checked in. The rooms' own
// current booking needs no change, since both belong to the same one.
void THotelServiceImpl::SwitchRooms(const std::string& bookingNumber, int32_t hotelId, const std::string& roomId1,
                                    const std::string& roomId2, bool /*allowDifferentEndDates*/) {
  if (roomId1 == roomId2)
    Raise("Herbergið sem á að flytja gestina í má ekki vera sama og herbergið sem er verið að flytja gestina úr", {},
          3028054);
  Write({.Numbers = {bookingNumber}}, [&] {
    const TDeskBooking booking = DeskBooking(bookingNumber, 3027082);
    struct TCheckedIn {
      int32_t Guests = 0, Most = 0;
    };
    // Refuses a room without a checked-in row for this booking; otherwise hands back copies of its
    // guest count and limit, so the second call may move the cursor.
    auto checkedIn = [&](const std::string& room) {
      TzvTable& rb = Table(TCursor::ResourceBookings_KEY16);
      TzvTableState state(rb);
      state.Index(kEMResourceBookingsByBookingResourceUse);
      if (!rb.Findkey({Variant(bookingNumber), Variant(hotelId), Variant(room), Variant(_cbRbUsCheckedIn)}))
        Raise("Herbergi %s er ekki innskráð á bókun %s.", {room, bookingNumber}, 3029262);
      return TCheckedIn{I(rb, "ResourceLinkCount"), I(rb, "MaxResourceLinkCount")};
    };
    // Both parties asked for under the rooms' locks: the switch acts on the rooms as they are now.
    LockRooms(hotelId, roomId1, roomId2);
    const TCheckedIn one = checkedIn(roomId1), two = checkedIn(roomId2);
    // Each party is measured against the other room's row. With 3 guests in the first room and a
    // limit of 2 on the second the switch is refused, even if the second party would fit in the
    // first.
    if (one.Guests > two.Most)
      Raise("Herbergi %s er bókað fyrir hámark %s gesti en gestir í herbergi %s eru %s",
            {roomId2, N(two.Most), roomId1, N(one.Guests)}, 3028062);
    if (two.Guests > one.Most)
      Raise("Herbergi %s er bókað fyrir hámark %s gesti en gestir í herbergi %s eru %s",
            {roomId1, N(one.Most), roomId2, N(two.Guests)}, 3028062);
    std::unique_ptr<THotelGuestList> guests = GetBookingGuests(bookingNumber);
    guests->SwithGuests(roomId1, roomId2);
    persistGuestList(booking.RecordId, *guests);
    const double today = Today();
    {
      TzvTable& rb = Table(TCursor::ResourceBookings_KEY15);
      TzvTableState state(rb);
      if (!FindRoomBookingOfDay(rb, bookingNumber, hotelId, roomId1, today, true) || D(rb, "DateTo") <= today)
        // The day is shown as a date text: a number placeholder would refuse it.
        Raise("Fann ekki úthlutunarfærslu fyrir bókun %s, herbergi %s og dag %s",
              {bookingNumber, roomId1, DateText(today)}, 3029263);
      rb.Edit();
      SetI(rb, "UseStatus", _cbRbUsCheckedIn);
      rb.Post();
    }
    // One reading of the clock for both moves, so that both parties change rooms at the same
    // moment.
    const double now = LocalNow();
    MoveStay(bookingNumber, hotelId, roomId1, roomId2, now);
    MoveStay(bookingNumber, hotelId, roomId2, roomId1, now);
    RoomChanged(hotelId, bookingNumber, roomId1, 0);
    GuestListChanged(hotelId, bookingNumber, roomId1);
    RoomChanged(hotelId, bookingNumber, roomId2, 0);
    GuestListChanged(hotelId, bookingNumber, roomId2);
    Tell([id = booking.RecordId](IHotelServiceChangeListener& l) { l.BookingChanged(id, false); });
  });
}

// ---- undoing

void THotelServiceImpl::SetUseStatusOfRoom(const std::string& bookingNumber, int32_t hotelId,
                                           const std::string& roomNumber, int32_t useStatus, int32_t& lastRecordId) {
  // Sets all the booking's rows of the room, whatever their days or present status, unlike
  // CheckOutRoomBooking, which changes one checked-in row. lastRecordId ends as the id of the last
  // row and keeps the caller's value when there is none.
  TzvTable& rb = Table(TCursor::ResourceBookings);
  TzvTableState state(rb);
  state.Index(kEMResourceBookingsByBooking)
      .Range({Variant(bookingNumber), Variant(hotelId), Variant(roomNumber)},
             {Variant(bookingNumber), Variant(hotelId), Variant(roomNumber)});
  for (rb.First(); !rb.Eof(); rb.Next()) {
    rb.Edit();
    SetI(rb, "UseStatus", useStatus);
    rb.Post();
    lastRecordId = I(rb, "RecordId");
  }
}

void THotelServiceImpl::SetPresenceOfRoom(int32_t bookingRecId, const std::string& roomNumber, bool present) {
  TzvTable& guests = Table(TCursor::Participants);
  TzvTableState state(guests);
  state.Index(kEMParticipantsByBooking).Range({Variant(bookingRecId)}, {Variant(bookingRecId)});
  for (guests.First(); !guests.Eof(); guests.Next()) {
    // Guests whose mark is right already are not rewritten.
    if (S(guests, "Resource") != roomNumber || B(guests, "IsPresent") == present) continue;
    guests.Edit();
    guests.FieldByNameZv("IsPresent")->SetAsBoolean(present);
    guests.Post();
  }
}

// Takes back a check-in as if it had not happened: the booking's stays in the room are deleted,
// closed ones included, its rows there go back to unused and its guests to not present. Answers
// false when there was no stay to delete.
bool THotelServiceImpl::CancelCheckin(const std::string& bookingNumber, int32_t hotelId,
                                      const std::string& roomNumber) {
  bool undone = false;
  int32_t lastRecordId = 0;
  Write({.Numbers = {bookingNumber}}, [&] {
    const int32_t bookingId = GetEMBookingID(fDb, bookingNumber);
    LockRoom(hotelId, roomNumber);
    {
      TzvTable& stays = Table(TCursor::HotelroomUsage);
      TzvTableState state(stays);
      state.Index(kEMHotelroomUsageByBooking)
          .Range({Variant(bookingNumber), Variant(hotelId), Variant(roomNumber)},
                 {Variant(bookingNumber), Variant(hotelId), Variant(roomNumber)});
      // No Next here: Delete leaves the cursor on the following row, and stepping on would skip
      // every other stay.
      for (stays.First(); !stays.Eof();) {
        stays.Delete();
        undone = true;
      }
    }
    if (undone) {
      SetUseStatusOfRoom(bookingNumber, hotelId, roomNumber, _cbRbUsUnused, lastRecordId);
      SetPresenceOfRoom(bookingId, roomNumber, false);
      // The room no longer holds a booking that never checked in.
      if (RoomHolds(hotelId, roomNumber) == bookingId && bookingId > 0)
        ChangeResourceBookingRecId(hotelId, roomNumber, -1);
    }
    // Told also when nothing was undone; the room booking id is then still 0.
    RoomChanged(hotelId, bookingNumber, roomNumber, lastRecordId);
    GuestListChanged(hotelId, bookingNumber, roomNumber);
  });
  return undone;
}

// Reopens the booking's latest closed stay in the room and brings room booking, guests, current
// booking and dirty mark back in line with it. Answers false when the party is in the room already
// or has no closed stay there.
bool THotelServiceImpl::CancelCheckout(const std::string& bookingNumber, int32_t hotelId,
                                       const std::string& roomNumber) {
  bool reopened = false;
  int32_t lastRecordId = 0;
  Write({.Numbers = {bookingNumber}}, [&] {
    const int32_t bookingId = GetEMBookingID(fDb, bookingNumber);
    LockRoom(hotelId, roomNumber);
    // The room may have a party in it by now: a stay reopened beside it would put two parties in
    // one room. The party itself in the room again has no check-out left to undo.
    const std::string in = OpenStayOfRoom(hotelId, roomNumber);
    if (!in.empty() && StringMin(in, bookingNumber) != 0)
      Raise("Það eru gestir skráðir á herbergi %s í bókun númer %s", {roomNumber, in}, 3027364);
    // The room's own booking id is asked as well as its stays: a room can be held by a booking
    // without an open stay showing it.
    if (const int32_t holder = RoomHolds(hotelId, roomNumber); holder > 0 && holder != bookingId)
      Raise("Það eru gestir skráðir á herbergi %s í bókun númer %s", {roomNumber, EMGetBookingNumber(fDb, holder)},
            3027364);
    // Leaves the work inside Write, not the method; reopened is still false and nothing has been
    // written.
    if (!in.empty()) return;
    {
      TzvTable& stays = Table(TCursor::HotelroomUsage);
      TzvTableState state(stays);
      state.Index(kEMHotelroomUsageByBooking)
          .Range({Variant(bookingNumber), Variant(hotelId), Variant(roomNumber)},
                 {Variant(bookingNumber), Variant(hotelId), Variant(roomNumber)});
      // Within the range the stays are ordered by check-out time, so going backwards meets the
      // latest first. Of stays closed at 45003.4 and 45006.5 the second is reopened, and the break
      // keeps the first closed.
      for (stays.Last(); !stays.Bof(); stays.Prior()) {
        if (D(stays, "CheckoutTime") >= MAX_DATE) continue;
        stays.Edit();
        SetD(stays, "CheckoutTime", MAX_DATE);
        stays.Post();
        reopened = true;
        break;
      }
    }
    if (reopened) {
      SetUseStatusOfRoom(bookingNumber, hotelId, roomNumber, _cbRbUsCheckedIn, lastRecordId);
      SetPresenceOfRoom(bookingId, roomNumber, true);
      // The party is back in: the room holds its booking again.
      if (RoomHolds(hotelId, roomNumber) <= 0 && bookingId > 0)
        ChangeResourceBookingRecId(hotelId, roomNumber, bookingId);
    }
    // The check-out marked the room dirty through ReleaseRoom; undoing it takes the mark away
    // again.
    if (IsRoomDirty(hotelId, roomNumber)) MarkRoomAsClean(hotelId, roomNumber, bookingNumber);
    RoomChanged(hotelId, bookingNumber, roomNumber, lastRecordId);
    GuestListChanged(hotelId, bookingNumber, roomNumber);
  });
  return reopened;
}

// ---- questions

bool THotelServiceImpl::IsRoomCheckedIn(int32_t hotelId, const std::string& roomNumber) {
  std::string number;
  double since = 0;
  // The leading ::zv:: picks the free function; the plain name would find the members of this
  // class. The booking number and time it fills in are dropped here.
  return ::zv::IsRoomCheckedIn(fDb, hotelId, roomNumber, number, since);
}

bool THotelServiceImpl::IsRoomCheckedIn(const std::string& hotelNumber, const std::string& roomNumber) {
  return IsRoomCheckedIn(GetHotelId(hotelNumber), roomNumber);
}

// Asks about one moment: was a party in the room at CompareDate whose stay has not ended by now.
// bookingNumber is filled from the latest stay begun by then, even when the answer is false, and
// is empty when there is none.
bool THotelServiceImpl::IsRoomCheckedIn(int32_t hotelId, const std::string& roomNumber, double CompareDate,
                                        std::string& bookingNumber) {
  bookingNumber.clear();
  TzvTable& stays = Table(TCursor::HotelroomUsage2);
  TzvTableState state(stays);
  state.Index(kEMHotelroomUsageByHotelRoomCheckin)
      .Range({Variant(hotelId), Variant(roomNumber), Variant(0.0)},
             {Variant(hotelId), Variant(roomNumber), Variant(CompareDate)});
  // The range holds the stays with a check-in up to CompareDate, so its last row is the latest of
  // them. Eof and Bof both true means the range is empty.
  stays.Last();
  if (stays.Eof() && stays.Bof()) return false;
  bookingNumber = S(stays, "BookingNumber");
  const double out = D(stays, "CheckoutTime");
  // Both conditions must hold. A stay from 45000.6 to 45003.4 asked about for 45002 covers that
  // day, but answers false once the clock has passed 45003.4. An open stay passes both through
  // MAX_DATE.
  return CompareDate <= out && out >= LocalNow();
}

// Copies the stays out of the table, in order of check-out, so that the callers can loop over them
// without holding the cursor.
std::vector<std::pair<double, bool>> THotelServiceImpl::StaysOf(const std::string& bookingNumber, int32_t hotelId,
                                                                 const std::string& roomNumber) {
  std::vector<std::pair<double, bool>> result;  // (check-out time, open)
  TzvTable& stays = Table(TCursor::HotelroomUsage);
  TzvTableState state(stays);
  state.Index(kEMHotelroomUsageByBooking)
      .Range({Variant(bookingNumber), Variant(hotelId), Variant(roomNumber)},
             {Variant(bookingNumber), Variant(hotelId), Variant(roomNumber)});
  for (stays.First(); !stays.Eof(); stays.Next())
    result.emplace_back(D(stays, "CheckoutTime"), D(stays, "CheckoutTime") >= MAX_DATE);
  return result;
}

bool THotelServiceImpl::IsRoomCheckedIn(const std::string& bookingNumber, int32_t hotelId,
                                        const std::string& roomNumber) {
  for (const auto& [out, open] : StaysOf(bookingNumber, hotelId, roomNumber))
    if (open) return true;
  return false;
}

// True as soon as one stay has been closed. A party that left the room and came back has a closed
// and an open stay, so both this and IsRoomCheckedIn answer true; with no stay both answer false.
bool THotelServiceImpl::IsRoomCheckedOut(const std::string& bookingNumber, int32_t hotelId,
                                         const std::string& roomNumber) {
  for (const auto& [out, open] : StaysOf(bookingNumber, hotelId, roomNumber))
    if (!open) return true;
  return false;
}

// Counts, among the booking's rooms of one type and price, those with an open stay and those with
// a closed one. A room with both counts in both. The answer tells whether such rooms exist at all,
// also when both counts are 0.
bool THotelServiceImpl::GetCheckInOutRoomCount(const std::string& bookingNumber, int32_t hotelID,
                                               const std::string& ResourceTypeId, int32_t PriceRecID,
                                               int32_t& checkedIn, int32_t& checkedOut) {
  checkedIn = checkedOut = 0;
  std::vector<std::string> rooms;
  {
    TzvTable& rb = Table(TCursor::ResourceBookings);
    TzvTableState state(rb);
    state.Index(kEMResourceBookingsByBookingGroupResource)
        .Range({Variant(bookingNumber), Variant(ResourceTypeId)}, {Variant(bookingNumber), Variant(ResourceTypeId)});
    // Rows without a room number are left out, as no stay can be looked up for them.
    for (rb.First(); !rb.Eof(); rb.Next())
      if (I(rb, "PriceRecId") == PriceRecID && !S(rb, "ResourceCode").empty()) rooms.push_back(S(rb, "ResourceCode"));
  }
  for (const std::string& room : rooms) {
    checkedIn += IsRoomCheckedIn(bookingNumber, hotelID, room) ? 1 : 0;
    checkedOut += IsRoomCheckedOut(bookingNumber, hotelID, room) ? 1 : 0;
  }
  return !rooms.empty();
}

// checkedInCount is the number of stays, closed ones included, so the parties still in are the
// difference: three stays of which one is closed give 3 and 1, and two are open. A room change
// adds a stay to the count.
bool THotelServiceImpl::GetRoomUsageCount(const std::string& bookingNumber, int32_t& checkedInCount,
                                          int32_t& checkedOutCount) {
  checkedInCount = checkedOutCount = 0;
  TzvTable& stays = Table(TCursor::HotelroomUsage);
  TzvTableState state(stays);
  state.Index(kEMHotelroomUsageByBooking).Range({Variant(bookingNumber)}, {Variant(bookingNumber)});
  for (stays.First(); !stays.Eof(); stays.Next()) {
    ++checkedInCount;
    checkedOutCount += D(stays, "CheckoutTime") < MAX_DATE ? 1 : 0;
  }
  return checkedInCount > 0;
}

// The same counting as for the whole booking, narrowed to the named rooms of one hotel. An empty
// list gives 0, 0 and false.
bool THotelServiceImpl::GetRoomUsageCount(const std::string& bookingNumber, int32_t hotelId,
                                          const std::vector<std::string>& roomNumbers, int32_t& checkedInCount,
                                          int32_t& checkedOutCount) {
  checkedInCount = checkedOutCount = 0;
  for (const std::string& room : roomNumbers)
    for (const auto& [out, open] : StaysOf(bookingNumber, hotelId, room)) {
      ++checkedInCount;
      checkedOutCount += open ? 0 : 1;
    }
  return checkedInCount > 0;
}

int32_t THotelServiceImpl::GetNumberOfCheckedInRooms(const std::string& bookingNumber) {
  int32_t in = 0, out = 0;
  GetRoomUsageCount(bookingNumber, in, out);
  // The number of the booking's stays, with those already checked out included.
  return in;
}

// Goes by the guests' presence marks and not by the stays, so a booking without guests answers
// true. An unknown booking number is refused.
bool THotelServiceImpl::NoRoomsCheckedIn(const std::string& bookingNumber) {
  const TDeskBooking booking = DeskBooking(bookingNumber, 3027082);
  TzvTable& guests = Table(TCursor::Participants);
  TzvTableState state(guests);
  state.Index(kEMParticipantsByBooking).Range({Variant(booking.RecordId)}, {Variant(booking.RecordId)});
  for (guests.First(); !guests.Eof(); guests.Next())
    if (B(guests, "IsPresent")) return false;
  return true;
}

// Goes by the stays, where NoRoomsCheckedIn goes by the guests; an open stay answers true even if
// no guest is marked present.
bool THotelServiceImpl::BookingContainsCheckedInRooms(const std::string& bookingNumber) {
  DeskBooking(bookingNumber, 3027082);
  TzvTable& stays = Table(TCursor::HotelroomUsage);
  TzvTableState state(stays);
  state.Index(kEMHotelroomUsageByBooking).Range({Variant(bookingNumber)}, {Variant(bookingNumber)});
  for (stays.First(); !stays.Eof(); stays.Next())
    if (D(stays, "CheckoutTime") >= MAX_DATE) return true;
  return false;
}

// The record id of the booking stored on the room. A room that does not exist gives -1, the same
// as a released one, so callers test for a value above 0.
int32_t THotelServiceImpl::RoomHolds(int32_t hotelId, const std::string& roomNumber) {
  TzvTable& rooms = Table(TCursor::Resources);
  TzvTableState state(rooms);
  state.Index(_TTableEMResource::kByNumberAndOwner);
  return rooms.Findkey({Variant(roomNumber), Variant(hotelId)}) ? I(rooms, "BookingRecId") : -1;
}

}  // namespace zv
