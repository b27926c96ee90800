// Small reads of the hotel service about a room's booking: the booking a room holds over a period,
// the booking info and hint text the room plan shows for it, the room and bed totals of a hotel,
// and the room-type bookings an outside channel manager must hear were deleted, read back from the
// change log. Nothing here writes.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <pugixml.hpp>
#include <set>

#include "booking/hotel_booking.h"
#include "booking/hotel_guests.h"
#include "booking/hotel_records.h"
#include "booking/hotel_room_bookings.h"
#include "booking/hotel_service.h"
#include "booking/resource_booking_rows.h"
#include "dataset/variant.h"
#include "engine/db_error.h"
#include "engine/field_support.h"
#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "facade/default_database.h"
#include "foundation/date_format.h"
#include "foundation/format.h"
#include "foundation/misc_cons.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/event_lookups.h"
#include "tables/em/em_booking.h"
#include "tables/em/em_booking_info.h"
#include "tables/em/em_resources.h"
#include "tables/ge/change_log.h"
#include "vocabulary/combo_types_0400_0499.h"

namespace zv {

using namespace rbrow;

namespace {

using TCursor = THotelServiceImpl::TCursor;

// Second part of the change-log key sought further down, which narrows the heads read to
// deletions.
constexpr int32_t kChangeKindDelete = 1;
// In the hint text CR ends each labelled line, while LF leads each guest name.
constexpr char CR = '\r', LF = '\n';

// A child element of the entry by its field name; the log writes field names as the table spells
// them, so letter case is not relied on.
pugi::xml_node FieldNode(const pugi::xml_node& entry, const char* name) {
  // Without a matching child the result is a null node. Its text reads as an empty string, so
  // callers need no presence check: a missing number or date ends up as 0, a missing id as empty.
  return entry.find_child([name](const pugi::xml_node& child) { return StringMin(child.name(), name) == 0; });
}

// The whole text must be one integer in range: "12" gives 12 and "-3" gives -3, while "12 " with a
// trailing blank, "+5", an empty text or a number too large for 32 bits gives 0.
int32_t IntegerOrZero(const std::string& text) {
  int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

// The log writes date-times as XML Schema does; an older entry may hold a date-time text.
double DateTimeOrZero(const std::string& text) {
  // Stays 0 for an empty text, which is returned before either reading is tried.
  double value = 0;
  if (text.empty() || ISO8601ToDateTime(text, value)) return value;
  try {
    // Reached only when the text is not in the XML Schema form. This reading raises on failure,
    // and the catch turns that into 0 so that one unreadable date does not end the caller's whole
    // list.
    return LocaleStrToDateTime(text);
  } catch (const std::exception&) {
    return 0;
  }
}

}  // namespace

// Leaves the service's own bookings cursor on the row and returns it. The index and range set here
// are not put back, so a caller should copy the fields it needs before calling anything else that
// may move this cursor. An unknown number raises and never returns a table.
TzvTable& THotelServiceImpl::GotoBookingNumber(const std::string& bookingNumber) {
  // Sought every time: a row the cursor was left on may have been changed through another table.
  TzvTable& t = Table(TCursor::Bookings);
  t.CancelRange();
  t.SetIndexNumber(kEMBookingByNumber);
  if (!t.Findkey({Variant(bookingNumber)}))
    throw EHotelServiceException(
        zvFormatString("Það er engin bókun númer '%s' til í kerfinu", {bookingNumber}, 3027082));
  return t;
}

// Looks for a stay that overlaps the period in three passes, and the first hit wins. Stays that
// only touch the period do not count: for 10 to 13, a stay of 7 to 10 or of 13 to 15 is passed
// over. When nothing is found the result is false and the three output arguments keep their old
// values.
bool THotelServiceImpl::GetRoomBookingNumber(int32_t hotelId, const std::string& roomId, double periodStart,
                                             double periodEnd, std::string& bookingNumber, double& dateFrom,
                                             double& dateTo) {
  TzvTable& rb = Table(TCursor::ResourceBookings);
  TzvTableState state(rb);
  // Copies the fields while the cursor still stands on the hit, and returns true so that a loop
  // can fill the outputs and leave in one statement.
  const auto take = [&] {
    bookingNumber = S(rb, "BookingNumber");
    dateFrom = D(rb, "DateFrom");
    dateTo = D(rb, "DateTo");
    return true;
  };
  // Starting in the period and running past its end, or lying inside it.
  state.Index(kEMResourceBookingsByResourceFrom)
      .Range({Variant(hotelId), Variant(roomId), Variant(periodStart)},
             {Variant(hotelId), Variant(roomId), Variant(periodEnd)});
  for (rb.First(); !rb.Eof(); rb.Next()) {
    const double from = D(rb, "DateFrom"), to = D(rb, "DateTo");
    // For a period of 10 to 13 this takes 12 to 15 and the exact 10 to 13 by the first test, and
    // 11 to 12 by the second. A stay of 10 to 12 fails both, since it starts on the period's first
    // moment, and is left to the next pass.
    if ((from < periodEnd && periodEnd <= to) || (periodStart < from && to < periodEnd)) return take();
  }
  // Ending in the period, begun before it (the very period excepted).
  state.Index(kEMResourceBookingsByResourceTo)
      .Range({Variant(hotelId), Variant(roomId), Variant(periodStart)},
             {Variant(hotelId), Variant(roomId), Variant(periodEnd)});
  for (rb.First(); !rb.Eof(); rb.Next()) {
    const double from = D(rb, "DateFrom"), to = D(rb, "DateTo");
    // Takes 8 to 11 and also 10 to 12 for a period of 10 to 13. The test against periodStart drops
    // a stay that ends just as the period begins, which the inclusive range lets in.
    if (from <= periodStart && periodStart < to && !(from == periodStart && to == periodEnd)) return take();
  }
  // Covering the whole period.
  state.Range({Variant(hotelId), Variant(roomId), Variant(periodEnd)},
              {Variant(hotelId), Variant(roomId), Variant(MAX_DATE)});
  // Still on the index by end date, now from the period's end onwards. Both comparisons can be
  // strict because a stay sharing either end with the period was taken above: 10 to 15 by the
  // first pass, 8 to 13 by the second. Only one like 8 to 15 is left.
  for (rb.First(); !rb.Eof(); rb.Next())
    if (D(rb, "DateFrom") < periodStart && periodEnd < D(rb, "DateTo")) return take();
  return false;
}

// Null when the resource booking does not exist, but an exception when it exists and its booking
// head does not. The text and the last number are not used.
std::shared_ptr<IRoomBookingInfo> THotelServiceImpl::GetHotelBookingInfo(const std::string&, int32_t bookingRecId,
                                                                        double) {
  if (!EMResourceBookingExists(fDb, bookingRecId, false)) return nullptr;
  // Relies on the existence check above having left the shared table on the row found; no seek is
  // made here.
  TzvTable& rb = fDb.SharedTable(IDTABLEEMRESOURCEBOOKING);
  const int32_t priceRecId = I(rb, "PriceRecId");
  // The room's own stay, kept apart from the dates of the booking head read below: a room may be
  // left earlier than the booking ends.
  const double roomFrom = D(rb, "DateFrom"), roomTo = D(rb, "DateTo");
  const auto useStatus = static_cast<TResourceBookingUseStatus>(I(rb, "UseStatus"));
  const std::string bookingNumber = S(rb, "BookingNumber");
  TzvTable& b = GotoBookingNumber(bookingNumber);
  // Copied out before the object is built: C++ does not fix the order in which arguments are
  // evaluated, so field reads beside the GetBookingGuests call could come after it.
  const std::string name = S(b, "Name"), description = S(b, "Description"), reference = S(b, "Reference"),
                    agentId = S(b, "TravelAgentBookingId"), currency = S(b, "CurrencyCode");
  const double from = D(b, "DateFrom"), to = D(b, "DateTo"), exchange = D(b, "Exchange");
  return std::make_shared<IRoomBookingInfo>(bookingRecId, priceRecId, bookingNumber, name, description, reference,
                                            agentId, from, to, roomFrom, roomTo, useStatus, currency, exchange,
                                            GetBookingGuests(bookingNumber));
}

std::string THotelServiceImpl::GetDateString(double date) {
  return FormatDateTime(zvFormatString("dddd dd.mm.yyyy", {}, 3028731), date);
}

// Builds the hint from the info object, adding the guests of the one room asked for and the
// booking's memo, both read afresh from the tables.
std::string THotelServiceImpl::GetHotelBookingHint(IRoomBookingInfo& bookingInfo, const std::string& roomId) {
  const std::string cr(1, CR);
  std::string guestPart;
  int32_t guestCount = 0;
  // A record id of -1 skips the guest lookup, and the hint then shows a count of 0 and no names.
  if (bookingInfo.GetBookingRecId() != -1) {
    TBookingHead booking;
    if (ReadBookingHead(bookingInfo.GetBookingNumber(), booking))
      for (const TGuestRow& row : BookingGuestRows(booking.RecordId))
        if (row.Room == roomId) {
          // The break comes before the name, so the first guest already starts below the count and
          // a room without guests adds nothing.
          guestPart += LF + row.Name;
          ++guestCount;
        }
  }
  // The values are matched to the %s places by position. These fifteen fill both texts below, so a
  // value added or moved here needs the same change in both, or values land under the wrong
  // labels.
  const std::vector<FormatArg> head{bookingInfo.GetName(),
                                    cr,
                                    bookingInfo.GetDescription(),
                                    cr,
                                    bookingInfo.GetBookingNumber(),
                                    cr,
                                    bookingInfo.GetTravelAgentBookingId(),
                                    cr,
                                    GetDateString(bookingInfo.GetDateFrom()),
                                    cr,
                                    GetDateString(bookingInfo.GetDateTo()),
                                    cr,
                                    cr,
                                    std::to_string(guestCount),
                                    guestPart};
  std::string text;
  const double roomOut = bookingInfo.GetRoomCheckoutDate();
  // The room's checkout is shown only when it is set and differs from the booking's end. With a
  // departure on the 14th, a room left on the 12th gets the extra line. Whole date-times are
  // compared, not just days.
  if (roomOut != 0 && roomOut != bookingInfo.GetDateTo()) {
    std::vector<FormatArg> args = head;
    // Fills the three further places of the longer text: two breaks, which leave an empty line,
    // and the date.
    args.insert(args.end(), {cr, cr, GetDateString(roomOut)});
    text = zvFormatString(
        "Bókun: %s%sTilvísun: %s%sBókunarnúmer: %s%sBókunarnúmer ferðaskrifstofu: %s%sKomudagur: %s%s"
        "Brottfarardagur: %s%s%sGestir: (%s) %s%s%sÚtskráning úr herbergi: %s",
        args, 3030486);
  } else {
    text = zvFormatString(
        "Bókun: %s%sTilvísun: %s%sBókunarnúmer: %s%sBókunarnúmer ferðaskrifstofu: %s%sKomudagur: %s%s"
        "Brottfarardagur: %s%s%sGestir: (%s) %s",
        head, 3030487);
  }
  if (EMBookingHasMemo(fDb, bookingInfo.GetBookingNumber()))
    text += zvFormatString("%s%sMinnisbók: %s%s",
                           {cr, cr, cr, EMGetAllBookingMemo(fDb, bookingInfo.GetBookingNumber())}, 3033069);
  return text;
}

// Counts in two steps: first the hotel's room types marked as accommodation, with their beds, then
// the rooms of each such type. Ten active rooms with 2 beds and four with 3 give 14 rooms and 32
// beds.
void THotelServiceImpl::GetHotelRoomTotals(int32_t hotelId, int32_t& roomCount, int32_t& bedCount) {
  // Set before any reading, so a hotel without such types answers 0 and 0 rather than the caller's
  // old values.
  roomCount = bedCount = 0;
  std::vector<std::pair<std::string, int32_t>> types;  // (room type, beds of a room)
  {
    TzvTable& groups = Table(TCursor::ResourceGroups);
    TzvTableState state(groups);
    state.Index(_TTableEMResourceGroup::kByOwnerTypeAndGroupId)
        .Range({Variant(hotelId), Variant(_cbEMResourceTypeHotelRoom)}, {Variant(hotelId), Variant(_cbEMResourceTypeHotelRoom)});
    for (groups.First(); !groups.Eof(); groups.Next())
      if (B(groups, "Accommodation")) types.emplace_back(S(groups, "GroupId"), I(groups, "MaxLinkCount"));
  }
  TzvTable& rooms = Table(TCursor::Resources);
  TzvTableState state(rooms);
  for (const auto& [type, beds] : types) {
    state.Index(_TTableEMResource::kByGroupAndOwner).Range({Variant(type), Variant(hotelId)}, {Variant(type), Variant(hotelId)});
    for (rooms.First(); !rooms.Eof(); rooms.Next()) {
      // An inactive room adds neither to the rooms nor to the beds.
      if (B(rooms, "Inactive")) continue;
      ++roomCount;
      bedCount += beds;
    }
  }
}

// Joins two sources: deletions read from the change log, room type by room type, then room
// bookings that are still stored but cancelled. Entries without a channel-manager id are left out,
// and an id is answered once across both sources, the log coming first.
std::vector<TDeletedHotelRoomBooking> THotelServiceImpl::GetHotelBookingDeletedRoomBookings(
    const std::string& bookingNumber, int32_t HotelId) {
  std::vector<TDeletedHotelRoomBooking> result;
  std::set<std::string> taken;  // channel-manager ids already answered
  std::vector<std::string> roomTypes;
  {
    TzvTable& groups = Table(TCursor::ResourceGroups);
    TzvTableState state(groups);
    state.Index(_TTableEMResourceGroup::kByOwnerTypeAndGroupId)
        .Range({Variant(HotelId), Variant(_cbEMResourceTypeHotelRoom)}, {Variant(HotelId), Variant(_cbEMResourceTypeHotelRoom)});
    // Takes every hotel room type here, whether or not it is marked as accommodation, unlike the
    // totals above.
    for (groups.First(); !groups.Eof(); groups.Next()) roomTypes.push_back(S(groups, "GroupId"));
  }
  TzvTable& heads = Table(TCursor::GeChangeHead);
  TzvTable& lines = Table(TCursor::GeChangeLine);
  for (const std::string& roomType : roomTypes) {
    // Must be spelled just as the log stores its entry id: booking 1001 with type DBL is sought as
    // "1001;DBL".
    const std::string key = bookingNumber + ";" + roomType;
    std::vector<int32_t> headIds;
    {
      TzvTableState state(heads);
      // The same key serves as both ends of the range, so only heads matching all three parts are
      // read.
      const std::vector<Variant> k{Variant(IDTABLEEMRESOURCEBOOKING), Variant(kChangeKindDelete), Variant(key)};
      state.Index(_TTableGeChangeHead::kByTableMethodEntryId).Range(k, k);
      for (heads.First(); !heads.Eof(); heads.Next()) headIds.push_back(I(heads, "RecordId"));
    }
    for (int32_t headId : headIds) {
      std::string xml;
      {
        TzvTableState state(lines);
        state.Index(_TTableGeChangeLine::kByHeadIdSequenceNumber).Range({Variant(headId)}, {Variant(headId)});
        // An entry's XML may be spread over several lines, so the pieces are joined in sequence
        // order before parsing; one piece alone need not be well-formed.
        for (lines.First(); !lines.Eof(); lines.Next()) xml += S(lines, "TheMemo");
      }
      // A head without text is passed over here, because the parser would report an empty document
      // as an error and end the whole call.
      if (xml.empty()) continue;
      // The log never writes a document type: one found is refused with the rest of a broken
      // entry, so no declaration of the entry's own is ever read.
      pugi::xml_document document;
      const pugi::xml_parse_result parsed =
          document.load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_doctype, pugi::encoding_utf8);
      pugi::xml_node entry = document.document_element();
      // One broken entry raises and no partial list is returned. The parser's own description
      // would report no error when a document type is the reason, hence the separate wording for
      // that case.
      if (!parsed || !entry || document.find_child([](const pugi::xml_node& n) { return n.type() == pugi::node_doctype; }))
        throw EzvDatabaseError(Format("Færsla %d í breytingaskrá bókunarrásar, um bókun %s, er ekki vel myndað XML-skjal.",
                                      {headId, bookingNumber}),
                               -1, nullptr,
                               Format("Change-log entry %d is not well-formed XML: %s",
                                      {headId, std::string(parsed ? "document type declared" : parsed.description())}));
      const std::string id = FieldNode(entry, "CHANNELMANAGERBOOKID").text().get();
      if (id.empty()) continue;
      if (taken.count(id)) break;
      taken.insert(id);
      TDeletedHotelRoomBooking deleted;
      deleted.BookingNumber = bookingNumber;
      deleted.RoomTypeId = roomType;
      deleted.ChannelManagerBookId = id;
      deleted.Requested = IntegerOrZero(FieldNode(entry, "NUMBEROFRESOURCESRESERVED").text().get());
      deleted.DateFrom = DateTimeOrZero(FieldNode(entry, "DATEFROM").text().get());
      deleted.DateTo = DateTimeOrZero(FieldNode(entry, "DATETO").text().get());
      result.push_back(std::move(deleted));
    }
  }
  TBookingHead head;
  // Asked only to learn whether the booking still exists. One deleted as a whole is answered from
  // the log alone.
  if (ReadBookingHead(bookingNumber, head)) {
    const std::unique_ptr<THotelBooking> booking = GetHotelBooking(bookingNumber);
    // Points into the booking object, so it is valid only while that lives. It may be null, which
    // the loop condition checks on each turn.
    THotelRoomBookings* roomBookings = booking->RoomBookings();
    for (int i = 0; roomBookings && i < roomBookings->Count(); ++i) {
      const THotelRoomBooking& b = roomBookings->GetBooking(i);
      // The insert both tests and records the id, and must stay last: the earlier tests stop the
      // chain, so the id of a booking that is not cancelled is never marked as answered.
      if (b.ReservationStatus != _cbEMRsCancelled || b.ChannelManagerBookId.empty() ||
          !taken.insert(b.ChannelManagerBookId).second)
        continue;
      // Filled by position, so the values must follow the order in which TDeletedHotelRoomBooking
      // declares its members.
      result.push_back({bookingNumber, b.RoomTypeId, b.ChannelManagerBookId, b.Requested(), b.FromDate(), b.ToDate()});
    }
  }
  return result;
}

}  // namespace zv
