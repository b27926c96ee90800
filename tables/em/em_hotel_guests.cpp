/*
 * Keeps the guest count of rooms allocated on hotel bookings, tells whether a room has an open
 * stay, and rebalances, counts and looks up the settlement of a booking's participants. Linking
 * and unlinking both start with OnRoom, which leaves the shared resource-booking table on the
 * wanted row; the code after it reads and edits that row, so nothing may move the table in
 * between. A stay is open while its CheckoutTime is at or beyond MAX_DATE. Scans over several rows
 * set index and range through a TzvTableState.
 */
#include "tables/ar/ar_trans.h"
#include "tables/em/em_hotel_guests.h"

#include <vector>

#include "dataset/variant.h"
#include "engine/field_counts.h"
#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/date_time.h"
#include "foundation/misc_cons.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/event_lookups.h"
#include "tables/base/base_transaction.h"
#include "tables/em/em_booking.h"
#include "tables/em/em_booking_ops.h"
#include "tables/em/em_booking_rooms.h"
#include "tables/em/em_least_tables.h"
#include "tables/em/em_participants.h"
#include "tables/em/em_resources.h"
#include "tables/em/em_sale_lines.h"
#include "tables/so/so_head.h"

namespace zv {

namespace {

// The shared resource-booking table on the room of the booking; false when it is not allocated.
bool OnRoom(TzvDefaultDatabase& db, const std::string& bookingNumber, int32_t hotelId, const std::string& roomId) {
  // The table is placed again below by its own index, so the row the callers get does not depend
  // on where this test left it.
  if (!EMResourceBookingExists(db, bookingNumber, hotelId, roomId, false)) return false;
  TzvTable& t = db.SharedTable(&k_TTableEMResourceBookingClass);
  const std::vector<Variant> key{Variant(bookingNumber), Variant(hotelId), Variant(roomId)};
  t.SetIndexNumber(kEMResourceBookingsByBooking);
  // FindNearest can stop on a neighbouring row when no row has the exact key, so all three key
  // parts are compared before the row is accepted.
  t.FindNearest(key, false);
  return !t.Eof() && StringMin(t.FieldByNameZv("BookingNumber")->AsString(), bookingNumber) == 0 &&
         t.FieldByNameZv("ResourceOwnerRecId")->AsInteger() == hotelId &&
         StringMin(t.FieldByNameZv("ResourceCode")->AsString(), roomId) == 0;
}

// Works on the current row, so the caller must have placed the table first.
void ChangeLinkCount(TzvTable& t, int32_t delta) {
  t.Edit();
  TzvTableState undo;
  // If changing the count or posting throws, the exit handler cancels the edit; otherwise the
  // shared table would stay in edit mode for its next user.
  undo.OnExit([&] { if (t.State() == dsEdit) t.Cancel(); });
  TzvField* count = t.FieldByNameZv("ResourceLinkCount");
  AddToCount(*count, delta);
  t.Post();
  undo.KeepChanges();
}

}  // namespace

bool LinkGuestToRoom(TzvDefaultDatabase& db, const std::string& bookingNumber, int32_t hotelId,
                     const std::string& roomId) {
  if (!OnRoom(db, bookingNumber, hotelId, roomId))
    throw EHotelServiceException(
        zvFormatString("Herbergi %s er ekki úthlutað í bókun %s", {roomId, bookingNumber}, 3025123));
  TzvTable& t = db.SharedTable(&k_TTableEMResourceBookingClass);
  // With a maximum of 2, a count of 1 passes and becomes 2, while a count of 2 is refused. A
  // maximum of 0 refuses every guest.
  const int32_t max = t.FieldByNameZv("MaxResourceLinkCount")->AsInteger();
  // A maximum that is not set (-1) is no limit.
  if (max >= 0 && t.FieldByNameZv("ResourceLinkCount")->AsInteger() >= max)
    throw EHotelServiceException(zvFormatString("Það er einungis hægt að bóka %s gesti á herbergi %s",
                                                {std::to_string(max), roomId}, 3025122));
  ChangeLinkCount(t, 1);
  return true;
}

bool UnlinkGuestFromRoom(TzvDefaultDatabase& db, const std::string& bookingNumber, int32_t hotelId,
                         const std::string& roomId) {
  if (!OnRoom(db, bookingNumber, hotelId, roomId)) return false;
  TzvTable& t = db.SharedTable(&k_TTableEMResourceBookingClass);
  // A count already at 0 is left alone, and the caller gets false, the same answer as for a room
  // that is not allocated.
  if (t.FieldByNameZv("ResourceLinkCount")->AsInteger() <= 0) return false;
  ChangeLinkCount(t, -1);
  return true;
}

bool IsRoomCheckedIn(TzvDefaultDatabase& db, int32_t bookingRecId, const std::string& roomId) {
  // The test also serves to put the shared booking table on the booking, whose number and hotel
  // owner are read next.
  if (!EMBookingExists(db, bookingRecId, false)) return false;
  TzvTable& booking = db.SharedTable(IDTABLEEMBOOKING);
  const std::string number = booking.FieldByNameZv("BookingNumber")->AsString();
  const int32_t hotel =
      GetEMMasterResourceGroupOwnerId(db, booking.FieldByNameZv("MasterResourceGroupOwnerNumber")->AsString(),
                                      kEMOwnerTypeHotel, false);
  TzvTable& usage = *db.ReturnTable(&k_TTableEMHotelroomUsageClass);
  TzvTableState state(usage);
  const std::vector<Variant> key{Variant(number), Variant(hotel), Variant(roomId)};
  // The same key as lower and upper bound limits the scan to the stays of this booking in this
  // room of this hotel.
  state.Index(kEMHotelroomUsageByBooking).Range(key, key);
  for (usage.First(); !usage.Eof(); usage.Next())
    if (usage.FieldByNameZv("CheckoutTime")->AsFloat() >= MAX_DATE) return true;
  return false;
}

bool IsRoomCheckedIn(TzvDefaultDatabase& db, int32_t hotelId, const std::string& roomId, std::string& bookingNumber,
                     double& checkInDate) {
  // Both results are reset first, so a false answer comes with an empty booking number and a
  // check-in date of 0.
  bookingNumber.clear();
  checkInDate = 0;
  TzvTable& usage = *db.ReturnTable(&k_TTableEMHotelroomUsageClass);
  TzvTableState state(usage);
  const std::vector<Variant> key{Variant(hotelId), Variant(roomId)};
  state.Index(kEMHotelroomUsageByHotelRoom).Range(key, key);
  const double now = LocalNow();
  // Walks from the last stay back to the first, so the newest open stay is met before older ones.
  for (usage.Last(); !usage.Bof(); usage.Prior()) {
    const double out = usage.FieldByNameZv("CheckoutTime")->AsFloat();
    if (out >= MAX_DATE) {
      const std::string number = usage.FieldByNameZv("BookingNumber")->AsString();
      // An open stay whose booking no longer holds the room does not count, and the search goes on
      // with the stay before it.
      if (!IsRoomAllocatedInBooking(db, number, hotelId, roomId)) continue;
      checkInDate = usage.FieldByNameZv("CheckinTime")->AsFloat();
      bookingNumber = number;
      return true;
    }
    // With now at 100.5, a stay that ended at 100 stops the search, while one due to end at 101 is
    // passed over and the stay before it is tried.
    if (now >= out) return false;
  }
  return false;
}

// Moves participants between registered and waiting by their place in the index. With a maximum of
// 2 and the states registered, waiting, registered, the second becomes registered and the third
// goes onto the waiting list.
int32_t ChangeParticipantBookingStatus(TzvDefaultDatabase& db, int32_t bookingRecId) {
  const int32_t max = EMBookGetMaxParticipants(db, bookingRecId);
  RunInTransaction(&db, [&] {
    TzvTable& t = *db.ReturnTable(&k_TTableEMParticipantsClass);
    TzvTableState state(t);
    state.Index(kEMParticipantsByBookingAndTime).Range({Variant(bookingRecId)}, {Variant(bookingRecId)});
    int32_t position = 0;
    for (t.First(); !t.Eof(); t.Next()) {
      ++position;
      const bool within = max == 0 || position <= max;
      const int32_t status = t.FieldByNameZv("BookingStatus")->AsInteger();
      // Only registered and waiting can change; invited, cancelled and absent participants keep
      // their state. Rows whose state stays the same are not posted.
      int32_t to = status;
      if (within && status == kEMParticipantWaiting) to = kEMParticipantRegistered;
      if (!within && status == kEMParticipantRegistered) to = kEMParticipantWaiting;
      if (to == status) continue;
      t.Edit();
      t.FieldByNameZv("BookingStatus")->SetAsInteger(to);
      t.Post();
    }
  });
  return 0;
}

int32_t EMParticipantCount(TzvDefaultDatabase& db, int32_t bookingRecId, uint32_t statusSet) {
  TzvTable& t = *db.ReturnTable(&k_TTableEMParticipantsClass);
  TzvTableState state(t);
  state.Index(kEMParticipantsByBooking).Range({Variant(bookingRecId)}, {Variant(bookingRecId)});
  int32_t count = 0;
  for (t.First(); !t.Eof(); t.Next()) {
    const int32_t status = t.FieldByNameZv("BookingStatus")->AsInteger();
    // The range test must come before the shift, because shifting a 32-bit value by a negative
    // amount or by 32 or more is undefined. A set of 5 has bits 0 and 2, so it counts registered
    // and invited participants.
    if (status >= 0 && status < 32 && (statusSet & (1u << status)) != 0) ++count;
  }
  return count;
}

// Goes from the participant's sale line to the posted sales head, from there to the invoice
// number, and with that to the customer ledger. A break anywhere in this chain gives 0.
int32_t EMParticipantSettledType(TzvDefaultDatabase& db, int32_t bookingRecId, const std::string& participantNumber,
                                 int32_t participantRecId) {
  int32_t head = 0;
  {
    TzvTable& lines = *db.ReturnTable(&k_TTableEMBookingSaleLinesClass);
    TzvTableState state(lines);
    const std::vector<Variant> key{Variant(bookingRecId), Variant(participantRecId)};
    state.Index(kEMSaleLinesByParticipant).Range(key, key);
    // Stops at the first posted line that names a sales head; later invoices of the same
    // participant are not looked at.
    for (lines.First(); !lines.Eof() && head == 0; lines.Next())
      if (lines.FieldByNameZv("InvoiceStatus")->AsInteger() == kEMSaleLinePostedInvoice)
        head = lines.FieldByNameZv("SoHeadRecId")->AsInteger();
  }
  if (head == 0) return 0;
  // Sales heads and the customer ledger are read by table id: this module includes neither.
  TzvTable& posted = db.SharedTable(IDTABLESOPOSTEDHEAD);
  posted.SetIndexNumber(_TTableSoHead::kByRecordId);
  if (!posted.Findkey({Variant(head)})) return 0;
  const int32_t invoice = posted.FieldByNameZv("InvoiceNumber")->AsInteger();
  TzvTable& ledger = db.SharedTable(IDTABLEARTRANSACTIONS);
  ledger.SetIndexNumber(_TTableARTrans::kByCustomerInvoiceNumberJournalDate);
  // The key leaves out the journal date, the last part of the index, so the search can only land
  // near the entry; customer and invoice number are checked afterwards. The ledger holds the
  // invoice number as text, hence the conversion.
  ledger.FindNearest({Variant(participantNumber), Variant(std::to_string(invoice))}, false);
  if (ledger.Eof()) return 0;
  if (StringMin(ledger.FieldByNameZv("Customer")->AsString(), participantNumber) != 0 ||
      ledger.FieldByNameZv("InvoiceNumber")->AsString() != std::to_string(invoice))
    return 0;
  return ledger.FieldByNameZv("SettledType")->AsInteger();
}

}  // namespace zv
