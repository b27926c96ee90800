// The hotel service's writing of whole hotel bookings: a new header with its number, the booking
// stored in one transaction, its room types booked through the resource booking service, a
// room-type booking or one set-up of it cancelled. A failure rolls the tables back and gives the
// in-memory booking back the record ids and counts it had, so that a retry never edits a row
// that another booking has since been given.
#include <algorithm>
#include <vector>

#include "booking/booking_settings.h"
#include "booking/hotel_booking.h"
#include "booking/hotel_guests.h"
#include "booking/hotel_room_bookings.h"
#include "booking/hotel_service.h"
#include "booking/numbered_writes.h"
#include "booking/resource_booking_rows.h"
#include "dataset/variant.h"
#include "engine/db_error.h"
#include "engine/record_manager_call.h"
#include "engine/table_state.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/user_texts.h"
#include "lookups/event_lookups.h"
#include "tables/em/em_booking.h"
#include "tables/em/em_booking_types.h"
#include "tables/em/em_numbering.h"
#include "tables/ge/number_series.h"
#include "vocabulary/combo_types_0400_0499.h"

namespace zv {

using namespace rbrow;

namespace {

using TCursor = THotelServiceImpl::TCursor;

// What a store, confirm or room-type booking hands out to the in-memory booking: record ids,
// counts and the lists of deleted ids. Taken before the work; Restore gives them back.
class TBookingIds {
public:
  // withSelections false: the work may drop selections, so none is held here.
  void TakeRoomBooking(THotelRoomBooking& rb, bool withSelections = true) {
    fRoomBookings.push_back({&rb, rb.RecordId(), rb.Reserved(), rb.Requested(), rb.Confirmed});
    if (!withSelections) return;
    THoteRoomBookingOptionSelectionList& list = rb.GetHoteRoomBookingOptionSelectionList();
    fSelectionLists.push_back({&list, list.GetDeletedRecIds()});
    for (int i = 0; i < list.Count(); ++i) {
      THoteRoomBookingOptionSelection& s = list.GetSelection(i);
      fSelections.push_back({&s, s.GetRecordId(), s.Reserved(), s.Changed()});
    }
  }
  void TakeBooking(THotelBooking& booking) {
    fBooking = &booking;
    fBookingRecordId = booking.RecordId;
    if (THotelRoomBookings* rbs = booking.RoomBookings()) {
      for (const auto& entry : rbs->WaitListBookings()) fWaitList.push_back({entry.get(), entry->RecordId});
      for (int i = 0; i < rbs->Count(); ++i) TakeRoomBooking(rbs->GetBooking(i));
    }
    THotelGuestList& guests = booking.GuestList();
    fGuests = &guests;
    fDeletedGuests = guests.GetDeletedRecIds();
    for (int i = 0; i < guests.Count(); ++i)
      if (guests.GetGuest(i).RecordId() == -1) fNewGuests.push_back(&guests.GetGuest(i));
    TExtraCostList& costs = booking.ExtraCostList();
    for (int i = 0; i < costs.Count(); ++i) fCosts.push_back({&costs.GetExtraCost(i), costs.GetExtraCost(i).RecordId});
  }
  void Restore() {
    if (fBooking) fBooking->RecordId = fBookingRecordId;
    for (auto& [entry, id] : fWaitList) entry->RecordId = id;
    for (auto& [cost, id] : fCosts) cost->RecordId = id;
    for (THotelGuest* guest : fNewGuests) guest->SetRecordId(-1);
    if (fGuests) fGuests->SetDeletedRecIds(fDeletedGuests);
    // The room bookings first: their reserved count also sets their selections', put back after.
    for (const TRoomBookingWas& w : fRoomBookings) {
      w.Booking->SetRecordId(w.RecordId);
      if (w.Booking->Reserved() != w.Reserved) w.Booking->SetReserved(w.Reserved);
      w.Booking->SetRequested(w.Requested);
      w.Booking->Confirmed = w.Confirmed;
    }
    for (const TSelectionWas& w : fSelections) {
      w.Selection->SetNumberOfRoomsReserved(w.Reserved);
      w.Selection->SetRecordId(w.RecordId);
      w.Selection->SetChangedFlag(w.Changed);
    }
    for (auto& [list, deleted] : fSelectionLists) list->GetDeletedRecIds() = deleted;
  }

private:
  struct TRoomBookingWas {
    THotelRoomBooking* Booking;
    int32_t RecordId, Reserved, Requested, Confirmed;
  };
  struct TSelectionWas {
    THoteRoomBookingOptionSelection* Selection;
    int32_t RecordId, Reserved;
    bool Changed;
  };
  THotelBooking* fBooking = nullptr;
  int32_t fBookingRecordId = 0;
  std::vector<std::pair<TWaitListBooking*, int32_t>> fWaitList;
  std::vector<std::pair<TExtraCost*, int32_t>> fCosts;
  THotelGuestList* fGuests = nullptr;
  TIntegerList fDeletedGuests;
  std::vector<THotelGuest*> fNewGuests;
  std::vector<TRoomBookingWas> fRoomBookings;
  std::vector<TSelectionWas> fSelections;
  std::vector<std::pair<THoteRoomBookingOptionSelectionList*, TIntegerList>> fSelectionLists;
};

// Runs the work; on any failure the ids are given back before the error goes on.
template <class F>
void GivingBackOnFailure(TBookingIds& ids, F&& work) {
  TzvTableState state;
  state.OnExit([&ids] { ids.Restore(); });
  work();
  state.KeepChanges();
}

// How many numbers held by bookings already (a series set back by hand) a new header passes over
// before its insert is left to refuse the next one.
constexpr int kTakenNumbersPassedOver = 1000;

// The next number of the series that no stored booking holds. Called inside the header's
// transaction, after the series' lock.
template <class F>
std::string UnusedBookingNumber(TzvTable& bookings, F&& draw) {
  TzvTableState state(bookings);
  state.Index(kEMBookingByNumber);
  std::string number = draw();
  for (int passed = 0; passed < kTakenNumbersPassedOver && bookings.Findkey({Variant(number)}); ++passed)
    number = draw();
  return number;
}

[[noreturn]] void HotelBookingStoreRaise(std::string_view text, std::initializer_list<FormatArg> args, int number) {
  throw EHotelServiceException(zvFormatString(text, args, number));
}

}  // namespace

void THotelServiceImpl::GetBookingNumberPrefixAndColor(std::string& prefix, int32_t& color) {
  prefix.clear();
  color = 0;
  TzvTable& types = Table(TCursor::BookingTypes);
  TzvTableState state(types);
  state.Index(_TTableEMBookingType::kByKindAndCode);
  if (!types.Findkey({Variant(kEMKindHotel)})) return;
  prefix = S(types, "BookingNumberPrefix");
  color = I(types, "LabelColor");
}

void THotelServiceImpl::CreateNewHotelBooking(int32_t& recId, std::string& bookingNumber) {
  std::string prefix;
  int32_t color = 0;
  GetBookingNumberPrefixAndColor(prefix, color);
  TzvTable& bookings = Table(TCursor::Bookings);
  // Without a hotel booking type the header is still made: its number is the hotel series' next
  // value without a prefix, its colour none.
  const bool typed = EMBookingTypeOfKindExists(fDb, kEMKindHotel, false);
  auto draw = [&] {
    return typed ? GetNextEMBookingNumber(fDb, kEMKindHotel, true)
                 : std::to_string(GetNextGeNumbers(fDb, EMBookingNumberSeries(kEMKindHotel)));
  };
  // The number is drawn in the transaction that inserts the header: the series stays locked until
  // the header is stored, and a failed insert gives the number back with the rollback. A clash
  // with another desk's write is tried again from the start.
  RunNumberedWrite([&] {
    Write([&] {
      const std::string number = UnusedBookingNumber(bookings, draw);
      bookings.Insert();
      TzvTableState undo;
      undo.OnExit([&] { if (bookings.State() == dsInsert) bookings.Cancel(); });
      SetS(bookings, "BookingNumber", number);
      SetI(bookings, "LabelColor", color);
      for (const char* flag : {"UsesTickets", "AssignSeats", "AssignMealSeats", "TransportAvailable"})
        bookings.FieldByNameZv(flag)->SetAsBoolean(false);
      SetI(bookings, "BookingType", kEMKindHotel);
      SetI(bookings, "MaxParticipants", -1);
      SetI(bookings, "Options", 1);
      bookings.Post();
      undo.KeepChanges();
    });
  });
  recId = I(bookings, "RecordId");
  bookingNumber = S(bookings, "BookingNumber");
}

void THotelServiceImpl::WriteBookingHead(TzvTable& t, THotelBooking& b) {
  SetS(t, "MasterResourceGroupOwnerNumber", b.HotelNumber());
  SetS(t, "BookingNumber", b.BookingNumber());
  SetD(t, "DateFrom", b.FromDate);
  SetD(t, "DateTo", b.ToDate);
  // The customer first: choosing one fills name, phone and e-mail, which the booking's own follow.
  SetS(t, "ArCustNumber", b.CustomerNumber().empty() ? fDb.GetGeCtrlString(kEmDefaultArCustomerNumber)
                                                     : b.CustomerNumber());
  SetS(t, "Name", b.BookingName);
  SetS(t, "Phone", b.PhoneNumber());
  SetS(t, "Email", b.EmailAddress());
  SetS(t, "CardType", b.CardType());
  SetS(t, "CardNumber", b.CardNumber());
  SetS(t, "CardExpiryMonth", b.CardExpireMonth());
  SetI(t, "ConfirmationStatus", b.ConfirmationStatus);
  SetD(t, "ConfirmationDeadline", b.ConfirmationDeadline);
  SetS(t, "Description", b.Description());
  SetS(t, "Reference", b.Reference);
  SetS(t, "TravelAgentBookingId", b.TravelAgentBookingId());
  SetI(t, "Status", b.BookingStatus);
  t.FieldByNameZv("OneInvoiceForAllRooms")->SetAsBoolean(b.OneInvoiceForAllRooms);
  SetI(t, "PaymentType", b.PaymentType);
  t.FieldByNameZv("SeperateExtrasInvoice")->SetAsBoolean(b.SeperateExtrasInvoice);
  SetD(t, "Discount", b.Discount);
  // The currency before its rate: choosing a currency sets today's rate.
  SetS(t, "CurrencyCode", b.CurrencyCode);
  SetS(t, "CountryCode", b.CountryCode);
  SetD(t, "Exchange", b.Exchange);
  SetI(t, "Origin", b.Origin);
  SetI(t, "LabelColor", b.LabelColor);
  SetS(t, "SalesPerson", b.SalesPerson);
}

void THotelServiceImpl::WriteExtraCost(TzvTable& t, int32_t bookingRecId, const TExtraCost& c) {
  t.Insert();
  TzvTableState undo;
  undo.OnExit([&] { if (t.State() == dsInsert) t.Cancel(); });
  SetI(t, "BookingRecordId", bookingRecId);
  if (!c.ResourceCode.empty()) SetS(t, "ResourceCode", c.ResourceCode);
  if (!c.ResourceGroupID.empty()) SetS(t, "ResourceGroupId", c.ResourceGroupID);
  if (!c.ItemCode.empty()) SetS(t, "ItemCode", c.ItemCode);
  if (!c.ItemDescription.empty()) SetS(t, "ItemDescription", c.ItemDescription);
  const std::pair<const char*, double> amounts[] = {
      {"Quantity", c.Quantity},
      {"ItemPrice", c.ItemPrice},
      {"ItemPriceWithTax", c.ItemPriceWithTax},
      {"ItemPriceForeign", c.ItemPriceForeign},
      {"ItemPriceForeignWithTax", c.ItemPriceForeignWithTax},
      {"ItemDiscount", c.ItemDiscount},
      {"ItemDiscountWithTax", c.ItemDiscountWithTax},
      {"ItemDiscountPercent", c.ItemDiscountPercent},
      {"AddTime", c.AddTime},
  };
  for (const auto& [name, value] : amounts)
    if (NotZero(value)) SetD(t, name, value);
  t.FieldByNameZv("IncludedInPrice")->SetAsBoolean(c.IncludedInPrice);
  SetI(t, "Origin", c.Origin);
  SetI(t, "PriceRecId", c.PriceRecID);
  t.Post();
  undo.KeepChanges();
}

int32_t THotelServiceImpl::StoreHotelBooking(THotelBooking& booking, int32_t reservationStatus,
                                             const THotelBookingStoreOptions& options) {
  // A prepaid booking is billed on one invoice for its rooms and another for its extras.
  if (booking.PaymentType == _cbEMHptPrepaied) {
    const int32_t reserved = booking.RoomBookings() ? booking.RoomBookings()->GetNumberOfReservedRooms() : 0;
    if (reserved > 1 && !booking.OneInvoiceForAllRooms)
      HotelBookingStoreRaise("Það er ekki hægt að velja sér reikning fyrir hvert herbergi ef greiðslutegund er fyrirframgreitt", {},
            3029308);
    if (!booking.SeperateExtrasInvoice)
      HotelBookingStoreRaise("Það verður að velja sér reikning fyrir aukakostnaði ef greiðslutegund er fyrirframgreitt", {}, 3029309);
  }
  TBookingIds ids;
  ids.TakeBooking(booking);
  TzvTable& saleLines = Table(TCursor::SaleLines);
  GivingBackOnFailure(ids, [&] {
    TzvTableState switches;
    SwitchStayFeeLines(switches, options.SkipHotelStayFeeItems);
    Write({.Numbers = {booking.BookingNumber()}}, [&] {
      {
        TzvTable& bookings = Table(TCursor::Bookings);
        TzvTableState state(bookings);
        state.Index(kEMBookingById);
        if (booking.RecordId < 1) {
          bookings.Insert();
          SetI(bookings, "BookingType", kEMKindHotel);
        } else {
          if (!bookings.Findkey({Variant(booking.RecordId)}))
            HotelBookingStoreRaise("Bókun númer %s er ekki til í ZV", {N(booking.RecordId)}, 3029310);
          bookings.Edit();
        }
        TzvTableState undo;
        undo.OnExit([&] { if (bookings.State() == dsInsert || bookings.State() == dsEdit) bookings.Cancel(); });
        WriteBookingHead(bookings, booking);
        bookings.Post();
        undo.KeepChanges();
        booking.RecordId = I(bookings, "RecordId");
      }
      THotelRoomBookings* roomBookings = booking.RoomBookings();
      if (roomBookings) {
        WaitListToDb(roomBookings->WaitListBookings(), booking.BookingNumber());
        for (int i = 0; i < roomBookings->Count(); ++i) {
          THotelRoomBooking& rb = roomBookings->GetBooking(i);
          if (rb.RecordId() == -1) continue;
          fResourceBookingService->UpdateResourceBookingReservationStatus(rb.RecordId(), reservationStatus,
                                                                          booking.ConfirmationDeadline);
          for (int a = 0; a < rb.Allocated(); ++a)
            fResourceBookingService->UpdateResourceBookingReservationStatus(
                rb.GetAllocation(a)->GetRecordId(), reservationStatus, booking.ConfirmationDeadline);
        }
        for (int i = 0; i < roomBookings->Count(); ++i)
          PersistHoteRoomBookingOptionSelectionList(roomBookings->GetBooking(i).GetHoteRoomBookingOptionSelectionList());
      }
      persistGuestList(booking.RecordId, booking.GuestList());
      if (!options.SkipExtraCost) {
        // Costs read back from their lines, or stored before, have their rows: only new ones are written.
        TExtraCostList& costs = booking.ExtraCostList();
        for (int i = 0; i < costs.Count(); ++i) {
          TExtraCost& cost = costs.GetExtraCost(i);
          if (cost.RecordId > 0) continue;
          WriteExtraCost(saleLines, booking.RecordId, cost);
          cost.RecordId = I(saleLines, "RecordId");
        }
      }
      // The lines are read off the booked rooms: a booking confirmed is billed after its rooms are booked.
      if (booking.PaymentType == _cbEMHptPrepaied && options.NewBooking) AddPrepaidInvoiceLines(booking);
      BookingChanged(booking.RecordId);
    });
  });
  booking.GuestList().ClearDeletedRecIds();
  return booking.RecordId;
}

void THotelServiceImpl::AddPrepaidInvoiceLines(THotelBooking& booking) {
  THotelRoomBookings* roomBookings = booking.RoomBookings();
  if (!roomBookings) return;
  for (int i = 0; i < roomBookings->Count(); ++i) {
    THotelRoomBooking& rb = roomBookings->GetBooking(i);
    THoteRoomBookingOptionSelectionList& selections = rb.GetHoteRoomBookingOptionSelectionList();
    // Each room's nights once: a room given the selection's whole stay is billed by its
    // own lines; the others of the selection (none, or given part of the stay) as its
    // unallocated rooms, over the stay. Partial selections inside a whole-stay one only
    // count rooms of that one.
    std::vector<std::string> billed;
    for (int k = 0; k < selections.Count(); ++k) {
      const THoteRoomBookingOptionSelection& s = selections.GetSelection(k);
      if (selections.IsCoveredPartial(s)) continue;
      for (int a = 0; a < rb.Allocated(); ++a) {
        const THotelRoomAllocationRef& allocation = rb.GetAllocation(a);
        const std::string& room = allocation->GetRoomId();
        if (allocation->GetPriceRecId() != s.GetPriceRecID() ||
            allocation->GetStartDate() != s.GetFromDate() || allocation->GetEndDate() != s.GetToDate() ||
            std::find(billed.begin(), billed.end(), room) != billed.end())
          continue;
        billed.push_back(room);
        AddInvoiceLines(booking.BookingNumber(), booking.FromDate, booking.ToDate, room, false, -1);
      }
      for (int n = s.Requested() - s.GetAllocated(); n > 0; --n)
        AddInvoiceLines(booking.BookingNumber(), booking.FromDate, booking.ToDate, "", false,
                        s.GetPriceRecID());
    }
  }
}

bool THotelServiceImpl::ConfirmHotelBooking(THotelBooking& hotelBooking) {
  TBookingIds ids;
  ids.TakeBooking(hotelBooking);
  GivingBackOnFailure(ids, [&] {
    Write({.Numbers = {hotelBooking.BookingNumber()}}, [&] {
      // Stored as no new booking: a prepaid one is billed by its room bookings, so only once
      // they are booked.
      StoreHotelBooking(hotelBooking, _cbEMRsReserved, {.SkipHotelStayFeeItems = true});
      if (THotelRoomBookings* roomBookings = hotelBooking.RoomBookings())
        for (int i = 0; i < roomBookings->Count(); ++i) roomBookings->GetBooking(i).ReserveRooms();
      if (hotelBooking.PaymentType == _cbEMHptPrepaied) AddPrepaidInvoiceLines(hotelBooking);
    });
  });
  return true;
}

void THotelServiceImpl::ReserveRooms(THotelRoomBooking& booking) {
  TBookingIds ids;
  ids.TakeRoomBooking(booking);
  GivingBackOnFailure(ids, [&] {
    Write({.Numbers = {booking.BookingNumber}}, [&] {
      TEMBookResourceRequest r;
      r.BookingNumber = booking.BookingNumber;
      r.ResourceTypeId = booking.RoomTypeId;
      r.TimeOption = _cbCalendarOptionsAllDayEvent;
      r.FromTime = booking.FromDate();
      r.ToTime = booking.ToDate();
      r.NumberOfResourcesReserved = booking.Requested();
      r.NumberOfResourcesConfirmed = booking.Confirmed;
      r.ConfirmationDeadline = booking.ConfirmationDeadline;
      r.Status = booking.ReservationStatus;
      r.LabelColor = booking.LabelColor;
      r.MaxResourceLinkCount = -1;
      r.MasterRecId = -1;
      r.ResourceOwnerRecId = booking.HotelId;
      r.PriceRecId = -1;
      r.RecordId = booking.RecordId();
      r.OldRecordId = booking.OldRecordId;
      r.ChannelManagerBookId = booking.ChannelManagerBookId;
      booking.SetRecordId(fResourceBookingService->BookResource(r));
      booking.SetReserved(booking.Requested());
      PersistHoteRoomBookingOptionSelectionList(booking.GetHoteRoomBookingOptionSelectionList());
    });
  });
}

void THotelServiceImpl::CancelHotelroomBooking(THotelRoomBooking& booking, int32_t PriceRecID) {
  // On a failure the room booking gets back its counts and record id, the rooms and selections
  // taken out of it and its guests' rooms.
  TBookingIds ids;
  ids.TakeRoomBooking(booking, false);
  const THotelRoomAllocations allocations = booking.RoomAllocations();
  const THoteRoomBookingOptionSelectionList selections = booking.GetHoteRoomBookingOptionSelectionList();
  std::vector<std::pair<THotelGuest*, std::string>> guestRooms;
  if (THotelGuestList* guests = booking.GetGuestList())
    for (int i = 0; i < guests->Count(); ++i) {
      THotelGuest& guest = guests->GetGuest(i);
      guestRooms.emplace_back(&guest, guest.RoomId());
    }
  TzvTableState putBack;
  putBack.OnExit([&] {
    booking.SetRoomAllocations(allocations);
    booking.GetHoteRoomBookingOptionSelectionList() = selections;
    for (auto& [guest, room] : guestRooms) guest->PutBackRoomId(room);
  });
  GivingBackOnFailure(ids, [&] {
    Write({.Numbers = {booking.BookingNumber}}, [&] {
      // The allocations of the cancelled set-up (all of them for the whole room booking).
      std::vector<THotelRoomAllocationRef> dropped;
      for (int i = 0, n = booking.Allocated(); i < n; ++i) {
        const THotelRoomAllocationRef& a = booking.GetAllocation(i);
        if (PriceRecID == -1 || PriceRecID == a->GetPriceRecId()) dropped.push_back(a);
      }
      THotelGuestList* guests = booking.GetGuestList();
      for (const THotelRoomAllocationRef& a : dropped) {
        if (guests) guests->UnlinkRoom(a->GetRoomId());
        DeAllocateHotelRoom(a->GetRecordId(), a->GetStartDate(), a->GetEndDate(),
                            booking.GetFulllTimeAllocated(a->GetPriceRecId()));
      }
      // Only the rooms whose rows went leave the model: the other set-up's rooms stay allocated.
      for (const THotelRoomAllocationRef& a : dropped) booking.RemoveAllocation(*a);
      THoteRoomBookingOptionSelectionList& selections = booking.GetHoteRoomBookingOptionSelectionList();
      if (PriceRecID == -1 || selections.Count() <= 1) {
        fResourceBookingService->CancelResourceBooking(booking.RecordId());
        booking.SetReserved(0);
        booking.SetRecordId(-1);
        return;
      }
      for (int i = selections.Count() - 1; i >= 0; --i) {
        THoteRoomBookingOptionSelection& s = selections.GetSelection(i);
        if (s.GetPriceRecID() != PriceRecID) continue;
        const int32_t count = s.Requested();
        selections.RemoveSelection(&s, true);
        // Never below none: a count written below zero would break every later sum of the row.
        booking.Confirmed = std::max(0, booking.Confirmed - count);
        booking.SetRequested(std::max(0, booking.Requested() - count));
        break;
      }
      ReserveRooms(booking);
    });
  });
  putBack.KeepChanges();
}

}  // namespace zv
