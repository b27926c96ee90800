/*
 * Answers questions about bookings' rooms, participants and dates, and changes them, mostly by
 * walking table rows within an index range. Top-level resource bookings carry master record id -1
 * and hold the number of units reserved, while rows with an id from 1 up are the rooms allocated
 * under them; the room counts rest on that split. Group look-ups move a shared table, so its
 * fields are read right after them. Cancelling ties the parts together: one transaction posts the
 * status, cancels the resource bookings, releases the rooms and stores the reason.
 */
#include "tables/em/em_booking_rooms.h"

#include <limits>
#include <memory>
#include <vector>

#include "dataset/variant.h"
#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "foundation/user_texts.h"
#include "lookups/event_lookups.h"
#include "tables/base/base_transaction.h"
#include "tables/base/lock_until_commit.h"
#include "tables/em/em_booking.h"
#include "tables/em/em_booking_ops.h"
#include "tables/em/em_booking_types.h"
#include "tables/em/em_least_tables.h"
#include "tables/em/em_participants.h"
#include "tables/em/em_ports.h"
#include "tables/em/em_resource_booking_ops.h"
#include "tables/em/em_resources.h"
#include "tables/em/em_sale_lines.h"
#include "tables/ge/memo_services.h"

namespace zv {

namespace {

TzvTable& Second(TzvDefaultDatabase& db, const TzvTableClassInfo& cls) { return *db.ReturnTable(&cls); }

// Whether the group of a resource booking (on t) is a group of hotel rooms of its owner.
bool InRoomGroup(TzvDefaultDatabase& db, TzvTable& t) {
  // EMResourceGroupExists leaves the shared group table on the group it found, and ResourceType is
  // read from that row, so the look-up must come first. When the group is missing, && stops there
  // and no unrelated row is read.
  return EMResourceGroupExists(db, t.FieldByNameZv("GroupId")->AsString(),
                               t.FieldByNameZv("ResourceOwnerRecId")->AsInteger(), false) &&
         db.SharedTable(IDTABLEEMRESOURCEGROUP).FieldByNameZv("ResourceType")->AsInteger() ==
             kEMResourceTypeHotelRoom;
}

// Walks the allocated rows of a booking (children of any row: master record id 1 and above) in
// hotel-room groups until the visitor answers false.
template <class F>
void AllocatedRooms(TzvDefaultDatabase& db, const std::string& bookingNumber, F&& visit) {
  // The range starts at master record id 1, which leaves out the top-level rows stored with -1.
  // The visitor gets t on the current row and must leave it there, as the loop goes on from that
  // position.
  TzvTable& t = Second(db, k_TTableEMResourceBookingClass);
  TzvTableState state(t);
  state.Index(kEMResourceBookingsByBookingAndMaster)
      .Range({Variant(bookingNumber), Variant(1)},
             {Variant(bookingNumber), Variant(std::numeric_limits<int32_t>::max())});
  for (t.First(); !t.Eof(); t.Next())
    if (InRoomGroup(db, t) && !visit(t)) return;
}

}  // namespace

bool EMBooking_CanDeleteHotelBooking(TzvDefaultDatabase& db, int32_t bookingRecordId, std::string& errorText) {
  // Cleared first, so a true answer carries no text from an earlier call.
  errorText.clear();
  const std::string number = EMGetBookingNumber(db, bookingRecordId);
  if (number.empty() || GetEMBookingType(db, bookingRecordId) != kEMKindHotel) return true;
  TzvTable& t = Second(db, k_TTableEMResourceBookingClass);
  TzvTableState state(t);
  state.Index(kEMResourceBookingsByBookingResourceTo).Range({Variant(number)}, {Variant(number)});
  // The first row in index order that is checked in or checked out decides, so a booking with both
  // kinds gets the text of whichever comes first.
  for (t.First(); !t.Eof(); t.Next()) {
    const int32_t use = t.FieldByNameZv("UseStatus")->AsInteger();
    if (use == kEMRoomCheckedIn) {
      errorText = zvFormatString("Bókun %s hefur innskráða gesti á herbergi %s",
                                 {number, t.FieldByNameZv("ResourceCode")->AsString()}, 3030488);
      return false;
    }
    if (use == kEMRoomCheckedOut) {
      errorText = zvFormatString("Búið er að innskrá og útskrá gesti á bókuninni", {}, 3030489);
      return false;
    }
  }
  return true;
}

bool EMBookingSaleLines_CanDelete(TzvDefaultDatabase& db, int32_t saleLineRecordId, std::string& errorText) {
  errorText.clear();
  TzvTable& t = Second(db, k_TTableEMBookingSaleLinesClass);
  TzvTableState state(t);
  state.Index(kEMSaleLinesById);
  // Findkey runs first, so InvoiceStatus is read only on a line that was found. Every status other
  // than kEMSaleLineNotInvoiced refuses.
  if (!t.Findkey({Variant(saleLineRecordId)}) || t.FieldByNameZv("InvoiceStatus")->AsInteger() == kEMSaleLineNotInvoiced)
    return true;
  errorText = zvFormatString("Ekki er leyfilegt að fella færslu sem komin er á reikning.", {}, 3030883);
  return false;
}

void EMBookChangeParticipants(TzvDefaultDatabase& db, int32_t bookingRecordId, TzvDefaultDatabase& yourDatabase,
                              int32_t delta) {
  if (bookingRecordId == 0) return;
  std::unique_ptr<TzvTable> own;
  // Within one database its own table object serves. For another database the function makes one
  // through that database's factory; own is declared before the guards below and so outlives them.
  TzvTable* t = &db == &yourDatabase ? &Second(db, k_TTableEMBookingControlClass) : nullptr;
  if (t == nullptr) {
    own = yourDatabase.Factory(&k_TTableEMBookingControlClass);
    t = own.get();
  }
  TzvTableState state(*t);
  state.Index(_TTableEMBookingControl::kByEventBookingRecordId);
  if (!t->Findkey({Variant(bookingRecordId)})) {
    // A fall has nothing to lower when the row is missing. Past this line delta is above 0, so an
    // inserted row starts with a positive count.
    if (delta <= 0) return;
    // The booking's first participant makes the row. Two desks making it at once would collide
    // when the second commits: the booking's lock puts them one after the other, and the second
    // adds to the row the first made.
    bool made = false;
    if (EMBookingExists(yourDatabase, bookingRecordId, false)) {
      LockEMBookingUntilTransactionEnds(yourDatabase, bookingRecordId);
      made = t->Findkey({Variant(bookingRecordId)});
    }
    // When made is true, the second look-up left t on the row another desk made, and control falls
    // through to the locked update, which adds delta to it.
    if (!made) {
      t->Insert();
      t->FieldByNameZv("EventBookingRecordId")->SetAsInteger(bookingRecordId);
      t->FieldByNameZv("Count")->SetAsInteger(delta);
      t->Post();
      return;
    }
  }
  const int32_t bookmark = LockWaitingOrRefuse(*t, lmS_WAIT_LOCK);
  // Declared after state and therefore destroyed before it. The exit action cancels an edit that
  // an exception left open, then unlocks the row; after a normal Post only the unlock is left to
  // do.
  TzvTableState lock;
  lock.OnExit([t, bookmark] {
    if (t->State() == dsEdit) t->Cancel();
    t->UnLock(bookmark);
  });
  t->Edit();
  TzvField* count = t->FieldByNameZv("Count");
  // Count is read here, after the lock and Edit, and not kept from the first look-up. The floor
  // turns 3 with a delta of -5 into 0 instead of -2.
  count->SetAsInteger(std::max(0, count->AsInteger() + delta));
  t->Post();
}

int32_t EMBookGetParticipantsCount(TzvDefaultDatabase& db, int32_t bookingRecordId) {
  // Id 0 is answered before a table is touched, matching EMBookChangeParticipants, which stores
  // nothing for it.
  if (bookingRecordId == 0) return 0;
  TzvTable& t = Second(db, k_TTableEMBookingControlClass);
  TzvTableState state(t);
  state.Index(_TTableEMBookingControl::kByEventBookingRecordId);
  return t.Findkey({Variant(bookingRecordId)}) ? t.FieldByNameZv("Count")->AsInteger() : 0;
}

int32_t EMBookGetMaxParticipants(TzvDefaultDatabase& db, int32_t bookingRecordId) {
  TzvTable& t = Second(db, k_TTableEMBookingClass);
  TzvTableState state(t);
  state.Index(kEMBookingById);
  // A miss raises instead of answering 0, so a stored maximum of 0 cannot be confused with a
  // missing booking.
  if (!t.Findkey({Variant(bookingRecordId)}))
    throw Exception(notexistsText(zvFormatString("Bókunarauðkenni", {}, 3021376), std::to_string(bookingRecordId)));
  return t.FieldByNameZv("MaxParticipants")->AsInteger();
}

std::string EMGetBookingsFirstGuestName(TzvDefaultDatabase& db, int32_t bookingRecId) {
  TzvTable& t = Second(db, k_TTableEMParticipantsClass);
  TzvTableState state(t);
  // Only the booking id bounds the range, which leaves its rows in the index's name order, so the
  // first row is the answer without a walk.
  state.Index(kEMParticipantsByBookingAndName).Range({Variant(bookingRecId)}, {Variant(bookingRecId)});
  t.First();
  return t.Eof() ? std::string() : t.FieldByNameZv("ParticipantName")->AsString();
}

int32_t EMBookingRoomCount(TzvDefaultDatabase& db, const std::string& bookingNumber) {
  TzvTable& t = Second(db, k_TTableEMResourceBookingClass);
  TzvTableState state(t);
  const std::vector<Variant> key{Variant(bookingNumber), Variant(-1)};
  state.Index(kEMResourceBookingsByBookingAndMaster).Range(key, key);
  // A top-level row counts for as many units as it reserves: two rows reserving 2 and 3 rooms give
  // 5.
  int32_t rooms = 0;
  for (t.First(); !t.Eof(); t.Next())
    if (InRoomGroup(db, t)) rooms += t.FieldByNameZv("NumberOfResourcesReserved")->AsInteger();
  return rooms;
}

int32_t EMBookingAllocatedRoomCount(TzvDefaultDatabase& db, const std::string& bookingNumber,
                                   double& roomDayTotalCount) {
  roomDayTotalCount = 0;
  int32_t rooms = 0;
  AllocatedRooms(db, bookingNumber, [&](TzvTable& t) {
    // Here each row is one room. Dates are day numbers, so 45000 to 45003 adds 3; with a second
    // room from 45000 to 45002 the answer is 2 rooms and 5 room days.
    ++rooms;
    roomDayTotalCount += t.FieldByNameZv("DateTo")->AsFloat() - t.FieldByNameZv("DateFrom")->AsFloat();
    return true;
  });
  return rooms;
}

std::string GetEMBookingDefaultRoom(TzvDefaultDatabase& db, const std::string& bookingNumber) {
  std::string room;
  int found = 0;
  AllocatedRooms(db, bookingNumber, [&](TzvTable& t) {
    room = t.FieldByNameZv("ResourceCode")->AsString();
    // The walk ends at the second row, since two are enough to rule out a default. Rows are
    // counted and not different codes, so the same room allocated in two rows also gives ''.
    return ++found < 2;
  });
  return found == 1 ? room : std::string();
}

bool IsRoomAllocatedInBooking(TzvDefaultDatabase& db, const std::string& bookingNumber, int32_t hotelId,
                              const std::string& roomNumber) {
  TzvTable& t = Second(db, k_TTableEMResourceBookingClass);
  TzvTableState state(t);
  // Booking, hotel and room together form both ends of the range, so the first row settles it.
  // Neither the row's group nor its use status is looked at.
  const std::vector<Variant> key{Variant(bookingNumber), Variant(hotelId), Variant(roomNumber)};
  state.Index(kEMResourceBookingsByBooking).Range(key, key);
  t.First();
  return !t.Eof();
}

double GetLastEMBookingDateTo(TzvDefaultDatabase& db, int32_t bookingType, const std::string& resourceGroupOwner,
                              double bookingDateFrom, double bookingDateTo) {
  double last = bookingDateTo;
  TzvTable& t = Second(db, k_TTableEMBookingClass);
  TzvTableState state(t);
  // The range bounds the end date: it holds bookings that end on or after bookingDateFrom. With
  // the DateFrom test in the loop, only those overlapping the period are left.
  state.Index(kEMBookingByKindOwnerTo)
      .Range({Variant(bookingType), Variant(resourceGroupOwner), Variant(bookingDateFrom)},
             {Variant(bookingType), Variant(resourceGroupOwner), Variant(std::numeric_limits<double>::max())});
  for (t.First(); !t.Eof(); t.Next()) {
    const double to = t.FieldByNameZv("DateTo")->AsFloat();
    // For a period of 100 to 105, a booking from 103 to 110 gives 110, while one from 106 to 120
    // starts too late. The test compares with bookingDateTo and not with the growing last, so
    // reaching 110 does not draw the second booking in.
    if (t.FieldByNameZv("DateFrom")->AsFloat() <= bookingDateTo && to > last) last = to;
  }
  return last;
}

double GetLastEMResourceBookingDateTo(TzvDefaultDatabase& db, int32_t resourceGroupOwnerId, double bookingDateFrom,
                                      double bookingDateTo) {
  double last = bookingDateTo;
  TzvTable& t = Second(db, k_TTableEMResourceBookingClass);
  TzvTableState state(t);
  // The key leads with the end, so rows of other owners inside the span are skipped here.
  state.Index(kEMResourceBookingsByDateTo)
      .Range({Variant(bookingDateFrom), Variant(resourceGroupOwnerId)},
             {Variant(std::numeric_limits<double>::max()), Variant(resourceGroupOwnerId)});
  for (t.First(); !t.Eof(); t.Next()) {
    if (t.FieldByNameZv("ResourceOwnerRecId")->AsInteger() != resourceGroupOwnerId) continue;
    const double to = t.FieldByNameZv("DateTo")->AsFloat();
    // The overlap rule of GetLastEMBookingDateTo, applied to resource bookings: a row moves last
    // only if it starts by bookingDateTo.
    if (t.FieldByNameZv("DateFrom")->AsFloat() <= bookingDateTo && to > last) last = to;
  }
  return last;
}

void ClearAllEMRoomAllocations(TzvDefaultDatabase& db, const std::string& bookingNumber) {
  struct TRoom {
    int32_t RecordId;
    double From, To;
  };
  // The rows are copied out and the block below is closed before a room is released, so the
  // releases cannot disturb the walk.
  std::vector<TRoom> rooms;
  {
    TzvTable& t = Second(db, k_TTableEMResourceBookingClass);
    TzvTableState state(t);
    state.Index(kEMResourceBookingsByBooking).Range({Variant(bookingNumber)}, {Variant(bookingNumber)});
    for (t.First(); !t.Eof(); t.Next())
      if (!t.FieldByNameZv("ResourceCode")->AsString().empty())
        rooms.push_back({t.FieldByNameZv("RecordId")->AsInteger(), t.FieldByNameZv("DateFrom")->AsFloat(),
                         t.FieldByNameZv("DateTo")->AsFloat()});
  }
  if (rooms.empty()) return;
  RunInTransaction(&db, [&] {
    for (const TRoom& r : rooms) gEMDeAllocateHotelRoom(db, r.RecordId, r.From, r.To, 0);
  });
}

void CancelEMBooking(TzvDefaultDatabase& db, int32_t bookingRecordId, int32_t /*cancelAction*/,
                     const std::string& reason) {
  // A table object of its own, so the calls made during the cancellation do not move it off the
  // booking.
  _TTableEMBooking t(&db);
  t.Open();
  t.SetIndexNumber(kEMBookingById);
  if (!t.Findkey({Variant(bookingRecordId)})) return;
  // The caller gives a record id, but the resource bookings and rooms are found by booking number.
  const std::string number = t.Obj().BookingNumber->AsString();
  RunInTransaction(&db, [&] {
    t.Edit();
    t.Obj().Status->SetAsInteger(kEMBStatusCancelled);
    t.Post();
    ChangeEMResourceBookingsReservationStatus(db, number, kEMReservationCancelled);
    // This opens a transaction of its own inside the current one. It picks rows by a filled
    // ResourceCode and not by status, so the cancellation just made does not hide them.
    ClearAllEMRoomAllocations(db, number);
    // An empty reason writes no memo. Otherwise no page gives page 0, a lone page 0 gives 1, and a
    // last page of 2 gives 3.
    if (!reason.empty()) {
      // The last page id is 0 both with one page and with none; a first page must be page 0, as
      // the booking's memo is read from page 0 on.
      const int32_t page = GeMemoCount(db, IDTABLEEMBOOKING, bookingRecordId, 0) == 0
                               ? 0
                               : GetLastPageID(db, IDTABLEEMBOOKING, bookingRecordId, 0) + 1;
      InsertUpdateGeMemo(db, IDTABLEEMBOOKING, bookingRecordId, 0, page, reason,
                         zvFormatString("Skýring afbókunar", {}, 3034209), 0);
    }
  });
}

}  // namespace zv
