/*
 * Opens the hotel service's tables on demand, runs its writes in transactions and tells listeners
 * what changed. Table makes one table object per cursor on first use and hands out the same one
 * afterwards. Changes are reported through Tell, which calls the listeners at once when no Write
 * is running. Inside a Write the notifications are held until the outermost one has finished its
 * transaction, and are dropped if that one fails, so listeners do not hear of changes that were
 * rolled back.
 */
#include "booking/hotel_service.h"

#include <algorithm>

#include "booking/booking_index_utils.h"
#include "engine/table_ids.h"
#include "engine/table_registry.h"
#include "engine/table_state.h"
#include "engine/table_utils.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/text_helpers.h"
#include "tables/base/base_transaction.h"
#include "tables/base/higher_modules.h"
#include "tables/em/em_booking_ops.h"
#include "tables/em/em_resources.h"

namespace zv {

namespace {

// The table of each cursor, by table id (the owners' table, which has none, by its class).
constexpr int32_t kTableOfCursor[] = {
    IDTABLEEMPARTICIPANTS, IDTABLEEMBOOKING, IDTABLEEMBOOKINGMONTHS, IDTABLEEMINCLUDEDHOTELROOMOPTIONS,
    IDTABLEEMHOTEROOMOPTIONSSELECTION, IDTABLEEMHOTEROOMOPTIONSSELECTION, IDTABLEEMROOMOPTIONS,
    IDTABLEEMROOMOPTIONSLINKS, IDTABLEEMHOTELROOMPRICES, IDTABLEEMRESOURCEBOOKING, IDTABLEEMRESOURCEBOOKING,
    IDTABLEEMRESOURCEBOOKING, IDTABLEEMRESOURCEBOOKING, IDTABLEEMRESOURCEBOOKING, IDTABLEEMHOTELROOMUSAGE,
    IDTABLEEMHOTELROOMUSAGE, IDTABLEEMHOTELROOMUSAGE, IDTABLEEMHOTELROOMUSAGE, IDTABLEEMBOOKINGSALELINES,
    IDTABLEEMRESOURCEGROUP, IDTABLEEMRESOURCE, 0, IDTABLEEMHOTELROOMBOOKINGS, IDTABLEEMRESOURCEBOOKINGPRICES,
    IDTABLEGECHANGEHEAD, IDTABLEGECHANGELINE, IDTABLECOUNTRY, IDTABLESOHEAD, IDTABLESOLINE, IDTABLEGEMEMO,
    IDTABLEEMBOOKINGTYPE, IDTABLEEMBOOKINGINDEX,
};
// A cursor added to the enum without an entry here stops the build. Only the length is checked, so
// the entries must be kept in the enum's order by hand. A table id may repeat: each cursor then
// has its own position in the same table.
static_assert(std::size(kTableOfCursor) == static_cast<size_t>(THotelServiceImpl::TCursor::Count));

}  // namespace

TzvDefaultDatabase& IHotelRoomAllocationService::GetDatabase() const { return zv_db(); }

bool IsEmptyString(const std::string& text) { return _BOff_(text).empty(); }

THotelServiceImpl::THotelServiceImpl(TzvDefaultDatabase& db,
                                     std::shared_ptr<IResourceBookingService> resourceBookingService,
                                     std::shared_ptr<IEMInvoiceService> invoiceService)
    : fDb(db), fResourceBookingService(std::move(resourceBookingService)), fInvoiceService(std::move(invoiceService)) {}

// Defined here, where TBookingIndexUtils is a complete type, which destroying it through its
// unique_ptr needs.
THotelServiceImpl::~THotelServiceImpl() = default;

// The slot owns the table, and callers using the same cursor share its position, index and range.
// A method that calls others must expect them to move it.
TzvTable& THotelServiceImpl::Table(TCursor cursor) {
  std::unique_ptr<TzvTable>& slot = fTables[static_cast<size_t>(cursor)];
  if (!slot) {
    const int32_t id = kTableOfCursor[static_cast<size_t>(cursor)];
    TzvTableClass cls = id == 0 ? &k_TTableEMResourceGroupOwnerClass : GetzvTableClassFromId(id);
    // Thrown before the slot is filled, so a later call tries again.
    if (cls == nullptr) throw Exception("Enginn töfluklasi þjónar skránni " + RegisterNameOfTableId(id) + ".");
    slot = fDb.Factory(cls);
  }
  // Tested on each call, not just the first, so a table that has been closed is opened again.
  if (!slot->Active()) slot->Open();
  return *slot;
}

TBookingIndexUtils& THotelServiceImpl::GetBookingIndexUtils() {
  if (!fBookingIndexUtils) fBookingIndexUtils = std::make_unique<TBookingIndexUtils>(fDb);
  return *fBookingIndexUtils;
}

void THotelServiceImpl::AddHotelServiceChangeListener(std::shared_ptr<IHotelServiceChangeListener> changeListener) {
  fChangeListeners.push_back(std::move(changeListener));
}

void THotelServiceImpl::RemoveHotelServiceChangeListener(
    std::shared_ptr<IHotelServiceChangeListener> changeListener) {
  // Listeners are matched by pointer and one entry is removed at a time: a listener added twice
  // must be removed twice. One that is not in the list is ignored.
  auto it = std::find(fChangeListeners.begin(), fChangeListeners.end(), changeListener);
  if (it != fChangeListeners.end()) fChangeListeners.erase(it);
}

void THotelServiceImpl::Tell(const std::function<void(IHotelServiceChangeListener&)>& notification) {
  if (!fChangeListenerEnabled) return;
  // The list as it stands now: a listener may add or remove listeners while it is told.
  auto tell = [listeners = fChangeListeners, notification] {
    for (const auto& l : listeners) notification(*l);
  };
  // The held call owns copies of the listeners and the notification, as it may run long after this
  // method has returned.
  if (fWriting > 0)
    fHeld.push_back(tell);
  else
    tell();
}

void THotelServiceImpl::Write(const std::function<void()>& operation) {
  ++fWriting;
  TzvTableState undo;
  // Covers the way out by exception: the count goes down again and the outermost Write drops what
  // was held.
  undo.OnExit([&] { if (--fWriting == 0) fHeld.clear(); });
  RunInTransaction(&fDb, operation);
  undo.KeepChanges();
  // For a Write within a Write the count goes 2 to 1 and returns here; the outer one takes it to 0
  // and tells.
  if (--fWriting > 0) return;
  std::vector<std::function<void()>> held;
  // Emptied before anyone is told, so a listener that itself writes starts with a fresh list.
  held.swap(fHeld);
  // Listeners switched off before the commit (or by a listener told here) hear nothing more.
  for (const auto& tell : held)
    if (fChangeListenerEnabled) tell();
}

void THotelServiceImpl::Write(const TBookingHolds& holds, const std::function<void()>& operation) {
  Write([&] {
    // Taken inside the transaction and ahead of the operation, so the operation works on bookings
    // already held.
    HoldBookings(fDb, holds);
    operation();
  });
}

void THotelServiceImpl::BookingChanged(int32_t bookingRecId) {
  Tell([=](IHotelServiceChangeListener& l) { l.BookingChanged(bookingRecId, true); });
}

void THotelServiceImpl::RoomChanged(int32_t hotelId, const std::string& bookingNumber, const std::string& roomId,
                                    int32_t resourceBookingRecID) {
  Tell([=](IHotelServiceChangeListener& l) { l.RoomChanged(hotelId, bookingNumber, roomId, resourceBookingRecID); });
}

void THotelServiceImpl::RoomsChanged(int32_t hotelId, const std::string& bookingNumber,
                                     const std::vector<std::string>& roomIdList) {
  Tell([=](IHotelServiceChangeListener& l) { l.RoomsChanged(hotelId, bookingNumber, roomIdList); });
}

void THotelServiceImpl::GuestListChanged(int32_t hotelId, const std::string& bookingNumber,
                                         const std::string& roomId) {
  Tell([=](IHotelServiceChangeListener& l) { l.GuestListChanged(hotelId, bookingNumber, roomId); });
}

void THotelServiceImpl::GuestListChanged(int32_t hotelId, const std::string& bookingNumber,
                                         const std::vector<std::string>& roomIdList) {
  Tell([=](IHotelServiceChangeListener& l) { l.GuestListChanged(hotelId, bookingNumber, roomIdList); });
}

void THotelServiceImpl::InvokeChangeListeners(int32_t bookingRecID, int32_t hotelID, const std::string& roomNumber,
                                              bool bookingChange, bool roomChange, bool guestListChange) {
  // Saves looking up the booking number when nobody will be told.
  if (!fChangeListenerEnabled) return;
  const std::string number = GetEMBookingNumber(fDb, bookingRecID);
  // One notification carries up to three calls, so each listener gets its booking, room and guest
  // list changes in that order before the next listener is called.
  Tell([=](IHotelServiceChangeListener& l) {
    if (bookingChange) l.BookingChanged(bookingRecID, false);
    if (roomChange) l.RoomChanged(hotelID, number, roomNumber, 0);
    if (guestListChange) l.GuestListChanged(hotelID, number, roomNumber);
  });
}

void THotelServiceImpl::SetOnSetSplashCount(TOnInteger Value) {
  // Copied here first, because the next line moves Value away. Without a resource booking service
  // the handler is just kept.
  fOnSetSplashCount = Value;
  if (fResourceBookingService) fResourceBookingService->SetOnSetSplashCount(std::move(Value));
}

void THotelServiceImpl::SetOnSplash(TOnSplash Value) {
  fOnSplash = Value;
  if (fResourceBookingService) fResourceBookingService->SetOnSplash(std::move(Value));
}

}  // namespace zv
