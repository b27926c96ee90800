/*
 * Keeps room bookings and their collection in step with a booking service, which does the storing.
 * A room booking holds counts, dates, option selections and allocations; reserving or cancelling
 * hands the object itself to the service. Changing the dates of a stored booking cancels and
 * reserves again in one transaction, with a snapshot for putting memory back. The collection owns
 * its members, hears each through a listener registered on it, and answers lookups and totals by
 * walking them in order. A record id of -1 marks a booking as not stored, and that decides which
 * path a date change takes.
 */
#include "booking/hotel_room_bookings.h"

#include <algorithm>
#include <climits>

#include "booking/hotel_guests.h"
#include "engine/table_state.h"
#include "facade/default_database.h"
#include "foundation/date_time.h"
#include "foundation/format.h"
#include "tables/base/base_transaction.h"

namespace zv {

// ---- THotelRoomBooking

THotelRoomBooking::THotelRoomBooking(IHotelRoomBookingService* hotelRoomBookingService)
    : fHotelRoomBookingService(hotelRoomBookingService) {}

// Without an allocation service this falls back to the default database, while AllocationService
// raises in the same state. Reading reference data and opening a transaction therefore work before
// SetHotelService is called.
TzvDefaultDatabase& THotelRoomBooking::Database() const {
  return fHotelService ? fHotelService->GetDatabase() : zv_db();
}

IHotelRoomAllocationService& THotelRoomBooking::AllocationService() const {
  if (!fHotelService) RaiseBookingAssertion("herbergisbókun hefur enga úthlutunarþjónustu.");
  return *fHotelService;
}

IHotelRoomBookingService& THotelRoomBooking::BookingService() const {
  if (!fHotelRoomBookingService) RaiseBookingAssertion("herbergisbókun hefur enga herbergisbókunarþjónustu.");
  return *fHotelRoomBookingService;
}

// n is stored as given and not compared with the selections, which take their own requested
// numbers. The room type and both dates pick the selections, so they must be set before this call.
void THotelRoomBooking::SetReserved(int32_t n) {
  fReserved = n;
  fSelections.SetReservedToRequested(RoomTypeId, fFromDate, fToDate);
}

void THotelRoomBooking::DropReservation() {
  fReserved = 0;
  // Selections tied to another booking are left alone, and those already at zero are skipped, so
  // the setter runs just where a number changes. The requested numbers stay, which lets
  // ChangeDates reserve the same demand again.
  for (int i = 0; i < fSelections.Count(); ++i) {
    THoteRoomBookingOptionSelection& s = fSelections.GetSelection(i);
    if (s.GetHotelRoomBooking() == this && s.Reserved() != 0) s.SetNumberOfRoomsReserved(0);
  }
}

void THotelRoomBooking::ReserveRooms() { BookingService().ReserveRooms(*this); }

// The service is handed the booking while it still carries its record id; only afterwards does the
// id become -1. From then on ChangeDates treats the booking as unstored and just moves its dates.
// No transaction is opened here, unlike in ChangeDates, and the requested count is kept.
void THotelRoomBooking::CancelBooking() {
  RemoveAllAllocations(fGuestList);
  BookingService().CancelHotelroomBooking(*this, -1);
  fRecordId = -1;
  DropReservation();
}

void THotelRoomBooking::ChangeDates(double newFromDate, double newToDate) {
  // Checked before anything is touched, so a refused call leaves the booking unchanged. Zero
  // stands for a missing end date; the start date is not tested.
  if (newToDate == 0) RaiseBookingAssertion("dagsetningum herbergisbókunar var breytt svo hún hefur engan lokadag.");
  // An unstored booking has no reservation to replace: selections and dates move, the service is
  // not called, and the reserved count stays.
  if (fRecordId == -1) {
    fSelections.Reset(this, newFromDate, newToDate);
    fFromDate = newFromDate;
    fToDate = newToDate;
    return;
  }
  // The old reservation goes only when the new one is booked: a new period with no room free
  // must leave the stay as it was, in the tables and here.
  const THoteRoomBookingOptionSelectionList selections = fSelections;
  // The snapshot copies everything the transaction below alters. A field newly changed inside that
  // transaction must be saved here and put back in the undo step too, or a refused change would
  // leave it half new.
  const THotelRoomAllocations allocations = fRoomAllocations;
  // Taking off the allocations unlinks guests from their rooms, so each guest's room id is saved
  // as well. The guests are held by pointer, so the guest list must keep its guests in place until
  // this method ends.
  std::vector<std::pair<THotelGuest*, std::string>> guestRooms;
  if (fGuestList)
    for (int i = 0; i < fGuestList->Count(); ++i)
      guestRooms.emplace_back(&fGuestList->GetGuest(i), fGuestList->GetGuest(i).RoomId());
  const int32_t recordId = fRecordId, reserved = fReserved, oldRecordId = OldRecordId, priorRecordId = PriorRecordId;
  const double fromDate = fFromDate, toDate = fToDate;
  const bool dirty = Dirty;
  // The undo step captures the saved values by reference. They are declared before this object, so
  // they are destroyed after it and are still there when the step runs on the way out.
  TzvTableState undo;
  undo.OnExit([&] {
    fSelections = selections;
    fRoomAllocations = allocations;
    for (auto& [guest, room] : guestRooms) guest->PutBackRoomId(room);
    fRecordId = recordId;
    fReserved = reserved;
    OldRecordId = oldRecordId;
    PriorRecordId = priorRecordId;
    fFromDate = fromDate;
    fToDate = toDate;
    Dirty = dirty;
  });
  RunInTransaction(&Database(), [&] {
    // Must come before the id is set to -1 below, or the link to the cancelled reservation would
    // be lost.
    OldRecordId = fRecordId;
    // The rooms come off before the cancellation, as in CancelBooking, and the guest list is
    // passed so that the guests are unlinked too.
    RemoveAllAllocations(fGuestList);
    BookingService().CancelHotelroomBooking(*this, -1);
    fRecordId = -1;
    PriorRecordId = 0;
    DropReservation();
    Dirty = true;
    fSelections.Reset(this, newFromDate, newToDate);
    fFromDate = newFromDate;
    fToDate = newToDate;
    // With nothing requested there is nothing to book: the stay moves to the new dates and the
    // booking ends unstored, with record id -1. An exception from the service leaves the
    // transaction and skips KeepChanges, so the undo step restores memory.
    if (fRequested > 0) BookingService().ReserveRooms(*this);
  });
  // Reached only when the transaction has returned normally; from here the new state stands.
  undo.KeepChanges();
}

double THotelRoomBooking::GetRequestedTotalWithTax(const std::string& CurrencyCode, double Exchange,
                                                   double discountPercentage,
                                                   TComboBox_PriceGroup CustomerPriceGroup) const {
  return fSelections.GetRequestedTotalWithTax(CurrencyCode, Exchange, discountPercentage, CustomerPriceGroup);
}

double THotelRoomBooking::GetRequestedTotalWithoutTax(const std::string& CurrencyCode, double Exchange,
                                                      double discountPercentage) const {
  return fSelections.GetRequestedTotalWithoutTax(CurrencyCode, Exchange, discountPercentage);
}

namespace {
// Guests past the 32-bit range (a set-up taking "any number" of guests, times its rooms) are as
// many as the count can hold: more than any guest list has, never a negative number.
int32_t GuestsHeldIn32Bits(int64_t guests) { return static_cast<int32_t>(std::min<int64_t>(guests, INT32_MAX)); }
}  // namespace

// Counts reserved rooms, not requested ones: 2 reserved rooms for 3 guests and 1 for 2 give 8, and
// a booking with nothing reserved gives 0. The product is taken in 64 bits, since 2147483647
// guests times 2 rooms would overflow 32; the result is then capped at 2147483647. Each selection
// must have a price set-up, as it is read without a test.
int32_t THotelRoomBooking::GetMaxGuestCount() const {
  int64_t guests = 0;
  for (int i = 0; i < fSelections.Count(); ++i) {
    const THoteRoomBookingOptionSelection& s = fSelections.GetSelection(i);
    guests += static_cast<int64_t>(s.GetPrice()->GetMaxGuests()) * s.Reserved();
  }
  return GuestsHeldIn32Bits(guests);
}

void THotelRoomBooking::AddRoomOptionSelection(std::unique_ptr<THoteRoomBookingOptionSelection> selection) {
  fSelections.AddSelection(std::move(selection));
}

// Answers the first selection with this price, whatever its period, or null. The selection still
// belongs to the booking.
THoteRoomBookingOptionSelection* THotelRoomBooking::GetRoomOptionSelection(int32_t PriceRecID) const {
  for (int i = 0; i < fSelections.Count(); ++i)
    if (fSelections.GetSelection(i).GetPriceRecID() == PriceRecID) return &fSelections.GetSelection(i);
  return nullptr;
}

// Asks for the booking's own stay, so the answer follows the current dates and not those of a
// single selection.
int32_t THotelRoomBooking::GetNumberOfRoomsRequested(int32_t priceRecId) const {
  return fSelections.GetRequested(priceRecId, fFromDate, fToDate);
}

void THotelRoomBooking::SetNumberOfRoomsRequested(const THotelroomOptionSelectionPriceRef& selectionPrice,
                                                  int32_t numberOfRoomsRequested) {
  fSelections.SetRequested(selectionPrice, numberOfRoomsRequested, this);
}

// Tests in turn: the set-up must hold the party, then a reserved room without an allocation is
// enough, and last an allocated room will do if no guest is linked to it.
bool THotelRoomBooking::ContainsAvailableRoom(int32_t priceRecId, int32_t numberOfGuests, double fromDate,
                                              double toDate) {
  if (BookingService().GetMaxGuests(HotelId, RoomTypeId, priceRecId) < numberOfGuests) return false;
  if (fSelections.IsUnAllocated(priceRecId, fromDate, toDate)) return true;
  for (int i = 0; i < fRoomAllocations.Count(); ++i) {
    const THotelRoomAllocation& a = *fRoomAllocations.GetAllocationByIndex(i);
    // The allocation must cover the whole period asked for. One from day 10 to day 14 serves days
    // 11 to 13, but not days 9 to 13.
    if (a.GetPriceRecId() != priceRecId || a.GetStartDate() > fromDate || a.GetEndDate() < toDate) continue;
    if (BookingService().NoGuestsLinked(BookingNumber, HotelId, a.GetRoomId())) return true;
  }
  return false;
}

THotelRoomBooking::TListenerHandle THotelRoomBooking::AddOnHotelRoomBookingChangeListener(
    TOnHotelRoomBookingChange listener) {
  // Handles start at 1 and only rise, so a removed listener's handle is not given out again and 0
  // can stand for no registration. They are counted per booking: the same number on another
  // booking names a different listener.
  const TListenerHandle handle = fNextHandle++;
  fOnChangeListeners.emplace_back(handle, std::move(listener));
  return handle;
}

void THotelRoomBooking::RemoveOnHotelRoomBookingChangeListener(TListenerHandle handle) {
  const auto it = std::find_if(fOnChangeListeners.begin(), fOnChangeListeners.end(),
                               [&](const auto& entry) { return entry.first == handle; });
  // An unknown or already removed handle is ignored, so removing twice does no harm.
  if (it != fOnChangeListeners.end()) fOnChangeListeners.erase(it);
}

void THotelRoomBooking::DoOnHotelRoomBookingChange() {
  if (DisableChangeListeners) return;
  // A copy: a listener may take itself off while it is told.
  const auto listeners = fOnChangeListeners;
  // One consequence of the copy: a listener removed by an earlier one in this round is still
  // called, and one added now waits for the next change.
  for (const auto& entry : listeners) entry.second(*this);
}

// ---- TWaitListBooking

TWaitListBooking::TWaitListBooking(const THotelRoomBooking& HotelRoomBooking, int32_t ResourceGroupCount,
                                   std::string Customer)
    : ResourceOwnerRecId(HotelRoomBooking.HotelId),
      BookingNumber(HotelRoomBooking.BookingNumber),
      Customer(std::move(Customer)),
      ResourceGroupId(HotelRoomBooking.RoomTypeId),
      RegisterDate(LocalNow()),
      ArrivalDate(HotelRoomBooking.FromDate()),
      ResourceGroupCount(ResourceGroupCount),
      ParticipantCount(HotelRoomBooking.GetMaxGuestCount()),
      NumberOfDays(WholeDaysBetween(WholeDay(HotelRoomBooking.ToDate()), WholeDay(HotelRoomBooking.FromDate()))) {}

// ---- THotelRoomBookings

THotelRoomBookings::~THotelRoomBookings() {
  // No listener is taken off here: the members own the callbacks that point to this collection,
  // and both go together, the last booking first.
  fWaitListBookings.clear();
  while (!fBookings.empty()) fBookings.pop_back();
}

// Overwrites the handle at this index, so the slot must exist and any earlier registration must be
// removed first. The callback keeps a pointer to this collection, which must therefore outlive the
// link or end it with StopListening.
void THotelRoomBookings::Listen(THotelRoomBooking& booking, size_t index) {
  fListeners[index] =
      booking.AddOnHotelRoomBookingChangeListener([this](THotelRoomBooking& b) { OnRoomBookingChange(b); });
}

// The handle is valid only on the booking that issued it, so this must run while that booking is
// still at the index.
void THotelRoomBookings::StopListening(size_t index) {
  fBookings[index]->RemoveOnHotelRoomBookingChangeListener(fListeners[index]);
}

// The booking must not be null. It keeps its own guest list when the collection has none. The
// returned reference survives later additions, because the vector moves the owning pointers and
// not the bookings.
THotelRoomBooking& THotelRoomBookings::Add(std::unique_ptr<THotelRoomBooking> booking) {
  if (fGuestList) booking->SetGuestList(fGuestList);
  fBookings.push_back(std::move(booking));
  // fListeners runs parallel to fBookings; the placeholder gives Listen a slot to write to.
  fListeners.push_back(0);
  Listen(*fBookings.back(), fBookings.size() - 1);
  return *fBookings.back();
}

std::vector<std::unique_ptr<THotelRoomBooking>> THotelRoomBookings::Clear() {
  // The bookings live on with the caller, so their callbacks into this collection must go before
  // they are handed back. The guest list and the wait list stay.
  for (size_t i = 0; i < fBookings.size(); ++i) StopListening(i);
  fListeners.clear();
  std::vector<std::unique_ptr<THotelRoomBooking>> released = std::move(fBookings);
  fBookings.clear();
  return released;
}

THotelRoomBooking& THotelRoomBookings::GetBooking(int i) const {
  if (i < 0 || i >= Count()) RaiseBookingAssertion("beðið er um herbergisbókun utan safns bókananna.");
  return *fBookings[static_cast<size_t>(i)];
}

void THotelRoomBookings::SetBooking(int i, std::unique_ptr<THotelRoomBooking> booking) {
  // Called for its range check alone, before the index is cast to an unsigned type.
  GetBooking(i);
  const auto index = static_cast<size_t>(i);
  // The order matters: the assignment below destroys the old booking, and its handle would mean
  // nothing on the new one.
  StopListening(index);
  fBookings[index] = std::move(booking);
  Listen(*fBookings[index], index);
}

// Null is passed on as well and takes the list from every member, whereas Add leaves a booking's
// own list when the collection has none.
void THotelRoomBookings::SetGuestList(THotelGuestList* guestList) {
  fGuestList = guestList;
  for (const auto& b : fBookings) b->SetGuestList(guestList);
}

// The callback gets the whole collection; which member changed is not passed on.
void THotelRoomBookings::OnRoomBookingChange(THotelRoomBooking&) {
  if (OnHotelRoomBookingsChange) OnHotelRoomBookingsChange(*this);
}

// Several bookings may share a room type over different periods; the first one added wins. Use the
// overload with dates to tell them apart.
THotelRoomBooking* THotelRoomBookings::GetBookingByRoomTypeId(const std::string& roomTypeId) const {
  for (const auto& b : fBookings)
    if (b->RoomTypeId == roomTypeId) return b.get();
  return nullptr;
}

THotelRoomBooking* THotelRoomBookings::GetBookingByRoomTypeId(const std::string& roomTypeId, double DateFrom,
                                                              double DateTo) const {
  // Dates are compared exactly, time of day included: a stay from 45000.5 is not found by asking
  // for 45000.
  for (const auto& b : fBookings)
    if (b->RoomTypeId == roomTypeId && b->FromDate() == DateFrom && b->ToDate() == DateTo) return b.get();
  return nullptr;
}

THotelRoomBooking* THotelRoomBookings::GetBookingByRoomId(const std::string& roomId) const {
  for (const auto& b : fBookings)
    if (b->ContainsRoom(roomId)) return b.get();
  return nullptr;
}

// Looks in the price list of each member's selections, so a match does not mean that rooms are
// reserved at that price.
THotelRoomBooking* THotelRoomBookings::GetBookingByPrice(int32_t priceRecId) const {
  for (const auto& b : fBookings)
    if (b->GetHoteRoomBookingOptionSelectionList().GetPrices()->ContainsPrice(priceRecId)) return b.get();
  return nullptr;
}

// True for an empty collection. Each member must have exactly as many allocations as reserved
// rooms, so an over-allocated one makes this false.
bool THotelRoomBookings::AllroomsAllocated() const {
  return std::all_of(fBookings.begin(), fBookings.end(), [](const auto& b) { return b->AllRoomsAllocated(); });
}
bool THotelRoomBookings::ContainsNonZeroBooking() const {
  return std::any_of(fBookings.begin(), fBookings.end(), [](const auto& b) { return b->Reserved() > 0; });
}
bool THotelRoomBookings::ContainsNonZeroRequest() const {
  return std::any_of(fBookings.begin(), fBookings.end(), [](const auto& b) { return b->Requested() > 0; });
}
bool THotelRoomBookings::ContainsRoom(const std::string& roomId) const { return GetBookingByRoomId(roomId) != nullptr; }
bool THotelRoomBookings::ContainsRoomType(const std::string& roomTypeId) const {
  return GetBookingByRoomTypeId(roomTypeId) != nullptr;
}
bool THotelRoomBookings::ContainsUnallocatedRooms() const {
  return std::any_of(fBookings.begin(), fBookings.end(),
                     [](const auto& b) { return b->GetNumberOfUnallocatedRooms() > 0; });
}

namespace {
// Adds in 32 bits, which suits room counts; guest numbers can reach the 32-bit limit and are
// summed separately in GetMaxGuestCount.
template <class F>
int32_t SumOf(const std::vector<std::unique_ptr<THotelRoomBooking>>& bookings, F value) {
  int32_t sum = 0;
  for (const auto& b : bookings) sum += value(*b);
  return sum;
}
}  // namespace

int32_t THotelRoomBookings::GetNumberOfReservedRooms() const {
  return SumOf(fBookings, [](const THotelRoomBooking& b) { return b.Reserved(); });
}
int32_t THotelRoomBookings::GetNumberOfRequestedRooms() const {
  return SumOf(fBookings, [](const THotelRoomBooking& b) { return b.Requested(); });
}
int32_t THotelRoomBookings::GetNumberOfAllocatedRooms() const {
  return SumOf(fBookings, [](const THotelRoomBooking& b) { return b.Allocated(); });
}
// Over-allocated members count negatively: 3 reserved with 1 allocated gives 2, 1 reserved with 2
// allocated gives -1, and the sum is 1. ContainsUnallocatedRooms tests each member by itself
// instead.
int32_t THotelRoomBookings::GetNumberOfUnallocatedRooms() const {
  return SumOf(fBookings, [](const THotelRoomBooking& b) { return b.GetNumberOfUnallocatedRooms(); });
}
int32_t THotelRoomBookings::GetMaxGuestCount() const {
  // Each member's count may already be at the cap, so the sum is widened and capped again: two
  // members at 2147483647 still give 2147483647.
  int64_t guests = 0;
  for (const auto& b : fBookings) guests += b->GetMaxGuestCount();
  return GuestsHeldIn32Bits(guests);
}
int32_t THotelRoomBookings::GetAllocatedHotelroomCount() const {
  return SumOf(fBookings, [](const THotelRoomBooking& b) { return b.RoomAllocationCount(); });
}

// Only the first booking of the room type is asked, over its own stay; without one the answer is
// 0.
int32_t THotelRoomBookings::GetNumberOfRoomsRequested(const std::string& roomTypeId, int32_t priceRecId) const {
  const THotelRoomBooking* b = GetBookingByRoomTypeId(roomTypeId);
  return b ? b->GetNumberOfRoomsRequested(priceRecId) : 0;
}

double THotelRoomBookings::GetTotalRoomPriceWithTax(const std::string& TheCurrencyCode, double Exchange,
                                                    double discountPercentage,
                                                    TComboBox_PriceGroup CustomerPriceGroup) const {
  double total = 0;
  for (const auto& b : fBookings)
    total += b->GetRequestedTotalWithTax(TheCurrencyCode, Exchange, discountPercentage, CustomerPriceGroup);
  return total;
}

void THotelRoomBookings::UpdateHotelRoomBookingPrice(const std::string& roomTypeId,
                                                     const THotelroomOptionsSelectionList& optionsPrices) {
  if (THotelRoomBooking* b = GetBookingByRoomTypeId(roomTypeId)) b->UpdateHotelRoomBookingPrice(optionsPrices);
}

// Each member runs its own ChangeDates, with its own transaction if it is stored; this loop adds
// none around them.
void THotelRoomBookings::ChangeAllRoomBookingsDates(double fromDate, double toDate) {
  for (const auto& b : fBookings) b->ChangeDates(fromDate, toDate);
}

// The pointers lead into the members' selections, which keep ownership; do not hold them past a
// change to those selections.
std::vector<THoteRoomBookingOptionSelection*> THotelRoomBookings::GetAllBookingPrices() const {
  std::vector<THoteRoomBookingOptionSelection*> prices;
  for (const auto& b : fBookings) {
    const THoteRoomBookingOptionSelectionList& list = b->GetHoteRoomBookingOptionSelectionList();
    for (int i = 0; i < list.Count(); ++i)
      if (list.GetSelection(i).Reserved() != 0) prices.push_back(&list.GetSelection(i));
  }
  return prices;
}

std::vector<std::string> THotelRoomBookings::GetAllocatedHotelroomIds() const {
  std::vector<std::string> ids;
  for (const auto& b : fBookings)
    for (const std::string& id : b->GetAlllocationRoomIds()) ids.push_back(id);
  return ids;
}

// A room type appears once per booking that matches, so it can be listed more than once.
std::vector<std::string> THotelRoomBookings::GetUnallocatedRoomtypeIds() const {
  std::vector<std::string> ids;
  for (const auto& b : fBookings)
    if (!b->AllRoomsAllocated()) ids.push_back(b->RoomTypeId);
  return ids;
}

std::string THotelRoomBookings::GetFirstAllocatedRoomId() const {
  for (const auto& b : fBookings)
    if (b->Allocated() > 0) return b->GetAllocation(0)->GetRoomId();
  return "";
}

THotelRoomAllocationInfoListRef THotelRoomBookings::GetAllocatedRooms() const {
  auto list = std::make_shared<THotelRoomAllocationInfoList>();
  for (const auto& b : fBookings)
    for (int i = 0; i < b->Allocated(); ++i) list->Add(b->GetAllocation(i));
  return list;
}

// Throws where the Get lookups answer null, so DeAllocate needs no test of its result.
THotelRoomBooking& THotelRoomBookings::HolderOf(int32_t allocationRecId) const {
  for (const auto& b : fBookings)
    if (b->HasAllocation(allocationRecId)) return *b;
  throw Exception(Format("No allocation with recordId %d found", {allocationRecId}));
}

bool THotelRoomBookings::DeAllocate(int32_t allocationRecId, double fromTime, double toTime) {
  THotelRoomBooking& b = HolderOf(allocationRecId);
  // The member hears the collection's switch while it deallocates.
  struct Lend {
    THotelRoomBooking& booking;
    bool kept;
    ~Lend() { booking.DisableChangeListeners = kept; }
  } lend{b, b.DisableChangeListeners};
  // The member's own switch is already saved in lend, and its destructor puts it back even if the
  // call below throws. With the collection's switch on and the member's off, the member stays
  // silent during this call and has its switch off again afterwards.
  b.DisableChangeListeners = DisableChangeListeners;
  return b.DeAllocate(allocationRecId, fromTime, toTime);
}

}  // namespace zv
