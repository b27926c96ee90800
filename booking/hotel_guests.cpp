/*
 * Keeps hotel guests and extra cost lines in memory and passes room changes on to the hotel
 * service. A guest changes room through SetRoomId, which updates the service first and the guest's
 * own field last; the list operations that move, swap or unlink guests pick them by room and go
 * through that same call. Both lists hold raw pointers, and fOwns decides whether removing,
 * replacing or destroying deletes the object. Removed guests also leave their record ids in
 * fDeletedRecIds.
 */
#include "booking/hotel_guests.h"

#include <algorithm>

#include "booking/hotel_model.h"
#include "booking/services_registry.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/text_helpers.h"
#include "lookups/receivable_lookups.h"
#include "tables/base/base_transaction.h"

namespace zv {

namespace {

// Shared range check for both lists. With three entries, indexes 0 to 2 pass, while -1 and 3 go to
// RaiseHotelListIndex. The result is a reference, so the slot must not hold null.
template <class T>
T& HotelGuestsAt(const std::vector<T*>& list, int i) {
  if (i < 0 || static_cast<size_t>(i) >= list.size()) RaiseHotelListIndex(i, list.size());
  return *list[static_cast<size_t>(i)];
}

}  // namespace

// The as-stored check-in flag starts equal to the current one, so a newly built guest shows no
// difference between the two.
THotelGuest::THotelGuest(THotelGuestValues values)
    : fDb(values.Db), fFullName(std::move(values.FullName)), fCountryCode(std::move(values.CountryCode)),
      fNumberType(values.NumberType), fVisitReason(values.VisitReason), fNumber(std::move(values.Number)),
      fRoomId(std::move(values.RoomId)), fBookingNumber(std::move(values.BookingNumber)),
      fBookingRecId(values.BookingRecId), fRecordId(values.RecordId), fCheckedIn(values.CheckedIn),
      fHasCheckedIn(values.HasCheckedIn), fHasCheckedOut(values.HasCheckedOut), fCheckedInAsStored(values.CheckedIn),
      fArrivalDate(values.ArrivalDate), fCheckoutDate(values.CheckoutDate), fHotelId(values.HotelId),
      fBookingDescription(std::move(values.BookingDescription)),
      fTravelAgentBookingId(std::move(values.TravelAgentBookingId)) {}

std::unique_ptr<THotelGuest> THotelGuest::CopyOf() const {
  auto copy = std::make_unique<THotelGuest>(THotelGuestValues{
      .FullName = fFullName, .CountryCode = fCountryCode, .Number = fNumber, .RoomId = fRoomId,
      .BookingNumber = fBookingNumber, .BookingDescription = fBookingDescription,
      .TravelAgentBookingId = fTravelAgentBookingId, .NumberType = fNumberType, .VisitReason = fVisitReason,
      .RecordId = fRecordId, .CheckedIn = fCheckedIn, .HasCheckedIn = fHasCheckedIn, .HasCheckedOut = fHasCheckedOut,
      .ArrivalDate = fArrivalDate, .CheckoutDate = fCheckoutDate, .HotelId = fHotelId,
      .BookingRecId = fBookingRecId, .Db = fDb});
  // The constructor has just set this from the current flag. A guest stored as not checked in but
  // since checked in would otherwise yield a copy that looks as if it had been stored checked in.
  copy->fCheckedInAsStored = fCheckedInAsStored;
  return copy;
}

// A guest built without a database uses the default one.
TzvDefaultDatabase& THotelGuest::Db() const { return fDb ? *fDb : zv_db(); }

// An unknown number is still kept and marked as a change, but name and country then stay as they
// were.
void THotelGuest::SetNumber(const std::string& value) {
  fNumber = value;
  Changed();
  TzvDefaultDatabase& db = Db();
  if (!CustomerExists(db, value, false)) return;
  // No seek is done here: the fields come from whatever record the shared table stands on after
  // CustomerExists, so nothing that moves it may come in between.
  TzvTable& customer = db.SharedTable(IDTABLEARCUSTOMERS);
  SetFullName(customer.FieldByNameZv("Name")->AsString());
  SetCountryCode(customer.FieldByNameZv("CountryCode")->AsString());
}

void THotelGuest::SetRoomId(const std::string& value) {
  TzvDefaultDatabase& db = Db();
  const std::shared_ptr<IHotelService> hotel = GetDefaultServicesRegistry().GetHotelService(db);
  // The unlink and the link stand or fall together: a refused link leaves the guest in its room.
  RunInTransaction(&db, [&] {
    // Going from "101" to "102" unlinks 101, then links 102. An empty value only unlinks, a guest
    // without a room is only linked, and the same room again skips the unlink but repeats the
    // link.
    if (!fRoomId.empty() && value != fRoomId) hotel->UnlinkGuestFromRoom(fBookingNumber, fRecordId, fHotelId, fRoomId);
    if (!value.empty()) {
      hotel->addGuest(fBookingNumber, *this);
      hotel->LinkGuestToRoom(fBookingNumber, fRecordId, fHotelId, value);
    }
  });
  // Assigned only after the transaction, because the unlink needs the old room and an exception
  // must leave the field unchanged.
  fRoomId = value;
  Changed();
}

// ---- Guest lists

THotelGuestList::~THotelGuestList() {
  if (fOwns)
    for (THotelGuest* g : fGuests) delete g;
}

// Moves the guests over as copies and empties the given list. It walks from the end, so A, B, C
// arrive here as C, B, A.
void THotelGuestList::AddGuests(THotelGuestList* guestList) {
  if (!guestList) return;
  for (int i = guestList->Count() - 1; i >= 0; --i) {
    THotelGuest* source = &guestList->GetGuest(i);
    std::unique_ptr<THotelGuest> copy = source->CopyOf();
    fGuests.push_back(copy.get());
    // The copies are this list's own, also when it only refers to the guests given to it.
    if (fOwns)
      copy.release();
    else
      fCopies.push_back(std::move(copy));
    // Must follow the copying, since an owning source list deletes the guest here.
    guestList->RemoveGuest(source);
  }
}

THotelGuest& THotelGuestList::GetGuest(int i) const { return HotelGuestsAt(fGuests, i); }

// Finds the guest by pointer, not by content; one that isn't in the list is ignored.
void THotelGuestList::RemoveGuest(const THotelGuest* guest) {
  auto it = std::find(fGuests.begin(), fGuests.end(), guest);
  if (it == fGuests.end()) return;
  THotelGuest* g = *it;
  // Read before the delete below. Guests with id -1 leave no trace in the deleted ids.
  if (g->RecordId() != -1) fDeletedRecIds.Add(g->RecordId());
  fGuests.erase(it);
  if (fOwns) delete g;
}

void THotelGuestList::ClearGuestList() {
  // Going backwards, each erase takes the last element and shifts no index still to be visited.
  for (int i = Count() - 1; i >= 0; --i) RemoveGuest(fGuests[static_cast<size_t>(i)]);
}

void THotelGuestList::SetGuest(int i, THotelGuest* value) {
  // Called only for its range check, before the slot is touched.
  HotelGuestsAt(fGuests, i);
  THotelGuest*& slot = fGuests[static_cast<size_t>(i)];
  // Putting the same pointer back must not delete it.
  if (fOwns && slot != value) delete slot;
  slot = value;
}

// Returns a separate vector in list order, so callers can change rooms while looping over it. The
// guests still belong to their owner.
std::vector<THotelGuest*> THotelGuestList::GuestsOf(const std::string& room) const {
  std::vector<THotelGuest*> guests;
  for (THotelGuest* g : fGuests)
    if (g->RoomId() == room) guests.push_back(g);
  return guests;
}

std::unique_ptr<THotelGuestList> THotelGuestList::GetGuestListByRoomId(const std::string& roomId) const {
  // Made non-owning because the guests remain in this list too; the result is usable only as long
  // as they live.
  auto list = std::make_unique<THotelGuestList>(false);
  for (THotelGuest* g : GuestsOf(roomId)) list->AddGuest(g);
  return list;
}

int THotelGuestList::GetNumberOfGuestsInRoom(const std::string& roomNumber) const {
  return static_cast<int>(GuestsOf(roomNumber).size());
}

void THotelGuestList::MoveGuests(const std::string& fromRoomNumber, const std::string& toRoomNumber) {
  for (THotelGuest* g : GuestsOf(fromRoomNumber)) g->SetRoomId(toRoomNumber);
}

void THotelGuestList::SwithGuests(const std::string& roomId1, const std::string& roomId2) {
  // Taken before the move. With A in 101 and B in 102, B goes to 101 first; a later lookup of 101
  // would find B as well and send it back.
  const std::vector<THotelGuest*> first = GuestsOf(roomId1);
  MoveGuests(roomId2, roomId1);
  for (THotelGuest* g : first) g->SetRoomId(roomId2);
}

void THotelGuestList::SetRoom(const std::string& roomNumber) {
  for (THotelGuest* g : fGuests) g->SetRoomId(roomNumber);
}

void THotelGuestList::UnlinkRoom(const std::string& roomNumber) {
  // The empty room makes SetRoomId unlink without linking anew.
  for (THotelGuest* g : GuestsOf(roomNumber)) g->SetRoomId("");
}

// Names and rooms in the Icelandic order (Á after A, Þ Æ Ö after Z, a small letter beside its
// capital), never by bytes.
void THotelGuestList::SortByName() {
  std::sort(fGuests.begin(), fGuests.end(), [](const THotelGuest* a, const THotelGuest* b) {
    const int c = NameOrder(a->FullName(), b->FullName());
    // Equal names fall back to the room. Guests equal in both have no fixed order, as std::sort
    // isn't stable.
    return c != 0 ? c < 0 : NameOrder(a->RoomId(), b->RoomId()) < 0;
  });
}

void THotelGuestList::SortByRoomIdsAndName() {
  std::sort(fGuests.begin(), fGuests.end(), [](const THotelGuest* a, const THotelGuest* b) {
    const int c = NameOrder(a->RoomId(), b->RoomId());
    return c != 0 ? c < 0 : NameOrder(a->FullName(), b->FullName()) < 0;
  });
}

// ---- Extra costs

TExtraCost::TExtraCost(std::string resourceCode, std::string resourceGroupID, std::string itemCode,
                       std::string itemDescription, double quantity, double itemPrice, double itemPriceWithTax,
                       double itemPriceForeign, double itemPriceForeignWithTax, double itemDiscount,
                       double itemDiscountWithTax, double itemDiscountPercent, double addTime, bool includedInPrice,
                       TEMBookingSaleLineOrigin origin, int32_t priceRecID)
    : ResourceCode(std::move(resourceCode)), ResourceGroupID(std::move(resourceGroupID)), ItemCode(std::move(itemCode)),
      ItemDescription(std::move(itemDescription)), Quantity(quantity), ItemPrice(itemPrice),
      ItemPriceWithTax(itemPriceWithTax), ItemPriceForeign(itemPriceForeign),
      ItemPriceForeignWithTax(itemPriceForeignWithTax), ItemDiscount(itemDiscount),
      ItemDiscountWithTax(itemDiscountWithTax), ItemDiscountPercent(itemDiscountPercent), AddTime(addTime),
      IncludedInPrice(includedInPrice), Origin(origin), PriceRecID(priceRecID) {}

// Short form that sets no ResourceGroupID, the field the lookup by room type compares.
TExtraCost::TExtraCost(std::string itemCode, std::string itemDescription, double quantity, double itemPrice,
                       double itemPriceWithTax, TEMBookingSaleLineOrigin origin)
    : ItemCode(std::move(itemCode)), ItemDescription(std::move(itemDescription)), Quantity(quantity),
      ItemPrice(itemPrice), ItemPriceWithTax(itemPriceWithTax), Origin(origin) {}

TExtraCostList::~TExtraCostList() {
  if (fOwns)
    for (TExtraCost* c : fBookingSaleLines) delete c;
}

void TExtraCostList::RemoveExtraCost(const TExtraCost* obj) {
  auto it = std::find(fBookingSaleLines.begin(), fBookingSaleLines.end(), obj);
  if (it == fBookingSaleLines.end()) return;
  // Deleting the object leaves the iterator valid for the erase, but the caller's pointer is dead
  // afterwards.
  if (fOwns) delete *it;
  fBookingSaleLines.erase(it);
}

TExtraCost& TExtraCostList::GetExtraCost(int i) const { return HotelGuestsAt(fBookingSaleLines, i); }

void TExtraCostList::SetExtraCost(int i, TExtraCost* value) {
  HotelGuestsAt(fBookingSaleLines, i);
  TExtraCost*& slot = fBookingSaleLines[static_cast<size_t>(i)];
  if (fOwns && slot != value) delete slot;
  slot = value;
}

// The first match in list order wins. Unlike the lookup by index, a miss gives null, so callers
// must test the result.
TExtraCost* TExtraCostList::GetExtraCost(const std::string& roomTypeId) const {
  for (TExtraCost* c : fBookingSaleLines)
    if (c->ResourceGroupID == roomTypeId) return c;
  return nullptr;
}

}  // namespace zv
