// The hotel service's reading of stored hotel bookings into the model: a whole booking with its
// room-type bookings (selections with their dated prices, allocated rooms), guests and extra
// costs; the bookings of a hotel on a day or over a period as list items. Nothing here writes.
#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "booking/hotel_booking.h"
#include "booking/hotel_guests.h"
#include "booking/hotel_model.h"
#include "booking/hotel_records.h"
#include "booking/hotel_room_bookings.h"
#include "booking/hotel_service.h"
#include "booking/resource_booking_rows.h"
#include "dataset/variant.h"
#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "facade/default_database.h"
#include "foundation/date_time.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/receivable_lookups.h"
#include "tables/em/em_booking.h"
#include "tables/em/em_booking_prices.h"
#include "tables/em/em_booking_types.h"
#include "tables/em/em_least_tables.h"
#include "tables/em/em_resources.h"
#include "tables/em/em_sale_lines.h"
#include "tables/system/event_log_services.h"
#include "vocabulary/combo_types_0400_0499.h"
#include "vocabulary/setting_keys.h"

namespace zv {

using namespace rbrow;

namespace {

using TCursor = THotelServiceImpl::TCursor;
// Upper end of ranges over an end date: a range from a given day up to this one holds whatever
// ends on that day or later, however far ahead.
constexpr double kLastDay = 2958465;  // 31 December 9999

[[noreturn]] void RaiseNoBooking(const std::string& bookingNumber) {
  throw EHotelServiceException(
      zvFormatString("Það er engin bókun númer '%s' til í kerfinu", {bookingNumber}, 3027082));
}

// Calendar months from the start's month to the end's.
int MonthsBetween(double from, double to) {
  // Days of the month do not count: 31 January to 1 February gives 1, while 1 to 31 January gives
  // 0. Across a year end, December 2023 to February 2024 gives 12 * 1 + 2 - 12 = 2.
  const DateTimeParts f = DecodeDateTime(from), t = DecodeDateTime(to);
  return 12 * (t.Year - f.Year) + t.Month - f.Month;
}

}  // namespace

// ---- one booking

std::unique_ptr<THotelBooking> THotelServiceImpl::GetHotelBooking(const std::string& bookingNumber) {
  auto booking = std::make_unique<THotelBooking>();
  std::string hotelNumber;
  {
    // The head is copied out in a block of its own, so that the Bookings cursor has its index and
    // place back before GetHotelRoomBookings below searches the same cursor again.
    TzvTable& t = Table(TCursor::Bookings);
    TzvTableState state(t);
    state.Index(kEMBookingByNumber);
    if (!t.Findkey({Variant(bookingNumber)})) RaiseNoBooking(bookingNumber);
    THotelBooking& b = *booking;
    hotelNumber = S(t, "MasterResourceGroupOwnerNumber");
    b.RecordId = I(t, "RecordId");
    b.SetHotelNumber(hotelNumber);
    b.SetBookingNumber(S(t, "BookingNumber"));
    b.BookingName = S(t, "Name");
    b.FromDate = D(t, "DateFrom");
    b.ToDate = D(t, "DateTo");
    // Whole days are subtracted, so a time of day does not cost a night: 45000.75 to 45002.25
    // gives 45002 - 45000 = 2, where truncating the plain difference of 1.5 would give 1.
    b.NumberOfNights = static_cast<int32_t>(std::trunc(b.ToDate) - std::trunc(b.FromDate));
    b.SetCustomerNumber(S(t, "ArCustNumber"));
    b.SetPhoneNumber(S(t, "Phone"));
    b.SetEmailAddress(S(t, "Email"));
    b.SetCardType(S(t, "CardType"));
    b.SetCardNumber(S(t, "CardNumber"));
    b.SetCardExpireMonth(S(t, "CardExpiryMonth"));
    b.ConfirmationStatus = static_cast<TComboBox_EMBookingConfirmationStatus>(I(t, "ConfirmationStatus"));
    b.ConfirmationDeadline = D(t, "ConfirmationDeadline");
    b.SetDescription(S(t, "Description"));
    b.SetTravelAgentBookingId(S(t, "TravelAgentBookingId"));
    b.Reference = S(t, "Reference");
    b.BookingStatus = static_cast<TComboBox_EMBookingStatus>(I(t, "Status"));
    b.OneInvoiceForAllRooms = B(t, "OneInvoiceForAllRooms");
    b.PaymentType = static_cast<TComboBox_EMHotelPaymentTypes>(I(t, "PaymentType"));
    b.SeperateExtrasInvoice = B(t, "SeperateExtrasInvoice");
    b.Discount = D(t, "Discount");
    b.CurrencyCode = S(t, "CurrencyCode");
    b.Exchange = D(t, "Exchange");
    b.Origin = static_cast<TComboBox_GeOrigin>(I(t, "Origin"));
    b.LabelColor = I(t, "LabelColor");
    b.SalesPerson = S(t, "SalesPerson");
    b.CountryCode = S(t, "CountryCode");
  }
  const int32_t hotelId = GetHotelId(hotelNumber);
  booking->HotelName = GetHotelNameFromHotelId(hotelId);
  // The price group is taken from the shared customer table straight after the check, which relies
  // on CustomerExists leaving that table on the customer's row. Nothing that moves the table may
  // come between the two. Without a customer the price group keeps its initial value.
  if (!booking->CustomerNumber().empty() && CustomerExists(fDb, booking->CustomerNumber(), false))
    booking->CustomerPriceGroup = static_cast<TComboBox_PriceGroup>(
        fDb.SharedTable(IDTABLEARCUSTOMERS).FieldByNameZv("PriceGroup")->AsInteger());
  GetBookingGuests(booking->BookingNumber(), booking->GuestList(), 0, 0);
  // With false, room types that have nothing booked get no entry in the list.
  booking->SetRoomBookings(GetHotelRoomBookings(booking->BookingNumber(), hotelNumber, false));
  AddExtraCosts(booking->RecordId, booking->ExtraCostList());
  // Must follow SetRoomBookings, since it goes through the room bookings put in place there. What
  // is handed over is the address of the list inside this booking, which is valid no longer than
  // the booking itself.
  booking->RoomBookings()->SetGuestList(&booking->GuestList());
  return booking;
}

// Works in three steps: the head gives the period, the invoice flags and the customer; the stored
// room-type rows of the hotel become bookings; the hotel's room types then supply descriptions and
// channel manager ids and, when asked for, an empty entry for a type with no booking. An unknown
// booking or hotel raises.
std::unique_ptr<THotelRoomBookings> THotelServiceImpl::GetHotelRoomBookings(const std::string& bookingNumber,
                                                                           const std::string& hotelNumber,
                                                                           bool includeRoomTypesWithZeroBookings) {
  auto list = std::make_unique<THotelRoomBookings>(this);
  std::string customer;
  {
    TzvTable& t = Table(TCursor::Bookings);
    TzvTableState state(t);
    state.Index(kEMBookingByNumber);
    if (!t.Findkey({Variant(bookingNumber)}))
      throw Exception(zvFormatString("Finn ekki bókun númer \"%s\"", {bookingNumber}, 3030401));
    list->OneInvoiceForAllRooms = B(t, "OneInvoiceForAllRooms");
    list->SeperateExtrasInvoice = B(t, "SeperateExtrasInvoice");
    list->FromDate = D(t, "DateFrom");
    list->ToDate = D(t, "DateTo");
    customer = S(t, "ArCustNumber");
  }
  int32_t hotelId = 0;
  {
    TzvTable& owners = Table(TCursor::ResourceGroupOwners);
    TzvTableState state(owners);
    state.Index(_TTableEMResourceGroupOwner::kByNumber);
    if (!owners.Findkey({Variant(hotelNumber)}))
      throw EHotelServiceException(
          zvFormatString("Það er ekkert hótel skráð með númerið %s", {hotelNumber}, 3025063));
    hotelId = I(owners, "RecordId");
  }
  {
    // A table object of its own: reading a room-type booking moves the service's cursors.
    _TTableEMResourceBooking rows(&fDb);
    rows.Open();
    rows.SetIndexNumber(kEMResourceBookingsByBookingAndResource);
    // The same key serves as both ends of the range, so only rows that match all of its fields are
    // walked.
    const std::vector<Variant> key{Variant(bookingNumber), Variant(hotelId), Variant(std::string())};
    rows.SetRange(key, key);
    // The booking's first day goes along as the day for looking up price set-ups, even for a
    // room-type booking that starts later in the stay.
    for (rows.First(); !rows.Eof(); rows.Next()) list->Add(GetHotelRoomBooking(rows, customer, list->FromDate));
  }
  struct TType {
    std::string Id, Description;
    int32_t Color, ChannelManagerRoomId;
  };
  // The types are copied out first, so the ResourceGroups cursor is free again before the list is
  // filled in.
  std::vector<TType> types;
  {
    TzvTable& groups = Table(TCursor::ResourceGroups);
    TzvTableState state(groups);
    state.Index(_TTableEMResourceGroup::kByOwnerAndGroupId).Range({Variant(hotelId)}, {Variant(hotelId)});
    for (groups.First(); !groups.Eof(); groups.Next())
      // Room types only: a hotel may own other groups (meeting rooms), which no hotel booking books.
      if (I(groups, "ResourceType") == _cbEMResourceTypeHotelRoom)
        types.push_back({S(groups, "GroupId"), S(groups, "Description"), I(groups, "Color"),
                       I(groups, "ChannelManagerRoomId")});
  }
  for (const TType& type : types) {
    THotelRoomBooking* found = list->GetBookingByRoomTypeId(type.Id);
    if (!found && includeRoomTypesWithZeroBookings) {
      auto empty = std::make_unique<THotelRoomBooking>(this);
      // -1 marks an entry with no stored row. The merge tests for it before it cancels a room-type
      // booking, so an empty entry must never carry another id.
      empty->SetRecordId(-1);
      empty->LabelColor = type.Color;
      empty->HotelId = hotelId;
      empty->BookingNumber = bookingNumber;
      // An empty entry spans the booking's whole period. Its room type is set below, together with
      // that of the stored bookings.
      empty->SetFromDate(list->FromDate);
      empty->SetToDate(list->ToDate);
      empty->SetHotelService(this);
      found = &list->Add(std::move(empty));
    }
    if (!found) continue;
    found->RoomTypeId = type.Id;
    found->RoomTypeDescription = type.Description;
    found->ChannelManagerRoomId = type.ChannelManagerRoomId;
  }
  return list;
}

// Builds the booking from the row the given table stands on and does not move that table. The
// plain fields come first, because the two readers at the end select their rows by the id, number,
// hotel, room type and period set here. DateFrom is just the day for the price set-ups; the
// booking's own period comes from the row.
std::unique_ptr<THotelRoomBooking> THotelServiceImpl::GetHotelRoomBooking(_TTableEMResourceBooking& resourceBookings,
                                                                         const std::string& CustomerNumber,
                                                                         double DateFrom) {
  TzvTable& t = resourceBookings;
  auto b = std::make_unique<THotelRoomBooking>(this);
  b->RoomTypeId = S(t, "GroupId");
  // One stored count fills four values. A row with 3 reserved gives Requested, PriorRequested,
  // PriorReserved and Reserved all 3, so a booking just read shows no difference between its prior
  // and current counts, and a request that was larger than the reservation is not read back.
  const int32_t reserved = I(t, "NumberOfResourcesReserved");
  b->SetRequested(reserved);
  b->PriorRequested = reserved;
  b->PriorReserved = reserved;
  b->Confirmed = I(t, "NumberOfResourcesConfirmed");
  b->SetRecordId(I(t, "RecordId"));
  b->PriorRecordId = b->RecordId();
  b->LabelColor = I(t, "LabelColor");
  b->HotelId = I(t, "ResourceOwnerRecId");
  b->SetFromDate(D(t, "DateFrom"));
  b->SetToDate(D(t, "DateTo"));
  b->BookingNumber = S(t, "BookingNumber");
  b->ResourceLinkMasterRecId = I(t, "ResourceLinkMasterRecId");
  b->ReservationStatus = static_cast<TComboBox_EMReservationStatus>(I(t, "Status"));
  b->ConfirmationDeadline = D(t, "ConfirmationDeadline");
  b->ChannelManagerBookId = S(t, "ChannelManagerBookId");
  b->SetHotelService(this);
  // Set before the selections: setting the count afterwards would make them reserve what they
  // request.
  b->SetReserved(reserved);
  // Needs RecordId to be set already, as the selection rows are found by it.
  AddStoredSelections(*b, CustomerNumber, DateFrom);
  AddStoredAllocations(*b);
  return b;
}

// Adds one selection for each stored row of the booking, with the row's dated prices and its price
// set-up. The rows are copied out first, so the HotelroomBookings cursor has its state back before
// the prices and set-ups are looked up.
void THotelServiceImpl::AddStoredSelections(THotelRoomBooking& booking, const std::string& customerNumber,
                                            double discountDate) {
  struct TRow {
    int32_t RecordId, SetupId, RoomCount;
    double From, To, PriceWithoutTax, PriceWithTax;
  };
  std::vector<TRow> rows;
  {
    TzvTable& t = Table(TCursor::HotelroomBookings);
    TzvTableState state(t);
    state.Index(_TTableEMHotelroomBookings::kByResourceBookingRecIdHotelRoomPriceRecIdAllocateFrom).Range({Variant(booking.RecordId())}, {Variant(booking.RecordId())});
    for (t.First(); !t.Eof(); t.Next())
      rows.push_back({I(t, "RecordId"), I(t, "HotelRoomPriceRecId"), I(t, "RoomCount"), D(t, "AllocateFrom"),
                      D(t, "AllocateTo"), D(t, "PriceWithoutTax"), D(t, "PriceWithTax")});
  }
  for (const TRow& row : rows) {
    auto prices = std::make_unique<TResourceBookingPriceList>();
    {
      TzvTable& p = Table(TCursor::ResourceBookingPrices);
      TzvTableState state(p);
      // Dated prices hang on a pair of ids, the room-type booking's and the selection row's, so
      // two selections of one booking do not mix their prices.
      const std::vector<Variant> key{Variant(booking.RecordId()), Variant(row.RecordId)};
      state.Index(kEMResourceBookingPricesByResourceBooking).Range(key, key);
      for (p.First(); !p.Eof(); p.Next())
        prices->Add(TResourceBookingPrice(S(p, "BookingNumber"), I(p, "ResourceBookingRecID"),
                                          I(p, "SubResourceBookingRecID"), D(p, "PriceWithoutTax"),
                                          D(p, "PriceWithTax"), D(p, "DateFrom"), D(p, "DateTo"), S(p, "ItemCode"),
                                          S(p, "CurrencyCode"), D(p, "Exchange"), D(p, "CurAmountWithoutTax"),
                                          D(p, "CurAmountWithTax")));
    }
    // A set-up that is gone raises 3030813 naming it.
    std::shared_ptr<THotelroomOptionSelectionPrice> setup = GetRoomOptionSelection(row.SetupId, customerNumber,
                                                                                    discountDate);
    // The selection takes over the price list and gets the address of its booking. The booking
    // lives on the heap, so passing on its unique_ptr later does not change that address. The two
    // price totals are those stored in the row; they are not summed from the dated prices.
    booking.AddRoomOptionSelection(std::make_unique<THoteRoomBookingOptionSelection>(
        row.RecordId, setup, row.RoomCount, 0, &booking, row.From, row.To, std::move(prices), row.PriceWithoutTax,
        row.PriceWithTax));
  }
}

// Adds the rooms already allocated to this room-type booking. They sit in the same table as the
// room-type bookings themselves, so the range over booking, hotel and room type returns both
// kinds, and the loop sorts them out.
void THotelServiceImpl::AddStoredAllocations(THotelRoomBooking& booking) {
  struct TRow {
    std::string Room, ExtraDesc;
    double From, To;
    int32_t PriceRecId, RecordId;
  };
  std::vector<TRow> rows;
  {
    TzvTable& t = Table(TCursor::ResourceBookings);
    TzvTableState state(t);
    const std::vector<Variant> key{Variant(booking.BookingNumber), Variant(booking.HotelId),
                                   Variant(booking.RoomTypeId)};
    state.Index(kEMResourceBookingsByBookingAndGroup).Range(key, key);
    for (t.First(); !t.Eof(); t.Next()) {
      const std::string room = S(t, "ResourceCode");
      // A row without a room code is a room-type booking and allocates nothing.
      if (room.empty()) continue;
      // A room belongs to the room-type booking it is linked to, for the whole stay or a part of
      // it; a row without a link goes by the room type and the whole stay.
      const int32_t master = I(t, "ResourceLinkMasterRecId");
      const double from = D(t, "DateFrom"), to = D(t, "DateTo");
      // For a booking with RecordId 57, a room row linked to 57 is taken even when it covers 2 of
      // 5 nights, and one linked to 60 is left out even when the dates agree. With a link of 0 or
      // below, both dates must be exactly equal, time of day included.
      const bool linked = master > 0 ? master == booking.RecordId()
                                     : from == booking.FromDate() && to == booking.ToDate();
      if (!linked) continue;
      rows.push_back({room, S(t, "ExtraDesc"), from, to, I(t, "PriceRecId"), I(t, "RecordId")});
    }
  }
  for (const TRow& row : rows)
    booking.AddAllocation(booking.RoomTypeId, row.Room, row.RecordId, row.PriceRecId, row.From, row.To,
                          row.ExtraDesc);
}

// Finds a single room-type booking by its exact period: both dates are part of the key, so a
// booking that merely overlaps them is not found and the result is null. It uses its own table
// object, as the reader it calls moves the service's cursors.
std::unique_ptr<THotelRoomBooking> THotelServiceImpl::GetHotelRoomBooking(const std::string& bookingNumber,
                                                                         const std::string& RoomTypeID,
                                                                         double DateFrom, double DateTo) {
  _TTableEMResourceBooking rows(&fDb);
  rows.Open();
  rows.SetIndexNumber(kEMResourceBookingsByBookingGroupResource);
  if (!rows.Findkey({Variant(bookingNumber), Variant(RoomTypeID), Variant(std::string()), Variant(DateFrom),
                     Variant(DateTo)}))
    return nullptr;
  // Day 0 goes on to the price set-up lookup. GetHotelRoomBookings passes the booking's first day
  // instead, so the set-ups of the two reads need not agree.
  return GetHotelRoomBooking(rows, "", 0);
}

// ---- extra costs

void THotelServiceImpl::AddExtraCosts(int32_t bookingRecId, TExtraCostList& list) {
  TzvTable& t = Table(TCursor::SaleLines);
  TzvTableState state(t);
  // The lines are found by the booking's record id, not its number. They are added to what the
  // list already holds; nothing is cleared first.
  state.Index(kEMSaleLinesByBooking).Range({Variant(bookingRecId)}, {Variant(bookingRecId)});
  for (t.First(); !t.Eof(); t.Next()) {
    auto* cost = new TExtraCost(S(t, "ResourceCode"), S(t, "ResourceGroupID"), S(t, "ItemCode"),
                                S(t, "ItemDescription"), D(t, "Quantity"), D(t, "ItemPrice"),
                                D(t, "ItemPriceWithTax"), D(t, "ItemPriceForeign"),
                                D(t, "ItemPriceForeignWithTax"), D(t, "ItemDiscount"),
                                D(t, "ItemDiscountWithTax"), D(t, "ItemDiscountPercent"), D(t, "AddTime"),
                                B(t, "IncludedInPrice"), static_cast<TEMBookingSaleLineOrigin>(I(t, "Origin")),
                                I(t, "PriceRecID"));
    // This id ties the cost to its stored sale line. The merge depends on it when it stores a
    // target it has read: a cost that lost its id here would no longer be known as written.
    cost->RecordId = I(t, "RecordId");
    list.AddExtraCost(cost);
  }
}

std::unique_ptr<TExtraCostList> THotelServiceImpl::GetBookingExtraCostList(int32_t BookingRecordID) {
  auto list = std::make_unique<TExtraCostList>(true);
  AddExtraCosts(BookingRecordID, *list);
  return list;
}

std::unique_ptr<TExtraCostList> THotelServiceImpl::GetBookingExtraCostList(const std::string& bookingNumber) {
  // Null means there is no such booking; a booking without extra costs gives an empty list.
  TBookingHead head;
  if (!ReadBookingHead(bookingNumber, head)) return nullptr;
  return GetBookingExtraCostList(head.RecordId);
}

// ---- lists of bookings

std::unique_ptr<THotelBookingListItem> THotelServiceImpl::GetBookingFromRec(TzvTable& bookings, double date) {
  // Reads the row that bookings stands on, so the caller positions it first. The rooms and the
  // reserved count are gathered in two separate walks over the resource bookings.
  auto item = std::make_unique<THotelBookingListItem>();
  item->RecordId = I(bookings, "RecordId");
  item->BookingNumber = S(bookings, "BookingNumber");
  item->ArCustomerNumer = S(bookings, "ArCustNumber");
  item->Name = S(bookings, "Name");
  item->PhoneNumber = S(bookings, "Phone");
  item->Description = S(bookings, "Description");
  item->FromDate = D(bookings, "DateFrom");
  item->ToDate = D(bookings, "DateTo");
  item->PaymentType = static_cast<TComboBox_EMHotelPaymentTypes>(I(bookings, "PaymentType"));
  item->TravelAgentBookingId = _BOff_(S(bookings, "TravelAgentBookingId"));
  // The name on the booking wins; the customer register is asked only when that name is empty.
  item->CustomerFullName = item->Name.empty() ? CustomerName(fDb, item->ArCustomerNumer) : item->Name;
  const std::string hotelNumber = S(bookings, "MasterResourceGroupOwnerNumber");
  item->GuestCount = GetNumberOfGuests(item->RecordId);

  TzvTable& rb = Table(TCursor::ResourceBookings);
  TzvTableState state(rb);
  state.Index(kEMResourceBookingsByBookingResourceTo).Range({Variant(item->BookingNumber)}, {Variant(item->BookingNumber)});
  for (rb.First(); !rb.Eof(); rb.Next()) {
    const std::string room = S(rb, "ResourceCode");
    if (room.empty()) continue;
    // Date 0 lists the rooms of the whole booking. Otherwise both ends count: a room held from day
    // 45000 to 45002 is still listed for 45002, the day of departure.
    if (date != 0 && !(D(rb, "DateFrom") <= date && date <= D(rb, "DateTo"))) continue;
    item->RoomNumbers.push_back(room);
  }
  // Restored by hand, because typeState below saves the same table: it must save the state the
  // caller had, not the range set for this walk.
  state.Restore();
  // The room types of the hotel, for the reserved count.
  std::set<std::string> roomTypes;
  {
    // An unknown hotel raises nothing here: the id stays -1, and the room types are whatever is
    // found under that id.
    int32_t hotelId = -1;
    TzvTable& owners = Table(TCursor::ResourceGroupOwners);
    TzvTableState ownerState(owners);
    ownerState.Index(_TTableEMResourceGroupOwner::kByNumber);
    if (owners.Findkey({Variant(hotelNumber)})) hotelId = I(owners, "RecordId");
    TzvTable& groups = Table(TCursor::ResourceGroups);
    TzvTableState groupState(groups);
    groupState.Index(_TTableEMResourceGroup::kByOwnerAndGroupId).Range({Variant(hotelId)}, {Variant(hotelId)});
    for (groups.First(); !groups.Eof(); groups.Next())
      if (I(groups, "ResourceType") == _cbEMResourceTypeHotelRoom) roomTypes.insert(S(groups, "GroupId"));
  }
  TzvTableState typeState(rb);
  // Rooms linked to a room-type booking carry its record id as master and so fall outside this
  // range. A booking of 3 rooms with 2 of them allocated through links therefore counts 3, not 5.
  const std::vector<Variant> key{Variant(item->BookingNumber), Variant(-1)};
  typeState.Index(kEMResourceBookingsByBookingAndMaster).Range(key, key);
  for (rb.First(); !rb.Eof(); rb.Next()) {
    if (!roomTypes.count(S(rb, "GroupId"))) continue;
    if (!(D(rb, "DateFrom") <= date && date <= D(rb, "DateTo"))) continue;
    item->ReservedRoomCount += I(rb, "NumberOfResourcesReserved");
  }
  return item;
}

// Lets the passes over a period overlap freely: a booking met again is dropped before its item is
// built. Callers are in the middle of walking the Bookings cursor, so nothing called from here may
// leave that cursor moved.
void THotelServiceImpl::AddBookingOnce(THotelBookingList& list, TzvTable& bookings, double date) {
  if (list.HasBooking(S(bookings, "BookingNumber"))) return;
  list.Add(GetBookingFromRec(bookings, date));
}

// Takes one of two routes, chosen by a setting: the booking index, which lists booking numbers by
// day, or a walk over the bookings by end date. Despite its name, hotelId is the hotel's number;
// GetHotelId turns it into the record id the index needs.
std::unique_ptr<THotelBookingList> THotelServiceImpl::GetHotelBookings(const std::string& hotelId, double date) {
  auto list = std::make_unique<THotelBookingList>();
  TzvTable& t = Table(TCursor::Bookings);
  if (fDb.GetGeCtrlNumber(setting::kEmUseBookingIndex) != 0) {
    const int32_t ownerId = GetHotelId(hotelId);
    std::vector<std::string> numbers;
    {
      TzvTable& index = Table(TCursor::BookingIndex);
      TzvTableState state(index);
      // The index is kept by whole days, so the time of day is cut off: 45000.6 looks under 45000.
      const std::vector<Variant> key{Variant(ownerId), Variant(0), Variant(std::trunc(date))};
      state.Index(_TTableEMBookingIndex::kByOwnerKindDay).Range(key, key);
      for (index.First(); !index.Eof(); index.Next()) numbers.push_back(S(index, "BookingNumber"));
    }
    TzvTableState state(t);
    state.Index(kEMBookingByNumber);
    for (const std::string& number : numbers) {
      // An index row whose booking cannot be found is logged and passed over, so the rest of the
      // day's list still comes through.
      if (!t.Findkey({Variant(number)})) {
        Log(fDb, zvFormatString("Finn ekki bókun númer %s", {number}, 3039364), 0, 0);
        continue;
      }
      AddBookingOnce(*list, t, date);
    }
    return list;
  }
  TzvTableState state(t);
  // The range holds the hotel's bookings that end on the day or later; the loop then drops those
  // not yet begun. For day 45010, a booking from 45005 to 45012 stays and one from 45011 to 45015
  // goes.
  state.Index(kEMBookingByKindOwnerTo)
      .Range({Variant(kEMKindHotel), Variant(hotelId), Variant(date)},
             {Variant(kEMKindHotel), Variant(hotelId), Variant(kLastDay)});
  for (t.First(); !t.Eof(); t.Next())
    if (D(t, "DateFrom") <= date && date <= D(t, "DateTo")) AddBookingOnce(*list, t, date);
  return list;
}

// Collects in four passes: bookings that start in the period, those that end in it, shorter ones
// that span it, and long ones through their month rows. The conditions share out the cases between
// them, so changing one pass can open a gap that no other pass fills.
std::unique_ptr<THotelBookingList> THotelServiceImpl::GetHotelBookings(const std::string& hotelId, double fromDate,
                                                                      double toDate) {
  auto list = std::make_unique<THotelBookingList>();
  TzvTable& t = Table(TCursor::Bookings);
  // Tests the row the cursor stands on, so it may be called only after a successful move or find.
  const auto ofHotel = [&] {
    return I(t, "BookingType") == kEMKindHotel && S(t, "MasterResourceGroupOwnerNumber") == hotelId;
  };
  // Each item is built for the period's first day: its room numbers and reserved count are those
  // of that day, not of the whole period.
  const auto take = [&] { AddBookingOnce(*list, t, fromDate); };
  {
    // Starting in the period.
    TzvTableState state(t);
    state.Index(kEMBookingByDateFrom).Range({Variant(fromDate)}, {Variant(toDate)});
    for (t.First(); !t.Eof(); t.Next()) {
      const double from = D(t, "DateFrom"), to = D(t, "DateTo");
      // With a period of 100 to 107, the first half takes 103 to 110 and the second takes 102 to
      // 105. A booking from 100 to 105 fails both and is left to the next pass; one that starts on
      // 107 is not taken here.
      if (ofHotel() && ((from < toDate && to >= toDate) || (fromDate < from && to < toDate))) take();
    }
  }
  {
    // Ending in the period.
    TzvTableState state(t);
    state.Index(kEMBookingByDateTo).Range({Variant(fromDate)}, {Variant(toDate)});
    for (t.First(); !t.Eof(); t.Next()) {
      const double from = D(t, "DateFrom"), to = D(t, "DateTo");
      // Takes what began on or before the first day and ends within the period. A booking over
      // exactly the period is left out because the first pass has it, and one reaching two or more
      // calendar months ahead is left to the month rows.
      if (ofHotel() && from <= fromDate && fromDate <= to && !(from == fromDate && to == toDate) &&
          MonthsBetween(from, to) < 2)
        take();
    }
  }
  // Ending after the period, up to the first day of the month two months on.
  const DateTimeParts end = DecodeDateTime(toDate);
  // For a period ending on 20 November 2024, month 13 becomes January 2025 and the limit is 1
  // January 2025. That is far enough: a booking begun before the period with less than two months
  // between its ends finishes by the end of the month after the period's last.
  int y = end.Year, m = end.Month + 2;
  if (m > 12) m -= 12, ++y;
  const double limit = EncodeDate(y, m, 1);
  {
    TzvTableState state(t);
    state.Index(kEMBookingByDateTo);
    // No range is set here, so the limit in the loop is what stops the walk.
    t.FindNearest({Variant(toDate)}, true);
    for (; !t.Eof() && D(t, "DateTo") < limit; t.Next()) {
      const double from = D(t, "DateFrom"), to = D(t, "DateTo");
      // Strictly beyond both ends: a booking that shares the first or the last day of the period
      // has been dealt with by the passes above.
      if (ofHotel() && from < fromDate && toDate < to && MonthsBetween(from, to) < 2) take();
    }
  }
  // Long bookings, through their month rows.
  std::vector<int32_t> ids;
  {
    const DateTimeParts start = DecodeDateTime(fromDate);
    const int fy = start.Year, fm = start.Month;
    TzvTable& months = Table(TCursor::BookingsMonths);
    TzvTableState state(months);
    // Runs from the period's first month to the month of the limit worked out above. That is wider
    // than the period, so the dates are checked once more on the booking itself.
    state.Index(_TTableEMBookingMonths::kByYearMonth).Range({Variant(fy), Variant(fm)}, {Variant(y), Variant(m)});
    for (months.First(); !months.Eof(); months.Next()) {
      const int32_t id = I(months, "BookingRecordId");
      // A booking may have a row in several of these months; its id is kept once.
      if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    }
  }
  {
    TzvTableState state(t);
    state.Index(kKeyByRecordId);
    for (int32_t id : ids) {
      // The find must come first, since ofHotel reads the row it lands on. An id without a booking
      // is passed over silently.
      if (!t.Findkey({Variant(id)}) || !ofHotel()) continue;
      // A plain overlap with open ends: a booking that ends on the first day or starts on the last
      // is not taken by this pass.
      if (fromDate < D(t, "DateTo") && D(t, "DateFrom") < toDate) take();
    }
  }
  // The passes add in their own orders, so the list gets its final order here.
  list->SortByBookingNumber();
  return list;
}

// ---- a room's booking

bool THotelServiceImpl::GetBookingCheckInCheckOutDates(int32_t hotelID, const std::string& bookingNumber,
                                                       const std::string& RoomNumber, double& checkInDate,
                                                       double& checkOutDate) {
  TzvTable& rb = Table(TCursor::ResourceBookings);
  TzvTableState state(rb);
  const std::vector<Variant> key{Variant(bookingNumber), Variant(hotelID), Variant(RoomNumber)};
  state.Index(kEMResourceBookingsByBooking).Range(key, key);
  rb.First();
  // Without a row for the room the two dates are left as the caller had them. When the room has
  // several rows in the booking, the first in index order gives the dates.
  if (rb.Eof()) return false;
  checkInDate = D(rb, "DateFrom");
  checkOutDate = D(rb, "DateTo");
  return true;
}

std::string THotelServiceImpl::GetBookingNumberForBookedHotelRoom(int32_t hotelId, const std::string& RoomID,
                                                                  double selectedDate) {
  // Room-type bookings are stored in this table without a room code, so a search for an empty one
  // could land on them.
  if (RoomID.empty()) return "";
  TzvTable& rb = Table(TCursor::ResourceBookings);
  TzvTableState state(rb);
  // Rows that ended before the day are skipped by the range; the loop checks the start. On a
  // changeover day, with stays of 100 to 103 and 103 to 106, day 103 fits both and the one ending
  // first is returned.
  state.Index(kEMResourceBookingsByResourceTo)
      .Range({Variant(hotelId), Variant(RoomID), Variant(selectedDate)},
             {Variant(hotelId), Variant(RoomID), Variant(kLastDay)});
  for (rb.First(); !rb.Eof(); rb.Next())
    if (D(rb, "DateFrom") <= selectedDate && selectedDate <= D(rb, "DateTo")) return S(rb, "BookingNumber");
  return "";
}

// The room is looked up by its number together with the hotel, so a number used in another hotel
// does not match. Null means this hotel has no such room; an inactive room is still returned, with
// its flag.
std::unique_ptr<THotelRoom> THotelServiceImpl::GetHotelRoomInfo(int32_t hotelId, const std::string& roomId) {
  TzvTable& rooms = Table(TCursor::Resources);
  TzvTableState state(rooms);
  state.Index(_TTableEMResource::kByNumberAndOwner);
  if (!rooms.Findkey({Variant(roomId), Variant(hotelId)})) return nullptr;
  return std::make_unique<THotelRoom>(I(rooms, "RecordId"), S(rooms, "Number"), S(rooms, "Description"),
                                      I(rooms, "MaxLinkCount"), B(rooms, "IsDirty"), B(rooms, "Inactive"));
}

}  // namespace zv
